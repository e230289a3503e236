/*
 * Drives the time series grid without a view: a test fills the grid's query with periods,
 * indicators and securities, hands ReadAReport a report built in memory, and reads the cells back
 * as text. The report's columns must match the query: one per period, or one per security inside
 * each period when securities stand side by side. Later edits to the query show in the bands and
 * rows after RefreshGrid or DisplayChanged. The fixture points the tool paths at a temporary
 * folder for the length of a test, and the template tests write there.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "core/format/UILanguage.h"
#include "outside/tools/Tools.h"
#include "testkit/TempDir.h"
#include "timeseries/core/ZrTimeSeriesGrid.h"

namespace fs = std::filesystem;
using namespace timeseries;
using screener::broker::TPelmoReport;
using screener::broker::TPelmoReportColumn;

namespace {

// Marks a null that does have its 8-byte block. The average and sum test expects such a cell to be
// left out of both, and a row of nothing else to show empty text.
constexpr double kNull = std::numeric_limits<double>::max();
// A missing cell (no value block at all).
constexpr double kNoBlock = -12345.678;

// Takes columns, not rows: {{1, 2}, {3, 4}} gives two columns, whose first row reads 1 and 3. The
// caller owns the report; the tests hand the grid a bare pointer and keep the object alive while
// they read cells.
std::unique_ptr<TPelmoReport> reportOf(const std::vector<std::vector<double>>& AColumns) {
    auto report = std::make_unique<TPelmoReport>();
    for (const auto& values : AColumns) {
        auto c = std::make_unique<TPelmoReportColumn>();
        c->DataType = screener::broker::qdtDouble;
        for (double v : values) {
            std::string block;
            // Comparing doubles exactly holds here, as the marker reaches this line as a plain
            // copy with no arithmetic done on it. Its block stays empty but is still pushed, so
            // the column keeps its row count.
            if (v != kNoBlock) {
                block.resize(8);
                std::memcpy(block.data(), &v, 8);
            }
            c->DataValues.push_back(block);
        }
        report->Columns.push_back(std::move(c));
    }
    report->Active = true;
    return report;
}

// Answers the grid's dialogs at once from preset fields and keeps what it was given. A test sets
// chosen and answer before the action that needs them.
struct RecordingDialogs : ITimeSeriesGridDialogs {
    void Information(const std::string& AText, const std::string& ACaption) override {
        messages.push_back(ACaption + ": " + AText);
    }
    TAnswer AskYesNoCancel(const std::string&, const std::string&) override { return answer; }
    std::string SaveFileName(const std::string& AProposed, const std::string&) override {
        proposed = AProposed;
        return chosen;
    }
    std::vector<std::string> messages;
    std::string proposed, chosen;
    TAnswer answer = TAnswer::No;
};

// Members are built before SetUp runs and destroyed after TearDown, so saved holds the paths from
// before the test. tmp is declared first and therefore outlives the grid.
class GridTest : public ::testing::Test {
protected:
    void SetUp() override { tools::Configure({tmp / "inst", tmp / "user"}); }
    void TearDown() override { tools::Configure(saved); }
    // One security, the 2010 and 2009 annual reports, the given indicators.
    TQueryContext& single(std::initializer_list<const char*> ANames, TSortMode AOrder = TSortMode::stDescend) {
        // This is the grid's own context, not a copy, so a test goes on editing what the grid
        // reads. Nothing is refreshed here; that is left to the caller.
        TQueryContext& q = grid.QueryContext();
        // Periods already in the context would raise the number of columns an answer must have, so
        // the list starts empty.
        q.ClearYQTypes();
        q.AddYQType(2010, 4);
        q.AddYQType(2009, 4);
        q.DisplayInfo.SortMode = AOrder;
        q.ZelmCode = "600000.SH";
        q.StockShortName = "浦发银行";
        q.AddSecurityItem("600000.SH[浦发银行]");
        std::uint32_t id = 10;
        for (const char* n : ANames)
            q.AddSeriesItem(n, id++);
        return q;
    }
    // Lists the period bands in the order shown, leaving out the fixed ones. A band without a
    // caption of its own is named by its first column, so a test need not know which of the two
    // carries the period.
    std::vector<std::string> shownBandCaptions() const {
        std::vector<std::string> out;
        for (const reportcentre::TZrGridBand* b : grid.DisplayBands())
            if (!b->Fixed)
                out.push_back(b->Caption.empty() ? b->Column(0).Caption : b->Caption);
        return out;
    }
    testkit::TempDir tmp;
    tools::Paths saved = tools::CurrentPaths();
    TZrTimeSeriesGrid grid;
};

}  // namespace

TEST_F(GridTest, BandsFollowTheSortOrder) {
    single({"营业收入"});
    auto report = reportOf({{1}, {2}});
    ASSERT_TRUE(grid.ReadAReport(report.get()));
    EXPECT_EQ(shownBandCaptions(), (std::vector<std::string>{"20101231", "20091231"}));
    // Band 0 is the fixed one with the row numbers, so the first period is band 1.
    EXPECT_EQ(grid.Band(1).Column(0).Caption, "20101231");
    EXPECT_EQ(grid.Band(1).ColumnCount(), 1);

    TQueryContext& q = grid.QueryContext();
    q.DisplayInfo.SortMode = TSortMode::stAscend;
    grid.RefreshGrid();
    EXPECT_EQ(shownBandCaptions(), (std::vector<std::string>{"20091231", "20101231"}));
}

TEST_F(GridTest, TheBasePeriodsBandGoesOnlyWhenDescendingWithTheComparisonShown) {
    struct Case {
        TSortMode order;
        bool fbr;
        std::vector<std::string> bands;
    };
    // The base period is the fourth quarter of 2009. Only the first case drops its band, 20091231;
    // ascending order or ShowFBR switched off keeps both.
    const Case cases[] = {{TSortMode::stDescend, true, {"20101231"}},
                          {TSortMode::stAscend, true, {"20091231", "20101231"}},
                          {TSortMode::stDescend, false, {"20101231", "20091231"}}};
    for (const Case& c : cases) {
        // A new grid for each case, so that no bands or report carry over from the case before.
        TZrTimeSeriesGrid fresh;
        TQueryContext& q = fresh.QueryContext();
        q.ClearYQTypes();
        q.AddYQType(2010, 4);
        q.AddYQType(2009, 4);
        q.DisplayInfo.SortMode = c.order;
        q.DisplayInfo.ShowFBR = c.fbr;
        q.DisplayInfo.BaseYear = 2009;
        q.DisplayInfo.BaseQuarter = 4;
        q.AddSeriesItem("营业收入", 10);
        auto report = reportOf({{1}, {2}});
        ASSERT_TRUE(fresh.ReadAReport(report.get()));
        std::vector<std::string> shown;
        for (const reportcentre::TZrGridBand* b : fresh.DisplayBands())
            if (!b->Fixed)
                shown.push_back(b->Caption);
        // DisplayBands gives the order shown, while Band(n) counts in the order of the answer: in
        // the ascending case 20091231 is shown first, yet band 1 is still 2010 and reads 1.00.
        EXPECT_EQ(shown, c.bands);
        // Every answer column keeps its place: the 2010 value stays in the 2010 band.
        EXPECT_EQ(fresh.GetValueText(&fresh.Band(1).Column(0), fresh.FirstDataRow()), "1.00");
    }
}

TEST_F(GridTest, AverageAndSumOverTheValuesPresent) {
    TQueryContext& q = single({"营业收入", "净利润", "每股收益"});
    // single() has put two periods in; three are wanted here, in step with the three report
    // columns below.
    q.ClearYQTypes();
    q.AddYQType(2010, 4);
    q.AddYQType(2009, 4);
    q.AddYQType(2008, 4);
    q.DisplayInfo.ShowAvg = true;
    q.DisplayInfo.ShowSum = true;
    // Row 0: 10, null, 20. Row 1: no values. The 2009 column has no block
    // for row 2, which keeps its cells all the same.
    auto report = reportOf({{10, kNull, 4}, {kNull, kNull, kNoBlock}, {20, kNull, 6}});
    ASSERT_TRUE(grid.ReadAReport(report.get()));
    ASSERT_NE(grid.AvgBand(), nullptr);
    ASSERT_NE(grid.SumBand(), nullptr);
    const int r = grid.FirstDataRow();
    const reportcentre::TZrGridColumn* avg = &grid.AvgBand()->Column(0);
    const reportcentre::TZrGridColumn* sum = &grid.SumBand()->Column(0);
    // 10 + 20 = 30 and 30 / 2 = 15: the average divides by the values present. Dividing by the
    // three periods would give 10.00.
    EXPECT_EQ(grid.GetValueText(sum, r), "30.00");
    EXPECT_EQ(grid.GetValueText(avg, r), "15.00");
    // A row without values stays blank, since 0.00 would pass for a real figure.
    EXPECT_EQ(grid.GetValueText(sum, r + 1), "");
    EXPECT_EQ(grid.GetValueText(avg, r + 1), "");
    // The absent block counts like a null: 4 + 6 = 10 and 10 / 2 = 5.
    EXPECT_EQ(grid.GetValueText(sum, r + 2), "10.00");
    EXPECT_EQ(grid.GetValueText(avg, r + 2), "5.00");
    EXPECT_EQ(grid.AvgBand()->Column(0).Caption, "平均");
    EXPECT_EQ(grid.SumBand()->Column(0).Caption, "合计");
    EXPECT_TRUE(grid.CheckGridDataIntegrated());
}

TEST_F(GridTest, AnswersWithTheWrongColumnCountAreIgnored) {
    single({"营业收入"});
    grid.RefreshGrid();
    // Two periods for one security call for two columns; this answer has three.
    auto wrong = reportOf({{1}, {2}, {3}});
    EXPECT_FALSE(grid.ReadAReport(wrong.get()));
    // A refused report is neither taken over nor altered: the grid does not point to it, and its
    // three columns are still there.
    EXPECT_NE(grid.Report(), wrong.get());
    EXPECT_EQ(wrong->Columns.size(), 3u);
    // Rows but no value: nothing to show.
    EXPECT_FALSE(grid.CheckHasData());
}

TEST_F(GridTest, YearOnYearRowsComeUnderEachIndicator) {
    TQueryContext& q = single({"营业收入", "净利润"});
    auto report = reportOf({{1, 2}, {3, 4}});
    ASSERT_TRUE(grid.ReadAReport(report.get()));
    std::vector<int> added;
    // Set once the report is in, so that the list records just the rows added by the switch below.
    grid.OnAddOneSeries = [&](int i) { added.push_back(i); };
    q.DisplayInfo.ShowYOY = true;
    grid.DisplayChanged();
    // The list now runs indicator, analysis row, indicator, analysis row, and an analysis row
    // carries the name of its indicator.
    ASSERT_EQ(q.IndicationList().size(), 4u);
    EXPECT_EQ(q.IndicationList()[1]->SeriesType, TZrSeriesType::stYOY);
    EXPECT_EQ(FieldText(q.IndicationList()[3]->Name), "净利润");
    // The numbers are the indicators' places in the old two-row list, last first: adding under 1
    // before 0 leaves the place still to be handled unchanged.
    EXPECT_EQ(added, (std::vector<int>{1, 0}));
    // The report grew a row under each, empty in the value columns.
    EXPECT_EQ(grid.GetValueText(&grid.Band(1).Column(0), grid.FirstDataRow() + 2), "2.00");
    EXPECT_EQ(grid.GetValueText(&grid.Band(1).Column(0), grid.FirstDataRow() + 1), "");

    std::vector<int> deleted;
    grid.OnDelOneSeries = [&](int i) { deleted.push_back(i); };
    q.DisplayInfo.ShowYOY = false;
    grid.DisplayChanged();
    EXPECT_EQ(q.IndicationList().size(), 2u);
    // Here the numbers are the analysis rows' own places in the four-row list, again from the
    // bottom, so that removing 3 does not shift 1.
    EXPECT_EQ(deleted, (std::vector<int>{3, 1}));
    EXPECT_EQ(grid.GetValueText(&grid.Band(1).Column(0), grid.FirstDataRow() + 1), "2.00");
}

TEST_F(GridTest, DeletingARowTakesItsWholeGroup) {
    TQueryContext& q = single({"A", "B", "C"});
    q.DisplayInfo.ShowYOY = true;
    // Deleting needs no report. DisplayChanged adds the analysis rows to the query, so A, B and C
    // stand at rows 0, 2 and 4 with their analysis rows at 1, 3 and 5.
    grid.RefreshGrid();
    grid.DisplayChanged();
    ASSERT_EQ(q.IndicationList().size(), 6u);
    // Row counts the fixed rows too, so this is data row 4, C. Its analysis row goes with it,
    // which leaves 6 - 2 = 4.
    grid.Row = 4 + grid.FixedRows();
    grid.ExecuteAction(TTimeSeriesAction::DeleteSeries);
    ASSERT_EQ(q.IndicationList().size(), 4u);
    EXPECT_EQ(FieldText(q.IndicationList()[2]->Name), "B");

    // Ctrl-picked rows: the second row of a group goes with its group and
    // never takes another group with it.
    grid.Row = grid.FixedRows();
    // Rows 3 and 2 both belong to B, picked lower row first. Two picks in one group must remove
    // two rows, not four: 4 - 2 = 2, and A stays although Row was just set on it.
    grid.SelectionClick(1, 3 + grid.FixedRows(), false, true, true);
    grid.SelectionClick(1, 2 + grid.FixedRows(), false, true, true);
    grid.ExecuteAction(TTimeSeriesAction::DeleteSeries);
    ASSERT_EQ(q.IndicationList().size(), 2u);
    EXPECT_EQ(FieldText(q.IndicationList()[0]->Name), "A");
    EXPECT_TRUE(q.isChanged);
}

TEST_F(GridTest, ValuesShowInTheRowsUnit) {
    TQueryContext& q = single({"营业收入"});
    // 123456789 / 10000 = 12345.6789, shown as 12,345.68. The zero in the other period stays a
    // figure, 0.00, unlike a null, which shows as blank.
    q.MutableIndicationList()[0]->CoEfficient = static_cast<std::uint8_t>(TZrSeriesCoEfficient::su10K);
    auto report = reportOf({{123456789}, {0}});
    ASSERT_TRUE(grid.ReadAReport(report.get()));
    EXPECT_EQ(grid.GetValueText(&grid.Band(1).Column(0), grid.FirstDataRow()), "12,345.68");
    EXPECT_EQ(grid.GetValueText(&grid.Band(2).Column(0), grid.FirstDataRow()), "0.00");
}

TEST_F(GridTest, MultiSecurityColumnsAndIntegrity) {
    TQueryContext& q = single({"营业收入"});
    q.SetMultiSec(true);
    q.AddSecurityItem("000001.SZ[平安银行]");
    // Columns run by period, then by security: 1 and 2 are the two securities in 2010, 3 and 4 the
    // same two in 2009.
    auto report = reportOf({{1}, {2}, {3}, {4}});
    ASSERT_TRUE(grid.ReadAReport(report.get()));
    EXPECT_TRUE(grid.ShowBandCaption);
    EXPECT_EQ(grid.Band(1).Column(1).Caption, "平安银行");
    EXPECT_TRUE(q.ZelmCode.empty());
    EXPECT_TRUE(grid.CheckGridDataIntegrated());
    // The query now stands for 2 x 3 = 6 columns while the report in the grid still has 4, so the
    // two no longer agree.
    q.AddSecurityItem("600036.SH[招商银行]");
    EXPECT_FALSE(grid.CheckGridDataIntegrated());

    q.ClearSecurityItems();
    q.AddSecurityItem("600000.SH[浦发银行]");
    q.AddSecurityItem("000001.SZ[平安银行]");
    auto again = reportOf({{1}, {2}, {3}, {4}});
    ASSERT_TRUE(grid.ReadAReport(again.get()));
    // Takes the first security's column out of both periods together with its figures: 1 and 3 go,
    // and band 2 then starts with 4.
    grid.DeleteSecWithoutClear(0);
    EXPECT_EQ(grid.Band(1).ColumnCount(), 1);
    EXPECT_EQ(grid.Band(1).Column(0).Caption, "平安银行");
    EXPECT_EQ(grid.GetValueText(&grid.Band(2).Column(0), grid.FirstDataRow()), "4.00");
}

TEST_F(GridTest, SavingATemplate) {
    RecordingDialogs dialogs;
    grid.Dialogs = &dialogs;
    grid.WorkFilePath = tmp / "user";
    EXPECT_FALSE(grid.SaveTemplate());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], "财务纵比: 您还未选择指标,不能保存!");

    single({"营业收入"});
    dialogs.chosen = (tmp / "user" / "mine.txt").string();
    // Shadows the fixture's saved paths, which TearDown still restores from.
    std::string saved;
    grid.OnAfterSaveTemplate = [&](const std::string& n) { saved = n; };
    EXPECT_TRUE(grid.SaveTemplate());
    // The proposal is made of the work folder, the indicator's name and .qdt. The chosen mine.txt
    // is written as mine.qdt, and the hook gets that name without its folder.
    EXPECT_EQ(dialogs.proposed, (tmp / "user" / "营业收入.qdt").string());
    EXPECT_EQ(saved, "mine.qdt");
    EXPECT_TRUE(fs::exists(tmp / "user" / "mine.qdt"));
    EXPECT_FALSE(grid.QueryContext().isChanged);

    // Set again by hand, as the save above cleared it. A failed save has to leave the flag set, or
    // the unsaved changes would be lost track of.
    grid.QueryContext().isChanged = true;
    dialogs.chosen = (tmp / "user" / "mine.qdt" / "x.qdt").string();  // a file where a folder should be
    EXPECT_FALSE(grid.SaveTemplate());
    EXPECT_NE(dialogs.messages.back().find("保存文件失败,原因:"), std::string::npos);
    EXPECT_TRUE(grid.QueryContext().isChanged);

    // A new template asks first; cancelling keeps everything.
    dialogs.answer = ITimeSeriesGridDialogs::TAnswer::Cancel;
    grid.ExecuteAction(TTimeSeriesAction::NewTemplate);
    EXPECT_EQ(grid.QueryContext().IndicationList().size(), 1u);
    // No goes on without saving: the indicators are gone and the query holds five periods.
    dialogs.answer = ITimeSeriesGridDialogs::TAnswer::No;
    grid.ExecuteAction(TTimeSeriesAction::NewTemplate);
    EXPECT_TRUE(grid.QueryContext().IndicationList().empty());
    EXPECT_EQ(grid.QueryContext().YQTypes().size(), 5u);
}

TEST_F(GridTest, NumberColumnsFitTheirWidestShownValue) {
    TQueryContext& q = single({"A", "B", "C"});
    q.MutableIndicationList()[1]->CoEfficient = static_cast<std::uint8_t>(TZrSeriesCoEfficient::suK);
    q.DisplayInfo.ShowSum = true;
    auto report = reportOf({{-98765432.5, 123456789012.0, 5}, {kNull, -1e12, 12345678901234.0}});
    ASSERT_TRUE(grid.ReadAReport(report.get()));
    // Every cell measured, as the report grid fits (7 pixels a byte without a canvas).
    for (int c = 0; c < grid.ColCount(); ++c) {
        const reportcentre::TZrGridColumn* column = grid.GetVisibleColumnByIndex(c);
        if (!column || column->DataFormat.empty())
            continue;
        // The expected width is 7 pixels a byte of the longest text, at least 80, plus 25. A
        // 21-byte text such as 12,345,678,901,234.00 gives 147 + 25 = 172, while short ones end at
        // 80 + 25 = 105.
        int widest = 80;
        for (int r = grid.FirstDataRow(); r < grid.RowCount(); ++r)
            widest = std::max(widest, static_cast<int>(grid.GetValueDisplayText(column, r).size()) * 7);
        // Captions are measured in bytes as well: 合计 takes 6 in UTF-8, so 42 pixels.
        const int caption = static_cast<int>(column->Caption.size()) * 7;
        EXPECT_EQ(column->Width, std::max(widest, caption) + 25) << column->Caption;
    }
}

TEST_F(GridTest, ADamagedTemplateShowsTheRowsReadAndReports) {
    TQueryContext& q = single({"营业收入", "净利润"});
    std::string bytes = q.SaveToBytes();
    bytes.resize(bytes.size() - 20);  // cut inside the periods
    const fs::path file = tmp.write("cut.qdt", bytes);
    int loaded = 0;
    grid.OnAfterLoadTemplate = [&] { ++loaded; };
    // By the time the error reaches the caller, the load hook has run once and the grid has its
    // two rows, so code that catches it must not assume that nothing was loaded.
    EXPECT_THROW(grid.LoadContextFromFile(file), EReadError);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(q.IndicationList().size(), 2u);
    EXPECT_EQ(grid.RowCount() - grid.FirstDataRow(), 2);
}

TEST_F(GridTest, CaptionsFollowTheInterfaceLanguage) {
    TQueryContext& q = single({"营业收入"});
    q.DisplayInfo.ShowAvg = q.DisplayInfo.ShowSum = true;
    core::format::SwitchUILanguage(core::format::kLanguageEnglish);
    grid.RefreshGrid();
    EXPECT_EQ(grid.Band(0).Column(0).Caption, "SN");
    EXPECT_EQ(grid.IndicatorNameColumn()->Caption, "浦发银行");  // the security shown
    EXPECT_EQ(grid.AvgBand()->Column(0).Caption, "Average");
    EXPECT_EQ(grid.SumBand()->Column(0).Caption, "Sum");
    EXPECT_EQ(grid.PopupMenuItems(), (std::vector<std::string>{"New Template", "Save Template", "-", "Delete Series...",
                                                               "-", "Load Data", "-", "Export..."}));
    // Without a security code the name column falls back to its general heading.
    q.ZelmCode.clear();
    grid.RefreshGrid();
    EXPECT_EQ(grid.IndicatorNameColumn()->Caption, "Series name");
    // The language is not part of the grid and would stay English for later tests, some of which
    // compare Chinese captions. The checks above are EXPECTs, which carry on after a failure, so
    // this line is still reached.
    core::format::SwitchUILanguage(core::format::kLanguageChinese);
    // Renews the captions after the switch, with no RefreshGrid in between.
    grid.UpdateUILanguage();
    EXPECT_EQ(grid.IndicatorNameColumn()->Caption, "指标名称");
    EXPECT_EQ(grid.ActionCaption(TTimeSeriesAction::LoadData), "提取数据");
}
