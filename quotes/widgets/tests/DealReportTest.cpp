// The tick list on a frame of a test window: the merge, the same-second
// numbers and minute separators, the highlight steps on the frame's timer,
// the scroll-follow rule and the column layout.

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageCanvas.h"
#include "platform/gfx/ImageList.h"
#include "platform/gfx/RecordingCanvas.h"
#include "quotes/widgets/DealCells.h"
#include "quotes/widgets/DealSeriesSource.h"
#include "quotes/widgets/QuoteWidgetsStartup.h"
#include "quotes/widgets/UGPDealReport.h"
#include "quotes/widgets/tests/DealWidgetTestKit.h"
#include "widgets/frame/WidgetRegistry.h"
#include "widgets/frame/tests/FrameTestKit.h"
#include "widgets/report/UGPReportFlash.h"
#include "widgets/uColorMgrEx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace quotes::widgets {
namespace {

// Series by id, as plain vectors.
struct FakeSeries : dealkit::VectorSeries {
    void Push(int time, double price, double volume, int side, double position = 0) {
        data[kSeriesTime].push_back(time);
        data[kSeriesPrice].push_back(price);
        data[kSeriesVolume].push_back(volume);
        data[kSeriesAmount].push_back(price * volume);
        data[kSeriesSide].push_back(side);
        data[kSeriesPositionChange].push_back(position);
    }
};

using dealkit::PlaceOnFrame;
using dealkit::SchemeFrame;

struct DealReportFixture {
    DealReportFixture(int w, int h) : host(w, h, true) { PlaceOnFrame(frame, host, list, series); }
    std::uint32_t Level(int k) const {
        static const char* const keys[] = {"HQC_REPORT_HIGHLIGHT_LEVEL1", "HQC_REPORT_HIGHLIGHT_LEVEL2",
                                           "HQC_REPORT_HIGHLIGHT_LEVEL3"};
        return *scheme.colorSlot(keys[k]);
    }
    ::widgets::TGPHighlightReportControl& grid() { return *list->Report(); }

    ::widgets::TColorMgrEx scheme;
    ::widgets::test::TestHost host;
    SchemeFrame frame{&scheme};
    FakeSeries series;
    TGPDealReport* list = new TGPDealReport();
};

TEST(DealReport, SameSecondNumbersSeparatorsAndAFirstFillThatDoesNotFlash) {
    DealReportFixture fx(313, 300);
    fx.series.Push(93005, 10, 100, 0);
    fx.series.Push(93005, 10.01, 200, 1);
    fx.series.Push(93005, 10.02, 300, 0);
    fx.series.Push(93100, 10.03, 400, 1);
    fx.list->OnDataUpdate(false);
    auto& g = fx.grid();
    ASSERT_EQ(g.Count(), 4);
    const std::uint32_t numbers[] = {1, 2, 3, 1};
    const bool separators[] = {true, false, false, true};
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(g.GetItem(r, 0)->lParam, numbers[r]) << r;
        EXPECT_EQ(g.GetRow(r)->bSeparate, separators[r]) << r;
        EXPECT_EQ(g.GetItem(r, 0)->wParam, 0u) << r;
    }
    EXPECT_EQ(g.GetItem(0, 0)->strText, "09:30:05");
    EXPECT_EQ(g.GetItem(1, 4)->nImg, 1);
}

TEST(DealReport, RepeatedSecondsShowNumbersButTheTopRowAlwaysATime) {
    DealReportFixture fx(313, 90);
    for (int i = 0; i < 3; ++i)
        fx.series.Push(93005, 10, 100, 0);
    for (int i = 0; i < 6; ++i)
        fx.series.Push(93010 + i, 10, 100, 0);
    fx.list->OnDataUpdate(false);
    auto* bar = fx.list->ScrollBar();
    auto paint = [&fx] {
        gfx::RecordingCanvas dc(313, 90);
        gfx::Rect rc = fx.grid().ControlRect(), inv = rc;
        fx.grid().Draw(dc, rc, inv);
        return dc.texts();
    };
    auto has = [](const std::vector<std::string>& texts, const std::string& t) {
        return std::find(texts.begin(), texts.end(), t) != texts.end();
    };
    bar->GoHome();
    auto texts = paint();
    EXPECT_TRUE(has(texts, "09:30:05"));
    EXPECT_TRUE(has(texts, "       2"));
    EXPECT_TRUE(has(texts, "       3"));
    // Row 1 on top shows its time, row 2 still its number.
    bar->LineMove(1);
    texts = paint();
    EXPECT_TRUE(has(texts, "09:30:05"));
    EXPECT_FALSE(has(texts, "       2"));
    EXPECT_TRUE(has(texts, "       3"));
}

TEST(DealReport, ANewTradeStepsThroughTheHighlightColoursOnTheTimer) {
    DealReportFixture fx(313, 300);
    fx.series.Push(93005, 10, 100, 0);
    fx.list->OnDataUpdate(false);
    fx.series.Push(93006, 10, 100, 0);
    fx.list->OnDataUpdate(false);
    auto& g = fx.grid();
    ASSERT_EQ(g.Count(), 2);
    ASSERT_NE(fx.Level(2), fx.Level(1));
    ASSERT_NE(fx.Level(0), 0u);
    EXPECT_EQ(g.GetItem(1, 1)->crBkgnd, fx.Level(2));
    EXPECT_EQ(g.GetItem(0, 1)->crBkgnd, 0u);
    std::vector<std::uint32_t> seen;
    for (int tick = 0; tick < 3; ++tick) {
        fx.frame.WMTimer(g.FlashTimerID());
        seen.push_back(g.GetItem(1, 1)->crBkgnd);
    }
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{fx.Level(1), fx.Level(0), 0u}));
}

TEST(DealReport, FollowsNewTradesOnlyAtTheEnd) {
    DealReportFixture fx(313, 120);
    for (int i = 0; i < 30; ++i)
        fx.series.Push(93000 + i, 10, 1, 0);
    fx.list->OnDataUpdate(false);
    auto* bar = fx.list->ScrollBar();
    ASSERT_GT(bar->Range(), bar->Page());
    EXPECT_EQ(bar->Pos(), bar->Range() - bar->Page());
    fx.series.Push(93100, 10, 1, 0);
    fx.list->OnDataUpdate(false);
    EXPECT_EQ(bar->Pos(), bar->Range() - bar->Page());
    // Scrolled up, the view stays put while rows are appended below.
    bar->GoHome();
    fx.series.Push(93101, 10, 1, 0);
    fx.list->OnDataUpdate(false);
    EXPECT_EQ(fx.grid().Count(), 32);
    EXPECT_EQ(bar->Pos(), 0);
}

// New trades at the end are painted by moving the shown rows up and drawing
// only what changed; the pixels must equal a full repaint, whatever the
// number of new trades, their seconds and the rows still fading.
TEST(DealReport, PaintingNewTradesByPixelCopyMatchesAFullRepaint) {
    struct Push {
        int count, time;
    };
    const std::vector<std::vector<Push>> cases = {
        {{1, 93010}},              // one trade, a new second
        {{1, 93009}},              // one more in the last second: the top row keeps its time
        {{3, 93010}},              // three in one second
        {{1, 93010}, {1, 93010}},  // pushed one by one: earlier rows still fade
        {{2, 93100}, {1, 93100}},  // a new minute with its separator
        {{8, 93011}},              // more than a page: repainted whole
    };
    for (std::size_t c = 0; c < cases.size(); ++c) {
        ::widgets::TColorMgrEx scheme;
        ::widgets::test::TestHost host(313, 160, false);
        SchemeFrame frame{&scheme};
        FakeSeries series;
        auto* list = new TGPDealReport();
        PlaceOnFrame(frame, host, list, series);
        // Three trades a second, so that the top rows show numbers.
        for (int i = 0; i < 30; ++i)
            series.Push(93000 + i / 3, 10 + i % 4 * 0.01, 100 + i, i % 2);
        list->OnDataUpdate(false);
        frame.UpdateWindow();
        for (const Push& p : cases[c]) {
            for (int k = 0; k < p.count; ++k)
                series.Push(p.time, 10.05, 7, k % 2);
            list->OnDataUpdate(false);
            frame.UpdateWindow();
        }
        const std::vector<std::uint32_t> partial(host.Surface()->bits(), host.Surface()->bits() + 313 * 160);
        list->Report()->Refresh();
        frame.UpdateWindow();
        const std::vector<std::uint32_t> full(host.Surface()->bits(), host.Surface()->bits() + 313 * 160);
        EXPECT_EQ(partial, full) << "case " << c;
        auto* bar = list->ScrollBar();
        EXPECT_EQ(bar->Pos(), bar->Range() - bar->Page()) << "case " << c;
    }
}

// The side arrows are the frame's shared arrow pictures.
TEST(DealReport, SideArrowsComeFromTheFramesSharedPictures) {
    struct ArrowFrame : SchemeFrame {
        using SchemeFrame::SchemeFrame;
        const gfx::ImageList* GetImageList(const std::string& name) const override {
            return name == "m_imlHQ" ? &arrows : nullptr;
        }
        gfx::ImageList arrows{10, 10};
    };
    ::widgets::TColorMgrEx scheme;
    ::widgets::test::TestHost host(313, 120, true);
    ArrowFrame frame{&scheme};
    frame.arrows.add(gfx::Bitmap(10, 10, 0x0000FF));
    frame.arrows.add(gfx::Bitmap(10, 10, 0x00FF00));
    FakeSeries series;
    auto* list = new TGPDealReport();
    PlaceOnFrame(frame, host, list, series);
    series.Push(93000, 10, 100, 1);
    series.Push(93001, 10, 100, 7);  // no side: no arrow
    list->OnDataUpdate(false);
    ASSERT_EQ(list->Report()->ImageListItem, &frame.arrows);
    gfx::RecordingCanvas dc(313, 120);
    gfx::Rect rc = list->Report()->ControlRect(), inv = rc;
    list->Report()->Draw(dc, rc, inv);
    EXPECT_EQ(dc.opsOf(gfx::OpKind::Blit).size(), 1u);
}

TEST(DealReport, AnUpdateDuringADragOfTheBarWaitsForTheNext) {
    DealReportFixture fx(313, 120);
    for (int i = 0; i < 30; ++i)
        fx.series.Push(93000 + i, 10, 1, 0);
    fx.list->OnDataUpdate(false);
    auto* bar = fx.list->ScrollBar();
    const gfx::Rect thumb = bar->ThumbRect();
    gfx::Point p{(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2};
    fx.host.cursorPos = p;
    bar->OnLButtonDown(1, p);
    ASSERT_TRUE(bar->CaptureTrack());
    fx.series.Push(93100, 10, 1, 0);
    fx.list->OnDataUpdate(false);
    EXPECT_EQ(fx.grid().Count(), 30);
    bar->OnLButtonUp(1, p);
    fx.list->OnDataUpdate(false);
    EXPECT_EQ(fx.grid().Count(), 31);
}

TEST(DealReport, AShrunkSeriesRefillsFromTheFirstTrade) {
    DealReportFixture fx(313, 300);
    for (int i = 0; i < 5; ++i)
        fx.series.Push(93000 + i, 10, 1, 0);
    fx.list->OnDataUpdate(false);
    fx.series.data.clear();
    fx.series.Push(100000, 11, 2, 1);
    fx.series.Push(100000, 11, 3, 1);
    fx.list->OnDataUpdate(false);
    auto& g = fx.grid();
    ASSERT_EQ(g.Count(), 2);
    EXPECT_EQ(g.GetItem(0, 0)->strText, "10:00:00");
    EXPECT_EQ(g.GetItem(1, 0)->lParam, 2u);
    // Refilled into an empty list: no flash.
    EXPECT_EQ(g.GetItem(1, 0)->wParam, 0u);
}

TEST(DealReport, FuturesColumnsAndTheKindOfTrade) {
    DealReportFixture fx(313, 300);
    fx.list->SetShowPositionChange(true);
    fx.list->OnSizeChange();
    auto& g = fx.grid();
    ASSERT_EQ(g.ControlRect().width(), 300);
    const int widths[7] = {58, 64, 64, 0, 10, 64, 40};
    for (int id = 0; id < 7; ++id)
        EXPECT_EQ(g.GetColByID(id)->nWidth, widths[id]) << id;
    EXPECT_TRUE(g.GetColByID(3)->bHide);

    fx.series.Push(93000, 3500, 10, 0, 4);
    // 12000 lots: the kind is judged on the number, not on a text like "1.2万".
    fx.series.Push(93001, 3500, 12000, 1, 0);
    fx.series.Push(93002, 3500, 10, 0, -2);
    fx.list->OnDataUpdate(false);
    EXPECT_EQ(g.GetItem(0, 6)->strText, " 多开");
    EXPECT_EQ(g.GetItem(0, 5)->strText, "+4");
    EXPECT_EQ(g.GetItem(1, 6)->strText, " 空换");
    EXPECT_EQ(g.GetItem(2, 5)->strText, "-2");
    EXPECT_EQ(g.GetItem(2, 5)->crText, *fx.scheme.colorSlot("HQC_PRICEDOWN"));
    EXPECT_EQ(g.GetItem(2, 6)->strText, " 空平");
}

// The time column keeps its 58 pixels at the grid's font; where the face
// that draws that font here is wider than the one the width was chosen for,
// the time is condensed to the column, never cut. The painted ink is held
// against the whole text drawn alone at the same font.
TEST(DealReport, TheWholeTimeFitsItsColumnAtTheGridsFont) {
    ::widgets::TColorMgrEx scheme;
    ::widgets::test::TestHost host(313, 80, false);
    SchemeFrame frame{&scheme};
    FakeSeries series;
    auto* list = new TGPDealReport();
    PlaceOnFrame(frame, host, list, series);
    series.Push(143500, 10, 100, 0);
    series.Push(235959, 10, 100, 1);
    list->OnDataUpdate(false);
    frame.UpdateWindow();
    auto& g = *list->Report();
    const ::widgets::tagGridColumn& col = *g.GetColByID(0);
    ASSERT_EQ(col.nWidth, 58);
    // The columns of a box holding pixels other than its background.
    auto ink = [](const gfx::Bitmap& b, const gfx::Rect& box) {
        const gfx::Color bg = b.pixel(box.left, box.top);
        int first = -1, last = -1;
        for (int x = box.left; x < box.right; ++x)
            for (int y = box.top; y < box.bottom; ++y)
                if (b.pixel(x, y) != bg) {
                    first = first < 0 ? x : first;
                    last = x;
                    break;
                }
        return std::pair{first, last};
    };
    for (int row = 0; row < 2; ++row) {
        const ::widgets::tagGridItem& item = *g.GetItem(row, 0);
        const int top = g.ControlRect().top + row * g.ItemHeight();
        const gfx::Rect text{col.nLeft + 1, top + 2, col.nLeft + col.nWidth - 1, top + g.ItemHeight()};
        // Below the line that separates minutes.
        const auto [first, last] = ink(*host.Surface(), {col.nLeft, top + 1, col.nLeft + col.nWidth, text.bottom});

        gfx::Bitmap alone(300, g.ItemHeight(), g.m_crDefItemBkgnd);
        gfx::ImageCanvas dc(alone);
        dc.setFont(g.DefItemFont);
        const TFitTextFont fit(dc, item.strText, text.width());
        EXPECT_LE(dc.textExtent(item.strText).cx, text.width()) << item.strText;
        dc.setBkMode(gfx::BkMode::Transparent);
        dc.setTextColor(item.crText);
        gfx::Rect at{100, 2, 100 + text.width(), g.ItemHeight()};
        dc.drawText(item.strText, at, item.dwTextAlign & 0x7);
        const auto [aloneFirst, aloneLast] = ink(alone, alone.rect());

        ASSERT_GE(first, 0) << item.strText;
        EXPECT_GE(first, text.left) << item.strText;
        EXPECT_LT(last, text.right) << item.strText;
        EXPECT_EQ(last - first, aloneLast - aloneFirst) << item.strText;
    }
}

TEST(DealReport, TradeListsRegisteredUnderTheirTagsWithTheirHistoryMode) {
    ::widgets::TWidgetRegistry reg;
    RegisterQuoteWidgetClasses(reg);
    const std::uint8_t three[] = {3};
    const std::uint8_t ten[] = {10};
    for (const auto& [tag, cls] :
         {std::pair{"DEALREPORT", "TGPDealReport"}, std::pair{"F2DEALREPORT", "TUGPF2DealReaport"},
          std::pair{"DEALREPORTLIST", "TGPDealReportList"}}) {
        std::unique_ptr<::widgets::THQBaseWidget> w(reg.CreateWidgetByTag(tag));
        ASSERT_TRUE(w) << tag;
        EXPECT_EQ(w->ClassName(), cls);
        EXPECT_TRUE(reg.WidgetHasHisMode(*w, three)) << tag;
        EXPECT_FALSE(reg.WidgetHasHisMode(*w, ten)) << tag;
    }
}

}  // namespace
}  // namespace quotes::widgets
