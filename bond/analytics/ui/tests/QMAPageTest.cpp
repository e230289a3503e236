// The quote-depth page: its tool buttons, the tabs' modules made once on
// first use, and the main frame's handlers reaching modules made before and
// after.

#include <gtest/gtest.h>

#include <QTabWidget>

#include "bond/analytics/ui/tests/CBAUiKit.h"
#include "bond/analytics/ui/ufrmQMAGlobalMainPage.h"
#include "bond/analytics/ui/ufrmQMAQueryFrame.h"

namespace bond::analytics::ui::test {
namespace {

using base::ui::TfrmB1BaseFrame;

// Owns the page of each test so that it can be freed at the right moment in the teardown.
struct QMAPage : CBAFixture {
    std::unique_ptr<TfrmQMAGlobalMainPage> page;
    void TearDown() override {
        // The page's environment holds plain pointers to the fixture's context and clock, so it
        // has to go before the base teardown takes those away.
        page.reset();
        CBAFixture::TearDown();
    }
};

TEST_F(QMAPage, SixToolButtonsWithTheQuoteDepthPressed) {
    page = std::make_unique<TfrmQMAGlobalMainPage>(nullptr, CBAEnv());
    EXPECT_EQ(page->windowTitle().toStdString(), "债券报价深度分析");
    ASSERT_EQ(page->GetToolButtonCount(), 6);
    std::vector<int> commands;
    for (int i = 0; i < 6; ++i)
        commands.push_back(page->GetToolButton(i)->FID);
    EXPECT_EQ(commands, (std::vector<int>{3001, 3006, 3005, 3003, 3002, 1}));
    EXPECT_EQ(page->GetToolButton(3)->FNameEN, "SITICO");
    // An index past the last button gives null and no error.
    EXPECT_EQ(page->GetToolButton(6), nullptr) << "the lending quotes are not shown";
}

TEST_F(QMAPage, TabsMakeTheirModulesOnceAndHandlersReachThem) {
    page = std::make_unique<TfrmQMAGlobalMainPage>(nullptr, CBAEnv());
    TfrmQMAMainFrame& main = *page->MainFrame();
    EXPECT_EQ(main.pgeMain->tabText(0).toStdString(), "债券报价深度分析");
    EXPECT_EQ(main.pgeMain->tabText(1).toStdString(), "机构报价深度分析");
    TfrmQMABaseFrame* bond = main.GetModule("BondAnalyse");
    ASSERT_TRUE(bond) << "the first tab's module comes with the page";
    EXPECT_EQ(bond->objectName().toStdString(), "frmQMAQMABondAnalyse");
    EXPECT_EQ(bond->ModuleName, "QMA");
    EXPECT_EQ(bond->parentWidget(), main.tsBondAnalyse);
    // Asking for a module does not make it: the second tab's stays null until its tab is opened
    // below. An unknown name gives null as well.
    EXPECT_FALSE(main.GetModule("Institution"));
    EXPECT_FALSE(main.GetModule("NoSuchModule"));

    // A handler set now reaches the made module; the next module gets it when made.
    int entered = 0;
    std::vector<std::string> changed;
    main.SetOnEditEnter([&](TfrmB1BaseFrame&) { ++entered; });
    main.SetOnZelmCodeChanged([&](QObject*, const std::string& ACode) { changed.push_back(ACode); });
    // Calls the handler stored in the module. The count shows that the main frame passed its own
    // handler on to a module made earlier.
    bond->OnEditEnter(*bond);
    EXPECT_EQ(entered, 1);

    // Opening the tab makes its module during this call, so no pumping is needed before the
    // lookup.
    main.pgeMain->setCurrentIndex(1);
    TfrmQMABaseFrame* institution = main.GetModule("Institution");
    ASSERT_TRUE(institution);
    EXPECT_EQ(institution->parentWidget(), main.tsInstitution);
    institution->OnEditEnter(*institution);
    EXPECT_EQ(entered, 2);
    // Setting the code once must report it once; a handler attached twice would leave two entries.
    institution->SetZelmCode("010107.IB");
    EXPECT_EQ(changed, (std::vector<std::string>{"010107.IB"}));

    // Back and forth: the same frames.
    main.pgeMain->setCurrentIndex(0);
    main.pgeMain->setCurrentIndex(1);
    EXPECT_EQ(main.GetModule("Institution"), institution);
    EXPECT_EQ(main.GetModule("BondAnalyse"), bond);
    // The lookups above would not notice a second frame made on the way back and left under the
    // tab. Counting the tab's direct children does.
    EXPECT_EQ(main.tsInstitution->findChildren<TfrmQMAQueryFrame*>(Qt::FindDirectChildrenOnly).size(), 1u);
}

TEST_F(QMAPage, EnglishTabs) {
    // Set before the page is built, since the titles are read straight after construction.
    context->configuration->locale = "ENU";
    page = std::make_unique<TfrmQMAGlobalMainPage>(nullptr, CBAEnv());
    EXPECT_EQ(page->MainFrame()->pgeMain->tabText(0).toStdString(), "BondAnalyse");
    EXPECT_EQ(page->MainFrame()->pgeMain->tabText(1).toStdString(), "InstitutionAnalyse");
}

}  // namespace
}  // namespace bond::analytics::ui::test
