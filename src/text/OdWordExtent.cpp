#include "text/OdWordExtent.h"

#include <cwchar>

namespace {

enum class WordClass { None, Latin, Katakana, Hiragana, WideDigit, WideUpper, WideLower, HalfKatakana };

const wchar_t* const katakana =
    L"アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヰヱヲンガギグゲゴザジズゼゾダヂヅデド"
    L"バビブベボパピプペポァィゥェォャュョッー";
const wchar_t* const hiragana =
    L"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわゐゑをんがぎぐげござじずぜぞだぢづでど"
    L"ばびぶべぼぱぴぷぺぽぁぃぅぇぉゃゅょっー";
const wchar_t* const halfKatakana = L"ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜｦﾝﾞﾟｧｨｩｪｫｬｭｮｯｰ";

bool IsDigit(wxUniChar c) { return c >= '0' && c <= '9'; }

bool IsLatin(wxUniChar c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool InSet(const wchar_t* set, wxUniChar c)
{
    return c.GetValue() != 0 && std::wcschr(set, static_cast<wchar_t>(c.GetValue())) != nullptr;
}

// Tested in this order, so "ー", which both kana sets hold, picks katakana.
WordClass ClassOf(wxUniChar c)
{
    if (IsLatin(c))
        return WordClass::Latin;
    if (InSet(katakana, c))
        return WordClass::Katakana;
    if (InSet(hiragana, c))
        return WordClass::Hiragana;
    if (c >= L'０' && c <= L'９')
        return WordClass::WideDigit;
    if (c >= L'Ａ' && c <= L'Ｚ')
        return WordClass::WideUpper;
    if (c >= L'ａ' && c <= L'ｚ')
        return WordClass::WideLower;
    if (InSet(halfKatakana, c))
        return WordClass::HalfKatakana;
    return WordClass::None;
}

bool Belongs(WordClass cls, wxUniChar c)
{
    switch (cls) {
    case WordClass::Latin: return IsLatin(c);
    case WordClass::Katakana: return InSet(katakana, c);
    case WordClass::Hiragana: return InSet(hiragana, c);
    case WordClass::WideDigit: return c >= L'０' && c <= L'９';
    case WordClass::WideUpper: return c >= L'Ａ' && c <= L'Ｚ';
    case WordClass::WideLower: return c >= L'ａ' && c <= L'ｚ';
    case WordClass::HalfKatakana: return InSet(halfKatakana, c);
    case WordClass::None: break;
    }
    return false;
}

}  // namespace

void OdWordExtent(const wxString& line, long column, long* start, long* end)
{
    const long len = static_cast<long>(line.length());
    if (column < 0)
        column = 0;
    if (column >= len) {
        *start = *end = column;
        return;
    }
    const wxUniChar clicked = line[static_cast<size_t>(column)];
    const WordClass cls = ClassOf(clicked);
    if (cls == WordClass::None) {
        *start = column;
        *end = column + 1;
        return;
    }
    long s = column;
    while (s > 0 && Belongs(cls, line[static_cast<size_t>(s - 1)]))
        --s;
    long e = column + 1;
    while (e < len && Belongs(cls, line[static_cast<size_t>(e)]))
        ++e;
    if (IsDigit(clicked)) {
        bool digitsOnly = true;
        for (long i = s; i <= column && digitsOnly; ++i)
            digitsOnly = IsDigit(line[static_cast<size_t>(i)]);
        if (digitsOnly) {
            e = column;
            while (e < len && IsDigit(line[static_cast<size_t>(e)]))
                ++e;
        }
    }
    *start = s;
    *end = e;
}
