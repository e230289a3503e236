// After the start-up list, offscreen: a hint window's page opens in the
// browser library's view (its fake engine here), and a page frame's F9
// "activate" brings the master page's window to the front.

#include "app/StartupList.h"
#include "core/contracts/tests/ContractFakes.h"
#include "testkit/WaitFor.h"
#include "widgets/hint/ufrmHint.h"
#include "widgets/pageframe/FrameContextServices.h"
#include "widgets/pageframe/GraphicsFrameEx.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <cstdlib>

namespace {

// The master page is a panel inside the main window.
class WindowContext : public zrfakes::Context {
public:
    ZrHandle GetMasterPageHandle() override { return handle; }
    ZrHandle handle = 0;
};

bool becomesActive(QWidget* w) {
    return testkit::waitFor([w] {
        QApplication::processEvents();
        return QApplication::activeWindow() == w;
    });
}

TEST(StartupWindowServices, HintPagesAndTheMainWindowAreReachedAfterStartUp) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("TARSK_PAGR_ENGINE", "libPagrhostFakeEngine.so", 1);
    int argc = 1;
    char name[] = "app_tests";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    registerStartupTarsk();

    {
        widgets::TFormHint hint;
        hint.SetURL("https://news.example/1");
        ASSERT_NE(hint.WebBrowser(), nullptr);
        EXPECT_NE(hint.WebBrowser()->Widget(), nullptr);
    }

    QWidget mainWindow;
    auto* masterPage = new QWidget(&mainWindow);
    QWidget other;
    for (QWidget* w : {&mainWindow, &other}) {
        w->resize(200, 100);
        w->show();
    }
    other.activateWindow();
    ASSERT_TRUE(becomesActive(&other));
    auto context = zrMake<WindowContext>();
    context->handle = reinterpret_cast<ZrHandle>(masterPage);
    widgets::TGraphicsFrameEx frame;
    widgets::WireContextServices(frame, context);
    frame.DoHQCommand("HQCMD_F9", {ZrVariant(std::string("activate"))});
    EXPECT_TRUE(becomesActive(&mainWindow));
}

}  // namespace
