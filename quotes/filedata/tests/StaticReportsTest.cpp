// The static and rating reports' pure steps: column binding, cells, hint
// addresses, sorting values, the large-screen names and title font.

#include "quotes/filedata/StaticReports.h"

#include <gtest/gtest.h>

#include "platform/gfx/RecordingCanvas.h"
#include "quotes/filedata/QEDataTable.h"
#include "testkit/NumberTexts.h"
#include "widgets/UGdiMgr.h"

namespace quotes::filedata {
namespace {

namespace rd = quotedata::reports;

std::shared_ptr<TZrReportFieldInfo> Field(const std::string& map, std::vector<rd::TZrReportParamInfo> params = {}) {
    auto f = std::make_shared<TZrReportFieldInfo>();
    f->MapName = map;
    f->ParamList = std::move(params);
    f->HintWidth = 300;
    f->HintHeight = 200;
    return f;
}

TEST(StaticReport, CellsOfKnownAndMissingSecurities) {
    TQEDataTable table(true, 10);
    for (const char* c : {"JYDM", "FE", "ZJFD"})
        table.Columns().Add(c);
    TQEDataRow* row = table.Rows().Add();
    row->SetData(0, std::string("600000.SH"));
    row->SetData(1, std::string("12.5"));
    std::vector<std::shared_ptr<TZrReportFieldInfo>> fields = {
        Field("SERIALID"),
        Field("STOCKCODE"),
        Field("STOCKNAME"),
        Field("fe", {{rd::ptUrl, "", "page.aspx"}, {rd::ptZelmCode, "code", ""}, {rd::ptParam, "k", "a&b=c"}}),
        Field("ZJFD"),
        Field("NOSUCH")};
    BindStaticColumns(fields, &table);
    EXPECT_EQ(fields[3]->MapId, 1);
    EXPECT_EQ(fields[5]->MapId, -1);
    const TReportSecurity sec{"600000.SH", "600000", "浦发银行"};
    auto cells = BuildStaticRow(fields, 3, sec, table.Rows().FindByKey("600000.sh"), "http://info");
    EXPECT_EQ(cells[0].Text, "3");
    EXPECT_TRUE(cells[0].OwnerDraw);
    EXPECT_EQ(cells[1].Data, "600000.SH");
    EXPECT_TRUE(cells[2].NameColour);
    EXPECT_EQ(cells[3].Text, "12.5");
    ASSERT_TRUE(cells[3].Hint);
    // Values are percent-encoded: "&" inside a value cannot add a parameter.
    EXPECT_EQ(cells[3].Hint->HintUrl, "http://infopage.aspx?&code=600000.SH&k=a%26b%3Dc");
    EXPECT_EQ(cells[3].Hint->HintWidth, 300);
    EXPECT_EQ(cells[4].Text, "-");  // no value in the file
    EXPECT_EQ(cells[4].Data, "-999999999");
    EXPECT_EQ(cells[5].Text, "-");  // mapped to no file column
    EXPECT_EQ(cells[5].Data, "0");
    // A security the file lacks: "-" everywhere mapped, no hint.
    cells = BuildStaticRow(fields, 0, {"600001.SH", "600001", "x"}, nullptr, "http://info");
    EXPECT_EQ(cells[3].Text, "-");
    EXPECT_EQ(cells[3].Data, "-999999999");
    EXPECT_FALSE(cells[3].Hint);
}

TEST(RatingReport, CellsSortingAndNames) {
    std::vector<std::shared_ptr<TZrReportFieldInfo>> fields = {Field("SERIALID"), Field("STOCKCODE"), Field("PJPJ"),
                                                               Field("KXD"),      Field("PJTZD30"),   Field("PJTZD5"),
                                                               Field("OTHER")};
    TZrStockRatingInfo r;
    r.PJPJStr = "4.5";
    r.KXDStr = "80";
    r.PJTZD30Str = "-6.0";
    r.PJTZD5Str = "0.3";
    const std::vector<TZrStockRatingHintInfo> hints = {{"A", "买入", 2}};
    const std::vector<TZrStockRatingHintMemo> memos = {{"A", 251, "上调"}, {"A", 236, "不显示"}};
    auto cells = BuildRatingRow(fields, 5, {"A.SH", "A", "n"}, &r, &hints, &memos);
    EXPECT_EQ(cells[0].Text, "5");
    EXPECT_EQ(cells[2].Data, ";买入　　　　2家");
    EXPECT_EQ(cells[3].Text, "80");
    EXPECT_EQ(cells[4].Text, "-");  // "-6.0": no value, no note
    EXPECT_EQ(cells[4].Data, "");
    EXPECT_EQ(cells[5].Data, ";上调");
    EXPECT_EQ(cells[6].Text, "");
    // Without rating every rating column shows "-".
    cells = BuildRatingRow(fields, 0, {"B.SH", "B", "n"}, nullptr, nullptr, nullptr);
    EXPECT_EQ(cells[2].Text, "-");
    EXPECT_EQ(cells[4].Text, "-");
    EXPECT_EQ(cells[1].Text, "B");
    // "-" sorts as -9, below every rated value.
    EXPECT_EQ(RatingSortValue("-"), -9);
    EXPECT_LT(RatingSortValue("-"), RatingSortValue("-6.0"));
    EXPECT_EQ(RatingSortValue("1.5"), 1.5);
    // Any other text sorts by the number it reads as, as every reader of
    // numbers reads it (none is 0).
    for (const testkit::TNumberText& c : testkit::kNumberTexts)
        if (c.text != "-") {
            EXPECT_EQ(RatingSortValue(std::string(c.text)), c.value.value_or(0)) << "'" << c.text << "'";
        }
    EXPECT_EQ(ShortStockName("上证指数成份指数(证监会)"), "上证成份指数");
    EXPECT_EQ(ShortStockName("浦发银行"), "浦发银行");
}

TEST(StaticReport, HintWindowStaysInsideTheWidget) {
    const gfx::Rect widget{0, 0, 400, 300};
    EXPECT_EQ(HintBounds({10, 10}, widget, 220, 100, 50), (gfx::Rect{10, 10, 230, 110}));
    // Less than 170 right of the cursor and 50 below: moved left and up.
    EXPECT_EQ(HintBounds({300, 280}, widget, 220, 100, 50), (gfx::Rect{80, 180, 300, 280}));
}

TEST(LargeScreen, TheTitleBarWritesItsCaptionInTheLargeTitleFont) {
    const ::widgets::TGdiMgr& gdi = ::widgets::TGdiMgr::GetInstance();
    ASSERT_NE(*gdi.GetFont(108), *gdi.GetFont(4));
    ::widgets::TTitleBarContainer plain;
    TTitleBarContainerTV large;
    for (const auto& [bar, font] : {std::pair<::widgets::TTitleBarContainer*, int>{&plain, 4}, {&large, 108}}) {
        bar->SetCaption("资金流向");
        gfx::RecordingCanvas dc(200, 20);
        gfx::Rect rc{0, 0, 200, 20}, inv = rc;
        bar->PaintBkgnd(dc, rc, inv);
        const std::vector<gfx::RecordedOp> texts = dc.opsOf(gfx::OpKind::DrawText);
        ASSERT_EQ(texts.size(), 1u) << font;
        EXPECT_EQ(texts[0].state.font, *gdi.GetFont(font)) << font;
    }
}

}  // namespace
}  // namespace quotes::filedata
