// The small widgets: the auto-visible and caption containers, the shrink
// handle and the content table.

#include "core/base/ZrTrace.h"
#include "core/format/ZrFormat.h"
#include "platform/gfx/RecordingCanvas.h"
#include "platform/paths/Paths.h"
#include "testkit/TempDir.h"
#include "widgets/content/SimpleWidgets.h"
#include "widgets/frame/WidgetRegistry.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/frame/tests/PageTestKit.h"
#include "widgets/layout/LayoutLoader.h"

#include <gtest/gtest.h>

namespace widgets::test {
namespace {

// A frame with canned answers for the three lookups that the widgets under test make.
class SmallFrame : public PageFrame {
public:
    std::string GetHQTypeOfCode(const std::string& code) const override {
        // Codes with other endings give an empty type, which matches no entry of the lists used
        // here.
        return code.ends_with(".SH") ? "A.SH" : code.ends_with(".HK") ? "HK" : "";
    }
    const gfx::ImageList* GetImageList(const std::string& name) const override {
        // Only the left and right arrows exist, so a top or bottom handle would paint without a
        // picture in this frame.
        return name == "m_imgLeftRight" ? &arrows : nullptr;
    }
    IContentLayout* GetContentLayout(const std::string& key) const override {
        return key == "quote" ? layout : nullptr;
    }
    gfx::ImageList arrows{8, 8};
    // Set by the test that needs it and not owned by the frame. While it is null, the key "quote"
    // finds no layout either.
    IContentLayout* layout = nullptr;
};

// Two rows: a price with its "-" placeholder and a subscripted unit.
class TwoRowLayout : public IContentLayout {
public:
    TwoRowLayout() {
        TContentCell price;
        price.DataType = "text";
        price.Left = 2, price.Top = 0, price.Right = 60, price.Bottom = 14, price.OutputStart = 4,
        price.TextHeight = 14;
        // The two colours differ on purpose: 0x0000FF is the normal one and 0x00FF00 the "equal"
        // one, so a test can tell which was used.
        price.Styles.push_back({"10.5", "", {"NEW"}, {}, 0x0000FF, 0x00FF00, {20, 14}});
        // The copy carries over the output start of 4 and the text height of 14. Only the vertical
        // position and the styles are replaced.
        TContentCell none = price;
        none.Top = 14, none.Bottom = 28;
        none.Styles = {{"-", "", {"VOL"}, {}, 0x0000FF, 0x00FF00, {6, 14}},
                       {"手", "SUB", {}, {}, 0x0000FF, 0x00FF00, {12, 10}}};
        rows_ = {{14, {price}}, {14, {none}}};
    }
    // The copy has an address of its own, which is how the free-pad check tells it from the
    // original.
    std::unique_ptr<IContentLayout> Clone() const override { return std::make_unique<TwoRowLayout>(*this); }
    void OnSizeChanged(const gfx::Rect&) override { ++sized; }
    void GetColorFromCache(const TColorMgrEx&) override {}
    const std::vector<TContentRow>& Rows() const override { return rows_; }
    std::string ContentType() const override { return type; }
    // Read by RefreshLayout only for the self-request content types. type is empty by default, so
    // the widget's code is left alone.
    std::string Zelmcode() const override { return "600000.SH"; }
    int Padding() const override { return 2; }
    int BorderType() const override { return 0; }
    int sized = 0;
    std::string type;

private:
    std::vector<TContentRow> rows_;
};

struct Small : ::testing::Test {
    // Declared before the frame, so it is destroyed after the frame that was given its address.
    TestHost host{300, 200, true};
    SmallFrame frame;
    std::vector<std::string> boxes;
    void SetUp() override {
        registerStartupWidgets();
        frame.AttachHost(&host);
        // Two known fields with distinct IDs. Any other name gives 0, which RefreshLayout skips.
        FrameGlobals().FieldIDByName = [](std::string_view n) -> std::int32_t {
            return n == "NEW" ? 7 : n == "VOL" ? 9 : 0;
        };
    }
    // The lookup lives in global state, so it is removed to keep it from reaching later tests.
    void TearDown() override { FrameGlobals().FieldIDByName = nullptr; }
    // What the widget's background paint over rc did of one kind.
    static std::vector<gfx::RecordedOp> painted(THQBaseWidget& w, gfx::Rect rc, gfx::OpKind kind) {
        // The canvas spans from the origin to the far corner of rc, so a rectangle with an offset
        // fits too.
        gfx::RecordingCanvas dc(rc.right, rc.bottom);
        gfx::Rect inv = rc;
        w.PaintBkgnd(dc, rc, inv);
        return dc.opsOf(kind);
    }
    // Shows the widget in the frame as ID 1 at rc.
    template <class W>
    W* place(W* w, const gfx::Rect& rc) {
        w->SetID(1);
        w->SetVisible(true);
        frame.AddGraphics(w);
        w->SetControlRect(rc, false);
        return w;
    }
};

TEST_F(Small, AnAutoVisibleContainerShowsOnlyForItsQuoteTypes) {
    auto* c = new TGPAutoVisibleContainer;
    c->SetID(1);
    c->SetVisible(true);
    // The matching type stands second, so the test also covers the entry after the comma.
    c->SetName("B.SZ,A.SH");
    frame.AddGraphics(c);
    c->FireSetCode(codeOf("600000.SH"), false);
    EXPECT_TRUE(c->SelfVisible());
    EXPECT_TRUE(c->CanAddTab());
    c->FireSetCode(codeOf("00700.HK"), false);
    EXPECT_FALSE(c->SelfVisible());
    EXPECT_FALSE(c->CanAddTab());
    // A sector leaves it as it was.
    quotedata::CodeData sector;
    sector.Clear();
    sector.t = 2;
    sector.SetSectorName("Banks");
    // The type 2 makes OnChangeCode return early, so the container stays hidden as the Hong Kong
    // code left it.
    c->FireSetCode(sector, false);
    EXPECT_FALSE(c->SelfVisible());
}

TEST_F(Small, CaptionAlignmentIsReadWithoutRegardToCase) {
    struct Case {
        const char* text;
        int align;
    };
    // "middle" is no known value and falls back to centre. "alCenter" takes the same path, since
    // only the right and left names are compared.
    for (const Case& k : {Case{"ALRIGHT", 2}, Case{"alleft", 0}, Case{"alCenter", 1}, Case{"middle", 1}}) {
        TGPCaptionContainer c;
        c.SetTextAlignText(k.text);
        EXPECT_EQ(c.TextAlign(), k.align) << k.text;
    }
    TGPCaptionContainer c;
    c.SetControlRect({0, 0, 100, 50}, false);
    // The default caption height of 18 is taken off the top, and the other sides stay.
    EXPECT_EQ(c.GetClientRect(), (gfx::Rect{0, 18, 100, 50}));
}

TEST_F(Small, AShrinkOfAHiddenTargetPointsBackAndIgnoresADrag) {
    gfx::Bitmap left(8, 8, 0x111111), right(8, 8, 0x222222);
    // The order matters: picture 0 is the left arrow and picture 1 the right one.
    frame.arrows.add(left);
    frame.arrows.add(right);
    auto* target = new Probe(2);
    auto* s = new TGPShrinkObject;
    s->SetID(1);
    s->SetVisible(true);
    s->SetShrinkObjId(2);
    frame.AddGraphics(target);
    frame.AddGraphics(s);
    s->SetControlRect({0, 0, 10, 100}, false);
    target->SetVisible(false);
    // The handle keeps its default type, tsLeft, so a hidden target must turn it to the right.
    EXPECT_EQ(s->GetArrowDirection(), TShrinkType::tsRight);
    gfx::RecordingCanvas dc(10, 100);
    gfx::Rect rc{0, 0, 10, 100}, inv = rc;
    s->PaintBkgnd(dc, rc, inv);
    const auto blits = dc.opsOf(gfx::OpKind::Blit);
    ASSERT_EQ(blits.size(), 1u);
    // (10 - 8) / 2 = 1 across and (100 - 8) / 2 = 46 down, with the arrow 8 pixels on a side.
    EXPECT_EQ(blits[0].rect, (gfx::Rect{1, 46, 9, 54}));
    // A press outside the 60-pixel band is not taken; a 3-pixel drag is no click.
    gfx::Point outside{5, 5}, press{5, 50}, dragged{8, 50}, still{6, 51};
    EXPECT_FALSE(s->OnLButtonDown(0, outside));
    EXPECT_TRUE(s->OnLButtonDown(0, press));
    // From x = 5 to 8 is 3 pixels, one more than a click allows. The release still uses up the
    // press, so the next try needs a new one.
    EXPECT_FALSE(s->OnLButtonUp(0, dragged));
    EXPECT_FALSE(target->SelfVisible());
    EXPECT_TRUE(s->OnLButtonDown(0, press));
    // One pixel sideways is within the limit, and the vertical pixel is not measured for a left
    // handle.
    EXPECT_TRUE(s->OnLButtonUp(0, still));
    EXPECT_TRUE(target->SelfVisible());
}

TEST_F(Small, AShrinkWithoutATargetSaysSoOnAClickButOnlyLogsWhilePainting) {
    auto* s = place(new TGPShrinkObject, {0, 0, 10, 100});
    gfx::RecordingCanvas dc(10, 100);
    gfx::Rect rc{0, 0, 10, 100}, inv = rc;
    // Several paints in a row, because a box opened from painting would come back with each of
    // them.
    for (int i = 0; i < 3; ++i)
        s->PaintBkgnd(dc, rc, inv);
    EXPECT_TRUE(host.boxes.empty());
    gfx::Point press{5, 50};
    s->OnLButtonDown(0, press);
    EXPECT_FALSE(s->OnLButtonUp(0, press));
    // An ID that no widget in the frame has leads to the second message instead of the first.
    s->SetShrinkObjId(99);
    s->OnLButtonDown(0, press);
    s->OnLButtonUp(0, press);
    // Comparing the whole list also proves that one click opens one box, and that the paints
    // before added none.
    EXPECT_EQ(host.boxes, (std::vector<std::string>{"提示|没有指定收缩的元件", "提示|请检查指定收缩的元件ID是否正确"}));
}

TEST_F(Small, TheBitmapContentCentresItsPictureAndKeepsTwoPixelsAtTheTop) {
    TGPBMPContent c;
    // The expected rectangles below are worked out for a picture of 60 by 20, so another size has
    // to stop the test here.
    ASSERT_EQ(c.Picture().width(), 60);
    ASSERT_EQ(c.Picture().height(), 20);
    struct Case {
        gfx::Rect rc;
        gfx::Rect expected;
    };
    // (100 - 60) / 2 = 20 across; (40 - 20) / 2 = 10 down; 21 tall leaves 0, which becomes 2;
    // a control narrower than the picture starts at its left edge.
    for (const Case& k : {Case{{0, 0, 100, 40}, {20, 10, 80, 30}}, Case{{0, 0, 100, 21}, {20, 2, 80, 22}},
                          Case{{0, 0, 50, 40}, {0, 10, 60, 30}}}) {
        gfx::RecordingCanvas dc(200, 200);
        gfx::Rect rc = k.rc, inv = rc;
        c.PaintBkgnd(dc, rc, inv);
        const auto blits = dc.opsOf(gfx::OpKind::Blit);
        ASSERT_EQ(blits.size(), 1u);
        EXPECT_EQ(blits[0].rect, k.expected);
    }
}

TEST_F(Small, WithoutItsPictureFileTheBitmapContentLogsAndDrawsNone) {
    testkit::TempDir root;
    // The constructor loads the picture, so the empty install root must be in place before the
    // widget is made.
    platform::paths::setInstallRoot(root.path());
    std::vector<std::string> lines;
    core::SetZrTraceSink([&lines](const std::string& line) { lines.push_back(line); });
    TGPBMPContent c;
    // The sink refers to the local vector, so it is removed before that vector goes out of scope.
    // The install root is global as well and is reset for the tests that follow.
    core::SetZrTraceSink(nullptr);
    platform::paths::setInstallRoot({});
    EXPECT_TRUE(c.Picture().isNull());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("IDB_HQ_ETN"), std::string::npos);
    EXPECT_TRUE(painted(c, {0, 0, 100, 40}, gfx::OpKind::Blit).empty());
}

TEST_F(Small, ContentTakesItsLayoutAndDrawsADashInTheEqualColour) {
    TwoRowLayout layout;
    frame.layout = &layout;
    auto* c = new TGPContent;
    c->SetID(1);
    c->SetVisible(true);
    c->SetKey("quote");
    frame.AddGraphics(c);
    c->OnInitialize();
    EXPECT_EQ(c->Layout(), &layout);
    // The IDs come in row order, NEW as 7 and then VOL as 9. The unit style names no field and
    // adds nothing.
    EXPECT_EQ(c->DataIDs(), (std::vector<std::int32_t>{7, 9}));
    gfx::RecordingCanvas dc(300, 200);
    gfx::Rect rc{0, 0, 100, 40}, inv = rc;
    c->PaintBkgnd(dc, rc, inv);
    const auto texts = dc.opsOf(gfx::OpKind::TextOut);
    // One text for the price, then the dash and its unit from the second row.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].state.textColor, 0x0000FFu);
    EXPECT_EQ(texts[1].text, "-");
    EXPECT_EQ(texts[1].state.textColor, 0x00FF00u);
    // The subscript sits lower by the height difference, after the dash.
    EXPECT_EQ(texts[2].points.at(0), (gfx::Point{4 + 6, 14 + 4}));
    // A free pad works on its own copy.
    frame.freePad = true;
    // The free-pad flag is read only when the layout is taken, so the widget has to refresh before
    // it switches to a copy.
    c->RefreshLayout(false);
    EXPECT_NE(c->Layout(), &layout);
}

// Ticks from a fixed server time, one second per reading.
class ClockAt : public TGPTimeContent {
public:
    // Times are fractions of a day, so a second is 1 / 86400. The counter is mutable because Now
    // is const, and it moves on with each reading.
    double Now() const override { return core::format::EncodeTime(9, 30, 0, 0) + seconds++ / 86400.0; }
    mutable int seconds = 0;
};

TEST_F(Small, AClockTicksEachSecondWithTheApplicationClockUntilItGoes) {
    auto* c = place(new ClockAt, {0, 0, 100, 20});
    c->OnInitialize();
    ASSERT_EQ(host.timers.size(), 1u);
    std::uint32_t id = host.timers.begin()->first;
    EXPECT_EQ(host.timers.begin()->second, 1000u);
    // Drops the updates from placing and initialising the widget, so that the check below sees
    // only what the tick caused.
    host.updates.clear();
    frame.WMTimer(id);
    // The first tick shows second 0, because the constructor read the base class's clock and not
    // this override.
    EXPECT_EQ(c->TimeText(), "09:30:00");
    EXPECT_FALSE(host.updates.empty());
    frame.WMTimer(id);
    EXPECT_EQ(c->TimeText(), "09:30:01");
    const auto texts = painted(*c, {0, 0, 100, 20}, gfx::OpKind::TextOut);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "09:30:01");
    EXPECT_EQ(texts[0].points.at(0).y, 2);
    // A second initialisation keeps one timer.
    c->OnInitialize();
    ASSERT_EQ(host.timers.size(), 1u);
    // The restart may hand out another ID, so it is read again before the timer is expected to go.
    id = host.timers.begin()->first;
    // Leaving the frame stops it, even when the widget outlives the frame's hold.
    c->SetAutoDestroy(false);
    frame.RemoveGraphics(1);
    EXPECT_TRUE(host.timers.empty());
    // A tick that arrives after the timer is gone must find nothing to call.
    frame.WMTimer(id);
    // With automatic destruction switched off, the test has to delete the widget itself.
    delete c;
}

TEST_F(Small, TheTagsOfTheClockAndTheGradientSamplesMakeTheirWidgets) {
    std::unique_ptr<THQBaseWidget> clock(FrameGlobals().Registry().CreateWidgetByTag("TIMECONTENT"));
    ASSERT_NE(dynamic_cast<TGPTimeContent*>(clock.get()), nullptr);
    EXPECT_EQ(static_cast<TGPTimeContent*>(clock.get())->GetWidgetType(), 10020);
    // "hh:nn:ss" is 8 characters long, so the clock has a time to show before any tick or frame.
    EXPECT_EQ(static_cast<TGPTimeContent*>(clock.get())->TimeText().size(), 8u);
    std::unique_ptr<THQBaseWidget> samples(FrameGlobals().Registry().CreateWidgetByTag("TESTGRADIENT"));
    auto* g = dynamic_cast<TGPTestGradientObject*>(samples.get());
    ASSERT_NE(g, nullptr);
    // Nine labels, each on a 16-pixel line above its 15-pixel band.
    const auto labels = painted(*g, {0, 0, 200, 300}, gfx::OpKind::DrawText);
    ASSERT_EQ(labels.size(), 9u);
    EXPECT_EQ(labels[0].text, "三色颜色渐变");
    // The ninth label starts after eight samples of 31 pixels, at 248, and is 16 pixels high.
    EXPECT_EQ(labels[8].rect, (gfx::Rect{0, 8 * 31, 200, 8 * 31 + 16}));
}

}  // namespace
}  // namespace widgets::test
