#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <functional>

#include "outside/tools/Tools.h"
#include "platform/ini/IniFile.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"
#include "testkit/standin/StandinServers.h"
#include "timeseries/core/ZrTimeSeriesContext.h"
#include "timeseries/core/uZrTimeSeriesCommon.h"
#include "timeseries/ui/ZrTimeSeriesFrame.h"
#include "timeseries/ui/ZrTimeSeriesHelp.h"
#include "timeseries/ui/ZrTimeSeriesPYSearch.h"
#include "timeseries/ui/ZrTimeSeriesSearchForm.h"

using namespace std::chrono_literals;
using namespace timeseries;

namespace {

// A frame showing the stand-in's indicator tree, whose answer the page
// keeps as its local catalogue.
class TimeSeriesStandinPage : public ::testing::Test {
protected:
    void SetUp() override {
        saved = tools::CurrentPaths();
        tools::Configure({tmp / "inst", tmp / "user"});
        testkit::standin::Options options;
        options.userFolder = tmp / "standin-user";
        options.seed = 7;
        options.newsPushEvery = 0ms;
        servers = std::make_unique<testkit::standin::StandinServers>(options);
        for (const std::string& line : servers->describe())
            if (line.rfind("online http://", 0) == 0)
                address = line.substr(14);
        ASSERT_FALSE(address.empty());
        frame = std::make_unique<TframeTimeSeries>(nullptr, nullptr, address);
        frame->resize(1000, 600);
        frame->show();
        ASSERT_TRUE(pump([&] {
            return frame->IndicatorTree()->topLevelItemCount() > 0 &&
                   std::filesystem::exists(GetTreeListDataFileName());
        }));
    }
    void TearDown() override {
        frame.reset();
        servers.reset();
        tools::Configure(saved);
    }
    static bool pump(const std::function<bool()>& ACondition) {
        return testkit::waitFor([&] {
            QApplication::processEvents();
            return ACondition();
        });
    }
    static std::vector<std::string> hitsOf(const TfrmTimeSeriesSearch& AWindow) {
        std::vector<std::string> out;
        for (int i = 0; i < AWindow.Results()->topLevelItemCount(); ++i)
            out.push_back(AWindow.Results()->topLevelItem(i)->text(0).toStdString());
        return out;
    }
    bool search(TfrmTimeSeriesSearch& AWindow, const char* AText) {
        AWindow.Input()->setEditText(QString::fromUtf8(AText));
        AWindow.BtnSearchClick();
        return pump([&] { return !AWindow.IsSearching(); });
    }

    testkit::TempDir tmp;
    tools::Paths saved;
    std::unique_ptr<testkit::standin::StandinServers> servers;
    std::string address;
    std::unique_ptr<TframeTimeSeries> frame;
};

using Names = std::vector<std::string>;

}  // namespace

// Words over the local catalogue: folders and indicators as chosen, the
// history kept once on top and stored; a hit shown in the page's tree and
// hits added as rows.
TEST_F(TimeSeriesStandinPage, WordsFindNamesWhichLocateAndJoinTheTemplate) {
    const std::filesystem::path profile = tmp / "TimeSeries.ini";
    {
        TfrmTimeSeriesSearch window(frame.get(), profile);
        std::vector<std::string> told;
        window.Inform = [&](const std::string& AText) { told.push_back(AText); };
        int shown = 0, closed = 0;
        window.BeforeShowEvent = [&] { ++shown; };
        window.BeforeCloseEvent = [&] { ++closed; };
        window.show();
        EXPECT_EQ(shown, 1);
        EXPECT_FALSE(window.Results()->isVisible());

        window.Input()->setEditText(QStringLiteral("   "));
        window.BtnSearchClick();
        EXPECT_EQ(told, Names{"搜索的字符串不能为空。"});
        EXPECT_FALSE(window.IsSearching());

        ASSERT_TRUE(search(window, "资产"));
        EXPECT_TRUE(window.Results()->isVisible());
        EXPECT_EQ(hitsOf(window), (Names{"资产负债表", "总资产", "资产负债率(%)"}));
        EXPECT_EQ(window.NumberLabel()->text(), QStringLiteral("3"));
        EXPECT_EQ(window.SearchButton()->text(), QStringLiteral("开始查找"));
        window.TableBox()->setChecked(false);
        ASSERT_TRUE(search(window, "营业"));
        EXPECT_EQ(hitsOf(window), (Names{"营业收入", "营业成本"}));
        ASSERT_TRUE(search(window, "资产"));
        EXPECT_EQ(hitsOf(window), (Names{"总资产", "资产负债率(%)"}));
        EXPECT_EQ(window.History(), (Names{"资产", "营业"}));

        // The first hit in the page's tree, the tree closed before.
        frame->IndicatorTree()->collapseAll();
        window.Results()->setCurrentItem(window.Results()->topLevelItem(0));
        window.LocateSelectedHit();
        const QTreeWidgetItem* current = frame->IndicatorTree()->currentItem();
        ASSERT_TRUE(current);
        EXPECT_EQ(current->text(0), QStringLiteral("总资产"));
        EXPECT_TRUE(current->isSelected());
        EXPECT_TRUE(current->parent()->isExpanded());
        EXPECT_EQ(frame->IndicatorTree()->selectedItems().size(), 1);

        // Both hits become rows; nothing selected adds nothing.
        window.Results()->clearSelection();
        window.AddSelectedHitsToTemplate();
        EXPECT_TRUE(frame->QueryContext().IndicationList().empty());
        window.Results()->selectAll();
        window.AddSelectedHitsToTemplate();
        ASSERT_EQ(frame->QueryContext().IndicationList().size(), 2u);
        EXPECT_EQ(FieldText(frame->QueryContext().IndicationList()[0]->Name), "资产负债率(%)");
        EXPECT_EQ(FieldText(frame->QueryContext().IndicationList()[1]->Name), "总资产");
        window.CancelButton()->click();
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(window.isVisible());
    }
    platform::IniFile ini(profile);
    EXPECT_EQ(ini.readString("Search", "HisSearch1", ""), "资产");
    EXPECT_EQ(ini.readString("Search", "HisSearch2", ""), "营业");
    // The history comes back when the window opens again.
    TfrmTimeSeriesSearch again(frame.get(), profile);
    again.show();
    EXPECT_EQ(again.History(), (Names{"资产", "营业"}));
    EXPECT_TRUE(again.Input()->currentText().isEmpty());
    frame->RequestThreads().StopAll();
}

// Keys of the pinyin window: letters narrow, Backspace widens and at last
// cancels, F1 passes, Enter picks, and the page shows the pick.
TEST_F(TimeSeriesStandinPage, PinyinKeysListPickAndCancel) {
    TfrmTimeSeriesPYSearch window;
    window.Clear();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.ListedNames(), Names{TfrmTimeSeriesPYSearch::kPrompt});
    QWidget* list = window.MatchedIndex();
    QTest::keyClick(list, Qt::Key_Y);
    EXPECT_EQ(window.TypedText(), "Y");
    EXPECT_EQ(window.ListedNames(), (Names{"营业收入", "营业成本", "每股收益"}));
    QTest::keyClick(list, Qt::Key_Y);
    EXPECT_EQ(window.CommandKey()->text(), QStringLiteral("YY"));
    EXPECT_EQ(window.ListedNames(), (Names{"营业收入", "营业成本"}));
    QTest::keyClick(list, Qt::Key_F1);
    EXPECT_EQ(window.TypedText(), "YY");
    QTest::keyClick(list, Qt::Key_Backspace);
    EXPECT_EQ(window.ListedNames(), (Names{"营业收入", "营业成本", "每股收益"}));
    QTest::keyClick(list, Qt::Key_Backspace);
    EXPECT_EQ(window.ListedNames(), Names{TfrmTimeSeriesPYSearch::kPrompt});
    EXPECT_TRUE(window.isVisible());
    QTest::keyClick(list, Qt::Key_Backspace);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Rejected);

    // Enter on the prompt cancels; on a name it picks that name's node.
    window.Clear();
    window.show();
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(window.result(), QDialog::Rejected);
    window.show();
    QTest::keyClick(list, Qt::Key_J);
    QTest::keyClick(list, Qt::Key_L);
    QTest::keyClick(list, Qt::Key_R);
    ASSERT_EQ(window.ListedNames(), Names{"净利润"});
    QTest::keyClick(list, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(window.SelNodeID, 12);
    frame->IndicatorTree()->collapseAll();
    const QTreeWidgetItem* item = frame->AddIndicationByIndex(window.SelNodeID);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text(0), QStringLiteral("净利润"));
    EXPECT_EQ(frame->IndicatorTree()->currentItem(), item);
    EXPECT_FALSE(frame->AddIndicationByIndex(4242));
    EXPECT_TRUE(frame->IndicatorTree()->selectedItems().isEmpty());
    frame->RequestThreads().StopAll();
}

// The data service answers the help window with the indicator's note in
// the UI language; an indicator without a note gets an empty one.
TEST_F(TimeSeriesStandinPage, TheDataServiceServesTheIndicatorsNote) {
    for (const auto& [id, note] : std::vector<std::pair<std::uint32_t, std::string>>{
             {10, "营业收入：企业在日常经营活动中形成的经济利益总流入，按报告期累计。"}, {11, ""}}) {
        TfrmTimeSeriesIndictorHelp window(address, {});
        window.NodeId = id;
        window.show();
        ASSERT_TRUE(pump([&] { return window.IsIdle(); }));
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        EXPECT_EQ(window.Note(), note) << id;
    }
    frame->RequestThreads().StopAll();
}

// A running search keeps the window open until it ends; its button stops it.
TEST_F(TimeSeriesStandinPage, TheWindowStaysOpenWhileASearchRuns) {
    TfrmTimeSeriesSearch window(frame.get(), tmp / "TimeSeries.ini");
    window.show();
    window.Input()->setEditText(QStringLiteral("利润"));
    window.BtnSearchClick();
    ASSERT_TRUE(window.IsSearching());
    EXPECT_EQ(window.SearchButton()->text(), QStringLiteral("停止查找"));
    window.close();
    window.reject();
    EXPECT_TRUE(window.isVisible());
    window.BtnSearchClick();  // stops
    EXPECT_FALSE(window.IsSearching());
    ASSERT_TRUE(pump([&] { return window.SearchButton()->text() == QStringLiteral("开始查找"); }));
    window.close();
    EXPECT_FALSE(window.isVisible());
    frame->RequestThreads().StopAll();
}
