/*
 * Drives the report grid without drawing it, covering cell texts, column binding, sorting,
 * filtering, widths, text export and selections. Most tests encode a small report, decode it, add
 * bands, hand the report to the grid and call Bind, then compare texts by grid row and visible
 * column. Grid rows include the caption rows, so data starts at row 1, or at row 2 when band
 * captions are shown. The grid receives the report as a plain pointer, so the report has to
 * outlive its use by the grid.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>

#include "core/format/UILanguage.h"
#include "reportcentre/tests/ReportFixture.h"

namespace reportcentre::tests {
namespace {

using pelmo::raw;

struct Bound {
    // Declared before the grid, so it is destroyed after it and the grid's pointer stays valid for
    // the grid's whole life.
    std::unique_ptr<TPelmoReport> report;
    TZrReportGrid grid;
};

// One band of the given columns over a version 3 report of those rows.
void BindOver(Bound& AOut, const std::vector<pelmo::Column>& AColumns,
              const std::vector<std::vector<std::string>>& ARows, bool ASeq = false) {
    AOut.report = Decode(pelmo::encodeReport(3, AColumns, ARows));
    std::vector<std::string> captions;
    // The sequence caption must come first, because AddBand turns only the first column into one.
    // It moves the data columns along by one: the first report column is then visible column 1.
    if (ASeq)
        captions.push_back("No");
    for (const auto& c : AColumns)
        captions.push_back(c.name);
    AddBand(AOut.grid, captions, ASeq);
    // Columns and report must both be in place before Bind, which matches one against the other.
    AOut.grid.SetReport(AOut.report.get());
    AOut.grid.Bind();
}

TEST(ReportGridTexts, EachTypesMissingValueShowsEmptyAndTheValueBelowItShows) {
    struct Case {
        pelmo::Type type;
        std::string missing, below, belowText;
    };
    // The missing value is the largest one of its type, and for Double the negative extreme as
    // well. The value next to it must still show, which catches a test that is one too wide. The
    // date type counts days, so 40000 shows as 2009-07-06.
    const std::vector<Case> cases = {
        {pelmo::Byte, raw<std::uint8_t>(255), raw<std::uint8_t>(254), "254"},
        {pelmo::SmallInt, raw<std::int16_t>(32767), raw<std::int16_t>(32766), "32766"},
        {pelmo::Word, raw<std::uint16_t>(65535), raw<std::uint16_t>(65534), "65534"},
        {pelmo::Integer, raw<std::int32_t>(2147483647), raw<std::int32_t>(2147483646), "2147483646"},
        {pelmo::DWord, raw<std::uint32_t>(4294967295u), raw<std::uint32_t>(4294967294u), "4294967294"},
        {pelmo::Int64, raw<std::int64_t>(INT64_MAX), raw<std::int64_t>(INT64_MAX - 1), "9223372036854775806"},
        {pelmo::Float, raw<float>(FLT_MAX), raw<float>(1.5f), "1.5"},
        {pelmo::Double, raw<double>(DBL_MAX), raw<double>(-2.25), "-2.25"},
        {pelmo::Double, raw<double>(-DBL_MAX), raw<double>(0), "0"},
        {pelmo::Char8Date, raw<std::uint16_t>(65535), raw<std::uint16_t>(40000), "2009-07-06"},
    };
    for (const Case& c : cases) {
        Bound b;
        BindOver(b, {{"V", c.type}}, {{c.missing}, {c.below}});
        SCOPED_TRACE(c.belowText);
        EXPECT_EQ(RowTexts(b.grid, 1), std::vector<std::string>{""});
        EXPECT_EQ(RowTexts(b.grid, 2), std::vector<std::string>{c.belowText});
    }
}

TEST(ReportGridTexts, CustomTextsAndFormats) {
    Bound b;
    // The Custom texts differ only around the semicolon: "ab;cd" shows "ab", "ab;c" shows nothing,
    // and "abc" without a semicolon shows whole.
    BindOver(b, {{"C", pelmo::Custom}, {"N", pelmo::Integer}, {"B", pelmo::Bool}},
             {{"ab;cd", raw<std::int32_t>(1234567), raw<std::uint8_t>(1)},
              {"ab;c", raw<std::int32_t>(-5), raw<std::uint8_t>(0)},
              {"abc", raw<std::int32_t>(0), raw<std::uint8_t>(1)}});
    // The format is set after Bind and still applies, so 1234567 shows as 1,234,567.00 and no
    // second Bind is needed.
    b.grid.GetColumnByName("N")->DataFormat = "#,##0.00";
    EXPECT_EQ(RowTexts(b.grid, 1), (std::vector<std::string>{"ab", "1,234,567.00", "True"}));
    EXPECT_EQ(RowTexts(b.grid, 2), (std::vector<std::string>{"", "-5.00", "False"}));
    EXPECT_EQ(RowTexts(b.grid, 3), (std::vector<std::string>{"abc", "0.00", "True"}));
}

TEST(ReportGridTexts, CodePage936TextsDecodeAndBadBytesShowAQuestionMark) {
    Bound b;
    // Each Chinese character takes two bytes here. In the second row 0x81 opens a pair that never
    // closes, so a question mark stands in for it and the "a" before it survives.
    BindOver(b, {{"S", pelmo::String}}, {{"\xC6\xD6\xB7\xA2"}, {std::string("a\x81", 2)}});
    EXPECT_EQ(RowTexts(b.grid, 1)[0], "浦发");
    EXPECT_EQ(RowTexts(b.grid, 2)[0], "a?");
}

TEST(ReportGridBinding, VersionTwoWithOneColumnTooManyShowsTheMessageAndEmptyCells) {
    // The version 2 columns carry no names, so they can be matched only by position and their
    // number has to agree. Three report columns meet two grid columns here.
    auto report = Decode(pelmo::encodeReport(2, {{"", pelmo::String}, {"", pelmo::Integer}, {"", pelmo::String}},
                                             {{"x", raw<std::int32_t>(7), "y"}}));
    TZrReportGrid grid;
    AddBand(grid, {"A", "B"});
    std::vector<std::string> messages;
    grid.OnMessage = [&](const std::string& m) { messages.push_back(m); };
    grid.SetReport(report.get());
    grid.Bind();
    EXPECT_EQ(messages, std::vector<std::string>{"前后台返回列数不一致"});
    EXPECT_EQ(RowTexts(grid, 1), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(grid.RowCount(), 2);  // still sized: captions and the one row

    // The same report over a matching grid binds by position, after the
    // sequence column.
    TZrReportGrid matching;
    // The sequence column is left out of the count, so A, B and C face the three report columns.
    AddBand(matching, {"No", "A", "B", "C"}, true);
    matching.SetReport(report.get());
    matching.Bind();
    EXPECT_EQ(RowTexts(matching, 1), (std::vector<std::string>{"1", "x", "7", "y"}));
}

TEST(ReportGridBinding, VersionThreeBindsByNameInAnyOrder) {
    auto report = Decode(
        pelmo::encodeReport(3, {{"CODE", pelmo::String}, {"PRICE", pelmo::Double}}, {{"600000.SH", raw<double>(9.5)}}));
    TZrReportGrid grid;
    AddBand(grid, {"PRICE", "MISSING", "CODE"});
    grid.SetReport(report.get());
    grid.Bind();
    EXPECT_EQ(RowTexts(grid, 1), (std::vector<std::string>{"9.5", "", "600000.SH"}));
    // A column whose name the report lacks gets this type and shows empty cells; its neighbours
    // still bind.
    EXPECT_EQ(grid.GetColumnByName("MISSING")->DataType(), screener::broker::qdtStop);
    EXPECT_EQ(grid.GetColumnByName("PRICE")->Alignment, TAlignment::Right);
    // The look-up is by caption, never by the binding name.
    grid.GetColumnByName("CODE")->Caption = "代码";
    EXPECT_EQ(grid.GetColumnByName("CODE"), nullptr);
    EXPECT_NE(grid.GetColumnByName("代码"), nullptr);
}

TEST(ReportGridBinding, RowInformationChoosesTheRowsAndNumbersThemInOrder) {
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < 6; ++i)
        rows.push_back({"r" + std::to_string(i)});
    Bound b;
    BindOver(b, {{"S", pelmo::String}}, rows, true);
    // Each entry holds a flag and a zero-based report row, so {0, 5} shows "r5" in the first data
    // row.
    b.report->RowInfos = {{0, 5}, {0, 2}};
    // Three rows are the caption row and one for each of the two entries, not for the six report
    // rows.
    b.grid.SetRowCount(3);
    EXPECT_EQ(RowTexts(b.grid, 1), (std::vector<std::string>{"1", "r5"}));
    EXPECT_EQ(RowTexts(b.grid, 2), (std::vector<std::string>{"2", "r2"}));
    // Report row 5 plus the one caption row gives 6, while the sequence column goes on counting
    // the shown rows 1, 2.
    EXPECT_EQ(b.grid.RowIndexToStdRowIndex(1), 6);
    // A flagged entry shows nothing.
    b.report->RowInfos[1].Flag = 1;
    EXPECT_TRUE(b.grid.IsBlankRow(2));
}

TEST(ReportGridBinding, AnEmptyReportShowsOneEmptyRowAndBandCaptionsMoveTheFirstDataRow) {
    auto report = Decode(pelmo::encodeReport(3, {{"S", pelmo::String}}, {}));
    TZrReportGrid grid;
    AddBand(grid, {"No", "S"}, true, "Band");
    grid.SetReport(report.get());
    grid.Bind();
    // One caption row and one blank row: the grid keeps a data row even when the report has none.
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(RowTexts(grid, 1), (std::vector<std::string>{"", ""}));

    grid.ShowBandCaption = true;
    grid.UseInterlacedColor = true;
    // Binding again recounts the rows: band captions, captions and the blank row make three. The
    // interlaced colours go by grid row, so row 2 takes the second colour and row 3 the first.
    grid.Bind();
    EXPECT_EQ(grid.FirstDataRow(), 2);
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.FixedRows(), 2);
    EXPECT_EQ(grid.DataCellBackground(1, 2), grid.InterlacedColorSecond);
    EXPECT_EQ(grid.DataCellBackground(1, 3), grid.InterlacedColorFirst);
}

TEST(ReportGridBinding, FixedBandsComeFirstKeepingTheirOrder) {
    TZrReportGrid grid;
    AddBand(grid, {"a"});
    AddBand(grid, {"b"});
    AddBand(grid, {"c"});
    // The second and third bands are fixed and move ahead of "a", but "b" stays before "c". Bind
    // does the reordering, and the fixed column count of 2 comes from their one column each.
    grid.Band(1).Fixed = true;
    grid.Band(2).Fixed = true;
    grid.Bind();
    EXPECT_EQ(grid.GetVisibleColumnByIndex(0)->Caption, "b");
    EXPECT_EQ(grid.GetVisibleColumnByIndex(1)->Caption, "c");
    EXPECT_EQ(grid.GetVisibleColumnByIndex(2)->Caption, "a");
    EXPECT_EQ(grid.FixedCols(), 2);
}

TEST(ReportGridLanguage, SwitchingTwiceReturnsToChinese) {
    // The language is shared by the whole process, so the test first makes sure of the starting
    // state, and its second switch restores it for the tests that follow.
    ASSERT_EQ(core::format::UILanguageID(), 2052);
    SwitchUILanguage();
    EXPECT_EQ(core::format::UILanguageID(), 1033);
    SwitchUILanguage();
    EXPECT_EQ(core::format::UILanguageID(), 2052);
}

// --- interaction ---------------------------------------------------------------

struct Numbers {
    std::unique_ptr<Bound> owned = std::make_unique<Bound>();
    // Refers into the heap object above, so owned must be declared first: members are initialised
    // in the order of declaration.
    TZrReportGrid& grid = owned->grid;
    explicit Numbers(std::vector<int> AValues);
};

Numbers::Numbers(std::vector<int> AValues) {
    Bound& b = *owned;
    std::vector<std::vector<std::string>> rows;
    // The text repeats the number, as in "s9" beside 9, so a row that was torn apart by sorting
    // shows up at once. Visible columns are 0 sequence, 1 text and 2 number.
    for (int v : AValues)
        rows.push_back({"s" + std::to_string(v), raw<std::int32_t>(v)});
    BindOver(b, {{"S", pelmo::String}, {"N", pelmo::Integer}}, rows, true);
}

std::vector<std::string> Column(const TZrReportGrid& AGrid, int ACol) {
    std::vector<std::string> out;
    // Starts below the captions, however many caption rows the grid shows.
    for (int r = AGrid.FirstDataRow(); r < AGrid.RowCount(); ++r)
        out.push_back(AGrid.GetValueText(AGrid.GetVisibleColumnByIndex(ACol), r));
    return out;
}

TEST(ReportGridSorting, TheFirstClickSortsDescendingTheSecondAscending) {
    Numbers b({2, 9, 4});
    EXPECT_EQ(b.grid.CaptionClick(2), TZrReportGrid::TCaptionClick::Sorted);
    EXPECT_EQ(b.grid.GetVisibleColumnByIndex(2)->ColumnSortType, cstDesc);
    EXPECT_EQ(Column(b.grid, 2), (std::vector<std::string>{"9", "4", "2"}));
    EXPECT_EQ(Column(b.grid, 1), (std::vector<std::string>{"s9", "s4", "s2"}));  // rows move together
    // The sequence numbers belong to the positions and don't travel with the sorted rows.
    EXPECT_EQ(Column(b.grid, 0), (std::vector<std::string>{"1", "2", "3"}));
    b.grid.CaptionClick(2);
    EXPECT_EQ(b.grid.GetVisibleColumnByIndex(2)->ColumnSortType, cstAsc);
    EXPECT_EQ(Column(b.grid, 2), (std::vector<std::string>{"2", "4", "9"}));
    // Another column's click clears this one's state.
    b.grid.CaptionClick(1);
    EXPECT_EQ(b.grid.GetVisibleColumnByIndex(2)->ColumnSortType, cstNone);
}

TEST(ReportGridSorting, AOneRowReportSortsNothing) {
    Numbers b({5});
    // Set by hand to show that the click clears old sort states even when there are too few rows
    // to sort.
    b.grid.GetVisibleColumnByIndex(1)->ColumnSortType = cstAsc;
    EXPECT_EQ(b.grid.CaptionClick(2), TZrReportGrid::TCaptionClick::None);
    EXPECT_EQ(b.grid.GetVisibleColumnByIndex(2)->ColumnSortType, cstNone);
    EXPECT_EQ(b.grid.GetVisibleColumnByIndex(1)->ColumnSortType, cstNone);
}

TEST(ReportGridFilter, TextCaptionsOpenThePopUpNumericOnesStillSort) {
    Numbers b({1, 3, 3});
    std::vector<TZrGridColumn*> told;
    b.grid.OnFilter = [&](TZrGridColumn* c) { told.push_back(c); };
    b.grid.SetFilter(true);
    // Drops whatever switching the filter on reported, so the checks below see only the calls
    // caused by clicks.
    told.clear();
    TZrGridColumn* text = b.grid.GetVisibleColumnByIndex(1);
    EXPECT_EQ(b.grid.CaptionClick(1), TZrReportGrid::TCaptionClick::OpenFilter);
    // The value 3 occurs twice in the report but is listed once, after the "ALL" entry.
    EXPECT_EQ(b.grid.FilterValues(text), (std::vector<std::string>{"ALL", "s1", "s3"}));
    EXPECT_EQ(b.grid.CaptionClick(2), TZrReportGrid::TCaptionClick::Sorted);
    EXPECT_EQ(told, std::vector<TZrGridColumn*>{b.grid.GetVisibleColumnByIndex(2)});  // told after a sort
    told.clear();

    // FilterChoice names no column and applies to the one whose values were asked for last, so
    // this call has to come before it.
    b.grid.FilterValues(text);
    b.grid.FilterChoice("s3");
    b.grid.FilterChoice("s3");
    // Choosing the value already in force changes nothing and isn't reported again.
    EXPECT_EQ(told.size(), 1u);
    // Another column's entry survives that column's "ALL".
    TZrGridColumn* number = b.grid.GetVisibleColumnByIndex(2);
    b.grid.FilterValues(number);
    b.grid.FilterChoice("(空白)");
    ASSERT_EQ(b.grid.FilterString().size(), 2u);
    // The blank entry is only a label in the list; the filter stores an empty text for it.
    EXPECT_EQ(b.grid.FilterString()[1].Text, "");
    b.grid.FilterValues(text);
    // The word is matched without regard to letter case and removes only the entry of the text
    // column.
    b.grid.FilterChoice("all");
    ASSERT_EQ(b.grid.FilterString().size(), 1u);
    EXPECT_EQ(b.grid.FilterString()[0].Column, number);
    // Bind tells the owner again; switching off empties and names no column.
    told.clear();
    b.grid.Bind();
    EXPECT_EQ(told.size(), 1u);
    b.grid.SetFilter(false);
    EXPECT_TRUE(b.grid.FilterString().empty());
    EXPECT_EQ(told.back(), nullptr);
}

TEST(ReportGridWidths, FittedWidthsFollowCaptionsAndTexts) {
    Numbers b({123, 456});
    // Replaces real font measuring with ten pixels a byte, so the expected widths can be worked
    // out by hand.
    b.grid.TextWidth = &TenPerByte;
    TZrGridColumn* text = b.grid.GetVisibleColumnByIndex(1);
    TZrGridColumn* number = b.grid.GetVisibleColumnByIndex(2);
    text->Caption = "cccccc";  // 60 pixels over 20-pixel texts
    number->Caption = "cccc";  // 40 pixels over 30-pixel values
    b.grid.SetColumnFittableWidth();
    // "s123" is 40 pixels and "(万股)" 8 bytes of UTF-8 here: 80 pixels.
    EXPECT_EQ(text->Width, std::max(40 + 80, 60));
    // Thirteen bytes make 130 pixels, more than the 120 the cell texts need, so now the caption
    // decides the width.
    text->Caption = std::string(13, 'c');
    b.grid.SetColumnFittableWidth();
    EXPECT_EQ(text->Width, 130);
    EXPECT_EQ(number->Width, 105);
    EXPECT_EQ(b.grid.GetVisibleColumnByIndex(0)->Width, 50);  // "99999"
    // Fitting changes the columns' own widths; this call carries them over to the grid's column
    // widths.
    b.grid.SetGridColumnWidth();
    EXPECT_EQ(b.grid.ColWidth(2), 105);
    // A dragged border writes back; one of a pixel or less is refused.
    b.grid.ApplyDraggedWidth(2, 1);
    EXPECT_EQ(number->Width, 105);
    b.grid.ApplyDraggedWidth(2, 70);
    EXPECT_EQ(number->Width, 70);
}

TEST(ReportGridText, GridToStringHasBandsCaptionsAndRows) {
    auto report =
        Decode(pelmo::encodeReport(3, {{"X", pelmo::String}, {"Y", pelmo::Memo}}, {{"1", "two\r\nlines"}, {"", ""}}));
    TZrReportGrid grid;
    AddBand(grid, {"X", "Y"}, false, "A");
    grid.ShowBandCaption = true;
    grid.SetReport(report.get());
    grid.Bind();
    // Every cell ends with a tab, the last one too. The band caption fills its first column and
    // leaves the second empty, the line break inside the memo becomes one space, and the row with
    // two empty cells adds no line.
    EXPECT_EQ(grid.GridToString(), "A\t\t\r\nX\tY\t\r\n1\ttwo lines\t\r\n");
}

TEST(ReportGridSelections, CtrlClicksToggleRowsOnlyWithRowSelect) {
    Numbers b({1, 2, 3});
    // The fourth argument is true for a Ctrl click and false for the plain click at the end.
    b.grid.SelectionClick(1, 2, false, true, true);
    EXPECT_TRUE(b.grid.RowSelections().empty());
    b.grid.RowSelect = true;
    b.grid.SelectionClick(1, 2, false, true, true);
    EXPECT_EQ(b.grid.RowSelections(), std::vector<int>{2});
    b.grid.SelectionClick(1, 2, false, true, true);
    EXPECT_TRUE(b.grid.RowSelections().empty());
    // Caption rows toggle scrolling columns; a plain click clears all.
    b.grid.SelectionClick(2, 0, false, true, true);
    b.grid.SelectionClick(1, 3, false, true, true);
    EXPECT_EQ(b.grid.ColSelections(), std::vector<int>{2});
    // Row 1 was never chosen itself, so the cell counts as selected through its column alone.
    EXPECT_TRUE(b.grid.IsCellSelected(2, 1));
    b.grid.SelectionClick(1, 1, false, false, true);
    // The plain click lands on neither the chosen column nor the chosen row and still empties both
    // lists.
    EXPECT_TRUE(b.grid.ColSelections().empty());
    EXPECT_TRUE(b.grid.RowSelections().empty());
}

}  // namespace
}  // namespace reportcentre::tests
