/*
 * Runs whole upgrades through TZrUpgradeManager, with the rig as server and installation and a
 * ScriptedUi that gives the user's answers. A test writes the ini and perhaps a user
 * configuration, may save a list as the installed one, publishes a list, and then calls
 * runUpgrade, which loads the settings, so they must be written before it. Afterwards it checks
 * the files, the message boxes, the progress values, the requests and the log. Tests of refused or
 * failed runs check above all that the installed files are as they were.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <memory>
#include <thread>

#include "session/ZrUserConfig.h"
#include "testkit/Paths.h"
#include "testkit/WaitFor.h"
#include "upgrader/UpgradeManager.h"
#include "upgrader/tests/UpgradeRig.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace upgrader;
using upgrader::testing::ScriptedUi;
using upgrader::testing::UpgradeList;
using upgrader::testing::UpgradeRig;
using namespace std::chrono_literals;

namespace {

// Asked once after a successful forced run, and not at all after an unforced one.
constexpr const char* kStatusPage = "/CustomerServiceWeb/UpgradeStatusUpdater.aspx";

// A run can fail by returning false or by throwing. The error text keeps the second kind visible
// in the test's output.
struct RunResult {
    bool result = false;
    std::string error;
};

// LoadSettings stands outside the try block, so an exception there fails the test and is not taken
// for a refused upgrade.
RunResult runUpgrade(UpgradeRig& rig, ScriptedUi& ui, int closeRounds = 50) {
    TZrUpgradeManager m(rig.Folders(), rig.Settings(), ui);
    m.SetCloseRounds(closeRounds);
    m.LoadSettings();
    RunResult r;
    try {
        r.result = m.RunUpgrade();
    } catch (const std::exception& e) {
        r.error = e.what();
    }
    return r;
}

bool contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

// One packed and one plain file: the first is installed without its .bz2 ending as bin/a.so, the
// second under its own name.
UpgradeList twoFiles() {
    UpgradeList list;
    list.Serial("5");
    list.File("bin\\a.so.bz2", "new a");
    list.File("etc\\b.ini", "new b");
    return list;
}

// A process of ours, killed and reaped when the test ends.
class Child {
public:
    // The collected pointers refer to the strings in argv, which is taken by value and lives until
    // posix_spawn has returned. The list has to end with a null pointer.
    explicit Child(std::vector<std::string> argv) {
        std::vector<char*> args;
        for (auto& a : argv)
            args.push_back(a.data());
        args.push_back(nullptr);
        // A failed start leaves -1, which the destructor tests for: kill with -1 would signal
        // every process this user may signal.
        if (::posix_spawn(&pid_, args[0], nullptr, nullptr, args.data(), environ) != 0)
            pid_ = -1;
    }
    // A child that was already reaped is left alone, because the system may have given its id to
    // another process by then.
    ~Child() {
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    // Polls without blocking until the child has ended or the time is up. Success also reaps the
    // child, which is noted for the destructor.
    bool Exited(std::chrono::milliseconds within) {
        int status = 0;
        reaped_ = testkit::waitFor([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; }, within);
        return reaped_;
    }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
};

}  // namespace

TEST(Manager, AnUnchangedListEndsAtTwentyWithoutAQuestion) {
    UpgradeRig rig;
    // The run must not be forced, since a forced run drops the saved list and would find both
    // files changed.
    rig.WriteUpgradeIni({{"UpgradeInfo/IsForceUpgrade", "0"}});
    const UpgradeList list = twoFiles();
    rig.Publish(list);
    rig.SaveAsInstalled(list);
    ScriptedUi ui;
    const RunResult r = runUpgrade(rig, ui);
    EXPECT_FALSE(r.result);
    // 20 is the last value reported: the lists match, so no download or copy follows, and no
    // packed file is requested.
    EXPECT_EQ(ui.Progresses(), (std::vector<int>{10, 20}));
    EXPECT_TRUE(ui.Boxes().empty());
    EXPECT_TRUE(rig.RequestsFor("bin/a.so.bz2").empty());
}

TEST(Manager, OnlyZlupAndEmptyFilesChangedSavesTheListAndReportsWhenForced) {
    UpgradeRig rig;
    rig.WriteUpgradeIni({{"UpgradeInfo/UserID", "a&b c"}});
    UpgradeList list;
    // Names beginning with zlup, in any case, and empty files give nothing to download, so the run
    // asks no question. It still succeeds and saves the list.
    list.File("bin\\zlupdate.bin", "tool");
    list.File("bin\\ZLUP2.dll.bz2", "tool");
    list.File("etc\\empty.txt", "");
    rig.Publish(list);
    ScriptedUi ui;
    const RunResult r = runUpgrade(rig, ui);
    EXPECT_TRUE(r.result) << r.error;
    EXPECT_TRUE(ui.Boxes().empty());
    EXPECT_EQ(ui.Progresses().back(), 100);
    // The list is stored byte for byte as it was served, since the signature saved beside it
    // covers exactly those bytes.
    EXPECT_EQ(rig.Read("upgrade/__sysfilelist.xml"), list.Xml());
    EXPECT_EQ(rig.Read("upgrade/__sysfilelist.xml.sig"), rig.Key().Sign(list.Xml()));
    const auto status = rig.RequestsFor(kStatusPage);
    ASSERT_EQ(status.size(), 1u);
    // The ampersand and the blank of the user id must be escaped; left as it is, the ampersand
    // would start a new parameter and cut the id to "a".
    EXPECT_TRUE(contains(status[0].target, "?userid=a%26b%20c&status=0&{")) << status[0].target;
    EXPECT_FALSE(rig.Exists("bin/zlupdate.bin"));
}

TEST(Manager, AFullRunAsksWithTheSizeDownloadsChecksAndInstalls) {
    UpgradeRig rig;
    rig.WriteUpgradeIni({{"UpgradeInfo/IsForceUpgrade", "0"}});
    // The question appears only if the user has not turned it off; without a User.Config the
    // default is not to ask.
    rig.WriteUserConfig(/*dontAskAgain=*/false);
    // An existing file makes the copy replace something, so the check further down can show that
    // no .bak.zelm file remains after success.
    rig.Write("etc/b.ini", "old b");
    const UpgradeList list = twoFiles();
    rig.Publish(list);
    ScriptedUi ui;
    const RunResult r = runUpgrade(rig, ui);
    ASSERT_TRUE(r.result) << r.error << rig.Log();
    const auto boxes = ui.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].buttons, kButtonsQuestion);
    // The question names the bytes to be transferred: the packed size of a.so.bz2 as served, plus
    // the 5 bytes of "new b".
    const std::size_t total = UpgradeList::Served(list.Files()[0]).size() + 5;
    EXPECT_EQ(boxes[0].text,
              "系统有新版需要升级，需下载" + SizeText(static_cast<std::int64_t>(total)) + "的文件，您是否立即升级？");
    EXPECT_EQ(rig.Read("bin/a.so"), "new a");
    EXPECT_FALSE(rig.Exists("bin/a.so.bz2"));
    EXPECT_EQ(rig.Read("etc/b.ini"), "new b");
    EXPECT_FALSE(rig.Exists("etc/b.ini.bak.zelm"));
    // The installed file carries the date from the list and not the time of the copy.
    EXPECT_EQ(GetFileDate(rig.Root() / "bin" / "a.so"), ParseListDate("2011-08-12 09:05:30"));
    EXPECT_EQ(rig.Read("upgrade/__sysfilelist.xml"), list.Xml());
    const auto p = ui.Progresses();
    EXPECT_NE(std::find(p.begin(), p.end(), 40), p.end());
    EXPECT_NE(std::find(p.begin(), p.end(), 90), p.end());
    // Progress must not go backwards on its way through 40 and 90 to 100.
    EXPECT_TRUE(std::is_sorted(p.begin(), p.end()));
    EXPECT_EQ(p.back(), 100);
    EXPECT_TRUE(rig.RequestsFor(kStatusPage).empty());

    // A refusal of the question ends the run before any download.
    UpgradeList next = twoFiles();
    next.Serial("6");
    // The first run has installed the other two files, so a new one is needed for the question to
    // come up again.
    next.File("bin\\c.dll", "c");
    rig.Publish(next);
    // Forgets the requests of the first run, so the check below sees the second run alone.
    rig.Server().clearRequests();
    ScriptedUi refusing;
    refusing.Answer({mrCancel});
    EXPECT_FALSE(runUpgrade(rig, refusing).result);
    EXPECT_TRUE(rig.RequestsFor("bin/c.dll").empty());
    EXPECT_FALSE(rig.Exists("bin/c.dll"));
}

TEST(Manager, AWrongSha256IsADownloadErrorAndCopiesNothing) {
    UpgradeRig rig;
    rig.WriteUpgradeIni();
    UpgradeList list = twoFiles();
    // The hash given cannot match the content "c". The two other files are good and must still not
    // be installed: copying starts only when all downloads have passed their checks.
    list.File("bin\\c.dll", "c").sha256 = std::string(64, '0');
    rig.Publish(list);
    ScriptedUi ui;
    EXPECT_FALSE(runUpgrade(rig, ui).result);
    const auto boxes = ui.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].buttons, kButtonsError);
    EXPECT_EQ(boxes[0].text, "下载文件bin\\c.dll失败：文件HASH值不一致");
    EXPECT_FALSE(rig.Exists("bin/a.so"));
    EXPECT_FALSE(rig.Exists("upgrade/bin/c.dll"));
    // The list is not saved after a failure, so the files do not count as installed.
    EXPECT_FALSE(rig.Exists("upgrade/__sysfilelist.xml"));
    EXPECT_NE(rig.Log().find("下载文件bin\\c.dll失败：文件HASH值不一致"), std::string::npos);
}

TEST(Manager, AFailedCopyRestoresEveryEarlierFileAndKeepsTheSavedList) {
    UpgradeRig rig;
    rig.WriteUpgradeIni({{"UpgradeInfo/IsForceUpgrade", "0"}});
    // Built in a lambda so that the finished list can be const; it is compared at the end with the
    // file on disk.
    const UpgradeList old = [] {
        UpgradeList l;
        l.File("etc\\keep.txt", "kept");
        return l;
    }();
    rig.SaveAsInstalled(old);
    rig.Write("bin/a.so", "old a");
    // The folder with a file in it stands where etc/b.ini should go, so the copy of the last
    // listed file fails after the first two.
    rig.Write("etc/b.ini/inside", "a folder where a file should go");
    UpgradeList list;
    list.Serial("2");
    list.File("bin\\a.so.bz2", "new a");
    list.File("bin\\new.so", "brand new");
    list.File("etc\\b.ini", "new b");
    rig.Publish(list);
    ScriptedUi ui;
    EXPECT_FALSE(runUpgrade(rig, ui).result);
    const auto boxes = ui.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].buttons, kButtonsError);
    EXPECT_EQ(boxes[0].text, (rig.Root() / "etc" / "b.ini").string() +
                                 "未能更新，请您删除文件后重新运行更新程序，否则您的系统可能会运行不正常！\r\n");
    // The rollback differs by file: a.so existed before and gets its old content back, new.so did
    // not and is removed. The backup copy must be gone as well.
    EXPECT_EQ(rig.Read("bin/a.so"), "old a");
    EXPECT_FALSE(rig.Exists("bin/new.so"));
    EXPECT_FALSE(rig.Exists("bin/a.so.bak.zelm"));
    // With the old list still saved, the installation is described as it really is after the
    // rollback.
    EXPECT_EQ(rig.Read("upgrade/__sysfilelist.xml"), old.Xml());
}

TEST(Manager, SignatureSerialAndPathRefusalsChangeNothing) {
    const UpgradeList installed = [] {
        UpgradeList l;
        l.Serial("9");
        l.File("etc\\x.txt", "x");
        return l;
    }();
    UpgradeList older = twoFiles();
    older.Serial("8");
    UpgradeList badPath = twoFiles();
    badPath.Serial("10");
    badPath.File("..\\outside.txt", "evil");
    // Each case breaks one condition and keeps the others good. Without a signature of its own a
    // list is published with a valid one, so the serial and path cases get past the signature
    // check.
    const struct {
        const char* name;
        UpgradeList list;
        std::optional<std::string> signature;
        const char* logged;
    } cases[] = {
        {"unsigned", twoFiles(), std::string(64, 'x'), "The signature of the list is not valid"},
        {"older serial", older, std::nullopt, "is below the installed 9"},
        {"path outside", badPath, std::nullopt, "bad file path:..\\outside.txt"},
    };
    for (const auto& c : cases) {
        // A fresh rig per case, so files, log and requests of one case cannot influence the next.
        UpgradeRig rig;
        rig.WriteUpgradeIni();  // forced: the saved list is dropped, its serial still counts
        rig.SaveAsInstalled(installed);
        rig.Publish(c.list, c.signature);
        ScriptedUi ui;
        const RunResult r = runUpgrade(rig, ui);
        EXPECT_FALSE(r.result) << c.name;
        // A refusal may be logged or thrown, so the expected text is looked for in both places.
        EXPECT_NE((rig.Log() + r.error).find(c.logged), std::string::npos) << c.name << rig.Log() << r.error;
        EXPECT_FALSE(rig.Exists("bin/a.so")) << c.name;
        EXPECT_FALSE(rig.Exists("outside.txt")) << c.name;
        // The refusal comes before any listed file is requested, not just before the copying.
        EXPECT_TRUE(rig.RequestsFor("bin/a.so.bz2").empty()) << c.name;
        EXPECT_TRUE(ui.Boxes().empty()) << c.name;
    }
}

TEST(Manager, TheLocalServerIsProbedFirst) {
    UpgradeRig rig;
    testkit::HttpServer local(rig.Ca());
    local.start();
    const std::string localAddress = "127.0.0.1:" + std::to_string(local.port());
    const UpgradeList list = twoFiles();
    {
        // The right module: the local server serves the run, the user's
        // proxy switched off for it.
        session::TZrUserConfig c;
        // A proxy that is switched on shows that the run goes around it: ProxyInUse is false,
        // while the user's own setting stays enabled.
        c.Proxy.Enabled = true;
        c.Proxy.Host = "127.0.0.1";
        c.Proxy.Port = 9;
        c.Save();
        rig.Publish(list);
        local.answer("GET", "/wsFileList/f.srv",
                     testkit::httpAnswer(200, "<filelist moduleName=\"ZelmUpgradeService\"/>"));
        rig.WriteUpgradeIni({{"Servers/LocalUpgradeServer", localAddress}});
        ScriptedUi ui;
        TZrUpgradeManager m(rig.Folders(), rig.Settings(), ui);
        m.LoadSettings();
        EXPECT_FALSE(m.RunUpgrade());  // the local server has no list
        EXPECT_EQ(m.Server(), localAddress);
        EXPECT_FALSE(m.ProxyInUse());
        EXPECT_TRUE(m.Config().ProxySetting.proxyEnable);
        // Once the probe has chosen the local server, the run stays with it. Its missing list ends
        // the run without turning to the remote server.
        EXPECT_TRUE(rig.RequestsFor("__sysfilelist.xml.bz2").empty());
        // The second part has to reach the remote server directly, so the saved proxy is switched
        // off again.
        c.Proxy.Enabled = false;
        c.Save();
    }
    // Past the limit: the question, whose yes takes the remote server.
    rig.SetSetting("Probe", "Limit", "300");
    testkit::HttpAnswer late = testkit::httpAnswer(200, "<filelist moduleName=\"ZelmUpgradeService\"/>");
    // 20 s against a limit of 300 ms, so the probe runs into its timeout and the user is asked.
    late.delay = 20s;
    local.answer("GET", "/wsFileList/f.srv", late);
    for (const int answer : {mrOk, mrCancel}) {
        ScriptedUi ui;
        ui.Answer({answer});
        TZrUpgradeManager m(rig.Folders(), rig.Settings(), ui);
        m.LoadSettings();
        const bool result = m.RunUpgrade();
        const auto boxes = ui.Boxes();
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes[0].buttons, kButtonsChoice);
        EXPECT_EQ(boxes[0].text, "您本地的服务器" + localAddress +
                                     "无法正常使用，请与我们的服务人员联系，系统将自动从外部服务器更新，请确认！");
        EXPECT_EQ(result, answer == mrOk);
        // After a yes the remote server is in use; after a cancel no server is set and the run
        // returns false.
        EXPECT_EQ(m.Server(), answer == mrOk ? rig.ServerAddress() : "");
    }
    EXPECT_NE(rig.Log().find("您连接本地升级服务器超时！"), std::string::npos);
    EXPECT_NE(rig.Log().find("本地服务器无法使用，取消升级"), std::string::npos);
    local.stop();
}

TEST(Manager, ClosesTheMainProgramInstallsAndRestartsIt) {
    UpgradeRig rig;
    ::setenv("XDG_RUNTIME_DIR", (rig.Root().parent_path() / "run").c_str(), 1);
    rig.WriteUpgradeIni({{"AppInfo/MainApp_ClassName", "TMasterForm"}});
    const fs::path standin = rig.Root() / "bin" / "Tarsk";
    fs::copy_file(testkit::binDir().parent_path() / "tests" / "upgrader_standin_main", standin);
    Child running({standin.string(), "--serve"});
    ASSERT_TRUE(testkit::waitFor([&] { return rig.Exists("bin/standin-args.txt"); }));
    // The first start wrote this file. With it removed, its return further down proves that the
    // program was started again.
    fs::remove(rig.Root() / "bin" / "standin-args.txt");
    const UpgradeList list = twoFiles();
    rig.Publish(list);
    ScriptedUi ui;
    const RunResult r = runUpgrade(rig, ui);
    ASSERT_TRUE(r.result) << r.error << rig.Log();
    // Checks that the old process has really ended, and not just that a new one was started.
    EXPECT_TRUE(running.Exited(5s));
    const auto boxes = ui.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "为了升级文件，即将重新启动主程序！");
    EXPECT_EQ(boxes[0].buttons, kButtonsNotice);
    EXPECT_EQ(rig.Read("bin/a.so"), "new a");
    ASSERT_TRUE(testkit::waitFor([&] { return rig.Exists("bin/standin-args.txt"); }));
    // The restart passes the parameters from the ini.
    EXPECT_EQ(rig.Read("bin/standin-args.txt"), "/autologin\n");
    // The ini forces the upgrade, so the result is reported once.
    EXPECT_EQ(rig.RequestsFor(kStatusPage).size(), 1u);
}

TEST(Manager, RefusingToCloseTheSpreadsheetCopiesNothing) {
    UpgradeRig rig;
    rig.WriteUpgradeIni();
    const fs::path excel = rig.Root().parent_path() / "EXCEL.EXE";
    // A copy of sleep under this name is enough for IsExcelRunning to find it, so no spreadsheet
    // program is needed.
    fs::copy_file("/bin/sleep", excel);
    Child sheet({excel.string(), "60"});
    ASSERT_TRUE(testkit::waitFor([] { return IsExcelRunning(); }));
    // Only a list with an add-in library or sheet asks; other tests' lists hold none.
    UpgradeList list = twoFiles();
    list.File("bin\\Vexla.dll", "add-in");
    rig.Publish(list);
    ScriptedUi ui;
    // The first answer sends the run back to look again; the sheet is still open, so it asks a
    // second time, and the cancel ends the run.
    ui.Answer({mrOk, mrCancel});  // once more, then no
    EXPECT_FALSE(runUpgrade(rig, ui).result);
    const auto boxes = ui.Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "为了升级文件，请您关闭EXCEL！");
    EXPECT_EQ(boxes[1].buttons, kButtonsChoice);
    // Downloading comes before the question, so the file is already in the upgrade folder, but
    // nothing has gone from there to bin.
    EXPECT_TRUE(rig.Exists("upgrade/bin/Vexla.dll"));
    EXPECT_FALSE(rig.Exists("bin/a.so"));
    EXPECT_FALSE(rig.Exists("bin/Vexla.dll"));
    EXPECT_FALSE(rig.Exists("upgrade/__sysfilelist.xml"));
}

TEST(Manager, DoNotUpgradeUnlessForced) {
    UpgradeRig rig;
    rig.WriteUpgradeIni({{"UpgradeInfo/IsForceUpgrade", "0"}});
    rig.WriteUserConfig(true, true, /*doNotSystemUpgrade=*/true);
    rig.Publish(twoFiles());
    ScriptedUi ui;
    EXPECT_FALSE(runUpgrade(rig, ui).result);
    // The run jumps straight to 100 and sends no request, not even for the list. A forced run
    // would ignore this setting.
    EXPECT_EQ(ui.Progresses(), std::vector<int>{100});
    EXPECT_EQ(rig.Server().requestCount(), 0u);
}

TEST(Manager, WithoutUserConfigNothingIsAsked) {
    UpgradeRig rig;
    rig.WriteUpgradeIni({{"UpgradeInfo/IsForceUpgrade", "0"}});
    const UpgradeList list = twoFiles();
    rig.Publish(list);
    ScriptedUi ui;
    const RunResult r = runUpgrade(rig, ui);
    ASSERT_TRUE(r.result) << r.error << rig.Log();
    // Without a User.Config dontAskAgain defaults to true, so an unforced upgrade installs without
    // a question.
    EXPECT_TRUE(ui.Boxes().empty());
    EXPECT_EQ(rig.Read("bin/a.so"), "new a");
    EXPECT_TRUE(rig.RequestsFor(kStatusPage).empty());  // reported only when forced
}

TEST(Manager, AMainProgramThatStaysIsAskedAboutAgainUntilClosedByHand) {
    UpgradeRig rig;
    rig.WriteUpgradeIni();
    const fs::path standin = rig.Root() / "bin" / "Tarsk";
    fs::copy_file(testkit::binDir().parent_path() / "tests" / "upgrader_standin_main", standin);
    rig.SetSetting("Intervals", "ClosePoll", "1");  // 50 rounds: 500 looks, 1 ms apart
    // Held by a pointer so that the test can end the child in the middle of the run.
    auto deaf = std::make_unique<Child>(std::vector<std::string>{standin.string(), "--deaf"});
    ASSERT_TRUE(testkit::waitFor([&] { return rig.Exists("bin/standin-args.txt"); }));
    rig.Publish(twoFiles());
    ScriptedUi ui;
    RunResult r;
    // The run keeps asking until the program is gone, so it needs its own thread while the test
    // watches the boxes.
    std::thread run([&] { r = runUpgrade(rig, ui, /*closeRounds=*/1); });
    const std::string byHand = "请您手工关闭您的主程序！";
    auto askedByHand = [&] {
        int n = 0;
        for (const auto& b : ui.Boxes())
            n += b.text == byHand ? 1 : 0;
        return n;
    };
    // Two requests to close by hand show that the run asks again and does not give up after the
    // first one.
    EXPECT_TRUE(testkit::waitFor([&] { return askedByHand() >= 2; }, 20s));
    // While the main program is alive no file may be replaced.
    EXPECT_FALSE(rig.Exists("bin/a.so"));
    // Destroying the child kills and reaps it, so no process entry is left for the run to find.
    deaf.reset();  // closed by hand
    // The result is written by the other thread and may be read only after the join.
    run.join();
    EXPECT_TRUE(r.result) << r.error;
    EXPECT_EQ(ui.Boxes().front().text, "为了升级文件，即将重新启动主程序！");
    EXPECT_EQ(rig.Read("bin/a.so"), "new a");
}
