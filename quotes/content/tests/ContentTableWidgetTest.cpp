// The content table widget on a test frame with the real content loader:
// keys, the fixed code, Ctrl+wheel and the parameter hint.

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageCanvas.h"
#include "quotedata/UGPContentNewLoader.h"
#include "quotes/content/ContentStartup.h"
#include "quotes/content/ContentTableWidget.h"
#include "quotes/content/NameStripWidget.h"
#include "testkit/TempDir.h"
#include "widgets/frame/FrameGlobals.h"
#include "widgets/frame/WidgetRegistry.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/frame/tests/FrameTestKit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace quotes::content {
namespace {

// Stands in for the quote behind a table. Apart from "Ratio", which is 0.5, each number reads as
// price, so a cell showing 12 proves that the macro was resolved. Tests change the fields before
// handing over a code.
struct ContentTableWidgetQuote : IContentValues {
    double price = 12;
    std::string type = "A";
    std::map<std::string, std::vector<std::int32_t>> items;
    std::string StockType() const override { return type; }
    // A name without an entry yields an empty list, so only the names a test fills in add items to
    // the request list.
    std::vector<std::int32_t> ItemIDs(const std::string& name) const override {
        const auto it = items.find(name);
        return it == items.end() ? std::vector<std::int32_t>{} : it->second;
    }
    std::string StockCode() const override { return "600000"; }
    std::string StockName() const override { return "浦发银行"; }
    bool HasItem() const override { return true; }
    bool HasIntraday() const override { return true; }
    double Number(const std::string& n) const override { return n == "Ratio" ? 0.5 : price; }
    // No column format is offered, so the widget prints the number itself: 12 becomes "12".
    std::optional<std::string> ColumnFormat(const std::string&, double) const override { return std::nullopt; }
    std::string FundCompany(int) const override { return {}; }
    int CurrentYear() const override { return 2025; }
};

// Records the intraday pages it would open.
class Clickable : public TGPContentNew {
public:
    std::vector<std::string> pages;

protected:
    // Replaces the page change with a record of the code, so a click can be checked without any
    // intraday page to open.
    bool GotoIntradayPage(const std::string& code) override {
        pages.push_back(code);
        return true;
    }
};

// Wires a real loader and the startup widgets to a test frame. The content host is global and
// points into this fixture, so TearDown has to clear it before the members go.
struct TableWidget : ::testing::Test {
    widgets::test::TestHost host{300, 200, true};
    widgets::test::TestFrame frame;
    testkit::TempDir dir;
    quotedata::TZrContentLoader loader{nullptr};
    ContentTableWidgetQuote quote;
    void SetUp() override {
        registerStartupWidgets();
        registerStartupQuoteContent();
        frame.AttachHost(&host);
        // Table "one" holds a price cell and a block cell with a nested hint; the tests see three
        // data cells, since the hint counts as one. Table "three" nests a parameter captioned
        // "test", which the click test reads. The stream is a temporary, closed at the end of the
        // statement, so the loader later reads a complete file.
        std::ofstream(dir.path() / "ContentLayoutNew.xml") << R"(<tables>
          <t key="one" celltype="ctRows" disremain="1"><PA fontname="big"><pa celltype="ctGuid">{$NewPrice}</pa>
             <pa celltype="ctBlock"><hint celltype="ctGuid" caption="hint">价 {$NewPrice}</hint>{$Ratio}</pa></PA></t>
          <t key="two" celltype="ctRows"><PA><pa celltype="ctGuid">{$StockName}</pa></PA></t>
          <t key="three" celltype="ctRows"><PA><pa celltype="ctGuid"><x caption="test" celltype="ctGuid">T{$NewPrice}</x>{$StockCode}</pa></PA></t>
          </tables>)";
        std::ofstream(dir.path() / "ContentFontStyle.xml") << R"(<f><s key="big" height="20" bold="true"/></f>)";
        loader.LoadContentTable(dir.path() / "ContentLayoutNew.xml");
        loader.LoadContentFontStyle(dir.path() / "ContentFontStyle.xml");
        ContentHost().Loader = &loader;
        // Each call copies the quote as it is at that moment, so a change to the fixture's quote
        // shows at the widget's next fetch and not in copies already handed out.
        ContentHost().ValuesOf = [this](const std::string&) {
            return std::make_unique<ContentTableWidgetQuote>(quote);
        };
    }
    void TearDown() override {
        ContentHost() = {};
        // The request list test sets this global hook; left in place it would reach into the tests
        // that run after it.
        widgets::FrameGlobals().FieldIDByName = nullptr;
    }
    // The fixed code, the rectangle and the keys are all set before OnInitialize, which leaves the
    // widget with a table ready to use. The default empty string means no fixed code, so SetCode
    // can still change it. The frame takes over the widget, hence no delete here.
    Clickable* place(const std::string& fixed = {}) {
        auto* w = new Clickable;
        w->SetID(1);
        w->SetVisible(true);
        w->SetFixZelmCode(fixed);
        frame.AddGraphics(w);
        w->SetControlRect({0, 0, 200, 40}, false);
        // "three" is left out of the cycle on purpose: the arrow tests step through two keys, and
        // only SetKey reaches the third table.
        w->SetKeys("one,two");
        w->OnInitialize();
        return w;
    }
    // Performs a code change in its two steps: SetCode stores the code and OnChangeCode lets the
    // widget act on it. The result of SetCode is dropped, so a test of a refused code has to call
    // SetCode itself.
    static void SetCode(TGPContentNew* w, const char* code) {
        quotedata::CodeData c{};
        c.t = 1;
        c.SetZelmCode(code);
        w->SetCode(c, false);
        w->OnChangeCode();
    }
};

TEST_F(TableWidget, KeysCycleAndTheTableFollowsTheData) {
    TGPContentNew* w = place();
    // An ASSERT, since every later line goes through this pointer.
    ASSERT_NE(w->Table(), nullptr);
    SetCode(w, "600000.SH");
    auto cells = w->Table()->DataCells();
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0]->FText, "12");
    EXPECT_EQ(cells[0]->FFontStyle.FHeight, 20);  // the named font style
    EXPECT_TRUE(cells[0]->FFontStyle.FBold);
    // x = 150 lies in the right part of the 200 wide widget, over the block cell, so the hint
    // nested in that cell answers with its own text and the price filled in.
    gfx::Point on{150, 20};
    w->OnMouseMove(0, on);
    EXPECT_EQ(w->HintText(), "价 12");

    // 40 steps forward and 38 back, and both wrap round the two keys: one, two, one, then back to
    // two.
    EXPECT_TRUE(w->OnKeyDown(40, 0));
    EXPECT_EQ(w->Key(), "two");
    EXPECT_EQ(w->Table()->DataCells()[0]->FText, "浦发银行");
    EXPECT_TRUE(w->OnKeyDown(40, 0));
    EXPECT_EQ(w->Key(), "one");
    EXPECT_TRUE(w->OnKeyDown(38, 0));
    EXPECT_EQ(w->Key(), "two");
    w->SetKey("missing");  // no table: the current one stays
    EXPECT_EQ(w->Table()->DataCells()[0]->FText, "浦发银行");

    // Ctrl+wheel scales the fonts; without Ctrl the wheel is not handled.
    w->SetKey("one");
    SetCode(w, "600000.SH");
    const int before = w->Table()->DataCells()[0]->m_nFontHeight;
    // No key state function is set yet, and the wheel is refused. The function set next stands in
    // for the keyboard; it refers to a local variable, so it must not be called once the test body
    // has ended.
    EXPECT_FALSE(w->OnMouseWheel(true));
    bool ctrl = true;
    w->CtrlKeyState = [&] { return ctrl; };
    EXPECT_TRUE(w->OnMouseWheel(true));
    EXPECT_DOUBLE_EQ(w->ManualFontSizeRate(), 1.1);
    EXPECT_GT(w->Table()->DataCells()[0]->m_nFontHeight, before);

    gfx::Bitmap bmp(200, 40, 0);
    gfx::ImageCanvas dc(bmp);
    gfx::Rect rc{0, 0, 200, 40}, inv = rc;
    w->PaintBkgnd(dc, rc, inv);
    // The block of 0.5: its right half inside the paddings is in the font colour.
    const gfx::Color bar = w->Table()->DataCells()[2]->FFontStyle.FColor;
    EXPECT_EQ(bmp.pixel(190, 20), bar);
}

// A table that does not stand at the frame's top-left corner (the index
// bar's second cell) paints inside its own rectangle, which the frame hands
// it from (0, 0), and its hints answer the frame's points.
TEST_F(TableWidget, ATableAwayFromTheFramesCornerPaintsInItsOwnRectangle) {
    TGPContentNew* w = place();
    // Moves the widget after it was laid out at the corner. The size stays 200 by 40, so the pixel
    // checked below is the same one as in the test before.
    w->SetControlRect({100, 60, 300, 100}, false);
    w->OnSizeChange();
    SetCode(w, "600000.SH");
    gfx::Bitmap bmp(200, 40, 0);
    gfx::ImageCanvas dc(bmp);
    gfx::Rect rc{0, 0, 200, 40}, inv = rc;
    w->PaintBkgnd(dc, rc, inv);
    EXPECT_EQ(bmp.pixel(190, 20), w->Table()->DataCells()[2]->FFontStyle.FColor);
    // In the widget's own coordinates this is (250 - 100, 80 - 60) = (150, 20), the spot that
    // showed the hint at the corner.
    gfx::Point on{250, 80};
    w->OnMouseMove(0, on);
    EXPECT_EQ(w->HintText(), "价 12");
}

TEST_F(TableWidget, AFixedCodeIgnoresOthers) {
    // The fixed code is in force straight after OnInitialize, without any SetCode. Both ways of
    // changing it, by string and by CodeData, must leave it alone, and SetCode also reports the
    // refusal.
    TGPContentNew* w = place("000001.SH");
    EXPECT_EQ(w->Code().GetZelmCode(), "000001.SH");
    w->SetStrCode("600000.SH", false);
    EXPECT_EQ(w->Code().GetZelmCode(), "000001.SH");
    quotedata::CodeData other{};
    other.t = 1;
    other.SetZelmCode("600000.SH");
    EXPECT_FALSE(w->SetCode(other, false));
    EXPECT_EQ(w->Code().GetZelmCode(), "000001.SH");
    // This widget never joins a frame, so the test owns it. The cast gives null both for a wrong
    // type and for a tag nobody registered.
    std::unique_ptr<widgets::THQBaseWidget> byTag(widgets::WidgetRegistry().CreateWidgetByTag("CONTENTNEW"));
    EXPECT_NE(dynamic_cast<TGPContentNew*>(byTag.get()), nullptr);
}

TEST_F(TableWidget, TheRequestListNamesTheMacrosItemsOncePerQuoteType) {
    // Only NewPrice has a field number; the 0 returned for other names must not turn up in the
    // list.
    widgets::FrameGlobals().FieldIDByName = [](std::string_view name) { return name == "NewPrice" ? 3 : 0; };
    quote.items["NewPrice"] = {4};    // its compared field
    quote.items["Ratio"] = {40, 41};  // an expression's items
    TGPContentNew* w = place();
    SetCode(w, "600000.SH");
    // NewPrice twice (the cell and the hint) is asked once; item 1 always.
    EXPECT_EQ(w->DataIDs(), (std::vector<std::int32_t>{3, 4, 40, 41, 1}));
    EXPECT_TRUE(w->RequestMaster());
    // The type is still "A", so the new items go unnoticed and the list keeps its five entries.
    // Only the change to "B" below rebuilds it, and then 50 replaces 40 and 41.
    quote.items["Ratio"] = {50};
    SetCode(w, "600004.SH");  // the same quote type keeps the list
    EXPECT_EQ(w->DataIDs().size(), 5u);
    quote.type = "B";
    SetCode(w, "900901.SH");
    EXPECT_EQ(w->DataIDs(), (std::vector<std::int32_t>{3, 4, 50, 1}));
}

TEST_F(TableWidget, AClickShowsTheTestParameterOrOpensTheFixedCodesIntradayPage) {
    Clickable* w = place("000001.SH");
    w->SetGotoPageOnClicked(true);
    // Releasing 2 pixels away in both directions still counts as a click, while 6 pixels to the
    // right is a drag and opens nothing.
    gfx::Point down{50, 20}, up{52, 18}, far{56, 20};
    w->OnLButtonDown(0, down);
    EXPECT_TRUE(w->OnLButtonUp(0, up));
    EXPECT_EQ(w->pages, (std::vector<std::string>{"000001.SH"}));
    w->OnLButtonDown(0, down);
    w->OnLButtonUp(0, far);  // a drag, no click
    EXPECT_EQ(w->pages.size(), 1u);

    w->SetKey("three");
    w->OnDataUpdate(false);
    w->OnLButtonDown(0, down);
    w->OnLButtonUp(0, up);
    // The box shows the parameter's text with the price filled in, "T" and 12. It takes the place
    // of the page change, so the page count stays at 1.
    EXPECT_EQ(host.boxes, (std::vector<std::string>{"测试显示参数的值|T12"}));
    EXPECT_EQ(w->pages.size(), 1u);
}

}  // namespace
}  // namespace quotes::content
