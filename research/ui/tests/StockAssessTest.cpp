// The assessment window over the real data centre and a research server on
// loopback: rows, the first view chosen, the detail pane's text, the
// requests it sends, the painted marks and stars, and a picture of it.
#include "research/ui/ufrmStockAssess.h"

#include "core/http/UHttpCommIntf.h"
#include "research/data/uZrIQVDataCenterImpl.h"
#include "testkit/HttpServer.h"
#include "testkit/Paths.h"
#include "testkit/WaitFor.h"
#include "testkit/standin/ResearchService.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>

namespace research::ui::test {
namespace {

using namespace std::chrono_literals;
using quotedata::TZrReportItem;
using testkit::standin::orvaneQuery;
using testkit::standin::orvaneQueryValue;
using testkit::standin::orvaneReply;

// id|date|writer|type|title|change|level|price|force|code|rating|time
std::string Record(const std::string& id, const std::string& date, const std::string& writer, const std::string& change,
                   const std::string& force) {
    // The title is built from the writer and the id, so a test can predict it: id R1 by 中信证券 gives
    // 中信证券深度报告R1. Level, price, code, rating and time are the same in every record, so rows differ
    // only by the five arguments.
    return id + "|" + date + "|" + writer + "|研究机构|" + writer + "深度报告" + id + "|" + change + "|2|12.50|" +
           force + "|600000.SH|看涨|0930";
}

// Each test gets its own server and manager. The server's handler and the test body share the
// request log and the prepared replies, both under one mutex.
class StockAssess : public ::testing::Test {
protected:
    void SetUp() override {
        server.on("GET", testkit::standin::kOrvaneWirePath, [this](const testkit::HttpRequest& r) {
            const std::string q = orvaneQuery(r);
            std::string text;
            {
                std::lock_guard<std::mutex> g(lock);
                // Logged before any reply is chosen or delayed, so Count tells that a request has
                // arrived, not that its answer has come back.
                types.push_back(orvaneQueryValue(q, "type"));
                const auto it = replies.find(orvaneQueryValue(q, "type"));
                // A type with no prepared reply leaves the text empty; find is used so that asking
                // does not add an entry to the map.
                if (it != replies.end())
                    text = it->second;
                // The text of a view is made from the id asked for, so id=R2 yields 第R2篇的正文 and a
                // test can tell which view was fetched. This overrides whatever replies holds for
                // 43.
                if (orvaneQueryValue(q, "type") == "43")
                    text = "flag=1&report=第" + orvaneQueryValue(q, "id") + "篇的正文。\n第二段。|a|b|11.00|看平|e";
            }
            testkit::HttpAnswer a =
                testkit::httpAnswer(200, orvaneReply(text, orvaneQueryValue(q, "key")), "application/octet-stream");
            // Read outside the lock, so a test that wants slow answers sets delay before its first
            // request goes out.
            a.delay = delay;
            return a;
        });
        // The handler is in place before the start, and the port is read only after it, so the
        // manager is given the port of the running server.
        server.start();
        TOrvaneEnvironment env;
        env.Comm = zrMake<core::TGlobeCommIntfC>();
        env.Host = "127.0.0.1";
        env.Port = server.port();
        env.UserID = "U";
        env.IsPlovan = [] { return false; };
        env.HasOrvaneRight = [] { return true; };
        env.TradeDate = [] { return ZrPtr<ITradeDate>(); };
        env.HisRadar = [] { return std::string(); };
        manager = std::make_shared<TZrOrvaneManagerImpl>(std::move(env));
        // Three views, newest first, by three different writers. The different writers matter to
        // the target price test, where views of one institution share a row: these still give
        // three rows.
        replies["42"] = "flag=1&type=42&list=" + Record("R1", "20261228", "中信证券", "1", "3") + ";" +
                        Record("R2", "20261220", "国泰君安", "-1", "-1") + ";" +
                        Record("R3", "20261210", "海通证券", "2", "5");
    }
    // The fixture lets go of its client before the server stops. The server must stop while the
    // fixture's members still exist, because the handler uses them through this.
    void TearDown() override {
        manager.reset();
        server.stop();
    }
    TfrmStockAssess::TDeps Deps() {
        TfrmStockAssess::TDeps d;
        d.Manager = manager;
        d.HasRight = [] { return true; };
        d.NameOf = [](const std::string& c) { return c == "600000.SH" ? std::string("浦发银行") : std::string(); };
        // A fixed clock, noon on 30 December 2026, two days after the newest prepared view, keeps
        // results independent of the day the tests run.
        d.Now = [] { return std::chrono::sys_days{std::chrono::year{2026} / 12 / 30} + 12h; };
        return d;
    }
    // Takes the lock itself; the mutex is not recursive, so never call this while holding it.
    int Count(const std::string& type) {
        std::lock_guard<std::mutex> g(lock);
        return static_cast<int>(std::count(types.begin(), types.end(), type));
    }
    // Each turn runs the work queued for the manager's main target, then Qt's events, and only
    // then tests the condition, so an answer and the window changes it causes can both be seen in
    // the same turn. Both queues need pumping, since no event loop runs in these tests.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5s) {
        return testkit::waitFor(
            [&] {
                manager->MainTarget().pumpFor(10ms);
                QApplication::processEvents();
                return done();
            },
            limit);
    }
    // The window is neither shown nor refreshed here: tests either call Refresh to read the
    // server's list or hand rows over with SetDataList.
    std::unique_ptr<TfrmStockAssess> Opened(quotedata::TQVDataType mode) {
        auto w = std::make_unique<TfrmStockAssess>(Deps());
        w->SetShowQuoteData(mode);
        w->SetCurrentDate(0);
        w->SetSecurityID("600000.SH");
        return w;
    }

    testkit::HttpServer server;
    std::mutex lock;
    std::vector<std::string> types;
    // Reply bodies by request type, as they stand before orvaneReply wraps them.
    std::map<std::string, std::string> replies;
    std::chrono::milliseconds delay{0};
    std::shared_ptr<TZrOrvaneManagerImpl> manager;
};

TEST_F(StockAssess, OneSecuritysViewsWithTheFirstViewsText) {
    auto w = Opened(quotedata::dtAssess);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("OrvaneBrevant数据 ：：最新机构观点 - 600000.SH[浦发银行]"));
    w->resize(790, 560);
    w->show();
    w->Refresh();
    ASSERT_TRUE(PumpUntil([&] { return w->Grid()->topLevelItemCount() == 3; }));
    EXPECT_EQ(w->CurrentReportID(), "R1");
    ASSERT_TRUE(PumpUntil([&] { return w->Abstract()->AbstractText().startsWith(QStringLiteral("第R1篇")); }));
    EXPECT_EQ(w->Abstract()->TitleText(), QStringLiteral("中信证券深度报告R1"));
    EXPECT_EQ(w->Abstract()->OrgText(), QStringLiteral("中信证券  2026-12-28"));
    // The list rates every view 看涨, while the text reply carries 看平, so finding 看平 here shows that
    // the previous rating comes from the second request.
    EXPECT_TRUE(w->Abstract()->AssessText().contains(QStringLiteral("【上次评级】 看平")));
    EXPECT_EQ(Count("42"), 1);
    // One text request for three rows: only the chosen view's text is fetched, not that of every
    // row.
    EXPECT_EQ(Count("43"), 1);

    // The same id again sends nothing; a view shown before needs no reply.
    w->SetCurrentReportID("R1");
    w->SetCurrentReportID("R2");
    ASSERT_TRUE(PumpUntil([&] { return w->Abstract()->AbstractText().startsWith(QStringLiteral("第R2篇")); }));
    w->SetCurrentReportID("R1");
    // Checked without pumping first, so the text of R1 must be there at once from what the pane
    // already holds.
    EXPECT_TRUE(w->Abstract()->AbstractText().startsWith(QStringLiteral("第R1篇")));
    QApplication::processEvents();
    // Four selections in all, counting the automatic one, cost two requests: one for R1 and one
    // for R2.
    EXPECT_EQ(Count("43"), 2);
    EXPECT_EQ(w->Abstract()->Held().Count(), 2u);

    const QImage picture = w->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(
        picture.save(QString::fromStdString((testkit::binDir().parent_path() / "research-stock-assess.png").string())));
}

// Pixels of a colour (near enough for smoothed glyphs) inside a rectangle.
int Near(const QImage& AImage, const QRect& ARect, QColor AColour) {
    // A pixel counts when its red, green and blue differences add up to less than 90. Against the
    // orange (255, 172, 89), a pixel of (230, 160, 80) differs by 25 + 12 + 9 = 46 and counts,
    // while white differs by 83 + 166 = 249 and does not. The rectangle must lie inside the image;
    // an empty one gives 0.
    int n = 0;
    for (int y = ARect.top(); y <= ARect.bottom(); ++y)
        for (int x = ARect.left(); x <= ARect.right(); ++x) {
            const QColor c = AImage.pixelColor(x, y);
            if (std::abs(c.red() - AColour.red()) + std::abs(c.green() - AColour.green()) +
                    std::abs(c.blue() - AColour.blue()) <
                90)
                ++n;
        }
    return n;
}

// Institutions and titles sort by pinyin, as the terminal's other lists.
TEST_F(StockAssess, NamesSortByPinyin) {
    auto w = Opened(quotedata::dtAssess);
    std::vector<TZrReportItem> list(3);
    const char* writers[] = {"中信证券", "国泰君安", "安信证券"};
    for (int i = 0; i < 3; ++i) {
        list[i].FRPID = std::string(1, char('A' + i));
        list[i].FRPWriter = writers[i];
        list[i].FRPDate = "20261220";
        list[i].FRPPrice = "10";
    }
    w->SetDataList(list);
    QTreeWidget* grid = w->Grid();
    const int column = AssessColumns(quotedata::dtAssess).Writer;
    grid->sortByColumn(column, Qt::AscendingOrder);
    std::vector<std::string> order;
    for (int i = 0; i < grid->topLevelItemCount(); ++i)
        order.push_back(grid->topLevelItem(i)->text(column).toStdString());
    // The names start with an, guo and zhong. Sorting by code point would give exactly the
    // reverse, 中, 国, 安, which is also the order they were put in, so neither a plain string sort
    // nor no sort can pass.
    EXPECT_EQ(order, (std::vector<std::string>{"安信证券", "国泰君安", "中信证券"}));
}

TEST_F(StockAssess, MarksAndStarsArePainted) {
    auto w = Opened(quotedata::dtTargetPrice);
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("OrvaneBrevant数据 ：：目标价分布")));
    std::vector<TZrReportItem> list(4);
    const char* ids[] = {"A", "B", "C", "D"};
    // One row for each mark: 1 is the red ▲, -1 the green ▼, 2 the ？ on blue and 0 the orange ■.
    const int changes[] = {1, -1, 2, 0};
    const char* forces[] = {"3", "-1", "1", "0"};
    for (int i = 0; i < 4; ++i) {
        list[i].FRPID = ids[i];
        list[i].FRPWriter = std::string("机构") + ids[i];
        list[i].FRPDate = "2026122" + std::to_string(i);
        list[i].FRPAChange = changes[i];
        list[i].FRPForce = forces[i];
        list[i].FRPAssessStr = "看涨";
        list[i].FRPPrice = "10";
    }
    w->SetDataList(list);
    w->resize(790, 560);
    w->show();
    QApplication::processEvents();
    QTreeWidget* grid = w->Grid();
    grid->sortByColumn(1, Qt::AscendingOrder);  // A, B, C, D from the top
    grid->clearSelection();                     // every row on the plain background
    QApplication::processEvents();
    // The viewport is grabbed rather than the whole grid, because item rectangles and section
    // positions are given in viewport coordinates, without the header.
    const QImage image = grid->viewport()->grab().toImage();
    const TAssessColumns c = AssessColumns(quotedata::dtTargetPrice);
    const auto cell = [&](int row, int column) {
        QRect r = grid->visualItemRect(grid->topLevelItem(row));
        const int x = grid->header()->sectionViewportPosition(column);
        // Moving the left edge keeps the right one and so alters the width; the width must
        // therefore be set afterwards.
        r.setLeft(x);
        r.setWidth(grid->header()->sectionSize(column));
        // Clipped to the picture, so a column partly out of view yields fewer pixels instead of
        // reads outside the image.
        return r.intersected(image.rect());
    };
    // The pixel checks below address rows by number, so they mean nothing unless A really is on
    // top.
    ASSERT_EQ(grid->topLevelItem(0)->data(0, Qt::UserRole + 1).toString(), QStringLiteral("A"));
    EXPECT_GT(Near(image, cell(1, c.Change), QColor(0, 128, 0)), 3);   // ▼ green
    EXPECT_GT(Near(image, cell(2, c.Change), QColor(0, 0, 255)), 20);  // ？ on blue
    EXPECT_GT(Near(image, cell(2, c.Change), QColor(255, 255, 255)), 3);
    EXPECT_GT(Near(image, cell(3, c.Change), QColor(255, 172, 89)), 3);  // ■ orange
    EXPECT_GT(Near(image, cell(0, c.Change), QColor(255, 0, 0)), 3);     // ▲ red
    EXPECT_GT(Near(image, cell(0, c.Force), QColor(255, 172, 89)), 10);  // stars
    EXPECT_EQ(Near(image, cell(3, c.Force), QColor(255, 172, 89)), 0);   // none
    // A force of -1 stays in the cell as text.
    EXPECT_EQ(grid->topLevelItem(1)->text(c.Force), QStringLiteral("-1"));

    // Two views of one institution, the newer first: one row.
    list[1].FRPWriter = list[0].FRPWriter;
    // Four items from three institutions now, since B took A's writer.
    w->SetDataList(list);
    EXPECT_EQ(grid->topLevelItemCount(), 3);
}

TEST_F(StockAssess, NoItemsGiveOneNoDataRow) {
    auto w = Opened(quotedata::dtLight);
    w->SetDataList({});
    QTreeWidget* grid = w->Grid();
    ASSERT_EQ(grid->topLevelItemCount(), 1);
    const TAssessColumns c = AssessColumns(quotedata::dtLight);
    EXPECT_EQ(grid->topLevelItem(0)->text(c.Title), QStringLiteral("暂无数据"));
    EXPECT_EQ(grid->topLevelItem(0)->text(c.Type), QString());
    EXPECT_EQ(grid->topLevelItem(0)->text(c.Force), QString());
    // The placeholder row does not count as a view, so no report is current.
    EXPECT_EQ(w->CurrentReportID(), "");
}

TEST_F(StockAssess, RadarViewsChooseTheSecuritysLastRow) {
    auto w = std::make_unique<TfrmStockAssess>(Deps());
    w->SetShowQuoteData(quotedata::dtQuote);
    w->SetCurrentDate(0);
    w->SetSecurityID("600000.SH");
    std::vector<TZrReportItem> list(3);
    const char* codes[] = {"600000.SH", "000001.SZ", "600000.SH"};
    for (int i = 0; i < 3; ++i) {
        list[i].FRPID = "Q" + std::to_string(i);
        list[i].FRPZelmCode = codes[i];
        list[i].FRPTime = "093" + std::to_string(i);
    }
    w->SetDataList(list);
    // Q1 belongs to another code, leaving Q0 and Q2 as candidates; Q0, with the earlier time, is
    // the one chosen.
    EXPECT_EQ(w->CurrentReportID(), "Q0");  // the last walked of 600000.SH
    EXPECT_EQ(w->Grid()->topLevelItemCount(), 3);
    EXPECT_FALSE(w->Grid()->isHidden());
}

TEST_F(StockAssess, AWindowFreedWhileItsRequestIsOutIsNotTold) {
    // Holds the answer back long enough for the window to be destroyed first.
    delay = 300ms;
    auto w = Opened(quotedata::dtAssess);
    w->Refresh();
    const quotedata::TOrvaneWindowHandle handle = w->Handle();
    w.reset();
    EXPECT_TRUE(handle.expired());
    ASSERT_TRUE(PumpUntil([&] { return Count("42") == 1; }));
    // The reply lands in the item; nobody is told, nothing breaks.
    const auto end = std::chrono::steady_clock::now() + 600ms;
    // There is no event to wait for, so the loop runs for a fixed 600 ms, twice the server's
    // delay, to let the late reply arrive while the queues are being pumped.
    while (std::chrono::steady_clock::now() < end) {
        manager->MainTarget().pumpFor(10ms);
        QApplication::processEvents();
    }
    EXPECT_EQ(ShowingStockAssess(), nullptr);
}

TEST_F(StockAssess, TheHookOpensOneWindow) {
    auto windows = std::make_shared<TOrvaneWindowsQt>(Deps());
    manager->SetWindows(windows);
    manager->GetStockAssess("600000.SH", 20261220, quotedata::dtAssess, "国泰君安");
    TfrmStockAssess* w = ShowingStockAssess();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return w->Grid()->topLevelItemCount() == 3; }));
    // The date and institution passed in pick R2; with neither, the first view would be R1.
    EXPECT_EQ(w->CurrentReportID(), "R2");
    manager->GetStockAssess("600000.SH", 0, quotedata::dtAssess, "");
    EXPECT_EQ(ShowingStockAssess(), w);
    w->close();
    QApplication::processEvents();
    // processEvents alone does not carry out deferred deletions when no event loop is running, so
    // they are sent explicitly before checking that the window is gone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ShowingStockAssess(), nullptr);
}

// The target prices' first opening: the share's list is asked for the
// window, whose rows come when the list arrives; the window reused for
// another share reads that share's list.
TEST_F(StockAssess, TargetPricesComeWithTheirList) {
    delay = 100ms;
    auto windows = std::make_shared<TOrvaneWindowsQt>(Deps());
    manager->SetWindows(windows);
    manager->GetStockAssess("600000.SH", 0, quotedata::dtTargetPrice, "");
    // Becomes null if the window is destroyed, which is why the waiting conditions test it before
    // use.
    const QPointer<TfrmStockAssess> w = ShowingStockAssess();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("OrvaneBrevant数据 ：：目标价分布 - 600000.SH")));
    ASSERT_TRUE(PumpUntil([&] { return w && w->Rows().size() == 3; }));
    EXPECT_EQ(w->Grid()->topLevelItemCount(), 3);
    EXPECT_EQ(w->CurrentReportID(), "R1");
    EXPECT_EQ(Count("42"), 1);

    {
        // The server is already running and its handler reads the same map, so the change is made
        // under the lock.
        std::lock_guard<std::mutex> g(lock);
        replies["42"] = "flag=1&type=42&list=" + Record("S1", "20261229", "招商证券", "0", "2");
    }
    manager->GetStockAssess("600036.SH", 0, quotedata::dtTargetPrice, "");
    ASSERT_EQ(ShowingStockAssess(), w.data());
    // One row rather than three tells the new list from the old one still held by the reused
    // window.
    ASSERT_TRUE(PumpUntil([&] { return w && w->Rows().size() == 1; }));
    EXPECT_EQ(w->Rows()[0].FRPID, "S1");
    // One list request for each of the two shares.
    EXPECT_EQ(Count("42"), 2);
    w->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ShowingStockAssess(), nullptr);
}

}  // namespace
}  // namespace research::ui::test
