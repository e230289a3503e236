// The hint window's page through the browser library, offscreen, with the
// library's fake engine.

#include "pagrhost/fake/FakeEngine.h"
#include "widgets/hint/PagrRestrictedBrowser.h"
#include "widgets/hint/ufrmHint.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <cstdlib>

namespace widgets::test {
namespace {

// The keys that reach a widget.
class KeyRecorder : public QObject {
public:
    std::vector<int> keys;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress)
            keys.push_back(static_cast<QKeyEvent*>(e)->key());
        return false;
    }
};

TEST(PagrRestrictedBrowser, AfterStartUpAHintPageOpensInTheBrowserLibrarysView) {
    setenv("TARSK_PAGR_ENGINE", "libPagrhostFakeEngine.so", 1);
    registerStartupRestrictedBrowser();
    std::vector<pagrhost::FakeView*>& views = PagrFakeEngine()->views;
    {
        TFormHint hint;
        hint.Form()->show();
        hint.SetURL("https://news.example/1");
        ASSERT_NE(hint.WebBrowser(), nullptr);
        ASSERT_EQ(views.size(), 1u);
        pagrhost::FakeView* view = views.back();
        ASSERT_EQ(view->loads.size(), 1u);
        EXPECT_EQ(view->loads[0].url, u"https://news.example/1");
        EXPECT_FALSE(view->contextMenuFlag);  // the standard menu only where the engine's rule allows it
        EXPECT_TRUE(view->restricted);        // no history, no cache, menus over selections and links
        QWidget* w = hint.WebBrowser()->Widget();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(hint.Form()->isAncestorOf(w));
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(w->acceptDrops());

        // F5 inside the page never reaches it; other keys do.
        KeyRecorder keys;
        view->widget()->installEventFilter(&keys);
        QTest::keyClick(view->widget(), Qt::Key_F5);
        QTest::keyClick(view->widget(), Qt::Key_F6);
        EXPECT_EQ(keys.keys, std::vector<int>{Qt::Key_F6});
        view->widget()->removeEventFilter(&keys);

        // The next page reuses the view; closing stops it.
        hint.SetURL("https://news.example/2");
        EXPECT_EQ(views.size(), 1u);
        EXPECT_EQ(view->loads.size(), 2u);
        hint.Close();
    }
    // The view went with its hint window.
    EXPECT_TRUE(views.empty());
    SetRestrictedBrowserFactory(nullptr);
}

}  // namespace
}  // namespace widgets::test
