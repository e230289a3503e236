// The cross-rate table on a test frame: rates by rule and unit, flashing
// only on change, the price kinds and the selection.

#include "platform/gfx/RecordingCanvas.h"
#include "quotes/content/ContentStartup.h"
#include "quotes/content/CrossCurrencyWidget.h"
#include "quotes/content/NameStripWidget.h"
#include "testkit/TempDir.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/frame/tests/FrameTestKit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>

namespace quotes::content {
namespace {

struct Rate : IContentValues {
    std::map<std::string, double> numbers;
    std::string StockCode() const override { return {}; }
    std::string StockName() const override { return {}; }
    bool HasItem() const override { return true; }
    bool HasIntraday() const override { return true; }
    double Number(const std::string& n) const override {
        const auto it = numbers.find(n);
        return it == numbers.end() ? 0 : it->second;
    }
    std::optional<std::string> ColumnFormat(const std::string&, double v) const override {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f", v);
        return std::string(buf);
    }
    std::optional<gfx::Color> ColumnColorAgainst(const std::string&, double v, double other) const override {
        return v > other ? 0x0000FF : v < other ? 0x00FF00 : 0xFFFFFF;
    }
    std::string FundCompany(int) const override { return {}; }
    int CurrentYear() const override { return 2025; }
};

struct Cross : ::testing::Test {
    widgets::test::TestHost host{400, 200, true};
    widgets::test::TestFrame frame;
    testkit::TempDir dir;
    std::map<std::string, std::map<std::string, double>> quotes{
        {"USDCNY.FX", {{"NewPrice", 6.83}, {"PrevClose", 6.8}, {"BidPrice1", 6.82}}},
        {"EURUSD.FX", {{"NewPrice", 1.08}, {"PrevClose", 1.1}, {"BidPrice1", 1.07}}}};
    TGPCrossCurrency* w = nullptr;
    void SetUp() override {
        registerStartupWidgets();
        registerStartupQuoteContent();
        frame.AttachHost(&host);
        std::ofstream(dir.path() / "CrossCurrencyReport.xml")
            << R"(<c><i name="人民币" iconname="CNY"/><i name="欧元" iconname="EUR"/></c>)";
        std::ofstream(dir.path() / "FXC.xml") << R"(<p>
            <i caption="人民币欧元" maincurrency="USDCNY.FX" subcurrency="EURUSD.FX" exchangerule="3" unitfactor="100"/>
            <i caption="欧元人民币" exchangerule="7"/></p>)";
        ContentHost().ValuesOf = [this](const std::string& code) {
            auto r = std::make_unique<Rate>();
            r->numbers = quotes[code];
            return r;
        };
        w = new TGPCrossCurrency;
        w->SetID(1);
        w->SetVisible(true);
        w->SetFolder(dir.path());
        frame.AddGraphics(w);
        w->SetControlRect({0, 0, 313, 200}, false);
        w->OnInitialize();
    }
    void TearDown() override { ContentHost() = {}; }
};

TEST_F(Cross, RatesFlashOnlyWhenTheyChange) {
    EXPECT_EQ(w->RequestCodes(), (std::vector<std::string>{"EURUSD.FX", "USDCNY.FX"}));
    w->OnDataUpdate(true);
    // Rule 3: 100 * 1.08 / 6.83 = 15.81; against 1.1 / 6.8 it fell.
    EXPECT_EQ(w->Cell(0, 2).text, "15.81");
    EXPECT_EQ(w->CellColor(0, 2), 0x00FF00u);
    EXPECT_EQ(w->Cell(1, 1).text, "");  // no rule 7
    EXPECT_EQ(w->Cell(0, 2).flash, 2);
    gfx::RecordingCanvas dc(313, 200);
    gfx::Rect rc{0, 0, 313, 200}, inv = rc;
    w->PaintBkgnd(dc, rc, inv);
    w->PaintBkgnd(dc, rc, inv);
    EXPECT_EQ(w->Cell(0, 2).flash, 0);
    w->OnDataUpdate(true);  // the same rate: no flash
    EXPECT_EQ(w->Cell(0, 2).flash, 0);

    w->SelectPriceKind(11);
    EXPECT_EQ(w->PriceCaption(), "买价");
    EXPECT_EQ(w->Cell(0, 2).text, "15.69");  // 100 * 1.07 / 6.82
    EXPECT_EQ(w->Cell(0, 2).flash, 2);
    quotes["EURUSD.FX"]["BidPrice1"] = 0;  // not yet received: the cell keeps its value
    w->OnDataUpdate(true);
    EXPECT_EQ(w->Cell(0, 2).text, "15.69");

    // The grid is 300 wide: three columns of 100; rows of 18 below the 40 header.
    gfx::Point p{1 + 250, 1 + 40 + 20};
    w->OnLButtonDown(0, p);
    EXPECT_EQ(w->SelRow(), 1);
    EXPECT_EQ(w->SelCol(), 2);
}

}  // namespace
}  // namespace quotes::content
