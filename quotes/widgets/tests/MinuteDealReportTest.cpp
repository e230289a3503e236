// The trade lists with trade counts on a frame of a test window: records
// without a time, the first fill and later rows, same-second trades,
// restatements, the selection that follows new rows and the partial trade
// list it drives.

#include "platform/gfx/RecordingCanvas.h"
#include "quotes/widgets/DealSeriesSource.h"
#include "quotes/widgets/UGPMinuteDealReaport.h"
#include "quotes/widgets/UGPPartDealList.h"
#include "quotes/widgets/tests/DealWidgetTestKit.h"
#include "widgets/frame/ContainerObject.h"
#include "widgets/report/UGPReportFlash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quotes::widgets {
namespace {

// The tick history (222...) or the day's trades (214...), with counts.
struct CountSeries : dealkit::VectorSeries {
    // The flag decides which of the two sets of ids Push fills; it is fixed for the life of the
    // series, so one object never holds both kinds.
    explicit CountSeries(bool day) : day(day) {}
    void Push(int time, double price, double volume, int side, int count) {
        // Picks one of two ids for the same field, so a single Push serves the tick list and the
        // day list. With day false, a price lands under kTickPrice and nothing is stored under
        // kSeriesPrice.
        auto id = [this](std::int32_t dayId, std::int32_t tickId) { return day ? dayId : tickId; };
        data[id(kSeriesTime, kTickTime)].push_back(time);
        data[id(kSeriesPrice, kTickPrice)].push_back(price);
        data[id(kSeriesVolume, kTickVolume)].push_back(volume);
        data[id(kSeriesSide, kTickSide)].push_back(side);
        data[id(kSeriesDealCount, kTickCount)].push_back(count);
        if (day)
            data[kSeriesDayCount].push_back(0);
    }
    bool day;
};

struct TickFixture {
    // The body runs after the members' initialisers, so the list created by the last member
    // already exists when it is placed on the frame.
    TickFixture() { dealkit::PlaceOnFrame(frame, host, list, series); }
    ::widgets::TGPReportControl& grid() { return *list->Report(); }
    ::widgets::TColorMgrEx scheme;
    ::widgets::test::TestHost host{600, 120, true};
    // Takes the scheme's address, so the scheme is declared above it and outlives it.
    dealkit::SchemeFrame frame{&scheme};
    CountSeries series{false};
    TMinuteDealReaport* list = new TMinuteDealReaport();
};

TEST(MinuteDealReport, FirstFillJumpsToTheEndUnlitLaterRowsFade) {
    TickFixture fx;
    fx.series.Push(93005, 10, 100, 0, 3);
    fx.series.Push(0, 0, 0, 0, 0);  // held, but no row
    fx.series.Push(93005, 10.01, 200, 1, 1);
    // Forty trades at 09:30:10 to 09:30:49, one a second with alternating sides, so that the grid
    // has more rows than its page shows.
    for (int i = 0; i < 40; ++i)
        fx.series.Push(93010 + i, 10.02, 300, i % 2, 2);
    fx.list->OnDataUpdate(false);
    auto& g = fx.grid();
    // Records and rows are counted apart: 2 + 1 + 40 = 43 records, but the one with time 0 gives
    // no row, which leaves 42.
    EXPECT_EQ(fx.list->Records().size(), 43u);
    ASSERT_EQ(g.Count(), 42);
    EXPECT_EQ(g.GetItem(0, 0)->strText, "09:30:05");
    EXPECT_EQ(g.GetItem(0, 4)->strText, "3");
    // Row 1 is the third record pushed, the trade with side 1, since the record without a time
    // took no row.
    EXPECT_EQ(g.GetItem(1, 3)->nImg, 1);
    // Row 1 shares the second of row 0, while row 41 has a second of its own; both lie in the same
    // minute as row 0 and are not separated.
    EXPECT_TRUE(g.GetRow(0)->bSeparate);
    EXPECT_FALSE(g.GetRow(1)->bSeparate);
    EXPECT_FALSE(g.GetRow(41)->bSeparate);
    // A wParam of 0 in the price cell means the row is not lit. The whole first fill has to stay
    // that way, or opening the list would flash every row.
    for (int r = 0; r < g.Count(); ++r)
        EXPECT_EQ(g.GetItem(r, 1)->wParam, 0u) << r;
    auto* bar = fx.list->ScrollBar();
    // Range minus page is the last scroll position, so the newest trades are in view after the
    // first fill.
    EXPECT_EQ(bar->Pos(), bar->Range() - bar->Page());
    // A later trade, in the second of the last one, is appended and lit.
    fx.series.Push(93049, 10.03, 5, 0, 1);
    fx.list->OnDataUpdate(false);
    ASSERT_EQ(g.Count(), 43);
    EXPECT_EQ(fx.list->Records().size(), 44u);
    // The row that was last before the update stays unlit although it has the same second as the
    // new one; lighting goes by row, not by time.
    EXPECT_EQ(g.GetItem(41, 1)->wParam, 0u);
    EXPECT_EQ(g.GetItem(42, 1)->wParam, 2u);
    EXPECT_EQ(g.GetItem(42, 1)->crBkgnd, *fx.scheme.colorSlot("HQC_REPORT_HIGHLIGHT_LEVEL3"));
}

TEST(MinuteDealReport, AnEarlierTradeOrANewCompareValueRebuildsUnlit) {
    TickFixture fx;
    for (int i = 0; i < 3; ++i)
        fx.series.Push(100000 + i, 10, 1, 0, 1);
    fx.list->OnDataUpdate(false);
    // The record is pushed last but carries an earlier time than 10:00:02, the last one held.
    fx.series.Push(93000, 11, 2, 1, 1);  // earlier than the last held: a restatement
    fx.list->OnDataUpdate(false);
    auto& g = fx.grid();
    ASSERT_EQ(g.Count(), 4);
    // A rebuild keeps the order of the source: the 09:30:00 trade stays in the last row and is not
    // sorted to the top.
    EXPECT_EQ(g.GetItem(3, 0)->strText, "09:30:00");
    // Unlit rows tell a rebuild from an append, where the new row would be lit.
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(g.GetItem(r, 1)->wParam, 0u) << r;
}

// A plain container that reports the page type, so that the day list and the partial trade list
// can sit side by side under one parent.
struct Page : ::widgets::TContainerObject {
    int GetWidgetType() const override { return ::widgets::kWidgetTypePage; }
};

// Puts the day list over the partial trade list on one page and links them, so that a selection in
// the first can be followed in the second. The lists have separate sources, which lets a test
// choose the summary rows and the single trades independently.
struct DayFixture {
    DayFixture() {
        page->SetID(100);
        page->SetAlign(::widgets::TAlign::alClient);
        page->SetVisible(true);
        list->SetID(1);
        list->SetAlign(::widgets::TAlign::alTop);
        list->SetHeight(140);
        list->SetVisible(true);
        list->SetCaption("逐笔");
        // The text is the class name of the list added below it; this link carries a row's
        // selection over to that list.
        list->SetAssocWidgetList("TGPPartDeal");
        part->SetID(2);
        part->SetAlign(::widgets::TAlign::alClient);
        part->SetVisible(true);
        page->AddChild(list, false);
        page->AddChild(part, false);
        frame.AttachHost(&host);
        frame.AddGraphics(page);
        // Lays out the page before the lists are initialised, so that they already have their
        // place: 140 pixels for the upper list, the rest for the lower one.
        frame.WMSize();
        list->SetSeries(&series);
        part->SetSeries(&trades);
        for (::widgets::THQBaseWidget* w :
             {static_cast<::widgets::THQBaseWidget*>(list), static_cast<::widgets::THQBaseWidget*>(part)}) {
            w->OnInitialize();
            w->OnSizeChange();
        }
    }
    ::widgets::TGPReportControl& grid() { return *list->Report(); }

    ::widgets::TColorMgrEx scheme;
    ::widgets::test::TestHost host{300, 300, true};
    dealkit::SchemeFrame frame{&scheme};
    CountSeries series{true};
    dealkit::VectorSeries trades;
    Page* page = new Page();
    T24MinuteDealReaport* list = new T24MinuteDealReaport();
    TGPPartDeal* part = new TGPPartDeal();
};

TEST(MinuteDealReport, DayListShowsMinutesOnceAndTheTopRowAlways) {
    DayFixture fx;
    for (int i = 0; i < 12; ++i)
        fx.series.Push(93000 + i * 5, 10, 100, 0, 1);  // 09:30:00 .. 09:30:55
    fx.series.Push(93100, 10, 100, 0, 1);
    fx.list->OnDataUpdate(false);
    auto& g = fx.grid();
    ASSERT_EQ(g.Count(), 13);
    // The lParam of the time cell marks a row that opens a minute: rows 0 and 12 do, row 1 does
    // not.
    EXPECT_EQ(g.GetItem(0, 0)->lParam, 1u);
    EXPECT_EQ(g.GetItem(1, 0)->lParam, 0u);
    EXPECT_EQ(g.GetItem(12, 0)->lParam, 1u);
    EXPECT_TRUE(g.GetRow(12)->bSeparate);
    // The time is kept in two parts so that drawing can choose between them. Row 3 is 3 * 5 = 15
    // seconds into the minute.
    EXPECT_EQ(g.GetItem(3, 0)->strText, "09:30");
    EXPECT_EQ(g.GetItem(3, 0)->strData, ":15");
    // Scrolled to the end, the top row sits in the middle of a minute and
    // still shows its "HH:MM"; the rows below it show their seconds.
    gfx::RecordingCanvas dc(300, 300);
    gfx::Rect rc = g.ControlRect(), inv = rc;
    g.Draw(dc, rc, inv);
    const std::vector<std::string> texts = dc.texts();
    // A position above 0 means row 0 is scrolled out. The "09:30" found below can then come only
    // from the top row in view.
    const int top = fx.list->ScrollBar()->Pos();
    ASSERT_GT(top, 0);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "09:30"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "   :55"), texts.end());
}

TEST(MinuteDealReport, SelectingARowMarksItsTradesAndTheLastRowFollows) {
    DayFixture fx;
    // The summary's trades: volumes 5, 3, 2, 7 at 09:30:00 .. 09:30:03.
    const double volumes[] = {5, 3, 2, 7};
    for (int i = 0; i < 4; ++i) {
        // The summary's times are in hundredths of a second, so 93001 is stored as 9300100, while
        // the day list takes plain HHMMSS.
        fx.trades.data[kPartSummaryTime].push_back((93000 + i) * 100);
        fx.trades.data[kPartSummarySeq].push_back(i + 1);
        fx.trades.data[kPartSummaryPrice].push_back(10);
        fx.trades.data[kPartSummaryMove].push_back(1);
        fx.trades.data[kPartSummaryVolume].push_back(volumes[i]);
        fx.trades.data[kPartSummaryCount].push_back(0);
    }
    // The trades must be in the lower list before a row is chosen above, since the run is searched
    // among the rows it holds.
    fx.part->OnDataUpdate(false);
    ASSERT_EQ(fx.part->Report()->Count(), 4);
    // The volume and count must match a run of the trades: 5 + 3 = 8 in two trades, and for the
    // next row 2 + 7 = 9 in two.
    fx.series.Push(93001, 10, 8, 0, 2);  // rows 0-1 of the trades
    fx.series.Push(93003, 10, 9, 1, 2);  // rows 2-3
    fx.list->OnDataUpdate(false);
    // The first row is drawn selected before any choice: choosing it says
    // nothing, choosing another marks its trades.
    EXPECT_EQ(fx.list->CurSelID(), 0);
    fx.grid().SetCurSel(0);
    EXPECT_EQ(fx.part->SelectedCount(), 0);
    // The row's time, volume and count, 09:30:03, 9 and 2, lead to the run that starts at trade
    // row 2.
    fx.grid().SetCurSel(1);
    EXPECT_EQ(fx.list->CurSelID(), 1);
    EXPECT_EQ(fx.part->SelectedRow(), 2);
    EXPECT_EQ(fx.part->SelectedCount(), 2);
    // With the last row selected, a new row takes the selection along.
    fx.series.Push(93003, 10, 2, 0, 1);
    fx.list->OnDataUpdate(false);
    // Row 1 was selected and last, so the selection moves on to the new last row 2.
    EXPECT_EQ(fx.grid().CurSel(), 2);
    EXPECT_EQ(fx.list->CurSelID(), 2);
}

TEST(MinuteDealReport, ARowSkipsARecordWithoutTimeButSelectsItsOwnRecord) {
    DayFixture fx;
    fx.series.Push(93000, 10, 5, 0, 1);
    fx.series.Push(0, 0, 0, 0, 0);
    fx.series.Push(93002, 10, 7, 0, 3);
    fx.list->OnDataUpdate(false);
    ASSERT_EQ(fx.grid().Count(), 2);
    // The row's lParam holds the index of its record, not of the row. Row 1 stands for record 2,
    // because record 1 has no time.
    EXPECT_EQ(fx.grid().GetRow(1)->lParam, 2);
    // Reading the count by row number would take record 1 and show 0 instead of 3.
    EXPECT_EQ(fx.grid().GetItem(1, 4)->strText, "3");
}

}  // namespace
}  // namespace quotes::widgets
