// The research home page over a loopback update service, the shipped
// transforms and a recording browser page: the day it shows, the day it
// steps back to, the error page, the "!PAGE[" links and Escape.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>

#include <QTimer>

#include <atomic>
#include <chrono>
#include <mutex>

#include "core/contracts/ITradeDate.h"
#include "core/contracts/tests/ContractFakes.h"
#include "core/http/UHttpCommIntf.h"
#include "core/sector/tests/SectorFakes.h"
#include "outside/tools/ZipWriter.h"
#include "platform/file/AtomicFile.h"
#include "platform/paths/Paths.h"
#include "research/ui/ufrmOrvaneHome.h"
#include "testkit/HttpServer.h"
#include "testkit/Paths.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"

namespace research::ui::test {
namespace {

namespace fs = std::filesystem;

class HomeDays : public TZrRefCounted, public ITradeDate {
public:
    std::vector<std::int32_t> days{20240104, 20240103, 20240102};  // latest first
    std::int32_t GetLatestDate() override { return days.front(); }
    void GetLatestDatePeriod(std::int32_t, std::vector<std::int32_t>& AList) override { AList = days; }
    void GetDatePeriod(std::int32_t ADate, std::int32_t ACount, std::vector<std::int32_t>& AList) override {
        AList.clear();
        for (std::int32_t d : days)
            if (d <= ADate && static_cast<std::int32_t>(AList.size()) < ACount)
                AList.push_back(d);
    }
};

std::string HomeLE32(std::size_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

using HomeContext = zrfakes::BasicContext<fakes::Cache, zrfakes::Session>;

class HomePage : public ::testing::Test {
protected:
    void SetUp() override {
        platform::paths::setInstallRoot(testkit::sourceDir());
        platform::paths::setUserDir(dir.path());
        // The update service: the digests and bundles of the days it holds.
        server.on("GET", "/Orvane/FileList.aspx", [this](const testkit::HttpRequest& r) {
            std::lock_guard<std::mutex> g(lock);
            std::vector<std::string> names;
            std::string files = r.queryValue("files");
            for (std::size_t at = 0; !files.empty() && at <= files.size();) {
                const std::size_t end = std::min(files.find(';', at), files.size());
                names.push_back(files.substr(at, end - at));
                at = end + 1;
            }
            std::string body = "888888";
            if (r.queryValue("type") == "1") {
                bundles.push_back(files);
                std::string entries;
                std::size_t n = 0;
                for (const std::string& name : names)
                    if (const auto it = held.find(name); it != held.end()) {
                        const std::string zip = tools::ZipOneEntry(it->second, "f");
                        entries += HomeLE32(name.size()) + name + "1" + HomeLE32(zip.size()) + zip;
                        ++n;
                    }
                body += HomeLE32(n) + entries;
            } else {
                std::string list;
                for (const std::string& name : names)
                    if (held.count(name))
                        list += (list.empty() ? "" : ";") + name + ":00";
                body += HomeLE32(list.size()) + list;
            }
            testkit::HttpAnswer a = testkit::httpAnswer(200, body, "application/octet-stream");
            // A server that never answers the digest list (until it stops).
            if (stall && r.queryValue("type") != "1")
                a.delay = std::chrono::milliseconds(60000);
            return a;
        });
        server.start();
        context->cache = zrMake<fakes::Cache>();
        context->session = zrMake<zrfakes::Session>();
        context->pagr = pagr;
        context->session->servers.push_back({"orvane", "127.0.0.1:" + std::to_string(server.port()), 0, 0});
        context->session->servers.push_back({"updorvanedomain", "/Orvane/FileList.aspx?cfg=orvane", 0, 0});
        context->cache->SetObject("vasko", ZrPtr<IZrUnknown>(static_cast<core::IComm*>(comm.get())));
        context->cache->SetObject("ITradeDate", ZrPtr<IZrUnknown>(static_cast<ITradeDate*>(days.get())));
    }
    void TearDown() override {
        server.stop();
        // What a download left out ends before the communication object goes.
        EXPECT_TRUE(testkit::waitFor([] { return core::TBaseFileDownLoader::RequestsOut() == 0; }));
        platform::paths::setUserDir({});
        platform::paths::setInstallRoot({});
    }
    void Hold(const std::string& ADay, const std::string& ATitle) {
        std::lock_guard<std::mutex> g(lock);
        held[ADay + "\\FileList_6004.xml"] =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><FileList title=\"" + ATitle +
            "\"><Item code=\"600000.SH\" name=\"浦发&lt;银行\" view=\"看涨\"/></FileList>";
        held[ADay + "\\Filedetail_6004.xml"] =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><FileDetail><Item code=\"600000.SH\" "
            "title=\"&lt;script&gt;x()&lt;/script&gt;\"/></FileDetail>";
    }
    std::string Text(const fs::path& AFile) { return platform::file::readFile(AFile, 1 << 20).value_or(""); }
    bool WaitShown(TfrmOrvaneHome& AForm, const fs::path& AFile) {
        return testkit::waitFor([&] {
            QApplication::processEvents();
            return AForm.Shown() == AFile;
        });
    }

    testkit::TempDir dir;
    testkit::HttpServer server;
    std::mutex lock;
    std::map<std::string, std::string> held;
    std::vector<std::string> bundles;
    std::atomic<bool> stall{false};
    ZrPtr<HomeContext> context = zrMake<HomeContext>();
    ZrPtr<zrfakes::EmbeddingPagr> pagr = zrMake<zrfakes::EmbeddingPagr>();
    ZrPtr<core::TGlobeCommIntfC> comm = zrMake<core::TGlobeCommIntfC>();
    ZrPtr<HomeDays> days = zrMake<HomeDays>();
};

TEST_F(HomePage, AMissingLatestDayStepsToTheTradingDayBefore) {
    Hold("20240103", "主力攻略 2024-01-03");
    TfrmOrvaneHome form(context.get());
    EXPECT_EQ(form.CurrentDate(), "20240104");
    EXPECT_EQ(form.MonthDate(), "20240104,20240103,20240102");
    form.show();
    const fs::path page = TfrmOrvaneHome::DayFolder("20240103") / "File_6004.html";
    ASSERT_TRUE(WaitShown(form, page));
    EXPECT_EQ(form.windowTitle().toStdString(), "主力攻略 2024-01-03");
    const std::string html = Text(page);
    EXPECT_NE(html.find("id=\"ifDetail\""), std::string::npos);
    EXPECT_NE(html.find("<div id=dvDetail style=display:none>"), std::string::npos);
    EXPECT_NE(html.find("dstr=\"20240104,20240103,20240102\";fillDate(\"20240103\");"), std::string::npos);
    // A day taller than the window scrolls: nothing switches the body's
    // scrolling off.
    EXPECT_NE(html.find("<body>"), std::string::npos) << html;
    EXPECT_EQ(html.find("scroll=\"no\""), std::string::npos) << html;
    EXPECT_EQ(html.find("overflow:hidden"), std::string::npos) << html;
    // The files' texts stay text.
    EXPECT_NE(html.find("浦发&lt;银行"), std::string::npos);
    EXPECT_EQ(html.find("<script>x()"), std::string::npos);
    ASSERT_EQ(pagr->embedded.size(), 1u);
    EXPECT_EQ(pagr->embedded[0]->navigated.back(), "file://" + page.string());
    EXPECT_EQ(bundles.front(), "");  // the latest day's files are not on the server

    // A link to another day shows it; the value after the comma is not used.
    Hold("20240102", "主力攻略 2024-01-02");
    EXPECT_TRUE(pagr->embedded[0]->navigate("file:///x/!PAGE['20240102',abc]").cancel);
    ASSERT_TRUE(WaitShown(form, TfrmOrvaneHome::DayFolder("20240102") / "File_6004.html"));
    EXPECT_EQ(form.CurrentDate(), "20240102");
    EXPECT_FALSE(pagr->embedded[0]->navigate("file:///x/other.html").cancel);

    // Escape closes the window.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

// The digest list never comes: the window shows at once, the program's loop
// runs, closing and freeing the window returns at once, and the end of the
// download that comes later finds nobody.
TEST_F(HomePage, AStalledDownloadNeverHoldsTheWindow) {
    Hold("20240104", "主力攻略 2024-01-04");
    stall = true;
    const auto started = std::chrono::steady_clock::now();
    auto form = std::make_unique<TfrmOrvaneHome>(context.get());
    form->show();
    ASSERT_TRUE(server.waitForRequests(1));
    bool fired = false;
    QTimer::singleShot(10, [&] { fired = true; });
    ASSERT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents();
        return fired;
    }));
    EXPECT_TRUE(form->Shown().empty());
    EXPECT_TRUE(bundles.empty());
    form->reject();
    form.reset();
    // Well below the digest list's 6 s time-out, which a wait would take.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(3000));
    // The server lets go: the download ends and its notice is dropped.
    stall = false;
    server.stop();
    ASSERT_TRUE(testkit::waitFor([] { return core::TBaseFileDownLoader::RequestsOut() == 0; }));
    QApplication::processEvents();
}

// A day chosen while the previous one's download is out: only the latest
// download's end builds the page.
TEST_F(HomePage, TheLatestDayWins) {
    Hold("20240104", "主力攻略 2024-01-04");
    Hold("20240102", "主力攻略 2024-01-02");
    stall = true;
    TfrmOrvaneHome form(context.get());
    form.show();
    ASSERT_TRUE(server.waitForRequests(1));
    stall = false;
    form.OnRunAction("20240102");
    const fs::path page = TfrmOrvaneHome::DayFolder("20240102") / "File_6004.html";
    ASSERT_TRUE(WaitShown(form, page));
    EXPECT_EQ(form.CurrentDate(), "20240102");
    ASSERT_EQ(pagr->embedded.size(), 1u);
    const std::size_t shown = pagr->embedded[0]->navigated.size();
    // The first day's list, released, builds nothing and counts no miss.
    server.stop();
    ASSERT_TRUE(testkit::waitFor([] { return core::TBaseFileDownLoader::RequestsOut() == 0; }));
    QApplication::processEvents();
    EXPECT_EQ(pagr->embedded[0]->navigated.size(), shown);
    EXPECT_EQ(form.Shown(), page);
    EXPECT_EQ(form.CurrentDate(), "20240102");
}

TEST_F(HomePage, NoDayOnTheServerShowsTheErrorPageWithTheDates) {
    TfrmOrvaneHome form(context.get());
    form.show();
    const fs::path error = TfrmOrvaneHome::DayFolder("20240103") / "error.html";
    ASSERT_TRUE(WaitShown(form, error));
    const std::string html = Text(error);
    EXPECT_NE(html.find("暂无所选交易日的主力攻略"), std::string::npos);
    EXPECT_NE(html.find("dstr=\"20240104,20240103,20240102\";fillDate(\"20240103\");"), std::string::npos);
    // Each user action counts its own misses: the next one steps back again.
    form.OnRunAction("20240103");
    ASSERT_TRUE(WaitShown(form, TfrmOrvaneHome::DayFolder("20240102") / "error.html"));
}

// A list whose transform fails says so in the box "提示"; the day then
// counts as missing.
TEST_F(HomePage, ATransformThatFailsIsToldInABox) {
    Hold("20240104", "主力攻略 2024-01-04");
    {
        std::lock_guard<std::mutex> g(lock);
        held["20240104\\FileList_6004.xml"] = "<FileList><unclosed>";
    }
    TfrmOrvaneHome form(context.get());
    form.show();
    QMessageBox* box = nullptr;
    ASSERT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents();
        for (QMessageBox* b : form.findChildren<QMessageBox*>())
            box = b->isVisible() ? b : box;
        return box != nullptr;
    }));
    EXPECT_EQ(box->windowTitle().toStdString(), "提示");
    EXPECT_EQ(box->text().toStdString().rfind("转换数据更新格式发生错误，错误信息：\r数据文件不是可读的 XML：", 0), 0u)
        << box->text().toStdString();
    box->accept();
    // Missed: the day before is tried.
    ASSERT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents();
        return form.CurrentDate() == "20240103";
    }));
}

TEST(HomePageLinks, TheDayOfAPageLink) {
    EXPECT_EQ(TfrmOrvaneHome::PageAction("file:///a/!PAGE['20240104',x]"), "20240104");
    EXPECT_EQ(TfrmOrvaneHome::PageAction("file:///a/%21page%5B%2720240104%27%5D"), "20240104");
    EXPECT_EQ(TfrmOrvaneHome::PageAction("!PAGE[ 20240105 ]"), "20240105");
    EXPECT_EQ(TfrmOrvaneHome::PageAction("file:///a/b.html"), std::nullopt);
    EXPECT_EQ(TfrmOrvaneHome::PageAction("!PAGE['../../etc',x]"), "../../ETC");
}

}  // namespace
}  // namespace research::ui::test
