// The alert statistics: types alternating left and right, the height of the
// upper lists, ids without a definition left out, the first type with
// alerts selected, the two selections excluding each other, and the
// settings dialog restoring the window's top-most state when cancelled.

#include "core/rtti/PublishedClass.h"
#include "quotedata/uAlertEventManager.h"
#include "quotes/widgets/QuoteWidgetsStartup.h"
#include "quotes/widgets/shortsmart/ShortSmartSource.h"
#include "quotes/widgets/shortsmart/UGPShortSmart.h"
#include "quotes/widgets/shortsmart/UGPStatisticShortSmart.h"
#include "testkit/TempDir.h"
#include "widgets/frame/WidgetRegistry.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/frame/tests/PageTestKit.h"

#include <fstream>
#include <map>

#include <gtest/gtest.h>

namespace quotes::widgets::shortsmart {
namespace {

// Answers the queries by event id only; the whole series stays empty. The tests set how many
// alerts an id has through counts and read from filters what the widget asked for.
class StatisticShortSmartSourceDouble : public IShortSmartSource {
public:
    void Prepare() override {}
    std::int32_t Length() override { return 0; }
    hqcalc::TZrShortSmartItem Item(std::int32_t) override { return {}; }
    bool IsResetData() override { return false; }
    void SetIsResetData(bool) override {}
    void SetFilter(const std::string& ids) override { filters.push_back(ids); }
    // An id missing from the map counts as 0, since operator[] inserts a zero entry for it.
    std::int32_t CountOfID(std::int32_t id) override { return counts[id]; }
    // Makes up an alert for whatever index is asked, without looking at counts. The number of rows
    // in the lower list thus comes from CountOfID alone.
    hqcalc::TZrShortSmartItem ItemOfID(std::int32_t id, std::int32_t i) override {
        hqcalc::TZrShortSmartItem a;
        a.FEventID = id;
        a.FTime = 93000 + i;
        return a;
    }
    std::map<std::int32_t, std::int32_t> counts;
    std::vector<std::string> filters;
};

// Reports itself as showing at all times and logs the top-most switches in order, so a test can
// see both that they happened and which came first.
class StatisticShortSmartPopupDouble : public IShortSmartPopup {
public:
    bool Showing() const override { return true; }
    gfx::Point Position() const override { return {}; }
    int Height() const override { return 453; }
    void ShowAt(gfx::Point, bool) override {}
    void Close() override {}
    void SetTopMost(bool top) override { log.push_back(top ? "top" : "notop"); }
    std::vector<std::string> log;
};

// Five definitions, ids 11 to 15 with the texts e11 to e15, but no alerts: a test fills
// source.counts before it sets the ids.
struct Statistics : ::testing::Test {
    ::widgets::test::TestHost host{274, 400, true};
    ::widgets::test::PageFrame frame;
    TGPStatisticShortSmart* stat = nullptr;
    StatisticShortSmartSourceDouble source;
    quotedata::TAlertEventManager events;
    testkit::TempDir dir;

    void SetUp() override {
        ::registerStartupWidgets();
        std::ofstream out(dir.path() / "AlertEvent.xml");
        out << "<root>";
        for (int id = 11; id <= 15; ++id)
            out << "<event id=\"" << id << "\" description=\"e" << id << "\"/>";
        out << "</root>";
        // This stream has a name and would live to the end of SetUp, so it is closed by hand; text
        // still in its buffer would be missing when AnalysisInfo reads the file.
        out.close();
        events.AnalysisInfo(dir.path() / "AlertEvent.xml");
        frame.AttachHost(&host);
        stat = new TGPStatisticShortSmart();
        stat->SetID(4);
        stat->SetVisible(true);
        frame.AddGraphics(stat);
        stat->SetControlRect({0, 0, 274, 400}, false);
        stat->SetSource(&source);
        stat->SetAlertManager(&events);
        stat->OnInitialize();
    }
    // Joins the event texts of one list from top to bottom. Each is followed by a space, the last
    // one too, hence the trailing space in the expected strings.
    static std::string col(::widgets::TGPReportControl* g) {
        std::string s;
        for (int i = 0; i < g->Count(); ++i)
            s += g->GetRow(i)->vctItem[1].strText + " ";
        return s;
    }
};

TEST_F(Statistics, FiveTypesAlternateAndSetTheHeight) {
    // Positions 0, 2 and 4 go left, 1 and 3 go right. With an odd number the left list is the
    // longer one, three rows against two.
    stat->SetAlertEventIDs("11,12,13,14,15");
    EXPECT_EQ(col(stat->Left()), "e11 e13 e15 ");
    EXPECT_EQ(col(stat->Right()), "e12 e14 ");
    EXPECT_EQ(stat->Height(), 64);
    EXPECT_EQ(stat->Left()->ControlRect().height(), 64);
    EXPECT_EQ(source.filters.back(), "11,12,13,14,15");
}

TEST_F(Statistics, IdsWithoutDefinitionVanish) {
    // One id that is a number without a definition and one that is no number at all. Both must go
    // without leaving a gap, so 12 moves up to the second position and lands on the right.
    stat->SetAlertEventIDs("11,99,x,12");
    EXPECT_EQ(stat->AlertEventIDs(), "11,12");
    EXPECT_EQ(stat->Left()->Count() + stat->Right()->Count(), 2);
}

TEST_F(Statistics, FirstTypeWithAlertsIsSelectedAndSelectionsExclude) {
    // Id 11 has no alerts, so the search passes over it and stops at 12, the second type, which is
    // row 0 on the right. Its three alerts fill the lower list.
    source.counts = {{12, 3}, {13, 2}};
    stat->SetAlertEventIDs("11,12,13");
    EXPECT_EQ(stat->LeftSel(), -1);
    EXPECT_EQ(stat->RightSel(), 0);  // 12 went right
    EXPECT_EQ(stat->Bottom()->Count(), 3);
    EXPECT_EQ(stat->Right()->GetRow(0)->vctItem[2].strText, "3");

    // Row 1 on the left is 13, the third type. Selecting it clears the right side and refills the
    // lower list with its two alerts; selecting 12 again does the reverse.
    stat->SelectLeft(1);  // 13
    EXPECT_EQ(stat->RightSel(), -1);
    EXPECT_EQ(stat->Bottom()->Count(), 2);
    stat->SelectRight(0);
    EXPECT_EQ(stat->LeftSel(), -1);
    EXPECT_EQ(stat->Bottom()->Count(), 3);
}

TEST_F(Statistics, CancelledDialogChangesNothingButRestoresTopMost) {
    StatisticShortSmartPopupDouble popup;
    TGPShortSmart ticker;
    ticker.SetPopForm(&popup);
    stat->SetMainWidget(&ticker);
    stat->SetAlertEventIDs("11,12");
    // Setting the ids has already sent a filter. Remembering the number here lets the test show
    // that cancelling sends no further one, not even the same ids again.
    const std::size_t filters = source.filters.size();
    // Replaces the real dialog, so nothing modal opens. An empty optional means cancelled, while a
    // string, even an empty one, would be a choice.
    stat->ShowStatisticShortSmartCfg = [](const std::string& ids) -> std::optional<std::string> {
        EXPECT_EQ(ids, "11,12");
        return std::nullopt;
    };
    stat->CfgStatistcAlertEvents();
    // Top-most is taken away first and given back last, also on the cancelled path.
    EXPECT_EQ(popup.log, (std::vector<std::string>{"notop", "top"}));
    EXPECT_EQ(source.filters.size(), filters);
    EXPECT_EQ(stat->AlertEventIDs(), "11,12");

    // An accepted choice has to reach three places: the statistic itself, the main widget's ids
    // and the source's filter.
    stat->ShowStatisticShortSmartCfg = [](const std::string&) { return std::optional<std::string>("13"); };
    stat->CfgStatistcAlertEvents();
    EXPECT_EQ(stat->AlertEventIDs(), "13");
    EXPECT_EQ(ticker.AlertEventIDs(), "13");
    EXPECT_EQ(source.filters.back(), "13");
}

TEST(ShortSmartTags, WidgetsRegisteredWithTheirHistoryModeAndAttributes) {
    ::registerStartupWidgets();
    ::widgets::TWidgetRegistry reg;
    quotes::widgets::RegisterQuoteWidgetClasses(reg);
    // Has to come before the SetProp call at the end, which finds alerteventids by name among the
    // registered properties.
    RegisterShortSmartProperties(core::rtti::PublishedClasses());
    const std::uint8_t thirty[] = {30};
    struct Case {
        const char* tag;
        int type;
        bool his;
    } cases[] = {{"SHORTSMART", 10120, true},
                 {"SHORTSMARTTOTAL", 10118, true},
                 {"STATISTICSHORTSMART", 10119, false},
                 {"STATISTICSHORTSMARTCONTAINER", 10121, false}};
    for (const Case& c : cases) {
        // The caller owns the widget the registry creates, so each one is freed at the end of its
        // round.
        std::unique_ptr<::widgets::THQBaseWidget> w(reg.CreateWidgetByTag(c.tag));
        ASSERT_TRUE(w) << c.tag;
        EXPECT_EQ(w->GetWidgetType(), c.type) << c.tag;
        EXPECT_EQ(reg.WidgetHasHisMode(*w, thirty), c.his) << c.tag;
    }
    // This widget has neither a source nor a manager. Setting the ids as a page attribute must
    // work in that state too.
    TGPStatisticShortSmart stat;
    EXPECT_TRUE(core::rtti::PublishedClasses().SetProp(stat, "alerteventids", std::string("11")));
}

}  // namespace
}  // namespace quotes::widgets::shortsmart
