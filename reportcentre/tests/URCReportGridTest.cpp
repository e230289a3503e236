#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "reportcentre/tests/ReportFixture.h"

namespace reportcentre::tests {
namespace {

using pelmo::raw;

struct Urc {
    std::unique_ptr<TPelmoReport> report;
    std::unique_ptr<TZrURCReportGrid> grid = std::make_unique<TZrURCReportGrid>();
};

// No, CODE, VALUE over rows of (code, value).
Urc Codes(const std::vector<std::pair<std::string, int>>& ARows, int ASortColumnIndex = 0) {
    Urc u;
    std::vector<std::vector<std::string>> rows;
    for (const auto& [code, value] : ARows)
        rows.push_back({code, raw<std::int32_t>(value)});
    u.report = Decode(pelmo::encodeReport(3, {{"CODE", pelmo::String}, {"VALUE", pelmo::Integer}}, rows));
    AddBand(*u.grid, {"No", "CODE", "VALUE"}, true);
    u.grid->SortColumnIndex = ASortColumnIndex;
    u.grid->SetReport(u.report.get());
    return u;
}

TEST(URCReportGrid, SortColumnIndexSortsAtEveryBind) {
    struct Case {
        int index;
        std::vector<std::string> codes;
    };
    for (const Case& c : {Case{3, {"B", "C", "A"}}, Case{-3, {"A", "C", "B"}}, Case{0, {"C", "A", "B"}}}) {
        Urc u = Codes({{"C", 5}, {"A", 1}, {"B", 9}}, c.index);
        u.grid->Bind();
        SCOPED_TRACE(c.index);
        // Index 3 counts grid columns from 1 with the sequence column: the
        // report's column 1, VALUE (B 9, C 5, A 1 descending).
        std::vector<std::string> codes;
        for (int r = 1; r <= 3; ++r)
            codes.push_back(u.grid->Values(1, r));
        EXPECT_EQ(codes, c.codes);
    }
}

TEST(URCReportGrid, TheCurrentCodeFollowsTheRowAndTellsOnlyOfChanges) {
    Urc u = Codes({{"600000.SH", 1}, {"600000.SH", 2}, {"000001.SZ", 3}});
    int told = 0;
    u.grid->OnZelmCodeChanged = [&](TZrURCReportGrid&) { ++told; };
    u.grid->Bind();
    EXPECT_EQ(u.grid->CurrentZelmCode(), "600000.SH");
    EXPECT_EQ(told, 1);
    u.grid->SelectCell(1, 2);
    EXPECT_EQ(told, 1);
    u.grid->SelectCell(1, 3);
    EXPECT_EQ(u.grid->CurrentZelmCode(), "000001.SZ");
    EXPECT_EQ(told, 2);
}

TEST(URCReportGrid, AutoWidthStretchesToTheClientWidth) {
    Urc u = Codes({});
    u.grid->Reset();
    AddBand(*u.grid, {"c100", "c200", "c300"});
    for (int i = 0; i < 3; ++i)
        u.grid->Band(0).Column(i).SetDataType(screener::broker::qdtString);
    // Caption widths 90, 190, 290 plus 10; text columns take no minimum.
    u.grid->TextWidth = [](const gfx::Font&, std::string_view t) {
        return t.size() == 4 ? (t[1] - '0') * 100 - 10 : 0;
    };
    u.grid->Bind();
    EXPECT_EQ(u.grid->Band(0).Column(2).Width, 300);
    u.grid->AutoWidth = true;
    u.grid->ClientWidth = 1000;
    u.grid->Bind();
    EXPECT_EQ(u.grid->Band(0).Column(0).Width, 166);
    EXPECT_EQ(u.grid->Band(0).Column(1).Width, 333);
    EXPECT_EQ(u.grid->Band(0).Column(2).Width, 501);
}

TEST(URCReportGrid, FitDataAddsEightBlanksUpToTheLimit) {
    Urc u = Codes({{"A", 1234}});
    u.grid->FitColumnType = fctFitData;
    u.grid->TextWidth = &TenPerByte;
    u.grid->Bind();
    EXPECT_EQ(u.grid->Band(0).Column(2).Width, 40 + 80);
    u.grid->MaxColumnWidth = 100;
    u.grid->Bind();
    EXPECT_EQ(u.grid->Band(0).Column(2).Width, 100);
}

TEST(URCReportGrid, AWheelStepAtTheEdgeTellsOnce) {
    Urc u = Codes({{"A", 1}, {"B", 2}, {"C", 3}});
    u.grid->Bind();
    int told = 0;
    u.grid->OnMouseWheel = [&](TZrURCReportGrid&) { ++told; };
    u.grid->SelectCell(1, 2);
    u.grid->MouseWheel(1);  // onto the last row
    EXPECT_EQ(told, 1);
    u.grid->MouseWheel(1);
    u.grid->MouseWheel(1);
    EXPECT_EQ(told, 1);
    u.grid->MouseWheel(-1);  // leaves the edge
    EXPECT_EQ(told, 2);
}

TEST(URCReportGrid, ReleasesOverScrollingColumnsAndCaptionHints) {
    Urc u = Codes({{"A", 1}});
    u.grid->Band(0).Fixed = true;
    AddBand(*u.grid, {"MORE"});
    u.grid->Bind();
    // The cell's own release only for the left button over scrolling
    // columns; the control's release for every one.
    std::vector<int> released, any;
    u.grid->OnURCMouseUp = [&](TZrURCReportGrid&, const TURCMouseRelease& r) { released.push_back(r.X); };
    u.grid->OnMouseUp = [&](TZrURCReportGrid&, const TURCMouseRelease& r) { any.push_back(r.X); };
    u.grid->MouseRelease(1, {mbLeft, 0, 10, 5});  // a fixed column
    u.grid->MouseRelease(3, {mbLeft, ssCtrl, 30, 5});
    u.grid->MouseRelease(3, {mbRight, 0, 31, 5});
    u.grid->MouseRelease(-1, {mbLeft, 0, 32, 5});  // no cell (a drag's end)
    EXPECT_EQ(released, std::vector<int>{30});
    EXPECT_EQ(any, (std::vector<int>{10, 30, 31, 32}));
    // A failing handler is logged; the other still hears of the release.
    u.grid->OnURCMouseUp = [](TZrURCReportGrid&, const TURCMouseRelease&) { throw std::runtime_error("boom"); };
    u.grid->MouseRelease(3, {mbLeft, 0, 33, 5});
    EXPECT_EQ(any.back(), 33);
    EXPECT_EQ(u.grid->CaptionHint(3, 0), "");
    u.grid->FitColumnType = fctFitData;
    EXPECT_EQ(u.grid->CaptionHint(3, 0), "MORE");
    EXPECT_EQ(u.grid->CaptionHint(3, 1), "");
}

TEST(URCReportGrid, WrappedCaptionsGrowTheCaptionRowByWholeRows) {
    Urc u = Codes({{"A", 1}, {"B", 2}});
    u.grid->isHeaderWrap = true;
    // 12 pixels a line, 10 pixels a character: "VALUE" in 30 pixels takes
    // two lines... unless the column is wide enough.
    u.grid->WrappedTextHeight = [](const gfx::Font&, std::string_view t, int w) {
        const int perLine = std::max(1, w / 10);
        return 12 * static_cast<int>((t.size() + perLine - 1) / perLine);
    };
    u.grid->Band(0).Column(2).Caption = std::string(40, 'x');
    u.grid->Bind();  // widths: the 40-character caption stays in its 80-odd pixels
    const int lines = (40 + (u.grid->ColWidth(2) - 2) / 10 - 1) / ((u.grid->ColWidth(2) - 2) / 10);
    EXPECT_EQ(u.grid->CaptionRowHeight, 23 * ((12 * lines + 22) / 23));
    EXPECT_GT(u.grid->CaptionRowHeight, 23);
    EXPECT_EQ(u.grid->RowHeight(0), u.grid->CaptionRowHeight);
    EXPECT_EQ(u.grid->RowHeight(1), 23);
    u.grid->isHeaderWrap = false;
    u.grid->Bind();
    EXPECT_EQ(u.grid->CaptionRowHeight, 0);
}

TEST(URCReportGrid, ValueTextsByType) {
    using namespace screener::broker;
    const TPelmoValue word = raw<std::uint16_t>(65535), yes = raw<std::uint8_t>(1), no = raw<std::uint8_t>(0);
    const TPelmoValue d = raw<double>(1234.5), date = raw<std::uint16_t>(40000);
    EXPECT_EQ(TZrURCReportGrid::GetValueStrByColumnType(qdtWord, &word), "-");
    EXPECT_EQ(TZrURCReportGrid::GetValueStrByColumnType(qdtBool, &yes), "true");
    EXPECT_EQ(TZrURCReportGrid::GetValueStrByColumnType(qdtBool, &no), "false");
    EXPECT_EQ(TZrURCReportGrid::GetValueStrByColumnType(qdtDouble, &d), "1,234.5000");
    EXPECT_EQ(TZrURCReportGrid::GetValueStrByColumnType(qdtChar8Date, &date), "20090706");
    EXPECT_EQ(TZrURCReportGrid::GetValueStrByColumnType(qdtDouble, nullptr), "");
}

TEST(URCReportGrid, CellsOutsideTheReportReadEmpty) {
    Urc u = Codes({{"A", 1}});
    u.grid->Bind();
    EXPECT_EQ(u.grid->Values(1, 1), "A");
    EXPECT_EQ(u.grid->Values(1, 5), "");
    EXPECT_EQ(u.grid->Values(9, 1), "");
    EXPECT_EQ(u.grid->Values(1, 0), "");
    EXPECT_EQ(u.grid->Objects(2, 7), nullptr);
    // The strict reads: outside the report, or the wrong type, read empty.
    EXPECT_EQ(u.grid->GetValueAsString(0, 1), "A");
    EXPECT_EQ(u.grid->GetValueAsFloat(1, 1), 1.0);
    EXPECT_EQ(u.grid->GetValueAsString(0, 9), "");
    EXPECT_EQ(u.grid->GetValueAsFloat(5, 1), std::nullopt);
    EXPECT_EQ(u.grid->GetValueAsString(1, 1), "");  // an integer has no text
}

TEST(URCReportGrid, LinkCellsOpenOnlyWebAddresses) {
    Urc u;
    u.report = Decode(pelmo::encodeReport(
        3, {{"URL", pelmo::String}},
        {{"https://example.com/a"}, {"file:///etc/passwd"}, {"javascript:alert(1)"}, {"  http://x.cn  "}}));
    AddBand(*u.grid, {"URL"});
    u.grid->Band(0).Column(0).SetColumnType(wctURL);
    u.grid->SetReport(u.report.get());
    u.grid->Bind();
    std::vector<std::string> opened;
    u.grid->OnOpenUrl = [&](const std::string& url) { opened.push_back(url); };
    for (int r = 1; r <= 4; ++r)
        u.grid->LeftPress(0, r);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/a", "http://x.cn"}));
}

TEST(URCReportGrid, ABlankMemoUrlCellOnlyStopsTheThreads) {
    Urc u;
    u.report =
        Decode(pelmo::encodeReport(3, {{"M", pelmo::MemoURL}, {"C", pelmo::Custom}}, {{"  ", "x;yz"}, {"cmd=1", ""}}));
    AddBand(*u.grid, {"M", "C"});
    u.grid->SetReport(u.report.get());
    u.grid->Bind();
    int stops = 0, popups = 0;
    std::vector<std::string> loads, clicks;
    u.grid->OnStopGridThread = [&](TURCThreadList&) { ++stops; };
    u.grid->OnShowMemoPopup = [&](int, int) { ++popups; };
    u.grid->OnLoadMemo = [&](TZrURCReportGrid&, const std::string& cmd) { loads.push_back(cmd); };
    u.grid->OnCustomClick = [&](const std::string& v) { clicks.push_back(v); };
    u.grid->LeftPress(0, 1);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(popups, 0);
    EXPECT_TRUE(loads.empty());
    u.grid->LeftPress(0, 2);
    EXPECT_EQ(stops, 2);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(loads, std::vector<std::string>{"cmd=1"});
    // A custom cell hands over its whole text, the part after ";" too.
    u.grid->SelectCell(1, 1);
    u.grid->LeftPress(1, 1);
    EXPECT_EQ(clicks, std::vector<std::string>{"x;yz"});
}

struct CountingThread : IURCGridThread {
    std::atomic<int>* stops;
    explicit CountingThread(std::atomic<int>* s) : stops(s) {}
    void Stop() override { ++*stops; }
};

TEST(URCReportGrid, DestructionStopsTheThreadsAndVoidsTheHandle) {
    std::atomic<int> stops = 0;
    auto grid = std::make_unique<TZrURCReportGrid>();
    auto thread = std::make_shared<CountingThread>(&stops);
    grid->AddAThread(thread);
    auto other = std::make_shared<CountingThread>(&stops);
    grid->AddAThread(other);
    grid->DeleteAThread(other.get());
    EXPECT_EQ(grid->ThreadCount(), 1u);
    const platform::WeakRef<TZrURCReportGrid> handle = grid->WeakHandle();
    ASSERT_EQ(handle.get(), grid.get());
    grid.reset();
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(handle.get(), nullptr);
}

TEST(URCReportGrid, DataCopyTakesTheSelectedRows) {
    Urc u = Codes({{"A", 1}, {"B", 2}, {"C", 3}});
    u.grid->Bind();
    u.grid->RowSelect = true;
    u.grid->SelectionClick(1, 3, false, true, true);
    u.grid->SelectionClick(1, 1, false, true, true);
    EXPECT_EQ(u.grid->DoDataCopy(), "CODE\tVALUE\t\r\nC\t3\t\r\nA\t1\t\r\n");
}

TEST(URCDetailGrid, BandRowsAndIndentedColumns) {
    auto report = Decode(pelmo::encodeReport(3, {{"Open", pelmo::Double}, {"Close", pelmo::Double}},
                                             {{raw<double>(1.5), raw<double>(2)}}));
    TZrURCReportGrid main;
    AddBand(main, {"Open", "Close"}, false, "Price");
    main.ShowBandCaption = true;
    main.SetReport(report.get());
    main.Bind();
    TZrURCDetailGrid detail;
    detail.MainGrid = &main;
    detail.AddValues();
    ASSERT_EQ(detail.Rows().size(), 3u);
    EXPECT_EQ(detail.Rows()[0].Name, "Price");
    EXPECT_EQ(detail.Rows()[0].Column, nullptr);
    EXPECT_EQ(detail.Rows()[1].Name, "    Open");
    EXPECT_EQ(detail.Rows()[1].Value, "1.5");
    EXPECT_EQ(detail.Rows()[2].Name, "    Close");
    EXPECT_EQ(detail.GridToString(), "Price\t\r\n    Open\t1.5\r\n    Close\t2\r\n");
    detail.ClearData();
    EXPECT_EQ(detail.Rows().size(), 1u);
}

TEST(URCDetailGrid, ClicksOnValues) {
    auto report = Decode(pelmo::encodeReport(
        3,
        {{"U", pelmo::String}, {"M", pelmo::Memo}, {"C", pelmo::Custom}, {"Q", pelmo::MemoURL}, {"N", pelmo::Integer}},
        {{"file:///etc/passwd", "the memo", "x;yz", "  ", raw<std::int32_t>(1)},
         {"https://a.cn/x", " ", "k;lm", "cmd=2", raw<std::int32_t>(2)}}));
    TZrURCReportGrid main;
    AddBand(main, {"U", "M", "C", "Q", "N"});
    main.Band(0).Column(0).SetColumnType(wctURL);
    main.SetReport(report.get());
    main.Bind();
    TZrURCDetailGrid detail;
    detail.MainGrid = &main;
    using K = TZrURCDetailGrid::TClick;
    auto clicks = [&] {
        detail.ClearData();
        detail.AddValues();
        std::vector<std::pair<int, std::string>> out;
        for (int r = 0; r < static_cast<int>(detail.Rows().size()); ++r) {
            const K k = detail.ClickRow(r);
            out.emplace_back(k.kind, k.text);
        }
        return out;
    };
    EXPECT_EQ(clicks(),
              (std::vector<std::pair<int, std::string>>{
                  {K::None, ""}, {K::Memo, "the memo"}, {K::Custom, "x;yz"}, {K::MemoUrl, ""}, {K::None, ""}}));
    main.SelectCell(0, 2);
    EXPECT_EQ(
        clicks(),
        (std::vector<std::pair<int, std::string>>{
            {K::Url, "https://a.cn/x"}, {K::None, ""}, {K::Custom, "k;lm"}, {K::MemoUrl, "cmd=2"}, {K::None, ""}}));
}

TEST(URCDetailGrid, TwoColumnsFitTheWidth) {
    struct Case {
        int width, col0, want0, want1;
    };
    for (const Case& c : {Case{100, 80, 67, 30}, Case{300, 20, 30, 267}, Case{20, 80, 80, 200}}) {
        TZrURCDetailGrid detail;
        detail.CaleClientWidth = c.width;
        detail.ColWidths[0] = c.col0;
        detail.CalcGridSize();
        SCOPED_TRACE(c.width);
        EXPECT_EQ(detail.ColWidths[0], c.want0);
        EXPECT_EQ(detail.ColWidths[1], c.want1);
    }
}

}  // namespace
}  // namespace reportcentre::tests
