/*
 * Checks how settings text turns into an OdSettings and back. Most tests parse a string in memory
 * through Read and inspect the fields. Others write with ToBytes or Save, load the result again
 * and compare the two objects with ExpectSameStoredFields, often after FillEveryField has moved
 * the fields off their defaults. A further group checks which parts of a damaged file are
 * reported, by line, and that such a file is copied aside before Save replaces it. Tests that
 * touch the disk work in a temporary folder of their own.
 */
#include "TestHarness.h"
#include "settings/OdColourText.h"
#include "settings/OdSettings.h"

#include <functional>
#include <random>
#include <set>

#include <sys/stat.h>
#include <unistd.h>

using testutil::ReadBytes;
using testutil::TempDir;
using testutil::WriteBytes;

namespace {

// Parses from memory, so a case needs no file on disk. The caller owns the result, and the tests
// dereference it at once, so even junk input has to give an object.
std::unique_ptr<OdSettings> Read(const std::string& file)
{
    return OdSettings::FromBytes(file);
}

// Items are decoded as UTF-8, so non-ASCII expectations are written as byte escapes. They must be
// valid UTF-8, because FromUTF8 gives an empty string for bytes it can't decode.
wxArrayString Strings(std::initializer_list<const char*> items)
{
    wxArrayString out;
    for (const char* item : items)
        out.Add(wxString::FromUTF8(item));
    return out;
}

// Joins each root as name=path, so one comparison covers count, order and both texts; the default
// root shows as ".=.". The split value is not part of it and has to be checked separately.
std::vector<wxString> RootNames(const OdSettings& s)
{
    std::vector<wxString> names;
    for (size_t n = 0; n < s.GetRootCount(); ++n)
        names.push_back(s.GetRootEntry(n)->name + "=" + s.GetRootEntry(n)->path);
    return names;
}

// Validity is asserted first because the channels of an unset colour mean nothing. A failed ASSERT
// leaves only this helper, and the calling test goes on.
void ExpectColour(const wxColour& actual, int r, int g, int b)
{
    ASSERT_TRUE(actual.IsOk());
    EXPECT_EQ(actual.Red(), r);
    EXPECT_EQ(actual.Green(), g);
    EXPECT_EQ(actual.Blue(), b);
}

// Puts the bytes FF FE first, then each character as its own byte followed by a zero byte, so "<"
// becomes 3C 00. This widening is right for ASCII input only.
std::string Utf16LeWithBom(const std::string& ascii)
{
    std::string out = "\xFF\xFE";
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

// One row of the load table. The content is a std::string rather than a C string because the
// UTF-16 row contains zero bytes, at which a C string would end.
struct LoadCase {
    const char* name;
    std::string file;
    std::function<void(OdSettings&)> check;
};

}  // namespace

// What each kind of file content loads as, including the quirks older files rely on.
TEST(Settings, LoadCases)
{
    // The rows separate three situations that load differently: a section that is absent, a
    // section that is present without the key, and a key whose value is unusable.
    const LoadCase cases[] = {
        {"only_tab_width_gives_section_defaults", "<ver0_5><tab_width>4</tab_width></ver0_5>",
         [](OdSettings& s) {
             EXPECT_EQ(s.tab_width, 4);
             EXPECT_EQ(s.char_code, 0);
             EXPECT_EQ(s.file_ext, Strings({"txt", "rtf", "png", "odz"}));
             // With no <ver0_4> section the parsed position is 50, although an object made by
             // Defaults, or without a file, holds 0.
             EXPECT_EQ(s.win_pos_x, 50);
             EXPECT_EQ(s.win_pos_y, 50);
             EXPECT_EQ(s.edit_margin, 10);
             EXPECT_EQ(RootNames(s), std::vector<wxString>{".=."});
             EXPECT_FALSE(s.auto_save);
             EXPECT_TRUE(s.show_toolbar);
             EXPECT_TRUE(s.check_extodz_enable);
         }},
        {"section_without_tab_width_gives_zero", "<ver0_5><char_code>1</char_code></ver0_5>",
         [](OdSettings& s) {
             // Once <ver0_5> is present, a missing tab width reads as 0. The usual 8 applies only
             // when the whole section is absent.
             EXPECT_EQ(s.tab_width, 0);
             EXPECT_EQ(s.char_code, 1);
         }},
        {"empty_extensions_are_dropped", "<ver0_5><file_ext>txt,,md,</file_ext></ver0_5>",
         [](OdSettings& s) { EXPECT_EQ(s.file_ext, Strings({"txt", "md"})); }},
        {"empty_extension_text_keeps_defaults", "<ver0_5><file_ext></file_ext></ver0_5>",
         [](OdSettings& s) { EXPECT_EQ(s.file_ext.size(), 4u); }},
        {"last_edited_needs_an_expanded_folder",
         "<ver0_6><last_edited>/n/a.txt</last_edited><edit_margin>3</edit_margin></ver0_6>",
         [](OdSettings& s) {
             // Without an <extend_dir> in the section the last edited files are dropped, while the
             // other keys of the same section still load.
             EXPECT_TRUE(s.last_edited.empty());
             EXPECT_EQ(s.edit_margin, 3);
         }},
        {"folders_and_files_in_order",
         "<ver0_6><extend_dir>/n</extend_dir><last_edited>/n/a</last_edited><extend_dir>/n/b</extend_dir>"
         "<last_edited>/n/c</last_edited></ver0_6>",
         [](OdSettings& s) {
             // The two tags alternate in the file but fill separate lists, each keeping its own
             // file order.
             EXPECT_EQ(s.extend_dir, Strings({"/n", "/n/b"}));
             EXPECT_EQ(s.last_edited, Strings({"/n/a", "/n/c"}));
         }},
        {"negative_or_bad_margin_gives_ten", "<ver0_6><edit_margin>-2</edit_margin></ver0_6>",
         [](OdSettings& s) { EXPECT_EQ(s.edit_margin, 10); }},
        {"margin_with_trailing_text_gives_ten", "<ver0_6><edit_margin>7px</edit_margin></ver0_6>",
         [](OdSettings& s) { EXPECT_EQ(s.edit_margin, 10); }},
        {"repeated_insert_strings_all_load", "<ver0_7><ins_string>a</ins_string><ins_string>a</ins_string></ver0_7>",
         [](OdSettings& s) { EXPECT_EQ(s.ins_string, Strings({"a", "a"})); }},
        {"program_without_title_shows_its_path",
         "<ver0_8><exec_item><exec_path>/usr/bin/gimp</exec_path><wait_exit>1</wait_exit></exec_item>"
         "<exec_item><exec_name>Edit</exec_name><exec_path>/bin/ed</exec_path><wind_move>1</wind_move>"
         "<wait_exit>0</wait_exit></exec_item></ver0_8>",
         [](OdSettings& s) {
             // The assertion leaves the lambda when the count is wrong, so the indexed calls below
             // don't run on a short list.
             ASSERT_EQ(s.GetExecCount(), 2u);
             // The stored title stays empty; only GetExecTitles puts the path in its place. Saving
             // therefore doesn't turn the path into a title.
             EXPECT_EQ(s.GetExecItem(0)->GetTitle(), "");
             wxArrayString titles, paths;
             s.GetExecTitles(titles, paths);
             EXPECT_EQ(titles, Strings({"/usr/bin/gimp", "Edit"}));
             EXPECT_EQ(paths, Strings({"/usr/bin/gimp", "/bin/ed"}));
             // Both flags start as the opposite of what item 0 holds, so a call that left its
             // arguments alone would fail. Item 1 then flips both again.
             bool move = true, wait = false;
             s.GetExecFlags(0, move, wait);
             EXPECT_FALSE(move);
             EXPECT_TRUE(wait);
             s.GetExecFlags(1, move, wait);
             EXPECT_TRUE(move);
             EXPECT_FALSE(wait);
         }},
        {"oldest_layout_root_from_ver0_0", "<ver0_0><root_path>D:\\notes</root_path></ver0_0>",
         [](OdSettings& s) { EXPECT_EQ(RootNames(s), std::vector<wxString>{".=D:\\notes"}); }},
        {"roots_in_number_order",
         "<ver0_3><root01><root_name>B</root_name><root_path>/b</root_path><split>-1</split></root01>"
         "<root00><root_name>A</root_name><root_path>/a</root_path><split>120</split></root00></ver0_3>",
         [](OdSettings& s) {
             // The file gives root01 before root00, yet A comes first: the number in the tag
             // decides the order, not the position in the file.
             EXPECT_EQ(RootNames(s), (std::vector<wxString>{"A=/a", "B=/b"}));
             EXPECT_EQ(s.GetRootEntry(0)->split, 120);
             EXPECT_EQ(s.GetRootEntry(1)->split, -1);
         }},
        {"incomplete_root_block_ends_the_list",
         "<ver0_3><root00><root_name>A</root_name><root_path>/a</root_path><split>1</split></root00>"
         "<root01><root_name>B</root_name><root_path>/b</root_path></root01>"
         "<root02><root_name>C</root_name><root_path>/c</root_path><split>1</split></root02></ver0_3>",
         [](OdSettings& s) { EXPECT_EQ(RootNames(s), std::vector<wxString>{"A=/a"}); }},
        {"roots_section_without_roots_gives_none", "<ver0_3></ver0_3>",
         [](OdSettings& s) { EXPECT_EQ(s.GetRootCount(), 0u); }},
        {"value_is_cut_at_its_own_end_tag",
         "<ver0_7><ins_string>a</ins_string>b</ins_string></ver0_7>",
         [](OdSettings& s) { EXPECT_EQ(s.ins_string, Strings({"a"})); }},
        {"colour_forms_and_no_colour",
         "<ver0_9><regex_string_color><regex_item><regex_string>TODO</regex_string><regex_color>rgb(1, 2, 3)"
         "</regex_color><regex_color_back>#010203</regex_color_back></regex_item><regex_item><regex_string>x"
         "</regex_string><regex_color>RED</regex_color><regex_color_back></regex_color_back></regex_item>"
         "</regex_string_color><set_back_color>Light Grey</set_back_color><set_find_back_color></set_find_back_color>"
         "</ver0_9>",
         [](OdSettings& s) {
             ASSERT_EQ(s.GetColorStrCount(), 2u);
             wxString text;
             wxColour fore, back;
             ASSERT_TRUE(s.GetColorStr(0, text, fore, back));
             EXPECT_EQ(text, "TODO");
             ExpectColour(fore, 1, 2, 3);
             // "#010203" in the file gives the same colour as the "rgb(1, 2, 3)" form checked on
             // the line above.
             ExpectColour(back, 1, 2, 3);
             ASSERT_TRUE(s.GetColorStr(1, text, fore, back));
             ExpectColour(fore, 255, 0, 0);
             // An empty colour tag loads as an unset colour, which is how "no colour" is stored;
             // it is not read as black.
             EXPECT_FALSE(back.IsOk());
             EXPECT_FALSE(s.color_strings.Get(0)->bold);
             EXPECT_FALSE(s.color_strings.Get(0)->underline);
             ExpectColour(s.back_color, 192, 192, 192);
             EXPECT_FALSE(s.find_back_color.IsOk());
         }},
        {"underline_shown_flag_is_inverted", "<ver0_9><no_show_under>0</no_show_under></ver0_9>",
         [](OdSettings& s) { EXPECT_TRUE(s.hide_under); }},
        {"under_colour_needs_its_check",
         "<ver1_0><check_edit_under_color>0</check_edit_under_color>"
         "<color_edit_under_color>#ff0000</color_edit_under_color></ver1_0>",
         [](OdSettings& s) { ExpectColour(s.under_color, 205, 205, 205); }},
        {"under_colour_with_its_check",
         "<ver1_0><check_edit_under_color>1</check_edit_under_color>"
         "<color_edit_under_color>#ff0000</color_edit_under_color></ver1_0>",
         [](OdSettings& s) { ExpectColour(s.under_color, 255, 0, 0); }},
        {"flags_positive_true_bad_ignored",
         "<ver1_0><check_double_exec>2</check_double_exec><show_toolbar>yes</show_toolbar>"
         "<new_text_auto_name>-1</new_text_auto_name></ver1_0><ver1_3><check_extodz_enable>0</check_extodz_enable>"
         "</ver1_3><ver1_1><check_auto_indent>1</check_auto_indent></ver1_1>",
         [](OdSettings& s) {
             // The value 2 counts as true. "yes" is no number, so show_toolbar keeps its default
             // of true, and -1 gives false for new_text_auto_name. The sections are also out of
             // numeric order in this input, which does no harm.
             EXPECT_TRUE(s.check_double_exec);
             EXPECT_TRUE(s.show_toolbar);
             EXPECT_FALSE(s.new_text_auto_name);
             EXPECT_FALSE(s.check_extodz_enable);
             EXPECT_TRUE(s.check_auto_indent);
         }},
        {"window_size_and_auto_save", "<ver0_1><width>800</width><auto_save>-1</auto_save></ver0_1>",
         [](OdSettings& s) {
             EXPECT_EQ(s.width, 800);
             EXPECT_EQ(s.height, 0);
             // Here -1 means true, unlike new_text_auto_name, where a negative number is false.
             // The two flags can't share one rule without changing how existing files load.
             EXPECT_TRUE(s.auto_save);
         }},
        {"position_key_missing_gives_zero", "<ver0_4><win_pos_x>-30</win_pos_x></ver0_4>",
         [](OdSettings& s) {
             EXPECT_EQ(s.win_pos_x, -30);
             // A missing coordinate inside a present section is 0, not the 50 used when the
             // section is absent. Negative positions such as -30 are kept.
             EXPECT_EQ(s.win_pos_y, 0);
         }},
        {"numbers_take_leading_digits", "<ver0_4><win_pos_x>12abc</win_pos_x><win_pos_y>99999999999</win_pos_y></ver0_4>",
         [](OdSettings& s) {
             // Positions accept a number followed by text, so "12abc" is 12. The edit margin is
             // stricter: "7px" is refused and gives 10.
             EXPECT_EQ(s.win_pos_x, 12);
             // A number too large for 32 bits is held at the maximum instead of wrapping round to
             // some other value.
             EXPECT_EQ(s.win_pos_y, INT32_MAX);
         }},
        {"font_from_codes",
         "<ver0_0><font_face>DejaVu Sans</font_face><font_point>14</font_point><font_style>93</font_style>"
         "<font_weight>92</font_weight></ver0_0>",
         [](OdSettings& s) {
             EXPECT_EQ(s.font.GetFaceName(), "DejaVu Sans");
             EXPECT_EQ(s.font.GetPointSize(), 14);
             // Style and weight are stored as number codes: 93 loads as italic and 92 as bold,
             // while the default file writes 90 for both.
             EXPECT_EQ(s.font.GetStyle(), wxFONTSTYLE_ITALIC);
             EXPECT_EQ(s.font.GetWeight(), wxFONTWEIGHT_BOLD);
         }},
        {"font_point_missing_gives_ten", "<ver0_0><font_face>Serif</font_face></ver0_0>",
         [](OdSettings& s) {
             EXPECT_EQ(s.font.GetFaceName(), "Serif");
             EXPECT_EQ(s.font.GetPointSize(), 10);
             EXPECT_EQ(s.font.GetStyle(), wxFONTSTYLE_NORMAL);
         }},
        {"font_without_face_or_with_bad_size_keeps_default",
         "<ver0_0><font_face></font_face><font_point>30</font_point></ver0_0>",
         [](OdSettings& s) {
             // An empty face rejects the font as a whole, so the valid size of 30 is dropped along
             // with it.
             EXPECT_EQ(s.font.GetFaceName(), "MS UI Gothic");
             EXPECT_EQ(s.font.GetPointSize(), 10);
         }},
        {"font_point_zero_keeps_default", "<ver0_0><font_face>Serif</font_face><font_point>0</font_point></ver0_0>",
         [](OdSettings& s) { EXPECT_EQ(s.font.GetFaceName(), "MS UI Gothic"); }},
        {"end_tag_before_start_tag_reads_the_enclosed_value",
         "<ver0_5></tab_width><tab_width>4</tab_width></ver0_5>",
         [](OdSettings& s) { EXPECT_EQ(s.tab_width, 4); }},
        {"section_without_end_is_absent", "<ver0_5><tab_width>4</tab_width>",
         [](OdSettings& s) { EXPECT_EQ(s.tab_width, 8); }},
        {"line_ends_vanish_between_lines", "<ver0_7>\r\n<ins_string>a\r\nb</ins_string>\n</ver0_7>\n",
         [](OdSettings& s) { EXPECT_EQ(s.ins_string, Strings({"ab"})); }},
        {"utf8_bom_and_japanese_text",
         "\xEF\xBB\xBF<ver0_7><ins_string>\xE6\x97\xA5\xE6\x9C\xAC</ins_string></ver0_7>",
         [](OdSettings& s) { EXPECT_EQ(s.ins_string, Strings({"\xE6\x97\xA5\xE6\x9C\xAC"})); }},
        {"utf16_with_bom", Utf16LeWithBom("<ver0_5><tab_width>3</tab_width></ver0_5>"),
         [](OdSettings& s) { EXPECT_EQ(s.tab_width, 3); }},
        {"empty_file_gives_defaults_and_oldest_root", "",
         [](OdSettings& s) {
             // An empty file gets the one default root, whereas a <ver0_3> section that is present
             // but has no root blocks gives an empty list.
             EXPECT_EQ(RootNames(s), std::vector<wxString>{".=."});
             EXPECT_EQ(s.tab_width, 8);
             EXPECT_EQ(s.win_pos_x, 50);
             EXPECT_EQ(s.GetExecCount(), 0u);
         }},
    };
    // Each row is parsed into a fresh object, so no value carries over from one case to the next.
    // The trace puts the row's name into any failure message.
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = Read(c.file);
        c.check(*s);
    }
}

namespace {

// Every stored field set away from its default.
void FillEveryField(OdSettings& s)
{
    // A default object already has the root ".", and AddRoot appends, so the list must be emptied
    // first for "Notes" to be entry 0.
    s.ClearRoots();
    s.AddRoot("Notes", "/home/u/notes");
    s.AddRoot(wxString::FromUTF8("\xE6\x97\xA5\xE8\xA8\x98"), wxString::FromUTF8("/home/u/\xE6\x97\xA5 2"));
    s.AddRoot("", "/srv/empty name");
    // AddRoot leaves the split at -1, so a different value has to be set on the entry itself.
    s.GetRootEntry(0)->split = 230;
    s.font = wxFont(wxFontInfo(13).FaceName("DejaVu Serif").Style(wxFONTSTYLE_SLANT).Weight(wxFONTWEIGHT_LIGHT));
    s.win_pos_x = -5;
    s.win_pos_y = 70;
    s.width = 1024;
    s.height = 700;
    // The comma in the second path must survive: folders are stored one to a tag, unlike the
    // extensions, which share one comma-separated value. The list must also not be empty, or
    // last_edited would be dropped on loading.
    s.extend_dir = Strings({"/home/u/notes", "/home/u/notes/a,b"});
    s.last_edited = Strings({"/home/u/notes/x.txt", ""});
    s.auto_save = true;
    s.show_toolbar = false;
    s.tab_width = 4;
    s.SetFileExtText("txt,md,PNG");
    s.char_code = 1;
    // Zero is a margin that must be kept; only negative or unreadable values fall back to 10.
    s.edit_margin = 0;
    // The repeated entry shows that duplicates are not merged, and the star that text outside
    // ASCII survives.
    s.ins_string = Strings({"---", "---", "\xE2\x98\x85 done"});
    s.ins_time_sec = true;
    s.ins_col_str = true;
    s.hide_under = true;
    // This check has to be on, because without it the colour set below would load as the grey
    // (205, 205, 205).
    s.check_edit_under_color = true;
    s.under_color = wxColour(10, 20, 30);
    s.set_find_back_color_chk = true;
    s.find_back_color = wxColour(255, 255, 0);
    s.check_auto_indent = true;
    s.AddExecItem(OdOptExecListItem("Gimp", "/usr/bin/gimp %f", true, false));
    s.AddExecItem(OdOptExecListItem("", "/usr/bin/xterm", false, true));
    // One string lacks a background colour and the next lacks a text colour, so an unset colour is
    // carried through on either side.
    s.AddColorStr("TODO", wxColour(255, 0, 0), wxColour());
    s.AddColorStr("^#.*$", wxColour(), wxColour(1, 2, 3));
    s.check_image_resize = true;
    s.new_text_auto_name = true;
    s.set_back_color_chk = true;
    s.back_color = wxColour(250, 250, 240);
    s.disp_no_task = true;
    s.check_double_exec = true;
    s.check_extodz_enable = false;
}

// Compares field by field. A new stored field has to be added both here and in FillEveryField, or
// its loss in saving would go unnoticed. The file path is not compared, so an object parsed from
// memory can be checked against one loaded from disk.
void ExpectSameStoredFields(const OdSettings& a, const OdSettings& b)
{
    EXPECT_EQ(RootNames(a), RootNames(b));
    // The count check inside RootNames doesn't stop the function, so the loop is bounded by both
    // lists to stay inside the shorter one.
    for (size_t n = 0; n < a.GetRootCount() && n < b.GetRootCount(); ++n)
        EXPECT_EQ(a.GetRootEntry(n)->split, b.GetRootEntry(n)->split);
    EXPECT_EQ(a.font.GetFaceName(), b.font.GetFaceName());
    EXPECT_EQ(a.font.GetPointSize(), b.font.GetPointSize());
    EXPECT_EQ(a.font.GetStyle(), b.font.GetStyle());
    EXPECT_EQ(a.font.GetWeight(), b.font.GetWeight());
    EXPECT_EQ(a.win_pos_x, b.win_pos_x);
    EXPECT_EQ(a.win_pos_y, b.win_pos_y);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.extend_dir, b.extend_dir);
    EXPECT_EQ(a.last_edited, b.last_edited);
    EXPECT_EQ(a.auto_save, b.auto_save);
    EXPECT_EQ(a.show_toolbar, b.show_toolbar);
    EXPECT_EQ(a.tab_width, b.tab_width);
    EXPECT_EQ(a.file_ext, b.file_ext);
    EXPECT_EQ(a.char_code, b.char_code);
    EXPECT_EQ(a.edit_margin, b.edit_margin);
    EXPECT_EQ(a.ins_string, b.ins_string);
    EXPECT_EQ(a.ins_time_sec, b.ins_time_sec);
    EXPECT_EQ(a.ins_col_str, b.ins_col_str);
    EXPECT_EQ(a.hide_under, b.hide_under);
    EXPECT_EQ(a.check_edit_under_color, b.check_edit_under_color);
    EXPECT_EQ(a.under_color, b.under_color);
    EXPECT_EQ(a.set_find_back_color_chk, b.set_find_back_color_chk);
    EXPECT_EQ(a.find_back_color, b.find_back_color);
    EXPECT_EQ(a.check_auto_indent, b.check_auto_indent);
    // This must be an ASSERT: the loop indexes b with a's count and would run past the end of a
    // shorter list.
    ASSERT_EQ(a.GetExecCount(), b.GetExecCount());
    for (size_t n = 0; n < a.GetExecCount(); ++n) {
        EXPECT_EQ(a.GetExecItem(n)->GetTitle(), b.GetExecItem(n)->GetTitle());
        EXPECT_EQ(a.GetExecItem(n)->GetPath(), b.GetExecItem(n)->GetPath());
        EXPECT_EQ(a.GetExecItem(n)->wind_move, b.GetExecItem(n)->wind_move);
        EXPECT_EQ(a.GetExecItem(n)->wait_exit, b.GetExecItem(n)->wait_exit);
    }
    ASSERT_EQ(a.GetColorStrCount(), b.GetColorStrCount());
    for (size_t n = 0; n < a.GetColorStrCount(); ++n) {
        wxString ta, tb;
        // The colours are declared inside the loop so that each pass starts from unset ones, since
        // GetColorStr may leave its arguments untouched.
        wxColour fa, ba, fb, bb;
        a.GetColorStr(n, ta, fa, ba);
        b.GetColorStr(n, tb, fb, bb);
        EXPECT_EQ(ta, tb);
        EXPECT_EQ(fa, fb);
        EXPECT_EQ(ba, bb);
    }
    EXPECT_EQ(a.check_image_resize, b.check_image_resize);
    EXPECT_EQ(a.new_text_auto_name, b.new_text_auto_name);
    EXPECT_EQ(a.set_back_color_chk, b.set_back_color_chk);
    EXPECT_EQ(a.back_color, b.back_color);
    EXPECT_EQ(a.disp_no_task, b.disp_no_task);
    EXPECT_EQ(a.check_double_exec, b.check_double_exec);
    EXPECT_EQ(a.check_extodz_enable, b.check_extodz_enable);
}

}  // namespace

// The first object finds no file in the empty folder and starts from the defaults; the second
// finds what the first saved there. Comparing bytes at the end also catches differences in fields
// that the helper doesn't compare.
TEST(Settings, SaveThenLoadKeepsEveryField)
{
    TempDir dir;
    OdSettings written(dir.Path());
    FillEveryField(written);
    ASSERT_TRUE(written.Save().Ok());

    OdSettings read(dir.Path());
    EXPECT_EQ(read.path, dir.File("Od.ini"));
    ExpectSameStoredFields(written, read);
    // A second save of what was read writes the same bytes.
    EXPECT_EQ(read.ToBytes(), ReadBytes(dir.File("Od.ini")));
}

// The check is off by default, so the colour (1, 1, 1) set here is not restored and the grey comes
// back.
TEST(Settings, UnderColourComesBackGreyWithoutItsCheck)
{
    auto s = OdSettings::Defaults();
    s->under_color = wxColour(1, 1, 1);
    auto back = Read(s->ToBytes());
    ExpectColour(back->under_color, 205, 205, 205);
}

// Pins the default file byte for byte: section order, key order, line feeds, and the tabs that
// only some sections use. Unset colours are written as empty tags, and no_show_under is 1 while
// hide_under is false, because the file holds the opposite of the field. A new key or a changed
// default has to be entered here too.
TEST(Settings, DefaultFileLayout)
{
    auto s = OdSettings::Defaults();
    EXPECT_EQ(s->ToBytes(),
              "<ver0_0>\n\t<font_face>MS UI Gothic</font_face>\n\t<font_point>10</font_point>\n"
              "\t<font_style>90</font_style>\n\t<font_weight>90</font_weight>\n</ver0_0>\n"
              "<ver0_1>\n<height>0</height>\n<width>0</width>\n<auto_save>0</auto_save>\n</ver0_1>\n"
              "<ver0_3>\n<root00>\n<root_name>.</root_name>\n<root_path>.</root_path>\n<split>-1</split>\n"
              "</root00>\n</ver0_3>\n"
              "<ver0_4>\n<win_pos_x>0</win_pos_x>\n<win_pos_y>0</win_pos_y>\n</ver0_4>\n"
              "<ver0_5>\n<tab_width>8</tab_width>\n<file_ext>txt,rtf,png,odz</file_ext>\n<char_code>0</char_code>\n"
              "</ver0_5>\n"
              "<ver0_6>\n<edit_margin>10</edit_margin>\n</ver0_6>\n"
              "<ver0_7>\n</ver0_7>\n"
              "<ver0_8>\n<exec_items>\n</exec_items>\n</ver0_8>\n"
              "<ver0_9>\n\t<regex_string_color>\n\t</regex_string_color>\n\t<ins_time_sec>0</ins_time_sec>\n"
              "\t<disp_no_task>0</disp_no_task>\n\t<ins_col_str>0</ins_col_str>\n\t<no_show_under>1</no_show_under>\n"
              "\t<set_back_color_chk>0</set_back_color_chk>\n\t<set_back_color></set_back_color>\n"
              "\t<set_find_back_color_chk>0</set_find_back_color_chk>\n\t<set_find_back_color></set_find_back_color>\n"
              "</ver0_9>\n"
              "<ver1_0>\n\t<check_double_exec>0</check_double_exec>\n\t<check_edit_under_color>0</check_edit_under_color>\n"
              "\t<color_edit_under_color>rgb(205, 205, 205)</color_edit_under_color>\n"
              "\t<new_text_auto_name>0</new_text_auto_name>\n\t<show_toolbar>1</show_toolbar>\n</ver1_0>\n"
              "<ver1_1>\n\t<check_auto_indent>0</check_auto_indent>\n</ver1_1>\n"
              "<ver1_2>\n\t<check_image_resize>0</check_image_resize>\n</ver1_2>\n"
              "<ver1_3>\n\t<check_extodz_enable>1</check_extodz_enable>\n</ver1_3>\n"
              "<ver1_4>\n\t<active_tab>0</active_tab>\n</ver1_4>\n");
}

// The searched text starts and ends with a line feed, so each item must fill exactly one line;
// coloured strings are indented by a tab and programs are not. Red is written by name, while (205,
// 205, 205) has to be written as numbers.
TEST(Settings, ItemLinesOfProgramsAndColouredStrings)
{
    auto s = OdSettings::Defaults();
    s->AddExecItem(OdOptExecListItem("T", "/p", true, false));
    s->AddColorStr("k", wxColour(255, 0, 0), wxColour(205, 205, 205));
    const std::string file = s->ToBytes();
    EXPECT_NE(file.find("\n<exec_item><exec_name>T</exec_name><exec_path>/p</exec_path><wind_move>1</wind_move>"
                        "<wait_exit>0</wait_exit></exec_item>\n"),
              std::string::npos);
    EXPECT_NE(file.find("\n\t<regex_item><regex_string>k</regex_string><regex_color>red</regex_color>"
                        "<regex_color_back>rgb(205, 205, 205)</regex_color_back></regex_item>\n"),
              std::string::npos);
}

// The old layout keeps its single root in <ver0_0> and its programs in numbered function keys. A
// missing number is skipped, so function01 and function03 become items 0 and 1, whereas a gap in
// the root numbers ends that list.
TEST(Settings, OlderLayoutIsUpgradedOnSave)
{
    const std::string old =
        "<ver0_0><font_face>Serif</font_face><root_path>/home/u/memo</root_path></ver0_0>\n"
        "<ver0_1><function01>/bin/one</function01><function03>/bin/three</function03><width>500</width></ver0_1>\n";
    auto s = Read(old);
    EXPECT_EQ(RootNames(*s), std::vector<wxString>{".=/home/u/memo"});
    ASSERT_EQ(s->GetExecCount(), 2u);
    EXPECT_EQ(s->GetExecItem(0)->GetPath(), "/bin/one");
    EXPECT_EQ(s->GetExecItem(1)->GetPath(), "/bin/three");
    EXPECT_EQ(s->GetExecItem(1)->GetTitle(), "");

    const std::string upgraded = s->ToBytes();
    EXPECT_EQ(upgraded.find("function"), std::string::npos);
    // Both searches must find the same place, so the first <root_path> in the file is the one
    // followed by <split>, inside a root block. An old-style key left in <ver0_0> would come
    // earlier and make the positions differ.
    EXPECT_EQ(upgraded.find("<root_path>/home/u/memo</root_path>\n<split>"), upgraded.find("<root_path>"));
    auto again = Read(upgraded);
    ExpectSameStoredFields(*s, *again);
}

// An empty folder name and a folder that doesn't exist both lead to Od.ini in the working
// directory; an existing folder holds its own.
TEST(Settings, FileLocation)
{
    TempDir dir;
    // The working directory belongs to the whole process. It is put back before the checks, so
    // that a failing one can't leave later tests in a folder that is about to be deleted.
    const wxString cwd = wxGetCwd();
    ASSERT_TRUE(wxSetWorkingDirectory(dir.Path()));
    OdSettings fromCwd("");
    OdSettings fromMissingFolder(dir.File("no-such-folder"));
    wxMkdir(dir.File("conf"));
    OdSettings fromFolder(dir.File("conf"));
    wxSetWorkingDirectory(cwd);

    EXPECT_EQ(fromCwd.path, dir.File("Od.ini"));
    EXPECT_EQ(fromMissingFolder.path, dir.File("Od.ini"));
    EXPECT_EQ(fromFolder.path, dir.File("conf/Od.ini"));
    // No file: the defaults and one root ".", the window position left for start-up to choose.
    EXPECT_EQ(RootNames(fromCwd), std::vector<wxString>{".=."});
    EXPECT_EQ(fromCwd.win_pos_x, 0);
    EXPECT_EQ(fromCwd.tab_width, 8);
    EXPECT_EQ(fromCwd.font.GetFaceName(), "MS UI Gothic");
    // This field has a default although the default file layout has no key for it.
    EXPECT_EQ(fromCwd.line_space, "1");
}

TEST(Settings, SaveReportsFailureAndKeepsTheOldFile)
{
    TempDir dir;
    WriteBytes(dir.File("Od.ini"), "<ver0_5><tab_width>3</tab_width></ver0_5>");
    // The file stays readable, so loading gives 3 and only the save is refused.
    chmod(dir.File("Od.ini").fn_str(), 0444);
    OdSettings s(dir.Path());
    EXPECT_EQ(s.tab_width, 3);
    s.tab_width = 6;
    EXPECT_EQ(s.Save().error, 1);
    EXPECT_EQ(ReadBytes(dir.File("Od.ini")), "<ver0_5><tab_width>3</tab_width></ver0_5>");

    // Save doesn't create a missing folder; it reports the same error 1 as for the read-only file.
    auto elsewhere = OdSettings::Defaults(dir.File("missing/Od.ini"));
    EXPECT_EQ(elsewhere->Save().error, 1);
    EXPECT_EQ(OdSettings::Defaults()->Save().error, 1) << "no path, nothing written";
}

// Cuts a full file at many lengths, as an interrupted write might. The tab width must be either
// the stored 4 or the default 8, depending on whether its section is complete. Some cuts fall
// inside a multi-byte character of a root name, which must do no harm either.
TEST(Settings, TruncatedFileKeepsTheCompleteSections)
{
    auto full = OdSettings::Defaults();
    FillEveryField(*full);
    full->tab_width = 4;
    const std::string file = full->ToBytes();
    // The 9 is the length of "</ver0_5>", so this is the first length at which the section is
    // whole.
    const size_t sectionEnd = file.find("</ver0_5>") + 9;
    // Goes byte by byte until 40 past that point, where the result changes, and then in steps of
    // 17 to keep the number of parses down.
    for (size_t length = 0; length <= file.size(); length += (length < sectionEnd + 40 ? 1 : 17)) {
        auto s = Read(file.substr(0, length));
        ASSERT_EQ(s->tab_width, length >= sectionEnd ? 4 : 8) << "length " << length;
        ASSERT_LE(s->GetRootCount(), 3u);
    }
}

TEST(Settings, InvalidUtf8BytesSurviveAndTheRestIsRead)
{
    // The byte FF can't occur in UTF-8. The literal is split after it because "b" is also a hex
    // digit and would otherwise be taken into the escape.
    const std::string file = "<ver0_7><ins_string>a\xFF" "b</ins_string></ver0_7><ver0_5><tab_width>5</tab_width></ver0_5>";
    auto s = Read(file);
    EXPECT_EQ(s->tab_width, 5);
    ASSERT_EQ(s->ins_string.size(), 1u);
    EXPECT_NE(s->ins_string[0].Find("a"), wxNOT_FOUND);
    // The decoded string is only checked loosely above; the firm rule is that saving gives back
    // the original byte.
    EXPECT_NE(s->ToBytes().find("<ins_string>a\xFF" "b</ins_string>"), std::string::npos);
}

TEST(Settings, BinaryJunkGivesDefaults)
{
    // The seed is fixed, and the standard defines this generator's sequence, so a failure can be
    // repeated with the same bytes.
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        std::string junk(4096, '\0');
        for (char& c : junk)
            c = static_cast<char>(random() & 0xFF);
        auto s = Read(junk);
        EXPECT_EQ(RootNames(*s), std::vector<wxString>{".=."});
        EXPECT_EQ(s->tab_width, 8);
        EXPECT_EQ(s->font.GetFaceName(), "MS UI Gothic");
        // What was read can be written and read again.
        auto again = Read(s->ToBytes());
        ExpectSameStoredFields(*s, *again);
    }
}

TEST(Settings, NestedRootBlocksAreReadOnce)
{
    // Each block nested in the one before: reading them all would copy the big name once per block.
    const int blocks = 5000;
    // Builds root00 around root01 and so on, with one name of 20000 characters in the middle.
    // Copying it for each of the 5000 blocks would mean about 100 MB.
    std::string file = "<ver0_3>";
    for (int n = 0; n < blocks; ++n)
        file += wxString::Format("<root%02d>", n).ToStdString();
    file += "<root_name>" + std::string(20000, 'x') + "</root_name><root_path>/p</root_path><split>1</split>";
    // Closes the innermost block first, so that each block really encloses the next.
    for (int n = blocks - 1; n >= 0; --n)
        file += wxString::Format("</root%02d>", n).ToStdString();
    file += "</ver0_3>";
    auto s = Read(file);
    // The outermost block takes the values found inside it, and nothing follows its end tag, so
    // the list stops at one root.
    ASSERT_EQ(s->GetRootCount(), 1u);
    EXPECT_EQ(s->GetRootEntry(0)->path, "/p");
}

TEST(Settings, ListsAndExtensions)
{
    auto s = OdSettings::Defaults();
    wxString text = "unchanged";
    s->GetFileExtText(text);
    EXPECT_EQ(text, "txt,rtf,png,odz");
    // Empty pieces between commas are dropped, while spaces and letter case inside an extension
    // are kept.
    s->SetFileExtText(",a b,,Bmp,png");
    EXPECT_EQ(s->file_ext, Strings({"a b", "Bmp", "png"}));
    s->GetImageExt(text);
    // The first image extension in list order is returned with the case it was given: "a b" is
    // passed over and "Bmp" comes before "png".
    EXPECT_EQ(text, "Bmp");
    // Setting an empty text really empties the list, unlike an empty <file_ext> tag in a file,
    // which keeps the defaults.
    s->SetFileExtText("");
    s->GetFileExtText(text);
    EXPECT_EQ(text, "");
    text = "keep";
    s->GetImageExt(text);
    // With no image extension in the list the caller's text is left alone rather than cleared.
    EXPECT_EQ(text, "keep");

    s->SetFileExtText("txt,odz,README");
    // Matching ignores case and looks at the last extension, so "a.txt.bak" doesn't count as txt.
    // A name without a dot is compared whole, which is why "README" matches, and an empty name or
    // ending matches nothing.
    const struct {
        const char* name;
        bool registered;
    } names[] = {{"a.txt", true}, {"A.TXT", true}, {"a.txt.bak", false}, {"b.Odz", true},
                 {"README", true}, {"x.", false}, {"dir.d/file", false}, {"", false}};
    for (const auto& n : names)
        EXPECT_EQ(s->IsFileExt(n.name).Ok(), n.registered) << n.name;

    wxString name = "n", path = "p";
    // An index past the end still reports success and leaves both arguments as they were, so a
    // caller can't detect it from the result.
    EXPECT_TRUE(s->GetRoot(5, name, path).Ok());
    EXPECT_EQ(name + path, "np");
    s->AddRoot("R", "/r");
    // The default root holds index 0, so the added one is at 1.
    EXPECT_TRUE(s->GetRoot(1, name, path).Ok());
    EXPECT_EQ(name + path, "R/r");
    EXPECT_EQ(s->GetRootEntry(1)->split, -1);

    bool move = true, wait = true;
    // There are no programs here, so the flags must keep the values the caller gave them.
    s->GetExecFlags(0, move, wait);
    EXPECT_TRUE(move && wait);
    wxColour fore(1, 1, 1), back;
    // Unlike GetRoot, this call reports a bad index by returning false; the colour passed in is
    // still left unchanged.
    EXPECT_FALSE(s->GetColorStr(0, text, fore, back));
    ExpectColour(fore, 1, 1, 1);
}

TEST(Settings, ColourText)
{
    // Names and "rgb" ignore case, and spaces after the commas are optional. A channel above 255,
    // a missing channel, trailing text or a wrong number of hex digits gives an unset colour, not
    // a partly read one.
    const struct {
        const char* text;
        bool ok;
        int r, g, b;
    } reads[] = {{"red", true, 255, 0, 0},        {"Light GREY", true, 192, 192, 192},
                 {"rgb(1, 2, 3)", true, 1, 2, 3}, {"RGB(10,20,30)", true, 10, 20, 30},
                 {"#0a0B0c", true, 10, 11, 12},   {"", false, 0, 0, 0},
                 {"rgb(256, 0, 0)", false, 0, 0, 0}, {"rgb(1, 2)", false, 0, 0, 0},
                 {"rgb(1, 2, 3)x", false, 0, 0, 0}, {"#12345", false, 0, 0, 0},
                 {"#12345g", false, 0, 0, 0},     {"no such colour", false, 0, 0, 0}};
    for (const auto& c : reads) {
        SCOPED_TRACE(c.text);
        const wxColour colour = OdColourFromText(c.text);
        ASSERT_EQ(colour.IsOk(), c.ok);
        if (c.ok)
            ExpectColour(colour, c.r, c.g, c.b);
    }
    EXPECT_EQ(OdColourToText(wxColour(255, 0, 0)), "red");
    EXPECT_EQ(OdColourToText(wxColour(192, 192, 192)), "light grey");
    EXPECT_EQ(OdColourToText(wxColour(205, 205, 205)), "rgb(205, 205, 205)");
    EXPECT_EQ(OdColourToText(wxColour()), "");
    // Every written form reads back as the same colour.
    for (int v = 0; v < 256; v += 5) {
        // The three channels move differently to give varied colours: v = 40 gives (40, 215, 24),
        // since 280 & 0xFF is 24.
        const wxColour colour(v, 255 - v, (v * 7) & 0xFF);
        EXPECT_EQ(OdColourFromText(OdColourToText(colour)), colour);
    }
}

namespace {

// An unread part as "line: element", "line: outside" or "whole file".
std::vector<wxString> UnreadParts(const OdSettings& s)
{
    // The reported order is kept, so comparisons with this list also check the order. A whole-file
    // entry is shown without a line.
    std::vector<wxString> parts;
    for (const OdUnreadPart& part : s.GetUnreadParts()) {
        if (part.kind == OdUnreadPart::WholeFile)
            parts.push_back("whole file");
        else
            parts.push_back(wxString::Format("%lu: ", static_cast<unsigned long>(part.line))
                            + (part.kind == OdUnreadPart::OutsideSections ? wxString("outside") : part.element));
    }
    return parts;
}

const char* const threeRoots = "<ver0_3>\n"
                               "<root00>\n<root_name>A</root_name>\n<root_path>/a</root_path>\n<split>1</split>\n</root00>\n"
                               "<root01>\n<root_name>B</root_name>\n<root_path>/b</root_path>\n<split>2</split>\n</root01>\n"
                               "<root02>\n<root_name>C</root_name>\n<root_path>/c</root_path>\n<split>3</split>\n</root02>\n"
                               "</ver0_3>\n";

// The text with every `what` replaced.
std::string Replaced(std::string text, const std::string& what, const std::string& with)
{
    // The search goes on after the inserted text, so a replacement that contains the searched text
    // isn't replaced again. The searched text must not be empty, or the loop wouldn't end.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

}  // namespace

// What of a file the readers pass over or cut short is named with its line; what they read whole,
// including values that hold markup and sections of newer releases, is not.
TEST(Settings, UnreadPartsAreNamedWithTheirLines)
{
    auto full = OdSettings::Defaults();
    FillEveryField(*full);
    // Values that look like markup must not be reported as unread.
    full->ins_string = Strings({"<b>bold</b>", "a < b > c"});
    const struct {
        const char* name;
        std::string file;
        std::vector<wxString> parts;
        std::vector<wxString> roots;   // checked when not empty
    } cases[] = {
        {"everything_the_program_writes", full->ToBytes(), {}, {}},
        {"empty_file", "", {}, {".=."}},
        {"only_line_ends_and_spaces", "\n\r\n \t\n", {}, {}},
        {"three_roots", threeRoots, {}, {"A=/a", "B=/b", "C=/c"}},
        {"mistyped_end_of_a_root_block", Replaced(threeRoots, "</root01>", "</root1>"),
         {"7: <ver0_3> <root01>"}, {"A=/a"}},
        {"mistyped_end_of_a_value_in_a_root", Replaced(threeRoots, "/b</root_path>", "/b</root_pat>"),
         {"9: <ver0_3> <root01> <root_path>", "12: <ver0_3> <root02>"}, {"A=/a"}},
        {"root_without_its_split", Replaced(threeRoots, "<split>2</split>", ""),
         {"7: <ver0_3> <root01>", "12: <ver0_3> <root02>"}, {"A=/a"}},
        {"root_numbers_with_a_gap", Replaced(threeRoots, "root01>", "root07>"),
         {"12: <ver0_3> <root02>", "7: <ver0_3> <root07>"}, {"A=/a"}},
        {"root_named_without_two_digits", Replaced(threeRoots, "root02>", "root2>"),
         {"12: <ver0_3> <root2>"}, {"A=/a", "B=/b"}},
        {"section_without_end", "<ver0_1>\n<width>5</width>\n</ver0_1>\n<ver0_5>\n<tab_width>4</tab_width>\n",
         {"4: <ver0_5>"}, {}},
        {"text_between_sections", "<ver0_5><tab_width>4</tab_width></ver0_5>\nstray words\n<ver0_7></ver0_7>",
         {"2: outside"}, {}},
        {"section_given_twice", "<ver0_5><tab_width>4</tab_width></ver0_5>\n<ver0_5><tab_width>6</tab_width></ver0_5>",
         {"2: <ver0_5>"}, {}},
        {"value_cut_at_its_own_end_tag", "<ver0_7>\n<ins_string>a</ins_string>b</ins_string>\n</ver0_7>",
         {"2: <ver0_7>"}, {}},
        {"cr_lf_and_cr_line_ends", "<ver0_1>\r\n</ver0_1>\r<ver0_5>\r\n<tab_width>4</tab_width>\rjunk</ver0_5>",
         {"5: <ver0_5>"}, {}},
        {"newer_section_and_older_keys",
         "<ver0_0><root_path>/old</root_path></ver0_0><ver0_1><function01>/bin/ed</function01></ver0_1>"
         "<ver2_0><later><inner>x</inner></later></ver2_0>",
         {}, {".=/old"}},
        {"random_bytes", "\x8f\x01<\xff>ver0_3\xfe\n\x7f<ver0_3", {"1: outside"}, {".=."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = Read(c.file);
        EXPECT_EQ(UnreadParts(*s), c.parts);
        // An empty list here means "not checked", so this table can't state that a file has no
        // roots.
        if (!c.roots.empty()) {
            EXPECT_EQ(RootNames(*s), c.roots);
        }
    }
}

TEST(Settings, JunkIsReportedBriefly)
{
    // One mebibyte drawn from the 14 characters that tags are made of gives a great many broken
    // fragments, far more than the 20 entries the report may hold.
    std::mt19937 random(11);
    std::string junk(1 << 20, '\0');
    for (char& c : junk)
        c = "<>/ver0_3root\n"[random() % 14];
    auto s = Read(junk);
    EXPECT_FALSE(s->GetUnreadParts().empty());
    EXPECT_LE(s->GetUnreadParts().size(), 20u);
}

// A file that could not be read whole is kept as it was, beside it, before anything is written over
// it; the copy is made once; a file read whole is simply replaced.
TEST(Settings, SaveKeepsADamagedFileBeforeWritingANewOne)
{
    TempDir dir;
    const std::string damaged = Replaced(threeRoots, "</root01>", "</root1>");
    WriteBytes(dir.File("Od.ini"), damaged);
    // A mode narrower than the usual one, so that a copy made with default permissions would be
    // noticed further down.
    chmod(dir.File("Od.ini").fn_str(), 0600);
    OdSettings s(dir.Path());
    ASSERT_EQ(UnreadParts(s), std::vector<wxString>{"7: <ver0_3> <root01>"});
    s.tab_width = 3;
    ASSERT_TRUE(s.Save().Ok());
    ASSERT_FALSE(s.GetKeptCopy().empty());
    EXPECT_TRUE(s.GetKeptCopy().StartsWith(dir.File("Od.ini.bak-"))) << s.GetKeptCopy();
    EXPECT_EQ(ReadBytes(s.GetKeptCopy()), damaged);
    struct stat st;
    ASSERT_EQ(stat(s.GetKeptCopy().fn_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the copy is as private as the file";
    EXPECT_EQ(OdSettings(dir.Path()).tab_width, 3) << "the new file is written after the copy";
    // The file on disk is now the one this object wrote, so a second save must not add another
    // copy.
    ASSERT_TRUE(s.Save().Ok());
    wxArrayString files;
    wxDir::GetAllFiles(dir.Path(), &files);
    EXPECT_EQ(files.size(), 2u) << "one copy, however often the settings are saved";

    // The counterpart: an undamaged file is replaced directly, and the folder still holds one file
    // afterwards.
    TempDir clean;
    WriteBytes(clean.File("Od.ini"), threeRoots);
    OdSettings whole(clean.Path());
    EXPECT_TRUE(whole.GetUnreadParts().empty());
    ASSERT_TRUE(whole.Save().Ok());
    EXPECT_TRUE(whole.GetKeptCopy().empty());
    wxArrayString cleanFiles;
    wxDir::GetAllFiles(clean.Path(), &cleanFiles);
    EXPECT_EQ(cleanFiles.size(), 1u);
}

TEST(Settings, AFileThatCannotBeReadIsNeverWrittenOver)
{
    TempDir dir;
    // Opening succeeds, reading fails.
    ASSERT_EQ(symlink("/proc/self/mem", dir.File("Od.ini").fn_str()), 0);
    OdSettings s(dir.Path());
    // A failed read is reported as a single whole-file entry and not taken for an empty file,
    // although the default root is used in both cases.
    ASSERT_EQ(UnreadParts(s), std::vector<wxString>{"whole file"});
    EXPECT_EQ(RootNames(s), std::vector<wxString>{".=."});
    EXPECT_FALSE(s.Save().Ok()) << "no copy can be made, so nothing is written";
    struct stat st;
    // lstat looks at the link itself, where stat would follow it. That it is still a link shows
    // that no new file took its place.
    ASSERT_EQ(lstat(dir.File("Od.ini").fn_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST(Settings, KeptCopyNames)
{
    const wxDateTime when(5, wxDateTime::Mar, 2026, 14, 7, 9);
    // The check for existing names is passed in as a function, so the naming can be tried without
    // a disk. It holds the set by reference and therefore sees the names assigned later.
    std::set<wxString> taken;
    auto exists = [&taken](const wxString& path) { return taken.count(path) > 0; };
    EXPECT_EQ(OdSettings::KeptCopyName("/c/Od.ini", when, exists), "/c/Od.ini.bak-20260305-140709");
    // The plain name and "-2" are both taken, so the next free one is "-3"; numbering starts at 2
    // because the plain name counts as the first.
    taken = {"/c/Od.ini.bak-20260305-140709", "/c/Od.ini.bak-20260305-140709-2"};
    EXPECT_EQ(OdSettings::KeptCopyName("/c/Od.ini", when, exists), "/c/Od.ini.bak-20260305-140709-3");
}
