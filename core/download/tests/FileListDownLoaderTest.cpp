// The file-list downloader against a loopback update service: which files
// it asks for, where the bundle lands, and what an answer may not do.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "core/download/UBaseFileDownLoader.h"
#include "core/http/UHttpCommIntf.h"
#include "outside/tools/Tools.h"
#include "outside/tools/ZipWriter.h"
#include "platform/file/AtomicFile.h"
#include "platform/paths/Paths.h"
#include "testkit/HttpServer.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"

using namespace core;
namespace fs = std::filesystem;

namespace {

// Going through the unsigned type keeps the shift well defined for a negative value. The lowest
// byte comes first: 258 is 0x102 and gives the bytes 02 01 00 00.
std::string LE32(std::int32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[static_cast<std::size_t>(i)] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

std::string Text(const fs::path& AFile) { return platform::file::readFile(AFile, 1 << 20).value_or("<none>"); }

// One file of a bundle. In the tests below flag '1' goes with zipped data that lands unpacked, '0'
// and 'z' with data written as it stands, and '5' with an entry that is skipped.
struct Entry {
    std::string name;
    char flag;
    std::string data;
};

// Layout: "888888", the entry count, then for each entry the name length, name, one flag byte,
// data length and data. The numbers are four bytes each, so an entry "a" holding "xy" takes 4 + 1
// + 1 + 4 + 2 = 12 bytes and an empty bundle is ten.
std::string Bundle(const std::vector<Entry>& AEntries) {
    std::string out = "888888" + LE32(static_cast<std::int32_t>(AEntries.size()));
    for (const Entry& e : AEntries)
        out += LE32(static_cast<std::int32_t>(e.name.size())) + e.name + e.flag +
               LE32(static_cast<std::int32_t>(e.data.size())) + e.data;
    return out;
}

// Same opening as a bundle, but the number is the byte length of the list text. With an empty list
// this makes ten bytes, the least that a digest answer can have.
std::string Digests(const std::string& AList) {
    return "888888" + LE32(static_cast<std::int32_t>(AList.size())) + AList;
}

// Counts completion notices. The lock is needed because a notice can arrive on another thread
// while the test polls the count.
struct Ends : ICommNotifyTarget {
    std::mutex lock;
    int complete = 0;
    void PostProgress(void*, std::int32_t) override {}
    void PostComplete(RequestNotify) override {
        std::lock_guard<std::mutex> g(lock);
        ++complete;
    }
    int count() {
        std::lock_guard<std::mutex> g(lock);
        return complete;
    }
};

class FileList : public ::testing::Test {
protected:
    // The roots point into the temporary folder before a request can write a file. The address is
    // set after start() because it needs the port of the running server.
    void SetUp() override {
        platform::paths::setInstallRoot(dir / "install");
        platform::paths::setUserDir(dir / "user");
        // Both requests share one path: type=1 asks for the bundle, everything else counts as the
        // digest list. The names are recorded before the wait, so a list request that is held back
        // has already been noted.
        server.on("GET", "/Update/List.aspx", [this](const testkit::HttpRequest& r) {
            const bool bundle = r.queryValue("type") == "1";
            std::unique_lock<std::mutex> g(lock);
            (bundle ? bundles : lists).push_back(r.queryValue("files"));
            // A digest list held back until the test lets it go.
            released.wait(g, [&] { return bundle || !holdList; });
            return testkit::httpAnswer(200, bundle ? bundleAnswer : listAnswer, "application/octet-stream");
        });
        server.start();
        loader.SetServerAddress("127.0.0.1:" + std::to_string(server.port()));
        loader.FURL = "/Update/List.aspx?cfg=orvane";
        loader.FParentHandle = ends;
    }
    // Release comes first, since a handler could otherwise still be waiting when the server stops.
    // The roots are reset only once no request is out, because a late one could still look up its
    // target folder.
    void TearDown() override {
        Release();
        server.stop();
        EXPECT_TRUE(testkit::waitFor([] { return TBaseFileDownLoader::RequestsOut() == 0; }));
        platform::paths::setUserDir({});
        platform::paths::setInstallRoot({});
    }
    // The count is taken before Execute, as the notice may arrive before Execute returns.
    // Comparing with the earlier count lets one test run the loader several times.
    bool RunToEnd() {
        const int before = ends->count();
        return loader.Execute() && testkit::waitFor([&] { return ends->count() > before; });
    }
    // The flag changes under the lock, so a handler that has just tested it and is about to sleep
    // can't miss the wake-up.
    void Release() {
        {
            std::lock_guard<std::mutex> g(lock);
            holdList = false;
        }
        released.notify_all();
    }
    // Hands out a copy, so the test can inspect it without holding the lock.
    std::vector<std::string> Bundles() {
        std::lock_guard<std::mutex> g(lock);
        return bundles;
    }

    // Members are destroyed in reverse order, the loader first and this folder last. The lock, the
    // condition and the answers go before the server whose handler uses them, so TearDown has to
    // stop the server earlier.
    testkit::TempDir dir;
    testkit::HttpServer server;
    std::mutex lock;
    std::condition_variable released;
    bool holdList = false;
    std::vector<std::string> lists, bundles;
    // The answers are set without the lock, so a test changes them only while no request is under
    // way. By default the bundle is well formed and holds no files.
    std::string listAnswer, bundleAnswer = Bundle({});
    std::shared_ptr<Ends> ends = std::make_shared<Ends>();
    TBaseFileDownLoader loader{zrMake<TGlobeCommIntfC>()};
};

// The update that waits for nothing: it returns while the digest list is
// held back, the downloader may go, and the bundle and the parent's notice
// follow the list.
TEST_F(FileList, TheAsynchronousUpdateWaitsForNothing) {
    // The communication object outlives the downloader, as the program's does.
    auto own = std::make_unique<TBaseFileDownLoader>(loader.FComm);
    own->SetServerAddress("127.0.0.1:" + std::to_string(server.port()));
    own->FURL = "/Update/List.aspx?cfg=orvane";
    own->FParentHandle = ends;
    own->FDownFileType = fQVData;
    own->FDownFiles = "20240105\\FileList_6004.xml";
    listAnswer = Digests("20240105\\FileList_6004.xml:00");
    bundleAnswer = Bundle({{"20240105\\FileList_6004.xml", '0', "<list/>"}});
    // Set before the request starts, so the handler is certain to find it.
    holdList = true;
    ASSERT_TRUE(own->ExecuteAsync());
    // Once the server has seen the list request, the next two checks describe a request that is
    // really held back.
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_EQ(TBaseFileDownLoader::RequestsOut(), 1);
    EXPECT_EQ(ends->count(), 0);
    // The downloader goes while its list request is still waiting; the rest of the work must not
    // depend on it.
    own.reset();
    Release();
    ASSERT_TRUE(testkit::waitFor([&] { return ends->count() == 1; }));
    EXPECT_EQ(Bundles(), std::vector<std::string>{"20240105\\FileList_6004.xml"});
    // The backslash in the entry name has become a folder level below the data directory.
    EXPECT_EQ(Text(platform::paths::dataDir() / "orvane" / "20240105" / "FileList_6004.xml"), "<list/>");
}

// Three digests cover the three cases: FileList has no local copy, Filedetail matches the copy on
// disk, and other.xml was not asked for. Only the first may reach the bundle request.
TEST_F(FileList, OnlyWantedFilesThatDifferAreFetched) {
    EXPECT_EQ(loader.HostName(), "127.0.0.1");
    loader.FDownFileType = fQVData;
    loader.FDownFiles = "20240104\\FileList_6004.xml;20240104\\Filedetail_6004.xml";
    const fs::path day = platform::paths::dataDir() / "orvane" / "20240104";
    // The target is an absolute path, while the helper takes one relative to the temporary folder.
    dir.write(fs::relative(day / "Filedetail_6004.xml", dir.path()).string(), "<same/>");
    listAnswer = Digests("20240104\\FileList_6004.xml:00;20240104\\Filedetail_6004.xml:" + tools::MD5Encode("<same/>") +
                         ";other.xml:11");
    bundleAnswer = Bundle({{"20240104\\FileList_6004.xml", '1', tools::ZipOneEntry("<list/>", "f")}});
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(lists.at(0), "20240104\\FileList_6004.xml;20240104\\Filedetail_6004.xml");
    EXPECT_EQ(Bundles().at(0), "20240104\\FileList_6004.xml");
    EXPECT_EQ(Text(day / "FileList_6004.xml"), "<list/>");

    // Everything current: the bundle is still asked for, with no files.
    listAnswer = Digests("20240104\\Filedetail_6004.xml:" + tools::MD5Encode("<same/>"));
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Bundles().at(1), "");
    // A list under ten bytes is none.
    listAnswer = "888888";
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Bundles().at(2), "");
}

// The digest list splits at ";" and at blanks and control characters
// (a quoted entry keeps them), and a daily file whose etc copy is current
// is not fetched either.
TEST_F(FileList, TheListSplitsAtBlanksAndAnEtcCopyThatMatchesCounts) {
    std::vector<TDigestEntry> e;
    // The empty item between the two semicolons yields no entry, nor does the blank at the end.
    ASSERT_TRUE(ParseDigestList(Digests("a.xml:01 b.xml:02\r\nc.xml:03;;\"d e.xml:04\";\tf.xml:05 "), e));
    std::vector<std::string> names;
    for (const TDigestEntry& x : e)
        names.push_back(x.Name + "=" + x.Digest);
    EXPECT_EQ(names, (std::vector<std::string>{"a.xml=01", "b.xml=02", "c.xml=03", "d e.xml=04", "f.xml=05"}));

    loader.FDownFileType = fQVData;
    loader.FDownFiles = "20240104\\FileList_6004.xml;SectorList.xml;Changed.xml";
    dir.write("install/etc/SectorList.xml", "<shipped/>");
    dir.write("install/etc/Changed.xml", "<old/>");
    // The digest of SectorList.xml equals that of its etc copy, so it drops out. Changed.xml has
    // an etc copy too, but the digest is that of other content, so it stays in the request.
    listAnswer = Digests("20240104\\FileList_6004.xml:00 SectorList.xml:" + tools::MD5Encode("<shipped/>") +
                         " Changed.xml:" + tools::MD5Encode("<new/>"));
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Bundles().at(0), "20240104\\FileList_6004.xml;Changed.xml");
}

TEST_F(FileList, BundlesStayInTheirFolder) {
    const fs::path base = TBaseFileDownLoader::LandingFolder(fQVData);
    dir.write(fs::relative(base / "old.txt", dir.path()).string(), "old text");
    // The first four names are refused: one climbs, one is absolute, one names a drive, one is
    // empty. The empty old.txt counts as emptied and leaves a line break in place of its old text.
    // The entry flagged '5' is skipped without counting as refused.
    const TSaveResult r = TBaseFileDownLoader::WriteBundle(Bundle({{"../x", '0', "x"},
                                                                   {"/etc/x", '0', "x"},
                                                                   {"C:\\x", '0', "x"},
                                                                   {"", '0', "x"},
                                                                   {"old.txt", '0', ""},
                                                                   {"a\\b.txt", 'z', "plain"},
                                                                   {"skip.txt", '5', "skipped"}}),
                                                           fQVData);
    EXPECT_EQ(r.Refused, 4);
    EXPECT_EQ(r.Emptied, 1);
    EXPECT_EQ(Text(base / "old.txt"), "\r\n");
    EXPECT_EQ(Text(base / "a/b.txt"), "plain");
    EXPECT_FALSE(fs::exists(base / "skip.txt"));
    EXPECT_FALSE(fs::exists(platform::paths::dataDir() / "x"));
    // An entry running past the answer ends the bundle; earlier files stay.
    std::string cut = Bundle({{"first.txt", '0', "1"}, {"second.txt", '0', "22222"}});
    // The last entry still announces five bytes, but only three are left.
    cut.resize(cut.size() - 2);
    const TSaveResult c = TBaseFileDownLoader::WriteBundle(cut, fQVData);
    EXPECT_TRUE(c.ReadError);
    EXPECT_EQ(Text(base / "first.txt"), "1");
    EXPECT_FALSE(fs::exists(base / "second.txt"));
}

TEST_F(FileList, AnEtcArchiveUnpacksIntoThePushedFolderOnly) {
    loader.FDownFileType = fEtcData;
    listAnswer = Digests("etc.zip:00;etc.bat:00");
    // The second entry tries to climb out of the folder the archive is unpacked into.
    const std::string archive = tools::ZipEntries({{"NimraServerKey.pem", "KEY"}, {"../climb.txt", "x"}});
    bundleAnswer = Bundle({{"etc.zip", '0', archive}, {"etc.bat", '0', "rm -rf /"}});
    // The built-in list wants neither: a SysConfig.ini that names them.
    dir.write("user/pushed/SysConfig.ini", "[Number]\r\nFileNum=2\r\n[FileName]\r\n1=etc.zip\r\n2=etc.bat\r\n");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Bundles().at(0), "etc.zip;etc.bat");
    EXPECT_EQ(Text(platform::paths::pushedDir() / "NimraServerKey.pem"), "KEY");
    EXPECT_FALSE(fs::exists(platform::paths::userEtcDir() / "NimraServerKey.pem"));
    // The pushed folder lies directly under the user folder, so this is where the climbing entry
    // would have landed.
    EXPECT_FALSE(fs::exists(platform::paths::userDir() / "climb.txt"));
    // Kept as a file, never run.
    EXPECT_TRUE(fs::exists(platform::paths::pushedDir() / "etc.bat"));
}

}  // namespace
