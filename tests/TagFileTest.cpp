/*
 * Exercises the tag file code of OdTagCanvas from outside: canvases are built in memory, saved,
 * and then examined three ways: as raw zip entries, as parsed XML, and by opening the file in a
 * second canvas. Other tests go the reverse way and feed in hand-written archives, so the reader
 * is checked apart from the writer. Describe turns a canvas into a string, which makes "the same
 * items" a string comparison. The fixture gives a test its own scratch base, a static setting of
 * OdTagCanvas, so a test that changes it puts it back before going on. Some tests need the zip and
 * unzip programs and the fixture archives under ONDREL_TEST_DATA.
 */
#include "TagTestUtil.h"
#include "tags/OdTagXml.h"

#include <cstring>

#include <wx/filename.h>
#include <wx/dcmemory.h>
#include <wx/mstream.h>
#include <wx/stdpaths.h>
#include <wx/sstream.h>
#include <wx/utils.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include <map>
#include <set>
#include <sys/stat.h>

using tagtest::AddConnect;
using tagtest::AddText;
using tagtest::Describe;
using tagtest::TestImage;
using testutil::ReadBytes;
using testutil::WriteBytes;

namespace {

// Output lines of a command run to its end.
wxArrayString RunCommand(const wxString& cmd)
{
    // Blocks until the command ends. Error output is collected and dropped and the exit code is
    // not looked at, so a command that cannot run shows itself as missing output or a missing
    // file, which callers must check for.
    wxArrayString out, err;
    wxExecute(cmd, out, err, wxEXEC_SYNC | wxEXEC_NODISABLE);
    return out;
}

// Entries of an archive, by name, as the toolkit reads them.
std::map<std::string, std::string> Entries(const wxString& path)
{
    // If two entries bear one name the later one wins, so the size of the map counts distinct
    // names. Tests that look up a name with [] add an empty entry when it is absent; count()
    // leaves the map as it was.
    std::map<std::string, std::string> entries;
    wxFFileInputStream file(path);
    wxZipInputStream zip(file);
    // The caller owns the entry that GetNextEntry returns, hence the delete at the end of the
    // loop; a null pointer marks the end of the archive.
    while (wxZipEntry* e = zip.GetNextEntry()) {
        wxStringOutputStream sink;
        std::string bytes;
        char buf[4096];
        // Reading stops at the end of the current entry, not of the archive. The last chunk is
        // usually shorter than the buffer, so LastRead, not the buffer size, says how much to
        // append.
        while (zip.Read(buf, sizeof buf).LastRead() > 0)
            bytes.append(buf, zip.LastRead());
        entries[e->GetInternalName().utf8_string()] = bytes;
        delete e;
    }
    return entries;
}

// Writes the entries in the order given, which is why it takes a vector of pairs and not a map.
// Names go in unchecked, so tests can build archives that the canvas itself would not write.
void MakeZip(const wxString& path, const std::vector<std::pair<std::string, std::string>>& entries)
{
    wxFFileOutputStream file(path, "wb");
    wxZipOutputStream zip(file);
    for (const auto& [name, bytes] : entries) {
        // Starting an entry also finishes the one before it.
        zip.PutNextEntry(wxString::FromUTF8(name));
        zip.Write(bytes.data(), bytes.size());
    }
    // Closing the zip stream writes the central directory into the file stream, so it has to come
    // before the file is closed; the other order would leave an archive without its directory.
    zip.Close();
    file.Close();
}

// Repeat("<a>", 3) gives "<a><a><a>"; a count of zero or less gives an empty string.
std::string Repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// Packs a pixel as 0xRRGGBB, so that one comparison covers three channels: white is 0xFFFFFF and
// pure red 0xFF0000. Transparency is not part of the value.
long Rgb(const wxImage& img, int x, int y)
{
    return (img.GetRed(x, y) << 16) | (img.GetGreen(x, y) << 8) | img.GetBlue(x, y);
}

// Encodes through a memory stream. Options set on the image, such as the compression level, change
// the bytes but not the pixels, which EntriesGoBackByteForByte relies on.
std::string PngBytes(const wxImage& img)
{
    // SaveFile needs a registered PNG handler. The check keeps repeated calls from registering
    // another; wxImage takes ownership of the one added.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxMemoryOutputStream out;
    img.SaveFile(out, wxBITMAP_TYPE_PNG);
    std::string bytes(out.GetSize(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

const char* const kHeader = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

// GoogleTest builds a new fixture object for each test, so a test finds none of the files another
// one left in its scratch base.
class TagFile : public ::testing::Test {
protected:
    tagtest::ScratchBase scratch;
    // Files in the scratch folders' parent that must never appear.
    bool Escaped() const
    {
        // A canvas unpacks in Files/ODZ/<number>_<process>, so one ".." from there ends in
        // Files/ODZ, two in Files and three in the base; these places are probed along with an
        // absolute path. A file left in /tmp by an earlier run would also make this true.
        return wxFileExists(scratch.File("Files/ondrel-slip-evil.txt")) || wxFileExists(scratch.File("ondrel-slip-evil.txt"))
               || wxFileExists("/tmp/ondrel-slip-absolute.txt") || wxFileExists(scratch.File("Files/ODZ/ondrel-slip-evil.txt"));
    }
};

}  // namespace

// Saves one canvas that holds the three kinds of item, checks the archive with unzip, with the zip
// stream and with the XML parser, and then opens it, so that a fault shared by writer and reader
// does not cancel itself out.
TEST_F(TagFile, RoundTripKeepsEveryItemColourPointAndAttachment)
{
    OdTagCanvas canvas(0);
    // The texts aim at line ends, which a text file with its own final line end could easily lose,
    // and at characters outside ASCII. U+0001 is not allowed in an XML 1.0 document, yet the text
    // must come back whole.
    const wxString texts[] = {"plain", "trailing newline\n", "\n\nleading empty lines", "", "Unicode \u2713 \u65e5\u672c",
                              "control \x01 char", "two\nlines"};
    std::vector<OdTagItemText*> boxes;
    int n = 0;
    for (const wxString& t : texts) {
        auto* box = AddText(canvas, n * 70, 100 - n * 3, 60, 40, t);
        // The varying channel sits in a different place for line, back and text, so swapped
        // colours or boxes would show. With n = 0 this gives #000102, #030004 and #050600, the
        // values looked for in the XML below; the largest, 6 * 30 = 180, still fits a byte.
        box->SetColors(wxColour(n * 30, 1, 2), wxColour(3, n * 30, 4), wxColour(5, 6, n * 30));
        boxes.push_back(box);
        ++n;
    }
    // Y grows upwards here: the corners (0, -50) and (40, -90) give a picture 40 high whose top is
    // at -50. The item takes the version after the current one, as it is about to be added as the
    // next edit.
    auto* pic1 = new OdTagItemImage(&canvas, OdPos(0, -50), OdPos(40, -90), canvas.GetVersion() + 1,
                                    "2024-03-05_07-08-09.PNG", TestImage(16, 8, 1));
    canvas.AddNewItem(pic1);
    auto* pic2 = new OdTagItemImage(&canvas, OdPos(100, -50), OdPos(130, -90), canvas.GetVersion() + 1,
                                    "2024-03-05_07-08-10.PNG", TestImage(5, 5, 2));
    canvas.AddNewItem(pic2);
    auto* c1 = AddConnect(canvas, boxes[0], boxes[1]);
    // Gives the connector a bend, so that a point between the ends has to survive as well.
    c1->AddVertexAt(OdPos(65, 50));
    c1->SetColors(wxColour(9, 8, 7), wxNullColour, wxNullColour);
    AddConnect(canvas, boxes[2], pic1);
    auto* freeStart = AddConnect(canvas, nullptr, pic2);
    *freeStart->GetPoints()[0] = OdPos(-33.25, -77.125);
    // The point was changed through its pointer, behind the connector's back, so its bounds have
    // to be worked out again. Both coordinates are exact in binary and in six decimals, so the
    // round trip may demand equality.
    freeStart->UpdateBounds();
    // Taken before saving, so the comparison below would also notice if saving itself altered the
    // items.
    const std::string original = Describe(canvas);
    ASSERT_TRUE(canvas.IsModified());

    const wxString path = scratch.File("round.odz");
    ASSERT_TRUE(canvas.SaveTagFile(canvas.GetItems(), path).Ok());
    EXPECT_FALSE(canvas.IsModified());

    // unzip lists the entries: the document, one text file per box, the two pictures.
    wxString listing;
    // unzip is a reader independent of the toolkit, so this also shows that other programs can
    // list the archive.
    for (const wxString& line : RunCommand("unzip -l " + path))
        listing += line + "\n";
    EXPECT_NE(listing.Find("OndrelTag.xml"), wxNOT_FOUND) << listing;
    for (auto* box : boxes)
        EXPECT_NE(listing.Find(box->CompanionFileName()), wxNOT_FOUND) << listing;
    EXPECT_NE(listing.Find("2024-03-05_07-08-09.PNG"), wxNOT_FOUND) << listing;
    EXPECT_NE(listing.Find("2024-03-05_07-08-10.PNG"), wxNOT_FOUND) << listing;
    // Seven text files, two pictures and the document: the summary line must say "10 files", which
    // rules out surplus entries.
    EXPECT_NE(listing.Find(wxString::Format("%zu files", boxes.size() + 3)), wxNOT_FOUND) << listing;

    auto entries = Entries(path);
    // The writer ends a companion with one "\r\n" of its own. The newline that belongs to the text
    // stays in front of it, and so "trailing newline" with and without a newline remain
    // distinguishable on reading.
    EXPECT_EQ(entries[boxes[1]->CompanionFileName().utf8_string()], "trailing newline\n\r\n");
    EXPECT_EQ(entries[boxes[3]->CompanionFileName().utf8_string()], "\r\n") << "empty text";
    const std::string xml = entries["OndrelTag.xml"];
    // rfind with position 0 can match at the very start or nowhere, so this asks whether the
    // document begins with the header.
    EXPECT_EQ(xml.rfind(kHeader, 0), 0u) << xml.substr(0, 80);
    EXPECT_NE(xml.find(wxString::Format("<Base X=\"0\" Y=\"100\" W=\"60\" H=\"40\" LineColor=\"#000102\" "
                                        "BackColor=\"#030004\" TextColor=\"#050600\" ID=\"%d\"/>",
                                        static_cast<int>(boxes[0]->GetId()))
                           .utf8_string()),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find("<Point X=\"-33.250000\" Y=\"-77.125000\"/>"), std::string::npos);
    // Zero therefore stands for "no item" in StartID and EndID and cannot serve as the ID of a
    // real one.
    EXPECT_NE(xml.find("<Connect StartID=\"0\" EndID="), std::string::npos) << "a free end is written as 0";

    // The document is well-formed, with the items in order and the container's Base last.
    wxStringInputStream in(wxString::FromUTF8(xml));
    wxXmlDocument doc;
    ASSERT_TRUE(doc.Load(in));
    ASSERT_EQ(doc.GetRoot()->GetName(), "ODZ");
    EXPECT_TRUE(doc.GetRoot()->HasAttribute("X") && doc.GetRoot()->HasAttribute("Y"));
    std::vector<wxString> names;
    // Nodes that are not elements, such as text, are passed over, so the indices below count items
    // alone.
    for (wxXmlNode* child = doc.GetRoot()->GetChildren(); child; child = child->GetNext())
        if (child->GetType() == wxXML_ELEMENT_NODE)
            names.push_back(child->GetName());
    // 7 texts + 2 images + 3 connectors + the closing Base = 13: texts at 0 to 6, images at 7 and
    // 8, connectors at 9 to 11, Base at 12.
    ASSERT_EQ(names.size(), boxes.size() + 2 + 3 + 1);
    EXPECT_EQ(names.front(), "Text");
    EXPECT_EQ(names[boxes.size()], "Image");
    EXPECT_EQ(names[boxes.size() + 2], "Connect");
    EXPECT_EQ(names.back(), "Base");

    OdTagCanvas reopened(1);
    ASSERT_TRUE(reopened.OpenTagFile(path).Ok());
    EXPECT_EQ(Describe(reopened), original);
    // Reading does not count as editing: the canvas stands at version 0 and, as checked next, an
    // item holds one snapshot, so no undo steps come from the file.
    EXPECT_EQ(reopened.GetVersion(), 0u);
    for (size_t i = 0; i < reopened.GetItems().GetCount(); ++i) {
        OdTagItem* item = reopened.GetItems()[i];
        EXPECT_EQ(item->GetId(), item->GetIdentity()) << "identities are reset after reading";
        EXPECT_EQ(item->GetOutlineCount(), 0);
        EXPECT_EQ(item->GetHistory().GetCount(), 1u) << "the first snapshot is recorded";
    }
    // Index 7, right after the seven texts, is the first picture. PNG is lossless, so a single
    // pixel can be compared exactly.
    auto* img = dynamic_cast<OdTagItemImage*>(reopened.GetItems()[boxes.size()]);
    ASSERT_NE(img, nullptr);
    ASSERT_TRUE(img->GetImage().IsOk());
    EXPECT_EQ(Rgb(img->GetImage(), 3, 2), Rgb(TestImage(16, 8, 1), 3, 2));

    // Saving what was read gives the same canvas again.
    const wxString again = scratch.File("again.odz");
    // A second trip catches losses that show only when the source is itself a canvas read from a
    // file.
    ASSERT_TRUE(reopened.SaveTagFile(reopened.GetItems(), again).Ok());
    OdTagCanvas third(2);
    ASSERT_TRUE(third.OpenTagFile(again).Ok());
    EXPECT_EQ(Describe(third), original);
}

// The rules shown by the table: one line end at the end of the file is dropped, the remaining CR
// LF, CR and LF become "\n", and a byte-order mark selects the encoding without becoming part of
// the text.
TEST_F(TagFile, CompanionTextLines)
{
    struct Case {
        const char* bytes;
        const char* text;
    } cases[] = {
        {"abc\r\n", "abc"},
        {"abc", "abc"},
        {"abc\n\r\n", "abc\n"},
        {"\r\n", ""},
        {"", ""},
        {"\r\n\r\nx\r\n", "\n\nx"},
        {"a\rb\nc\r\n", "a\nb\nc"},
        {"\xEF\xBB\xBF\xE6\x97\xA5\r\n", "\xE6\x97\xA5"},
        {"\xFF\xFEh\0i\0\r\0\n\0", "hi"},
    };
    for (const Case& c : cases) {
        // Built from a C string, this copy stops at the first NUL. That suits the rows except
        // UTF-16, where every second byte after the mark is NUL; that row is copied again with its
        // true length, 2 bytes of mark + 4 characters of 2 bytes = 10.
        std::string bytes = c.bytes;
        if (bytes.rfind("\xFF\xFE", 0) == 0)
            bytes.assign(c.bytes, 10);
        EXPECT_EQ(OdTagItemText::DecodeCompanion(bytes), wxString::FromUTF8(c.text)) << c.bytes;
    }
    // A plain UTF-8 conversion in wxWidgets returns an empty string for malformed input, which
    // would lose the whole text; the decoder has to do better than that.
    EXPECT_FALSE(OdTagItemText::DecodeCompanion("bad \xFF byte\r\n").empty()) << "bytes that are not UTF-8 are kept";
}

TEST_F(TagFile, ImageNamesAreMadeFromTheTime)
{
    // Month, day and time are padded to two digits, so names sort by time. The time uses hyphens,
    // as a colon is not allowed in Windows file names.
    EXPECT_EQ(OdTagItemImage::MakeFileName(wxDateTime(5, wxDateTime::Mar, 2024, 7, 8, 9)), "2024-03-05_07-08-09.PNG");
}

// Reads a document that the canvas did not write, with the liberties another program might take:
// named and broken colours, a negative ID, an unknown element, a surplus attribute and a number
// with letters after it.
TEST_F(TagFile, FileMadeByTheZipToolOpens)
{
    const wxString folder = scratch.File("made");
    ASSERT_TRUE(wxFileName::Mkdir(folder));
    // The words inside the Text element differ from the companion file on purpose, to show which
    // of the two the reader uses. The Text nested in Unknown must not surface as an item, so an
    // unknown element is skipped together with its children.
    WriteBytes(folder + "/OndrelTag.xml",
               std::string(kHeader) +
                   "<ODZ>\n"
                   " <Text>informational only<Base X=\"10\" Y=\"20\" W=\"30\" H=\"15\" LineColor=\"#102030\" "
                   "BackColor=\"red\" TextColor=\"#GG0000\" ID=\"5\"/></Text>\n"
                   " <Image FileName=\"pic.PNG\"><Base X=\"100\" Y=\"20\" W=\"30\" H=\"30\" ID=\"-6\"/></Image>\n"
                   " <Unknown><Text><Base ID=\"77\"/></Text></Unknown>\n"
                   " <Connect StartID=\"5\" EndID=\"-6\" Extra=\"ignored\"><Point X=\"25\" Y=\"12.5\"/>"
                   "<Point X=\"115.5abc\" Y=\"5\"/><Base ID=\"9\"/></Connect>\n"
                   " <Base X=\"0\" Y=\"0\" W=\"0\" H=\"0\" ID=\"1\"/>\n"
                   "</ODZ>\n");
    // A text's companion is named after its ID with "d.txt" behind it, so this one belongs to the
    // item with ID 5.
    WriteBytes(folder + "/5d.txt", "from the zip tool\r\nsecond\r\n");
    WriteBytes(folder + "/pic.PNG", PngBytes(TestImage(4, 4, 3)));
    const wxString path = scratch.File("made.odz");
    // The cd makes zip store bare names; packing from outside would put folder parts in front of
    // them.
    RunCommand(wxString::Format("sh -c 'cd \"%s\" && zip -q \"%s\" OndrelTag.xml 5d.txt pic.PNG'", folder, path));
    ASSERT_TRUE(wxFileExists(path)) << "zip must be installed";

    OdTagCanvas canvas;
    ASSERT_TRUE(canvas.OpenTagFile(path).Ok());
    OdTagItemArray& items = canvas.GetItems();
    ASSERT_EQ(items.GetCount(), 3u) << "unknown elements and the root's Base are skipped";
    auto* text = dynamic_cast<OdTagItemText*>(items[0]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "from the zip tool\nsecond");
    EXPECT_EQ(text->GetRect(), OdTagRect(10, 20, 30, 15));
    EXPECT_EQ(text->GetLineColor(), wxColour(0x10, 0x20, 0x30));
    EXPECT_EQ(text->GetBackColor(), wxColour(255, 0, 0)) << "colour names are understood";
    EXPECT_EQ(text->GetTextColor(), *wxBLACK) << "a colour that does not parse keeps the default";
    auto* img = dynamic_cast<OdTagItemImage*>(items[1]);
    ASSERT_NE(img, nullptr);
    EXPECT_TRUE(img->GetImage().IsOk());
    auto* c = dynamic_cast<OdTagItemConnect*>(items[2]);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetStart(), text);
    // Read as an unsigned 32-bit number, -6 becomes 4294967290. The ID and the EndID go through
    // the same conversion, so they still meet.
    EXPECT_EQ(c->GetEnd(), img) << "a negative ID names the same identity as its unsigned form";
    // The point was written as "115.5abc": the leading number counts and the rest is ignored.
    EXPECT_EQ(*c->GetPoints()[1], OdPos(115.5, 5));
    // The points run from x 25 to 115.5 and from y 12.5 down to 5, so 90.5 wide and 7.5 high; in
    // whole numbers that is 90 and 7, with the top at 12. The connector's own Base carries no
    // rectangle at all.
    EXPECT_EQ(c->GetRect(), OdTagRect(25, 12, 90, 7)) << "the bounds come from the points";
}

// A file that is missing or has no bytes counts as a new, empty diagram and gives no error, unlike
// the damaged archives further down. Items that were on the canvas go in either case.
TEST_F(TagFile, MissingOrEmptyFileOpensAsEmptyCanvas)
{
    OdTagCanvas canvas;
    AddText(canvas, 0, 10, 10, 10, "gone after open");
    const uint32_t v = canvas.GetVersion();
    EXPECT_TRUE(canvas.OpenTagFile(scratch.File("missing.odz")).Ok());
    EXPECT_EQ(canvas.GetItems().GetCount(), 0u);
    EXPECT_EQ(canvas.GetVersion(), v) << "the version stays";
    WriteBytes(scratch.File("empty.odz"), "");
    EXPECT_TRUE(canvas.OpenTagFile(scratch.File("empty.odz")).Ok());
    EXPECT_EQ(canvas.GetItems().GetCount(), 0u);

    // A document without items opens empty; saving that canvas leaves the file as it was.
    MakeZip(scratch.File("none.odz"), {{"OndrelTag.xml", std::string(kHeader) + "<ODZ/>"}});
    // The bytes are kept to prove that a save of a canvas that has no items reports success
    // without rewriting the file. A rewrite would be likely to change at least something in the
    // archive.
    const std::string before = ReadBytes(scratch.File("none.odz"));
    ASSERT_TRUE(canvas.OpenTagFile(scratch.File("none.odz")).Ok());
    EXPECT_EQ(canvas.GetItems().GetCount(), 0u);
    EXPECT_TRUE(canvas.SaveTagFile(canvas.GetItems(), scratch.File("none.odz")).Ok());
    EXPECT_EQ(ReadBytes(scratch.File("none.odz")), before);
}

// Deleting marks an item as dead and leaves it in the canvas's array, where undo can find it; the
// writer therefore has to leave out dead items itself.
TEST_F(TagFile, DeletedItemsAreNotWritten)
{
    OdTagCanvas canvas;
    auto* keep = AddText(canvas, 0, 10, 10, 10, "keep");
    auto* drop = AddText(canvas, 50, 10, 10, 10, "drop");
    canvas.GetSelection().Add(drop);
    canvas.DeleteSelection();
    ASSERT_TRUE(canvas.SaveTagFile(canvas.GetItems(), scratch.File("d.odz")).Ok());
    auto entries = Entries(scratch.File("d.odz"));
    // count() is used so that the lookups add no names to the map.
    EXPECT_EQ(entries.count(keep->CompanionFileName().utf8_string()), 1u);
    EXPECT_EQ(entries.count(drop->CompanionFileName().utf8_string()), 0u);
    EXPECT_EQ(entries["OndrelTag.xml"].find(">drop<"), std::string::npos);

    // All deleted: still written, as a document without items.
    canvas.GetSelection().Add(keep);
    canvas.DeleteSelection();
    // The array still holds two dead items, so this is not the untouched empty canvas of the test
    // before, whose save leaves the file alone. Here the old archive must be replaced, or "keep"
    // would return on the next opening.
    ASSERT_TRUE(canvas.SaveTagFile(canvas.GetItems(), scratch.File("d.odz")).Ok());
    OdTagCanvas reopened(1);
    ASSERT_TRUE(reopened.OpenTagFile(scratch.File("d.odz")).Ok());
    EXPECT_EQ(reopened.GetItems().GetCount(), 0u);
}

// Failures fall into two groups: the zip cannot be read (Archive), or it can but yields no usable
// document (Xml). In both the canvas ends up empty and does not keep its former items or half of
// the file.
TEST_F(TagFile, DamagedArchivesAndDocumentsGiveAnErrorAndAnEmptyCanvas)
{
    OdTagCanvas source;
    AddText(source, 0, 10, 10, 10, std::string(3000, 'x'));
    AddText(source, 50, 10, 10, 10, "second");
    const wxString good = scratch.File("good.odz");
    ASSERT_TRUE(source.SaveTagFile(source.GetItems(), good).Ok());
    const std::string bytes = ReadBytes(good);

    // A zip local header takes 30 bytes plus the name and any extra field. With a 13-letter name
    // and no extra field the data starts at 43, so bytes 60 to 89 lie within it. The names and the
    // directory stay intact, so the damage shows only when the data is unpacked.
    std::string flipped = bytes;
    const size_t xmlAt = flipped.find("OndrelTag.xml");
    ASSERT_NE(xmlAt, std::string::npos);
    for (size_t i = 60; i < 90; ++i)
        flipped[i] = static_cast<char>(flipped[i] ^ 0x5A);  // inside the first entry's data

    // The directory of a zip stands at its end. Half the file has lost it altogether; cutting 10
    // bytes breaks the end record, which is at least 22 bytes long.
    struct Case {
        const char* name;
        std::string bytes;
        OdTagFileError error;
    } cases[] = {
        {"not a zip", "this is plainly not an archive", OdTagFileError::Archive},
        {"truncated", bytes.substr(0, bytes.size() / 2), OdTagFileError::Archive},
        {"no end record", bytes.substr(0, bytes.size() - 10), OdTagFileError::Archive},
        {"damaged data", flipped, OdTagFileError::Archive},
    };
    for (const Case& c : cases) {
        WriteBytes(scratch.File("bad.odz"), c.bytes);
        OdTagCanvas canvas;
        // Something to lose: without this item an empty canvas after the failure would prove
        // nothing.
        AddText(canvas, 0, 10, 10, 10, "before");
        EXPECT_FALSE(canvas.OpenTagFile(scratch.File("bad.odz")).Ok()) << c.name;
        EXPECT_EQ(canvas.GetLastFileError(), c.error) << c.name;
        EXPECT_EQ(canvas.GetItems().GetCount(), 0u) << c.name;
    }

    // These archives are sound and their content is at fault. A zip without OndrelTag.xml belongs
    // here too and is reported as Xml, not as Archive.
    struct Doc {
        const char* name;
        std::vector<std::pair<std::string, std::string>> entries;
    } docs[] = {
        {"bad XML", {{"OndrelTag.xml", std::string(kHeader) + "<ODZ><Text><Base ID=\"1\"/></ODZ>"}}},
        {"no document", {{"1d.txt", "lonely\r\n"}}},
        {"not XML at all", {{"OndrelTag.xml", "\x89PNG garbage"}}},
        {"nested deeper than any tag document",
         {{"OndrelTag.xml", "<ODZ>" + Repeat("<a>", 100000) + Repeat("</a>", 100000) + "</ODZ>"}}},
    };
    for (const Doc& d : docs) {
        MakeZip(scratch.File("doc.odz"), d.entries);
        OdTagCanvas canvas;
        EXPECT_FALSE(canvas.OpenTagFile(scratch.File("doc.odz")).Ok()) << d.name;
        EXPECT_EQ(canvas.GetLastFileError(), OdTagFileError::Xml) << d.name;
        EXPECT_EQ(canvas.GetItems().GetCount(), 0u) << d.name;
    }
}

// Fixes what the count means. The root is level 1 and an element that closes itself adds none:
// ODZ, Connect and a self-closed Point make 2, while a, b and an explicitly closed c make 3. Tags
// inside comments, CDATA, processing instructions and quoted attribute values do not count.
TEST(TagXml, NestingDepthIsCheckedBeforeParsing)
{
    struct Case {
        const char* xml;
        int depth;
    } cases[] = {
        {"<ODZ><Connect><Point X=\"1\"/></Connect></ODZ>", 2},
        {"<?xml version=\"1.0\"?><!-- <a><a><a> --><ODZ a='>'></ODZ>", 1},
        {"<ODZ><![CDATA[<a><a><a>]]><T>x</T></ODZ>", 2},
        {"<?pi <a><a><a> ?><ODZ><a b=\"<\"/></ODZ>", 1},
        {"<a><b><c></c></b></a>", 3},
    };
    for (const Case& c : cases) {
        // Accepting the depth and refusing one less pins the count to an exact number; either
        // check alone would pass with a count that is too low or too high.
        EXPECT_TRUE(OdTagXml::Screen(c.xml, std::strlen(c.xml), c.depth)) << c.xml;
        EXPECT_FALSE(OdTagXml::Screen(c.xml, std::strlen(c.xml), c.depth - 1)) << c.xml;
    }
}

// Each row hides a deeply nested body from a count that would follow the document type's brackets
// or read the bytes as 8-bit markup; the parser would build that body and overflow the stack freeing
// it. Every one is refused before parsing, and opening it as a tag file gives an error, not a crash.
TEST_F(TagFile, DocumentTypesAndOtherMarkupTheDepthCountCannotFollowAreRefused)
{
    const std::string deep = Repeat("<a>", 200000) + Repeat("</a>", 200000);
    // Puts the little-endian byte-order mark in front and a NUL after each character, so "<"
    // becomes 3C 00. This is correct only for ASCII input.
    auto utf16le = [](const std::string& ascii) {
        std::string out = "\xFF\xFE";
        for (char c : ascii)
            out += std::string{c, '\0'};
        return out;
    };
    // The NUL row passes its length, 5 + 1 + 6 = 12, since a C string would end at the NUL. In the
    // last row four stray end tags come first: a count allowed to go negative would reach 1 + 66 -
    // 4 = 63 where the real nesting is 67.
    struct Case {
        const char* name;
        std::string xml;
    } cases[] = {
        {"bracket in a comment of the internal subset", "<!DOCTYPE ODZ [<!-- [ -->]><ODZ>" + deep + "</ODZ>"},
        {"bracket in an entity value", "<!DOCTYPE ODZ [<!ENTITY x \"[\">]><ODZ>" + deep + "</ODZ>"},
        {"entities that nest elements",
         "<!DOCTYPE ODZ [<!ENTITY e \"" + deep + "\">]><ODZ>&e;</ODZ>"},
        {"document type without a subset", "<!DOCTYPE ODZ><ODZ/>"},
        {"declaration outside a document type", "<!ELEMENT ODZ ANY><ODZ/>"},
        {"UTF-16 with a byte-order mark", utf16le("<ODZ>" + Repeat("<a>", 100) + Repeat("</a>", 100) + "</ODZ>")},
        {"NUL byte", std::string("<ODZ>\0</ODZ>", 12)},
        {"end tag before its start", "</a></a></a></a><ODZ>" + Repeat("<a>", 66) + Repeat("</a>", 66) + "</ODZ>"},
    };
    for (const Case& c : cases) {
        // Size is passed along with the data because some rows contain NUL bytes. The three checks
        // go from the inside out: the screening, the parse that must apply it, and the opening of
        // an archive that holds the document.
        EXPECT_FALSE(OdTagXml::Screen(c.xml.data(), c.xml.size(), OdTagXml::MaxDepth)) << c.name;
        wxXmlDocument doc;
        EXPECT_FALSE(OdTagXml::Parse(c.xml.data(), c.xml.size(), doc)) << c.name;

        MakeZip(scratch.File("doctype.odz"), {{"OndrelTag.xml", c.xml}});
        OdTagCanvas canvas;
        EXPECT_FALSE(canvas.OpenTagFile(scratch.File("doctype.odz")).Ok()) << c.name;
        EXPECT_EQ(canvas.GetLastFileError(), OdTagFileError::Xml) << c.name;
        EXPECT_EQ(canvas.GetItems().GetCount(), 0u) << c.name;
    }

    // The same documents without the document type are still read.
    const std::string plain = std::string(kHeader) + "<!-- [ --><ODZ><Text><Base ID=\"1\"/></Text></ODZ>";
    wxXmlDocument doc;
    // The bracket in the comment is harmless once there is no document type, so the refusals above
    // are not caused by the character as such.
    EXPECT_TRUE(OdTagXml::Parse(plain.data(), plain.size(), doc));
}

// A document with gaps still opens, and what can be used is kept. An item without its companion
// stays as an empty text or an image without a picture; a connector stays if it has at least two
// usable points and at least one end that names an item.
TEST_F(TagFile, MissingCompanionsAndDanglingIdsAreTolerated)
{
    MakeZip(scratch.File("holes.odz"),
            {{"OndrelTag.xml",
              std::string(kHeader) +
                  "<ODZ>"
                  "<Text><Base X=\"0\" Y=\"10\" W=\"10\" H=\"10\" ID=\"7\"/></Text>"
                  "<Image FileName=\"nope.PNG\"><Base X=\"20\" Y=\"10\" W=\"10\" H=\"10\" ID=\"8\"/></Image>"
                  "<Image FileName=\"broken.PNG\"><Base X=\"40\" Y=\"10\" W=\"10\" H=\"10\" ID=\"10\"/></Image>"
                  "<Connect StartID=\"999\" EndID=\"998\"><Point X=\"0\" Y=\"0\"/><Point X=\"1\" Y=\"1\"/><Base/></Connect>"
                  "<Connect StartID=\"7\" EndID=\"999\"><Point X=\"5\" Y=\"5\"/><Point X=\"50\" Y=\"50\"/><Base/></Connect>"
                  "<Connect StartID=\"7\" EndID=\"8\"><Point X=\"5\" Y=\"5\"/><Base/></Connect>"
                  "<Connect StartID=\"7\" EndID=\"8\"><Point X=\"5\" Y=\"5\"/><Point X=\"6\"/><Point X=\"inf\" Y=\"1\"/></Connect>"
                  "<Connect StartID=\"0\" EndID=\"8\"><Point X=\"abc\" Y=\"2\"/><Point X=\"25\" Y=\"5\"/></Connect>"
                  "</ODZ>"},
             {"broken.PNG", "\x89PNG\r\n\x1a\n but not really"}});
    OdTagCanvas canvas;
    ASSERT_TRUE(canvas.OpenTagFile(scratch.File("holes.odz")).Ok());
    OdTagItemArray& items = canvas.GetItems();
    // One text, two images and two of the five connectors. Dropped are the one with both ends
    // unknown, the one with a single point, and the one whose other two points lack a Y or hold
    // "inf", which leaves it a single point as well.
    ASSERT_EQ(items.GetCount(), 5u) << Describe(canvas);
    EXPECT_EQ(static_cast<OdTagItemText*>(items[0])->GetText(), "") << "a missing companion leaves the text empty";
    EXPECT_FALSE(static_cast<OdTagItemImage*>(items[1])->GetImage().IsOk());
    EXPECT_FALSE(static_cast<OdTagItemImage*>(items[2])->GetImage().IsOk());
    auto* oneEnd = dynamic_cast<OdTagItemConnect*>(items[3]);
    ASSERT_NE(oneEnd, nullptr);
    EXPECT_EQ(oneEnd->GetStart(), items[0]);
    EXPECT_EQ(oneEnd->GetEnd(), nullptr) << "an ID that names no item leaves the end free";
    auto* zeroStart = dynamic_cast<OdTagItemConnect*>(items[4]);
    ASSERT_NE(zeroStart, nullptr);
    EXPECT_EQ(zeroStart->GetStart(), nullptr);
    EXPECT_EQ(zeroStart->GetEnd(), items[1]);
    EXPECT_EQ(*zeroStart->GetPoints()[0], OdPos(0, 2)) << "a value without a number reads as 0";

    // What was read can be drawn, hit and edited: the text box (0, 10, 10 x 10) is drawn with its
    // border where the mapping puts it, a click inside picks it, and moving it drags the connector
    // end attached to it.
    canvas.SetScrollOrigin(OdPos(20, 60));
    // With the scroll origin at (20, 60) a point (x, y) appears at (20 + x, 60 - y). The box
    // corner (0, 10) lands on pixel (20, 50) and the box's centre (5, 5) on (25, 55), the two
    // pixels checked below.
    wxBitmap bmp(100, 100);
    {
        // The DC lives in a block of its own so that it lets go of the bitmap before the bitmap is
        // converted. The blue background differs from both the black border and the white fill, so
        // an item that was not drawn cannot pass.
        wxMemoryDC dc(bmp);
        dc.SetBackground(*wxBLUE_BRUSH);
        dc.Clear();
        items.Draw(dc, canvas.GetVersion());
    }
    wxImage drawn = bmp.ConvertToImage();
    EXPECT_TRUE(drawn.GetRed(20, 50) < 0x40 && drawn.GetGreen(20, 50) < 0x40 && drawn.GetBlue(20, 50) < 0x40)
        << "the border, in the default line colour (black): " << std::hex << Rgb(drawn, 20, 50);
    EXPECT_EQ(Rgb(drawn, 25, 55), 0xFFFFFFL) << "the fill, in the default back colour";
    OdTagItemArray picked(nullptr);
    ASSERT_TRUE(items.SelectAt(OdPos(3, 3), 0, picked));
    ASSERT_EQ(picked.GetCount(), 1u);
    EXPECT_EQ(picked[0], items[0]);
    const OdPos endBefore = *oneEnd->GetPoints()[0];
    // Only the text was picked, but the connector's first point is attached to it and must follow:
    // moving by (5, -5) takes the box from (0, 10) to (5, 5) and shifts that point by the same
    // amount.
    picked.MoveAll(OdPos(5, -5));
    EXPECT_EQ(items[0]->GetRect(), OdTagRect(5, 5, 10, 10));
    EXPECT_EQ(*oneEnd->GetPoints()[0], OdPos(endBefore.x + 5, endBefore.y - 5));
    picked.Clear();
}

// Names are checked in two places: the entries of the archive, by way of the fixtures, and the
// FileName attributes in the document, by way of the loop below.
TEST_F(TagFile, NamesThatWouldLeaveTheScratchFolderAreRefused)
{
    for (const char* fixture : {"slip-parent.odz", "slip-absolute.odz", "slip-folder.odz", "slip-backslash.odz"}) {
        OdTagCanvas canvas;
        EXPECT_FALSE(canvas.OpenTagFile(wxString(ONDREL_TEST_DATA) + "/tags/" + fixture).Ok()) << fixture;
        EXPECT_EQ(canvas.GetLastFileError(), OdTagFileError::UnsafeName) << fixture;
        EXPECT_EQ(canvas.GetItems().GetCount(), 0u) << fixture;
        // Looked at after opening and again after importing, so a failure tells which of the two
        // wrote outside the folder.
        EXPECT_FALSE(Escaped()) << fixture;
        EXPECT_FALSE(canvas.ImportTagFile(wxString(ONDREL_TEST_DATA) + "/tags/" + fixture).Ok()) << fixture;
        EXPECT_FALSE(Escaped()) << fixture;
    }
    // None of these names has an entry in the archive; the attribute alone is enough to refuse the
    // file, including its harmless text item. The backslash is refused too, though it separates
    // folders only on Windows.
    for (const char* name : {"../up.PNG", "sub/x.PNG", "/etc/x.PNG", "..", "a\\b.PNG"}) {
        MakeZip(scratch.File("img.odz"),
                {{"OndrelTag.xml", std::string(kHeader) + "<ODZ><Text><Base ID=\"1\"/></Text><Image FileName=\"" + name
                                       + "\"><Base/></Image></ODZ>"}});
        OdTagCanvas canvas;
        EXPECT_FALSE(canvas.OpenTagFile(scratch.File("img.odz")).Ok()) << name;
        EXPECT_EQ(canvas.GetLastFileError(), OdTagFileError::UnsafeName) << name;
        EXPECT_EQ(canvas.GetItems().GetCount(), 0u) << name;
    }
}

// Runs one canvas through a series of failures and then a successful save to the same path, which
// shows that a failure spoils neither the old file nor the canvas. The modified mark must stay
// after a failure, as the work is still not on disk.
TEST_F(TagFile, FailedSaveReportsErrorAndLeavesTheOldFile)
{
    OdTagCanvas canvas;
    AddText(canvas, 0, 10, 10, 10, "unsaved work");
    const wxString path = scratch.File("old.odz");

    WriteBytes(path, "old content");
    // Takes away write permission; it is given back below because the later steps save to the same
    // path and must fail for their own reasons.
    chmod(path.fn_str(), 0444);
    EXPECT_FALSE(canvas.SaveTagFile(canvas.GetItems(), path).Ok()) << "read-only target";
    EXPECT_EQ(canvas.GetLastFileError(), OdTagFileError::Target);
    EXPECT_EQ(ReadBytes(path), "old content");
    EXPECT_TRUE(canvas.IsModified());
    chmod(path.fn_str(), 0644);

    // Saving does not create the missing folders of its target.
    EXPECT_FALSE(canvas.SaveTagFile(canvas.GetItems(), scratch.File("no/such/folder.odz")).Ok());
    EXPECT_FALSE(canvas.SaveTagFile(canvas.GetItems(), scratch.Dir().Path()).Ok()) << "a folder as target";

    // A companion that cannot be written (an image name that would leave the folder).
    auto* bad = new OdTagItemImage(&canvas, OdPos(0, 0), OdPos(5, -5), canvas.GetVersion() + 1, "../x.PNG", TestImage(2, 2, 1));
    canvas.AddNewItem(bad);
    EXPECT_FALSE(canvas.SaveTagFile(canvas.GetItems(), path).Ok());
    EXPECT_EQ(canvas.GetLastFileError(), OdTagFileError::Companion);
    EXPECT_EQ(ReadBytes(path), "old content");
    EXPECT_TRUE(canvas.IsModified());
    // From the canvas's own folder under Files/ODZ, "../x.PNG" would arrive exactly here.
    EXPECT_FALSE(wxFileExists(scratch.File("Files/ODZ/x.PNG")));
    // Deleted items are not written, so removing the image clears the way for the next steps;
    // otherwise they would stop at the companion error again.
    canvas.GetSelection().Add(bad);
    canvas.DeleteSelection();

    // No scratch folder: the base is a file.
    WriteBytes(scratch.File("plainfile"), "x");
    // No folder can be made below a regular file, so the scratch folder cannot be created. The
    // base is static and holds for every canvas, hence the reset a few lines on.
    OdTagCanvas::SetScratchBase(scratch.File("plainfile"));
    EXPECT_FALSE(canvas.SaveTagFile(canvas.GetItems(), path).Ok());
    EXPECT_EQ(canvas.GetLastFileError(), OdTagFileError::ScratchFolder);
    EXPECT_EQ(ReadBytes(path), "old content");
    OdTagCanvas::SetScratchBase(scratch.Dir().Path());

    ASSERT_TRUE(canvas.SaveTagFile(canvas.GetItems(), path).Ok());
    EXPECT_FALSE(canvas.IsModified());
    wxArrayString left;
    // Searches the base with its subfolders, which covers the target's folder as well as the
    // scratch folders.
    wxDir::GetAllFiles(scratch.Dir().Path(), &left, "*.tmp");
    EXPECT_TRUE(left.empty()) << "no temporary archive stays behind";
}

// Copying saves the selection, not the item array, to a file in the shared folder. That puts no
// edits of the document on disk, so the modified mark has to stay, in contrast to a full save.
TEST_F(TagFile, CopyOfSelectionKeepsTheModifiedMark)
{
    OdTagCanvas canvas;
    auto* a = AddText(canvas, 0, 10, 10, 10, "a");
    AddText(canvas, 50, 10, 10, 10, "b");
    canvas.GetSelection().Add(a);
    wxString shared;
    // The number -1 asks for the folder that canvases share; a canvas's own number gives a private
    // one, as ScratchFolderLayout shows.
    ASSERT_TRUE(OdTagCanvas::GetScratchFolder(-1, shared).Ok());
    ASSERT_TRUE(canvas.SaveTagFile(canvas.GetSelection(), shared + "/__ItemCopy__.odz").Ok());
    EXPECT_TRUE(canvas.IsModified());
    OdTagCanvas other(1);
    ASSERT_TRUE(other.OpenTagFile(shared + "/__ItemCopy__.odz").Ok());
    ASSERT_EQ(other.GetItems().GetCount(), 1u);
    EXPECT_EQ(static_cast<OdTagItemText*>(other.GetItems()[0])->GetText(), "a");
    canvas.GetSelection().Clear();
}

// Follows an import through its whole life: the three items arrive in one version step, so one
// undo takes back one paste, and a failed import leaves no trace in the version or the redo steps.
TEST_F(TagFile, ImportAddsItemsOffsetAsOneUndoableEdit)
{
    OdTagCanvas canvas;
    auto* a = AddText(canvas, 0, 100, 40, 40, "a");
    auto* b = AddText(canvas, 200, 100, 40, 40, "b");
    AddConnect(canvas, a, b);
    const std::string before = Describe(canvas);
    canvas.GetSelection().Add(a);
    canvas.GetSelection().Add(b);
    canvas.GetSelection().Add(canvas.GetItems()[2]);
    const wxString copy = scratch.File("copy.odz");
    ASSERT_TRUE(canvas.SaveTagFile(canvas.GetSelection(), copy).Ok());
    const uint32_t v = canvas.GetVersion();

    // Clears the mark left by building the canvas, so that the mark found after the import can
    // come only from the import.
    canvas.SetModified(false);
    ASSERT_TRUE(canvas.ImportTagFile(copy).Ok());
    EXPECT_EQ(canvas.GetSelection().GetCount(), 0u);
    EXPECT_EQ(canvas.GetVersion(), v + 1);
    EXPECT_TRUE(canvas.IsModified()) << "a paste is an unsaved change";
    OdTagItemArray& items = canvas.GetItems();
    ASSERT_EQ(items.GetCount(), 6u);
    // The source box is at (0, 100). Y grows upwards, so 10 down makes 90.
    EXPECT_EQ(items[3]->GetRect(), OdTagRect(10, 90, 40, 40)) << "10 right and 10 down";
    EXPECT_EQ(static_cast<OdTagItemText*>(items[3])->GetText(), "a");
    auto* pasted = static_cast<OdTagItemConnect*>(items[5]);
    // The source connector starts at the middle of box a, (0 + 20, 100 - 20) = (20, 80), and its
    // copy keeps that point although the copied box has moved.
    EXPECT_EQ(*pasted->GetPoints()[0], OdPos(20, 80)) << "connector points are not offset";
    EXPECT_EQ(pasted->GetStart(), items[3]) << "a pasted connector joins the pasted copies, not their sources";
    EXPECT_EQ(pasted->GetEnd(), items[4]);
    EXPECT_EQ(a->GetConnectors()->GetCount(), 1u) << "only the connector copied from";
    EXPECT_NE(items[3]->GetId(), a->GetId()) << "pasted items get identities of their own";

    ASSERT_TRUE(canvas.ImportTagFile(copy).Ok());
    ASSERT_EQ(items.GetCount(), 9u);
    // The offset is added to the coordinates in the file and does not build up from paste to
    // paste.
    EXPECT_EQ(items[6]->GetRect(), items[3]->GetRect()) << "two pastes land at the same place";

    // Undone items stay in the array as dead ones, which is why items[6] can still be asked below;
    // Describe gives the same string as before the pastes all the same.
    canvas.Undo();
    canvas.Undo();
    EXPECT_EQ(Describe(canvas), before);
    canvas.Redo();
    EXPECT_TRUE(items[3]->IsAlive());
    EXPECT_FALSE(items[6]->IsAlive());

    // A damaged file adds nothing and changes nothing, not even the redo state.
    WriteBytes(scratch.File("bad.odz"), "garbage");
    const uint32_t at = canvas.GetVersion();
    EXPECT_FALSE(canvas.ImportTagFile(scratch.File("bad.odz")).Ok());
    EXPECT_EQ(items.GetCount(), 9u);
    EXPECT_EQ(canvas.GetVersion(), at);
    // One paste is still waiting to be redone. Had the failed import counted as an edit, that step
    // would be gone. The redo moves the version to at + 1, the value expected after the next
    // failed import.
    EXPECT_TRUE(canvas.Redo());

    // So does a document that does not parse.
    MakeZip(scratch.File("badxml.odz"), {{"OndrelTag.xml", "<ODZ><Text>"}});
    EXPECT_FALSE(canvas.ImportTagFile(scratch.File("badxml.odz")).Ok());
    EXPECT_EQ(canvas.GetLastFileError(), OdTagFileError::Xml);
    EXPECT_EQ(canvas.GetVersion(), at + 1);
    EXPECT_EQ(items.GetCount(), 9u);
}

// The name alone does not identify a picture. Saving has to tell different pictures of one name
// apart, while equal ones may share an entry.
TEST_F(TagFile, ImagesWithOneNameAndDifferentPicturesBothSurvive)
{
    OdTagCanvas canvas;
    auto* one = new OdTagItemImage(&canvas, OdPos(0, 0), OdPos(10, -10), 1, "same.PNG", TestImage(3, 3, 1));
    canvas.AddNewItem(one);
    auto* two = new OdTagItemImage(&canvas, OdPos(20, 0), OdPos(30, -10), 2, "same.PNG", TestImage(3, 3, 9));
    canvas.AddNewItem(two);
    auto* copy = new OdTagItemImage(&canvas, OdPos(40, 0), OdPos(50, -10), 3, "same.PNG", TestImage(3, 3, 1));
    canvas.AddNewItem(copy);
    ASSERT_TRUE(canvas.SaveTagFile(canvas.GetItems(), scratch.File("imgs.odz")).Ok());
    // The first and third items show the same picture and are stored once; the second gets an
    // entry of its own under another name.
    EXPECT_EQ(Entries(scratch.File("imgs.odz")).size(), 3u) << "the document and two pictures";
    OdTagCanvas reopened(1);
    ASSERT_TRUE(reopened.OpenTagFile(scratch.File("imgs.odz")).Ok());
    ASSERT_EQ(reopened.GetItems().GetCount(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        auto* img = static_cast<OdTagItemImage*>(reopened.GetItems()[i]);
        auto* src = static_cast<OdTagItemImage*>(canvas.GetItems()[i]);
        ASSERT_TRUE(img->GetImage().IsOk());
        EXPECT_EQ(Rgb(img->GetImage(), 1, 1), Rgb(src->GetImage(), 1, 1)) << i;
    }
}

TEST_F(TagFile, ScratchFolderLayout)
{
    wxString shared, own;
    ASSERT_TRUE(OdTagCanvas::GetScratchFolder(-1, shared).Ok());
    EXPECT_EQ(shared, scratch.File("Files/ODZ"));
    ASSERT_TRUE(OdTagCanvas::GetScratchFolder(3, own).Ok());
    // The process ID keeps two running instances apart when their canvases bear the same number.
    EXPECT_EQ(own, scratch.File(wxString::Format("Files/ODZ/3_%lu", static_cast<unsigned long>(wxGetProcessId()))));
    EXPECT_TRUE(wxDirExists(own));
    EXPECT_EQ(OdTagCanvas::GetScratchBase(), scratch.Dir().Path());

    // Without an override: beside the executable when that folder is writable.
    OdTagCanvas::SetScratchBase(wxString());
    wxString exeDir = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
    // Which branch runs depends on where the tests are installed; both describe a valid outcome.
    if (wxFileName::IsDirWritable(exeDir))
        EXPECT_EQ(OdTagCanvas::GetScratchBase(), exeDir);
    else
        EXPECT_TRUE(OdTagCanvas::GetScratchBase().EndsWith("/ondrel"));
    OdTagCanvas::SetScratchBase(scratch.Dir().Path());
}

// Pictures the toolkit cannot decode, pictures another program encoded, companion texts that are not
// UTF-8 and entries no item reads: after opening, edits elsewhere on the canvas, undo and redo, and
// saving, each entry holds the bytes it held, in the saved file and in a copy pasted from it.
TEST_F(TagFile, EntriesGoBackByteForByte)
{
    // Level 0 stores the pixels uncompressed, which gives a valid PNG with the same picture and
    // other bytes. It plays the part of a file from another encoder: re-encoding it would go
    // unnoticed on screen but not in a comparison of bytes.
    wxImage picture = TestImage(32, 16, 5);
    picture.SetOption(wxIMAGE_OPTION_PNG_COMPRESSION_LEVEL, 0);
    const std::string uncompressed = PngBytes(picture);
    const std::string valid = PngBytes(TestImage(32, 16, 5));
    ASSERT_NE(uncompressed, valid) << "the fixture must differ from our own encoding";
    // The damaged case below replaces bytes 40 to 69, 40 + 30 = 70, and so keeps the length; the
    // picture must be long enough to have data beyond that.
    ASSERT_GT(valid.size(), 100u);

    struct Case {
        const char* name;
        std::string picture;
        bool decodable;
    } cases[] = {
        {"truncated PNG", valid.substr(0, valid.size() / 2), false},
        {"damaged PNG data", valid.substr(0, 40) + std::string(30, 'x') + valid.substr(70), false},
        {"not a picture at all", "GIF89a but not really", false},
        {"PNG another program encoded", uncompressed, true},
    };
    // A lone E9 byte is not valid UTF-8, and the bare "\r" is a line end the writer would not
    // produce. Decoding and encoding this text anew would therefore change it.
    const std::string companion = "caf\xE9 au lait\rline two\r\n";
    const std::string unknown = "notes another program put here\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString path = scratch.File("pic.odz");
        MakeZip(path, {{"OndrelTag.xml",
                        std::string(kHeader) +
                            "<ODZ><Text><Base X=\"0\" Y=\"10\" W=\"40\" H=\"10\" ID=\"5\"/></Text>"
                            "<Image FileName=\"photo.PNG\"><Base X=\"50\" Y=\"10\" W=\"40\" H=\"40\" ID=\"6\"/></Image>"
                            "<Connect StartID=\"5\" EndID=\"6\"><Point X=\"20\" Y=\"5\"/><Point X=\"70\" Y=\"-10\"/>"
                            "<Base/></Connect></ODZ>"},
                       {"photo.PNG", c.picture},
                       {"5d.txt", companion},
                       {"notes.md", unknown}});

        OdTagCanvas canvas;
        ASSERT_TRUE(canvas.OpenTagFile(path).Ok());
        ASSERT_EQ(canvas.GetItems().GetCount(), 3u) << Describe(canvas);
        auto* text = dynamic_cast<OdTagItemText*>(canvas.GetItems()[0]);
        auto* image = dynamic_cast<OdTagItemImage*>(canvas.GetItems()[1]);
        ASSERT_TRUE(text && image);
        EXPECT_EQ(image->GetImage().IsOk(), c.decodable);

        // Work on the canvas that leaves these items as they were read.
        auto* added = AddText(canvas, 0, -100, 30, 10, "added");
        canvas.GetSelection().Add(text);
        canvas.GetSelection().Add(image);
        // A move changes where the items are, not what they contain, so the bytes that were read
        // must stay in force, also after undo and redo.
        canvas.GetSelection().MoveAll(OdPos(5, 5));
        canvas.GetSelection().Clear();
        canvas.Undo();
        canvas.Redo();
        ASSERT_TRUE(canvas.SaveTagFile(canvas.GetItems(), path).Ok());

        auto entries = Entries(path);
        EXPECT_EQ(entries["photo.PNG"], c.picture);
        // The name is asked for rather than written as "5d.txt", since reading gives items new
        // identities.
        EXPECT_EQ(entries[text->CompanionFileName().utf8_string()], companion);
        EXPECT_EQ(entries[added->CompanionFileName().utf8_string()], "added\r\n");
        EXPECT_EQ(entries["notes.md"], unknown);
        EXPECT_EQ(entries.size(), 5u) << "the document, two texts, the picture and the unknown entry";

        // Opened again and saved again: still the same bytes.
        OdTagCanvas second(1);
        ASSERT_TRUE(second.OpenTagFile(path).Ok());
        ASSERT_TRUE(second.SaveTagFile(second.GetItems(), path).Ok());
        entries = Entries(path);
        EXPECT_EQ(entries["photo.PNG"], c.picture);
        EXPECT_EQ(entries["notes.md"], unknown);

        // Copied through the item clipboard and pasted elsewhere, the picture keeps its bytes.
        second.GetSelection().Add(second.GetItems()[1]);
        wxString shared;
        ASSERT_TRUE(OdTagCanvas::GetScratchFolder(-1, shared).Ok());
        ASSERT_TRUE(second.SaveTagFile(second.GetSelection(), shared + "/__ItemCopy__.odz").Ok());
        second.GetSelection().Clear();
        OdTagCanvas third(2);
        // With an item already there, this goes through the merging of an import rather than the
        // plain filling of an empty canvas.
        AddText(third, 0, 0, 10, 10, "there before");
        ASSERT_TRUE(third.ImportTagFile(shared + "/__ItemCopy__.odz").Ok());
        ASSERT_TRUE(third.SaveTagFile(third.GetItems(), scratch.File("pasted.odz")).Ok());
        EXPECT_EQ(Entries(scratch.File("pasted.odz"))["photo.PNG"], c.picture);

        // An edited text keeps the bytes that were not UTF-8; its line ends are the writer's.
        text->SetText(text->GetText() + "!");
        ASSERT_TRUE(canvas.SaveTagFile(canvas.GetItems(), path).Ok());
        // Editing makes the text be written anew: the "\r" that was read as a line end comes out
        // as "\n", the E9 byte is restored, and the writer's own "\r\n" closes the file.
        EXPECT_EQ(Entries(path)[text->CompanionFileName().utf8_string()], "caf\xE9 au lait\nline two!\r\n");
    }
}

// An entry that no item refers to is carried along by the canvas until another file is opened. It
// has the weaker claim to its name: on a clash it is the one to be renamed.
TEST_F(TagFile, EntriesNoItemReadsSurviveNewFilesOfTheSameName)
{
    const std::string stray = "a picture no item shows";
    MakeZip(scratch.File("stray.odz"), {{"OndrelTag.xml", std::string(kHeader) + "<ODZ><Text><Base ID=\"1\"/></Text></ODZ>"},
                                        {"new.PNG", stray}});
    OdTagCanvas canvas;
    ASSERT_TRUE(canvas.OpenTagFile(scratch.File("stray.odz")).Ok());
    auto* image = new OdTagItemImage(&canvas, OdPos(0, 0), OdPos(10, -10), canvas.GetVersion() + 1, "new.PNG",
                                     TestImage(3, 3, 1));
    canvas.AddNewItem(image);
    ASSERT_TRUE(canvas.SaveTagFile(canvas.GetItems(), scratch.File("stray.odz")).Ok());
    auto entries = Entries(scratch.File("stray.odz"));
    EXPECT_EQ(entries["new.PNG"], image->GetFileBytes()) << "the item keeps its name";
    EXPECT_EQ(entries["new_2.PNG"], stray) << "the stray entry moves aside";

    // Opening another file forgets the first one's entries.
    MakeZip(scratch.File("other.odz"), {{"OndrelTag.xml", std::string(kHeader) + "<ODZ><Text><Base ID=\"1\"/></Text></ODZ>"}});
    ASSERT_TRUE(canvas.OpenTagFile(scratch.File("other.odz")).Ok());
    AddText(canvas, 0, 0, 5, 5, "x");
    ASSERT_TRUE(canvas.SaveTagFile(canvas.GetItems(), scratch.File("other.odz")).Ok());
    EXPECT_EQ(Entries(scratch.File("other.odz")).size(), 3u) << "the document and two texts";
}

// Items copied in two other instances carry IDs counted from 1 in each, the same IDs that items of
// this canvas may bear. Pasted, every connector joins the items it was copied with, never an item
// already here or one from the other paste; an end whose item was not copied stays free.
TEST_F(TagFile, PastedConnectorsJoinTheItemsCopiedWithThem)
{
    OdTagCanvas canvas;
    auto* here1 = AddText(canvas, 0, 100, 40, 20, "here 1");
    auto* here2 = AddText(canvas, 100, 100, 40, 20, "here 2");
    auto* here3 = AddText(canvas, 200, 100, 40, 20, "here 3");
    const unsigned id1 = here1->GetId(), id2 = here2->GetId();
    // Builds a clipboard archive of two texts that deliberately bear the IDs of here1 and here2,
    // with one connector between the given IDs and a second from the loose ID to the second text.
    // Linking by ID across the whole canvas would attach these to the wrong items.
    auto clip = [&](const char* first, const char* second, unsigned from, unsigned to, unsigned loose) {
        const std::string ids[] = {std::to_string(id1), std::to_string(id2)};
        return std::vector<std::pair<std::string, std::string>>{
            {"OndrelTag.xml",
             std::string(kHeader) + "<ODZ><Text><Base X=\"0\" Y=\"50\" W=\"40\" H=\"20\" ID=\"" + ids[0] + "\"/></Text>"
                 + "<Text><Base X=\"100\" Y=\"50\" W=\"40\" H=\"20\" ID=\"" + ids[1] + "\"/></Text>"
                 + "<Connect StartID=\"" + std::to_string(from) + "\" EndID=\"" + std::to_string(to)
                 + "\"><Point X=\"20\" Y=\"40\"/><Point X=\"120\" Y=\"40\"/><Base/></Connect>"
                 + "<Connect StartID=\"" + std::to_string(loose) + "\" EndID=\"" + ids[1]
                 + "\"><Point X=\"-50\" Y=\"40\"/><Point X=\"110\" Y=\"40\"/><Base/></Connect></ODZ>"},
            {ids[0] + "d.txt", std::string(first) + "\r\n"},
            {ids[1] + "d.txt", std::string(second) + "\r\n"}};
    };
    wxString shared;
    ASSERT_TRUE(OdTagCanvas::GetScratchFolder(-1, shared).Ok());
    const wxString copy = shared + "/__ItemCopy__.odz";
    // The second instance's connector runs the other way; each has a connector from an item that was
    // not copied (an ID only this canvas knows, and one no item bears).
    MakeZip(copy, clip("A1", "A2", id1, id2, here3->GetId()));
    // Both archives use the same path, so the first has to be imported before the second
    // overwrites it.
    ASSERT_TRUE(canvas.ImportTagFile(copy).Ok());
    MakeZip(copy, clip("B1", "B2", id2, id1, 999999));
    ASSERT_TRUE(canvas.ImportTagFile(copy).Ok());

    // here 1, here 2, here 3, A1, A2, A1->A2, free->A2, B1, B2, B2->B1, free->B2
    auto text = [&](size_t i) { return static_cast<OdTagItemText*>(canvas.GetItems()[i])->GetText(); };
    auto connect = [&](size_t i) { return dynamic_cast<OdTagItemConnect*>(canvas.GetItems()[i]); };
    ASSERT_EQ(canvas.GetItems().GetCount(), 11u) << Describe(canvas);
    // Run after pasting and again after undo and redo, since the links must come back the same.
    // The ASSERT inside leaves only the lambda, so the rest of the test goes on even if it fails.
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(text(3), "A1");
        EXPECT_EQ(text(7), "B1");
        ASSERT_TRUE(connect(5) && connect(6) && connect(9) && connect(10));
        EXPECT_EQ(connect(5)->GetStart(), canvas.GetItems()[3]);
        EXPECT_EQ(connect(5)->GetEnd(), canvas.GetItems()[4]);
        EXPECT_EQ(connect(6)->GetStart(), nullptr) << "its item was not copied";
        EXPECT_EQ(connect(6)->GetEnd(), canvas.GetItems()[4]);
        // The second clip was made with the IDs swapped, so its connector runs from index 8 to 7
        // and not from 7 to 8.
        EXPECT_EQ(connect(9)->GetStart(), canvas.GetItems()[8]);
        EXPECT_EQ(connect(9)->GetEnd(), canvas.GetItems()[7]);
        EXPECT_EQ(connect(10)->GetStart(), nullptr);
        EXPECT_EQ(connect(10)->GetEnd(), canvas.GetItems()[8]);
        for (OdTagItem* here : {static_cast<OdTagItem*>(here1), static_cast<OdTagItem*>(here2), static_cast<OdTagItem*>(here3)})
            EXPECT_EQ(here->GetConnectors(), nullptr) << "nothing attaches to the items already here";
    };
    check("pasted");
    std::set<unsigned> ids;
    for (size_t i = 0; i < canvas.GetItems().GetCount(); ++i)
        ids.insert(canvas.GetItems()[i]->GetId());
    // 3 items that were here + 2 pastes of 4 = 11, so no two share an ID even though the clips
    // repeated existing ones.
    EXPECT_EQ(ids.size(), 11u) << "every pasted item bears an ID of its own";

    canvas.Undo();
    canvas.Undo();
    EXPECT_FALSE(canvas.GetItems()[3]->IsAlive());
    canvas.Redo();
    canvas.Redo();
    check("undone and redone");

    // Saved and opened again, the connections stay.
    ASSERT_TRUE(canvas.SaveTagFile(canvas.GetItems(), scratch.File("pasted.odz")).Ok());
    OdTagCanvas reopened(1);
    ASSERT_TRUE(reopened.OpenTagFile(scratch.File("pasted.odz")).Ok());
    EXPECT_EQ(Describe(reopened), Describe(canvas));
}

// What is kept of a diagram whose edits are not on disk: the whole document as tag file bytes, which
// open as the same items, while the canvas stays modified; bytes that are no archive open nothing.
TEST_F(TagFile, PackedDocumentOpensAsTheSameItemsAndLeavesTheCanvasModified)
{
    OdTagCanvas canvas(0);
    auto* a = AddText(canvas, 0, 50, 60, 40, "first\nsecond line");
    auto* b = AddText(canvas, 120, 50, 60, 40, "\u65e5\u672c");
    AddConnect(canvas, a, b);
    canvas.AddNewItem(new OdTagItemImage(&canvas, OdPos(0, -50), OdPos(40, -90), canvas.GetVersion() + 1,
                                         "2024-03-05_07-08-09.PNG", TestImage(16, 8, 1)));
    // Packing must reproduce this state in another canvas without clearing the modified mark,
    // because nothing has reached the user's file.
    const std::string original = Describe(canvas);
    ASSERT_TRUE(canvas.IsModified());
    std::string archive;
    ASSERT_TRUE(canvas.PackDocument(archive).Ok());
    EXPECT_FALSE(archive.empty());
    EXPECT_TRUE(canvas.IsModified()) << "packing is no save";

    OdTagCanvas restored(1);
    ASSERT_TRUE(restored.OpenTagArchive(archive).Ok());
    EXPECT_EQ(Describe(restored), original);

    // The same bytes written as a file are a tag file like any other.
    WriteBytes(scratch.File("kept.odz"), archive);
    OdTagCanvas reread(2);
    ASSERT_TRUE(reread.OpenTagFile(scratch.File("kept.odz")).Ok());
    EXPECT_EQ(Describe(reread), original);

    struct Case {
        const char* what;
        std::string bytes;
        bool ok;
    };
    const Case cases[] = {
        {"nothing: an empty canvas", std::string(), true},
        {"not an archive", "plain text, not a tag file", false},
        {"a cut archive", archive.substr(0, archive.size() / 2), false},
    };
    for (const Case& c : cases) {
        OdTagCanvas target(3);
        // Opening replaces the content whatever the outcome, so this item must be gone in the
        // failing rows too.
        AddText(target, 0, 10, 10, 10, "replaced");
        EXPECT_EQ(target.OpenTagArchive(c.bytes).Ok(), c.ok) << c.what;
        EXPECT_EQ(target.GetItems().GetCount(), 0u) << c.what;
    }

    OdTagCanvas empty(4);
    // The string still holds the earlier archive, so this also shows that packing replaces what it
    // is given and does not append.
    ASSERT_TRUE(empty.PackDocument(archive).Ok());
    EXPECT_TRUE(archive.empty()) << "a canvas without items packs to nothing";
}

// Items drawn one after another, each free to keep the pen, brush and font the one before left, draw
// exactly what they draw when each starts from a DC set to something else.
TEST_F(TagFile, ItemsDrawTheSameWhateverTheDrawingStateBeforeThem)
{
    OdTagCanvas canvas(0);
    // Screen y is 200 minus canvas y. The fourth box, at (10, 120) and 60 by 50, covers x 10 to 70
    // and y 80 to 130 on the bitmap, so its middle is (40, 105), the pixel tested at the end.
    canvas.SetScrollOrigin(OdPos(0, 200));
    struct Box {
        int x, y;
        wxColour line, back, text;
        const char* words;
    };
    // The order matters: the second box repeats the first's colours, the later ones change some of
    // them and the fifth returns to the start. A box that wrongly relied on the state left behind
    // would be drawn differently in one of these steps.
    const Box boxes[] = {
        {10, 190, *wxBLACK, *wxWHITE, *wxBLACK, "one"},
        {80, 190, *wxBLACK, *wxWHITE, *wxBLACK, "same colours\nas the first"},
        {150, 190, *wxRED, *wxWHITE, *wxBLUE, "red line"},
        {10, 120, *wxRED, *wxGREEN, *wxBLUE, "green back"},
        {80, 120, *wxBLACK, *wxWHITE, *wxBLACK, "back to black and a line too long to fit"},
        {150, 120, *wxBLUE, *wxBLUE, *wxWHITE, ""},
    };
    for (const Box& b : boxes) {
        OdTagItemText* item = AddText(canvas, b.x, b.y, 60, 50, wxString::FromUTF8(b.words));
        item->SetColors(b.line, b.back, b.text);
    }
    // Draws the items in sequence on a fresh bitmap, with or without foreign pen, brush and font
    // set before each. Apart from that the two runs are the same, so any difference in pixels
    // comes from the drawing state.
    auto paint = [&](bool resetBetween) {
        wxBitmap bitmap(220, 220, 24);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        for (size_t i = 0; i < canvas.GetItems().GetCount(); ++i) {
            if (resetBetween) {
                dc.SetPen(*wxGREEN_PEN);
                dc.SetBrush(*wxBLACK_BRUSH);
                dc.SetFont(*wxITALIC_FONT);
            }
            canvas.GetItems()[i]->Draw(dc, canvas.GetVersion());
        }
        // The DC is still alive here, so the bitmap has to be taken out of it by hand before it
        // can be converted.
        dc.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    };
    const wxImage straight = paint(false), reset = paint(true);
    ASSERT_TRUE(straight.IsOk() && reset.IsOk());
    // wxImage keeps three bytes per pixel without padding, so 220 * 220 * 3 = 145200 bytes are
    // compared in one go.
    const size_t bytes = static_cast<size_t>(straight.GetWidth()) * straight.GetHeight() * 3;
    EXPECT_EQ(std::memcmp(straight.GetData(), reset.GetData(), bytes), 0);
    // Drawn at all: the green back of the fourth box fills its middle.
    EXPECT_EQ(wxColour(straight.GetRed(40, 105), straight.GetGreen(40, 105), straight.GetBlue(40, 105)).GetAsString(wxC2S_HTML_SYNTAX), wxGREEN->GetAsString(wxC2S_HTML_SYNTAX));
}
