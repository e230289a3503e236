/*
 * Feeds XML text to ParseFileList and checks the list it returns or the EFileListError it throws.
 * Tolerance and strictness are tested apart: a bad size is read as 0, while a bad date, path or
 * serial refuses the whole list.
 */
#include <gtest/gtest.h>

#include "platform/text/Text.h"
#include "upgrader/UpgradeFileList.h"

using namespace upgrader;

namespace {
// The defaults make a valid entry, so a test spells out just the part it wants to vary.
std::string item(const std::string& path, const std::string& date = "2011-08-12 09:05:30",
                 const std::string& size = "10") {
    return "<f size=\"" + size + "\" hash=\"AB\" sha256=\"CD\" date=\"" + date + "\">" + path + "</f>";
}
}  // namespace

// The second entry repeats the first path in other case, with other date separators and the size
// "x". Both entries stay in the list, the dates compare equal and the size becomes 0. FindByPath
// ignores case and returns the first match. The sha256 is lowered to "cd" while hash keeps its
// case.
TEST(FileList, ItemsInOrderModulesSkippedFirstFoundByPath) {
    const auto list =
        ParseFileList("<filelist serial=\"7\"><module/>" + item("bin\\a.dll") +
                      item("BIN\\A.DLL", "2011/08/12T09:05:30", "x") + item("etc\\b.bz2") + "</filelist>");
    ASSERT_EQ(list.Count(), 3u);
    EXPECT_EQ(list.Serial(), 7u);
    EXPECT_EQ(list.Items(0).size, 10);
    EXPECT_EQ(list.Items(1).size, 0);
    EXPECT_EQ(list.Items(0).hash, "AB");
    EXPECT_EQ(list.Items(0).sha256, "cd");
    EXPECT_EQ(list.Items(0).date, list.Items(1).date);
    EXPECT_EQ(list.FindByPath("bin\\A.dll"), &list.Items(0));
    EXPECT_EQ(list.FindByPath("none"), nullptr);
    EXPECT_EQ(ParseFileList("<filelist/>").Count(), 0u);
    EXPECT_EQ(ParseFileList("<filelist/>").Serial(), 0u);
}

TEST(FileList, RefusedWholeForBadInput) {
    const struct {
        std::string xml;
        std::string error;
    } cases[] = {
        {"not xml", "the list is no XML"},
        {"<other/>", "the list has no filelist element"},
        {"<filelist>" + item("a", "2011-08-12 09:05") + "</filelist>", "bad date format:2011-08-12 09:05"},
        {"<filelist>" + item("a", "") + "</filelist>", "bad date format:"},
        {"<filelist>" + item("ok") + item("..\\..\\etc\\passwd") + "</filelist>", "bad file path:"},
        {"<filelist>" + item("/etc/passwd") + "</filelist>", "bad file path:"},
        {"<filelist>" + item("upgrade\\__sysfilelist.xml") + "</filelist>", "bad file path:"},
        {"<filelist><f size=\"1\" date=\"2011-08-12 09:05:30\"/></filelist>", "bad file path:"},
        {"<filelist serial=\"-1\"/>", "bad serial:"},
    };
    // A good entry ahead of a bad one, as in the case with "ok", does not save the list: the
    // parser must throw and return nothing.
    for (const auto& c : cases) {
        try {
            ParseFileList(c.xml);
            ADD_FAILURE() << c.xml;
        } catch (const EFileListError& e) {
            // Compared as a prefix, because the message may go on with the offending value.
            EXPECT_EQ(std::string(e.what()).substr(0, c.error.size()), c.error) << c.xml;
        }
    }
}

// A list the server declares GB2312 is read from code page 936.
TEST(FileList, AGb2312ListReadsItsChinesePaths) {
    // The text is built as UTF-8 and converted as a whole, so that its bytes match the declared
    // encoding; the parsed path must come back as UTF-8.
    const auto list = ParseFileList(platform::text::utf8ToCp936(
        "<?xml version=\"1.0\" encoding=\"GB2312\"?><filelist>" + item("数据\\行情.dat") + "</filelist>"));
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.Items(0).path, "数据\\行情.dat");
}
