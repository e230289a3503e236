/*
 * Checks the parsers for the server's and the local file list, the signature check on a stored
 * list, and the reference file that carries pending copies, deletions and shortcuts from one step
 * to another. Lists are given as XML text and land in an UpdateContext; the tests then compare its
 * fields and the run log. Several of them pin the forward-only search, where an element out of its
 * expected order is passed over. Others show that a single bad value refuses a whole list.
 */
#include "updater/FileLists.h"
#include "updater/LevelLog.h"
#include "updater/ReferenceFile.h"

#include <gtest/gtest.h>

#include <string>

#include "testkit/TempDir.h"
#include "updater/tests/UpdaterRig.h"

using namespace updater;
namespace fs = std::filesystem;

namespace {

// 64 hexadecimal digits, the length of a SHA-256. One run is in capitals, so that the first test
// can see the parser turn the digest into lower case.
constexpr const char* kSha = "0123456789abcdef0123456789abcdef0123456789ABCDEF0123456789abcdef";

// A list's file element with valid size and digest unless given.
std::string file(const std::string& path, const std::string& attributes = "size=\"1\" md5=\"M\"") {
    // The attributes parameter replaces size and md5 together, so a case can drop or spoil one of
    // them while the date and sha256 stay valid.
    return "<file lastModifyDate=\"2011-08-12 09:05:30\" " + attributes + " sha256=\"" + kSha + "\">" + path +
           "</file>";
}

class Lists : public ::testing::Test {
protected:
    void SetUp() override {
        const int id = log.LogOpen(tmp.path(), false, LOG_TRACE, "run.log");
        ASSERT_GE(id, 0);
        log.SetRunLogId(id);
    }
    // Wraps the given sections in a root with a valid serial, so a test spells out only what it is
    // about.
    int readServer(const std::string& rootInside, const std::string& rootAttributes = "serial=\"7\"") {
        return ReadServerFileList("<list " + rootAttributes + ">" + rootInside + "</list>", "server.xml", c, log);
    }
    std::string runLog() const { return tmp.read("run.log"); }

    testkit::TempDir tmp{"file-lists"};
    // Must stay declared before log, which is initialised from it.
    LocalClock clock = [] { return std::optional<LocalTime>(LocalTime{2011, 8, 12, 9, 5, 30}); };
    LevelLog log{clock};
    UpdateContext c;
};

// One element of each kind, to show how the values are changed on the way in. The file name keeps
// its case, the compressed name gains ".bz2", and the URL form swaps backslashes for slashes.
// Names in notDelFiles are turned to capitals, which suits a comparison that ignores case.
TEST_F(Lists, AServerListFillsEverySection) {
    ASSERT_EQ(
        readServer("<systemDirectory><dir canDelete=\"true\">bin</dir><dir canDelete=\"yes\">etc</dir>"
                   "<dir>res</dir></systemDirectory>"
                   "<systemFiles>" +
                   file("Bin\\A.dll", "size=\"12\" md5=\"ABC\"") +
                   "</systemFiles>"
                   "<notDelFiles><file>bin\\a.ini</file></notDelFiles>"
                   "<actions><shortCuts><startMenu cnName=\"C\" enName=\"E\"/>"
                   "<create cnName=\"c.lnk\" enName=\"e.lnk\" path=\"bin\\Tarsk\" icon=\"res\\t.png\" args=\"-x\"/>"
                   "<remove enName=\"old.lnk\"/></shortCuts>"
                   "<registerDll><dll>bin\\x.dll</dll></registerDll></actions>"),
        1);
    EXPECT_EQ(c.serverSerial, 7u);
    ASSERT_EQ(c.serverDirs.size(), 3u);
    EXPECT_TRUE(c.serverDirs[0].canDel);
    // Only a recognised "true" allows deletion. "yes" is logged as wrong and a missing attribute
    // is accepted, but both leave canDel false, so a directory is kept when in doubt.
    EXPECT_FALSE(c.serverDirs[1].canDel);
    EXPECT_FALSE(c.serverDirs[2].canDel);
    EXPECT_NE(runLog().find("Read the canDelete attribute value(YES) is wrong!"), std::string::npos);
    ASSERT_EQ(c.serverFiles.size(), 1u);
    const CFileStruct& f = c.serverFiles[0];
    EXPECT_EQ(f.file, "Bin\\A.dll");
    EXPECT_EQ(f.compressedName, "Bin\\A.dll.bz2");
    EXPECT_EQ(f.urlPath, "Bin/A.dll.bz2");
    EXPECT_EQ(f.size, 12);
    EXPECT_EQ(f.md5, "ABC");
    EXPECT_EQ(f.sha256, "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef");
    EXPECT_EQ(c.notDelFiles, std::vector<std::string>{"BIN\\A.INI"});
    // Both names are given and the context's default language picks the English one.
    EXPECT_EQ(c.startMenuName, "E");
    ASSERT_EQ(c.createShortcuts.size(), 1u);
    EXPECT_EQ(c.createShortcuts[0].fileName, "e.lnk");
    EXPECT_EQ(c.createShortcuts[0].args, "-x");
    ASSERT_EQ(c.removeShortcuts.size(), 1u);
    EXPECT_EQ(c.registerDlls, std::vector<std::string>{"bin\\x.dll"});
}

TEST_F(Lists, SearchesContinueAfterTheElementFoundLast) {
    // With languageCode 1 a shortcut named only in Chinese has no name; a
    // remove before the last create is not seen.
    ASSERT_EQ(readServer("<systemFiles/><actions><shortCuts><create cnName=\"c.lnk\"/><remove enName=\"r1\"/>"
                         "<create enName=\"e.lnk\"/><remove enName=\"r2\"/></shortCuts></actions>"),
              1);
    // The nameless shortcut is kept in the list with an empty file name and not dropped, so code
    // that walks the list has to expect such entries.
    ASSERT_EQ(c.createShortcuts.size(), 2u);
    EXPECT_EQ(c.createShortcuts[0].fileName, "");
    ASSERT_EQ(c.removeShortcuts.size(), 1u);
    EXPECT_EQ(c.removeShortcuts[0].fileName, "r2");
}

// The result is -1, yet the directory and the shortcut have already been stored. A caller that
// gets -1 must not use the context, since it may be partly filled.
TEST_F(Lists, WithoutSystemFilesTheListFailsAfterTheOtherSections) {
    EXPECT_EQ(readServer("<systemDirectory><dir>bin</dir></systemDirectory>"
                         "<actions><shortCuts><create enName=\"e.lnk\"/></shortCuts></actions>"),
              -1);
    EXPECT_EQ(c.serverDirs.size(), 1u);
    EXPECT_EQ(c.createShortcuts.size(), 1u);
    EXPECT_NE(runLog().find("Can't find the systemFiles label!"), std::string::npos);
}

TEST_F(Lists, TextThatIsNoDocumentFailsToLoad) {
    for (const char* text : {"", "not xml", "<a><b></a>"}) {
        // The same context serves both parsers, as neither gets far enough to store anything that
        // matters here.
        UpdateContext fresh;
        EXPECT_EQ(ReadServerFileList(text, "server.xml", fresh, log), -1) << text;
        EXPECT_EQ(ReadLocalFileList(text, "local.xml", fresh, log), -1) << text;
    }
    EXPECT_NE(runLog().find("Load file failed!"), std::string::npos);
}

// One value the updater cannot trust refuses the whole list.
TEST_F(Lists, OneUntrustworthyValueRefusesTheList) {
    struct Case {
        const char* name;
        std::string inside;
        std::string rootAttributes = "serial=\"7\"";
    };
    const Case cases[] = {
        {"no serial", "<systemFiles/>", ""},
        {"serial not decimal", "<systemFiles/>", "serial=\"0x7\""},
        {"file outside", "<systemFiles>" + file("..\\x") + "</systemFiles>"},
        {"absolute dir", "<systemDirectory><dir>/etc</dir></systemDirectory><systemFiles/>"},
        {"own folder kept", "<systemFiles/><notDelFiles><file>log\\x</file></notDelFiles>"},
        {"no size", "<systemFiles>" + file("bin\\a", "md5=\"M\"") + "</systemFiles>"},
        {"negative size", "<systemFiles>" + file("bin\\a", "size=\"-1\" md5=\"M\"") + "</systemFiles>"},
        {"short sha256", "<systemFiles><file size=\"1\" md5=\"M\" sha256=\"0123\">bin\\a</file></systemFiles>"},
        {"shortcut in a folder",
         "<systemFiles/><actions><shortCuts><create enName=\"..\\x.lnk\"/></shortCuts></actions>"},
        {"shortcut target outside",
         "<systemFiles/><actions><shortCuts><create enName=\"x.lnk\" path=\"..\\..\\sh\"/></shortCuts></actions>"},
        {"start menu with a path",
         "<systemFiles/><actions><shortCuts><startMenu enName=\"a/b\"/></shortCuts></actions>"},
    };
    for (const Case& k : cases) {
        // Cleared so that no case starts with the entries or the serial of the one before it.
        c = UpdateContext();
        EXPECT_EQ(readServer(k.inside, k.rootAttributes), -1) << k.name;
    }
}

// The same XML form as a server list, but only the serial and the files are taken. The directory
// element is ignored, and compressedName stays empty because a local file is never fetched by it.
TEST_F(Lists, ALocalListGivesOnlyItsFiles) {
    ASSERT_EQ(ReadLocalFileList("<list serial=\"3\"><systemDirectory><dir>bin</dir></systemDirectory>"
                                "<systemFiles>" +
                                    file("BIN\\A.DLL") + "</systemFiles></list>",
                                "local.xml", c, log),
              1);
    EXPECT_EQ(c.localSerial, 3u);
    ASSERT_EQ(c.localFiles.size(), 1u);
    EXPECT_EQ(c.localFiles[0].compressedName, "");
    EXPECT_TRUE(c.serverDirs.empty());
}

// The signature is looked for in a file with ".sig" added to the list's name. The key is written
// first, so the first read can fail only for want of a signature. The list is 38 bytes long: the
// cap of 1000 admits it and the cap of 10 refuses it, although its signature is right.
TEST_F(Lists, ASignedListIsReadOnlyBesideItsSignature) {
    updater::testing::SigningKey key;
    key.WritePublicPem(tmp.path() / "key.pem");
    const std::string text = "<list serial=\"1\"><systemFiles/></list>";
    tmp.write("l.xml", text);
    EXPECT_EQ(ReadSignedList(tmp.path() / "l.xml", tmp.path() / "key.pem", 1000), std::nullopt);  // no signature
    tmp.write("l.xml.sig", key.Sign(text));
    EXPECT_EQ(ReadSignedList(tmp.path() / "l.xml", tmp.path() / "key.pem", 1000), text);
    EXPECT_EQ(ReadSignedList(tmp.path() / "l.xml", tmp.path() / "key.pem", 10), std::nullopt);  // over the cap
    // One more space changes the signed bytes and nothing in the XML's meaning, so the old
    // signature no longer matches. The check covers the exact bytes and not the parsed content.
    tmp.write("l.xml", text + " ");
    EXPECT_EQ(ReadSignedList(tmp.path() / "l.xml", tmp.path() / "key.pem", 1000), std::nullopt);
}

// --- referenceFile.xml ---------------------------------------------------

TEST_F(Lists, TheReferenceFileReadsBackWhatWasWritten) {
    std::vector<CFileStruct> copy(2);
    copy[0].file = "bin\\a&b.dll";
    copy[0].lastModifyDate = "2011-08-12 09:05:30";
    copy[1].file = "etc\\c.ini";
    copy[1].lastModifyDate = "2012-01-02 03:04:05";
    const std::vector<std::string> del{"data\\old.txt"};
    const std::vector<CShortcutsStruct> create{{"/home/u/Desktop/T.desktop", "bin\\Tarsk", "res\\t.png", "-x"}};
    const std::vector<CShortcutsStruct> remove{{"/home/u/Desktop/Old.desktop", "", "", ""}};
    const fs::path path = tmp.path() / "referenceFile.xml";
    // The empty third section is the DLL registration; it comes back as an empty registerDllFile.
    ASSERT_EQ(WriteReferenceFile(path, ReferenceContent{copy, del, {}, create, remove}), 1);
    EXPECT_NE(tmp.read("referenceFile.xml").find(">bin\\a&amp;b.dll</file>"), std::string::npos);
    // A shortcut's arguments are not written to the file, so the "-x" given above reads back as an
    // empty string.
    EXPECT_EQ(tmp.read("referenceFile.xml").find("args"), std::string::npos);

    ASSERT_EQ(ReadReferenceFile(path, c, log), 1);
    ASSERT_EQ(c.copyList.size(), 2u);
    EXPECT_EQ(c.copyList[0].fileName, "bin\\a&b.dll");
    EXPECT_EQ(c.copyList[1].lastModifyDate, "2012-01-02 03:04:05");
    // A copy entry begins as not yet copied after each read; the file carries no such state.
    EXPECT_FALSE(c.copyList[0].isCopied);
    EXPECT_EQ(c.deleteList, del);
    EXPECT_EQ(c.registerDllFile, "");
    ASSERT_EQ(c.pendingCreateShortcuts.size(), 1u);
    EXPECT_EQ(c.pendingCreateShortcuts[0].icon, "res\\t.png");
    EXPECT_EQ(c.pendingCreateShortcuts[0].args, "");
    ASSERT_EQ(c.pendingRemoveShortcuts.size(), 1u);
}

// The search for deleteFiles goes on from copyFiles, so a deleteFiles section that stands first is
// passed over while the result is still 1. Whoever writes this file has to keep the order of
// WriteReferenceFile.
TEST_F(Lists, AReferenceFileIsReadInItsWrittenOrderOnly) {
    tmp.write("r1.xml",
              "<referenceFile><deleteFiles><file>a</file></deleteFiles>"
              "<copyFiles><file>b</file></copyFiles></referenceFile>");
    EXPECT_EQ(ReadReferenceFile(tmp.path() / "r1.xml", c, log), 1);
    EXPECT_EQ(c.copyList.size(), 1u);
    EXPECT_TRUE(c.deleteList.empty());
    // Without copyFiles, or without the file, there is nothing to do.
    tmp.write("r2.xml", "<referenceFile><deleteFiles><file>a</file></deleteFiles></referenceFile>");
    EXPECT_EQ(ReadReferenceFile(tmp.path() / "r2.xml", c, log), -1);
    EXPECT_EQ(ReadReferenceFile(tmp.path() / "missing.xml", c, log), -1);
}

}  // namespace
