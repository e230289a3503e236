// The IM windows' owner-drawn controls: the hint window's queue and ids,
// the button strip, the pop-up panel, the chat header, the tab strip, the
// portraits and the emoticon picker, the grids; through the recording
// canvas and the QImage one, offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QVariant>
#include <QWidget>

#include "im/common/IMCommon.h"
#include "im/common/IMGlobals.h"
#include "im/common/uIMConfiger.h"
#include "im/data/uIMEmote.h"
#include "im/ui/IMDrawing.h"
#include "im/ui/IMTextFit.h"
#include "im/ui/IMTimers.h"
#include "im/ui/uIMChatToolInfo.h"
#include "im/ui/uIMGrid.h"
#include "im/ui/uIMHint.h"
#include "im/ui/uIMPortrait.h"
#include "im/ui/uIMTree.h"
#include "im/ui/uIMUserInfoFrame.h"
#include "im/ui/uPageButton.h"
#include "im/ui/uTabGroup.h"
#include "im/user/uIMChatManager.h"
#include "platform/gfx/ImageCanvas.h"
#include "platform/gfx/RecordingCanvas.h"
#include "platform/paths/Paths.h"
#include "testkit/Paths.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"

using namespace im;
using namespace im::ui;

namespace controlstest {

// The hint window's screen side: what it shows, with a fixed text model
// (12 pixels a full-width character, 6 any other).
struct FakeHintSurface : IIMHintSurface {
    struct State {
        std::vector<std::string> lines;
        bool shown = false;
        bool timer = false;
        gfx::Size size;
    };
    std::shared_ptr<State> state = std::make_shared<State>();
    void ShowLines(const std::vector<std::string>& l, int w, int h) override {
        state->lines = l;
        state->shown = true;
        state->size = {w, h};
    }
    void HideHint() override { state->shown = false; }
    void SetTimerEnabled(bool on) override { state->timer = on; }
    int TextWidth(std::string_view s) const override {
        int w = 0;
        for (std::size_t i = 0; i < s.size();) {
            const auto c = static_cast<unsigned char>(s[i]);
            const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            w += n == 1 ? 6 : 12;
            i += n;
        }
        return w;
    }
    int TextHeight() const override { return 14; }
};

// The process's hint window with the fake surface.
std::shared_ptr<FakeHintSurface::State> UseFakeHint() {
    auto surface = std::make_unique<FakeHintSurface>();
    auto state = surface->state;
    TIMHintWindow::FreeHintWindow();
    TIMHintWindow::CreateHintWindow().SetSurface(std::move(surface));
    return state;
}

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

gfx::Bitmap Solid(int w, int h, gfx::Color c) { return gfx::Bitmap(w, h, c); }

}  // namespace controlstest

using namespace controlstest;

// --- the hint window ---------------------------------------------------------------------------

TEST(IMHint, CheckIdsRunFromOneTo99999AndNeverGiveZero) {
    TIMHintWindow hint(std::make_unique<FakeHintSurface>());
    EXPECT_EQ(hint.ApplyATimeCheckHintId(), 1);
    int last = 1;
    for (int i = 2; i <= 99999; ++i)
        last = hint.ApplyATimeCheckHintId();
    EXPECT_EQ(last, 99999);
    // After 99999 the ids start again at 1: 0 would show no timed hint.
    const int next = hint.ApplyATimeCheckHintId();
    EXPECT_EQ(next, 1);
    int a = 0;
    hint.DoShowTimeHint(
        next, &a, [](const void*) { return true; }, "提示");
    hint.CheckTick();
    EXPECT_EQ(hint.CurrentHint(), "提示");
}

TEST(IMHint, TimedRequestsQueueShowAtTheTickAndCloseWhenTheCheckFails) {
    auto fake = std::make_unique<FakeHintSurface>();
    auto state = fake->state;
    TIMHintWindow hint(std::move(fake));
    const int first = hint.ApplyATimeCheckHintId();
    const int second = hint.ApplyATimeCheckHintId();
    int nodeA = 0, nodeB = 0, other = 0;
    bool aHolds = true, bHolds = true;
    // Control 1 asks about node A: nothing until the tick.
    hint.DoShowTimeHint(
        first, &nodeA, [&](const void*) { return aHolds; }, "A的签名");
    EXPECT_TRUE(state->timer);
    EXPECT_FALSE(state->shown);
    hint.CheckTick();
    ASSERT_TRUE(state->shown);
    EXPECT_EQ(hint.CurrentHint(), "A的签名");
    // Asking again about the node shown adds nothing.
    hint.DoShowTimeHint(
        first, &nodeA, [&](const void*) { return aHolds; }, "A的签名");
    EXPECT_EQ(hint.QueuedCount(), 0u);
    // Moving to node B: the newest request whose check holds wins at the
    // next tick, once A's check fails.
    hint.DoShowTimeHint(
        first, &nodeB, [&](const void*) { return bHolds; }, "B的签名");
    aHolds = false;
    hint.CheckTick();
    EXPECT_EQ(hint.CurrentHint(), "B的签名");
    EXPECT_EQ(hint.QueuedCount(), 0u);
    // A second control's request closes the first one's hint at once.
    hint.DoShowTimeHint(
        second, &other, [](const void*) { return true; }, "按钮");
    EXPECT_FALSE(state->shown);
    EXPECT_EQ(hint.CurrentHintTimeCheckId(), second);
    EXPECT_EQ(hint.CurrentHint(), "");
    // An immediate hint drops the queued timed request.
    hint.DoShowHint(&other, "立即");
    EXPECT_EQ(hint.QueuedCount(), 0u);
    EXPECT_FALSE(state->timer);
    EXPECT_EQ(hint.CurrentHint(), "立即");
    hint.CheckTick();
    EXPECT_FALSE(state->shown);
    // Requests without a sender, text or id are dropped.
    hint.DoShowTimeHint(
        0, &other, [](const void*) { return true; }, "x");
    hint.DoShowTimeHint(
        second, nullptr, [](const void*) { return true; }, "x");
    hint.DoShowTimeHint(
        second, &other, [](const void*) { return true; }, "");
    EXPECT_EQ(hint.QueuedCount(), 0u);
}

TEST(IMHint, LongLinesBreakAtTwentyFullWidthCharacters) {
    FakeHintSurface m;
    const auto width = [&](std::string_view s) { return m.TextWidth(s); };
    const std::vector<std::string> lines = LayoutHintLines(Repeat("中", 45), width);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(Utf8Length(lines[0]), 19);
    EXPECT_EQ(Utf8Length(lines[1]), 19);
    EXPECT_EQ(Utf8Length(lines[2]), 7);
    // ASCII is narrower: 30 characters fit one line; the rest of a cut line
    // goes before the next one.
    EXPECT_EQ(LayoutHintLines(Repeat("a", 30), width), std::vector<std::string>{Repeat("a", 30)});
    const auto two = LayoutHintLines(Repeat("中", 21) + "\n末", width);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[1], "中中末");
    // The window: widest line + 6, (line height + 1) per line.
    auto fake = std::make_unique<FakeHintSurface>();
    auto state = fake->state;
    TIMHintWindow hint(std::move(fake));
    int s = 0;
    hint.DoShowHint(&s, Repeat("中", 45));
    EXPECT_EQ(state->size, (gfx::Size{19 * 12 + 6, 15 * 3}));
}

// --- the button strip -----------------------------------------------------------------------

TEST(IMPageButton, HorizontalButtonsSitByEdgeDistanceAndWidth) {
    UseFakeHint();
    TPageToolButton strip(tmHotl, false, true);
    strip.SetBounds(200, 30);
    strip.SetEdgeLeft(20);
    strip.SetDistance(10);
    for (int i = 0; i < 3; ++i) {
        TPageButtonInfo b;
        b.ImgList[0] = Solid(30, 30, 0x00FF00);
        b.Tag = i;
        EXPECT_EQ(strip.AddAButton(std::move(b)), i);
    }
    EXPECT_EQ(strip.Button(0).Bound.left, 20);
    EXPECT_EQ(strip.Button(1).Bound.left, 60);
    EXPECT_EQ(strip.Button(2).Bound.left, 100);
    EXPECT_EQ(strip.Button(2).Bound.right, 130);
    // The first added is selected and stays so.
    EXPECT_EQ(strip.SelIndex(), 0);
    // Without images: equal widths.
    TPageToolButton plain(tmHotl, false, false);
    plain.SetBounds(100, 20);
    plain.SetDistance(5);
    plain.InitButtons({TPageButtonInfo{}, TPageButtonInfo{}});
    EXPECT_EQ(plain.Button(0).Bound, (gfx::Rect{0, 0, 47, 20}));
    EXPECT_EQ(plain.Button(1).Bound, (gfx::Rect{52, 0, 99, 20}));
    TIMHintWindow::FreeHintWindow();
}

TEST(IMPageButton, VerticalStripsSeparatorsAndTheSelectionArrow) {
    UseFakeHint();
    TPageToolButton strip(tmVert, true, true);
    strip.SetBounds(80, 200);
    strip.SetEdgeTop(5);
    strip.SetDistance(2);
    TPageButtonInfo a;
    a.Default = 30;
    TPageButtonInfo b = a;
    b.ImgList[1] = Solid(20, 40, 0xFF);  // the first image there is sets the height
    strip.InitButtons({a, b, a});
    EXPECT_EQ(strip.Button(0).Bound, (gfx::Rect{0, 5, 80, 35}));
    EXPECT_EQ(strip.Button(1).Bound, (gfx::Rect{0, 37, 80, 77}));
    EXPECT_EQ(strip.Button(2).Bound, (gfx::Rect{0, 79, 80, 109}));
    strip.ChangeButtonDown(2);
    strip.SetDrawSelectArrow(true);
    gfx::RecordingCanvas c(80, 200);
    strip.Paint(c);
    // A separator under buttons 0 only (1 is followed by the selected one).
    std::vector<int> lines;
    for (const auto& op : c.opsOf(gfx::OpKind::Polyline))
        lines.push_back(op.points[0].y);
    EXPECT_EQ(lines, std::vector<int>{34});
    const auto arrows = c.opsOf(gfx::OpKind::Polygon);
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_EQ(arrows[0].points, (std::vector<gfx::Point>{{70, 94}, {80, 91}, {80, 97}}));
    // Equal heights without image alignment.
    TPageToolButton even(tmVert, false, false);
    even.SetBounds(50, 90);
    even.InitButtons({a, a, a});
    EXPECT_EQ(even.Button(2).Bound, (gfx::Rect{0, 60, 50, 90}));
    TIMHintWindow::FreeHintWindow();
}

TEST(IMPageButton, ClicksAndTogglesRaiseTheirEvents) {
    UseFakeHint();
    TPageToolButton strip(tmHotl, false, true);
    strip.SetBounds(200, 30);
    std::vector<std::pair<const void*, int>> events;
    TPageButtonInfo click;
    click.Tag = 7;
    click.Default = 30;
    click.Hint = "发送文件";
    click.Event = [&](const void* s, int tag) { events.emplace_back(s, tag); };
    TPageButtonInfo toggle = click;
    toggle.Tag = 8;
    toggle.IsDownOnCheck = true;
    strip.AddAButton(click);
    strip.AddAButton(toggle);
    // Down and up on the plain button: one event, no sender, and it is selected.
    strip.MouseDown(TIMMouseButton::Left, {5, 5}, false);
    EXPECT_TRUE(events.empty());
    strip.MouseUp(TIMMouseButton::Left, {5, 5});
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], (std::pair<const void*, int>{nullptr, 7}));
    // Down, leave, up elsewhere: no click.
    strip.MouseDown(TIMMouseButton::Left, {5, 5}, false);
    strip.MouseMove({150, 5});
    strip.MouseUp(TIMMouseButton::Left, {5, 5});
    EXPECT_EQ(events.size(), 1u);
    // The toggle raises on the press, with the strip as sender.
    strip.MouseDown(TIMMouseButton::Left, {35, 5}, false);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1], (std::pair<const void*, int>{&strip, 8}));
    EXPECT_TRUE(strip.Button(1).IsDown);
    strip.MouseUp(TIMMouseButton::Left, {35, 5});
    EXPECT_EQ(events.size(), 2u);
    // Hovering asks for its hint; leaving closes it.
    strip.MouseMove({10, 10});
    TIMHintWindow& hint = TIMHintWindow::CreateHintWindow();
    hint.CheckTick();
    EXPECT_EQ(hint.CurrentHint(), "发送文件");
    strip.MouseLeave();
    EXPECT_EQ(hint.CurrentHint(), "");
    // Painting: the button under the pointer gets the wash; without images
    // gradients, selected in the selected colours.
    gfx::RecordingCanvas c;
    strip.MouseMove({40, 5});
    strip.Paint(c);
    const auto grads = c.opsOf(gfx::OpKind::GradientFill);
    ASSERT_EQ(grads.size(), 2u);
    EXPECT_EQ(grads[0].color, 15975766u);
    EXPECT_EQ(grads[1].color, 15975766u);  // a pressed toggle lights too
    const auto wash = c.opsOf(gfx::OpKind::AlphaFill);
    ASSERT_EQ(wash.size(), 1u);
    EXPECT_EQ(wash[0].rect, strip.Button(1).Bound);
    EXPECT_EQ(wash[0].color2, 100u);
    TIMHintWindow::FreeHintWindow();
}

// A strip in its host: each named button has a child of its name over it
// (what the screen dump lists), which lets the clicks through to the strip
// and follows the layout; unnamed buttons have none.
TEST(IMPageButton, NamedButtonsShowAsChildrenOfTheirHostThatLetClicksThrough) {
    UseFakeHint();
    TPageToolButton strip(tmHotl, false, false);
    std::vector<int> clicked;
    std::vector<TPageButtonInfo> buttons(3);
    for (int i = 0; i < 3; ++i) {
        buttons[std::size_t(i)].Tag = i;
        buttons[std::size_t(i)].Event = [&](const void*, int tag) { clicked.push_back(tag); };
    }
    buttons[0].Name = "img_set";
    buttons[2].Name = "img_sysmsg";
    strip.InitButtons(std::move(buttons));
    TIMControlHost host(strip);
    host.resize(90, 20);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    const auto named = [&](const char* AName) { return host.findChild<QWidget*>(QString::fromUtf8(AName)); };
    QWidget* sys = named("img_sysmsg");
    ASSERT_TRUE(named("img_set") && sys);
    EXPECT_EQ(host.findChildren<QWidget*>().size(), 2);
    EXPECT_EQ(sys->geometry(), QRect(60, 0, 30, 20));
    EXPECT_TRUE(sys->isVisible());
    // A click on it is the strip's.
    QTest::mouseClick(&host, Qt::LeftButton, {}, sys->geometry().center());
    EXPECT_EQ(clicked, std::vector<int>{2});
    EXPECT_EQ(host.childAt(sys->geometry().center()), nullptr);
    // Wider, the buttons widen and their children with them; a strip that
    // drops a name drops its child.
    host.resize(150, 20);
    EXPECT_EQ(sys->geometry(), QRect(100, 0, 50, 20));
    strip.InitButtons({TPageButtonInfo{}});
    EXPECT_FALSE(sys->isVisible());
    EXPECT_FALSE(named("img_set")->isVisible());
    TIMHintWindow::FreeHintWindow();
}

TEST(IMPopupPanel, OpensAboveTheControlInsideTheWorkArea) {
    const gfx::Rect work{0, 0, 1024, 740};
    // Room above: it ends at the control's top.
    EXPECT_EQ(PopupPlace({100, 400, 130, 420}, {200, 150}, -1, -1, 0, work), (gfx::Point{100, 250}));
    // Near the top: at the work area's top edge.
    EXPECT_EQ(PopupPlace({100, 40, 130, 60}, {200, 150}, -1, -1, 0, work), (gfx::Point{100, 0}));
    // Near the right edge: moved left; right-justified and centred.
    EXPECT_EQ(PopupPlace({1000, 400, 1020, 420}, {200, 150}, -1, -1, 0, work), (gfx::Point{824, 250}));
    EXPECT_EQ(PopupPlace({300, 400, 340, 420}, {200, 150}, -1, -1, 1, work), (gfx::Point{140, 250}));
    EXPECT_EQ(PopupPlace({300, 400, 340, 420}, {200, 150}, -1, -1, 2, work), (gfx::Point{220, 250}));
    EXPECT_EQ(PopupPlace({300, 400, 340, 420}, {200, 150}, 5, 0, 0, work), (gfx::Point{305, 250}));
}

TEST(IMPopupPanel, EscAndAClickOutsideDismissCloseAccepts) {
    QWidget window;
    window.resize(400, 400);
    auto* anchor = new QWidget(&window);
    anchor->setGeometry(100, 300, 30, 20);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TPopupPanel panel(&window);
    auto* editor = new QLineEdit;
    editor->resize(120, 60);
    panel.SetContent(editor);
    std::vector<bool> closes;
    panel.OnClose = [&](bool accepted) { closes.push_back(accepted); };

    ASSERT_TRUE(panel.Popup(anchor));
    EXPECT_FALSE(panel.Popup(anchor));  // one at a time
    ASSERT_TRUE(panel.Active());
    QTest::keyClick(panel.PopupWindow(), Qt::Key_Escape);
    ASSERT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents();
        return closes.size() == 1;
    }));
    EXPECT_FALSE(closes[0]);
    EXPECT_FALSE(panel.Active());

    ASSERT_TRUE(panel.Popup(anchor));
    QWidget* popup = panel.PopupWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(-50, -50));
    ASSERT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents();
        return closes.size() == 2;
    }));
    EXPECT_FALSE(closes[1]);

    ASSERT_TRUE(panel.Popup(anchor));
    panel.Close();
    ASSERT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents();
        return closes.size() == 3;
    }));
    EXPECT_TRUE(closes[2]);
    EXPECT_EQ(editor->parentWidget(), &panel);
}

// --- the chat header ------------------------------------------------------------------------

TEST(IMChatHeader, ToolButtonsGrowTheStripLeftOfItsRightEdge) {
    UseFakeHint();
    platform::paths::setInstallRoot(testkit::binDir().parent_path());
    TConfigerData::FreeConfigData();
    TIMChatToolInfoDisplayer header;
    header.SetBounds(560, 110);
    EXPECT_TRUE(header.HasHeadBack());
    EXPECT_EQ(header.RegistToolButton("img_lookInfo", false, "查看资料", nullptr), 0);
    EXPECT_EQ(header.RegistToolButton("img_sendfile", false, "发送文件", nullptr), 1);
    EXPECT_EQ(header.RegistToolButton("img_groupchat", false, "邀请多人聊天", nullptr), 2);
    EXPECT_EQ(header.ToolStripRect().width(), 128);
    EXPECT_EQ(header.ToolStripRect().right, 520);
    EXPECT_EQ(header.ToolStripRect().top, 42);
    int closed = 0;
    header.RegistCloseButton("img_close", "关闭", [&](const void*, int) { ++closed; });
    EXPECT_EQ(header.CloseStripRect(), (gfx::Rect{525, 9, 537, 21}));
    header.MouseDown(TIMMouseButton::Left, {530, 12}, false);
    header.MouseUp(TIMMouseButton::Left, {530, 12});
    EXPECT_EQ(closed, 1);
    TConfigerData::FreeConfigData();
    platform::paths::setInstallRoot({});
    TIMHintWindow::FreeHintWindow();
}

// The screen dump names a strip's buttons by their pictures: the header
// gives its strips' buttons in its own coordinates, and its host lists them
// after a paint.
TEST(IMChatHeader, ItsButtonsAreNamedPartsWhereTheyLie) {
    UseFakeHint();
    platform::paths::setInstallRoot(testkit::binDir().parent_path());
    TConfigerData::FreeConfigData();
    TIMChatToolInfoDisplayer header;
    header.RegistToolButton("img_lookInfo", false, "查看资料", nullptr);
    header.RegistToolButton("img_groupfire", false, "退出该群", nullptr);
    header.RegistCloseButton("img_close", "关闭", nullptr);
    const std::vector<TIMNamedPart> parts = header.NamedParts();
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].Name, "img_lookInfo");
    EXPECT_EQ(parts[0].Rect, header.ToolStrip().Button(0).Bound.offset(header.ToolStripRect().left, 42));
    EXPECT_EQ(parts[1].Name, "img_groupfire");
    EXPECT_EQ(parts[1].Rect.right, header.ToolStripRect().right);
    // A new picture renames its button.
    header.UpdateAToolButton(1, "img_groupchat", "邀请多人聊天", nullptr);
    EXPECT_EQ(header.NamedParts()[1].Name, "img_groupchat");
    EXPECT_EQ(parts[2].Name, "img_close");
    EXPECT_EQ(parts[2].Rect, (gfx::Rect{525, 9, 537, 21}));
    // A button without a name is no part.
    TPageToolButton strip(tmHotl, false, false);
    strip.SetBounds(100, 20);
    TPageButtonInfo named;
    named.Name = "img_font";
    strip.InitButtons({named, TPageButtonInfo{}});
    ASSERT_EQ(strip.NamedParts().size(), 1u);
    EXPECT_EQ(strip.NamedParts()[0].Rect, strip.Button(0).Bound);

    TIMControlHost host(header);
    host.resize(560, 110);
    host.PaintNow();
    // The host places an empty child of each part's name over it.
    const auto* close = host.findChild<QWidget*>("img_close");
    ASSERT_TRUE(close);
    EXPECT_EQ(close->geometry(), QRect(525, 9, 12, 12));
    TConfigerData::FreeConfigData();
    platform::paths::setInstallRoot({});
    TIMHintWindow::FreeHintWindow();
}

TEST(IMChatHeader, SignaturesLoseTwoCharactersAtATime) {
    // 10 pixels a character.
    const auto measure = [](std::string_view s) { return Utf8Length(s) * 10; };
    EXPECT_EQ(FitChatSign("一二三四五", 50, measure), "一二三四五");
    EXPECT_EQ(FitChatSign("一二三四五六七", 50, measure), "一二三四五...");
    EXPECT_EQ(FitChatSign("一二三四五六", 45, measure), "一二三四...");
    // Steps of two from an odd length can end at -1: one character stays.
    EXPECT_EQ(FitChatSign("一二三", 5, measure), "一...");
    EXPECT_EQ(FitChatSign("", 45, measure), "");
}

TEST(IMChatHeader, PaintsPortraitNameAndSignAsPlainTextAndSkipsEmptyUpdates) {
    UseFakeHint();
    TConfigerData empty("<configer/>");
    TIMChatToolInfoDisplayer header(&empty);
    header.SetBounds(560, 110);
    EXPECT_FALSE(header.HasHeadBack());
    int invalidated = 0;
    header.OnInvalidate = [&](const gfx::Rect&) { ++invalidated; };
    TIMChatToolInfo info;
    info.Name = "张伟";
    info.Sign = "<img src=\"x.png\">看好消费";
    info.Image = Solid(40, 40, 0x123456);
    header.UpdateInfo(info, 0);
    EXPECT_EQ(invalidated, 0);
    EXPECT_EQ(header.ChatInfo().Name, "");
    header.UpdateInfo(info, tcfName | tcfSign | tcfImg);
    EXPECT_GT(invalidated, 0);
    gfx::RecordingCanvas c(560, 110);
    header.Paint(c);
    EXPECT_EQ(c.texts(), (std::vector<std::string>{"张伟", "<img src=\"x.png\">看好消费"}));
    // No frame in this skin, but the portrait at (31, 31), 68 square.
    const auto blits = c.opsOf(gfx::OpKind::Blit);
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(blits[0].rect, (gfx::Rect{31, 31, 99, 99}));
    EXPECT_EQ(c.opsOf(gfx::OpKind::FillRect)[0].brush.color, 16316664u);
    TIMHintWindow::FreeHintWindow();
}

// --- fitting texts to widths -------------------------------------------------------------

namespace textfit {

// A recording canvas that counts its measurements.
struct CountingCanvas : gfx::RecordingCanvas {
    using gfx::RecordingCanvas::RecordingCanvas;
    mutable int Measured = 0;
    gfx::Size textExtent(std::string_view s) const override {
        ++Measured;
        return gfx::RecordingCanvas::textExtent(s);
    }
};

// The cuts as they were made a character at a time: the oracles.
std::string SlowCut(gfx::Canvas& c, const std::string& t, int x, int right) {
    int n = Utf8Length(t);
    std::string s = t;
    while (n > 0 && x + c.textExtent(s).cx >= right)
        s = Utf8Prefix(t, --n);
    return s;
}
std::string SlowDots(gfx::Canvas& c, const std::string& t, int x, int right) {
    if (x + c.textExtent(t + "...").cx < right)
        return t;
    for (int n = Utf8Length(t) - 1; n > 0; --n)
        if (x + c.textExtent(Utf8Prefix(t, n) + "...").cx < right)
            return Utf8Prefix(t, n) + "...";
    return "...";
}
std::string SlowSign(const std::string& t, int w, const TTextWidth& m) {
    const int length = Utf8Length(t);
    int n = length;
    while (n > 0 && m(Utf8Prefix(t, n)) > w)
        n -= 2;
    const int shown = n < 0 ? -n : n;
    return shown == length ? t : Utf8Prefix(t, shown) + "...";
}
std::string SlowCaption(const std::string& t, int w, const TTextWidth& m) {
    if (m(t) <= w)
        return t;
    std::string prefix;
    for (int n = 1; n <= Utf8Length(t); ++n) {
        prefix = Utf8Prefix(t, n);
        if (m(prefix) >= w - m("..."))
            break;
    }
    return prefix + "...";
}

}  // namespace textfit

// A signature of 21,845 characters (65,535 bytes, the most a wire text
// holds) is cut for a row, the chat header, the band and a tab in a few
// measurements each, and every cut is the one a character at a time gave.
TEST(IMTextFit, LongTextsAreCutInFewMeasurementsAsACharacterAtATimeCutThem) {
    using namespace textfit;
    CountingCanvas c(400, 100);
    c.setFont(IMUIFont(8));
    int measured = 0;
    const TTextWidth tenEach = [&](std::string_view s) {
        ++measured;
        return Utf8Length(s) * 10;
    };
    for (const std::string& t : {std::string(), std::string("短"), std::string("今天看盘abc"),
                                 std::string("abcdefghij"), std::string("a&b 个性签名：今天看盘，明天再说吧 xyz")})
        for (int right = 0; right <= 260; right += 7) {
            SCOPED_TRACE(t + " " + std::to_string(right));
            EXPECT_EQ(CutToWidth(c, t, 10, right), SlowCut(c, t, 10, right));
            EXPECT_EQ(CutWithDots(c, t, 10, right), SlowDots(c, t, 10, right));
            EXPECT_EQ(FitChatSign(t, right, tenEach), SlowSign(t, right, tenEach));
            EXPECT_EQ(ElideSignCaption(t, right, tenEach), SlowCaption(t, right, tenEach));
        }

    std::string longest;
    while (longest.size() + 3 <= 65535)
        longest += "签";
    const auto count = [&](auto AStep) {
        c.Measured = measured = 0;
        AStep();
        return c.Measured + measured;
    };
    EXPECT_LE(count([&] { EXPECT_LT(CutToWidth(c, longest, 10, 200).size(), 100u); }), 16);
    EXPECT_LE(count([&] { EXPECT_LT(CutWithDots(c, longest, 10, 200).size(), 100u); }), 17);
    EXPECT_LE(count([&] { EXPECT_EQ(Utf8Length(FitChatSign(longest, 400, tenEach)), 42); }), 16);
    EXPECT_LE(count([&] { EXPECT_EQ(Utf8Length(ElideSignCaption(longest, 400, tenEach)), 40); }), 18);
    // A tab's caption: the tab strip paints it cut to the tab.
    const gfx::Bitmap tab(108, 70, 0x808080);
    TZTabPanelGroup tabs([&](int kind) { return kind <= 3 ? &tab : nullptr; });
    tabs.SetBounds(120, 300);
    tabs.AddATab(longest, 1);
    CountingCanvas painted(120, 300);
    tabs.Paint(painted);
    EXPECT_LE(painted.Measured, 18);
    ASSERT_EQ(painted.texts().size(), 1u);
    EXPECT_LT(painted.textExtent(painted.texts()[0]).cx, 108);
}

// --- the tab strip ---------------------------------------------------------------------------

TEST(IMTabGroup, TabsStackAndScrollByTheHeaders) {
    TZTabPanelGroup tabs;
    tabs.SetBounds(120, 300);
    for (int i = 0; i < 10; ++i)
        tabs.AddATab("会话" + std::to_string(i), 100 + i);
    EXPECT_EQ(tabs.TabRect(0), (gfx::Rect{0, 18, 108, 88}));
    EXPECT_EQ(tabs.TabRect(3), (gfx::Rect{0, 228, 108, 298}));
    // Only tabs between 18 and 282 show.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(tabs.TabShown(i), i < 3) << i;
    EXPECT_FALSE(tabs.HeaderVisible(htTop));
    EXPECT_TRUE(tabs.HeaderVisible(htBottom));
    tabs.MouseDown(TIMMouseButton::Left, {50, 290}, false);
    EXPECT_EQ(tabs.FirstIndex(), 1);
    EXPECT_TRUE(tabs.HeaderVisible(htTop));
    EXPECT_EQ(tabs.TabRect(1), (gfx::Rect{0, 18, 108, 88}));
    for (int i = 0; i < 20; ++i)
        tabs.MouseDown(TIMMouseButton::Left, {50, 290}, false);
    // Until the last tab shows whole: then the bottom header goes.
    EXPECT_EQ(tabs.FirstIndex(), 7);
    EXPECT_TRUE(tabs.TabShown(9));
    EXPECT_FALSE(tabs.HeaderVisible(htBottom));
    tabs.MouseDown(TIMMouseButton::Left, {50, 5}, false);
    EXPECT_EQ(tabs.FirstIndex(), 6);
    // The painted captions with images are those shown.
    const gfx::Bitmap tab(108, 70, 0x808080);
    TZTabPanelGroup pictured([&](int kind) { return kind <= 3 ? &tab : nullptr; });
    pictured.SetBounds(120, 300);
    for (int i = 0; i < 10; ++i)
        pictured.AddATab("会话" + std::to_string(i), i);
    gfx::RecordingCanvas c(120, 300);
    pictured.Paint(c);
    EXPECT_EQ(c.texts(), (std::vector<std::string>{"会话0", "会话1", "会话2"}));
}

TEST(IMTabGroup, FlashingBadgesSelectionDeletionAndTags) {
    TZTabPanelGroup tabs;
    tabs.SetBounds(120, 400);
    std::vector<std::pair<TTabAction, int>> actions;
    tabs.TabActionEvent = [&](TTabAction a, int tag) { actions.emplace_back(a, tag); };
    tabs.AddATab("一", 1);
    tabs.AddATab("二", 2);
    tabs.AddATab("三", 3);
    tabs.ActiveATab(1);
    ASSERT_EQ(actions.back(), (std::pair<TTabAction, int>{taClick, 1}));
    // A message for the selected chat does not flash.
    EXPECT_FALSE(tabs.FlashATab(1));
    EXPECT_FALSE(tabs.FlashATab(99));
    EXPECT_TRUE(tabs.FlashATab(2));
    EXPECT_TRUE(tabs.FlashRunning());
    tabs.FlashStep();
    tabs.FlashStep();
    EXPECT_EQ(tabs.Tab(1).FlashCount, 2);
    // A second message: badge 2, the blinking goes on from where it was.
    EXPECT_TRUE(tabs.FlashATab(2));
    EXPECT_EQ(tabs.Tab(1).MsgCount, 2);
    EXPECT_EQ(tabs.Tab(1).FlashCount, 2);
    EXPECT_TRUE(tabs.Tab(1).BadgeShown());
    tabs.FlashStep();
    EXPECT_FALSE(tabs.Tab(1).BadgeShown());  // it blinks
    for (int i = 0; i < 4; ++i)
        tabs.FlashStep();
    EXPECT_TRUE(tabs.Tab(1).BadgeShown());  // then it stays
    tabs.FlashStep();
    EXPECT_TRUE(tabs.Tab(1).BadgeShown());
    gfx::RecordingCanvas c(120, 400);
    tabs.Paint(c);
    EXPECT_EQ(c.texts(), std::vector<std::string>{"2"});
    // Clicking it stops the flashing; the timer stops at the next step.
    tabs.MouseDown(TIMMouseButton::Left, {20, 100}, false);
    EXPECT_FALSE(tabs.Tab(1).IsFlashing);
    EXPECT_FALSE(tabs.FlashStep());
    EXPECT_FALSE(tabs.FlashRunning());
    // UpdateATabTag swaps.
    tabs.UpdateATabTag(1, 2);
    EXPECT_EQ(tabs.Tab(0).Tag, 2);
    EXPECT_EQ(tabs.Tab(1).Tag, 1);
    // Deleting the selected last tab selects the one before.
    tabs.ActiveATab(3);
    tabs.DelATab(3);
    ASSERT_EQ(tabs.TabCount(), 2);
    EXPECT_TRUE(tabs.Tab(1).IsSelected);
    EXPECT_EQ(actions.back(), (std::pair<TTabAction, int>{taClick, 1}));
}

TEST(IMTabGroup, WithoutPicturesTabsPaintTheirGradients) {
    TZTabPanelGroup tabs;
    tabs.SetBounds(120, 300);
    tabs.AddATab("一", 1);
    tabs.AddATab("二", 2);
    tabs.AddATab("三", 3);
    tabs.ActiveATab(2);
    tabs.FlashATab(3);
    gfx::Bitmap b(120, 300, 0);
    gfx::ImageCanvas c(b);
    tabs.Paint(c);
    // Each tab's left end in its start colour, its right end near its end colour.
    EXPECT_EQ(b.pixel(1, 50), gfx::Color(8412721));
    EXPECT_EQ(b.pixel(106, 50), gfx::Color(11305798));
    EXPECT_EQ(b.pixel(1, 120), gfx::Color(13471555));
    EXPECT_EQ(b.pixel(106, 120), gfx::Color(14197877));
    EXPECT_EQ(b.pixel(50, 190), gfx::Color(255));  // flashing: red
    // The panel colour between and around; the right corners cut.
    EXPECT_EQ(b.pixel(50, 20), gfx::Color(14999516));
    EXPECT_EQ(b.pixel(115, 50), gfx::Color(14999516));
    EXPECT_EQ(b.pixel(107, 22), gfx::Color(14999516));
    EXPECT_EQ(b.pixel(0, 22), gfx::Color(8412721));  // the left corners are square
}

// --- portraits and emoticons -----------------------------------------------------------------

namespace controlstest {

// A folder of numbered pictures: picture i is filled with colour (10 i, 5 i, 200).
void WritePictures(const std::filesystem::path& ADir, const std::string& APrefix, int ACount, int ASide) {
    std::filesystem::create_directories(ADir);
    for (int i = 0; i < ACount; ++i) {
        QImage img(ASide, ASide, QImage::Format_RGB32);
        img.fill(QColor(10 * i, 5 * i, 200));
        img.save(QString::fromStdString((ADir / (APrefix + std::to_string(i) + ".bmp")).string()), "BMP");
    }
}

std::string Skin(const std::string& ANode, const std::string& AList) {
    return "<configer><" + ANode + ">" + AList + "</" + ANode + "></configer>";
}

}  // namespace controlstest

TEST(IMPortrait, ThePictureGridLaysOutAndFallsBackToPictureZero) {
    testkit::TempDir dir("im-portraits");
    WritePictures(dir.path(), "p", 13, 40);
    TConfigerData skin(
        Skin("TIMPortrait", R"(<imagelist substr="p" col="5" margin="6" imgheight="40" imgcount="13"/>)"));
    TIMPortrait frame(&skin, dir.path());
    EXPECT_EQ(frame.PnlWidth(), 236);
    EXPECT_EQ(frame.PnlHeight(), 144);
    EXPECT_EQ(frame.ImageRect(6), (gfx::Rect{52, 52, 92, 92}));
    ASSERT_TRUE(frame.GetPortrait(3));
    EXPECT_EQ(frame.GetPortrait(3)->pixel(1, 1), gfx::rgb(30, 15, 200));
    EXPECT_EQ(frame.GetPortrait(-3), frame.GetPortrait(0));
    EXPECT_EQ(frame.GetPortrait(13), frame.GetPortrait(0));
    // Hover and selection: over the selected picture no hover frame shows.
    frame.SetImageIndex(2);
    EXPECT_TRUE(frame.SelectionShown());
    frame.MouseMove({100, 10});
    EXPECT_FALSE(frame.HoverShown());
    frame.MouseMove({10, 10});
    EXPECT_TRUE(frame.HoverShown());
    frame.MouseUp(TIMMouseButton::Left, {10, 10});
    EXPECT_EQ(frame.ImageIndex(), 0);

    // The gray cache: absolute numbers, above 100 picture 0's copy in slot 0.
    TIMPortrait::SetPortraitFrame(std::make_unique<TIMPortrait>(&skin, dir.path()));
    TIMPortraitGray& gray = TIMPortraitGray::CreatePortraitGrayFrame();
    const gfx::Bitmap* g3 = gray.GetPortrait(-3);
    ASSERT_TRUE(g3);
    const int level = (30 * 30 + 70 * 15) / 100;
    EXPECT_EQ(g3->pixel(0, 0), gfx::rgb(level, level, level));
    EXPECT_TRUE(gray.HasSlot(3));
    EXPECT_EQ(gray.GetPortrait(101), gray.GetPortrait(0));
    EXPECT_FALSE(gray.HasSlot(101));
    ASSERT_TRUE(gray.GetPortrait(100));
    EXPECT_TRUE(gray.HasSlot(100));
    TIMPortrait::SetPortraitFrame(nullptr);
}

TEST(IMPortrait, BadSkinsLeaveAnEmptyFrame) {
    testkit::TempDir dir("im-portraits");
    WritePictures(dir.path(), "p", 3, 40);
    for (const std::string& xml :
         {std::string("<configer/>"), Skin("TIMPortrait", "<other/>"),
          Skin("TIMPortrait", R"(<imagelist substr="p" col="5" imgheight="40" imgcount="0"/>)"),
          Skin("TIMPortrait", R"(<imagelist substr="p" col="five" imgheight="40" imgcount="3"/>)"),
          std::string("not xml")}) {
        TConfigerData skin(xml);
        TIMPortrait frame(&skin, dir.path());
        EXPECT_EQ(frame.GetPortrait(0), nullptr) << xml;
        EXPECT_EQ(frame.ImageCount(), 0) << xml;
        gfx::RecordingCanvas c;
        frame.Paint(c);
        EXPECT_TRUE(c.opsOf(gfx::OpKind::StretchBlit).empty());
    }
    // Negative numbers count by their value; a missing file stays empty.
    TConfigerData skin(Skin("TIMPortrait", R"(<imagelist substr="p" col="-2" imgheight="40" imgcount="4"/>)"));
    TIMPortrait frame(&skin, dir.path());
    EXPECT_EQ(frame.ImageConfig().FImageColCount, 2);
    EXPECT_FALSE(frame.HasImage(3));
    EXPECT_EQ(frame.GetPortrait(3), frame.GetPortrait(0));
}

namespace controlstest {
struct FakeChatForm : IIMChatForm {
    std::vector<std::uint32_t> posted;
    int fronts = 0;
    void PostMessage(TIMWindowMessage m) override { posted.push_back(m.Msg); }
    void AddACommonMsg(std::unique_ptr<TIMSendMsgInfoRec>) override {}
    void DealAllCommonMsg() override {}
    void UpdateChatId(std::uint32_t) override {}
    void SetIsConnect(bool) override {}
    void ShowFront() override { ++fronts; }
    void SetSendEvent(TSendEvent) override {}
    void SetCloseEvent(std::function<void()>) override {}
    void SetMemberChatEvent(std::function<void(std::uint32_t)>) override {}
    void DisplayHistoryMsg() override {}
};
}  // namespace controlstest

TEST(IMEmoticons, TheListLoadsOnceAndThePickerPosts3032ToTheChat) {
    testkit::TempDir dir("im-emote");
    platform::paths::setInstallRoot(dir.path());
    WritePictures(dir / "etc/IM/Picture/Emotion", "e", 6, 24);
    dir.write("etc/IM/Configer/configer.xml",
              Skin("TIMEmotionsForm", R"(<imagelist substr="e" col="3" margin="4" imgheight="24" imgcount="6"/>)"));
    TConfigerData::FreeConfigData();
    TIMEmoticonList::FreeEmoticonlist();
    LoadEmoticonList();
    TIMEmoticonList& list = TIMEmoticonList::CreateEmoticonlist();
    EXPECT_TRUE(list.HasInit());
    EXPECT_EQ(list.Count(), 6);
    ASSERT_TRUE(list.GetEmote(4));
    EXPECT_EQ(list.GetEmote(4)->Image().pixel(2, 2), gfx::rgb(40, 20, 200));

    TIMEmotionsForm picker;
    EXPECT_FALSE(picker.SelectionShown());
    FakeChatForm chat;
    std::string chosen;
    int hidden = 0;
    picker.OnSelectedEmoticon = [&](const TIMEmoticon& e, IIMChatForm*& form) {
        chosen = e._Index();
        form = &chat;
    };
    picker.OnHideEmote = [&] { ++hidden; };
    const gfx::Rect r = picker.ImageRect(4);
    picker.MouseMove({r.left + 3, r.top + 3});
    picker.MouseUp(TIMMouseButton::Left, {r.left + 3, r.top + 3});
    EXPECT_EQ(chosen, "4");
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(chat.fronts, 1);
    EXPECT_EQ(chat.posted, std::vector<std::uint32_t>{kIMActivateForm});
    EXPECT_FALSE(picker.SelectionShown());
    TIMEmoticonList::FreeEmoticonlist();
    TConfigerData::FreeConfigData();
    platform::paths::setInstallRoot({});
}

// --- grids ---------------------------------------------------------------------------------------

TEST(IMGrid, FreeWidthSpreadsOverTheVisibleColumns) {
    struct Case {
        std::vector<int> widths;
        std::vector<bool> visible;
        int parent;
        std::vector<int> expect;
    };
    for (const Case& c : {
             Case{{40, 40, 40, 40}, {true, true, true, true}, 200, {49, 48, 48, 48}},
             Case{{40, 80, 40}, {true, false, true}, 100, {47, 80, 46}},
             Case{{60, 60}, {true, true}, 100, {46, 47}},  // narrower: they shrink
             Case{{60, 60}, {true, true}, 127, {60, 60}},  // A = S + 1: as they are
             Case{{40}, {false}, 200, {40}},               // none visible
         }) {
        TIMGrid g;
        for (std::size_t i = 0; i < c.widths.size(); ++i)
            g.AddGridColumn("c", c.widths[i], c.visible[i]);
        g.AutoFixClumns(c.parent);
        for (std::size_t i = 0; i < c.widths.size(); ++i)
            EXPECT_EQ(g.Columns().GetColumn(int(i))->Width(), c.expect[i]) << c.parent << " column " << i;
    }
}

TEST(IMGrid, PortraitCellsDrawTheirPictureAndOtherCellsTheirText) {
    EXPECT_EQ(TIMGrid::CellBitmapRect({10, 20, 50, 64}), (gfx::Rect{11, 23, 49, 61}));  // 40 x 44
    EXPECT_EQ(TIMGrid::CellBitmapRect({0, 0, 80, 30}), (gfx::Rect{26, 1, 54, 29}));
    testkit::TempDir dir("im-grid");
    WritePictures(dir.path(), "p", 10, 40);
    TConfigerData skin(
        Skin("TIMPortrait", R"(<imagelist substr="p" col="5" margin="6" imgheight="40" imgcount="10"/>)"));
    TIMPortrait::SetPortraitFrame(std::make_unique<TIMPortrait>(&skin, dir.path()));
    TIMSearchGrid<TQryUserInfo> grid;
    TQryUserInfo u;
    u.HeadPicID = 8;
    widgets::TZrF9DataGridNode* n = grid.AddRecordNode(u);
    for (const auto& [text, picture] : {std::pair{std::string("PICID8"), true}, std::pair{std::string("PICID7"), false},
                                        std::pair{std::string("<b>张</b>"), false}}) {
        gfx::RecordingCanvas c;
        gfx::Rect cell{10, 20, 50, 64};
        bool handled = false;
        grid.OnCustomDrawNodeCell(&grid, n, nullptr, c, 0, text, cell, handled);
        EXPECT_TRUE(handled);
        EXPECT_EQ(c.opsOf(gfx::OpKind::StretchBlit).size(), picture ? 1u : 0u) << text;
        EXPECT_EQ(c.texts(), picture ? std::vector<std::string>{} : std::vector<std::string>{text});
        if (picture) {
            EXPECT_EQ(c.opsOf(gfx::OpKind::StretchBlit)[0].rect, (gfx::Rect{11, 23, 49, 61}));
        }
    }
    // Headers: a gradient and centred black text.
    gfx::RecordingCanvas c;
    gfx::Rect cell{0, 0, 80, 20};
    bool handled = false;
    grid.OnCustomDrawHeaderCell(&grid, nullptr, c, 0, "姓名", cell, handled);
    EXPECT_TRUE(handled);
    ASSERT_EQ(c.opsOf(gfx::OpKind::GradientFill).size(), 1u);
    EXPECT_EQ(c.opsOf(gfx::OpKind::GradientFill)[0].color, 0x00DFDFDFu);
    EXPECT_EQ(c.texts(), std::vector<std::string>{"姓名"});
    TIMPortrait::SetPortraitFrame(nullptr);
}

TEST(IMTabGroup, TheViewPaintsIntoItsSurfaceTurnsClicksIntoCallsAndFlashesOnItsTimer) {
    TZTabPanelGroup tabs;
    TZTabPanelGroupView view(tabs);
    view.resize(120, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    tabs.AddATab("一", 1);
    tabs.AddATab("二", 2);
    std::vector<int> clicked;
    tabs.TabActionEvent = [&](TTabAction a, int tag) {
        if (a == taClick)
            clicked.push_back(tag);
    };
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(30, 120));
    EXPECT_EQ(clicked, std::vector<int>{2});
    EXPECT_TRUE(tabs.FlashATab(1));
    EXPECT_TRUE(view.Flashing());
    ASSERT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents();
        return tabs.Tab(0).FlashCount >= 1;
    }));
    tabs.ActiveATab(1);
    ASSERT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents();
        return !view.Flashing();
    }));
    view.PaintNow();
    EXPECT_EQ(view.Surface().pixel(1, 50), gfx::Color(13471555));  // the selected tab
}
