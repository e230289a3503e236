/*
 * Exercises the helper functions beneath the upgrade run: paths, size texts, attribute parsing,
 * digests, unpacking, copying, dates, cache-busters, password groups and the log. Most are checked
 * as plain input and output pairs, the file helpers inside a temporary folder. The registry store,
 * the user folder and the log's failure callback are settings that outlive a test, so the tests
 * that change them set them back at their end.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <regex>

#include "platform/paths/Paths.h"
#include "platform/registry/Registry.h"
#include "testkit/TempDir.h"
#include "updater/UserConfig.h"
#include "updater/tests/UpdaterRig.h"
#include "upgrader/HttpLoader.h"
#include "upgrader/UpgradeHelpers.h"
#include "upgrader/UpgradeLog.h"
#include "upgrader/UpgradeManager.h"

namespace fs = std::filesystem;
using namespace upgrader;

// A last folder named bin or tmp, in any case and with or without a trailing slash, is stripped;
// another name such as app is itself the root.
TEST(Helpers, RootIsTheProgramFolderOrItsParentWhenBinOrTmp) {
    const struct {
        const char* folder;
        const char* root;
    } cases[] = {
        {"/opt/term/bin", "/opt/term"},  {"/opt/term/BIN", "/opt/term"},     {"/opt/term/Tmp", "/opt/term"},
        {"/opt/term/bin/", "/opt/term"}, {"/opt/term/app", "/opt/term/app"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RootOfProgramFolder(c.folder), fs::path(c.root)) << c.folder;
}

// Below 1024 the bytes are shown as they are. 1536 bytes are 1.5K and go up to the even 2, 2560
// are 2.5K and go down to 2, and 3584 are 3.5K and go up to 4. Megabytes keep two decimals,
// 5000000 / 1048576 giving 4.77, with a comma between thousands.
TEST(Helpers, SizeTextsRoundKilobytesHalfToEven) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0B"},    {1023, "1023B"}, {1024, "1K"},       {1536, "2K"},
        {2560, "2K"}, {3584, "4K"},    {5000000, "4.77M"}, {1048576 * 1500LL, "1,500.00M"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(SizeText(bytes), text) << bytes;
}

TEST(Helpers, BooleansAndIntegersOfAttributes) {
    for (const char* yes : {"yes", "True", "1", "TRUE", "YES"})
        EXPECT_TRUE(ParseBool(yes)) << yes;
    // The accepted words are few: "on" and "y" count as false, as does empty text.
    for (const char* no : {"on", "", "0", "false", "y"})
        EXPECT_FALSE(ParseBool(no)) << no;
    EXPECT_EQ(ParseIntOr("42", 7), 42);
    EXPECT_EQ(ParseIntOr("-3", 7), -3);
    // The whole text must be a number: trailing letters give the fallback and not the leading 4.
    // The last case is more than a 32-bit integer can hold and also gives the fallback.
    EXPECT_EQ(ParseIntOr("4x", 7), 7);
    EXPECT_EQ(ParseIntOr("", 7), 7);
    EXPECT_EQ(ParseIntOr("99999999999", 7), 7);
}

TEST(Helpers, DigestAndBytesToHexAreUpperCase) {
    testkit::TempDir dir;
    // This is the MD5 of empty input. A missing file gives empty text instead, so the two cases
    // can be told apart.
    EXPECT_EQ(FileDigest(dir.write("empty", "")), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(FileDigest(dir.path() / "missing"), "");
    EXPECT_EQ(BytesToHex("\x01\xab\xff"), "01ABFF");
}

// The name is cut at the first .bz2 in any case, even in the middle, so A.BZ2.TXT unpacks to A.
TEST(Helpers, DecompressCutsTheNameAtItsFirstBz2AndKeepsTheTime) {
    testkit::TempDir dir;
    const struct {
        const char* packed;
        const char* unpacked;
    } cases[] = {{"A.DLL.BZ2", "A.DLL"}, {"A.BZ2.TXT", "A"}, {"b.dat.bz2", "b.dat"}};
    for (const auto& c : cases) {
        const fs::path packed = dir.write(c.packed, updater::testing::Bzip2(std::string("data of ") + c.packed));
        // The date is set on the packed file before unpacking, because the unpacked file is
        // expected to take it over.
        ASSERT_TRUE(SetFileDate(packed, 1313111130));
        ASSERT_TRUE(DecompressFile(packed, 1 << 20)) << c.packed;
        EXPECT_EQ(dir.read(c.unpacked), std::string("data of ") + c.packed);
        EXPECT_EQ(GetFileDate(dir.path() / c.unpacked), 1313111130);
    }
    // A name without .bz2 is refused, since there would be no other name to unpack to.
    EXPECT_FALSE(DecompressFile(dir.write("plain.txt", "x"), 1 << 20));
    EXPECT_FALSE(DecompressFile(dir.write("broken.bz2", "not bzip2"), 1 << 20));
    // A failed unpack must not leave an output file that could be taken for a good one.
    EXPECT_FALSE(fs::exists(dir.path() / "broken"));
    EXPECT_FALSE(DecompressFile(dir.path() / "missing.bz2", 1 << 20));
}

TEST(Helpers, CopyRetriesUnderANumberedNameWhenTheTargetCannotBeWritten) {
    testkit::TempDir dir;
    const fs::path source = dir.write("new/Tarsk", "program");
    // Writing a file below tmp/Tarsk turns that name into a folder, so the copy cannot write a
    // file there.
    dir.write("tmp/Tarsk/held", "a folder is in the way");
    fs::path target = dir.path() / "tmp" / "Tarsk";
    ASSERT_TRUE(CopyFileWithRetry(source, target, {3, std::chrono::milliseconds(1)}));
    // The target is passed by reference and changed to the name that was really written, so a
    // caller has to use it after the call and not the path it first asked for.
    EXPECT_EQ(target, dir.path() / "tmp" / "Tarsk01");
    EXPECT_EQ(dir.read("tmp/Tarsk01"), "program");

    fs::path missing = dir.path() / "x";
    EXPECT_FALSE(CopyFileWithRetry(dir.path() / "nothing", missing, {1, std::chrono::milliseconds(1)}));
    // The same file (size and time) is not copied again.
    fs::path same = dir.path() / "tmp" / "Tarsk01";
    EXPECT_TRUE(IsSameFile(source, same));
    EXPECT_TRUE(CopyFileWithRetry(source, same, {0, std::chrono::milliseconds(1)}));
}

TEST(Helpers, ReplaceAndDeleteTakeFilesAndFolders) {
    testkit::TempDir dir;
    dir.write("t/sub/f", "x");
    // The target here is a folder with content, which must give way to the file.
    EXPECT_TRUE(ReplaceFile(dir.write("s", "new"), dir.path() / "t"));
    EXPECT_EQ(dir.read("t"), "new");
    EXPECT_FALSE(ReplaceFile(dir.path() / "none", dir.path() / "t"));
    EXPECT_TRUE(DeleteFileOrFolder(dir.path() / "t"));
    // Deleting what is not there counts as success, so callers need not check first.
    EXPECT_TRUE(DeleteFileOrFolder(dir.path() / "never-there"));
}

// Digits are taken from fixed places, so the characters between them do not matter. Missing
// seconds and a month of 13 still give no date.
TEST(Helpers, ListDatesAreReadByPosition) {
    EXPECT_EQ(ParseListDate("2011-08-12 09:05:30"), ParseListDate("2011/08/12T09:05:30"));
    EXPECT_TRUE(ParseListDate("2011-08-12 09:05:30"));
    EXPECT_FALSE(ParseListDate("2011-08-12 09:05"));
    EXPECT_FALSE(ParseListDate("2011-13-12 09:05:30"));
}

TEST(Helpers, CacheBusterFollowsQuestionMarkOrAmpersand) {
    const std::regex guid("\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}");
    const std::string plain = AddCacheBuster("https://h/a");
    // The first 12 characters are the address and the added question mark. In the second address a
    // query is already open, so the buster follows an ampersand after 16 characters.
    ASSERT_EQ(plain.substr(0, 12), "https://h/a?");
    EXPECT_TRUE(std::regex_match(plain.substr(12), guid)) << plain;
    const std::string query = AddCacheBuster("https://h/a?x=1");
    ASSERT_EQ(query.substr(0, 16), "https://h/a?x=1&");
    EXPECT_TRUE(std::regex_match(query.substr(16), guid)) << query;
    // The same address twice must give two different texts, otherwise a cache could answer the
    // second request.
    EXPECT_NE(AddCacheBuster("u"), AddCacheBuster("u"));
}

// In these cases up to nine characters give 25 digits, and ten or eleven give 30, so a short
// password does not show its exact length.
TEST(Helpers, PasswordScramblingCoversTenBytesAtLeastAndComesBack) {
    const std::pair<const char*, std::size_t> cases[] = {{"abc", 25},      {"abcdefghij", 30}, {"abcd", 25},
                                                         {"abcdefgh", 25}, {"abcdefghi", 25},  {"abcdefghijk", 30},
                                                         {"a", 25},        {"pass word!", 30}};
    for (const auto& [password, digits] : cases) {
        const std::string text = updater::EncodePasswordGroups(password);
        EXPECT_EQ(text.size(), digits) << password;
        EXPECT_EQ(text.find_first_not_of("0123456789"), std::string::npos);
        EXPECT_EQ(updater::DecodePasswordGroups(text), password);
    }
    // A password of blanks alone is treated as none.
    EXPECT_EQ(updater::EncodePasswordGroups("   "), "");
    EXPECT_EQ(updater::ReadProxyPassword("", ""), "");
    // Malformed text gives nullopt, while two empty inputs give an empty password, so a caller can
    // tell unreadable from absent.
    EXPECT_EQ(updater::ReadProxyPassword("12x", ""), std::nullopt);
}

TEST(Helpers, LocaleChoiceGoesToTheRegistryStore) {
    testkit::TempDir dir;
    // Redirects the store to the temporary folder, so the test writes no setting of the real user.
    platform::registry::setStoreDir(dir.path());
    ASSERT_TRUE(SetLocaleOverride());
    EXPECT_EQ(platform::registry::readString(platform::registry::Root::CurrentUser, kLocaleKey, "zelmupdate"),
              GetLocaleCode());
    platform::registry::setStoreDir({});
}

TEST(Helpers, TitleIsTheFirstArgumentUnlessEmpty) {
    EXPECT_EQ(ApplicationTitle({"ZelmUpgrade"}), kProgramTitle);
    // Element 0 is the program itself; an empty title argument counts like a missing one.
    EXPECT_EQ(ApplicationTitle({"ZelmUpgrade", ""}), kProgramTitle);
    EXPECT_EQ(ApplicationTitle({"ZelmUpgrade", "Acme", "x"}), "Acme");
}

TEST(Helpers, LogLinesAppendToTheDaysFileAndAFailureIsShownOnce) {
    testkit::TempDir dir;
    platform::paths::setUserDir(dir.path() / "user");
    std::vector<std::string> shown;
    TLogHelper::SetOnFailure([&](const std::string& text) { shown.push_back(text); });
    ASSERT_TRUE(TLogHelper::WriteLog("first"));
    ASSERT_TRUE(TLogHelper::WriteLog("second"));
    const std::string day = dir.read("user/log/" + TLogHelper::LogFile().filename().string());
    EXPECT_TRUE(std::regex_match(day, std::regex("\\d\\d:\\d\\d:\\d\\d first\r\n\\d\\d:\\d\\d:\\d\\d second\r\n")))
        << day;
    EXPECT_EQ(TLogHelper::LogFile().filename().string().substr(0, 4), "LOG_");
    // Blanks around the given name are trimmed, so the line lands in other.txt.
    EXPECT_TRUE(TLogHelper::WriteLog("named", " other.txt "));
    EXPECT_NE(dir.read("user/log/other.txt").find("named"), std::string::npos);

    // A log folder that is a file: the user is told once.
    platform::paths::setUserDir(dir.path() / "broken");
    dir.write("broken/log", "a file");
    EXPECT_FALSE(TLogHelper::WriteLog("lost"));
    EXPECT_FALSE(TLogHelper::WriteLog("lost again"));
    // Two writes failed but one message was shown, so a log that cannot be written does not bother
    // the user at each line.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "您没有权限修改" + TLogHelper::LogFile().string() + "，请设置相应权限后，重试！");
    EXPECT_EQ(TLogHelper::FailureText("/x", ENOSPC), std::to_string(ENOSPC) + ":" + std::strerror(ENOSPC));
    // The callback holds a reference to the local vector, so it must be removed before the vector
    // goes out of scope.
    TLogHelper::SetOnFailure({});
    platform::paths::setUserDir({});
}
