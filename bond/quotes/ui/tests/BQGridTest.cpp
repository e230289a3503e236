/*
 * Runs the quote grid through cell drawing, colouring, sorting, filling and Excel export, without
 * a server. A report is encoded in memory from raw cells, loaded into a report object and handed
 * to a fill, after which the tests read the grid's nodes, rights and captions. The drawing tests
 * call the cell painters directly on a recording canvas and look at the recorded operations. The
 * grid columns have to exist before a fill, since the fill compares their number with the
 * report's. The export test replaces shared dialog hooks and has to put them back when it ends.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>

#include "bond/base/ui/ufrmB1DM.h"
#include "bond/quotes/ui/uZrBQGrid.h"
#include "bond/quotes/ui/uZrBQImages.h"
#include "core/format/ZrFormat.h"
#include "platform/gfx/RecordingCanvas.h"
#include "platform/text/Text.h"
#include "screener/broker/PelmoReport.h"
#include "testkit/PelmoWire.h"

namespace bond::quotes::ui {
namespace {

namespace pelmo = testkit::pelmo;
using platform::text::utf8ToCp936;

// The recording canvas measures an ASCII character as half the font's
// height: 5 pixels at height 10.
struct Canvas : gfx::RecordingCanvas {
    Canvas() { setFont(gfx::Font{"Tahoma", -10}); }
};

// The rectangle is both input and output. Ten characters measure 50 pixels, so a cell of 40 grows
// to 66, which is 16 more than the text. Six characters measure 30 and leave the 40 alone. Texts
// of 400 and 305 pixels both end at 302, and the last case shows that this also narrows a cell
// that started at 400.
TEST(BQGrid, ATextWidensItsCell) {
    struct Case {
        int chars;  // 5 pixels each
        int width;
        int grown;
    };
    for (const Case& k : std::vector<Case>{{80, 60, 302}, {10, 40, 66}, {6, 40, 40}, {61, 400, 302}}) {
        Canvas c;
        gfx::Rect r{10, 0, 10 + k.width, 24};
        DrawBQCellText(c, r, 2, std::string(std::size_t(k.chars), 'x'), 3, 1);
        EXPECT_EQ(r.width(), k.grown - 0) << k.chars;
        const auto drawn = c.opsOf(gfx::OpKind::DrawText);
        // Calling back() on an empty vector is undefined, so the test has to stop here if nothing
        // was drawn.
        ASSERT_FALSE(drawn.empty());
        // The cell starts at 10 and the margin passed in is 3, so the text starts at 13 even after
        // the cell has changed its width.
        EXPECT_EQ(drawn.back().rect.left, 13) << "drawn inside the margin";
        EXPECT_TRUE(drawn.back().flags & gfx::DT_RIGHT);
        EXPECT_TRUE(drawn.back().flags & gfx::DT_VCENTER);
    }
}

// A grid "BestQuoteMainGrid" with 序号, 代码, 日期, 最新净价, 涨跌幅(%).
struct Grid {
    TZrBQGrid g;
    Grid(const std::string& AName) {
        // The name takes part in the colour rules: the same row gets a blue code in
        // "BestQuoteMainGrid" and a black one in "BQTodayHQ".
        g.Name = AName;
        g.InitGrid(kBQDrawColoured);
        // A fixed day keeps the "traded today" colour independent of the machine's clock.
        g.Today = [] { return std::string("2026-12-29"); };
        widgets::TZrBandItem* band = g.Bands().Add();
        for (const char* caption : {"序号", "代码", "日期", "最新净价", "涨跌幅(%)"}) {
            TZrF9DataGridColumn* col = g.Columns().AddColumn(caption);
            // The column is created in the grid's column list and then also placed in the band.
            band->AddColumn(col);
        }
        // Column 0 is left without column info. SortOrder relies on that, and ColouredCells
        // attaches the info itself before it draws the serial number.
        g.Columns().GetColumn(1)->Data = g.NewColumnInfo("code", 1);
        g.Columns().GetColumn(2)->Data = g.NewColumnInfo("dealDate", 10);
        g.Columns().GetColumn(3)->Data = g.NewColumnInfo("dealPrice", 9);
        g.Columns().GetColumn(4)->Data = g.NewColumnInfo("change", 9);
    }
    // Cells are addressed by the column's Tag, not by its index. The serial cell is left unset,
    // and the same code and price go into each row, so rows differ by date and change alone.
    TZrF9DataGridNode* Row(const std::string& ADate, const std::string& AChange) {
        TZrF9DataGridNode* n = g.Nodes().AddNode();
        n->SetValue(g.Columns().GetColumn(1)->Tag(), "080005");
        n->SetValue(g.Columns().GetColumn(2)->Tag(), ADate);
        n->SetValue(g.Columns().GetColumn(3)->Tag(), "101.2300");
        n->SetValue(g.Columns().GetColumn(4)->Tag(), AChange);
        return n;
    }
    gfx::Color Colour(TZrF9DataGridNode* ANode, int ACol) {
        return g.ColouredTextColor(ANode, g.Columns().GetColumn(ACol));
    }
};

// The sign of the change colours the price as well as the change itself: -0.5000 gives green and
// 0.2000 gives red. The code column looks at the deal date instead, so a row can have a green
// price and a blue code at once.
TEST(BQGrid, ColouredCells) {
    Grid grid("BestQuoteMainGrid");
    TZrF9DataGridNode* down = grid.Row("2026-12-29", "-0.5000");
    TZrF9DataGridNode* up = grid.Row("2026-12-28", "0.2000");
    TZrF9DataGridNode* none = grid.Row("-", "-");
    EXPECT_EQ(grid.Colour(down, 3), gfx::rgb(0, 128, 0));
    EXPECT_EQ(grid.Colour(down, 4), gfx::rgb(0, 128, 0));
    EXPECT_EQ(grid.Colour(up, 3), gfx::rgb(255, 0, 0));
    EXPECT_EQ(grid.Colour(none, 3), gfx::rgb(0, 0, 0)) << "a change that is no number";
    EXPECT_EQ(grid.Colour(down, 1), gfx::rgb(0, 0, 255)) << "traded today";
    EXPECT_EQ(grid.Colour(up, 1), gfx::rgb(0, 0, 0));

    Grid today("BQTodayHQ");
    // The deal date equals the grid's Today, so the black code here comes from the grid's name and
    // not from the date.
    EXPECT_EQ(today.Colour(today.Row("2026-12-29", "0"), 1), gfx::rgb(0, 0, 0));

    // The paint: the serial number right-aligned for the row, the price green.
    grid.g.Columns().GetColumn(0)->Data = grid.g.NewColumnInfo("", 5);
    // DrawBQCell is called directly, without a paint of the whole grid, so the visible rows are
    // prepared by hand first.
    grid.g.PrepareVisibleNodes();
    Canvas c;
    gfx::Rect r{0, 0, 80, 24};
    grid.g.DrawBQCell(c, down, grid.g.Columns().GetColumn(3), 0, "101.2300", r);
    ASSERT_FALSE(c.opsOf(gfx::OpKind::DrawText).empty());
    EXPECT_EQ(c.opsOf(gfx::OpKind::DrawText).back().state.textColor, gfx::rgb(0, 128, 0));
    // Dropping the recorded price text leaves the serial number as the one text that the last
    // check can find.
    c.clear();
    // The text passed in is empty and still "2" is drawn: the number comes from the row's
    // position, and this is the second node added.
    grid.g.DrawBQCell(c, up, grid.g.Columns().GetColumn(0), 0, "", r);
    EXPECT_EQ(c.texts(), std::vector<std::string>{"2"});
}

TEST(BQGrid, NoRightsShowsNoText) {
    Grid grid("BestQuoteMainGrid");
    TZrF9DataGridNode* row = grid.Row("2026-12-29", "1");
    // The right is stored per node and column tag, so it closes this one cell and not the whole
    // row or column.
    grid.g.SetCellRight(row, grid.g.Columns().GetColumn(3)->Tag(), 0);
    grid.g.PrepareVisibleNodes();
    Canvas c;
    gfx::Rect r{0, 0, 80, 24};
    grid.g.DrawBQCell(c, row, grid.g.Columns().GetColumn(3), 0, "101.2300", r);
    // The price was passed in as text, yet no text operation may be recorded. Other drawing in the
    // cell, such as a picture, does not affect this check.
    EXPECT_TRUE(c.texts().empty());
}

TEST(BQGrid, PicturesByIndex) {
    // The child-row mark is drawn; every other picture is the bond screens' own.
    const gfx::ImageList& bq = ui::BQGridImages();
    const gfx::ImageList& bond = base::ui::B1GridImages();
    // Both lists must have the same length, because the loop below uses one index for the two of
    // them.
    ASSERT_EQ(bq.count(), bond.count());
    // Counts the pixels that differ from the quote list's transparent colour. The same colour is
    // used for the bond pictures, so the comparison expects both lists to share it.
    auto inked = [&](const gfx::Bitmap& AImage) {
        int n = 0;
        for (int y = 0; y < AImage.height(); ++y)
            for (int x = 0; x < AImage.width(); ++x)
                n += AImage.pixel(x, y) != bq.transparentColor();
        return n;
    };
    EXPECT_GT(inked(*bq.image(ui::kBQChildRowImage)), 0);
    // Equal ink counts are compared, not the pixels themselves, so this shows that the pictures
    // carry the same amount of drawing.
    for (int i : {0, base::ui::kB1NoRightsImage})
        EXPECT_EQ(inked(*bq.image(i)), inked(*bond.image(i))) << i;
}

TEST(BQGrid, SortOrder) {
    Grid grid("BestQuoteMainGrid");
    TZrF9DataGridColumn* change = grid.g.Columns().GetColumn(4);
    TZrF9DataGridColumn* code = grid.g.Columns().GetColumn(1);
    // One value goes into both the change and the code cell, so a node can be compared as a number
    // or as a text depending on the column passed.
    auto node = [&](const std::string& AValue) {
        TZrF9DataGridNode* n = grid.g.Nodes().AddNode();
        n->SetValue(change->Tag(), AValue);
        n->SetValue(code->Tag(), AValue);
        return n;
    };
    TZrF9DataGridNode* neg = node("-0.5");
    TZrF9DataGridNode* text = node("-");
    TZrF9DataGridNode* zero = node("0");
    // Descending (2): r is +1 when the second is greater.
    EXPECT_EQ(CompareBQNodes(grid.g, change, 2, neg, text), 1) << "a text counts as -0.000000001";
    // The tiny negative value puts a text between the negative numbers and zero: -0.5, then "-",
    // then 0. Descending order therefore places zero before the dash.
    EXPECT_EQ(CompareBQNodes(grid.g, change, 2, text, zero), 1);
    EXPECT_EQ(CompareBQNodes(grid.g, change, 2, zero, neg), -1);
    // With sort type 1 the smaller value comes first, so -0.5 before 0 gives -1. Sort type 0 below
    // treats the same pair as equal.
    EXPECT_EQ(CompareBQNodes(grid.g, change, 1, neg, zero), -1);
    EXPECT_EQ(CompareBQNodes(grid.g, change, 0, neg, zero), 0);
    EXPECT_EQ(CompareBQNodes(grid.g, grid.g.Columns().GetColumn(0), 2, neg, zero), 0) << "no column info";
    // Without case "abd" is greater than "abc", which gives 1 in descending order. A comparison by
    // character code would put the lower-case "a" above "A" and give -1.
    EXPECT_EQ(CompareBQNodes(grid.g, code, 2, node("abc"), node("ABD")), 1) << "texts without case";
}

// --- fills -------------------------------------------------------------------

std::unique_ptr<screener::broker::TPelmoReport> Report(const std::vector<pelmo::Column>& AColumns,
                                                       const std::vector<std::vector<std::string>>& ARows,
                                                       const std::vector<std::uint8_t>& AColumnRights = {},
                                                       const std::vector<std::uint8_t>& ARowRights = {}) {
    // The cells are encoded to the wire form and loaded back, so a fill in these tests reads a
    // decoded report just as it was streamed. Rights are given per column and per row, and both
    // lists may be left empty.
    auto r = std::make_unique<screener::broker::TPelmoReport>();
    r->LoadFromStream(pelmo::encodeRightsReport(AColumns, ARows, AColumnRights, ARowRights));
    return r;
}

// A flat grid of n columns, one band.
void Columns(TZrBQGrid& AGrid, int ACount) {
    // Tests refill one grid under several layouts, so the old columns go first. A count of 0
    // leaves a band without columns, which FlatFills uses as an edge case.
    AGrid.ClearAll();
    widgets::TZrBandItem* band = AGrid.Bands().Add();
    for (int i = 0; i < ACount; ++i)
        band->AddColumn(AGrid.Columns().AddColumn("c" + std::to_string(i)));
}

// Returns the stored values in column order, serial number first, not what a paint would show.
std::vector<std::string> RowTexts(TZrBQGrid& AGrid, TZrF9DataGridNode* ANode) {
    std::vector<std::string> texts;
    for (int i = 0; i < AGrid.Columns().ColumnCount(); ++i)
        texts.push_back(ANode->GetValue(AGrid.Columns().GetColumn(i)->Tag()));
    return texts;
}

// Grid column 0 takes the serial number, so report column i lands in grid column i + 1. Three
// report columns need four grid columns to show completely. With three the last one is dropped,
// and with two the fill adds no row.
TEST(BQFill, FlatFills) {
    TZrBQGrid grid;
    const std::vector<pelmo::Column> three = {{"code", pelmo::String}, {"d", pelmo::Char8Date}, {"n", pelmo::Integer}};
    // In the date column 65535 stands for no date and shows as "-", while 46385 is the day number
    // of 2026-12-29.
    const auto report = Report(three, {{"080005", pelmo::raw(std::uint16_t{65535}), pelmo::raw(std::int32_t{12})},
                                       {"010107", pelmo::raw(std::uint16_t{46385}), pelmo::raw(std::int32_t{-3})}});
    Columns(grid, 3);
    FillBQGrid(grid, report.get(), {});
    ASSERT_EQ(grid.Nodes().Count(), 2);
    EXPECT_EQ(RowTexts(grid, grid.Nodes().GetNode(0)), (std::vector<std::string>{"1", "080005", "-"}));
    // Columns() attaches no column info, so what InfoOf returns here was set by the fill.
    EXPECT_EQ(TZrBQGrid::InfoOf(grid.Columns().GetColumn(0))->DataType, 5) << "the serial column is an integer";
    EXPECT_EQ(TZrBQGrid::InfoOf(grid.Columns().GetColumn(2))->DataType, 10);

    Columns(grid, 4);
    FillBQGrid(grid, report.get(), {});
    // The integer 12 is shown with four decimals, like the doubles.
    EXPECT_EQ(RowTexts(grid, grid.Nodes().GetNode(0)), (std::vector<std::string>{"1", "080005", "-", "12.0000"}));
    EXPECT_EQ(RowTexts(grid, grid.Nodes().GetNode(1))[2], "2026-12-29");

    Columns(grid, 2);
    FillBQGrid(grid, report.get(), {});
    EXPECT_EQ(grid.Nodes().Count(), 0) << "more report columns than grid columns";
    Columns(grid, 0);
    FillBQGrid(grid, report.get(), {});
    // A null report is accepted and adds no rows, just as a grid without columns does.
    FillBQGrid(grid, nullptr, {});
    EXPECT_EQ(grid.Nodes().Count(), 0);
}

TEST(BQFill, BandTimeNullsRightsAndTheLastRow) {
    TZrBQGrid grid;
    Columns(grid, 3);
    const std::vector<pelmo::Column> columns = {{"code", pelmo::String}, {"p", pelmo::Double}};
    // The band's time alone: the caption, no rows.
    FillBQGrid(grid, Report(columns, {{utf8ToCp936("报价时间：10:30"), pelmo::raw(DBL_MAX)}}).get(), {true, false});
    // The report carries the caption in code page 936, and the expected text is UTF-8, so the fill
    // has to convert it.
    EXPECT_EQ(grid.Bands().GetBand(0)->Caption, "报价时间：10:30");
    EXPECT_EQ(grid.Nodes().Count(), 0);

    // The first row is the band's time, so four report rows give three nodes. The row rights still
    // count that first row: the 0 at index 2 belongs to "A", which becomes node 1.
    const auto report =
        Report(columns,
               {{"t", pelmo::raw(0.0)}, {"B", pelmo::raw(-DBL_MAX)}, {"A", pelmo::raw(101.5)}, {"Z", pelmo::raw(1.0)}},
               {1, 1}, {1, 1, 0, 1});
    int after = 0;
    FillBQGrid(grid, report.get(), {true, true}, [&] { ++after; });
    EXPECT_EQ(after, 1);
    ASSERT_EQ(grid.Nodes().Count(), 3);
    // The serial number starts at 1 on the first row after the band's time, and -DBL_MAX is a
    // missing number, shown as "-".
    EXPECT_EQ(RowTexts(grid, grid.Nodes().GetNode(0)), (std::vector<std::string>{"1", "B", "-"}));
    EXPECT_EQ(*TZrBQGrid::CellRight(grid.Nodes().GetNode(1), grid.Columns().GetColumn(2)->Tag()), 0);
    EXPECT_EQ(*TZrBQGrid::CellRight(grid.Nodes().GetNode(0), grid.Columns().GetColumn(2)->Tag()), 1);
    EXPECT_FALSE(grid.Nodes().GetNode(2)->Sortable) << "the last row stays last";

    // Sorted by code again after the refill; the selected code found again.
    grid.SetCurrentNode(grid.Nodes().GetNode(1));
    // The grid takes its order from this handler, which returns the result through AResult.
    // Without it the sort column set below would not use the quote grid's comparison.
    grid.OnCompare = [&](widgets::TZrF9DataGrid*, TZrF9DataGridColumn* AColumn, TZrF9DataGridNode* A,
                         TZrF9DataGridNode* B, widgets::TZrF9DataGridSortType ASort,
                         int& AResult) { AResult = CompareBQNodes(grid, AColumn, ASort, A, B); };
    grid.Columns().GetColumn(1)->Sort = widgets::dgsDesc;
    grid.SetSortColumn(grid.Columns().GetColumn(1));
    FillBQGrid(grid, report.get(), {true, true});
    ASSERT_TRUE(grid.CurrentNode());
    // The code is compared instead of the node pointer, because the refill builds the rows again.
    EXPECT_EQ(BQNodeCode(grid, grid.CurrentNode()), "A");
    // Descending by code would put "Z" first. It is the last visible row because the second fill
    // option fixes the report's last row at the end.
    EXPECT_EQ(BQNodeCode(grid, grid.GetVisibleNode(2)), "Z");
}

// A row with the group text opens a new group and is not a child itself. Rows before the first
// such row go under a group "活动" that the fill adds on its own. Equal group texts are not merged,
// so the two marker rows give two groups, the second holding C and D.
TEST(BQFill, TreeGroups) {
    TZrBQGrid grid;
    Columns(grid, 3);
    grid.SetIsTreeStyle(true);
    const std::vector<pelmo::Column> columns = {{"code", pelmo::String}, {"p", pelmo::Double}};
    const std::string done = utf8ToCp936("已成交或撤单");
    FillBQTreeGrid(grid,
                   Report(columns, {{"time", pelmo::raw(0.0)},
                                    {"A", pelmo::raw(1.0)},
                                    {done, pelmo::raw(0.0)},
                                    {"B", pelmo::raw(2.0)},
                                    {done, pelmo::raw(0.0)},
                                    {"C", pelmo::raw(3.0)},
                                    {"D", pelmo::raw(4.0)}})
                       .get(),
                   {true, false});
    ASSERT_EQ(grid.Nodes().Count(), 3);
    EXPECT_EQ(BQNodeCode(grid, grid.Nodes().GetNode(0)), "活动");
    EXPECT_EQ(grid.Nodes().GetNode(0)->SubNodeCount(), 1);
    EXPECT_EQ(BQNodeCode(grid, grid.Nodes().GetNode(1)), "已成交或撤单");
    EXPECT_EQ(BQNodeCode(grid, grid.Nodes().GetNode(2)), "已成交或撤单") << "a second group";
    // The serial number restarts in each group: D is the sixth row after the time but number 2 of
    // its own group.
    EXPECT_EQ(RowTexts(grid, grid.Nodes().GetNode(2)->GetSubNode(1)), (std::vector<std::string>{"2", "D", "4.0000"}));
    // The lower-case "c" has to find the child "C", so the search ignores case and goes down into
    // the groups.
    SelectBQNodeByCode(grid, "c");
    EXPECT_EQ(grid.CurrentNode(), grid.Nodes().GetNode(2)->GetSubNode(0));
}

}  // namespace
}  // namespace bond::quotes::ui

namespace bond::quotes::ui {
namespace {

// The fill's numbers against the shared formatter, ties and edges included.
TEST(BQFill, NumbersAsTheSharedFormatter) {
    // The fill's texts must equal those of FormatFloat digit for digit, so a change to either side
    // shows up here.
    TZrBQGrid grid;
    Columns(grid, 2);
    std::vector<std::vector<std::string>> rows;
    // 1.03125 is exact in binary and lies halfway between 1.0312 and 1.0313, so it tests the tie
    // rule. -0.00004 rounds to zero from below, and 99.99995 sits where rounding may carry into a
    // new digit.
    std::vector<double> values = {0.0,      1.0,          -1.0,   101.23456,  1.03125, -1.03125,        0.00005,
                                  0.00015,  12345.67,     2.5e-5, -0.00004,   1e15,    123456789.98765, 0.0625,
                                  99.99995, -99.99995001, 1.5,    3.000049999};
    // And values of every magnitude the grid shows, rounding digits included.
    std::mt19937_64 random(142);
    // The generator has a fixed seed, so a failing value comes up again on the next run. Mantissa
    // and exponent are drawn apart to cover small and large magnitudes alike.
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-4, 15);
    for (int i = 0; i < 4000; ++i)
        values.push_back(mantissa(random) * std::pow(10.0, exponent(random)));
    // Values just below a power of ten, where rounding the fourth decimal can lengthen the number,
    // as from 9.99995 to 10.0000.
    for (double v : {0.00099995, 0.0099995, 0.099995, 9.99995, 99999.99995, 999999999999.99995, 0.001, 1e15 - 1})
        values.push_back(v);
    for (double v : values)
        rows.push_back({pelmo::raw(v)});
    FillBQGrid(grid, Report({{"v", pelmo::Double}}, rows).get(), {});
    ASSERT_EQ(grid.Nodes().Count(), static_cast<int>(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(grid.Nodes().GetNode(int(i))->GetValue(grid.Columns().GetColumn(1)->Tag()),
                  core::format::FormatFloat("###0.0000", values[i]))
            << values[i];
}

// 65535 is left out because it means no date, so 65534 is the highest day tested. Days 60 and 61
// are 1900-02-28 and 1900-03-01, with no leap day between them, while 36585 is 2000-02-29.
TEST(BQFill, DaysAsTheSharedFormatter) {
    TZrBQGrid grid;
    Columns(grid, 2);
    std::vector<std::vector<std::string>> rows;
    std::vector<std::uint16_t> days = {0, 1, 2, 59, 60, 61, 366, 36525, 36585, 46000, 46385, 65534};
    // The counter is an int because a 16-bit one would wrap: after 64805 the next step is 65802,
    // which would become 266 and keep the loop going.
    for (int d = 0; d < 65535; d += 997)
        days.push_back(std::uint16_t(d));
    for (std::uint16_t d : days)
        rows.push_back({pelmo::raw(d)});
    FillBQGrid(grid, Report({{"d", pelmo::Char8Date}}, rows).get(), {});
    ASSERT_EQ(grid.Nodes().Count(), static_cast<int>(days.size()));
    for (std::size_t i = 0; i < days.size(); ++i)
        EXPECT_EQ(grid.Nodes().GetNode(int(i))->GetValue(grid.Columns().GetColumn(1)->Tag()),
                  core::format::FormatDateTime("yyyy-mm-dd", days[i]))
            << days[i];
}

}  // namespace
}  // namespace bond::quotes::ui

#include "bond/base/ui/uZrB1UiHooks.h"
#include "bond/quotes/ui/uZrBQGridExport.h"
#include "platform/file/AtomicFile.h"
#include "testkit/TempDir.h"

namespace bond::quotes::ui {
namespace {

using base::ui::B1UiHooks;
using base::ui::TZrB1BoxKind;

TEST(BQExport, TheFileIsCheckedBeforeItIsTouched) {
    testkit::TempDir dir{"bqexport"};
    std::filesystem::path chosen;
    std::vector<std::string> messages;
    bool replace = false;
    // The hooks capture the locals by reference, so a later change to chosen or replace alters
    // what the next dialog answers.
    B1UiHooks().SaveFile = [&](QWidget*, const base::ui::TZrB1SaveDialog&) { return chosen; };
    B1UiHooks().MessageBox = [&](QWidget*, const std::string& AText, const std::string&, TZrB1BoxKind) {
        messages.push_back(AText);
        return replace;
    };
    TZrBQGrid grid;
    EXPECT_FALSE(ExportBQGridToExcel(&grid, nullptr)) << "an empty grid";
    Columns(grid, 3);
    FillBQGrid(grid, Report({{"code", pelmo::String}, {"p", pelmo::Double}}, {{"080005", pelmo::raw(101.5)}}).get(),
               {});
    grid.Columns().GetColumn(0)->Caption = "序号";
    const exportwriters::TExportDataSet data = grid.CreateExportDataSet();
    ASSERT_EQ(data.RecordCount(), 1);
    EXPECT_EQ(data.Fields(1).Name, "c1_0_1");
    // std::get throws when the variant holds another type, so this also checks that the serial
    // number is exported as an integer. The price goes out as its formatted text.
    EXPECT_EQ(std::get<std::int64_t>(data.Value(0, 0)), 1);
    EXPECT_EQ(std::get<std::string>(data.Value(0, 2)), "101.5000");

    // A refused name leaves the file of that name as it was.
    chosen = dir.path() / "a[1].xls";
    // The file exists beforehand, so an export that opened it before checking the name would be
    // seen by its changed content.
    platform::file::writeFileAtomic(chosen, {"old"});
    EXPECT_FALSE(ExportBQGridToExcel(&grid, nullptr));
    EXPECT_EQ(*platform::file::readFile(chosen, 100), "old");
    // One message means that the name was refused without the question about replacing the file
    // being asked as well.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("文件名不能含有特殊字符：", 0), 0u);
    // An existing file is replaced only when the user says so.
    chosen = dir.path() / "quotes.xls";
    platform::file::writeFileAtomic(chosen, {"old"});
    // replace is still false here, so the user's answer is no and the old content has to survive.
    EXPECT_FALSE(ExportBQGridToExcel(&grid, nullptr));
    EXPECT_EQ(*platform::file::readFile(chosen, 100), "old");
    replace = true;
    EXPECT_TRUE(ExportBQGridToExcel(&grid, nullptr));
    EXPECT_NE(*platform::file::readFile(chosen, 1 << 20), "old");
    // The hooks are shared by the whole test program and refer to this test's locals, so they must
    // be reset before those locals go.
    base::ui::ResetB1UiHooks();
}

}  // namespace
}  // namespace bond::quotes::ui
