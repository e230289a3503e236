// The price pane's layers under the candles: the volume-at-price
// distribution and the range band, as geometry from tables and as pixels of
// the pane; and what a cross-hair step leaves on the window.

#include "quotes/charts/KLineChip.h"
#include "quotes/charts/tests/KLineTestKit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace quotes::charts {
namespace {

TEST(KLineAreaBand, TheBandKeepsInsideThePlot) {
    const gfx::Rect plot{50, 20, 650, 420};  // band rows 49 to 408
    struct Case {
        int left, right;
        std::optional<gfx::Rect> band;
    };
    const Case cases[] = {
        {100, 200, gfx::Rect{100, 49, 200, 408}},
        {20, 200, gfx::Rect{50, 49, 200, 408}},    // starts left of the plot
        {100, 900, gfx::Rect{100, 49, 650, 408}},  // ends right of it
        {650, 700, std::nullopt},                  // wholly right of the plot
        {100, 100, std::nullopt},                  // ends where it starts
        {10, 40, std::nullopt},                    // wholly left of it
    };
    for (const Case& c : cases)
        EXPECT_EQ(KLineAreaBandRect(plot, c.left, c.right), c.band) << c.left << " " << c.right;
}

TEST(KLineChipShape, LevelsRunLeftByTheirShareOfHalfTheWidth) {
    // Levels 10.00 to 10.04 over rows 500 up to 460 (ten rows a level), the
    // largest volume 10 reaching half of the 100 columns.
    TKLineChipData chip;
    chip.Base = 1000;
    chip.MinPrice = 1000;
    chip.MaxPrice = 1004;
    chip.MaxValue = 10;
    chip.Len = 4;
    chip.Data = {10, 5, 0, 10, 2};
    auto row = [](double price) { return static_cast<int>(500 - (price - 10) * 1000 + 0.5); };
    const TKLineChipShape s = ComputeKLineChip(chip, 0, 100, row);
    const std::vector<std::pair<gfx::Point, gfx::Point>> lines = {
        {{50, 500}, {100, 500}}, {{75, 490}, {100, 490}}, {{100, 480}, {100, 480}},
        {{50, 470}, {100, 470}}, {{90, 460}, {100, 460}},
    };
    EXPECT_EQ(s.Lines, lines);
    // Each level lies ten rows above the last: the gaps are filled from the
    // lower level's x.
    const std::vector<gfx::Rect> rects = {
        {50, 490, 100, 500}, {75, 480, 100, 490}, {100, 470, 100, 480}, {50, 460, 100, 470}};
    EXPECT_EQ(s.Rects, rects);

    // Data shorter than its prices: the levels it lacks are not read.
    chip.Data = {10, 5};
    EXPECT_EQ(ComputeKLineChip(chip, 0, 100, row).Lines.size(), 2u);
    // No volume, no levels or no data: nothing.
    TKLineChipData noVolume = chip, noLevels = chip, noData = chip;
    noVolume.MaxValue = 0;
    noLevels.Len = 0;
    noData.Data.clear();
    for (const TKLineChipData& bad : {noVolume, noLevels, noData})
        EXPECT_TRUE(ComputeKLineChip(bad, 0, 100, row).Lines.empty());
}

// The kit's bars with a distribution over the visible ones.
struct ChipSource : kit::VectorSource {
    std::vector<std::pair<int, int>> asked;
    TKLineChipData ChipData(std::int32_t first, std::int32_t last) override {
        asked.push_back({first, last});
        TKLineChipData c;
        const auto close = Series(kItemClose);
        double lo = 1e9, hi = 0;
        for (std::int32_t b = std::max(first, 0); b <= last && b < static_cast<std::int32_t>(close.size()); ++b) {
            lo = std::min(lo, close[static_cast<std::size_t>(b)]);
            hi = std::max(hi, close[static_cast<std::size_t>(b)]);
        }
        c.MinPrice = c.Base = static_cast<std::int32_t>(lo * 100);
        c.MaxPrice = static_cast<std::int32_t>(hi * 100);
        c.Len = std::max(c.MaxPrice - c.MinPrice, 1);
        for (std::int32_t i = c.MinPrice; i <= c.MaxPrice; ++i)
            c.Data.push_back(1 + (i % 7));
        c.MaxValue = 7;
        return c;
    }
};

int KLineChipCountColour(kit::Chart& c, const gfx::Rect& r, gfx::Color colour) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += c.Pixel(x, y) == colour;
    return n;
}

TEST(KLineChipLayers, TheDistributionAndTheBandPaintUnderTheCandles) {
    ChipSource src;  // outlives the chart that reads it
    src.MakeDays(400);
    kit::Chart c(1000, 800);
    c.Load(400);
    c.box->SetSource(&src);
    c.price->OnDataUpdate(true);
    const gfx::Rect plot = c.price->GetControlRect();
    const gfx::Color chips = *c.scheme.colorSlot("HQC_CHIPS");
    const gfx::Color band = *c.scheme.colorSlot("HQC_AREASTATBG");
    c.Paint();
    EXPECT_EQ(KLineChipCountColour(c, plot, chips), 0);
    EXPECT_TRUE(src.asked.empty());
    const int bandBefore = KLineChipCountColour(c, plot, band);  // the colour's other uses

    c.price->UI().ShowChip = true;
    c.price->Refresh(false);
    c.Paint();
    ASSERT_FALSE(src.asked.empty());
    // From the first visible bar to the last.
    const int first = c.price->GetVCKLine().StartCycle();
    EXPECT_EQ(src.asked.back(), std::make_pair(first, first + static_cast<int>(c.price->KLineData().size()) - 1));
    EXPECT_GT(KLineChipCountColour(c, plot, chips), 100);

    c.price->UI().ShowChip = false;
    c.price->ShowAreaBand(first + 5, first + 20);
    c.Paint();
    EXPECT_EQ(KLineChipCountColour(c, plot, chips), 0);
    EXPECT_GT(KLineChipCountColour(c, plot, band), bandBefore + 100);
    c.price->HideAreaBand();
    c.price->Refresh(false);
    c.Paint();
    EXPECT_EQ(KLineChipCountColour(c, plot, band), bandBefore);
}

// With securities attached on a day cycle the price axis is a percent axis
// whatever kind was chosen, and the candles stand on linear prices: the
// distribution must stand on them too, not on the log mapping of a view
// before the attachment.
TEST(KLineChipLayers, WithSecuritiesAttachedTheDistributionStandsOnTheCandlesOnALogAxisToo) {
    ChipSource src;  // outlives the chart that reads it
    src.MakeDays(400);
    kit::Chart c(1000, 800);
    c.Load(400);
    c.box->SetSource(&src);
    c.price->OnDataUpdate(true);
    c.price->UI().ShowChip = true;
    const gfx::Rect plot = c.price->GetControlRect();
    const gfx::Color chips = *c.scheme.colorSlot("HQC_CHIPS");
    const auto chipPixels = [&] {
        c.price->Refresh(false);
        c.Paint();
        std::vector<std::pair<int, int>> at;
        for (int y = plot.top; y < plot.bottom; ++y)
            for (int x = plot.left; x < plot.right; ++x)
                if (c.Pixel(x, y) == chips)
                    at.push_back({x, y});
        return at;
    };
    c.price->SetKLineCoord(static_cast<int>(eCoordType::ctLog));
    chipPixels();  // the log mapping of the plain view
    c.price->SetAttachCodes("000001.SH");
    const auto onLog = chipPixels();
    c.price->SetKLineCoord(static_cast<int>(eCoordType::ctNormal));
    const auto onNormal = chipPixels();
    ASSERT_GT(onNormal.size(), 100u);
    EXPECT_EQ(onLog, onNormal);
}

// A cross-hair step redraws only the info line and the indicator titles in
// the panes' kept backgrounds (the whole price pane when the distribution
// follows the cross-hair); the window must then show what a repaint of
// every pane from scratch shows, the value boxes included (a mouse move
// draws them before the panes set their texts).
TEST(KLineCrossHairRepaint, EachStepShowsWhatAFullRepaintShows) {
    ChipSource src;  // outlives the chart that reads it
    src.MakeDays(400);
    kit::Chart c(1000, 700);
    c.Load(400);
    c.box->SetSource(&src);
    c.price->OnDataUpdate(true);
    std::vector<widgets::TGraphicsObject*> panes{c.box, c.price, c.vol, c.macd, c.kdj};
    const auto surface = [&] {
        return std::vector<std::uint32_t>(
            c.host.Surface()->bits(),
            c.host.Surface()->bits() + c.host.Surface()->width() * c.host.Surface()->height());
    };
    const auto mouseAt = [&](int viewed, widgets::TGraphicsObject* pane) {
        const gfx::Rect r = pane->GetControlRect();
        gfx::Point pt =
            c.price->ClientPoint2WindowPoint({c.price->KLineData()[static_cast<std::size_t>(viewed)].XPos, 0});
        pt.y = (r.top + r.bottom) / 2;
        c.frame->WMMouseMove(0, pt);
    };
    struct Step {
        const char* name;
        std::function<void()> act;
    };
    const std::vector<Step> steps{
        {"the first arrow key puts it on the newest bar", [&] { c.price->MoveTrackCursor(true, 1); }},
        {"one bar left", [&] { c.price->MoveTrackCursor(true, 1); }},
        {"ten bars left", [&] { c.price->MoveTrackCursor(true, 10); }},
        {"three bars right", [&] { c.price->MoveTrackCursor(false, 3); }},
        {"the mouse over the price pane", [&] { mouseAt(40, c.price); }},
        {"the mouse over the MACD pane", [&] { mouseAt(7, c.macd); }},
        {"the mouse leaves the chart",
         [&] {
             gfx::Point out{c.box->GetControlRect().left + 2, c.box->GetControlRect().top + 2};
             c.frame->WMMouseMove(0, out);
         }},
    };
    // A full repaint goes straight onto the window; the caches are painted
    // as the first step would read them, so that each step can show it
    // keeps them.
    const auto paintAll = [&] {
        c.Paint();
        for (widgets::TGraphicsObject* p : panes)
            p->BkgndImage();
    };
    for (const bool chip : {false, true}) {
        c.price->UI().ShowChip = chip;
        c.price->HideTrackCursor();
        c.price->Refresh(false);
        paintAll();
        for (const Step& s : steps) {
            SCOPED_TRACE(std::string(s.name) + (chip ? ", with the distribution" : ""));
            s.act();
            // Only the strips are marked: the kept backgrounds stay.
            EXPECT_TRUE(c.macd->HasPaintedBkgnd());
            // (The distribution repaints the price pane.)
            if (!chip) {
                EXPECT_TRUE(c.price->HasPaintedBkgnd());
            }
            c.frame->UpdateWindow();
            const std::vector<std::uint32_t> stepped = surface();
            for (widgets::TGraphicsObject* p : panes)
                p->SetHasPaintedBkgnd(false);
            paintAll();
            const std::vector<std::uint32_t> full = surface();
            std::size_t differ = 0;
            for (std::size_t i = 0; i < full.size(); ++i)
                differ += stepped[i] != full[i];
            EXPECT_EQ(differ, 0u);
        }
    }
}

}  // namespace
}  // namespace quotes::charts
