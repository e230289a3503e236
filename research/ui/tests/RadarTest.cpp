// The radar's windows over the real data centre, the stand-in research
// service on loopback and a temporary user folder (position.ini): the
// institution filter's ticks, the settings window's switch and stored
// selections, and the notices.
#include "research/ui/ufrmRadar.h"
#include "research/ui/ufrmStockAssess.h"

#include "core/http/UHttpCommIntf.h"
#include "core/infofiles/uZrPositionUtils.h"
#include "platform/paths/Paths.h"
#include "research/data/uZrIQVDataCenterImpl.h"
#include "testkit/HttpServer.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"
#include "testkit/standin/ResearchService.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>

namespace research::ui::test {
namespace {

using testkit::standin::orvaneQuery;
using testkit::standin::orvaneQueryValue;
using testkit::standin::orvaneReply;

class Radar : public ::testing::Test {
protected:
    void SetUp() override {
        platform::paths::setUserDir(dir / "user");
        server.on("GET", testkit::standin::kOrvaneWirePath, [this](const testkit::HttpRequest& r) {
            const std::string q = orvaneQuery(r);
            std::string text;
            const std::string wt = orvaneQueryValue(q, "wt");
            if (wt == "1")  // one entry without level, one with an id that is no number
                text = "flag=1&type=41&list=w=甲研究|12|5;乙研究|34|4;丙研究|35|4;无级别|77;坏编号|x1|3";
            else if (wt == "2")
                text = "flag=1&type=41&list=w=国信|57|0;招商|58|0";
            else if (wt == "3")
                text = "flag=1&type=41&list=w=独立|91|0";
            testkit::HttpAnswer a =
                testkit::httpAnswer(200, orvaneReply(text, orvaneQueryValue(q, "key")), "application/octet-stream");
            a.delay = stall ? std::chrono::milliseconds(60000) : std::chrono::milliseconds(0);
            return a;
        });
        server.start();
        TOrvaneEnvironment env;
        env.Comm = zrMake<core::TGlobeCommIntfC>();
        env.Host = "127.0.0.1";
        env.Port = server.port();
        env.IsPlovan = [] { return false; };
        env.HasOrvaneRight = [] { return true; };
        env.TradeDate = [] { return ZrPtr<ITradeDate>(); };
        env.HisRadar = [] { return std::string(); };
        manager = std::make_shared<TZrOrvaneManagerImpl>(std::move(env));
    }
    void TearDown() override {
        manager.reset();
        server.stop();
        EXPECT_TRUE(testkit::waitFor([] { return OrvanePoolsEnding() == 0; }));
        platform::paths::setUserDir({});
    }
    // Runs the data centre's and Qt's messages until the condition holds.
    bool PumpUntil(const std::function<bool()>& ADone) {
        return testkit::waitFor([&] {
            manager->MainTarget().pumpFor(std::chrono::milliseconds(5));
            QApplication::processEvents();
            return ADone();
        });
    }
    TfrmRadarSetting::TDeps Deps(bool right = true) {
        return {manager, [right] { return right; }, [] { return false; }};
    }
    static QTreeWidgetItem* Find(QTreeWidget* tree, const QString& text) {
        const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }

    testkit::TempDir dir;
    testkit::HttpServer server;
    std::atomic<bool> stall{false};
    std::shared_ptr<TZrOrvaneManagerImpl> manager;
};

TEST_F(Radar, TheFilterTicksAndWritesItsSelection) {
    TfrmStockAssessWriter writer(manager);
    QTreeWidget* tree = writer.Tree();
    int loaded = 0;
    writer.OnLoaded = [&] { ++loaded; };
    ASSERT_TRUE(PumpUntil([&] { return writer.Loaded(); }));
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(tree->isEnabled());
    EXPECT_EQ(writer.GetWriterList(), "1|;2|;57,58;3|;91,");
    EXPECT_EQ(Find(tree, "无级别"), nullptr);
    EXPECT_EQ(Find(tree, "坏编号"), nullptr);
    EXPECT_EQ(writer.FindOrgName("57"), "国信");

    writer.SetWriterList("1|12,34");
    EXPECT_EQ(Find(tree, "甲研究")->checkState(0), Qt::Checked);
    EXPECT_EQ(Find(tree, "四星研究机构")->checkState(0), Qt::PartiallyChecked);
    EXPECT_EQ(Find(tree, "研究机构")->checkState(0), Qt::PartiallyChecked);
    EXPECT_EQ(Find(tree, "券商咨询")->checkState(0), Qt::Unchecked);
    // A click on a broker: ";2|" and its id after the research part.
    Find(tree, "国信")->setCheckState(0, Qt::Checked);
    EXPECT_EQ(writer.GetWriterList(), "1|12,34;2|57,");
    EXPECT_EQ(Find(tree, "券商咨询")->checkState(0), Qt::PartiallyChecked);
    writer.SetWriterList("None");
    EXPECT_EQ(Find(tree, "甲研究")->checkState(0), Qt::Unchecked);
    EXPECT_EQ(Find(tree, "研究机构")->checkState(0), Qt::PartiallyChecked);
}

TEST_F(Radar, SettingsSwitchTheRadarAndKeepTheSelections) {
    {
        TfrmRadarSetting settings(Deps());
        ASSERT_TRUE(PumpUntil([&] { return settings.Writers()->Loaded(); }));
        // A fresh user: the radar is off.
        EXPECT_EQ(settings.SaveButton()->text(), QStringLiteral("机构观点雷达已关闭"));
        EXPECT_FALSE(manager->HintsOn());
        settings.Toggle();
        EXPECT_EQ(settings.SaveButton()->text(), QStringLiteral("机构观点雷达已打开"));
        EXPECT_TRUE(manager->HintsOn());
        std::string his;
        ASSERT_TRUE(core::TZrPositionConfig::LoadPositionForName("RADAR", "HisRadar", his));
        EXPECT_EQ(his, "0");
        // Every rating unticked: "None".
        QTreeWidgetItem* root = settings.Ratings()->topLevelItem(0);
        root->setCheckState(0, Qt::Unchecked);
        settings.close();
        std::string org;
        ASSERT_TRUE(core::TZrPositionConfig::LoadPositionForName("RADAR", "ORG", org));
        EXPECT_EQ(org, "None");
        root->child(0)->setCheckState(0, Qt::Checked);
        root->child(2)->setCheckState(0, Qt::Checked);
        settings.close();
        ASSERT_TRUE(core::TZrPositionConfig::LoadPositionForName("RADAR", "ORG", org));
        EXPECT_EQ(org, "1|3");
        root->setCheckState(0, Qt::Checked);
        settings.close();
        ASSERT_TRUE(core::TZrPositionConfig::LoadPositionForName("RADAR", "ORG", org));
        EXPECT_EQ(org, "1|2|3|4|5");
        std::string opinion;
        ASSERT_TRUE(core::TZrPositionConfig::LoadPositionForName("RADAR", "Opinion", opinion));
        EXPECT_EQ(opinion, "1|;2|;57,58;3|;91,");
    }
    // Read back: on, and "13" ticks levels 1 and 3 as "1|3" does.
    core::TZrPositionConfig::SavePositionForName("RADAR", "ORG", "13");
    TfrmRadarSetting again(Deps());
    EXPECT_EQ(again.SaveButton()->text(), QStringLiteral("机构观点雷达已打开"));
    QTreeWidgetItem* root = again.Ratings()->topLevelItem(0);
    EXPECT_EQ(root->child(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(root->child(1)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(root->child(2)->checkState(0), Qt::Checked);
    // Without the right the radar is off and nothing can be changed.
    TfrmRadarSetting locked(Deps(false));
    EXPECT_EQ(locked.SaveButton()->text(), QStringLiteral("机构观点雷达已关闭"));
    EXPECT_FALSE(locked.SaveButton()->isEnabled());
}

// A research server that never answers: the settings window opens at once,
// the program's loop runs, the institutions stay out, what was stored is
// kept, and closing and freeing the window does not wait.
// "最新机构观点": the settings window steps aside for the day's views and
// comes back when their window closes.
TEST_F(Radar, TheLatestViewsGiveTheSettingsWindowBack) {
    TfrmStockAssess::TDeps deps;
    deps.Manager = manager;
    deps.HasRight = [] { return true; };
    manager->SetWindows(std::make_shared<TOrvaneWindowsQt>(deps));
    TfrmRadarSetting settings(Deps());
    settings.show();
    QApplication::processEvents();
    settings.ShowLatestViews();
    TfrmStockAssess* views = ShowingStockAssess();
    ASSERT_TRUE(views && views->isVisible());
    EXPECT_FALSE(settings.isVisible());
    views->close();
    ASSERT_TRUE(PumpUntil([&] {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return ShowingStockAssess() == nullptr && settings.isVisible();
    }));
    // With no window for the views, at once.
    manager->SetWindows(nullptr);
    settings.ShowLatestViews();
    EXPECT_TRUE(settings.isVisible());
}

TEST_F(Radar, AStalledServerNeverHoldsTheSettingsWindow) {
    stall = true;
    core::TZrPositionConfig::SavePositionForName("RADAR", "Opinion", "1|12,34");
    const auto started = std::chrono::steady_clock::now();
    auto settings = std::make_unique<TfrmRadarSetting>(Deps());
    settings->show();
    ASSERT_TRUE(server.waitForRequests(3));
    bool fired = false;
    QTimer::singleShot(10, [&] { fired = true; });
    ASSERT_TRUE(PumpUntil([&] { return fired; }));
    EXPECT_FALSE(settings->Writers()->Loaded());
    EXPECT_FALSE(settings->Writers()->Tree()->isEnabled());
    EXPECT_EQ(settings->Writers()->GetWriterList(), "1|12,34");
    settings->close();
    std::string opinion;
    ASSERT_TRUE(core::TZrPositionConfig::LoadPositionForName("RADAR", "Opinion", opinion));
    EXPECT_EQ(opinion, "1|12,34");
    settings.reset();
    // Well below the requests' 3 s time-out, which a wait would take.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1500));
    // The late answers find the window gone and are dropped.
    const auto item = std::static_pointer_cast<TZrOrvaneItemImpl>(manager->GetOrvane(""));
    EXPECT_EQ(item->PendingAnswers(), 3u);
    server.stop();
    ASSERT_TRUE(testkit::waitFor([&] {
        manager->MainTarget().pumpFor(std::chrono::milliseconds(5));
        return item->PendingAnswers() == 0;
    }));
}

// A page's filter waits for its three lists when the data centre goes (the
// add-in ends while the server stalls): the filter hears that none comes,
// takes ticks again and tells its page once.
TEST_F(Radar, AFilterWhoseDataCentreGoesStopsWaiting) {
    stall = true;
    TfrmStockAssessWriter writer(manager);
    int loaded = 0;
    writer.OnLoaded = [&] { ++loaded; };
    ASSERT_TRUE(server.waitForRequests(3));
    EXPECT_FALSE(writer.Tree()->isEnabled());
    manager.reset();
    EXPECT_TRUE(writer.Loaded());
    EXPECT_TRUE(writer.Tree()->isEnabled());
    EXPECT_EQ(loaded, 1);
    server.stop();
}

TEST_F(Radar, NoticesShowTheirLinesAndCloseByThemselves) {
    std::vector<std::string> clicks;
    const auto onClick = [&](const std::string& t, const std::string& c, quotedata::TQVDataType m,
                             const std::string& o) {
        clicks.push_back(t + "," + c + "," + std::to_string(m) + "," + o);
    };
    QPointer<TfrmRadarHint> one = new TfrmRadarHint(onClick, {});
    one->ShowMessage("600000.SH", "浦发银行", "09:35");
    EXPECT_EQ(one->Labels().Stock, "浦发银行 ( 600000.SH ) ");
    EXPECT_EQ(one->Labels().Condition, "");
    EXPECT_TRUE(one->isVisible());
    EXPECT_EQ(one->Timer()->interval(), 10000);
    EXPECT_TRUE(one->Timer()->isActive());
    one->move(40, 50);
    // Ten seconds on: it closes and keeps its place.
    one->Timer()->start(1);
    // Waited for, not counted in turns: on a fast machine 200 turns pass
    // before a 1 ms timer is due.
    EXPECT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return one.isNull();
    }));
    std::int32_t l = 0, t = 0, w = 0, h = 0;
    ASSERT_TRUE(core::TZrPositionConfig::LoadPosition("RADAR", l, t, w, h));
    EXPECT_EQ(l, 40);
    EXPECT_EQ(t, 50);

    // Two notices together open at the stored place.
    QPointer<TfrmRadarHint> a = new TfrmRadarHint(onClick, {});
    QPointer<TfrmRadarHint> b = new TfrmRadarHint(onClick, {});
    a->ShowMessage("600000.SH", "", "09:35\r\n深度报告(中信)\r\n看涨");
    b->ShowMessage("600000.SH", "浦发银行", "09:35\r\n深度报告(中信)\r\n看涨\r\n12.50\r\n0935\r\n中信");
    EXPECT_EQ(a->pos(), QPoint(40, 50));
    EXPECT_EQ(b->pos(), QPoint(40, 50));
    EXPECT_EQ(a->Labels().Condition, "");  // three lines: no condition line
    EXPECT_EQ(b->Labels().Condition, "评级 ：看涨    目标价 ：12.50");
    b->ClickStock();
    a->ClickAll();
    EXPECT_EQ(clicks, (std::vector<std::string>{"0935,600000.SH,3,中信", "0,,3,"}));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(a.isNull());
    EXPECT_TRUE(b.isNull());
}

}  // namespace
}  // namespace research::ui::test
