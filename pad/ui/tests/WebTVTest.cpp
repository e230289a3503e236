// The web video window with a recording browser and with the browser
// library over its test engine: the splash until a document with a body
// completes, the trim script run per document, and a navigation on every
// show. (No real web engine runs offscreen here; the trim rules themselves
// are tested over element trees in the pad's tests.)

#include "core/url/UrlMgr.h"
#include "pad/WebVideoTrim.h"
#include "pad/ui/FormCompositeWebTV.h"
#include "pad/ui/PagrVideoBrowser.h"
#include "pagrhost/fake/FakeEngine.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"

#include "platform/text/Text.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

namespace pad::ui {
namespace {

class Browser : public IWebVideoBrowser {
public:
    explicit Browser(QWidget* parent, std::vector<std::string>* log) : log_(log) { w_ = new QWidget(parent); }
    QWidget* Widget() override { return w_; }
    void Navigate(const std::string& url) override { log_->push_back("go " + url); }
    void RunScript(const std::string& script) override { log_->push_back(script); }

private:
    std::vector<std::string>* log_;
    QWidget* w_;
};

struct WebTV : ::testing::Test {
    testkit::TempDir tmp{"webtv"};
    std::vector<std::string> log;
    void SetUp() override {
        SetWebVideoBrowserFactory([this](QWidget* parent) { return std::make_unique<Browser>(parent, &log); });
    }
    void TearDown() override { SetWebVideoBrowserFactory({}); }
};

TEST_F(WebTV, EveryShowNavigatesAndTheFirstCompleteBodyEndsTheSplash) {
    core::TURLMgr urls(tmp.write(
        "UrlFactory.xml", "<Root><UrlItem name=\"WebTV\"><URL>https://video.example/live</URL></UrlItem></Root>"));
    auto* w = TfrmSkinBaseForm::Make<TfrmCompositeWebTV>(PadWindowLink{"S", "V", "P", "WebTV", "1"}, nullptr, &urls);
    ASSERT_NE(w->Browser(), nullptr);
    EXPECT_EQ(w->Browser()->Widget()->geometry(), QRect(-900, -900, 0, 0));
    w->show();
    w->hide();
    w->show();
    const std::vector<std::string> twice{"go https://video.example/live", "go https://video.example/live"};
    EXPECT_EQ(log, twice);
    // A document without a body changes nothing.
    w->Browser()->OnDocumentComplete(false);
    EXPECT_TRUE(w->Splash()->isVisibleTo(w));
    w->Browser()->OnDocumentComplete(true);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log.back(), WebVideoTrimScript());
    EXPECT_FALSE(w->Splash()->isVisibleTo(w));
    EXPECT_EQ(w->Browser()->Widget()->size(), w->ClientArea()->size());
    w->hide();
    w->show();
    EXPECT_FALSE(w->Splash()->isVisibleTo(w));  // the splash does not come back
    delete w;
}

TEST_F(WebTV, WithoutTheUrlItemTheSplashStays) {
    core::TURLMgr urls(tmp.write("UrlFactory.xml",
                                 "<Root><UrlItem name=\"Other\"><URL>https://video.example/</URL></UrlItem></Root>"));
    auto* w = TfrmSkinBaseForm::Make<TfrmCompositeWebTV>(PadWindowLink{"S", "V", "P", "WebTV", "1"}, nullptr, &urls);
    w->show();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(w->Splash()->isVisibleTo(w));
    EXPECT_EQ(w->Frame(), nullptr);
    delete w;
}

TEST(WebTVOverTheBrowserLibrary, TheCompletedFrameIsProbedForABodyAndTrimmed) {
    setenv("TARSK_PAGR_ENGINE", "libPagrhostFakeEngine.so", 1);
    SetWebVideoBrowserFactory(MakePagrVideoBrowser);
    testkit::TempDir tmp{"webtv"};
    core::TURLMgr urls(tmp.write(
        "UrlFactory.xml", "<Root><UrlItem name=\"WebTV\"><URL>https://video.example/live</URL></UrlItem></Root>"));
    auto* w = TfrmSkinBaseForm::Make<TfrmCompositeWebTV>(PadWindowLink{"S", "V", "P", "WebTV", "1"}, nullptr, &urls);
    ASSERT_NE(w->Browser(), nullptr);
    ASSERT_FALSE(PagrFakeEngine()->views.empty());
    pagrhost::FakeView* view = PagrFakeEngine()->views.back();
    w->show();
    ASSERT_FALSE(view->loads.empty());
    EXPECT_EQ(view->loads.back().url, u"https://video.example/live");

    // A document without a body: probed, nothing trimmed, the splash stays.
    view->scriptAnswer = "false";
    view->raiseDocumentComplete(u"", u"https://video.example/live", u"");
    ASSERT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents();
        return view->scripts.size() == 1;
    }));
    QApplication::processEvents();
    EXPECT_TRUE(w->Splash()->isVisibleTo(w));
    view->scriptAnswer = "true";
    view->raiseDocumentComplete(u"", u"https://video.example/live", u"");
    ASSERT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents();
        return !w->Splash()->isVisibleTo(w);
    }));
    ASSERT_EQ(view->scripts.size(), 3u);
    EXPECT_EQ(view->scripts.back(), platform::text::utf8ToUtf16(WebVideoTrimScript()));
    delete w;
    SetWebVideoBrowserFactory({});
}

}  // namespace
}  // namespace pad::ui
