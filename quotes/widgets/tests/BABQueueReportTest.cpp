// The bid/ask order queue on a frame of a test window: level rows per side,
// the first level's queue in cells, the titles with count and average, and
// the two halves padded to one length and scrolled together.

#include "quotes/widgets/DealCells.h"
#include "quotes/widgets/DealSeriesSource.h"
#include "quotes/widgets/OrderQueueSource.h"
#include "quotes/widgets/UGPBABQueueReport.h"
#include "quotes/widgets/tests/DealWidgetTestKit.h"
#include "widgets/UGraphicsUtil.h"
#include "widgets/frame/tests/FrameTestKit.h"
#include "widgets/report/UGPReport.h"
#include "widgets/uColorMgrEx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace quotes::widgets {
namespace {

struct FakeLevels : IOrderQueueSource {
    std::map<std::int32_t, double> item;                     // by id
    std::map<std::int32_t, std::vector<TQueueOrder>> queue;  // by side
    std::map<std::int32_t, std::int32_t> total;              // by side
    bool HasRealTimeItem() override { return true; }
    double ItemValue(std::int32_t id) override { return item.count(id) ? item[id] : 0; }
    std::int32_t ConsignCountLength(std::int32_t side, double) override {
        return static_cast<std::int32_t>(queue[side].size());
    }
    std::int32_t ConsignTotalCount(std::int32_t side, double) override { return total[side]; }
    TQueueOrder ConsignCountData(std::int32_t side, std::int32_t k, double) override {
        const auto& q = queue[side];
        return k >= 0 && k < static_cast<std::int32_t>(q.size()) ? q[k] : TQueueOrder{};
    }
    void Levels() {
        for (int i = 0; i < 10; ++i) {
            item[11 + i] = 10.00 - 0.01 * i;
            item[21 + i] = 10.01 + 0.01 * i;
            item[31 + i] = 100 * (i + 1);
            item[41 + i] = 200 * (i + 1);
        }
    }
};

struct BABQueueReportFixture {
    explicit BABQueueReportFixture(int w) : host(w, 300, true) {
        dealkit::AddToFrame(frame, host, view);
        view->SetSource(&src);
        view->SetQueueFormats([](double v) { return std::to_string(static_cast<long long>(v)); },
                              [](double v) { return std::to_string(static_cast<long long>(v)); },
                              [](double v) { return std::to_string(static_cast<long long>(v)); });
        view->OnInitialize();
        view->OnSizeChange();
    }
    std::vector<std::string> Row(bool buy, int r) {
        std::vector<std::string> out;
        if (const auto* t = view->RowText(buy, r))
            for (const auto& item : t->Items())
                out.push_back(item.strText);
        return out;
    }

    ::widgets::test::TestHost host;
    ::widgets::test::TestFrame frame;
    FakeLevels src;
    TGPBABQueueReport* view = new TGPBABQueueReport();
};

TEST(BABQueueReport, LevelRowsQueueAndTitles) {
    BABQueueReportFixture fx(600);
    fx.src.Levels();
    // Ask queue of 13 orders: 600 px gives H = 279, seven columns of 39.
    for (int i = 0; i < 13; ++i)
        fx.src.queue[2].push_back({100 + i, 0, 0});
    // Bid queue: 300, 200, 100, 400 counted; a withdrawn order is shown but
    // not counted; the level volume 100 over 4 orders in all.
    fx.src.queue[1] = {{300, 0, 0}, {200, 1, 0}, {999, -1, 0}, {100, 3, 50}, {400, 0, 0}};
    fx.src.total[1] = 4;
    fx.view->OnDataUpdate(false);

    // Ask half: level 1, two queue rows, then levels 2..10.
    EXPECT_EQ(fx.Row(false, 0), (std::vector<std::string>{"卖一", "10.01", "200"}));
    EXPECT_EQ(fx.Row(false, 1).size(), 7u);
    EXPECT_EQ(fx.Row(false, 2).size(), 6u);
    EXPECT_EQ(fx.Row(false, 3), (std::vector<std::string>{"卖二", "10.02", "400"}));
    EXPECT_EQ(fx.Row(false, 11).front(), "卖十");
    EXPECT_EQ(fx.view->BringTitle(), "委卖队列(13笔,106手/笔)");

    // The six pieces of the first bid level (300 px) pass the half's 279:
    // the order count and average take a row of their own.
    EXPECT_EQ(fx.Row(true, 0), (std::vector<std::string>{"买一", "10.00", "100"}));
    EXPECT_EQ(fx.Row(true, 1), (std::vector<std::string>{"4笔", "25", "手/笔"}));
    EXPECT_EQ(fx.Row(true, 2), (std::vector<std::string>{"300", "200", "999", "100", "400"}));
    EXPECT_EQ(fx.view->RowText(true, 2)->Items()[3].strHint, "成交50");
    EXPECT_EQ(fx.view->BuyTitle(), "委买队列(4笔,250手/笔)");

    // Both halves scroll over 100 rows.
    EXPECT_EQ(fx.view->BuyReport()->Count(), 100);
    EXPECT_EQ(fx.view->BringReport()->Count(), 100);

    // A code change clears both halves and their titles.
    fx.view->OnChangeCode();
    EXPECT_EQ(fx.view->BuyReport()->Count(), 0);
    EXPECT_EQ(fx.view->BuyTitle(), "委买队列");
    EXPECT_EQ(fx.view->BringTitle(), "委卖队列");
}

TEST(BABQueueReport, SideWithoutPriceAddsNoRowsAndBigOrders) {
    BABQueueReportFixture fx(600);
    fx.src.Levels();
    for (int i = 0; i < 10; ++i)
        fx.src.item[21 + i] = 0;  // limit up: no asks
    fx.src.queue[1] = {{120000, 0, 0}, {600000, 1, 0}, {600000, -1, 0}, {150000, 2, 0}};
    fx.view->OnDataUpdate(false);
    EXPECT_EQ(fx.view->RowText(false, 0), nullptr);
    EXPECT_EQ(fx.view->BringReport()->Count(), 100);
    EXPECT_EQ(fx.view->BringTitle(), "委卖队列");
    EXPECT_EQ(fx.view->BuyReport()->Count(), 100);

    const auto& cells = fx.view->RowText(true, 1)->Items();
    ASSERT_EQ(cells.size(), 4u);
    // Large and very large orders differ from the withdrawn and filled ones.
    ASSERT_TRUE(cells[0].brushBk && cells[1].brushBk && cells[2].brushBk && cells[3].brushBk);
    EXPECT_TRUE(cells[3].bBrushTextOnly);
    EXPECT_FALSE(cells[0].bBrushTextOnly);
}

TEST(BABQueueReport, HalvesScrollTogether) {
    BABQueueReportFixture fx(600);
    fx.src.Levels();
    fx.view->OnDataUpdate(false);
    fx.view->MainScrollBar()->SetPos(7);
    fx.view->OnVScroll(fx.view->MainScrollBar(), ::widgets::eScrollEventType::seScroll, 7);
    EXPECT_EQ(fx.view->HideScrollBar()->Pos(), 7);
    fx.view->OnVScroll2(fx.view->HideScrollBar(), ::widgets::eScrollEventType::seTrackPos, 3);
    EXPECT_EQ(fx.view->MainScrollBar()->Pos(), 3);
    // Need/no-need notices move nothing.
    fx.view->OnVScroll(fx.view->MainScrollBar(), ::widgets::eScrollEventType::seNeedScroll, 50);
    EXPECT_EQ(fx.view->HideScrollBar()->Pos(), 7);
}

// Level volumes in units of ten thousand, as the program shows them.
struct WanFormats : IDealFormats {
    std::string Price(double v) override { return PlainNumber(v, 2); }
    std::uint32_t PriceColor(double) override { return 0x00FF00; }
    std::string Volume(double v) override { return PlainNumber(v / 10000, 2) + "万"; }
    std::uint32_t VolumeColor() override { return 0; }
    std::string Amount(double v) override { return PlainNumber(v, 0); }
    std::uint32_t AmountColor() override { return 0; }
    double CompareValue() override { return 0; }
};

// A level row's pieces are 50 px each at the grids' font; a volume such as
// "225.28万" is wider in the face standing in for it here. It is drawn
// condensed inside its piece: nothing of it reaches the order count after
// it, nor the strip beside the scroll bar.
TEST(BABQueueReport, ALongLevelVolumeStaysInsideItsPiece) {
    for (const int width : {380, 600}) {
        SCOPED_TRACE(width);
        ::widgets::TColorMgrEx scheme;
        ::widgets::test::TestHost host(width, 300, false);
        dealkit::SchemeFrame frame{&scheme};
        auto* view = new TGPBABQueueReport();
        dealkit::AddToFrame(frame, host, view);
        FakeLevels src;
        src.Levels();
        src.item[31] = 2252800;  // "225.28万"
        src.item[41] = 1393700;  // "139.37万"
        for (const int side : {1, 2}) {
            src.queue[side].assign(26, TQueueOrder{100, 0, 0});
            src.total[side] = 26;
        }
        WanFormats formats;
        view->SetSource(&src);
        view->SetFormats(&formats);
        view->OnInitialize();
        view->OnSizeChange();
        view->OnDataUpdate(false);
        frame.InvalidateRect(frame.ClientRect(), true);
        frame.UpdateWindow();
        ASSERT_EQ(view->RowText(true, 0)->Items()[2].strText, "225.28万");

        const gfx::Bitmap& shot = *host.Surface();
        const gfx::Color volume = *scheme.colorSlot("HQC_VOLUMEVALUE");
        for (::widgets::TGPReportControl* grid : {view->BringReport(), view->BuyReport()}) {
            const gfx::Rect rc = grid->ControlRect();
            // The first level row; its volume piece spans left + 100 .. left + 150.
            const auto countIn = [&](int x0, int x1) {
                int n = 0;
                for (int y = rc.top; y < rc.top + grid->ItemHeight(); ++y)
                    for (int x = x0; x < x1; ++x)
                        n += shot.pixel(x, y) == volume;
                return n;
            };
            EXPECT_GT(countIn(rc.left + 100, rc.left + 150), 0);
            // The count piece is in the text colour; past the grid, the gap
            // and the bar show no text at all.
            EXPECT_EQ(countIn(rc.left + 150, std::min(rc.left + 200, width)), 0);
            EXPECT_EQ(countIn(rc.right, grid == view->BuyReport() ? width : rc.right + 21), 0);
        }
    }
}

// On the usual page a half is about 170 px wide: the first level's order
// count and average, six pieces of 50 px with the level, went past it and
// were cut off by the grid. They show on a row below the level, and every
// level row fits its half.
TEST(BABQueueReport, TheFirstLevelsOrderCountAndAverageFitANarrowHalf) {
    for (const int width : {338, 420, 700}) {
        SCOPED_TRACE(width);
        BABQueueReportFixture fx(width);
        fx.src.Levels();
        for (const int side : {1, 2}) {
            fx.src.queue[side].assign(8, TQueueOrder{100, 0, 0});
            fx.src.total[side] = 8;
        }
        fx.view->OnDataUpdate(false);
        for (const bool buy : {false, true}) {
            ::widgets::TGPReportControl* grid = buy ? fx.view->BuyReport() : fx.view->BringReport();
            const int room = grid->ControlRect().width();
            std::vector<std::string> shown;
            for (int r = 0; r < 4; ++r) {
                const ::widgets::TEnhanceMultiText* t = fx.view->RowText(buy, r);
                ASSERT_TRUE(t);
                int used = 0;
                for (const auto& item : t->Items()) {
                    used += item.nWidth;
                    shown.push_back(item.strText);
                }
                EXPECT_LE(used, room) << "row " << r;
            }
            for (const char* text : {"8笔", "手/笔"})
                EXPECT_NE(std::find(shown.begin(), shown.end(), text), shown.end()) << text;
            const std::string average = buy ? "12" : "25";  // 100 / 8 and 200 / 8, whole
            EXPECT_NE(std::find(shown.begin(), shown.end(), average), shown.end());
        }
    }
}

// A Hong Kong share's price has three decimals ("85.410"), wider than its
// piece in the face standing in here: it is drawn condensed to leave a
// gap, so it never reads as one number with the volume after it
// ("85.41087.01万").
TEST(BABQueueReport, AThreeDecimalPriceKeepsAGapBeforeTheVolume) {
    struct Thousandths : WanFormats {
        std::string Price(double v) override { return PlainNumber(v, 3); }
    };
    ::widgets::TColorMgrEx scheme;
    ::widgets::test::TestHost host(380, 300, false);
    dealkit::SchemeFrame frame{&scheme};
    auto* view = new TGPBABQueueReport();
    dealkit::AddToFrame(frame, host, view);
    FakeLevels src;
    for (int i = 0; i < 10; ++i) {
        src.item[11 + i] = 85.400 - 0.01 * i;
        src.item[21 + i] = 85.410 + 0.01 * i;
        src.item[31 + i] = 870100;
        src.item[41 + i] = 870100;
    }
    Thousandths formats;
    view->SetSource(&src);
    view->SetFormats(&formats);
    view->OnInitialize();
    view->OnSizeChange();
    view->OnDataUpdate(false);
    ASSERT_EQ(view->RowText(false, 0)->Items()[1].strText, "85.410");
    ASSERT_EQ(view->RowText(false, 0)->Items()[1].nWidth, 50);
    frame.InvalidateRect(frame.ClientRect(), true);
    frame.UpdateWindow();
    // The label, the price and the volume each leave a gap in their piece,
    // in the fonts they were drawn in.
    for (const bool buy : {false, true}) {
        const std::vector<int> drawn = dealkit::PieceExtents(*view->RowText(buy, 0));
        ASSERT_EQ(drawn.size(), 3u);
        for (const int w : drawn) {
            EXPECT_GT(w, 20);
            EXPECT_LE(w, 47);  // three pixels of its 50 free
        }
    }
}

}  // namespace
}  // namespace quotes::widgets
