// The frame's one hint window, offscreen: made and freed with the frame's
// window, placed at screen rectangles, filled with texts or pages (through a
// stand-in browser view), and closed only by the widget that showed it; and
// the frame window's own hint, a tip at the mouse.

#include "testkit/WaitFor.h"
#include "widgets/frame/tests/FrameTestKit.h"
#include "widgets/framewin/FrameHint.h"
#include "widgets/framewin/FrameWindow.h"
#include "widgets/hint/ufrmHint.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QToolTip>
#include <QWidget>

#include <gtest/gtest.h>

namespace widgets::test {
namespace {

// The browser library's stand-in: a plain widget that records what it is told.
class RecordingView : public IRestrictedBrowserView {
public:
    RecordingView(QWidget* parent, std::vector<std::string>& log) : w_(new QWidget(parent)), log_(log) {}
    QWidget* Widget() override { return w_; }
    void Navigate(const std::string& url, std::uint32_t flags) override {
        log_.push_back(url + "|" + std::to_string(flags));
    }
    void Stop() override { log_.push_back("stop"); }

private:
    QWidget* w_;
    std::vector<std::string>& log_;
};

struct FrameHintBoard : ::testing::Test {
    TestFrame frame;
    std::vector<std::string> browser;

    void SetUp() override {
        SetRestrictedBrowserFactory(
            [this](QWidget* parent) { return std::make_unique<RecordingView>(parent, browser); });
    }
    void TearDown() override { SetRestrictedBrowserFactory(nullptr); }
};

TEST_F(FrameHintBoard, OnlyAFrameWithAWindowHasOneAndItGoesWithTheWindow) {
    EXPECT_EQ(frame.FrameHint(), nullptr);
    EXPECT_FALSE(frame.CloseHintOf(this));
    TestHost host(100, 100, true);
    frame.AttachHost(&host);
    EXPECT_EQ(frame.FrameHint(), nullptr);  // a host that makes none
    frame.AttachHost(nullptr);
    {
        TFrameWindow window(frame);
        IFrameHint* hint = frame.FrameHint();
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(frame.FrameHint(), hint);  // one per frame, reused
        EXPECT_FALSE(hint->IsShown());
        hint->ShowAt({10, 20, 260, 110}, "a", this);
        EXPECT_TRUE(frame.HintShownBy(this));
    }
    EXPECT_EQ(frame.FrameHint(), nullptr);
    EXPECT_FALSE(frame.HintShownBy(this));
}

TEST_F(FrameHintBoard, TextsAndPagesAtTheirRectanglesClosedByWhoShowedThem) {
    TFrameWindow window(frame);
    auto& hint = static_cast<TFrameHint&>(*frame.FrameHint());
    QWidget* form = hint.Form().Form();
    const int a = 0, b = 0;  // two widgets

    hint.ShowAt({10, 20, 260, 110}, "a;;b;", &a);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->geometry(), QRect(10, 20, 250, 90));
    ASSERT_NE(hint.Form().RichEdit(), nullptr);
    EXPECT_EQ(hint.Form().RichEdit()->toPlainText(), "a\nb\n");
    EXPECT_EQ(hint.Owner(), &a);
    // Another widget's close leaves the hint up; its owner's closes it.
    EXPECT_FALSE(frame.CloseHintOf(&b));
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(frame.CloseHintOf(&a));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(hint.Owner(), nullptr);
    EXPECT_FALSE(frame.CloseHintOf(&a));

    // A page replaces the text in the same window; closing stops the page.
    hint.ShowPageAt({300, 40, 600, 240}, "http://info.example/f10.aspx?code=600000.SH", &b);
    EXPECT_TRUE(frame.HintShownBy(&b));
    EXPECT_FALSE(frame.HintShownBy(&a));
    EXPECT_EQ(form->geometry(), QRect(300, 40, 300, 200));
    ASSERT_NE(hint.Form().WebBrowser(), nullptr);
    EXPECT_TRUE(hint.Form().WebBrowser()->Widget()->isVisible());
    EXPECT_FALSE(hint.Form().RichEdit()->isVisible());
    // A text shown over the page by the other widget makes it the owner.
    hint.ShowAt({0, 0, 100, 50}, "c", &a);
    EXPECT_FALSE(hint.Form().WebBrowser()->Widget()->isVisibleTo(form));
    EXPECT_FALSE(frame.CloseHintOf(&b));
    hint.Close();
    EXPECT_FALSE(hint.IsShown());
    EXPECT_EQ(browser, (std::vector<std::string>{"http://info.example/f10.aspx?code=600000.SH|30", "stop"}));
}

TEST(FrameWindowHint, TheFramesHintShowsAsATipWhileSwitchedOn) {
    TGraphicsFrame frame;
    frame.SetShowHint(true);  // no window: nothing to show, nothing breaks
    frame.SetShowHint(false);
    TFrameWindow window(frame);
    window.resize(200, 100);
    window.show();
    QApplication::processEvents();
    frame.SetHintText("前一个板块");
    EXPECT_FALSE(QToolTip::isVisible());
    frame.SetShowHint(true);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QString::fromUtf8("前一个板块"));
    // A new text while it shows replaces the shown one.
    frame.SetHintText("后一个板块");
    EXPECT_EQ(QToolTip::text(), QString::fromUtf8("后一个板块"));
    frame.SetShowHint(false);
    EXPECT_TRUE(testkit::waitFor([] {
        QApplication::processEvents();
        return !QToolTip::isVisible();
    }));
}

}  // namespace
}  // namespace widgets::test
