// Pictures of a two-day intraday chart with its index overlaid and a fund
// flow pane, and of a fixed minute chart, painted by the QImage back end
// into the build folder; a few pixels prove the lines and grid are there.

#include "quotedata/QuoteDataHost.h"
#include "quotedata/uZrHQFormatUtils.h"
#include "quotes/charts/minute/MinuteFixLogic.h"
#include "quotes/charts/minute/UGPMinuteIndex.h"
#include "quotes/charts/minute/UGPMinuteMain.h"
#include "quotes/charts/minute/tests/MinuteScene.h"
#include "quotes/charts/minute/tests/MinuteWidgetKit.h"
#include "widgets/frame/tests/FrameTestKit.h"

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageCanvas.h"
#include "testkit/Paths.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <filesystem>

namespace quotes::charts {
namespace {

// Copies the pixels unchanged, reading the bitmap as rows of width() values without padding. The
// file goes into the folder above the binaries. A failed write is only recorded here, but the
// callers' file_size then throws for a missing file, so the test still fails.
std::filesystem::path Save(const gfx::Bitmap& b, const char* name) {
    QImage out(b.width(), b.height(), QImage::Format_RGB32);
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            out.setPixel(x, y, b.bits()[y * b.width() + x]);
    const std::filesystem::path file = testkit::binDir().parent_path() / name;
    EXPECT_TRUE(out.save(QString::fromStdString(file.string()), "PNG"));
    return file;
}

// Counts exact matches only, so a blended edge pixel does not count. right and bottom are
// exclusive, and the rectangle is not clipped to the bitmap here.
int CountColour(const gfx::Bitmap& b, const gfx::Rect& r, gfx::Color c) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += b.pixel(x, y) == c;
    return n;
}

TEST(MinuteScreenshot, TwoDaysWithIndexAndFundFlow) {
    scene::MinuteScene s(1000, 640, 2);
    // Done before Update, so that only the remaining pane is mapped and painted. Its glyph keeps
    // its size, and the rows below it stay background.
    s.panes.resize(1);  // the fund flow pane alone
    s.Update();
    gfx::Bitmap b(1000, 640);
    {
        // The canvas lives in its own block, so it is gone before the bitmap is saved and counted.
        gfx::ImageCanvas dc(b);
        s.Paint(dc);
    }
    const std::filesystem::path file = Save(b, "charts_minute_two_days.png");
    EXPECT_GT(std::filesystem::file_size(file), 0u);
    // Price line, index line and the fund flow bars are on the picture.
    EXPECT_GT(CountColour(b, s.plot, *s.scheme.colorSlot("HQC_MINUTEPRICE")), 200);
    // The index has one day of points against the price line's two, and the bound is lower too.
    EXPECT_GT(CountColour(b, s.plot, *s.scheme.colorSlot("HQC_ADDEDINDEXPRICE")), 100);
    EXPECT_GT(CountColour(b, s.panes[0].glyph, *s.scheme.colorSlot("HQC_PRICEUP")), 100);
}

using kit::Schemed;

// Shows the same data through the real chart and pane objects in a test frame, so the wiring
// between container, chart, pane, sources and formats is covered as well as the drawing.
TEST(MinuteScreenshot, TheWidgetsTwoDaysWithIndexAndFundFlow) {
    widgets::TColorMgrEx scheme;
    widgets::test::TestHost host{1000, 640, false};
    widgets::test::TestFrame frame;
    auto* box = new TGPMinuteMain();
    box->SetID(100);
    box->SetAlign(widgets::TAlign::alClient);
    box->SetVisible(true);
    auto* chart = new Schemed<TGPMinute>(&scheme, 1, 450);
    auto* pane = new Schemed<TGPMinuteIndex>(&scheme, 2, 150);
    box->AddChild(chart, false);
    box->AddChild(pane, false);
    frame.AttachHost(&host);
    frame.AddGraphics(box);
    box->OnGlyphChange();
    chart->OnGlyphChange();
    frame.WMSize();

    // Used for its series only. Neither Update nor Paint runs on it, so the size of 10 x 10 has no
    // effect.
    scene::MinuteScene data(10, 10, 2);
    kit::VectorMinuteSource src, index;
    src.days = data.data;
    // Fund flows in yuan run to tens of millions.
    for (int id : {250, 251}) {
        src.extra[id] = data.panes[0].values[static_cast<std::size_t>(id - 250)];
        for (double& v : src.extra[id])
            v *= 1e4;
    }
    index.code = "000001.SH";
    // The index source gets a single day, filled from the scene's overlay: prices, previous close,
    // high and low.
    index.days.resize(1);
    index.days[0].Price = data.index.Price;
    index.days[0].PrevClose = data.index.PrevClose;
    index.days[0].TodayHigh = data.index.TodayHigh;
    index.days[0].TodayLow = data.index.TodayLow;
    ZrPtr<TGPMinuteConfigAnalyzer> analyzer(new TGPMinuteConfigAnalyzer);
    // The same nine times and spans as SharesList, again adding up to 240. The two have to be
    // changed together if both pictures are to keep one axis.
    analyzer->LoadFromText(R"(<r><SCALECONFIG><G name="A.SH">
        <M name="09:30" value="09:30" span="30" type="StartScale"/><M name="10:00" value="10:00" span="30" type="NormalScale"/>
        <M name="10:30" value="10:30" span="30" type="NormalScale"/><M name="11:00" value="11:00" span="30" type="NormalScale"/>
        <M name="13:00" value="13:01" span="30" type="MiddleScale"/><M name="13:30" value="13:30" span="30" type="NormalScale"/>
        <M name="14:00" value="14:00" span="30" type="NormalScale"/><M name="14:30" value="14:30" span="30" type="NormalScale"/>
        <M name="15:00" value="15:00" span="0" type="EndScale"/></G></SCALECONFIG></r>)");
    chart->SetAnalyzer(analyzer);
    chart->SetSource(&src);
    chart->SetIndexSource(&index);
    chart->SetShowGraduation(true);
    chart->ChangeCode();
    chart->OnDataUpdate(true);
    chart->SetMultiDays(2);
    chart->SetIsJoinIndex(true);
    pane->SetChart(chart);
    pane->SetSource(&src);
    pane->SetAnalyzer(analyzer);
    pane->SetDefIndexType(51);
    pane->SetIsSelected(true);
    // The shipped format of the pane's axis (etc/HQ/FormatColumns.xml).
    quotedata::TZrHQFormatItem units("MinuteIndex_MF", "[ROUNDUNITS:2]", "", "PRICEUP", "PRICEDOWN", "PRICESAME", "",
                                     nullptr);
    // Hands colour lookups on to the scheme. A local class cannot use the function's own
    // variables, so it carries a pointer, which has no initial value and must be set before
    // ResolveColors asks for a colour.
    struct SchemeColors : quotedata::IQuoteColorManager {
        widgets::TColorMgrEx* scheme;
        std::uint32_t GetColor(const std::string& key) override { return scheme->GetColor(key); }
    } colors;
    colors.scheme = &scheme;
    units.ResolveColors(&colors);
    // The lambda refers to units, which therefore has to outlive the painting below. Any other
    // format name gets a null pointer.
    pane->SetFormats([&units](std::string_view AName) { return AName == "MinuteIndex_MF" ? &units : nullptr; });
    pane->ChangeCode();
    pane->UpdateInfoText(0, -1);
    // Marks the whole client area as stale and has it painted at once, so that the surface read
    // next holds the finished picture.
    frame.InvalidateRect(frame.ClientRect(), true);
    frame.UpdateWindow();

    const gfx::Bitmap& b = *host.Surface();
    const std::filesystem::path file = Save(b, "charts_minute_widget_two_days.png");
    EXPECT_GT(std::filesystem::file_size(file), 0u);
    // Plots in frame coordinates: the objects' own offset on top.
    const gfx::Rect chartPlot = chart->GlyphRect().offset(chart->GetControlRect().left, chart->GetControlRect().top);
    const gfx::Rect panePlot = pane->GlyphRect().offset(pane->GetControlRect().left, pane->GetControlRect().top);
    EXPECT_GT(CountColour(b, chartPlot, *scheme.colorSlot("HQC_MINUTEPRICE")), 200);
    EXPECT_GT(CountColour(b, chartPlot, *scheme.colorSlot("HQC_ADDEDINDEXPRICE")), 100);
    EXPECT_GT(CountColour(b, panePlot, *scheme.colorSlot("HQC_PRICEUP")), 50);
    // The axis labels left of the pane's plot end before the window's edge:
    // its first columns keep the background below the title row.
    const gfx::Color back = *scheme.colorSlot("HQC_BACKGD");
    // Three columns wide and as high as the pane's plot. The count must equal the full area, so a
    // single label pixel in it fails the test.
    const gfx::Rect edge{0, panePlot.top, 3, panePlot.bottom};
    EXPECT_EQ(CountColour(b, edge, back), edge.width() * edge.height());
    // ... while the labels are there, beside it.
    const gfx::Rect labels{3, panePlot.top, panePlot.left - 3, panePlot.bottom};
    // Without this count the edge check would also pass if no labels were drawn at all.
    EXPECT_GT(CountColour(b, labels, *scheme.colorSlot("HQC_PRICEUP")), 20);
}

// Puts the fixed chart together by hand from its layout, two grid renderers and one set of day
// lines, with no widget involved.
TEST(MinuteScreenshot, FixedMinuteChart) {
    widgets::TColorMgrEx scheme;
    const TScaleInfoList list = scene::SharesList();
    scene::MinuteScene data(10, 10, 1);
    TMinuteFixInput in;
    in.Client = {0, 0, 320, 240};
    in.ScaleCount = 240;
    in.PrevClose = data.data[0].PrevClose;
    in.TodayHigh = data.data[0].TodayHigh;
    in.TodayLow = data.data[0].TodayLow;
    in.Price = data.data[0].Price;
    in.Volume = data.data[0].Volume;
    // The renderers below keep pointers to the maps inside l, so it has to live until they have
    // drawn.
    TMinuteFixLayout l = LayoutMinuteFix(in);

    gfx::Bitmap b(320, 240);
    {
        gfx::ImageCanvas dc(b);
        dc.fillRect({0, 0, 320, 240}, gfx::Brush::solid(*scheme.colorSlot("HQC_BACKGD")));
        TMinuteFixRender price(&scheme);
        TVolumeFixRender volume(&scheme);
        // The list type is spelled out because the two pointers differ in type and a plain braced
        // list could not be deduced. The loop sets what both share; each gets its own map
        // afterwards.
        for (TMinuteRenderBase* r : std::initializer_list<TMinuteRenderBase*>{&price, &volume}) {
            r->ScaleList = &list;
            r->MinIndent = 20;
            r->DrawSolidLine = false;
        }
        price.VC = &l.vcMinute;
        volume.VC = &l.vcVolume;
        price.Draw(dc);
        volume.Draw(dc);
        // No scaling step runs here, so the glyph that Fill expects is filled from the layout's
        // maps and the raw series. Its lines are drawn after both grids and so lie over them.
        TMinuteDayGlyph g;
        g.vcMinute = l.vcMinute;
        g.vcVolume = l.vcVolume;
        g.Price = data.data[0].Price;
        g.Average = data.data[0].Average;
        g.Volume = data.data[0].Volume;
        TMinuteDayLines lines(&scheme);
        lines.Fill(g, {}, gfx::Pen::solid(*scheme.colorSlot("HQC_MINUTEPRICE")));
        lines.Draw(dc);
        dc.setTextColor(*scheme.colorSlot("HQC_MINUTETOPTITLE"));
        dc.setBkMode(gfx::BkMode::Transparent);
        // The wide title is fixed text, not computed from the series: 10.08 is 0.80 % above day
        // 0's previous close of 10. A narrow glyph gets the code and name alone.
        dc.textOut(l.rcGlyph.left + 1, 3,
                   MinuteFixShowsFullTitle(l.rcGlyph.width()) ? "600000[浦发银行] 10.08 0.80%" : "600000[浦发银行]");
        auto width = [&dc](std::string_view t) { return dc.textExtent(t).cx; };
        // Placed by the volume map, since the labels stand under the volume area, the lower of the
        // two.
        for (const TTimeLabel& t : LayoutDayTimeLabels(list, l.vcVolume, width))
            dc.textOut(t.X, l.rcVolume.bottom + 3, t.Text);
    }
    const std::filesystem::path file = Save(b, "charts_minute_fixed.png");
    EXPECT_GT(std::filesystem::file_size(file), 0u);
    // Each colour is counted in its own area, so a line drawn with the other area's map would not
    // make up for a missing one.
    EXPECT_GT(CountColour(b, l.rcPrice, *scheme.colorSlot("HQC_MINUTEPRICE")), 100);
    EXPECT_GT(CountColour(b, l.rcVolume, *scheme.colorSlot("HQC_VOLUMEVALUE")), 100);
}

}  // namespace
}  // namespace quotes::charts
