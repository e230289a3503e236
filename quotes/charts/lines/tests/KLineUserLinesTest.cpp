// User drawing lines on a loaded day chart, driven through the price pane's
// mouse handlers: placing, dragging, text marks, regression objects,
// deletion, the line file that keeps them for the next chart, the range
// panel, and a picture of it all in the build folder.

#include "core/format/ZrFormat.h"
#include "platform/gfx/ImageCanvas.h"
#include "quotedata/uZrHQFormatUtils.h"
#include "quotes/charts/ChartsStartup.h"
#include "quotes/charts/lines/IndexTabContainer.h"
#include "quotes/charts/lines/KLineAreaPanel.h"
#include "quotes/charts/lines/KLineInfoItems.h"
#include "quotes/charts/lines/KLineUserLines.h"
#include "quotes/charts/lines/URegression.h"
#include "quotes/charts/tests/KLineTestKit.h"
#include "testkit/Paths.h"
#include "widgets/chart/ChartClasses.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/indicators/UIndexMgr.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace quotes::charts::lines {
namespace {

using widgets::TMenuItem;

struct TextDialogs : IKLineDialogs {
    std::vector<std::string> texts;  // answers in turn; none: cancelled
    bool AskAreaStatRange(gfx::Point, double, double&, double&) override { return false; }
    bool AskUserText(gfx::Point, const std::string&, std::string& t) override {
        if (texts.empty())
            return false;
        t = texts.front();
        texts.erase(texts.begin());
        return true;
    }
    bool EditStockList(std::vector<std::string>&) override { return false; }
    void ShowPlayLog() override {}
    bool ControlKeyDown() const override { return false; }
    void ShowMASettings(indicators::TMACfgMgr&, widgets::IMAPreview&, bool) override {}
    void ShowIndicaSettings(indicators::TIndexCfgMgr&, widgets::IIndicatorPreview&, std::int32_t) override {}
    std::unique_ptr<IKLineDrawToolPicker> CreateDrawToolPicker(IKLineDrawToolTarget&, const gfx::ImageList*) override {
        return nullptr;
    }
};

struct MenuHost : widgets::test::TestHost {
    MenuHost() : TestHost(1200, 800, false) {}
    std::vector<int> answers;
    int menus = 0;
    int PopupMenu(const std::vector<TMenuItem>&, gfx::Point) override {
        ++menus;
        if (answers.empty())
            return 0;
        const int a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
};

struct Drawing {
    Drawing() {
        registerStartupWidgets();
        registerStartupChartWidgets();
        registerStartupCharts();
        registerStartupChartsLines();
        c.frame->AttachHost(&host);
        c.frame->WMSize();
        c.price->UI().Dialogs = &dialogs;
        c.Load(400);
        // A press on an average selects it instead of drawing: the lines
        // here are drawn at prices the averages may pass.
        c.price->ShowMA(false, true);
    }
    TKLineUserLines& Lines() {
        auto* l = dynamic_cast<TKLineUserLines*>(c.price->UserLines());
        if (!l)
            throw std::logic_error("the price pane has no user lines");
        return *l;
    }
    // The frame point of a visible bar at a price.
    gfx::Point At(int d, double price) const {
        const auto& data = c.price->KLineData();
        return c.price->ClientPoint2WindowPoint(
            {data[static_cast<std::size_t>(d)].XPos, c.price->PriceAxis().RowOf(price)});
    }
    int Bar(int d) const { return c.price->GetVCKLine().StartCycle() + d; }
    void Drag(int tool, gfx::Point from, gfx::Point to) {
        c.price->SetUserDrawType(tool, false);
        c.price->OnLButtonDown(widgets::MK_LBUTTON, from);
        c.price->OnMouseMove(widgets::MK_LBUTTON, to);
        c.price->OnLButtonUp(0, to);
    }
    std::filesystem::path File() { return Lines().Store().FileOf("600000.SH"); }

    kit::Chart c{1200, 800};
    MenuHost host;
    TextDialogs dialogs;
};

TEST(KLineUserLines, ASegmentIsPlacedByDragAndComesBackFromItsFile) {
    std::vector<int> bars;
    std::filesystem::path config;
    {
        Drawing t;
        t.c.price->SetUserDraw(true);
        // A click without a move places nothing.
        t.Drag(1, t.At(20, 20), t.At(20, 20));
        EXPECT_EQ(t.Lines().LineCount(), 0);
        t.Drag(1, t.At(20, 20), t.At(60, 24));
        ASSERT_EQ(t.Lines().LineCount(), 1);
        const TUserLine& l = *t.Lines().Line(0);
        EXPECT_EQ(l.m_nUserLineType, ulBeeLine);
        EXPECT_EQ(l.m_nStatus, kStatusComplete);
        EXPECT_EQ(l.m_anCycle[0], t.Bar(20));
        EXPECT_EQ(l.m_anCycle[1], t.Bar(60));
        EXPECT_NEAR(l.m_aptSelect[1].Y, 24, 0.1);
        // The tool goes back to none after each line.
        EXPECT_EQ(t.c.price->GetUserDrawType(), 0);
        EXPECT_TRUE(std::filesystem::exists(t.File()));
        EXPECT_EQ(t.File().filename(), "600000.SH.lne");
        bars = {l.m_anCycle[0], l.m_anCycle[1]};
        // A fresh chart of the same folder finds it.
        kit::Chart again(1200, 800);
        again.frame->SetFrameConfigPath(t.c.frame->FrameConfigPath());
        again.Load(400);
        auto* lines = dynamic_cast<TKLineUserLines*>(again.price->UserLines());
        ASSERT_NE(lines, nullptr);
        ASSERT_EQ(lines->LineCount(), 1);
        EXPECT_EQ(lines->Line(0)->m_anCycle[0], bars[0]);
        EXPECT_EQ(lines->Line(0)->m_anCycle[1], bars[1]);
    }
}

// A line stands where it was drawn on the prices' mapping of the kind
// shown: attached securities on day bars show linear prices, also with the
// log axis chosen.
TEST(KLineUserLines, ALineStandsWhereItWasDrawnOnTheKindShown) {
    const struct {
        eCoordType kind;
        const char* attached;
    } cases[] = {{eCoordType::ctLog, ""}, {eCoordType::ctLog, "000001.SH"}, {eCoordType::ctNormal, "000001.SH"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(k.kind) << " '" << k.attached << "'");
        Drawing t;
        t.c.price->SetKLineCoord(static_cast<int>(k.kind));
        t.c.price->SetAttachCodes(k.attached);
        t.c.price->Refresh(false);
        t.c.price->SetUserDraw(true);
        t.Drag(1, t.At(20, 20), t.At(60, 24));
        ASSERT_EQ(t.Lines().LineCount(), 1);
        const TUserLine& l = *t.Lines().Line(0);
        EXPECT_NEAR(l.m_aptSelect[1].Y, 24, 0.2);
        EXPECT_NEAR(l.PointToPixel(0).y, t.c.price->PriceAxis().RowOf(20), 1);
        EXPECT_NEAR(l.PointToPixel(1).y, t.c.price->PriceAxis().RowOf(24), 1);
    }
}

// A row of the pane's line area at visible bar d where no indicator line
// is hit (a press there would select that line instead).
int FreeRow(TGPKLineIndex& pane, int d) {
    const int x = pane.KLineData()[static_cast<std::size_t>(d)].XPos;
    const gfx::Rect r = pane.UserLineRect();
    widgets::TIndexItem* it = pane.Item();
    for (int y = r.top + 4; y < r.bottom - 4; ++y) {
        bool hit = false;
        for (int i = 0; it && i < it->m_lineMgr.LineCount(); ++i)
            hit = hit || it->m_lineMgr.GetLineByOrder(i)->InSelectRange({x, y});
        if (!hit)
            return y;
    }
    return r.top + 4;
}

TEST(KLineUserLines, AnIndicatorPaneDrawsItsOwnLinesFiledUnderItsKind) {
    Drawing t;
    t.c.price->SetUserDraw(true);
    TGPKLineIndex& macd = *t.c.macd;
    // A drag that draws no line would zoom the price pane by the rubber
    // band; the view stays put here.
    macd.SetShowMouseBox(false);
    auto* lines = dynamic_cast<TKLineUserLines*>(macd.UserLines());
    ASSERT_NE(lines, nullptr);
    // A frame point of visible bar d at a row of the pane.
    const auto at = [&](int d, int y) {
        return macd.ClientPoint2WindowPoint({t.c.price->KLineData()[static_cast<std::size_t>(d)].XPos, y});
    };
    const gfx::Rect r = macd.UserLineRect();
    const int y0 = FreeRow(macd, 20), y1 = r.bottom - 20;
    const auto drag = [&](TGPKLineIndex& pane, int tool, gfx::Point from, gfx::Point to) {
        t.c.price->SetUserDrawType(tool, false);
        pane.OnLButtonDown(widgets::MK_LBUTTON, from);
        pane.OnMouseMove(widgets::MK_LBUTTON, to);
        pane.OnLButtonUp(0, to);
    };
    drag(macd, ulBeeLine, at(20, y0), at(60, y1));
    ASSERT_EQ(lines->LineCount(), 1);
    EXPECT_EQ(t.Lines().LineCount(), 0);  // the price pane holds none
    EXPECT_EQ(t.c.price->GetUserDrawType(), 0);
    const TUserLine& l = *lines->Line(0);
    EXPECT_EQ(l.m_anCycle[0], t.Bar(20));
    EXPECT_EQ(l.m_anCycle[1], t.Bar(60));
    EXPECT_DOUBLE_EQ(l.m_aptSelect[0].Y, macd.ValueAtY(y0));
    EXPECT_DOUBLE_EQ(l.m_aptSelect[1].Y, macd.ValueAtY(y1));
    // Drawn where it was placed: the bar's middle, the value's row.
    EXPECT_NEAR(l.PointToPixel(0).x, macd.WindowPoint2ClientPoint(at(20, y0)).x, 1);
    EXPECT_NEAR(l.PointToPixel(1).y, y1, 1);
    // The regression tools belong to the price pane.
    drag(macd, ulTropicLine, at(70, y0), at(90, y1));
    EXPECT_EQ(lines->LineCount(), 1);
    EXPECT_EQ(t.c.price->GetUserDrawType(), 0);
    // Filed under the kind's short name.
    const std::filesystem::path file = lines->Store().FileOf("600000.SH");
    EXPECT_EQ(file.filename(), "600000.SHMACD.lne");
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_FALSE(std::filesystem::exists(t.File()));
    // The KDJ pane has none until it shows MACD too.
    TGPKLineIndex& kdj = *t.c.kdj;
    auto* other = dynamic_cast<TKLineUserLines*>(kdj.UserLines());
    ASSERT_NE(other, nullptr);
    kdj.Refresh(false);
    EXPECT_EQ(other->LineCount(), 0);
    kdj.SetIndexType(13);
    EXPECT_EQ(other->LineCount(), 1);
    // A line drawn on one of two MACD panes reaches the other.
    drag(macd, ulBeeLine, at(30, FreeRow(macd, 30)), at(40, y1));
    EXPECT_EQ(lines->LineCount(), 2);
    EXPECT_EQ(other->LineCount(), 2);
    // Without the drawing mode the pane leaves its lines alone.
    t.c.price->SetUserDraw(false);
    drag(macd, ulBeeLine, at(50, y0), at(55, y1));
    EXPECT_EQ(lines->LineCount(), 2);
    // Delete on the chart removes the selected line of an indicator pane
    // when the price pane has none selected.
    t.c.price->SetUserDraw(true);
    gfx::Point grab = at(20, y0);
    t.c.price->SetUserDrawType(0, false);
    macd.OnLButtonDown(widgets::MK_LBUTTON, grab);
    macd.OnLButtonUp(0, grab);
    ASSERT_NE(lines->Current(), nullptr);
    EXPECT_TRUE(t.c.price->OnKeyDown(46, 0));
    EXPECT_EQ(lines->LineCount(), 1);
    EXPECT_EQ(other->LineCount(), 1);
    // Deleting every line empties every pane and removes the file.
    t.c.price->DeleteAllUserLine();
    EXPECT_EQ(lines->LineCount(), 0);
    EXPECT_EQ(other->LineCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(KLineUserLines, TheBodyDragMovesEveryPointAndDeletingTheLastRemovesTheFile) {
    Drawing t;
    t.c.price->SetUserDraw(true);
    t.Drag(1, t.At(20, 20), t.At(60, 20));
    ASSERT_EQ(t.Lines().LineCount(), 1);
    // Without a tool a press on the body grabs the whole line.
    t.c.price->SetUserDraw(false);
    t.Drag(0, t.At(40, 20), t.At(45, 20));
    const TUserLine& l = *t.Lines().Line(0);
    EXPECT_EQ(l.m_anCycle[0], t.Bar(25));
    EXPECT_EQ(l.m_anCycle[1], t.Bar(65));
    // A right click on it offers "删除(&Delete)".
    t.host.answers = {9};
    gfx::Point on = t.At(45, 20);
    EXPECT_TRUE(t.c.price->OnRButtonDown(0, on));
    EXPECT_EQ(t.host.menus, 1);
    EXPECT_EQ(t.Lines().LineCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(t.File()));
}

TEST(KLineUserLines, TextMarksTakeTheTextBoxAnswerAndACancelLeavesNone) {
    Drawing t;
    t.c.price->SetUserDraw(true);
    t.dialogs.texts = {"一二三四五六七八九十一二三四五六七八九十多"};
    t.c.price->SetUserDrawType(ulText, false);
    gfx::Point p = t.At(30, 22);
    t.c.price->OnLButtonDown(widgets::MK_LBUTTON, p);
    ASSERT_EQ(t.Lines().LineCount(), 1);
    // Twenty UTF-16 units are kept.
    EXPECT_EQ(t.Lines().Line(0)->Text(), "一二三四五六七八九十一二三四五六七八九十");
    EXPECT_EQ(t.c.price->GetUserDrawType(), 0);
    t.c.price->SetUserDrawType(ulText, false);
    gfx::Point q = t.At(80, 22);
    t.c.price->OnLButtonDown(widgets::MK_LBUTTON, q);
    EXPECT_EQ(t.Lines().LineCount(), 1);
    // A double click on the mark edits its text (and is not handled).
    t.c.Paint();  // the mark's extent is measured when it is drawn
    t.dialogs.texts = {"压力位"};
    gfx::Point on{p.x + 3, p.y + 5};
    EXPECT_FALSE(t.c.price->OnLButtonDblClk(0, on));
    EXPECT_EQ(t.Lines().Line(0)->Text(), "压力位");
    // Delete removes the selected current line.
    t.c.price->SetUserDraw(false);
    t.c.price->OnLButtonDown(widgets::MK_LBUTTON, on);
    t.c.price->OnLButtonUp(0, on);
    EXPECT_TRUE(t.c.price->OnKeyDown(46, 0));
    EXPECT_EQ(t.Lines().LineCount(), 0);
    EXPECT_FALSE(t.c.price->OnKeyDown(46, 0));
}

TEST(KLineUserLines, ARegressionLineFitsTheClosesBetweenItsBars) {
    Drawing t;
    t.c.price->SetUserDraw(true);
    t.Drag(ulTropicLine, t.At(10, 20), t.At(50, 20));
    ASSERT_EQ(t.Lines().LineCount(), 1);
    const TUserLine& l = *t.Lines().Line(0);
    // The plain least-squares fit of the closes of bars b0..b1 against x.
    const int b0 = l.m_anCycle[0], b1 = l.m_anCycle[1];
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    const int n = b1 - b0 + 1;
    for (int b = b0; b <= b1; ++b) {
        const double x = b - b0, y = t.c.src.data[kItemClose][static_cast<std::size_t>(b)];
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx), icpt = (sy - slope * sx) / n;
    EXPECT_NEAR(l.m_aptSelect[0].Y, icpt, 1e-6);
    EXPECT_NEAR(l.m_aptSelect[1].Y, icpt + slope * (n - 1), 1e-6);
}

// The data object's range items (110-123) computed the plain way over the
// bars between the two prepared bars.
struct StatSource : kit::VectorSource {
    // The per-bar items the data window reads besides the bars: change,
    // change in percent, turnover and average price.
    void FillInfoItems() {
        const auto &c = data[kItemClose], &pc = data[kItemPrevClose], &v = data[kItemVolume], &a = data[kItemAmount];
        for (std::size_t b = 0; b < c.size(); ++b) {
            data[102].push_back(c[b] - pc[b]);
            data[103].push_back((c[b] - pc[b]) / pc[b] * 100);
            data[104].push_back(0.85);
            data[133].push_back(a[b] / v[b]);
        }
    }
    void Prepare(std::int32_t item, const std::vector<double>& params) override {
        if (item != 110 || params.size() < 2) {
            kit::VectorSource::Prepare(item, params);
            return;
        }
        const auto b0 = static_cast<std::size_t>(params[0]), b1 = static_cast<std::size_t>(params[1]);
        const auto &o = data[kItemOpen], &h = data[kItemHigh], &l = data[kItemLow], &c = data[kItemClose],
                   &v = data[kItemVolume], &a = data[kItemAmount], &pc = data[kItemPrevClose];
        double hi = h[b0], lo = l[b0], vol = 0, amt = 0;
        int up = 0, down = 0;
        for (std::size_t b = b0; b <= b1; ++b) {
            hi = std::max(hi, h[b]);
            lo = std::min(lo, l[b]);
            vol += v[b];
            amt += a[b];
            up += c[b] >= pc[b] ? 1 : 0;
            down += c[b] < pc[b] ? 1 : 0;
        }
        const double prev = pc[b0];
        const double values[] = {o[b0],
                                 hi,
                                 lo,
                                 c[b1],
                                 vol / 100,
                                 amt,
                                 (c[b1] - prev) / prev * 100,
                                 c[b1] - prev,
                                 (hi - lo) / prev * 100,
                                 amt / vol,
                                 0,
                                 double(up),
                                 double(down)};
        for (int i = 0; i < 13; ++i)
            data[111 + i] = {values[i]};
    }
};

TEST(KLineUserLines, ThePanelShowsTheBandsStatisticsAndItsCloseBoxHidesBoth) {
    Drawing t;
    StatSource s;
    s.MakeDays(400);
    t.c.box->SetSource(&s);
    t.c.price->OnDataUpdate(false);
    const int start = t.c.price->GetVCKLine().StartCycle();
    t.c.price->ShowAreaBand(start + 20, start + 30);
    auto* panel = dynamic_cast<TKLineAreaPanel*>(t.c.price->UI().AreaPanel.get());
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->Shown());
    // Eleven bars: items 122 + 123.
    EXPECT_NE(panel->Stat().Title().find("(11日)"), std::string::npos) << panel->Stat().Title();
    EXPECT_EQ(panel->Stat().Item("daycount")->Value, "11");
    // Prices in the plain format while the market has none; in the market's
    // own once the frame has it.
    const std::string close = core::format::Format("%.2f", {s.data[kItemClose][static_cast<std::size_t>(start + 30)]});
    EXPECT_EQ(panel->Stat().Item("close")->Value, close);
    const quotedata::TZrHQFormatItem price("NewPrice", "0.000", "PrevClose", "", "", "", "", nullptr);
    t.c.price->SetFormats([&price](std::string_view column) { return column == "NewPrice" ? &price : nullptr; });
    t.c.price->ShowAreaBand(start + 20, start + 30);
    EXPECT_EQ(panel->Stat().Item("close")->Value,
              price.CalcAndFormat(s.data[kItemClose][static_cast<std::size_t>(start + 30)]));
    EXPECT_NE(panel->Stat().Item("close")->Value, close);
    EXPECT_EQ(panel->Stat().Item("open")->Value,
              core::format::Format("%.2f", {s.data[kItemOpen][static_cast<std::size_t>(start + 20)]}));
    // The close box needs the press and the release inside it.
    const gfx::Rect r = panel->Rect();
    gfx::Point box = t.c.price->ClientPoint2WindowPoint({r.right - 5, r.top + 5});
    gfx::Point away = t.c.price->ClientPoint2WindowPoint({r.right - 50, r.top + 50});
    EXPECT_TRUE(t.c.price->OnLButtonDown(widgets::MK_LBUTTON, box));
    t.c.price->OnLButtonUp(0, away);
    EXPECT_TRUE(panel->Shown());
    t.c.price->OnLButtonDown(widgets::MK_LBUTTON, box);
    t.c.price->OnLButtonUp(0, box);
    EXPECT_FALSE(panel->Shown());
    EXPECT_FALSE(t.c.price->UI().BandShown);
    t.c.box->SetSource(&t.c.src);
}

// The market's formats as two decimals in the label colour.
struct PlainFormats : IKLineInfoFormats {
    std::string Format(std::string_view, double v) override { return core::format::Format("%.2f", {v}); }
    gfx::Color ValueColor(std::string_view, double v, double ref) override {
        return v > ref ? gfx::rgb(255, 82, 82) : v < ref ? gfx::rgb(82, 255, 82) : gfx::rgb(208, 208, 208);
    }
    bool NewPriceComparesWithPrevSettle() override { return false; }
};

TEST(KLineUserLines, APictureOfADayChartWithLinesThePanelAndTheDataWindow) {
    Drawing t;
    StatSource s;
    s.MakeDays(400);
    t.c.box->SetSource(&s);
    t.c.price->OnDataUpdate(false);
    s.FillInfoItems();
    t.c.price->SetUserDraw(true);
    // The channel first: the golden section's levels reach across the plot.
    t.Drag(ulTropicAlley, t.At(60, 20), t.At(110, 20));
    t.Drag(ulGoldenSection, t.At(15, 27), t.At(45, 13));
    ASSERT_EQ(t.Lines().LineCount(), 2);
    const int start = t.c.price->GetVCKLine().StartCycle();
    t.c.price->ShowAreaBand(start + 70, start + 100);
    t.c.Paint();
    // The data window over the top of the picture, for the newest bar.
    TKLineInfoItems info;
    PlainFormats formats;
    ASSERT_TRUE(info.UpdateInfoText(s, formats, 1120, -1));
    gfx::Bitmap& surface = *t.host.Surface();
    {
        gfx::ImageCanvas dc(surface);
        PaintKLineInfo(dc, {0, 0, surface.width(), 20}, info.Pieces(),
                       [](const char*) { return gfx::rgb(208, 208, 208); });
    }
    // The golden section's levels are drawn in the user-line colour.
    const gfx::Rect plot = t.c.price->GetControlRect();
    int yellow = 0;
    for (int y = plot.top; y < plot.bottom; ++y)
        for (int x = plot.left; x < plot.right; ++x)
            yellow += surface.pixel(x, y) == gfx::rgb(255, 255, 82) ? 1 : 0;
    EXPECT_GT(yellow, 200);
    QImage out(surface.width(), surface.height(), QImage::Format_RGB32);
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x) {
            const gfx::Color c = surface.pixel(x, y);
            out.setPixel(x, y, qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
        }
    const std::filesystem::path file = testkit::binDir().parent_path() / "charts_kline_lines_panel.png";
    EXPECT_TRUE(out.save(QString::fromStdString(file.string()), "PNG"));
    t.c.box->SetSource(&t.c.src);
}

}  // namespace
}  // namespace quotes::charts::lines
