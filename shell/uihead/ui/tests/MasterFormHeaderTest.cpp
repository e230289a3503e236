// The header as a master form wears it: the menu bar's menus as header
// buttons, the root menu's tool items on the user toolbar, and the header's
// buttons acting on the form.
#include "shell/ui/tests/FormsFixture.h"
#include "shell/ui/uMasterForm.h"
#include "shell/uihead/ui/uZrDM.h"
#include "shell/uihead/ui/uZrUIHeader.h"
#include "shell/uihead/ui/uZrUserToolBar.h"
#include "testkit/TimeScale.h"

#include <QImage>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class MasterFormHeaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        TMasterForm::ResetNumbering();
        host.menu = std::make_unique<TMbMenu>(TMbMenuItem{0, mtMenuItem, atCommand, "ROOT", "ROOT", ' ', ""});
        auto quotes = std::make_unique<TMbMenu>(TMbMenuItem{0, mtMenuItem, atCommand, "行情", "Quotes", 'Q', ""});
        quotes->AddSubMenu(
            std::make_unique<TMbMenu>(TMbMenuItem{5001, mtMenuItem, atCommand, "沪深", "China", ' ', ""}));
        host.menu->AddSubMenu(std::move(quotes));
        host.menu->AddSubMenu(
            std::make_unique<TMbMenu>(TMbMenuItem{0, mtMenuItem, atCommand, "窗口", "Window", 'W', ""}));
        for (int i = 0; i < 3; ++i) {
            auto tool = std::make_unique<TMbToolItem>();
            tool->FID = 2001 + i;
            tool->FNameCN = "工具" + std::to_string(i + 1);
            host.menu->AddTool(std::move(tool));
        }
    }

    formstest::Host host;
};

}  // namespace

TEST_F(MasterFormHeaderTest, TheFormWearsTheHeader) {
    TMasterForm* form = host.Open();
    form->resize(1200, 700);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->UIHeader->width() == 1200; },
                                int(testkit::scaled(std::chrono::seconds(5)).count())));
    TZrUIHeader* header = form->UIHeader;
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->height(), 38);
    EXPECT_EQ(header->y(), 0);
    // The menus: the menu bar keeps them (and their keys), the header shows them.
    EXPECT_EQ(form->MainMenu1->height(), 0);
    ASSERT_EQ(header->MainMenu()->Buttons().size(), 2u);
    EXPECT_EQ(header->MainMenu()->Buttons()[0].Caption, "行情(Q)");
    // The root menu's tools on the user toolbar; a click runs the command.
    ASSERT_EQ(header->UserToolBar()->UserButtons().size(), 3u);
    EXPECT_EQ(header->UserToolBar()->VisibleCount(), 3);
    QTest::mouseClick(header->UserToolBar(), Qt::LeftButton, {}, QPoint(39 + 19, 19));
    ASSERT_FALSE(host.commands->runs.empty());
    EXPECT_EQ(host.commands->runs.back(), "id:2002");
    // Role "S": no create-monitor button.
    EXPECT_EQ(header->ToolBarPanel()->width(), 166);

    // The home button runs command 900; backward steps back.
    TZrAppToolBar* app = header->AppToolBar();
    QTest::mouseClick(app, Qt::LeftButton, {}, app->ButtonRect(TZrAppToolBar::btnHome).center());
    EXPECT_EQ(host.commands->runs.back(), "id:900");
    QTest::mouseClick(app, Qt::LeftButton, {}, app->ButtonRect(TZrAppToolBar::btnBackward).center());
    EXPECT_EQ(host.commands->runs.back(), "prior");

    // A look at the whole form when asked for (TARSK_SCREENSHOT=<file.png>).
    if (const char* file = std::getenv("TARSK_SCREENSHOT"))
        form->grab().save(file);

    // The toolbar's profile goes to the user's file for this monitor.
    EXPECT_EQ(header->UserToolBar()->ProfileFileName(), host.MultiMonitors().ToolBarConfigFileName("u1"));

    // Full screen hides the header; leaving it brings it back.
    form->ApplyFullScreen(true);
    EXPECT_TRUE(header->isHidden());
    form->ApplyFullScreen(false);
    EXPECT_FALSE(header->isHidden());
}
