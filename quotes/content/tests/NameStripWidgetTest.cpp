// The name and price strip as a widget: values from the content host,
// markers with their hint, and a picture of a security page's panels.

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageCanvas.h"
#include "platform/gfx/RecordingCanvas.h"
#include "quotes/content/ContentStartup.h"
#include "quotes/content/ContentTable.h"
#include "quotes/content/FlowAlign.h"
#include "quotes/content/NameStripWidget.h"
#include "testkit/NumberTexts.h"
#include "testkit/TempDir.h"
#include "widgets/frame/WidgetRegistry.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/frame/tests/FrameTestKit.h"
#include "widgets/framewin/FrameHint.h"
#include "widgets/framewin/FrameWindow.h"
#include "widgets/hint/ufrmHint.h"
#include "widgets/uColorMgrEx.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QWidget>
#include <pugixml.hpp>

#include <cstdlib>
#include <fstream>
#include <map>

namespace quotes::content {
namespace {

// The fixture hands out a copy of this object for each request, so a test changes numbers and then
// calls OnDataUpdate before it looks at the widget again.
struct Quote : IContentValues {
    std::map<std::string, double> numbers{
        {"NewPrice", 10.5}, {"Change", 0.12}, {"ChangeRangeByPercent", 1.16}, {"SecurityPreName", 3}};
    std::string StockCode() const override { return "600000"; }
    std::string StockName() const override { return "浦发银行"; }
    std::string StockType() const override { return "A.SH"; }
    bool HasItem() const override { return true; }
    bool HasIntraday() const override { return true; }
    // An unknown name reads as 0, so a name left out of the map cannot be told from a true zero.
    double Number(const std::string& n) const override {
        const auto it = numbers.find(n);
        return it == numbers.end() ? 0 : it->second;
    }
    // Three names have a text format here: 1.16 for ChangeRangeByPercent gives "1.16%", without a
    // sign. The leading plus that the tests expect is therefore added by the strip.
    std::optional<std::string> ColumnFormat(const std::string& n, double v) const override {
        if (n == "NewPrice" || n == "Change")
            return core_fixed(v);
        if (n == "ChangeRangeByPercent")
            return core_fixed(v) + "%";
        return std::nullopt;
    }
    // Against the previous close: a price of 0 would read as falling.
    std::optional<gfx::Color> ColumnColor(const std::string&, double v) const override {
        // The limit is 9 rather than 0, so the price 10.5 gets 0x0000FF and a price of 0 gets
        // 0x00FF00. That makes a wrong use of this method for a zero price visible in the colour
        // test.
        return v > 9 ? 0x0000FF : 0x00FF00;
    }
    std::optional<gfx::Color> ColumnColorAgainst(const std::string&, double v, double other) const override {
        // Equal values give 0xFFFFFF, a colour that ColumnColor never returns, so a test can tell
        // which of the two methods was used.
        return v > other ? 0x0000FF : v < other ? 0x00FF00 : 0xFFFFFF;
    }
    std::string FundCompany(int) const override { return {}; }
    int CurrentYear() const override { return 2025; }
    static std::string core_fixed(double v) { return testkit::fixedC(v, 2); }
};

// ValuesOf captures this fixture, and ContentHost outlives a single test. SetUp therefore fills it
// for each test and TearDown empties it while the fixture's members still exist.
struct Strip : ::testing::Test {
    widgets::test::TestHost host{600, 200, true};
    widgets::test::TestFrame frame;
    testkit::TempDir dir;
    Quote quote;
    widgets::TColorMgrEx cm;
    void SetUp() override {
        registerStartupWidgets();
        registerStartupQuoteContent();
        frame.AttachHost(&host);
        // The copy is taken at the moment of the call, so later edits of quote do not reach values
        // already handed out.
        ContentHost().ValuesOf = [this](const std::string&) { return std::make_unique<Quote>(quote); };
        // Marker 3 of the raw value: "N" at that position.
        ContentHost().MarkerText = [](const IContentValues&, double v) {
            std::string m = "....";
            // The bounds keep the index inside the four dots: 3 becomes index 2 and gives "..N.",
            // while 0 leaves "....".
            if (v >= 1 && v <= 4)
                m[static_cast<std::size_t>(v) - 1] = 'N';
            return m;
        };
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before place() passes its path to the widget.
        std::ofstream(dir.path() / "HQHint.xml") << R"(<h><i NAME="N3G" VALUE="新股"/></h>)";
    }
    void TearDown() override { ContentHost() = {}; }
    // Puts a strip into the frame and brings it to the state after its first data. The frame owns
    // the widget from AddGraphics on, so tests keep only a plain pointer. The code is set before
    // OnChangeCode and OnDataUpdate, which work for that code.
    TShortNameCodeCtl* place() {
        auto* w = new TShortNameCodeCtl;
        w->SetID(1);
        w->SetVisible(true);
        frame.AddGraphics(w);
        w->SetControlRect({0, 0, 600, 48}, false);
        w->SetHintFile(dir.path() / "HQHint.xml");
        w->OnFirstShow();
        quotedata::CodeData code{};
        code.t = 1;
        code.SetZelmCode("600000.SH");
        w->SetCode(code, false);
        w->OnChangeCode();
        w->OnDataUpdate(true);
        return w;
    }
};

TEST_F(Strip, ShowsSignedValuesAndHintsTheMarkers) {
    TShortNameCodeCtl* w = place();
    EXPECT_EQ(w->Texts().change, "+0.12");
    EXPECT_EQ(w->Texts().percent, "+1.16%");
    EXPECT_EQ(w->Texts().markers, "..N.");
    gfx::Bitmap bmp(600, 48, 0);
    gfx::ImageCanvas dc(bmp);
    gfx::Rect rc{0, 0, 600, 48}, inv = rc;
    // The marker area is known only after a paint, so this comes before PreNameRect is read. The
    // assertion that follows guards the mouse point, which is derived from that rectangle.
    w->PaintBkgnd(dc, rc, inv);
    ASSERT_FALSE(w->PreNameRect().isEmpty());
    gfx::Point on{w->PreNameRect().left + 2, w->PreNameRect().top + 2};
    w->OnMouseMove(0, on);
    // The heading and the one marker line each end in a carriage return; a height of 90 belongs to
    // this single line.
    EXPECT_EQ(w->ShownHint().text, "交易所信息提示:\r[N] : 新股\r");
    EXPECT_EQ(w->ShownHint().height, 90);
    gfx::Point off{1, 1};
    w->OnMouseMove(0, off);
    // A height of 0 is how the strip reports that no hint is shown.
    EXPECT_EQ(w->ShownHint().height, 0);

    // A price of 0 compares with itself: the level colour.
    EXPECT_EQ(w->Colors().price, 0x0000FFu);
    quote.numbers["NewPrice"] = 0;
    w->OnDataUpdate(true);
    // ColumnColor would give 0x00FF00 for 0, while ColumnColorAgainst with 0 on both sides gives
    // 0xFFFFFF.
    EXPECT_EQ(w->Colors().price, 0xFFFFFFu);

    // No markers: no hover area.
    quote.numbers["SecurityPreName"] = 0;
    // The value 0 turns the marker text into "....", but the old rectangle is replaced only by the
    // paint after the update, so both calls are needed.
    w->OnDataUpdate(true);
    w->PaintBkgnd(dc, rc, inv);
    EXPECT_TRUE(w->PreNameRect().isEmpty());
    // A market without the value formats shows only the background.
    ContentHost().ValuesOf = nullptr;
    w->OnDataUpdate(true);
    w->PaintBkgnd(dc, rc, inv);
    EXPECT_TRUE(w->PreNameRect().isEmpty());

    // This widget is never given to a frame, so the unique_ptr frees it. A failed creation also
    // fails the next check, because dynamic_cast of null is null.
    std::unique_ptr<widgets::THQBaseWidget> byTag(widgets::WidgetRegistry().CreateWidgetByTag("SHORTNAMECTRL"));
    EXPECT_NE(dynamic_cast<TShortNameCodeCtl*>(byTag.get()), nullptr);
}

// The quote pages' column formats sign a rise themselves ("+0.06"): the
// strip paints it with one sign, and still signs a format that does not.
TEST_F(Strip, PaintsARiseWithOneSign) {
    // Only Change carries its own sign here; the percent still comes as "1.16%". One paint thus
    // covers both the format that signs and the one that does not.
    struct Signed : Quote {
        std::optional<std::string> ColumnFormat(const std::string& n, double v) const override {
            if (n == "Change")
                return "+" + core_fixed(v);
            return Quote::ColumnFormat(n, v);
        }
    };
    // Replaces the fixture's source before place(), since place() already runs the first data
    // update.
    ContentHost().ValuesOf = [](const std::string&) { return std::make_unique<Signed>(); };
    TShortNameCodeCtl* w = place();
    gfx::RecordingCanvas dc;
    gfx::Rect rc{0, 0, 600, 48}, inv = rc;
    w->PaintBkgnd(dc, rc, inv);
    const std::vector<std::string> texts = dc.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "+0.12"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "+1.16%"), texts.end());
    for (const std::string& t : texts)
        EXPECT_EQ(t.find("++"), std::string::npos) << t;
}

TEST_F(Strip, MarkersHintInTheFramesHintWindowBelowTheStrip) {
    // SetUp attached the test host; it is detached first so that the real window can take over the
    // frame.
    frame.AttachHost(nullptr);
    widgets::TFrameWindow window(frame);
    window.resize(600, 200);
    window.move(40, 30);
    window.show();
    // Lets Qt deliver the events of show() before the surface is asked for.
    QApplication::processEvents();
    ASSERT_NE(window.Surface(), nullptr);
    TShortNameCodeCtl* w = place();
    // Forces a paint through the real window, which fills the marker rectangle used for the mouse
    // points.
    frame.InvalidateRect(frame.ClientRect(), true);
    frame.UpdateWindow();
    ASSERT_FALSE(w->PreNameRect().isEmpty());
    auto& hint = static_cast<widgets::TFrameHint&>(*frame.FrameHint());
    QWidget* form = hint.Form().Form();

    gfx::Point on{w->PreNameRect().left + 2, w->PreNameRect().top + 2};
    w->OnMouseMove(0, on);
    ASSERT_TRUE(form->isVisible());
    // At the strip's bottom-left corner on the screen, 250 wide and 90 high
    // for one line; the carriage returns break the lines.
    const gfx::Point corner = window.ClientToScreen({0, 48});
    EXPECT_EQ(form->geometry(), QRect(corner.x, corner.y, 250, 90));
    // The text given to the hint has carriage returns; toPlainText reports each line break as a
    // newline.
    EXPECT_EQ(hint.Form().RichEdit()->toPlainText(), QString::fromUtf8("交易所信息提示:\n[N] : 新股\n"));
    EXPECT_TRUE(frame.HintShownBy(w));
    // Off the markers the strip closes what it showed.
    gfx::Point off{1, 1};
    w->OnMouseMove(0, off);
    EXPECT_FALSE(form->isVisible());
    // Another widget's hint stays up while the mouse moves over the strip.
    const int other = 0;
    hint.ShowAt({0, 0, 100, 50}, "x", &other);
    w->OnMouseMove(0, off);
    EXPECT_TRUE(form->isVisible());
    // The strip's hint goes with the strip.
    w->OnMouseMove(0, on);
    EXPECT_TRUE(frame.HintShownBy(w));
    // The strip is gone after this call, so w must not be used again; form belongs to the hint and
    // can still be asked.
    frame.RemoveAllGraphics();
    EXPECT_FALSE(form->isVisible());
}

// A picture of a security page's panels (strip, content table and flow
// line) written into the build folder for a look by eye.
TEST_F(Strip, PaintsASecurityPagePicture) {
    TShortNameCodeCtl* w = place();
    gfx::Bitmap bmp(600, 200, 0);
    gfx::ImageCanvas dc(bmp);
    PaintStrip(dc, {0, 0, 600, 48}, false, w->Texts(),
               {0x0000FF, 0x0000FF, 0x0000FF, cm.GetColor("MA2"), cm.GetColor("MA5"), 0x00FFFF});

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<t key="page" celltype="ctRows" bordertype="all">
      <PA height="20"><pa celltype="ctText" align="alLeft alVCenter">最新</pa><pa celltype="ctGuid">{$NewPrice}</pa>
          <pa celltype="ctText" align="alLeft alVCenter">涨幅</pa><pa celltype="ctBlock">0.6</pa></PA>
      <PA height="20"><pa celltype="ctText" align="alLeft alVCenter">名称</pa><pa celltype="ctGuid">{$StockName}</pa>
          <pa celltype="ctText" align="alLeft alVCenter">强弱</pa><pa celltype="ctGradient">0.3</pa></PA></t>)"));
    TZrFontStyles fonts;
    auto table = TZrContentTable::Build(doc.document_element(), fonts, &cm);
    // Values come first, then the rectangle, then the paint, so the table is laid out and drawn
    // with its texts filled in.
    table->OnDataUpdate(&quote);
    table->SetRect({0, 50, 600, 150}, true, true, 1.0);
    table->Paint(dc, &cm);

    std::vector<TFlowGroup> flow{
        {{{IT_CONST, "", "最高", "最高", {}}, {IT_VARIABLE, "", "High", "10.80", {}}}, 0},
        {{{IT_CONST, "", "成交日", "成交日", {}}, {IT_VARIABLE, "", "TradeDate", TradeDateText("2024-01-05"), {}}}, 0}};
    FlowLayout state;
    // Each item is measured with a trailing space, which leaves a gap between neighbours. The
    // layout stores a rectangle in each item, and the loop below draws the texts there.
    LayoutItems(
        flow, {0, 160, 600, 200}, [&](const TFlowItem& i) { return dc.textExtent(i.DisValue + " "); }, 5, state);
    dc.setTextColor(0xFFFFFF);
    dc.setBkMode(gfx::BkMode::Transparent);
    for (const TFlowGroup& g : flow)
        for (const TFlowItem& i : g.AGroup)
            dc.textOut(i.Rect.left, i.Rect.top, i.DisValue);

    // The skip comes after all the painting, so the drawing code runs even when there is no folder
    // to write to.
    const char* bin = std::getenv("TARSK_BIN_DIR");
    if (!bin)
        GTEST_SKIP() << "no build folder";
    QImage image(bmp.width(), bmp.height(), QImage::Format_RGB32);
    for (int y = 0; y < bmp.height(); ++y)
        for (int x = 0; x < bmp.width(); ++x) {
            // A gfx::Color holds red in its lowest byte and blue in the third, so 0x0000FF becomes
            // qRgb(255, 0, 0).
            const gfx::Color c = bmp.pixel(x, y);
            image.setPixel(x, y, qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
        }
    const std::filesystem::path out = std::filesystem::path(bin).parent_path() / "security-page.png";
    EXPECT_TRUE(image.save(QString::fromStdString(out.string())));
}

}  // namespace
}  // namespace quotes::content
