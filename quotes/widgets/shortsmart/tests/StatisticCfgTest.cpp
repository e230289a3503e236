// The statistics settings dialog: one check box per definition, the
// given ids checked, the menu's all / none / inverse, OK and Cancel.

#include "quotedata/uAlertEventManager.h"
#include "quotes/widgets/shortsmart/ufrmStatisticShortSmartCfg.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"

#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <fstream>

#include <gtest/gtest.h>

namespace quotes::widgets::shortsmart {
namespace {

// Three definitions, 11, 12 and 13, in this order. The dialog lists them the same way, so row 1 is
// id 12.
struct CfgDialog : ::testing::Test {
    quotedata::TAlertEventManager events;
    testkit::TempDir dir;
    void SetUp() override {
        std::ofstream(dir.path() / "AlertEvent.xml")
            << R"(<root><event id="11" description="a"/><event id="12" description="b"/>
                 <event id="13" description="c"/></root>)";
        events.AnalysisInfo(dir.path() / "AlertEvent.xml");
    }
};

TEST_F(CfgDialog, ChecksTheGivenIdsAndReadsBackInListOrder) {
    TfrmStatisticShortSmartCfg dlg(nullptr, &events);
    // The given order is not kept: the answer follows the rows, so 13,11 comes back as 11,13. Id
    // 99 has no row to check and drops out.
    dlg.SetAlertEventIDs("13,11,99");
    ASSERT_EQ(dlg.chklstItems->count(), 3);
    EXPECT_EQ(dlg.AlertEventIDs(), "11,13");
    dlg.N3Click();
    EXPECT_EQ(dlg.AlertEventIDs(), "12");
    dlg.N1Click();
    EXPECT_EQ(dlg.AlertEventIDs(), "11,12,13");
    dlg.N2Click();
    EXPECT_EQ(dlg.AlertEventIDs(), "");
}

TEST_F(CfgDialog, OkAnswersTheChoiceAndCancelNothing) {
    // The timer is set before the call because ShowStatisticShortSmartCfg does not return until
    // the dialog ends. It fires inside the dialog's own event loop and finds the dialog as the
    // active modal widget.
    QTimer::singleShot(0, [] {
        auto* dlg = dynamic_cast<TfrmStatisticShortSmartCfg*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dlg);
        dlg->chklstItems->item(1)->setCheckState(Qt::Checked);
        QTest::mouseClick(dlg->rzbtbtnOK, Qt::LeftButton);
    });
    EXPECT_EQ(ShowStatisticShortSmartCfg(nullptr, "11", &events), std::optional<std::string>("11,12"));

    QTimer::singleShot(0, [] {
        auto* dlg = dynamic_cast<TfrmStatisticShortSmartCfg*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dlg);
        QTest::mouseClick(dlg->rzbtbtnCancel, Qt::LeftButton);
    });
    EXPECT_FALSE(ShowStatisticShortSmartCfg(nullptr, "11", &events));
    // Without a manager the call answers before any dialog is made, so no timer is needed to close
    // one.
    EXPECT_FALSE(ShowStatisticShortSmartCfg(nullptr, "11", nullptr));
}

// The list's menu opens without a loop; its items work while the dialog
// lives, and the dialog freed while it is open takes the menu with it, once.
TEST_F(CfgDialog, TheMenuWorksAndGoesWithItsDialog) {
    QPointer<TfrmStatisticShortSmartCfg> dlg = new TfrmStatisticShortSmartCfg(nullptr, &events);
    dlg->show();
    const auto open = [&] {
        // Emits the signal itself instead of simulating a right click, then waits until the popup
        // is active. The wait uses EXPECT_TRUE since an ASSERT cannot stand in a lambda that
        // returns a value.
        Q_EMIT dlg->chklstItems->customContextMenuRequested(QPoint(5, 5));
        QMenu* menu = nullptr;
        EXPECT_TRUE(testkit::waitFor([&] {
            QApplication::processEvents();
            return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr;
        }));
        return menu;
    };
    QMenu* menu = open();
    ASSERT_TRUE(menu);
    menu->actions().at(0)->trigger();
    EXPECT_EQ(dlg->AlertEventIDs(), "11,12,13") << "all";
    menu->close();

    // A QPointer turns null when its object is destroyed, so the check after the deletion never
    // touches the freed menu.
    QPointer<QMenu> second = open();
    ASSERT_TRUE(second);
    delete dlg.data();
    QApplication::processEvents();
    EXPECT_FALSE(second);
}

}  // namespace
}  // namespace quotes::widgets::shortsmart
