#include "ChildProcess.h"
#include "FileOpsTestUtil.h"
#include "TestHarness.h"
#include "base/OdMenus.h"

using namespace fileopstest;
using pagestest::ExpectMessage;
using testutil::ReadBytes;

namespace {

// The tree erasing into the desktop's trash, redirected by XDG_DATA_HOME; started as a child process
// by DesktopTrash.WorksWithARedirectedTrashInAChildProcess.
class TreeEraseUnderTestTrash : public FileOpsTest {
protected:
    TreeEraseUnderTestTrash() { useTestTrash = false; }
};

// The value of a key of a .trashinfo record.
wxString InfoValue(const std::string& info, const std::string& key)
{
    const size_t at = info.find("\n" + key + "=");
    if (at == std::string::npos)
        return wxString();
    const size_t from = at + key.size() + 2;
    return wxString::FromUTF8(info.substr(from, info.find('\n', from) - from));
}

}  // namespace

TEST_F(TreeEraseUnderTestTrash, ErasedItemsCanBeRestoredFromTheDesktopTrash)
{
    ONDREL_CHILD_SKIP_UNLESS("trash");
    wxString dataHome;
    ASSERT_TRUE(wxGetEnv("XDG_DATA_HOME", &dataHome));
    Build();
    Select("b.txt");
    AddToSelection("sub");
    wxTEST_DIALOG(Command(CMD_ERASE), ExpectEraseQuestion({{"sub", true}, {"b.txt", false}}, wxID_YES));
    EXPECT_FALSE(wxFileExists(root + "/b.txt"));
    EXPECT_FALSE(wxDirExists(root + "/sub"));
    EXPECT_FALSE(Item("b.txt").IsOk());
    EXPECT_FALSE(Item("sub").IsOk());

    // What a file manager does to restore: the record names the original place.
    for (const char* name : {"b.txt", "sub"}) {
        const std::string info = ReadBytes(dataHome + "/Trash/info/" + name + ".trashinfo");
        ASSERT_FALSE(info.empty()) << name;
        EXPECT_EQ(InfoValue(info, "Path"), root + "/" + name);
        EXPECT_FALSE(InfoValue(info, "DeletionDate").empty());
        ASSERT_EQ(rename((dataHome + "/Trash/files/" + name).fn_str(), (root + "/" + name).fn_str()), 0);
    }
    EXPECT_EQ(ReadBytes(root + "/b.txt"), "b.txt\n");
    EXPECT_EQ(ReadBytes(root + "/sub/inner/d.txt"), "sub/inner/d.txt\n");
}
