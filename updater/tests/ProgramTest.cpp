// The built ZelmUpdate, copied into an installation of its own and started
// as a process against a loopback HTTPS update server, run after run.
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/dynlib/VersionNote.h"
#include "platform/ini/IniFile.h"
#include "platform/ipc/Ipc.h"
#include "testkit/WaitFor.h"
#include "updater/LevelLog.h"
#include "updater/UpdaterUi.h"
#include "updater/UpdaterUtils.h"
#include "updater/ZelmUpdateApp.h"
#include "updater/tests/UpdaterRig.h"

extern char** environ;

using namespace updater;
using namespace updater::testing;
namespace fs = std::filesystem;

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

bool present(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

ListBuilder oneFile(std::string path, std::string content) {
    ListBuilder l;
    l.File(std::move(path), std::move(content));
    return l;
}

// Bytes bzip2 cannot shrink, so a .bz2 is about as long as its file.
std::string noise(std::size_t n) {
    std::string s(n, '\0');
    std::uint32_t x = 2463534242u;
    for (char& c : s) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x);
    }
    return s;
}

class Program : public ::testing::Test {
protected:
    // A run that ended by itself.
    void run(const std::vector<std::string>& args = {}) {
        const ProgramRun r = rig.Run(args);
        ASSERT_TRUE(r.finished);
        ASSERT_EQ(r.exitCode, 0);
    }
    UpdaterRig rig;
};

TEST_F(Program, DownloadsThenInstallsThenReportsAcrossThreeRuns) {
    rig.Write("bin/a.dll", "old a");
    ::chmod(rig.Path("bin/a.dll").c_str(), 0640);
    rig.Write("bin/same.dll", "same");
    rig.Write("data/a.txt", "stale");
    rig.Write("data/keep.txt", "kept by the list");
    rig.Write("data/x/y.txt", "in a sub-folder");
    const fs::path desktopShortcut = rig.DesktopDir() / "Term.desktop";
    std::ofstream(desktopShortcut) << "[Desktop Entry]\nType=Application\nName=Term\nExec=/old/Tarsk\n";
    ListBuilder list;
    list.Serial("2").Dir("bin").Dir("data", "true").NotDel("data\\keep.txt");
    list.StartMenu("Term").Create("Term.lnk", "bin\\Tarsk", "bin\\Tarsk");
    list.File("bin\\a.dll", "new a");
    list.File("etc\\b.ini", "b");
    list.File("bin\\same.dll", "same");
    rig.Publish(list);
    rig.WriteUpgradeIni();

    // Run 1 stages the two changed files and leaves the copy run its work.
    run();
    EXPECT_EQ(rig.Record("Status"), "1");
    EXPECT_EQ(rig.Read("upgrade/bin/a.dll"), "new a");
    EXPECT_EQ(rig.Read("upgrade/etc/b.ini"), "b");
    EXPECT_FALSE(present(rig.Path("upgrade/bin/same.dll")));
    EXPECT_TRUE(rig.RequestsFor("bin/same.dll.bz2").empty());
    EXPECT_EQ(rig.Read("bin/a.dll"), "old a");
    EXPECT_EQ(rig.Read("upgrade/referenceFile.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              "<referenceFile>\r\n"
              "<copyFiles>\r\n"
              "<file lastModifyDate=\"2011-08-12 09:05:30\">bin\\a.dll</file>\r\n"
              "<file lastModifyDate=\"2011-08-12 09:05:30\">etc\\b.ini</file>\r\n"
              "</copyFiles>\r\n"
              "<deleteFiles>\r\n"
              "<file>data\\a.txt</file>\r\n"
              "</deleteFiles>\r\n"
              "<shortcuts>\r\n"
              "<create fileName=\"" +
                  desktopShortcut.string() +
                  "\" path=\"bin\\Tarsk\" icon=\"bin\\Tarsk\"/>\r\n"
                  "</shortcuts>\r\n"
                  "</referenceFile>\r\n");
    const std::string name = CZelmUpdateApp::RunKeyValueName(rig.Path("bin"));
    std::ifstream entryFile(rig.AutostartDir() / (platform::ipc::safeName(name) + ".desktop"));
    const std::string entry{std::istreambuf_iterator<char>(entryFile), {}};
    EXPECT_TRUE(contains(entry, "Exec=" + rig.Path("bin/ZelmUpdate").string() + " /STARTFROMRUNKEY\n")) << entry;

    // Run 2, at the next log-on, puts them in place.
    run({"/startfromrunkey"});
    EXPECT_EQ(rig.Record("Status"), "31");
    EXPECT_EQ(rig.Read("bin/a.dll"), "new a");
    EXPECT_EQ(rig.Read("etc/b.ini"), "b");
    struct stat st {};
    ASSERT_EQ(::stat(rig.Path("bin/a.dll").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);  // the replaced file's mode
    ASSERT_EQ(::stat(rig.Path("etc/b.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    std::tm tm{};
    const std::time_t mtime = st.st_mtime;
    localtime_r(&mtime, &tm);
    EXPECT_EQ(tm.tm_year + 1900, 2011);
    EXPECT_EQ(tm.tm_hour, 9);
    EXPECT_FALSE(present(rig.Path("bin/a.dll.bak.zelm")));
    EXPECT_FALSE(present(rig.Path("upgrade/referenceFile.xml")));
    EXPECT_EQ(rig.Read("upgrade/__sysfilelist_2.local.xml"), list.Xml());
    EXPECT_EQ(rig.Read("upgrade/__sysfilelist_2.local.xml.sig"), rig.Key().Sign(list.Xml()));
    // The clean-up: a file only, never a sub-folder, never a kept one.
    EXPECT_FALSE(present(rig.Path("data/a.txt")));
    EXPECT_EQ(rig.Read("data/x/y.txt"), "in a sub-folder");
    EXPECT_EQ(rig.Read("data/keep.txt"), "kept by the list");
    // The user's shortcut is refreshed; none is added where there was none.
    std::ifstream shortcut(desktopShortcut);
    const std::string refreshed{std::istreambuf_iterator<char>(shortcut), {}};
    EXPECT_TRUE(contains(refreshed, "Exec=" + rig.Path("bin/Tarsk").string())) << refreshed;
    EXPECT_FALSE(present(rig.MenuDir() / "Term" / "Term.desktop"));

    // Run 3 reports the installation and finds nothing new.
    const std::size_t before = rig.Server().requestCount();
    run();
    EXPECT_EQ(rig.Record("Status"), "0");
    const auto reports = rig.ReportRequests();
    ASSERT_EQ(reports.size(), 1u);
    const std::string& body = reports[0].body;
    EXPECT_EQ(reports[0].path, "/CustomerServiceWeb/CIntf.asmx");
    EXPECT_EQ(reports[0].header("SOAPAction"), "\"http://report.test/UpdateLog\"");
    EXPECT_TRUE(contains(body,
                         "<UpdateLog xmlns=\"http://report.test/\"><loginName></loginName>"
                         "<terminalType>Pro</terminalType><version>" +
                             platform::ReadVersionNote(rig.Path("bin/Tarsk")) +
                             "</version><updateStatus>1</updateStatus><otherInfo>OS version:"))
        << body;
    const auto all = rig.Server().requests();
    for (std::size_t i = before; i < all.size(); ++i)
        EXPECT_TRUE(all[i].method == "POST" || all[i].path.ends_with("__sysfilelist_2.xml.bz2") ||
                    all[i].path.ends_with("__sysfilelist_2.xml.sig"))
            << all[i].path;
}

TEST_F(Program, FromTheRunKeyOnlyAPendingCopyWithinTheLimitRuns) {
    struct Case {
        const char* status;
        const char* failedCounts;
        const char* switchShown;
    };
    const Case cases[] = {{"0", "0", "status=0, isAppend=0"}, {"1", "6", "status=1, isAppend=1"}};
    rig.Publish(oneFile("bin\\a.dll", "a"), {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        rig.WriteUpgradeIni({{"Status", c.status}, {"FailedCounts", c.failedCounts}});
        rig.Server().clearRequests();
        const std::string logBefore = rig.Log();
        run({"/startfromrunkey"});
        const std::string log = rig.Log().substr(logBefore.size());
        EXPECT_TRUE(contains(log, "----------- ZelmUpdate begin -----------")) << log;
        EXPECT_TRUE(contains(log, "Command line parameter is /STARTFROMRUNKEY, " + std::string(c.switchShown))) << log;
        EXPECT_TRUE(contains(log, "----------- ZelmUpdate end -------------")) << log;
        EXPECT_FALSE(contains(log, "Read the User.Config")) << log;
        EXPECT_EQ(rig.Server().requestCount(), 0u);
        EXPECT_EQ(rig.Record("Status"), c.status);
    }
}

TEST_F(Program, AFailedCopyRestoresWhatWasReplacedAndCountsTheDay) {
    ListBuilder list;
    for (int i = 1; i <= 5; ++i) {
        rig.Write("bin/f" + std::to_string(i), "old " + std::to_string(i));
        list.File("bin\\f" + std::to_string(i), "new " + std::to_string(i));
    }
    rig.Publish(list);
    rig.WriteUpgradeIni();
    run();
    ASSERT_EQ(rig.Record("Status"), "1");
    // The third target became a folder with something in it: no file goes there.
    fs::remove(rig.Path("bin/f3"));
    rig.Write("bin/f3/inner", "inner");
    // An interrupted copy run left the backup of f2: it holds f2 as it was
    // before the update, so it is never overwritten, and it is what the
    // rollback restores.
    rig.Write("bin/f2.bak.zelm", "original 2");

    run({"/STARTFROMRUNKEY"});
    EXPECT_EQ(rig.Read("bin/f1"), "old 1");
    EXPECT_EQ(rig.Read("bin/f2"), "original 2");
    EXPECT_EQ(rig.Read("bin/f3/inner"), "inner");
    EXPECT_EQ(rig.Read("bin/f4"), "old 4");
    EXPECT_EQ(rig.Read("bin/f5"), "old 5");
    for (const char* f : {"bin/f1.bak.zelm", "bin/f2.bak.zelm", "bin/f4.bak.zelm", "bin/f5.bak.zelm"})
        EXPECT_FALSE(present(rig.Path(f))) << f;
    EXPECT_EQ(rig.Record("Status"), "1");
    EXPECT_EQ(rig.Record("FailedCounts"), "1");
    EXPECT_TRUE(contains(rig.Log(), "-- Rollback"));
}

TEST_F(Program, AFileTimeThatCannotBeSetIsLoggedAndTheCopyGoesOn) {
    rig.Write("bin/a.dll", "old a");
    ListBuilder list;
    list.File("bin\\a.dll", "new a").lastModifyDate = "yesterday";
    rig.Publish(list);
    rig.WriteUpgradeIni();
    run();
    run({"/STARTFROMRUNKEY"});
    EXPECT_EQ(rig.Read("bin/a.dll"), "new a");
    EXPECT_EQ(rig.Record("Status"), "31");
    EXPECT_TRUE(
        contains(rig.Log(), "Set the time(yesterday) of the file(" + rig.Path("bin/a.dll").string() + ") failed!"));
}

// While a spreadsheet program that loaded a file of the installation (as
// one with the terminal's add-in does) runs, nothing is replaced; asked to
// wait for it, the copy run waits no longer than its limit. A spreadsheet
// that uses nothing of the installation holds nothing.
TEST_F(Program, TheSpreadsheetProgramHoldsTheCopyForABoundedTime) {
    rig.Write("bin/a.dll", "old a");
    rig.Publish(oneFile("bin\\a.dll", "new a"));
    rig.WriteUpgradeIni();
    run();
    ASSERT_EQ(rig.Record("Status"), "1");
    auto startSpreadsheet = [](const fs::path& program) {
        fs::create_directories(program.parent_path());
        fs::copy_file("/bin/sleep", program);
        pid_t pid = 0;
        std::string file = program.string();
        std::string seconds = "60";
        char* argv[] = {file.data(), seconds.data(), nullptr};
        EXPECT_EQ(::posix_spawn(&pid, file.c_str(), nullptr, nullptr, argv, environ), 0);
        return pid;
    };
    auto stop = [](pid_t pid) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    };
    const pid_t holding = startSpreadsheet(rig.Path("office/EXCEL.EXE"));
    for (const char* word : {"/STARTFROMRUNKEY", "/RAVOVUVIZ"}) {
        SCOPED_TRACE(word);
        const std::string logBefore = rig.Log();
        run({word});
        const std::string log = rig.Log().substr(logBefore.size());
        EXPECT_TRUE(contains(log, "--The excel process(EXCEL.EXE) has running, exit")) << log;
        EXPECT_EQ(rig.Read("bin/a.dll"), "old a");
        EXPECT_EQ(rig.Record("Status"), "1");
    }
    stop(holding);
    const pid_t other = startSpreadsheet(rig.Tmp().path() / "office" / "EXCEL.EXE");
    run({"/RAVOVUVIZ"});
    stop(other);
    EXPECT_EQ(rig.Read("bin/a.dll"), "new a");
    EXPECT_EQ(rig.Record("Status"), "31");
}

// A task that failed and cannot be started again ends the download instead
// of waiting for an end that never comes.
TEST_F(Program, AResumeThatCannotStartFailsTheDownloadAtOnce) {
    rig.Publish(oneFile("bin\\a.dll", "new a"));
    std::atomic<bool> failStarts{false};
    rig.Server().on("GET", "/Zelmnet/img/bin/a.dll.bz2", [&](const testkit::HttpRequest&) {
        failStarts = true;
        return testkit::httpAnswer(503, "busy");
    });
    rig.WriteUpgradeIni();
    rig.ApplyToProcess();
    LevelLog log;
    LoggingUi ui(log);
    {
        CZelmUpdateApp app(rig.InProcessPaths(), log, ui);
        app.SetDownloadThreadStarter([&](std::function<void()> body) {
            if (failStarts)
                throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
            return std::thread(std::move(body));
        });
        app.InitInstance();
    }
    rig.RestoreProcess();
    EXPECT_TRUE(contains(rig.Log(), "Resume task node failed!")) << rig.Log();
    EXPECT_EQ(rig.Record("Status"), "2");
}

TEST_F(Program, AStagedFileChangedAfterTheDownloadIsNeverInstalled) {
    rig.Write("bin/a.dll", "old a");
    rig.Write("bin/b.dll", "old b");
    ListBuilder list;
    list.File("bin\\a.dll", "new a");
    list.File("bin\\b.dll", "new b");
    rig.Publish(list);
    rig.WriteUpgradeIni();
    run();
    ASSERT_EQ(rig.Record("Status"), "1");
    rig.Write("upgrade/bin/b.dll", "evil!");

    run({"/STARTFROMRUNKEY"});
    EXPECT_EQ(rig.Read("bin/a.dll"), "old a");
    EXPECT_EQ(rig.Read("bin/b.dll"), "old b");
    EXPECT_EQ(rig.Record("Status"), "2");
    EXPECT_EQ(rig.Record("FailedCounts"), "1");
    EXPECT_TRUE(contains(rig.Log(), "The staged file(" + rig.Path("upgrade/bin/b.dll").string()));
}

// The copy run trusts nothing the download run left without checking it
// against the signed list again.
TEST(ProgramCopyChecks, AReferenceFileAskingForMoreThanTheListAllowsIsRefused) {
    struct Case {
        const char* name;
        std::string reference;  // replaces referenceFile.xml after the download run
    };
    const std::string copyA = "<copyFiles><file>bin\\a.dll</file></copyFiles>";
    const Case cases[] = {
        {"unreadable", "garbage"},
        {"a file the list does not name",
         "<referenceFile><copyFiles><file>bin\\a.dll</file>"
         "<file>bin\\Tarsk</file></copyFiles></referenceFile>"},
        {"a delete outside a deletable folder",
         "<referenceFile>" + copyA + "<deleteFiles><file>bin\\Tarsk</file></deleteFiles></referenceFile>"},
        {"a delete of a listed file",
         "<referenceFile>" + copyA + "<deleteFiles><file>data\\listed.txt</file></deleteFiles></referenceFile>"},
        {"a delete below a deletable folder",
         "<referenceFile>" + copyA + "<deleteFiles><file>data\\x\\y.txt</file></deleteFiles></referenceFile>"},
        {"a shortcut elsewhere",
         "<referenceFile>" + copyA +
             "<shortcuts><create fileName=\"/tmp/Term.desktop\" path=\"bin\\Tarsk\" icon=\"bin\\Tarsk\"/>"
             "</shortcuts></referenceFile>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UpdaterRig rig;
        rig.Write("bin/a.dll", "old a");
        rig.Write("data/x/y.txt", "y");
        ListBuilder list;
        list.Dir("data", "true");
        list.File("bin\\a.dll", "new a");
        list.File("data\\listed.txt", "listed");
        rig.Publish(list);
        rig.WriteUpgradeIni();
        ASSERT_TRUE(rig.Run().finished);
        ASSERT_EQ(rig.Record("Status"), "1");
        const std::string tarsk = rig.Read("bin/Tarsk");
        rig.Write("upgrade/referenceFile.xml", c.reference);
        ASSERT_TRUE(rig.Run({"/STARTFROMRUNKEY"}).finished);
        EXPECT_EQ(rig.Record("Status"), "2");
        EXPECT_EQ(rig.Read("bin/a.dll"), "old a");
        EXPECT_EQ(rig.Read("bin/Tarsk"), tarsk);
        EXPECT_EQ(rig.Read("data/x/y.txt"), "y");
        EXPECT_FALSE(present(rig.Path("data/listed.txt")));
    }
}

TEST_F(Program, AnUnsignedInstalledListCountsAsAbsent) {
    rig.Write("bin/a.dll", "not what the lists say");
    ListBuilder installed;
    installed.File("bin\\a.dll", "a");
    rig.Write("upgrade/__sysfilelist_2.local.xml", installed.Xml());
    ListBuilder offered;
    offered.Serial("2");
    offered.File("bin\\a.dll", "a");
    rig.Publish(offered);
    rig.WriteUpgradeIni();
    run();
    EXPECT_FALSE(rig.RequestsFor("bin/a.dll.bz2").empty());
    EXPECT_EQ(rig.Record("Status"), "1");
}

TEST_F(Program, ReservedCharactersInPathsTravelEncoded) {
    rig.Write("bin/a b#1.dll", "old");
    rig.Publish(oneFile("bin\\a b#1.dll", "new"));
    rig.WriteUpgradeIni();
    run();
    EXPECT_FALSE(rig.RequestsFor("bin/a b#1.dll.bz2").empty());
    EXPECT_EQ(rig.Read("upgrade/bin/a b#1.dll"), "new");
    EXPECT_EQ(rig.Record("Status"), "1");
}

TEST_F(Program, AWrongMd5DropsTheFileAndStopsTheDownloads) {
    ListBuilder list;
    list.File("bin\\a.dll", "new a").md5 = Md5Upper("something else");
    list.File("bin\\b.dll", "new b");
    rig.Publish(list);
    rig.WriteUpgradeIni();
    run();
    EXPECT_TRUE(contains(rig.Log(), "MD5 is not the same"));
    EXPECT_FALSE(present(rig.Path("upgrade/bin/a.dll")));
    EXPECT_FALSE(present(rig.Path("upgrade/bin/a.dll.bz2")));
    EXPECT_FALSE(present(rig.Path("upgrade/__sysfilelist_2.servers_RenameFile.xml")));
    EXPECT_TRUE(rig.RequestsFor("bin/b.dll.bz2").empty());
    EXPECT_EQ(rig.Record("Status"), "2");
}

// Whatever is wrong with a list, nothing of it is installed and nothing
// outside the installation is touched.
TEST(ProgramRefusals, NothingOfARefusedListIsActedOn) {
    using SetUp = std::function<void(UpdaterRig&, ListBuilder&)>;
    struct Case {
        const char* name;
        SetUp setUp;
        std::string why;  // the refusal's line in the run log
        std::optional<std::string> signature = std::nullopt;
    };
    auto badPath = [](const char* path) -> SetUp {
        return [path](UpdaterRig&, ListBuilder& l) { l.File(path, "evil"); };
    };
    auto installed = [](const char* serial) -> SetUp {
        return [serial](UpdaterRig& rig, ListBuilder& l) {
            rig.InstallLocalList(ListBuilder().Serial("5"));
            l.Serial(serial);
        };
    };
    const std::string badSignature = "The signature of the list(";
    const std::string badSerial = "is not above the installed list's(5)";
    const std::string badFile = "The size or SHA-256 of the file(bin\\c.dll) is not the same";
    const Case cases[] = {
        {"bad signature", {}, badSignature, std::string(64, 'x')},
        {"missing signature", {}, badSignature, std::string()},
        {"foreign signature", {}, badSignature, SigningKey().Sign("the same list")},
        {"lower serial", installed("4"), badSerial},
        {"equal serial, other bytes", installed("5"), badSerial},
        {"sha256 mismatch", [](UpdaterRig&, ListBuilder& l) { l.File("bin\\c.dll", "c").sha256 = Sha256Hex("d"); },
         badFile},
        {"size mismatch", [](UpdaterRig&, ListBuilder& l) { l.File("bin\\c.dll", "c").size = "2"; }, badFile},
        {"parent path", badPath("..\\..\\x"), "The path(..\\..\\x) in the list is refused!"},
        {"absolute path", badPath("/etc/x"), "The path(/etc/x) in the list is refused!"},
        {"drive", badPath("C:\\x"), "The path(C:\\x) in the list is refused!"},
        {"own folder", badPath("upgrade\\upgrade.ini"), "The path(upgrade\\upgrade.ini) in the list is refused!"},
        {"linked folder",
         [](UpdaterRig& rig, ListBuilder& l) {
             fs::create_directory_symlink(rig.Tmp().path() / "outside", rig.Path("linked"));
             l.File("linked\\x", "evil");
         },
         "The path(linked\\x) in the list is refused!"},
        {"deletable parent", [](UpdaterRig&, ListBuilder& l) { l.Dir("..", "true"); },
         "The path(..) in the list is refused!"},
        {"http server",
         [](UpdaterRig& rig, ListBuilder&) {
             platform::IniFile ini(rig.UserDir() / "upgrade" / "upgrade.ini");
             ini.load();
             ini.writeString("Servers", "RemoteUpgradeServer",
                             "http://127.0.0.1:" + std::to_string(rig.Server().port()));
             ini.save();
         },
         "is refused: https only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UpdaterRig rig;
        rig.Tmp().write("x", "sentinel");
        rig.Tmp().write("outside/x", "sentinel");
        rig.Write("bin/a.dll", "old a");
        rig.WriteUpgradeIni();
        ListBuilder list;
        list.Serial("3");
        list.File("bin\\a.dll", "new a");
        if (c.setUp)
            c.setUp(rig, list);
        rig.Publish(list, c.signature);
        const ProgramRun r = rig.Run();
        ASSERT_TRUE(r.finished);
        EXPECT_TRUE(contains(rig.Log(), c.why)) << rig.Log();
        EXPECT_EQ(rig.Record("Status"), "2");
        EXPECT_EQ(rig.Read("bin/a.dll"), "old a");
        EXPECT_EQ(rig.Tmp().read("x"), "sentinel");
        EXPECT_EQ(rig.Tmp().read("outside/x"), "sentinel");
        EXPECT_FALSE(present(rig.Path("upgrade/referenceFile.xml")));
    }
}

TEST_F(Program, TheInstalledListIsMatchedByNameIgnoringCase) {
    rig.Write("bin/a.dll", "not what either list says");
    ListBuilder installed;
    installed.Serial("1");
    installed.File("BIN\\A.DLL", "a");
    installed.File("bin\\b.dll", "old b");
    rig.InstallLocalList(installed);
    ListBuilder offered;
    offered.Serial("2");
    offered.File("bin\\a.dll", "a");
    offered.File("bin\\b.dll", "new b");
    rig.Publish(offered);
    rig.WriteUpgradeIni();
    run();
    EXPECT_TRUE(rig.RequestsFor("bin/a.dll.bz2").empty());
    EXPECT_FALSE(rig.RequestsFor("bin/b.dll.bz2").empty());
    EXPECT_EQ(rig.Record("Status"), "1");
}

TEST_F(Program, WithoutAnInstalledListALowerCaseDigestFetchesEveryPresentFile) {
    rig.Write("bin/a.dll", "a");
    rig.Write("bin/b.dll", "b");
    ListBuilder list;
    for (const char* name : {"a", "b"}) {
        ListedFile& f = list.File(std::string("bin\\") + name + ".dll", name);
        for (char& ch : f.md5)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    rig.Publish(list);
    rig.WriteUpgradeIni();
    run();
    const std::string log = rig.Log();
    EXPECT_TRUE(contains(log, "The num of download file is 2")) << log;
    EXPECT_TRUE(contains(log, "i = 1, file = bin\\a.dll")) << log;
    EXPECT_TRUE(contains(log, "i = 2, file = bin\\b.dll")) << log;
}

TEST_F(Program, ADroppedRunResumesWhereItStopped) {
    const std::string big = noise(400000);
    const std::string packed = Bzip2(big);
    ListBuilder list;
    list.File("bin\\big.dll", big);
    rig.Publish(list);
    rig.ServeFile("bin/big.dll.bz2", packed, 150000);
    rig.WriteUpgradeIni();
    const int pid = rig.Spawn();
    // Dropped once some of the file is on disk.
    auto partBytes = [&] {
        std::uintmax_t most = 0;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(rig.UpgradeDir(), ec))
            if (e.path().filename().string().ends_with("_cZelmUpdate")) {
                // A part file that went meanwhile has no size (nor the error value as one).
                const std::uintmax_t size = e.file_size(ec);
                if (!ec)
                    most = std::max(most, size);
            }
        return most;
    };
    ASSERT_TRUE(testkit::waitFor([&] { return partBytes() >= 150000; }));
    ::kill(pid, SIGKILL);
    rig.Wait(pid);

    rig.ServeFile("bin/big.dll.bz2", packed);
    rig.Server().clearRequests();
    run();
    EXPECT_EQ(rig.Record("Status"), "1");
    EXPECT_EQ(rig.Read("upgrade/bin/big.dll"), big);
    bool resumed = false;
    for (const auto& r : rig.RequestsFor("bin/big.dll.bz2"))
        resumed = resumed || r.header("Range").starts_with("bytes=150000-");
    EXPECT_TRUE(resumed) << rig.Log();
}

TEST_F(Program, TheFailureReportGoesOncePerStreak) {
    const int today = systemLocalTime()->day;
    rig.Publish(oneFile("bin\\a.dll", "a"), std::string(64, 'x'));  // every download run fails
    rig.WriteUpgradeIni(
        {{"Status", "2"}, {"FailedCounts", "6"}, {"FailedReferenceNum", "6"}, {"FailedDay", std::to_string(today)}});
    run();
    auto reports = rig.ReportRequests();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(contains(reports[0].body, "<updateStatus>0</updateStatus>")) << reports[0].body;
    EXPECT_EQ(rig.Record("FailedReferenceNum"), "16");
    EXPECT_EQ(rig.Record("FailedCounts"), "6");
    EXPECT_TRUE(contains(rig.Log(), "Dialog 132(Address: www.term.test) taken as confirmed"));

    // Another day: the failure is counted, but this streak was reported.
    rig.SetRecord("FailedDay", std::to_string(today % 28 + 1));
    run();
    EXPECT_EQ(rig.ReportRequests().size(), 1u);
    EXPECT_EQ(rig.Record("FailedCounts"), "7");
    EXPECT_EQ(rig.Record("FailedReferenceNum"), "17");
}

TEST_F(Program, AnUpgradeFolderOthersMayWriteStopsTheRun) {
    rig.Publish(oneFile("bin\\a.dll", "a"));
    rig.WriteUpgradeIni();
    fs::create_directory(rig.UpgradeDir());
    ::chmod(rig.UpgradeDir().c_str(), 0770);
    run();
    EXPECT_TRUE(contains(rig.Log(), "The installation " + rig.Root().string() + " is not writable by this user"));
    EXPECT_EQ(rig.Record("Status"), "0");
    EXPECT_EQ(rig.Server().requestCount(), 0u);
}

TEST_F(Program, ASecondInstanceEndsWithoutAWord) {
    rig.Publish(oneFile("bin\\a.dll", "a"));
    rig.WriteUpgradeIni();
    rig.ApplyToProcess();
    platform::ipc::NamedMutex first(CZelmUpdateApp::InstanceMutexName(rig.Path("bin/ZelmUpdate")));
    ASSERT_TRUE(first.tryLock());
    rig.RestoreProcess();
    run();
    EXPECT_EQ(rig.Log(), "");
    EXPECT_EQ(rig.Server().requestCount(), 0u);
    EXPECT_EQ(rig.Record("Status"), "0");
}

}  // namespace
