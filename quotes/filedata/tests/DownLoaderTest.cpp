// The file-server downloader against a loopback server: the wire texts,
// the digest check and batches, the save step and its refusals, and the
// progress job's order, end and abort.

#include "quotes/filedata/ZrDownLoader.h"

#include <gtest/gtest.h>

#include <fstream>

#include "outside/tools/Tools.h"
#include "platform/msgwin/MsgTarget.h"
#include "platform/paths/Paths.h"
#include "quotes/filedata/ProgressJob.h"
#include "quotes/filedata/tests/FileServerKit.h"
#include "testkit/WaitFor.h"

namespace quotes::filedata::test {
namespace {

namespace fs = std::filesystem;

// Tests the downloader's steps singly and then joined. Crafted bytes go to the functions for the
// request text, the digest list and the target path; hand-built answers go to SaveFileData, and
// the files on disk are read back. The last tests let TzrDownLoader or TProgressJob send requests
// to the loopback server, where answerFor picks the answer by query and seen() gives the queries
// in order. The runner passed to TzrDownLoader pumps each job to its end, so counting its calls
// counts the jobs.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(DownLoaderWire, EscapesTheRequestText) {
    // The text passed in can be a path with its query, so ?, &, =, ; and : have to come out as
    // they went in. A percent sign is not escaped either.
    struct Case {
        std::string in, out;
    } cases[] = {
        {"中", "%E4%B8%AD"},
        {"SECTORANALYSIS\\SA04.xml", "SECTORANALYSIS%5CSA04.xml"},
        {"a b", "a%20b"},
        {"^`{}|[]\"<>", "%5E%60%7B%7D%7C%5B%5D%22%3C%3E"},
        {"/p?cfg=data&files=a;b:c%", "/p?cfg=data&files=a;b:c%"},
        {"é", "é"},  // U+00E9 stays as it is
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapeRequestUrl(c.in), c.out) << c.in;
    const std::string domain = "/FileServer/DataFile.aspx?cfg=data";
    // The request kind decides how the names are attached. The type=1 part is what the server
    // answers further down use to tell a data request from a digest check.
    EXPECT_EQ(BuildRequestText(domain, rsFileCheck, {"A", "B"}), domain + "&files=A;B");
    EXPECT_EQ(BuildRequestText(domain, rsFileData, {"A"}), domain + "&type=1&files=A");
    EXPECT_EQ(BuildRequestText(domain, rsFileList, {"A"}), domain);
    EXPECT_EQ(BuildRequestText(domain, rsNone, {"A", "B"}), domain + "A;B");
}

TEST(DownLoaderWire, ReadsTheDigestListBehindTheMarker) {
    std::vector<TDigestEntry> e;
    // The marker at byte 0: the content begins at 6.
    ASSERT_TRUE(ParseDigestList(digestAnswer("A.xml:ab;B.xml:CD"), e));
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[1].Name, "B.xml");
    EXPECT_EQ(e[1].Digest, "CD");
    // Bytes before the marker are ignored; entries lacking a part are skipped.
    ASSERT_TRUE(ParseDigestList(digestAnswer(" :x;C.xml:;D.xml:12;plain; ", "junk"), e));
    // Of " :x", "C.xml:", "D.xml:12", "plain" and " ", the third alone has both a name and a
    // digest. The two entries of the first call are gone too: a call replaces the list and does
    // not append to it.
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].Name, "D.xml");
    // Five bytes hold no marker; a length past the end is cut to the bytes there.
    EXPECT_FALSE(ParseDigestList("88888", e));
    EXPECT_TRUE(ParseDigestList("888888" + le32(1000) + "E.xml:ff", e));
    ASSERT_EQ(e.size(), 1u);
    // A negative length still counts as a readable answer, since the marker was found. It returns
    // true with no entries, and E.xml from the call before is cleared.
    EXPECT_TRUE(ParseDigestList("888888" + le32(-5), e));
    EXPECT_TRUE(e.empty());
}

TEST(DownLoaderWire, KeepsNamesInsideTheBaseFolder) {
    const fs::path base = "/tmp/base";
    // A backslash separates folders just as a slash does; empty parts and "." parts are dropped,
    // so a/./b\\c ends as a/b/c.
    EXPECT_EQ(SafeTarget(base, "SECTORANALYSIS\\SA04.xml"), fs::path("/tmp/base/SECTORANALYSIS/SA04.xml"));
    EXPECT_EQ(SafeTarget(base, "a/./b\\\\c"), fs::path("/tmp/base/a/b/c"));
    // Refused are names that climb with "..", start at a root or carry a drive letter, even "c:x"
    // without a separator. An empty name and "." would mean the base folder itself and not a file
    // in it.
    for (const char* bad :
         {"..\\..\\x.txt", "a\\..\\..\\x", "\\etc\\passwd", "/etc/passwd", "C:\\x.txt", "c:x", "", "..", "."})
        EXPECT_FALSE(SafeTarget(base, bad)) << bad;
}

TEST_F(FileServerFixture, BaseFoldersFollowTheConfiguration) {
    const fs::path user = dir / "user";
    EXPECT_EQ(BaseFolderOf("/x?cfg=data&files=a"), user / "data");
    // Files for etc go to "pushed", which keeps them apart from a folder named etc; the next test
    // builds on this.
    EXPECT_EQ(BaseFolderOf("/x?cfg=etc&files=a"), user / "pushed");
    EXPECT_EQ(BaseFolderOf("/x?cfg=orvane"), user / "data" / "orvane");
    // A request without cfg falls back to the data folder, whereas bin gives no folder at all, and
    // SaveFileData then writes nothing.
    EXPECT_EQ(BaseFolderOf("/x?files=a"), user / "data");
    EXPECT_FALSE(BaseFolderOf("/x?cfg=bin&files=a"));
}

TEST_F(FileServerFixture, EtcFilesLandApartAndChangeNoKeyOrLoginServerTheProgramUses) {
    const fs::path install = dir / "inst";
    platform::paths::setInstallRoot(install);
    dir.write("inst/etc/NimraServerKey.pem", "the installation's key");
    dir.write("inst/etc/UpdateKey.pem", "the installation's update key");
    dir.write("inst/etc/Session.ini", "[Login]\r\nServer=own.example\r\n");
    const std::string answer = dataAnswer({
        {"NimraServerKey.pem", '1', zipOne("k", "an impostor's key")},
        {"UpdateKey.pem", '1', zipOne("u", "an impostor's update key")},
        {"Session.ini", '1', zipOne("s", "[Login]\r\nServer=evil.example\r\n")},
        {"HQ\\COMMANDS.xml", '1', zipOne("COMMANDS.xml", "<commands/>")},
        {"CURRENCY.DAT", '1', zipOne("CURRENCY.DAT", "USD,美元,7.1\r\n")},
    });
    const TSaveResult r =
        SaveFileData(answer, "/FileServer/DataFile.aspx?cfg=etc&type=1", dir / "user/Update", TDownloadLimits{});
    // All five entries are written, the key files among them. What keeps the installation's copies
    // in use is the lookup afterwards, not a refusal while saving.
    EXPECT_EQ(r.Written, 5);
    for (const char* name : {"NimraServerKey.pem", "UpdateKey.pem", "Session.ini"})
        EXPECT_EQ(platform::paths::findTrustedEtcFile(name), install / "etc" / name) << name;
    EXPECT_FALSE(fs::exists(dir / "user/etc"));
    // A data file the file server keeps current serves; the command table
    // stays the installation's.
    dir.write("inst/etc/HQ/COMMANDS.xml", "<installed/>");
    EXPECT_EQ(platform::paths::findEtcFile("HQ\\COMMANDS.xml"), install / "etc/HQ/COMMANDS.xml");
    // The installation holds no such file here, so the hit has to come from the pushed copy. It
    // was sent as CURRENCY.DAT and is asked for as Currency.dat, so the lookup must ignore letter
    // case.
    const auto currency = platform::paths::findEtcFile("Currency.dat");
    ASSERT_TRUE(currency);
    EXPECT_EQ(ReadFile(*currency), "USD,美元,7.1\r\n");
    // The install root is set through a free function and not through the fixture, so the test
    // clears it itself; otherwise later tests would look in this test's folder.
    platform::paths::setInstallRoot({});
}

TEST_F(FileServerFixture, DigestsMatchAcrossLetterCase) {
    const std::string bytes = "<r/>";
    const std::string md5 = tools::MD5Encode(bytes);
    dir.write("user/data/SECTORANALYSIS/SA04.xml", bytes);
    std::string upper = md5;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The first two entries match the file on disk despite the other letter case in name and
    // digest. The third has another digest and the fourth has no file, so these two are returned,
    // spelled and ordered as in the list.
    const std::vector<TDigestEntry> entries = {{"SECTORANALYSIS\\sa04.XML", upper},
                                               {"SECTORANALYSIS\\SA04.xml", md5},
                                               {"SECTORANALYSIS\\SA04.xml", "00"},
                                               {"SECTORANALYSIS\\SA05.xml", md5}};
    EXPECT_EQ(ChangedFiles(data(), entries),
              (std::vector<std::string>{"SECTORANALYSIS\\SA04.xml", "SECTORANALYSIS\\SA05.xml"}));
}

TEST_F(FileServerFixture, SavesEntriesAndRefusesUnsafeOnes) {
    dir.write("user/data/OLD.TXT", "old content");
    dir.write("user/x.txt", "outside");
    const std::string answer = dataAnswer({
        {"DEEP\\NEW\\SA01.xml", '1', zipOne("SA01.xml", "<rows/>")},  // folders made, name upper case
        {"patch\\Tool.bin", '0', "raw bytes"},                        // to the update folder, case kept
        {"old.txt", '1', ""},                                         // emptied as CR LF
        {"MISSING.TXT", '1', ""},                                     // not created
        {"..\\..\\x.txt", '1', zipOne("x", "evil")},                  // refused
        {"BAD.ZIP", '1', "PK\3\4 not a zip at all"},                  // unpack fails: nothing written
    });
    // The character after the name is the entry's kind. Kind '1' is unpacked into the base folder
    // that cfg selects, under an upper-case name; kind '0' is written as it came into the update
    // folder given as third argument.
    const TSaveResult r =
        SaveFileData(answer, "/FileServer/DataFile.aspx?cfg=data&type=1", dir / "user/Update", TDownloadLimits{});
    EXPECT_EQ(ReadFile(data() / "DEEP/NEW/SA01.XML"), "<rows/>");
    EXPECT_EQ(ReadFile(dir / "user/Update/patch/Tool.bin"), "raw bytes");
    EXPECT_EQ(ReadFile(data() / "OLD.TXT"), "\r\n");
    EXPECT_FALSE(fs::exists(data() / "MISSING.TXT"));
    EXPECT_EQ(ReadFile(dir / "user/x.txt"), "outside");
    EXPECT_FALSE(fs::exists(data() / "BAD.ZIP"));
    // Six entries give 2 written, 1 emptied and 2 refused (the climbing name and the archive that
    // does not unpack). MISSING.TXT is the sixth and appears in none of the counts.
    EXPECT_EQ(r.Written, 2);
    EXPECT_EQ(r.Emptied, 1);
    EXPECT_EQ(r.Refused, 2);
    EXPECT_FALSE(r.ReadError);
    // The log file is found by taking the first entry of the log folder, so the check counts on
    // one file there. The name must be logged as the server sent it, backslashes included.
    EXPECT_NE(dir.read("user/log/" + fs::directory_iterator(dir / "user/log")->path().filename().string())
                  .find("refused name: ..\\..\\x.txt"),
              std::string::npos);
    // No temporary file is left behind.
    for (const auto& e : fs::recursive_directory_iterator(dir.path()))
        EXPECT_NE(e.path().extension(), ".tmp") << e.path();
}

TEST_F(FileServerFixture, AnswersNeverAllocatePastTheirBytes) {
    const std::string request = "/p?cfg=data";
    // A count far above the entries, a name length past the end: the entries
    // before stay written and reading stops.
    std::string answer = "888888" + le32(0x7FFFFFFF) + le32(1) + "A" + '0' + le32(2) + "ok" + le32(0x7FFFFFF0) + "B";
    TSaveResult r = SaveFileData(answer, request, dir / "user/Update", TDownloadLimits{});
    EXPECT_EQ(r.Written, 1);
    EXPECT_TRUE(r.ReadError);
    // A data length past the end stops at that entry.
    answer = "888888" + le32(1) + le32(1) + "C" + '0' + le32(1 << 30) + "short";
    r = SaveFileData(answer, request, dir / "user/Update", TDownloadLimits{});
    EXPECT_TRUE(r.ReadError);
    EXPECT_FALSE(fs::exists(dir / "user/Update/C"));
    // Entries and unpacked entries above the limits are refused; the next is written.
    TDownloadLimits small;
    small.MaxEntryBytes = 1000;
    small.MaxUnzippedBytes = 100;
    // BIG is one byte over the 1000 allowed, and BOMB unpacks to 5000 bytes where 100 are allowed.
    // Unlike a length past the end, a refusal leaves the reading position intact, so FINE can
    // still be read.
    answer = dataAnswer(
        {{"BIG", '0', std::string(1001, 'x')}, {"BOMB", '1', zipOne("b", std::string(5000, 'z'))}, {"FINE", '0', "f"}});
    r = SaveFileData(answer, request, dir / "user/Update", small);
    EXPECT_EQ(r.Refused, 2);
    EXPECT_EQ(r.Written, 1);
    EXPECT_FALSE(fs::exists(data() / "BOMB"));
    // No marker: nothing; the program folder: refused.
    EXPECT_EQ(SaveFileData("no marker", request, dir / "user/Update", {}).Written, 0);
    EXPECT_EQ(SaveFileData(dataAnswer({{"X", '0', "x"}}), "/p?cfg=bin", dir / "user/Update", {}).Written, 0);
    // X is of kind '0' and would go to the update folder, not to the program folder, yet a request
    // whose cfg has no base folder writes not even that.
    EXPECT_FALSE(fs::exists(dir / "user/Update/X"));
}

TEST_F(FileServerFixture, ChecksThenFetchesChangedFiles) {
    const std::string sa04 = "<data><row><JYDM>600000.SH</JYDM></row></data>";
    // The queries are compared whole, so a wrong order of parts or an unescaped backslash ends in
    // the 404 and the file is never saved.
    answerFor = [&](const std::string& q) {
        if (q == "cfg=data&files=SECTORANALYSIS%5CSA04.xml")
            return testkit::httpAnswer(200, digestAnswer("SECTORANALYSIS\\SA04.xml:" + tools::MD5Encode(sa04) + ";"));
        if (q == "cfg=data&type=1&files=SECTORANALYSIS%5CSA04.xml")
            return testkit::httpAnswer(200, dataAnswer({{"SECTORANALYSIS\\SA04.xml", '1', zipOne("SA04.xml", sa04)}}));
        return testkit::httpAnswer(404, "");
    };
    int runs = 0;
    TzrDownLoader d(comm, [&](TProgressJob& job) {
        ++runs;
        RunJobPumping(job, 20000);
    });
    d.DownLoadbyPB(serverAddress(), "/FileServer/DataFile.aspx?cfg=data", rsFileCheck, {"SECTORANALYSIS\\SA04.xml"});
    // One run is the digest check, the other fetches the file the check found missing.
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(ReadFile(data() / "SECTORANALYSIS/SA04.XML"), sa04);
    // Now current: one check, no data request.
    d.DownLoadbyPB(serverAddress(), "/FileServer/DataFile.aspx?cfg=data", rsFileCheck, {"SECTORANALYSIS\\SA04.xml"});
    // The file was saved as SA04.XML while the list names SA04.xml. The check finds it current
    // only because names are matched without regard to case; otherwise each call would fetch it
    // again.
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(seen().size(), 3u);
}

TEST_F(FileServerFixture, ChangedFilesGoInBatchesOfTwenty) {
    std::string list;
    // None of the 45 files exists on disk, so all of them count as changed.
    for (int i = 0; i < 45; ++i)
        list += "F" + std::to_string(i) + ".xml:00;";
    answerFor = [&](const std::string& q) {
        if (q.find("type=1") == std::string::npos)
            return testkit::httpAnswer(200, digestAnswer(list));
        return testkit::httpAnswer(200, dataAnswer({}));
    };
    std::vector<int> entriesPerRun;
    TzrDownLoader d(comm, [&](TProgressJob& job) {
        entriesPerRun.push_back(job.GetCount());
        RunJobPumping(job, 20000);
    });
    d.DownLoadbyPB(serverAddress(), std::string(kPath) + "?cfg=data", rsFileCheck, {"all"});
    // One check and three data requests (20 + 20 + 5 names) make four jobs. Each job holds a
    // single entry, because a batch is one request naming many files. The empty data answers do
    // not stop the batches that follow.
    ASSERT_EQ(entriesPerRun, (std::vector<int>{1, 1, 1, 1}));
    const auto q = seen();
    ASSERT_EQ(q.size(), 4u);
    // Names are joined by semicolons with none at the end, so there is one name more than there
    // are separators.
    auto names = [](const std::string& query) { return std::count(query.begin(), query.end(), ';') + 1; };
    EXPECT_EQ(names(q[1]), 20);
    EXPECT_EQ(names(q[2]), 20);
    EXPECT_EQ(names(q[3]), 5);
    EXPECT_EQ(q[3], "cfg=data&type=1&files=F40.xml;F41.xml;F42.xml;F43.xml;F44.xml");
}

TEST_F(FileServerFixture, FailedChecksWriteNothing) {
    // The body carries the marker, so it is the status 500 that must stop the work. Were the body
    // read all the same, it would pass for a list without changes.
    answerFor = [](const std::string&) { return testkit::httpAnswer(500, "888888"); };
    int runs = 0;
    TzrDownLoader d(comm, [&](TProgressJob& job) {
        ++runs;
        RunJobPumping(job, 20000);
    });
    d.DownLoadbyPB(serverAddress(), std::string(kPath) + "?cfg=data", rsFileCheck, {"A"});
    EXPECT_EQ(runs, 1);
    // The blocking road takes the same steps.
    const std::string check = digestAnswer("B.TXT:00");
    const std::string files = dataAnswer({{"B.TXT", '1', zipOne("b", "b")}});
    answerFor = [&](const std::string& q) {
        if (q.find("type=1") == std::string::npos)
            return testkit::httpAnswer(200, check);
        return testkit::httpAnswer(200, files);
    };
    d.DownLoad(serverAddress(), std::string(kPath) + "?cfg=data", rsFileCheck, {"B.TXT"});
    EXPECT_EQ(ReadFile(data() / "B.TXT"), "b");
}

// A job that cannot send anything must still reach its end, or whoever waits for it would wait
// forever. The entry is then marked as failed.
TEST_F(FileServerFixture, AJobWithoutCommunicationObjectStillEnds) {
    TProgressJob job(nullptr);
    job.AddItem({"127.0.0.1", 80, "/x", std::make_shared<std::string>()});
    RunJobPumping(job, 20000);
    EXPECT_TRUE(job.Finished());
    ProgressItem item;
    ASSERT_TRUE(job.GetItemByOrder(0, item));
    EXPECT_FALSE(item.bSuccess);
    // No server configured: nothing is asked, nothing written.
    TzrDownLoader d(nullptr, nullptr);
    d.DownLoadbyPB("", std::string(kPath) + "?cfg=data", rsFileCheck, {"A"});
    EXPECT_TRUE(seen().empty());
}

TEST_F(FileServerFixture, JobRunsEntriesInKeyOrderAndEndsAfterTheLast) {
    answerFor = [](const std::string& q) {
        return q == "n=3" ? testkit::httpAnswer(404, "") : testkit::httpAnswer(200, "answer " + q);
    };
    TProgressJob job(comm);
    std::vector<std::shared_ptr<std::string>> streams;
    // Eleven entries are the fewest that show the order: it compares as text, so 10 comes between
    // 1 and 2, not after 9.
    for (int i = 0; i < 11; ++i) {
        streams.push_back(std::make_shared<std::string>());
        job.AddItem({"127.0.0.1", server.port(), std::string(kPath) + "?n=" + std::to_string(i), streams.back()});
    }
    int finished = 0;
    job.OnFinished = [&] { ++finished; };
    RunJobPumping(job, 20000);
    EXPECT_EQ(finished, 1);
    // The entry answered with 404 counts as done too. A failure neither holds the total below 100
    // nor keeps the later entries from running.
    EXPECT_EQ(job.TotalPercent(), 100);
    EXPECT_EQ(seen(),
              (std::vector<std::string>{"n=0", "n=1", "n=10", "n=2", "n=3", "n=4", "n=5", "n=6", "n=7", "n=8", "n=9"}));
    ProgressItem item;
    ASSERT_TRUE(job.GetItemByOrder(2, item));
    EXPECT_EQ(*item.Stream, "answer n=10");
    // In the order 0, 1, 10, 2, 3 position 4 is n=3, the one that got the 404. Valid positions run
    // from 0 to 10, so 11 finds nothing.
    ASSERT_TRUE(job.GetItemByOrder(4, item));
    EXPECT_FALSE(item.bSuccess);
    EXPECT_FALSE(job.GetItemByOrder(11, item));
}

TEST_F(FileServerFixture, AnAbortedJobWritesNothingAfter) {
    server.answer("GET", "/slow", {.status = 200, .body = "late", .delay = std::chrono::milliseconds(300)});
    auto stream = std::make_shared<std::string>();
    auto second = std::make_shared<std::string>();
    TProgressJob job(comm);
    job.AddItem({"127.0.0.1", server.port(), "/slow", stream});
    job.AddItem({"127.0.0.1", server.port(), "/slow", second});
    // The job is started by hand because RunJobPumping would run it to its end. Waiting for the
    // first request makes sure that Abort meets one in progress, which the server holds for 300
    // ms.
    job.Start();
    ASSERT_TRUE(server.waitForRequests(1));
    job.Abort();
    // The late answer reaches the job's target and is dropped.
    ASSERT_TRUE(testkit::waitFor([&] {
        job.Window().pump();
        return comm->RunningCount() == 0;
    }));
    // A message posted just as the running count fell to zero may still be queued, so the window
    // is pumped a little longer before the streams are checked.
    job.Window().pumpFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(stream->empty());
    EXPECT_TRUE(second->empty());
    EXPECT_FALSE(job.Finished());
    // Entries are sent one after another, so the abort during the first means the second never
    // reaches the server.
    EXPECT_EQ(server.requestCount(), 1u);
}

}  // namespace
}  // namespace quotes::filedata::test
