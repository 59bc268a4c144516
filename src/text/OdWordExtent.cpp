/*
 * Turns a click column into the word around it by character class. One function picks the class of
 * the clicked character, trying the sets in a fixed order; another then tells whether a neighbour
 * fits that class, and the extent grows left and right until one does not. The second test stands
 * apart because the kana sets overlap, so comparing each neighbour's own class would cut some
 * words short. A click on an ASCII digit may shorten the result afterwards.
 */
#include "text/OdWordExtent.h"

#include <cwchar>

namespace {

enum class WordClass { None, Latin, Kanji, Katakana, Hiragana, WideDigit, WideUpper, WideLower, HalfKatakana };

const wchar_t* const katakana =
    L"アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヰヱヲンガギグゲゴザジズゼゾダヂヅデド"
    L"バビブベボパピプペポァィゥェォャュョッーヴヵヮヽヾ";
const wchar_t* const hiragana =
    L"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわゐゑをんがぎぐげござじずぜぞだぢづでど"
    L"ばびぶべぼぱぴぷぺぽぁぃぅぇぉゃゅょっーゔゎゝゞ";
// The voicing marks are characters of their own here, so ｶﾞ stays in one word.
const wchar_t* const halfKatakana = L"ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜｦﾝﾞﾟｧｨｩｪｫｬｭｮｯｰ";

bool IsDigit(wxUniChar c) { return c >= '0' && c <= '9'; }

bool IsLatin(wxUniChar c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// Ideographs of the unified blocks, their extensions and compatibility forms, with the marks written
// inside kanji words: 々 (repeat), 〆 and ヶ (as in 一ヶ月).
bool IsKanji(wxUniChar c)
{
    const wxUint32 v = c.GetValue();
    return (v >= 0x4E00 && v <= 0x9FFF) || (v >= 0x3400 && v <= 0x4DBF) || (v >= 0xF900 && v <= 0xFAFF) ||
           (v >= 0x20000 && v <= 0x3134F) || v == 0x3005 || v == 0x3006 || v == 0x30F6;
}

bool InSet(const wchar_t* set, wxUniChar c)
{
    // wcschr also finds the terminating null, so a null character has to be ruled out first.
    return c.GetValue() != 0 && std::wcschr(set, static_cast<wchar_t>(c.GetValue())) != nullptr;
}

// Tested in this order, so "ー", which both kana sets hold, picks katakana.
WordClass ClassOf(wxUniChar c)
{
    if (IsLatin(c))
        return WordClass::Latin;
    if (IsKanji(c))
        return WordClass::Kanji;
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

// In らーめん a click on ら selects all four characters, since "ー" is in the hiragana set too; a click
// on "ー" picks katakana and selects it alone.
bool Belongs(WordClass cls, wxUniChar c)
{
    switch (cls) {
    case WordClass::Latin: return IsLatin(c);
    case WordClass::Kanji: return IsKanji(c);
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
    // In "12abc" a click on the 2 gives 0..2, the digits only. In "a12" the stretch from the
    // word's start to the click holds a letter, so the whole word stays.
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
