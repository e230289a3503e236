/*
 * Binds decoded report answers to a grid and reads the cells back as text and as numbers, then
 * paints one grid to check that its texts can be seen. Binding creates one node for each row and
 * sets the column types, on which later reads depend. Cells are addressed by column first, then
 * row.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/contracts/ZrExceptions.h"
#include "reportcentre/tests/ReportFixture.h"
#include "reportcentre/ui/URCF9Grid.h"
#include "widgets/grid/F9DataGridView.h"

namespace reportcentre::tests {
namespace {

using pelmo::raw;

std::unique_ptr<screener::broker::TPelmoResponse> Response(const std::string& AReport) {
    auto r = std::make_unique<screener::broker::TPelmoResponse>();
    r->Deserialize(pelmo::reportAnswer(AReport));
    return r;
}

TEST(URCF9Grid, BindsOneNodePerRowWithTypedCells) {
    ui::TZrURCF9Grid grid;
    ui::TZrURCF9Column* n = grid.AddURCColumn("N");
    ui::TZrURCF9Column* d = grid.AddURCColumn("D");
    // "NON" shows the number as it is; the empty format set further down adds the thousands
    // separator and four decimals.
    d->Format = "NON";
    // A third report column finds no grid column and is left out.
    const auto response = Response(pelmo::encodeReport(
        3, {{"N", pelmo::Integer}, {"D", pelmo::Double}, {"X", pelmo::String}},
        {{raw<std::int32_t>(2147483647), raw<double>(1234.5), "x"}, {raw<std::int32_t>(5), raw<double>(2), "y"}}));
    grid.BindReport(response.get());
    ASSERT_EQ(grid.Nodes().Count(), 2);
    EXPECT_EQ(n->DataType, screener::broker::qdtInteger);
    // The largest integer is the missing value. Its text is a full-width minus, yet the number
    // read below is not mapped.
    EXPECT_EQ(grid.Cell2Str(0, 0), "－");
    EXPECT_EQ(grid.Cell2Str(1, 0), "1234.5");
    EXPECT_EQ(grid.Cell2Str(0, 1), "5");
    EXPECT_EQ(grid.Cell2Float(0, 0), 2147483647);  // the sentinel itself
    // The format is applied when the text is read, so no new binding is needed.
    d->Format = "";
    EXPECT_EQ(grid.Cell2Str(1, 0), "1,234.5000");
    // A text set over a cell wins.
    grid.SetCellText(0, 1, "own");
    EXPECT_EQ(grid.Cell2Str(0, 1), "own");
    // A cell's text is a number as every reader reads one; none is 0.
    for (const auto& [text, value] : {std::pair{"12.5", 12.5}, {"0x10", 0.0}, {"inf", 0.0}, {"nan", 0.0}}) {
        grid.SetCellText(0, 1, text);
        EXPECT_EQ(grid.NodeValue2Float(n, grid.Nodes().GetNode(1)), value) << text;
    }
    grid.ClearNode();
    EXPECT_EQ(grid.Nodes().Count(), 0);
    // A null response is accepted on an empty grid.
    grid.BindReport(nullptr);
}

TEST(URCF9Grid, PlainColumnsTakeTextsAndTextsHaveNoNumber) {
    ui::TZrURCF9Grid grid;
    grid.AddURCColumn("S");
    // The report calls this column "D", so columns are matched by position, not by name.
    grid.Columns().AddColumn("plain");
    const auto response = Response(
        pelmo::encodeReport(3, {{"S", pelmo::String}, {"D", pelmo::Char8Date}}, {{"abc", raw<std::uint16_t>(40000)}}));
    grid.BindReport(response.get());
    EXPECT_EQ(grid.Cell2Str(1, 0), "2009-07-06");
    EXPECT_EQ(grid.Cell2Str(0, 0), "abc");
    EXPECT_THROW(grid.Cell2Float(0, 0), Exception);
}

}  // namespace
}  // namespace reportcentre::tests

namespace reportcentre::tests {
namespace {

// Every row's texts show on their cells' colour: the current row's cells
// are painted in the highlight, its texts in the highlight's text colour.
TEST(URCF9Grid, EveryRowsTextsShowOnTheirCellsColour) {
    // Recording of painted texts is a switch shared by all bitmaps, so the test turns it off again
    // at the end.
    gfx::Bitmap::setTextLayerEnabled(true);
    // The view owns the grid from here on. The cast below is valid because the grid was created as
    // this type.
    widgets::TZrF9DataGridView view(nullptr, std::make_unique<ui::TZrURCF9Grid>());
    auto& grid = static_cast<ui::TZrURCF9Grid&>(view.grid());
    grid.AddURCColumn("CODE")->SetWidth(90);
    const auto response =
        Response(pelmo::encodeReport(3, {{"CODE", pelmo::String}}, {{"000001.SZ"}, {"000090.SZ"}, {"000182.SZ"}}));
    grid.BindReport(response.get());
    view.resize(200, 150);
    view.refresh();
    view.paintNow();
    const gfx::Bitmap& surface = view.surface();
    int shown = 0;
    for (const gfx::PaintedText& t : surface.paintedTexts()) {
        // The three codes have nine characters each, which separates them from other texts such as
        // the "CODE" caption.
        if (t.text.size() != 9)
            continue;
        ++shown;
        std::set<gfx::Color> colours;
        for (int y = t.rect.top; y < t.rect.bottom; ++y)
            for (int x = t.rect.left; x < t.rect.right; ++x)
                colours.insert(surface.pixel(x, y));
        // A text in its background's colour would leave a single colour in its rectangle.
        EXPECT_GE(colours.size(), 2u) << t.text << " is painted in its background's colour";
    }
    // Without this count the test would pass when no text was painted at all.
    EXPECT_EQ(shown, 3);
    gfx::Bitmap::setTextLayerEnabled(false);
}

}  // namespace
}  // namespace reportcentre::tests
