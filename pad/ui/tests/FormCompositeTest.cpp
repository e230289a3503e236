// The floating component window: parameter substitution, its title, the
// link of codes and sectors through groups, keys, monitor permission,
// closing, the shake, and a picture of a window showing quotes.

#include "core/ui/QtKeys.h"
#include "pad/ui/CompositeRules.h"
#include "pad/ui/FormComposite.h"
#include "pad/ui/PadWindowHost.h"
#include "pad/ui/tests/PadFakes.h"

#include "platform/gfx/ImageCanvas.h"
#include "testkit/Paths.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace pad::ui {
namespace {

using quotedata::CodeData;
using test::FakePanel;
using test::FakeSite;

// Bit 1 of t marks a code as present and bit 2 a sector. An empty argument sets no bit, so
// codeOf("", "银行") is a pure sector signal and codeOf("") carries neither.
CodeData codeOf(const std::string& zelmCode, const std::string& sector = "") {
    CodeData c;
    c.Clear();
    if (!zelmCode.empty()) {
        c.SetZelmCode(zelmCode);
        c.t |= 1;
    }
    if (!sector.empty()) {
        c.SetSectorName(sector);
        c.t |= 2;
    }
    return c;
}

// In the braced form the text after the colon is the fallback: without a code
// "{[ZELMCODE]:600000}" becomes "600000" and still returns true. The bare form has no fallback, so
// an empty code returns false, and on false the text must come back unchanged.
TEST(CompositeRules, SubstituteLinkParam) {
    const struct {
        const char* text;
        CodeData code;
        bool ok;
        const char* want;
    } cases[] = {
        {"{[ZELMCODE]:600000}", codeOf("000001"), true, "000001"},
        {"{[ZELMCODE]:600000}", codeOf(""), true, "600000"},
        {"{[SECTORNAME]:银行}", codeOf("000001", "券商"), true, "券商"},
        {"{[SECTORNAME]:银行}", codeOf("000001"), true, "银行"},
        {"{[OTHER]:600000}", codeOf("000001"), false, "{[OTHER]:600000}"},
        {"[ZELMCODE]", codeOf("000002"), true, "000002"},  // the final "]" is never read
        {"[ZELMCODE]", codeOf(""), false, "[ZELMCODE]"},
        {"", codeOf("000002"), false, ""},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(SubstituteLinkParam(text, c.code), c.ok) << c.text;
        EXPECT_EQ(text, c.want) << c.text;
    }
}

TEST(CompositeRules, CaptionParts) {
    // The middle part ends in two spaces even when the input had none: ".2" becomes ".2  ".
    // Without a dot the first part stays empty and the whole text lands in the middle.
    const struct {
        const char* caption;
        const char* a;
        const char* b;
        const char* c;
    } cases[] = {
        {"分时.2  [600000 浦发银行]", "分时", ".2  ", "[600000 浦发银行]"},
        {"分时.2", "分时", ".2  ", ""},
        {"分时:2", "", "分时:2  ", ""},
    };
    for (const auto& c : cases) {
        const CaptionParts p = SplitCaption(c.caption);
        EXPECT_EQ(p.a, c.a) << c.caption;
        EXPECT_EQ(p.b, c.b) << c.caption;
        EXPECT_EQ(p.c, c.c) << c.caption;
    }
}

TEST(CompositeRules, CaptionBoxIsBlackWithYellowText) {
    gfx::Bitmap bmp(300, 22, 0x808080);
    gfx::ImageCanvas c(bmp);
    gfx::Font font;
    font.face = "DejaVu Sans";
    font.height = -12;
    PaintCompositeCaption(c, "X.2  [Y]", font, font);
    c.setFont(font);
    const int wA = c.textExtent("X").cx;
    const gfx::Size eB = c.textExtent(".2  ");
    int yellow = 0, black = 0;
    // The bitmap starts out grey, so a yellow or black pixel can only come from the painter. Black
    // must outnumber yellow because the fill covers more than the strokes of the text.
    for (int x = wA + 28; x < wA + eB.cx + 30; ++x)
        for (int y = 5; y < 5 + eB.cy; ++y) {
            yellow += bmp.pixel(x, y) == 0x00FFFFu;
            black += bmp.pixel(x, y) == 0u;
        }
    EXPECT_GT(yellow, 0);
    EXPECT_GT(black, yellow);
    // The light edge along the box's bottom.
    EXPECT_EQ(bmp.pixel(wA + 30, 5 + eB.cy), 0xC8D0D4u);
}

// The right edge is exclusive, so 2500 on a monitor ending at 1920 is pulled to 1919, and the
// result says whether the point moved. Of the twelve shake positions the three checked lie 20
// pixels from the corner (100, 100): index 0 right, 3 below, 6 left, a quarter turn for three
// steps.
TEST(CompositeRules, MonitorClampAndShake) {
    gfx::Point p{2500, 500};
    EXPECT_TRUE(ClampCentre(p, {0, 0, 1920, 1080}));
    EXPECT_EQ(p, (gfx::Point{1919, 500}));
    gfx::Point inside{100, 100};
    EXPECT_FALSE(ClampCentre(inside, {0, 0, 1920, 1080}));
    const auto pos = ShakePositions({100, 100, 300, 200}, 20);
    ASSERT_EQ(pos.size(), 12u);
    EXPECT_EQ(pos[0], (gfx::Point{120, 100}));
    EXPECT_EQ(pos[3], (gfx::Point{100, 120}));
    EXPECT_EQ(pos[6], (gfx::Point{80, 100}));
}

// A widget frame that records what it is told; it paints a small quote
// table so the window's picture looks like the real thing.
class QuoteTable : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        gfx::Bitmap bmp(width(), height(), 0x141010);
        gfx::ImageCanvas c(bmp);
        gfx::Font font;
        font.face = "DejaVu Sans Mono";
        font.height = -12;
        c.setFont(font);
        c.setBkMode(gfx::BkMode::Transparent);
        const struct {
            const char* code;
            const char* price;
            const char* change;
            bool up;
        } rows[] = {{"600000", "10.32", "+1.18%", true},
                    {"000001", "12.05", "-0.41%", false},
                    {"600519", "1688.00", "+0.62%", true},
                    {"000858", "147.36", "-1.07%", false},
                    {"601318", "44.90", "+0.27%", true}};
        c.setTextColor(0xC0C0C0);
        c.textOut(6, 4, "Code");
        c.textOut(80, 4, "Last");
        c.textOut(150, 4, "Chg%");
        int y = 22;
        for (const auto& r : rows) {
            c.setTextColor(0x00FFFF);
            c.textOut(6, y, r.code);
            // With red in the low byte, a rising row is red and a falling one green, as on Chinese
            // quote boards.
            c.setTextColor(r.up ? 0x3030FF : 0x30C030);
            c.textOut(80, y, r.price);
            c.textOut(150, y, r.change);
            y += 18;
        }
        // The QImage wraps the bitmap's memory without copying it, so bmp must stay alive and
        // unchanged until drawImage is done.
        const QImage image(reinterpret_cast<const uchar*>(bmp.bits()), bmp.width(), bmp.height(), bmp.bytesPerLine(),
                           QImage::Format_RGB32);
        QPainter(this).drawImage(0, 0, image);
    }
};

// Notifications become strings in calls, so a test can check what arrived and in which order.
// Getters leave no entry, and tests write code directly to give the frame a security without
// raising a signal.
class FakeFrame : public ICompositeFrame {
public:
    explicit FakeFrame(QWidget* owner) : widget(new QuoteTable(owner)) {}
    QWidget* Widget() override { return widget; }
    bool HasCurrentPage() override { return true; }
    CodeData CurrentCode() override { return code; }
    void FireSetCode(const CodeData& c) override {
        code = c;
        calls.push_back("set " + c.GetSectorName());
    }
    void DoHQCommand(const std::string& name, const std::vector<std::string>& args) override {
        std::string line = name;
        for (const auto& a : args)
            line += " " + a;
        calls.push_back(line);
        // The hook runs after the line is stored and before control returns to the sender, which
        // lets a test answer from inside the delivery. Unlike FireSetCode, this method leaves code
        // as it was.
        if (onCommand)
            onCommand();
    }
    bool UndoPage() override {
        calls.push_back("undo");
        return true;
    }
    bool OfferKeyToWidgets(int key) override {
        calls.push_back("key " + std::to_string(key));
        return widgetTakesKeys;
    }
    void OnFrameShow() override { calls.push_back("show"); }
    void OnFrameHide() override { calls.push_back("hide"); }
    void LoadLayoutMonitor(int monitor) override { calls.push_back("JKP" + std::to_string(monitor)); }
    void SetFrameConfigPath(const std::string& view, const std::string& page) override {
        calls.push_back("dir " + view + "/" + page);
    }
    quotedata::PageData PageRef() override { return {"SH", "12"}; }

    QWidget* widget;
    CodeData code = codeOf("");
    std::vector<std::string> calls;
    bool widgetTakesKeys = false;
    std::function<void()> onCommand;
};

class FakeHost : public ICompositeHost {
public:
    CompositeRegistration reg;
    // ScreenIDFromPoint puts x below 1920 on monitor 0 and the rest on 1. At 2 both are permitted;
    // at 1 a window centred at x 2000 has to come back to monitor 0.
    int support = 2;
    QWidget* active = nullptr;
    std::vector<std::string> audit;
    std::vector<FakeFrame*> frames;
    std::optional<LinkCommand> typed;

    FakeHost() {
        reg.caption = "分时走势";
        reg.captionType = CompositeCaptionType::ZelmCode;
        reg.acceptSignals = {"TZrSecurityCommand", "TZrHQConfigCommand"};
        reg.signalAction = "HQCMD_SETCODE";
        // The bracketed name is replaced by the incoming code, so a signal with 600000 reaches the
        // frame as "HQCMD_SETCODE 600000 1".
        reg.signalParams = {"[ZELMCODE]", "1"};
        reg.commands = {{"HQCMD_F5", core::vk::F1 + 4, {"a"}}};
    }
    const CompositeRegistration* FindComponentByName(const std::string& name) override {
        return name == "FP0003" ? &reg : nullptr;
    }
    int SupportScreenCount() override { return support; }
    int ScreenIDFromPoint(gfx::Point p) override { return p.x < 1920 ? 0 : 1; }
    int ScreenIDFromPointPermission(gfx::Point) override { return 0; }
    std::unique_ptr<ICompositeFrame> CreateFrame(QWidget* owner, const PadWindowLink&) override {
        auto f = std::make_unique<FakeFrame>(owner);
        frames.push_back(f.get());
        return f;
    }
    QWidget* ActiveHQForm() override { return active; }
    void SetActiveHQForm(QWidget* form) override { active = form; }
    bool HasLayout(const std::string&, const std::string&) override { return true; }
    void SetDefComponent(const std::string&, const std::string&) override {}
    void SetPageDirty() override { audit.push_back("dirty"); }
    std::optional<std::string> StockName(const std::string& code) override {
        if (code == "600000")
            return std::string("浦发银行");
        return std::nullopt;
    }
    std::optional<LinkCommand> CommandForCode(const std::string& code) override {
        return LinkCommand{"TZrSecurityCommand", code, {}};
    }
    // No input box opens; the answer is whatever the test put in typed beforehand, empty by
    // default.
    std::optional<LinkCommand> ShowSmartInput(gfx::Point, const std::string&) override { return typed; }
    void WriteAudit(const std::string& key, const std::string& detail, const std::vector<std::string>&,
                    const std::vector<std::string>& values) override {
        // Parts are joined with single spaces, so an empty detail leaves two in a row, as in
        // "CHANGECODE  FP0003 0". SetPageDirty writes to the same list, which makes the order of
        // both kinds visible.
        std::string line = key + " " + detail;
        for (const auto& v : values)
            line += " " + v;
        audit.push_back(line);
    }
};

class Composites : public ::testing::Test {
protected:
    void SetUp() override {
        TfrmSkinMgr::SetInstance(std::make_unique<TfrmSkinMgr>(testkit::sourceDir() / "etc/HQ/skinstyle.xml"));
    }
    void TearDown() override {
        // Windows go before the skin manager, so none that the fixture still owns outlives the one
        // it was made under.
        windows.clear();
        TfrmSkinMgr::SetInstance(nullptr);
    }

    // Sizing already runs the monitor check, so site, panel and group are set before
    // SetWindowRect, and a test must set host.support before calling this. The fixture owns the
    // window through windows, while site.windows holds a plain pointer. A test whose window
    // deletes itself must release it from the first and drop it from the second.
    TFormComposite* add(const std::string& guid, int group, gfx::Rect r = {100, 100, 340, 240}) {
        PadWindowLink link{"ZelmDefault", "View", "Page", "FP0003", guid};
        auto* w = TfrmSkinBaseForm::Make<TFormComposite>(link, &host);
        w->Site = &site;
        w->FreePadMainHandle = &panel;
        w->GUID = guid;
        w->SetGroupID(group);
        w->SetWindowRect(r);
        w->show();
        windows.emplace_back(w);
        site.windows.push_back(w);
        return w;
    }
    // The cast holds because FakeHost::CreateFrame makes no other frame type.
    FakeFrame* frameOf(TFormComposite* w) { return static_cast<FakeFrame*>(w->Frame()); }

    FakeHost host;
    FakeSite site;
    FakePanel panel;
    std::vector<std::unique_ptr<TFormComposite>> windows;
};

TEST_F(Composites, AComponentWindowShowsCloseMaxHelpAndGroup) {
    TFormComposite* w = add("1", 0);
    std::vector<std::string> names;
    for (const auto& b : w->Buttons())
        names.push_back(b.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"close", "max", "help", "group"}));
    EXPECT_EQ(frameOf(w)->calls.front(), "show");
    // geometry() counts from the parent's corner, so matching rect() puts the widget at 0, 0 with
    // the full client size.
    EXPECT_EQ(frameOf(w)->widget->geometry(), w->ClientArea()->rect());
}

TEST_F(Composites, GroupThreeLinksThreeNotFourAndNotTheSender) {
    TFormComposite* a = add("1", 3);
    TFormComposite* b = add("2", 3);
    TFormComposite* c = add("3", 4);
    // Window c in group 4 is the control: its single entry is the "show" from being made visible.
    // A signal with a code arrives at b as the registered command, not as a plain set.
    a->OnFireSignalProc(a->Frame(), codeOf("600000"));
    EXPECT_TRUE(frameOf(a)->calls.size() == 1);  // only "show": its own signal is not echoed
    EXPECT_EQ(frameOf(b)->calls.back(), "HQCMD_SETCODE 600000 1");
    EXPECT_EQ(frameOf(c)->calls.size(), 1u);
    ASSERT_EQ(host.audit.size(), 1u);
    EXPECT_EQ(host.audit[0], "ZELMPAD\\CHANGECODE  FP0003 0");
    EXPECT_FALSE(a->DisableProcessSignal);
}

TEST_F(Composites, AWindowWithoutGroupLinksOnlyItselfThroughTheSmartInput) {
    TFormComposite* a = add("1", 0);
    TFormComposite* b = add("2", 0);
    host.typed = LinkCommand{"TZrSecurityCommand", "600000", {}};
    // Group 0 means no group, not one more shared group: b is at 0 too and must get nothing. The
    // preset answer replaces what a user would pick after typing "6".
    a->FormKeyPress("6");
    EXPECT_EQ(frameOf(a)->calls.back(), "HQCMD_SETCODE 600000 1");
    EXPECT_EQ(frameOf(b)->calls.size(), 1u);
    EXPECT_EQ(host.audit.front(), "dirty");
    // "." goes to the panel's dot commands instead.
    a->FormKeyPress(".");
    EXPECT_EQ(panel.calls.back(), ".");
}

TEST_F(Composites, ATargetsOwnSignalDuringABroadcastStartsNoSecondOne) {
    TFormComposite* a = add("1", 3);
    TFormComposite* b = add("2", 3);
    int echoes = 0;
    // Here b replies with its own code while a's broadcast is still running. If that started a
    // second broadcast, a would get "HQCMD_SETCODE 000001 1" and hold two entries instead of one.
    frameOf(b)->onCommand = [&] {
        ++echoes;
        b->OnFireSignalProc(b->Frame(), codeOf("000001"));
    };
    a->OnFireSignalProc(a->Frame(), codeOf("600000"));
    EXPECT_EQ(echoes, 1);
    EXPECT_EQ(frameOf(a)->calls.size(), 1u);
}

TEST_F(Composites, SectorsReachTheGroupAndTheTitleFollowsTheCode) {
    TFormComposite* a = add("1", 2);
    TFormComposite* b = add("2", 2);
    // With an empty code the signal takes the sector path: b is told through FireSetCode, hence
    // "set", and the audit line has the sector as its detail.
    a->OnFireSignalProc(a->Frame(), codeOf("", "银行"));
    EXPECT_EQ(frameOf(b)->calls.back(), "set 银行");
    EXPECT_EQ(host.audit.back(), "ZELMPAD\\CHANGESECTOR  银行 FP0003 0");
    frameOf(b)->code = codeOf("600000");
    // Writing code directly raises no signal, so the title has to be refreshed by hand. For the
    // unknown 999999 the two spaces before the bracket go as well.
    b->RefreshCaption();
    EXPECT_EQ(b->Caption(), "分时走势.2  [600000 浦发银行]");
    // An unknown security leaves the bracket out.
    frameOf(b)->code = codeOf("999999");
    b->RefreshCaption();
    EXPECT_EQ(b->Caption(), "分时走势.2");
}

TEST_F(Composites, JoiningAGroupTakesTheGroupsCode) {
    TFormComposite* a = add("1", 5);
    // The code is written without a signal, so b cannot have it from a broadcast; the command seen
    // after the click comes from joining.
    frameOf(a)->code = codeOf("600000");
    TFormComposite* b = add("2", 0);
    b->GroupMenuClick(5);
    EXPECT_EQ(frameOf(b)->calls.back(), "HQCMD_SETCODE 600000 1");
}

TEST_F(Composites, KeysRunCommandsAndEscGoesBack) {
    TFormComposite* a = add("1", 0);
    EXPECT_TRUE(a->FormKeyDown(Qt::Key_F5, Qt::ShiftModifier));
    EXPECT_EQ(frameOf(a)->calls.back(), "HQCMD_F5 a");
    // Escape is offered to the frame's widgets first, as key code 27. Refused, it falls through to
    // undo, so the last two entries are "key 27" and "undo"; once a widget takes it, no undo
    // follows.
    a->FormKeyDown(Qt::Key_Escape, Qt::NoModifier);
    EXPECT_EQ(frameOf(a)->calls[frameOf(a)->calls.size() - 2], "key 27");
    EXPECT_EQ(frameOf(a)->calls.back(), "undo");
    frameOf(a)->widgetTakesKeys = true;
    a->FormKeyDown(Qt::Key_Escape, Qt::NoModifier);
    EXPECT_EQ(frameOf(a)->calls.back(), "key 27");
    // Ctrl+H and Ctrl+S go to the panel; a held key blocks them.
    a->FormKeyUp();
    a->FormKeyDown(Qt::Key_H, Qt::ControlModifier);
    // Q goes down without Ctrl and is not released, so the next Ctrl+S is swallowed and the list
    // still holds just the 1128 from Ctrl+H.
    a->FormKeyDown(Qt::Key_Q, Qt::NoModifier);
    a->FormKeyDown(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(panel.calls, (std::vector<std::string>{"1128"}));
    a->FormKeyUp();
    a->FormKeyDown(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(panel.calls.back(), "1131");
}

TEST_F(Composites, ADragOntoAForbiddenMonitorStopsAtItsEdge) {
    host.support = 1;
    TFormComposite* a = add("1", 0, {1500, 400, 1700, 500});
    // With linking off no snapping disturbs the numbers. The grab point lies 50 right of the left
    // edge, so a drag to x 1650 gives a left edge of 1600.
    site.link = false;
    a->NcLButtonDown(HTCAPTION, {1550, 410});
    a->DragTo({1650, 410});  // centre at 1700: still on monitor 0
    EXPECT_EQ(a->WindowRect().left, 1600);
    a->DragTo({1950, 410});  // centre would be 2000, on monitor 1
    // The left edge would be 1900 and the centre 1900 + 100 = 2000. Holding the centre at 1919
    // puts the left edge at 1819 with the width unchanged.
    EXPECT_EQ(WindowCentre(a->WindowRect()).x, 1919);
    EXPECT_FALSE(a->Dragging());
    EXPECT_EQ(a->WindowRect().width(), 200);
}

TEST_F(Composites, AWindowOnAForbiddenMonitorIsMovedBackWhenSized) {
    host.support = 1;
    TFormComposite* a = add("1", 0, {2000, 300, 2200, 400});
    // Sizing ran the check: the centre (2100, 350) went to monitor 0's edge.
    EXPECT_EQ(WindowCentre(a->WindowRect()), (gfx::Point{1919, 350}));
    EXPECT_FALSE(a->FixedToPermissionRange());  // now permitted
    // The count is read when the window is made: a window made while both
    // monitors are permitted stays where it is put.
    host.support = 2;
    TFormComposite* b = add("2", 0, {2000, 300, 2200, 400});
    EXPECT_EQ(b->WindowRect().left, 2000);
}

TEST_F(Composites, ButtonsCallThePanel) {
    TFormComposite* a = add("1", 0);
    int edits = 0;
    a->OnEditShortKeys = [&](TFormComposite*) { ++edits; };
    // Help sits 8 pixels left of the maximise button (no minimise button).
    const gfx::Point help{a->WindowRect().right - 50, a->WindowRect().top + 10};
    EXPECT_EQ(a->HitTest(help), HTHELP);
    a->NcLButtonDown(HTHELP, help);
    EXPECT_EQ(panel.calls.back(), "1126");
    // The pointer goes to the title's left end and then back to the button, and the hint is read
    // after that return.
    a->HitTest({a->WindowRect().left + 5, a->WindowRect().top + 10});
    EXPECT_EQ(a->HitTest(help), HTHELP);
    EXPECT_EQ(a->HintText(), "复制该组件");
    // The short-key editor, then the panel is told the keys changed.
    a->NcLButtonDown(HTFILEBUTTON, help);
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(panel.calls.back(), "1127");
}

TEST_F(Composites, AWindowFreedByItsCloseHandlerGoesAfterItsCloseEvent) {
    TFormComposite* a = add("1", 0);
    windows.back().release();
    // The window will delete itself, so the fixture has given up ownership, which avoids a second
    // delete in TearDown, and the site must not keep the pointer either.
    site.windows.clear();
    QPointer<TFormComposite> alive(a);
    int states = 0;
    a->OnStateChangeEvent = [&](TFormComposite*) { ++states; };
    // Release is called while close() is still running on the same object. Deleting at once would
    // leave close() working on freed memory, so the window must still exist when close() returns.
    a->OnCloseEvent = [&](TFormComposite* w) { w->Release(); };
    a->close();
    ASSERT_TRUE(alive);
    EXPECT_GE(states, 1);
    // Deferred deletes wait for an event loop, and none is running in the test, so they are
    // delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
    EXPECT_EQ(panel.calls.back(), "1133");
}

TEST_F(Composites, ShakeReturnsToWhereItStarted) {
    TFormComposite* a = add("1", 0, {300, 300, 500, 400});
    std::vector<QPoint> seen;
    // The handler is set after add, so showing the window leaves no entry. Twelve shake positions
    // and the return make the thirteen awaited below, the first at 300 + 20.
    a->OnStateChangeEvent = [&](TFormComposite* w) { seen.push_back(w->pos()); };
    ShakeWindow(a, 20, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.size() >= 13; }));
    EXPECT_EQ(seen[0], QPoint(320, 300));
    EXPECT_EQ(a->pos(), QPoint(300, 300));
}

TEST_F(Composites, HostPropertiesByName) {
    core::rtti::TPublishedRegistry registry;
    RegisterFormCompositeProperties(registry);
    RegisterFormCompositeProperties(registry);  // again: nothing changes
    TFormComposite* a = add("1", 0);
    using core::rtti::TPropValue;
    EXPECT_EQ(registry.GetProp(*a, "News_DSTX"), TPropValue(std::int64_t(0)));
    // Names match regardless of case: the lower-case write is read back through "News_DSTX".
    EXPECT_TRUE(registry.SetProp(*a, "news_dstx", TPropValue(std::int64_t(1))));
    EXPECT_EQ(registry.GetProp(*a, "News_DSTX"), TPropValue(std::int64_t(1)));
    // An ignored flag reads false whatever is written.
    EXPECT_TRUE(registry.SetProp(*a, "News_TZYD", TPropValue(std::int64_t(1))));
    EXPECT_EQ(registry.GetProp(*a, "News_TZYD"), TPropValue(std::int64_t(0)));
    EXPECT_TRUE(registry.SetProp(*a, "HQTechAnalyze", TPropValue(std::string("600000"))));
    EXPECT_EQ(registry.GetProp(*a, "HQTechAnalyze"), TPropValue(std::string("600000")));
    // A refused write returns false, whereas the ignored flag above accepts the write and returns
    // true.
    EXPECT_FALSE(registry.SetProp(*a, "IsUserSector", TPropValue(std::int64_t(1))));
    // Writing this property is an action: the number goes straight on to the frame.
    EXPECT_TRUE(registry.SetProp(*a, "LoadLayoutMonitor", TPropValue(std::int64_t(2))));
    EXPECT_EQ(frameOf(a)->calls.back(), "JKP2");
    EXPECT_FALSE(registry.GetProp(*a, "NoSuchProperty").has_value());
}

TEST_F(Composites, TheModelsWindowHostPlacesFreesAndReadsFrames) {
    PadWindowHost wh;
    TFormComposite* a = add("1", 0, {100, 120, 400, 320});
    pad::TWindowPlacement wp;
    ASSERT_TRUE(wh.GetWindowPlacement(a, wp));
    EXPECT_EQ(wp.rcNormalPosition, (gfx::Rect{100, 120, 400, 320}));
    EXPECT_EQ(wp.showCmd, 1);
    wp.rcNormalPosition = {50, 60, 250, 160};
    wp.showCmd = 3;
    // The rectangle describes the normal state. With showCmd 3 the window is maximised, yet
    // reading it back must give the 50, 60, 250, 160 just written, not the maximised bounds, or
    // the size to restore would be lost.
    ASSERT_TRUE(wh.SetWindowPlacement(a, wp));
    EXPECT_TRUE(a->isMaximized());
    pad::TWindowPlacement back;
    wh.GetWindowPlacement(a, back);
    EXPECT_EQ(back.showCmd, 3);
    EXPECT_EQ(back.rcNormalPosition, (gfx::Rect{50, 60, 250, 160}));

    frameOf(a)->code = codeOf("600000");
    CodeData code;
    quotedata::PageData page;
    ASSERT_TRUE(wh.GetFrameCurrentPage(a, code, page));
    EXPECT_EQ(code.GetZelmCode(), "600000");
    EXPECT_EQ(page.strPageGroup, "SH");
    wh.SetFrameConfigPath(a, "V", "P");
    EXPECT_EQ(frameOf(a)->calls.back(), "dir V/P");
    // A null window must give false, not a read through the pointer.
    EXPECT_FALSE(wh.GetFrameCurrentPage(nullptr, code, page));

    // Freed after the running event, from anywhere.
    windows.back().release();
    site.windows.clear();
    QPointer<TFormComposite> alive(a);
    // FreeWindow only schedules the delete, so the pointer stays valid until the deferred deletes
    // are delivered.
    wh.FreeWindow(a);
    EXPECT_TRUE(alive);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
}

// A window closed by its close button goes at a deferred delete; the
// manager's active pad window, which the next broadcast restores and
// focuses, must not point at it then.
TEST_F(Composites, AFreedWindowIsNoLongerTheActiveOne) {
    add("1", 3);
    TFormComposite* b = add("2", 3);
    host.SetActiveHQForm(b);
    // Erasing the owner deletes the first window at once. Its destruction may clear the active
    // form only if that is the window itself, so b has to stay.
    windows.erase(windows.begin());  // another window: nothing changes
    site.windows.erase(site.windows.begin());
    EXPECT_EQ(host.active, b);
    QPointer<TFormComposite> gone(b);
    windows.back().release();
    site.windows.clear();
    b->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(gone);
    // The host keeps a plain pointer that Qt does not reset, unlike the QPointer, so the dying
    // window has to clear it.
    EXPECT_EQ(host.active, nullptr);
}

TEST_F(Composites, PictureOfAComponentWindow) {
    TFormComposite* a = add("2", 3, {0, 0, 380, 140});
    frameOf(a)->code = codeOf("600000");
    a->RefreshCaption();
    // grab() renders the widget tree straight into a pixmap, so the caption must be refreshed
    // before it. The width equals 380 at a device pixel ratio of 1.
    const QImage image = a->grab().toImage();
    const auto out = testkit::binDir().parent_path() / "pad_ui_component_window.png";
    ASSERT_TRUE(image.save(QString::fromStdString(out.string())));
    EXPECT_EQ(image.width(), 380);
}

}  // namespace
}  // namespace pad::ui
