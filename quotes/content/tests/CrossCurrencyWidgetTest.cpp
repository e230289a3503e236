// The cross-rate table on a test frame: rates by rule and unit, flashing
// only on change, the price kinds and the selection.

#include "platform/gfx/ImageCanvas.h"
#include "platform/gfx/RecordingCanvas.h"
#include "quotedata/uZrHQQuoteOBServer.h"
#include "quotes/content/ContentStartup.h"
#include "quotes/content/CrossCurrencyWidget.h"
#include "quotes/content/FlagIcons.h"
#include "quotes/content/NameStripWidget.h"
#include "testkit/NumberTexts.h"
#include "testkit/Paths.h"
#include "testkit/TempDir.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/frame/tests/FrameTestKit.h"
#include "widgets/report/GPScrollBar.h"
#include "widgets/report/UGPComboBox.h"

#include <QColor>
#include <QImage>
#include <QString>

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
        return testkit::fixedC(v, 2);
    }
    std::optional<gfx::Color> ColumnColorAgainst(const std::string&, double v, double other) const override {
        return v > other ? 0x0000FF : v < other ? 0x00FF00 : 0xFFFFFF;
    }
    std::string FundCompany(int) const override { return {}; }
    int CurrentYear() const override { return 2025; }
};

// Picks the menu entry of a caption.
class MenuHost : public widgets::test::TestHost {
public:
    using TestHost::TestHost;
    int PopupMenu(const std::vector<widgets::TMenuItem>& items, gfx::Point) override {
        for (const widgets::TMenuItem& item : items)
            if (item.Caption == choose)
                return item.Command;
        return 0;
    }
    std::string choose;
};

// Keeps the subscription it would send.
class Recorded : public TGPCrossCurrency {
public:
    hqcalc::TZrSymbolDataDynArray requested;

protected:
    void RequestSectorData(const hqcalc::TZrSymbolDataDynArray& list) override { requested = list; }
};

struct Cross : ::testing::Test {
    MenuHost host{400, 200, true};
    widgets::test::TestFrame frame;
    testkit::TempDir dir;
    std::map<std::string, std::map<std::string, double>> quotes{
        {"USDCNY.FX", {{"NewPrice", 6.83}, {"PrevClose", 6.8}, {"BidPrice1", 6.82}}},
        {"EURUSD.FX", {{"NewPrice", 1.08}, {"PrevClose", 1.1}, {"BidPrice1", 1.07}}}};
    Recorded* w = nullptr;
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
        // One flag: red with a magenta (transparent) corner; the other currency has none.
        std::filesystem::create_directories(dir.path() / "flags");
        QImage flag(kFlagWidth, kFlagHeight, QImage::Format_RGB32);
        flag.fill(QColor(255, 0, 0));
        flag.setPixel(0, 0, qRgb(255, 0, 255));
        flag.save(QString::fromStdString((dir.path() / "flags" / "cny.png").string()));
        w = new Recorded;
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

TEST_F(Cross, FlagsThePriceDropDownAndScrolledRows) {
    EXPECT_EQ(w->IconIndex(0), 0);   // "CNY" found ignoring case
    EXPECT_EQ(w->IconIndex(1), -1);  // "EUR" has no picture: no icon
    // An icon name from the file never leaves the flags folder.
    EXPECT_TRUE(LoadFlagIcon(dir.path() / "flags" / "sub", "../cny").isNull());
    EXPECT_FALSE(LoadFlagIcon(dir.path() / "flags", "CNY").isNull());
    gfx::Bitmap bmp(313, 200, 0x123456);
    gfx::ImageCanvas dc(bmp);
    gfx::Rect rc{0, 0, 313, 200}, inv = rc;
    w->PaintBkgnd(dc, rc, inv);
    // Column 1 spans 101..201: the flag centred at 140, one pixel below the top.
    EXPECT_EQ(bmp.pixel(145, 5), gfx::rgb(255, 0, 0));
    EXPECT_NE(bmp.pixel(140, 2), gfx::rgb(255, 0, 255));  // the mask stays unpainted
    EXPECT_NE(bmp.pixel(245, 5), gfx::rgb(255, 0, 0));

    // The drop-down in the 100-pixel corner cell: a quarter down, half the header high.
    EXPECT_EQ(w->PriceBox()->ControlRect(), (gfx::Rect{2, 11, 99, 31}));
    host.choose = "卖价";
    gfx::Point on{20, 20};
    w->OnLButtonDown(0, on);
    w->OnLButtonUp(0, on);
    EXPECT_EQ(w->CurIndex(), "AskPrice1");
    EXPECT_EQ(w->PriceBox()->Caption(), "卖价");

    // 80 pixels high: one row shows, the vertical bar scrolls to the second.
    w->SetControlRect({0, 0, 313, 80}, false);
    w->OnSizeChange();
    EXPECT_EQ(w->VertScrollBar()->Page(), 1);
    EXPECT_EQ(w->VertScrollBar()->ControlRect(), (gfx::Rect{301, 0, 313, 80}));
    EXPECT_TRUE(w->VertScrollBar()->LineMove(1));
    EXPECT_FALSE(w->VertScrollBar()->LineMove(1));  // the last row is shown
    gfx::Point firstShown{1 + 150, 1 + 40 + 5};
    w->OnLButtonDown(0, firstShown);
    EXPECT_EQ(w->SelRow(), 1);
}

TEST_F(Cross, TheFirstShowSubscribesEveryCodeAndTheObserverRecomputes) {
    w->OnFirstShow();
    ASSERT_EQ(w->requested.size(), 2u);
    EXPECT_EQ(w->requested[0].FZelmCode, "EURUSD.FX");
    EXPECT_EQ(w->requested[1].FItemArray, (std::vector<std::int32_t>{3, 4, 21, 11}));
    quotes["USDCNY.FX"]["NewPrice"] = 7.2;
    w->Observer()->OnDataUpdate();  // 100 * 1.08 / 7.2
    EXPECT_EQ(w->Cell(0, 2).text, "15.00");
}

TEST(CrossCurrencyFiles, TheShippedCurrenciesLoadEachWithItsFlag) {
    const std::filesystem::path folder = testkit::sourceDir() / "etc" / "HQ";
    const std::vector<TCrossCurrency> list = LoadCountries(folder / "CrossCurrencyReport.xml");
    ASSERT_EQ(list.size(), 9u);
    EXPECT_EQ(list.front().Name, "人民币");
    for (const TCrossCurrency& c : list) {
        EXPECT_FALSE(c.Name.empty());
        EXPECT_FALSE(LoadFlagIcon(folder / "flags", c.IconName).isNull()) << c.IconName;
    }
}

}  // namespace
}  // namespace quotes::content
