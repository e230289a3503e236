// The information page, its sheets and side bars offscreen, on the shipped
// configuration (no messaging client: requests go nowhere, the sheets' own
// state is what the tests read).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "core/contracts/ICache.h"
#include "core/contracts/ISession.h"
#include "news/ii/pages/uZrIIGlobalManager.h"
#include "news/ii/pages/uZrIISheetManager.h"
#include "news/ii/pages/ufrmIIFavorite.h"
#include "news/ii/pages/ufrmIIReportAdvSearch.h"
#include "news/ii/pages/ufrmIISheet.h"
#include "news/ii/pages/ufrmIISideBar.h"
#include "news/ii/pages/ufrmIIUserTopicManager.h"
#include "news/ii/pages/ufrmTopNews.h"
#include "news/ii/uZrIIConfig.h"
#include "news/ii/uZrIIFavorite.h"
#include "news/ii/uZrIIInstanceManager.h"
#include "news/ii/uZrIISheetRules.h"
#include "news/ii/uZrIITheme.h"
#include "news/ii/uZrIITopic.h"
#include "news/ii/uZrIIUserConfig.h"
#include "news/ii/ui/dmIIMain.h"
#include "news/ii/ui/uZrIIGrid.h"
#include "news/ii/ui/ufrmIIBrowser.h"
#include "news/ui/uZrFinaUiHooks.h"
#include "platform/gfx/RecordingCanvas.h"
#include "testkit/Paths.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"

#include <QListWidget>
#include <QTreeWidget>

namespace news::ii {
namespace {

// Each test gets a fresh manager on the shipped configuration and an empty user folder. Message
// boxes, questions and input boxes are replaced by lambdas that record the text and return the
// answer or input set by the test, so no dialog blocks. Open runs a command as a user would, and
// the tests then read the sheets through Frame and Sheets.
class IIPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager = std::make_unique<TZrIIGlobalManager>();
        manager->EtcFolder = testkit::sourceDir() / "etc";
        manager->UserFolder = user.path();
        // The hooks are shared by the whole process and the lambdas below hold this fixture's
        // address, so TearDown has to reset them before the fixture is gone.
        news::ui::TZrFinaUiHooks& hooks = news::ui::FinaUiHooks();
        hooks.MessageBox = [this](QWidget*, const std::string& AText, const std::string&, news::ui::TZrBoxKind) {
            messages.push_back(AText);
        };
        hooks.Question = [this](QWidget*, const std::string& AText, const std::string&) {
            questions.push_back(AText);
            return answer;
        };
        // While a test has not set input, the box returns an empty optional and not an empty
        // string; the two are different answers.
        hooks.InputBox = [this](QWidget*, const std::string&, const std::string&,
                                const std::string&) -> std::optional<std::string> { return input; };
        manager->Env().Audit = [this](const std::string& AID) { audits.push_back(AID); };
        manager->Env().SetEditing = [this](bool AOn) { editing.push_back(AOn); };
    }
    void TearDown() override {
        // The manager goes before the hooks are reset, so a message raised while the pages are
        // taken down still lands in the fixture's lists.
        manager.reset();
        news::ui::ResetFinaUiHooks();
    }

    TfrmIIMainFrame& Frame() { return manager->MainForm()->MainFrame(); }
    TZrIISheetManager& Sheets() { return Frame().SheetManager(); }
    void Open(const std::string& ACommand) {
        manager->DoCommand(ACommand, "");
        // Runs the events the command posted, so that sizes and focus are up to date when the test
        // reads them.
        QApplication::processEvents();
    }

    // Declared before the manager, so the folder is removed only after the manager that uses it is
    // gone.
    testkit::TempDir user;
    std::unique_ptr<TZrIIGlobalManager> manager;
    std::vector<std::string> messages, questions;
    // Questions are confirmed by default; a test that wants a refusal sets this to false first.
    bool answer = true;
    std::optional<std::string> input;
    std::vector<std::string> audits;
    std::vector<bool> editing;
};

TEST_F(IIPagesTest, FifteenToolButtonsInTheirOrderWithoutTheSearchButton) {
    Open("NEWSBETA");
    TfrmIIGlobalMainPage* page = manager->MainForm();
    ASSERT_TRUE(page);
    ASSERT_EQ(page->GetToolButtonCount(), 15);
    std::vector<std::int32_t> ids;
    for (int i = 0; i < 15; ++i) {
        const PMbToolItem item = page->GetToolButton(i);
        ASSERT_TRUE(item);
        // Buttons sit at the even positions and separators at the odd ones: 15 items are 8 buttons
        // with 7 separators between them.
        EXPECT_EQ(item->FToolType == ttSeperator, i % 2 == 1) << i;
        if (i % 2 == 0)
            ids.push_back(item->FID);
    }
    EXPECT_EQ(ids, (std::vector<std::int32_t>{8520, 8524, 8528, 8522, 8523, 8521, 8527, 8525}));
    // An index just past the end or below zero gives an empty item and does not fail.
    EXPECT_FALSE(page->GetToolButton(15));
    EXPECT_FALSE(page->GetToolButton(-1));
    EXPECT_EQ(page->GetToolButtonDownIndex(), 0);
    // Without the developer's marker the diagnostic button stays hidden.
    EXPECT_FALSE(Frame().DiagnosticPanel()->isVisibleTo(&Frame()));
    // The same page again, another button pressed; a lower-case name
    // presses the button but opens nothing (the configuration's names match
    // exactly).
    Open("TOPBETA");
    EXPECT_EQ(manager->MainForm(), page);
    // The index counts separators too: 12 is the seventh button, whose id in the list above is
    // 8527.
    EXPECT_EQ(page->GetToolButtonDownIndex(), 12);
    const std::size_t before = audits.size();
    // The button and the sheet are decided separately: the pressed button moves back to 0, yet the
    // call returns false and no audit record is written.
    EXPECT_FALSE(page->DoCommandString("newsbeta", ""));
    EXPECT_EQ(page->GetToolButtonDownIndex(), 0);
    EXPECT_EQ(audits.size(), before);
}

// Made without the fixture, because only the manager's context is tested and no page is opened.
TEST(IIGlobalManager, ASecondInitKeepsTheFirstContext) {
    TZrIIGlobalManager manager;
    EXPECT_FALSE(manager.Inited());
    // Only kept, never used here.
    auto* first = reinterpret_cast<IZrContext*>(std::uintptr_t{0x10});
    auto* second = reinterpret_cast<IZrContext*>(std::uintptr_t{0x20});
    manager.Init(first);
    manager.Init(second);
    EXPECT_TRUE(manager.Inited());
    EXPECT_EQ(manager.Context(), first);
    // The made-up address is taken out again before the manager is destroyed, so its teardown
    // cannot use it as an object.
    manager.Env().Context = nullptr;
}

TEST_F(IIPagesTest, AuditRecordsCarryTheFunctionIdAndAnOtherEntryOpensNothing) {
    // Initialised with a null context: the record below still arrives, because it goes through the
    // Audit hook.
    manager->Init(nullptr);
    Open("NEWSBETA");
    EXPECT_EQ(audits, (std::vector<std::string>{"8520"}));
    std::string caption;
    // An entry flagged "o" (made here from the shipped one) writes nothing.
    TZrIIConfigManager& config = manager->Env().Manager->Config();
    // The favourites entry gets another command name first, so that ICOLLECTNEWS is decided by the
    // flagged entry in CommandList.
    config.FavoriteInfo.FCommand = "none";
    for (TZrIICommandInfo& c : config.CommandList)
        if (c.FCommand == "ICOLLECTNEWS")
            c.FOther = true;
    // The caption is filled in although the call returns false, so a false result alone does not
    // mean that the command is unknown.
    EXPECT_FALSE(Frame().DoCommandStr("ICOLLECTNEWS", "", caption));
    EXPECT_EQ(caption, "我的收藏");
    // Still only the record that opening NEWSBETA wrote.
    EXPECT_EQ(audits.size(), 1u);
    caption = "kept";
    // A command the configuration does not have leaves the caller's caption as it was, so a caller
    // must set it beforehand.
    EXPECT_FALSE(Frame().DoCommandStr("NOSUCH", "", caption));
    EXPECT_EQ(caption, "kept");
}

TEST_F(IIPagesTest, OneDockedSheetOpensItsSideBarAndAReplacementKeepsTheCount) {
    Open("NEWSBETA");
    // The page is made wide before the side bar is measured, since the sheet and its panel take
    // their widths from it.
    manager->MainForm()->resize(1200, 700);
    QApplication::processEvents();
    ASSERT_EQ(Sheets().Count(), 1);
    TfrmIIBaseSheet* news = Sheets().GetNormalSheet(0);
    ASSERT_TRUE(dynamic_cast<TfrmIISheet*>(news));
    EXPECT_TRUE(news->RightOpen());
    EXPECT_GE(news->RightPanel()->width(), 300);
    EXPECT_GE(news->RightWidth(), 300);
    // A single docked sheet covers the whole client panel; compare the test with two sheets, where
    // the panel is split.
    EXPECT_EQ(news->geometry(), Frame().ClientPanel()->rect());
    // Topic buttons of the command's topic; the first pressed, its condition applied.
    auto* sheet = static_cast<TfrmIISheet*>(news);
    EXPECT_GT(sheet->TopicButtonCount(), 1);
    EXPECT_TRUE(sheet->TopicButton(0)->isChecked());
    // The condition comes from the pressed topic button, and the model receives by push, which is
    // how a sheet starts while it is rolling.
    EXPECT_EQ(sheet->InfoGrid().Model().GetConditionValue(2003), "macro,market");
    EXPECT_EQ(sheet->InfoGrid().Model().ReceiveType, rtPush);
    // Its side bar: the subject's two bars, the hot bar with its combo box.
    ASSERT_EQ(news->SideBar()->BarList().size(), 2u);
    // isVisibleTo asks whether the box would show if the bar did, so it also works while the page
    // has not been shown.
    EXPECT_TRUE(news->SideBar()->BarList()[1].second->ComboBox()->isVisibleTo(news->SideBar()->BarList()[1].second));

    // Top news takes the news sheet's place.
    Open("TOPBETA");
    // Replacing keeps the count at one: the new sheet takes the old one's place in the list and is
    // not appended.
    ASSERT_EQ(Sheets().Count(), 1);
    EXPECT_TRUE(dynamic_cast<TfrmIITopNews*>(Sheets().GetNormalSheet(0)));
}

TEST_F(IIPagesTest, TwoDockedSheetsShareTheWidthWithTheirSideBarsClosed) {
    Open("NEWSBETA");
    manager->MainForm()->resize(1000, 700);
    QApplication::processEvents();
    // Read after the resize was processed, because the positions checked further down are worked
    // out from this width.
    const int width = Frame().ClientPanel()->width();
    // A second sheet as the floating top news leaves one: float the news
    // sheet, open top news (appended, docked), dock the news sheet back.
    TfrmIIBaseSheet* news = Sheets().GetNormalSheet(0);
    // A floating news sheet leaves no docked one behind, unlike top news, so both counts are
    // checked here.
    news->actFloatingExecute();
    EXPECT_EQ(Sheets().NormalSheetCount(), 0);
    EXPECT_EQ(Sheets().FloatingSheetCount(), 1);
    // A command replaces the sheet that is active. The focus is moved back to the main window so
    // that top news is added as a second sheet; a window system may ignore this, hence the skip
    // below.
    QApplication::setActiveWindow(manager->MainForm());
    manager->MainForm()->setFocus();
    Open("TOPBETA");
    // The floating news sheet had the focus: it was replaced, floating at its place.
    if (Sheets().NormalSheetCount() == 0) {
        ASSERT_EQ(Sheets().Count(), 1);
        EXPECT_TRUE(Sheets().Sheet(0)->FloatingForm());
        GTEST_SKIP() << "the window system kept the focus in the floating window";
    }
    ASSERT_EQ(Sheets().Count(), 2);
    // One docked and one floating: neither closes.
    Sheets().Sheet(1)->actCloseExecute();
    // Closing by the action is refused here for the floating sheet as well, so the count stays at
    // two after the events ran.
    news->actCloseExecute();
    QApplication::processEvents();
    EXPECT_EQ(Sheets().Count(), 2);
    // Closing the floating window does not free its sheet but docks it again, which makes two
    // docked sheets.
    news->FloatingForm()->close();
    QApplication::processEvents();
    ASSERT_EQ(Sheets().NormalSheetCount(), 2);
    // With a panel 1000 pixels wide the first sheet takes 0 to 499 and the second 505 to 999: half
    // the width each, with a gap of five pixels taken from the second.
    const QRect a = Sheets().GetNormalSheet(0)->geometry(), b = Sheets().GetNormalSheet(1)->geometry();
    EXPECT_EQ(a.left(), 0);
    EXPECT_EQ(a.width(), width / 2);
    EXPECT_EQ(b.left(), width / 2 + 5);
    // QRect::right() is left + width - 1, so the last pixel of the panel is width - 1 and not
    // width.
    EXPECT_EQ(b.right(), width - 1);
    // Two sheets side by side leave no room for side bars, so both are closed, although a single
    // sheet opens its own.
    EXPECT_FALSE(Sheets().GetNormalSheet(0)->RightOpen());
    EXPECT_FALSE(Sheets().GetNormalSheet(1)->RightOpen());
    // With two docked sheets either may close; with one it stays.
    Sheets().GetNormalSheet(1)->actCloseExecute();
    QApplication::processEvents();
    EXPECT_EQ(Sheets().NormalSheetCount(), 1);
    // The last docked sheet refuses to close, so the page is not left empty; the count stays at
    // one.
    Sheets().GetNormalSheet(0)->actCloseExecute();
    QApplication::processEvents();
    EXPECT_EQ(Sheets().NormalSheetCount(), 1);
}

TEST_F(IIPagesTest, OpeningOverAnActiveFloatingSheetFloatsTheNewOneInItsPlace) {
    Open("NEWSBETA");
    TfrmIIBaseSheet* news = Sheets().GetNormalSheet(0);
    news->actFloatingExecute();
    QWidget* form = news->FloatingForm();
    ASSERT_TRUE(form);
    // Both the window and the grid inside it are activated, because the sheet counts as active
    // only when the focus really reached it. Without that the test would check the docked case, so
    // it skips.
    form->activateWindow();
    QApplication::setActiveWindow(form);
    news->InfoGridView()->setFocus();
    QApplication::processEvents();
    if (!news->Active())
        GTEST_SKIP() << "the offscreen window system gave the floating window no focus";
    // The rectangle is copied before the next command, since the old sheet and its window are
    // replaced by it.
    const QRect place = form->geometry();
    Open("TOPBETA");
    ASSERT_EQ(Sheets().Count(), 1);
    TfrmIIBaseSheet* top = Sheets().Sheet(0);
    EXPECT_TRUE(dynamic_cast<TfrmIITopNews*>(top));
    ASSERT_TRUE(top->FloatingForm());
    // The new sheet gets a floating window of its own with exactly the old position and size, so
    // for the user only the contents change.
    EXPECT_EQ(top->FloatingForm()->geometry(), place);
}

TEST_F(IIPagesTest, ThreeBarsShareThreeHundredPixels) {
    TZrIIConfigManager config;
    // A small configuration of its own: one subject with three bars, so the heights can be worked
    // out by hand and do not depend on the shipped files.
    config.LoadFromText(R"(<d><fields><field id="1" name="t" cid="2007" width="100"/></fields><subjects>
      <subject type="S" fields="1"><bars>
        <bar name="a" type="normal" fields="1"/><bar name="b" type="normal" fields="1"/>
        <bar name="c" type="normal" fields="1"/>
      </bars></subject></subjects></d>)");
    ASSERT_TRUE(config.GetSubject("S"));
    TfrmIISideBar bar(nullptr, manager->Env());
    // The height is set before the bars are loaded: 300 pixels among three bars gives 100 each.
    bar.resize(200, 300);
    bar.LoadFromBarLst(config.GetSubject("S")->BarList);
    ASSERT_EQ(bar.BarList().size(), 3u);
    for (const auto& [name, b] : bar.BarList())
        EXPECT_EQ(b->height(), 100) << name;
}

TEST_F(IIPagesTest, AParentWithoutAWindowGivesNoSheet) {
    QWidget parent;
    TZrIISheetManager sheets(&parent, manager->Env());
    // Neither a parent that belongs to no information page nor a null parent gives a sheet; the
    // result is null and the caller has to check it.
    EXPECT_EQ(sheets.CreateTopNews(&parent, nullptr, false), nullptr);
    EXPECT_EQ(sheets.CreateTopNews(nullptr, nullptr, false), nullptr);
    // The refused sheets leave no empty entry in the list.
    EXPECT_EQ(sheets.Count(), 0);
}

TEST_F(IIPagesTest, FloatingTheOnlyTopNewsSheetLeavesADockedOne) {
    Open("TOPBETA");
    ASSERT_EQ(Sheets().NormalSheetCount(), 1);
    auto* top = static_cast<TfrmIITopNews*>(Sheets().GetNormalSheet(0));
    // Its first request's conditions: kind 1, period 5, order desc.
    const TZrIIGridModel& model = top->InfoGrid().Model();
    EXPECT_EQ(model.GetConditionValue(2027), "1");
    EXPECT_EQ(model.GetConditionValue(2026), "5");
    EXPECT_EQ(model.GetConditionValue(2028), "desc");
    EXPECT_EQ(model.PageNo, 1);
    // Floating the only top news sheet opens another docked one, which gives one floating and one
    // docked sheet, two in all.
    top->actFloatingExecute();
    EXPECT_EQ(Sheets().FloatingSheetCount(), 1);
    EXPECT_EQ(Sheets().NormalSheetCount(), 1);
    EXPECT_EQ(Sheets().Count(), 2);
    // Page Up on page 1 stays.
    top->btnPageUpClick();
    // The page edit and the model are checked together, because a step back must leave both at 1.
    EXPECT_EQ(top->edtPage->text(), "1");
    EXPECT_EQ(model.PageNo, 1);
}

TEST_F(IIPagesTest, PagingAndFloatingOfABaseSheet) {
    Open("NEWSBETA");
    auto* sheet = static_cast<TfrmIISheet*>(Sheets().GetNormalSheet(0));
    std::string shown;
    // The callback receives the page really taken, which may differ from the one asked for: 0
    // becomes 1 and 1000 becomes 999.
    sheet->GotoPage(0, [&](const std::string& t) { shown = t; });
    EXPECT_EQ(shown, "1");
    sheet->GotoPage(1000, [&](const std::string& t) { shown = t; });
    EXPECT_EQ(shown, "999");
    EXPECT_EQ(sheet->InfoGrid().Model().PageNo, 999);
    // The mouse position 15,200 gives a window whose corner is at 10,180, so the pointer lies
    // inside it, at the fixed size of 400 by 600.
    EXPECT_EQ(IIFloatRectFrom({15, 200}), QRect(10, 180, 400, 600));
    // Icons are 16 pixels wide and counted from 1: position 137 lies 37 pixels after the start, 37
    // / 16 is 2, so it is the third icon. One pixel after the start is still the first.
    EXPECT_EQ(IIAttachmentIconAt(100, 100 + 2 * 16 + 5), 3);
    EXPECT_EQ(IIAttachmentIconAt(100, 101), 1);
    // Page Down on a page that is not full does nothing.
    sheet->actHomePage();
    sheet->actNextPage();
    EXPECT_EQ(sheet->InfoGrid().Model().PageNo, 1);
}

TEST_F(IIPagesTest, KeywordsJoinTheTopicTitleCondition) {
    Open("NEWSBETA");
    auto* sheet = static_cast<TfrmIISheet*>(Sheets().GetNormalSheet(0));
    TZrIIGridModel& model = sheet->InfoGrid().Model();
    // Spaces and both the full-width and the plain comma separate words, and the empty word
    // between two commas is dropped, which gives a,b,c,d.
    sheet->ApplyKeywords("a b，c,,d");
    EXPECT_EQ(model.GetConditionValue(IICondTitle), "a,b,c,d");
    // A text of nothing but these characters leaves no word, so the condition is emptied. Several
    // of them, such as & and :, also separate the parts of a request and must not get into a
    // value.
    sheet->ApplyKeywords("&/:;=\\");
    EXPECT_EQ(model.GetConditionValue(IICondTitle), "");
    // Full text: the title keeps the topic's, the keywords go to 2024; no push.
    sheet->edtSearch->setText("x y");
    sheet->actSearch(true);
    // The kind of search is kept in the sheet, and the words go into a condition of their own
    // rather than the title's.
    EXPECT_EQ(sheet->SearchType(), seFullText);
    EXPECT_EQ(model.GetConditionValue(IICondFullText), "x,y");
    sheet->actStopRolling();
    // Stopping changes the model from push to pull, and from then on the main timer fetches the
    // news.
    EXPECT_EQ(model.ReceiveType, rtPull);
    EXPECT_TRUE(sheet->MainTimer()->isActive());
    // An edit taking the keyboard turns the smart input off, and on again.
    sheet->edtSearch->setFocus();
    QApplication::processEvents();
    sheet->InfoGridView()->setFocus();
    QApplication::processEvents();
    // The record may be empty, since focus events depend on the window system. When there are any,
    // the last one must say that no edit has the keyboard any more.
    if (!editing.empty()) {
        EXPECT_EQ(editing.back(), false);
    }
}

TEST_F(IIPagesTest, ASingleTopicHidesTheTopicBar) {
    Open("NEWSLETTER");
    auto* sheet = dynamic_cast<TfrmIISheet*>(Sheets().GetNormalSheet(0));
    ASSERT_TRUE(sheet);
    // The single button still exists and carries the topic's condition; only the bar around it is
    // hidden, as there is nothing to choose.
    EXPECT_EQ(sheet->TopicButtonCount(), 1);
    EXPECT_FALSE(sheet->findChild<QToolBar*>("tbrMain")->isVisibleTo(sheet));
}

TEST_F(IIPagesTest, SideBarBarsShareTheHeightAndRefreshOnce) {
    Open("NEWSBETA");
    TfrmIISideBar* bar = Sheets().GetNormalSheet(0)->SideBar();
    bar->resize(300, 300);
    // Called directly, so the heights do not depend on a resize event having been delivered: 300
    // pixels for two bars make 150 each.
    bar->UpdateBarSize();
    for (const auto& [name, b] : bar->BarList())
        EXPECT_EQ(b->height(), 150) << name;
    // Off first, so that switching on is a real change and starts the timer whatever state the
    // sheet left the bar in.
    bar->SetAutoRefresh(false);
    bar->SetAutoRefresh(true);
    EXPECT_TRUE(bar->BarList()[0].second->Timer()->isActive());
    bar->SetAutoRefresh(false);
    EXPECT_FALSE(bar->BarList()[0].second->Timer()->isActive());
}

TEST_F(IIPagesTest, TheSameItemTwiceAsksToOverwriteAndTheLastFolderStays) {
    Open("NEWSBETA");
    TZrIIFavoriteMgr& favorites = *manager->Env().Favorites;
    TZrIINewsInfo item;
    item.FID = "N1";
    item.FTitle = "first";
    {
        TfrmIIFavorite dialog(nullptr, favorites);
        dialog.SetNews(item);
        // The last folder cannot be deleted.
        dialog.tbDeleteClick();
        // The delete was clicked with only one folder in the tree; it stays, so there is always a
        // folder to add to in this dialog.
        EXPECT_EQ(dialog.tvMain->topLevelItemCount(), 1);
        dialog.btnOKClick();
        // An item that is not in the folder yet is added without a question.
        EXPECT_TRUE(questions.empty());
    }
    {
        // A second dialog with the same id N1 and another title: items count as the same by id,
        // which is why the question comes up.
        TfrmIIFavorite dialog(nullptr, favorites);
        item.FTitle = "second";
        dialog.SetNews(item);
        answer = false;  // No: the dialog stays, nothing changes
        dialog.btnOKClick();
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0], "您所收藏的新闻已在\"我的收藏\"文件夹中，是否覆盖？");
        // The refusal leaves the stored title unchanged and the dialog usable, so the same dialog
        // can be confirmed again below.
        EXPECT_EQ(favorites.FavoriteList[0]->NewsList[0]->FTitle, "first");
        answer = true;
        dialog.btnOKClick();
        EXPECT_EQ(favorites.FavoriteList[0]->NewsList[0]->FTitle, "second");
        // Overwriting replaces the entry and does not add one beside it.
        EXPECT_EQ(favorites.FavoriteList[0]->NewsCount(), 1);
        // A name differing only in case is a new folder; the same name is refused.
        input = "Reports";
        // Three names are tried: Reports and reports are both taken, the second Reports is
        // refused. With the first folder that makes three in the tree.
        dialog.tbAddClick();
        input = "reports";
        dialog.tbAddClick();
        input = "Reports";
        dialog.tbAddClick();
        EXPECT_EQ(dialog.tvMain->topLevelItemCount(), 3);
        EXPECT_EQ(messages.back(), "相同名称的文件夹已经存在。");
        input = "  ";
        // A name of blanks counts as empty and is refused with a message of its own.
        dialog.tbAddClick();
        EXPECT_EQ(messages.back(), "文件夹名称不能为空");
    }
    // The changes are already on disk while the manager is still running, so nothing depends on a
    // save at exit.
    EXPECT_TRUE(std::filesystem::exists(user / "II/Favorite.xml"));
}

TEST_F(IIPagesTest, TheFavouritesSheetShowsAFolderAndEmptyingKeepsIt) {
    Open("NEWSBETA");
    TZrIIFavoriteMgr& favorites = *manager->Env().Favorites;
    TZrIINewsInfo item;
    item.FID = "N1";
    item.FTitle = "kept";
    // Two folders are made, one filled and one empty, so that the sheet's list shows which of them
    // it opened.
    favorites.FavoriteList[0]->AddNews(&item, "kept", true);
    favorites.CreateFavorite("second");
    // The command's parameter is the folder; one outside the list shows the first.
    std::string caption;
    // The parameter is an index into the folders; 9 lies outside the two that exist, so folder 0
    // is shown and the call still succeeds.
    EXPECT_TRUE(Frame().DoCommandStr("ICOLLECTNEWS", "9", caption));
    auto* sheet = dynamic_cast<TfrmIIFavoriteSheet*>(Sheets().GetNormalSheet(0));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->Favorite(), favorites.FavoriteList[0].get());
    EXPECT_EQ(sheet->FolderButtonCount(), 2);
    ASSERT_EQ(sheet->InfoGrid().Model().InfoList().size(), 1u);
    EXPECT_EQ(sheet->InfoGrid().Model().InfoList()[0]->FRollingState, 1);
    // The question is answered with yes, the fixture's default. The items go, while the folder,
    // its button and the other folder stay.
    sheet->actClearFavorite();
    EXPECT_EQ(questions.back(), "您确定要清空[我的收藏]列表么？");
    EXPECT_EQ(favorites.FavoriteList.size(), 2u);
    EXPECT_EQ(favorites.FavoriteList[0]->NewsCount(), 0);
    EXPECT_EQ(sheet->FolderButtonCount(), 2);
    EXPECT_TRUE(sheet->InfoGrid().Model().InfoList().empty());
}

// The item browser outlives the sheet that opened it (replaced here by top
// news): its favourites button still opens the add-to-favourites dialog.
// A master page frees the page after the manager went (the program's
// exit): the page holds the environment last, and its frame and sheets go
// while it is still there.
TEST_F(IIPagesTest, APageFreedAfterItsManagerTakesItsFrameDownFirst) {
    Open("NEWSBETA");
    QWidget master;
    // A QPointer becomes null when the widget is destroyed, so the test can tell whether the page
    // is alive at each step.
    QPointer<TfrmIIGlobalMainPage> page = manager->MainForm();
    ASSERT_TRUE(page);
    // The new parent takes the page over, so the manager's end below no longer frees it.
    page->setParent(&master);
    manager.reset();
    ASSERT_TRUE(page);
    // The page is destroyed with no manager left, so its frame and sheets have to find what they
    // use in the page itself. TearDown's reset then meets an empty pointer, which is harmless.
    delete page.data();
    EXPECT_FALSE(page);
}

TEST_F(IIPagesTest, AnItemBrowserOutlivesItsSheetAndStillAddsToTheFavourites) {
    Open("NEWSBETA");
    TfrmIIBaseSheet* news = Sheets().GetNormalSheet(0);
    ASSERT_TRUE(news);
    TZrIINewsInfo item;
    item.FID = "N7";
    item.FTitle = "browsed";
    // A double click on an item opens the browser in a window of its own, not inside the sheet.
    news->DoGridDblClick(&news->InfoGrid(), &item);
    TfrmIIBrowser* browser = nullptr;
    // The browser is looked up among the application's top-level windows, because the test has no
    // other way to it from the sheet.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = dynamic_cast<TfrmIIBrowser*>(w))
            browser = b;
    ASSERT_TRUE(browser);
    const QPointer<TfrmIIBaseSheet> gone(news);
    Open("TOPBETA");
    // Makes sure the sheet is really gone; otherwise the rest would not show that the browser can
    // do without it.
    ASSERT_TRUE(gone.isNull());
    std::vector<std::string> dialogs;
    // Stands in for running the dialog: it notes the title and returns Rejected, so the favourites
    // stay unchanged. It holds a reference to the local list, so no dialog may run after this test
    // until TearDown resets the hooks.
    news::ui::FinaUiHooks().ExecDialog = [&](QDialog* ADialog) {
        dialogs.push_back(ADialog->windowTitle().toStdString());
        return int(QDialog::Rejected);
    };
    // Calls what the browser's favourites button calls; exactly one dialog has to come up although
    // the sheet is freed.
    browser->Browser()->OnAddFavorite(item);
    EXPECT_EQ(dialogs.size(), 1u);
}

// The add-to-favourites dialog deletes the folder an open favourites sheet
// shows, or overwrites an item it lists: the sheet is told and rebinds.
TEST_F(IIPagesTest, TheFavouritesSheetFollowsTheDialogsDeletionsAndOverwrites) {
    Open("NEWSBETA");
    TZrIIFavoriteMgr& favorites = *manager->Env().Favorites;
    TZrIINewsInfo item;
    item.FID = "N1";
    item.FTitle = "kept";
    favorites.FavoriteList[0]->AddNews(&item, "kept", true);
    // The same id in two folders: they are kept apart, so deleting one folder must leave the item
    // in the other.
    favorites.CreateFavorite("second")->AddNews(&item, "second's", true);
    std::string caption;
    // The index counts from zero, so 1 is the second folder.
    ASSERT_TRUE(Frame().DoCommandStr("ICOLLECTNEWS", "1", caption));
    auto* sheet = dynamic_cast<TfrmIIFavoriteSheet*>(Sheets().GetNormalSheet(0));
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->Favorite(), favorites.FavoriteList[1].get());
    ASSERT_EQ(sheet->InfoGrid().Model().InfoList().size(), 1u);
    {
        TfrmIIFavorite dialog(nullptr, favorites);
        dialog.SetNews(item);
        dialog.tvMain->setCurrentItem(dialog.tvMain->topLevelItem(1));
        dialog.tbDeleteClick();
    }
    // The deleted folder was freed by the dialog, so the sheet has to drop its pointer and its
    // rows; anything kept would point into freed memory.
    EXPECT_EQ(sheet->Favorite(), nullptr);
    EXPECT_EQ(sheet->FolderButtonCount(), 1);
    EXPECT_TRUE(sheet->InfoGrid().Model().InfoList().empty());
    // With no folder shown these three actions have nothing to work on. The first folder keeps its
    // one item, so they must not fall back to it.
    sheet->actClearFavorite();
    sheet->actDelFavorite();
    sheet->actRefresh();
    EXPECT_EQ(favorites.FavoriteList[0]->NewsCount(), 1);

    // The first folder's button shows it; an overwrite from the dialog rebinds.
    sheet->Init(favorites.FavoriteList[0].get());
    ASSERT_EQ(sheet->InfoGrid().Model().InfoList().size(), 1u);
    {
        TfrmIIFavorite dialog(nullptr, favorites);
        // The same id with a new title, saved over the item the sheet is listing at that moment.
        item.FTitle = "renamed";
        dialog.SetNews(item);
        dialog.tvMain->setCurrentItem(dialog.tvMain->topLevelItem(0));
        answer = true;
        dialog.btnOKClick();
    }
    ASSERT_EQ(sheet->InfoGrid().Model().InfoList().size(), 1u);
    // The row shows the new title without a refresh by the user: the sheet was told of the change
    // and bound the list again.
    EXPECT_EQ(sheet->InfoGrid().Model().InfoList()[0]->FTitle, "renamed");
}

TEST_F(IIPagesTest, ABookmarkTwiceIsRefusedAndUserTopicsBecomeTheButtons) {
    Open("NEWSBETA");
    auto* sheet = static_cast<TfrmIISheet*>(Sheets().GetNormalSheet(0));
    // The number of buttons before the change; as indexes start at zero it is also the index of
    // the button added next.
    const int system = sheet->TopicButtonCount();
    const TZrIITopic* bank = manager->Env().Manager->Topics().FindTopicByID("I_BANK");
    ASSERT_TRUE(bank);
    sheet->AddBookmark(*bank);
    // The first bookmark turns the topic's own buttons into the user's list: the old ones stay and
    // the new one comes last.
    EXPECT_EQ(sheet->TopicButtonCount(), system + 1);
    EXPECT_TRUE(messages.empty());
    // A topic that is in the list already adds no button and shows one message.
    sheet->AddBookmark(*bank);
    EXPECT_EQ(sheet->TopicButtonCount(), system + 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "该栏目已存在。");
    EXPECT_TRUE(std::filesystem::exists(user / "II/FinanceUserConfig.xml"));
    // The user's list: the first button pressed, its condition applied.
    EXPECT_EQ(sheet->InfoGrid().Model().GetConditionValue(2003), "macro,market");
    sheet->TopicButton(system)->click();
    EXPECT_EQ(sheet->InfoGrid().Model().GetConditionValue(2004), "bank");
    // The topic clicked last is stored as the list's default, not only applied to the grid.
    EXPECT_EQ(manager->Env().UserConfig->UserTopicMgr.FindUserTopicList("news")->DefaultName, "银行");
}

TEST_F(IIPagesTest, TheTopicManagerSavesOnlyAChangeAndACancelKeepsTheList) {
    Open("NEWSBETA");
    auto* sheet = static_cast<TfrmIISheet*>(Sheets().GetNormalSheet(0));
    TZrIIUserConfig& config = *manager->Env().UserConfig;
    {
        TfrmUserTopicManager dialog(nullptr, config, &manager->Env().Manager->Topics());
        dialog.LoadFromTopic(sheet->Topic());
        // Saving compares with what was loaded: without a change the dialog closes as accepted,
        // but no list is made and no file is written, so the user keeps following the shipped
        // topics.
        dialog.btnSaveClick();  // unchanged: no list, no file
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(config.UserTopicMgr.List.empty());
        EXPECT_FALSE(std::filesystem::exists(user / "II/FinanceUserConfig.xml"));
    }
    {
        TfrmUserTopicManager dialog(nullptr, config, &manager->Env().Manager->Topics());
        dialog.LoadFromTopic(sheet->Topic());
        const int n = dialog.tvMain->topLevelItemCount();
        dialog.tvMain->setCurrentItem(dialog.tvMain->topLevelItem(0));
        dialog.btnDeleteClick();
        ASSERT_EQ(dialog.tvMain->topLevelItemCount(), n - 1);
        // After the deletion 宏观经济 is first and selected; moving it by 1 puts it below 市场动态. Both
        // changes are made in one dialog, so their order is saved as well.
        dialog.btnMoveClick(1);
        dialog.btnSaveClick();
        // The list is stored under the topic's type, here "news", and exists only since this save.
        TZrIIUserTopicList* list = config.UserTopicMgr.FindUserTopicList("news");
        ASSERT_TRUE(list);
        ASSERT_EQ(static_cast<int>(list->Items.size()), n - 1);
        EXPECT_EQ(list->Items[0]->Name, "市场动态");  // 宏观经济 moved below it
        EXPECT_EQ(list->Items[1]->Name, "宏观经济");
    }
    // Deleting a user topic and cancelling leaves the list as it was.
    TZrIIUserTopicList* list = config.UserTopicMgr.FindUserTopicList("news");
    const std::size_t before = list->Items.size();
    {
        TfrmUserTopicManager dialog(nullptr, config, &manager->Env().Manager->Topics());
        dialog.LoadFromUserTopicList(list);
        dialog.tvMain->setCurrentItem(dialog.tvMain->topLevelItem(0));
        dialog.btnDeleteClick();
        // Cancelling drops the deletion made in the dialog's tree, so the dialog may write to the
        // list only when it is saved.
        dialog.reject();
    }
    EXPECT_EQ(list->Items.size(), before);
    // The sheet takes the user's list as its buttons.
    news::ui::FinaUiHooks().ExecDialog = [](QDialog*) { return static_cast<int>(QDialog::Accepted); };
    // The hook reports the dialog as accepted without running it, and the sheet then reads its
    // buttons again from the stored list: as many as that has, in its order.
    sheet->btnTopicManageClick();
    EXPECT_EQ(sheet->TopicButtonCount(), static_cast<int>(before));
    EXPECT_EQ(sheet->TopicButton(0)->text(), "市场动态");
}

TEST_F(IIPagesTest, ATopicAnswerAfterItsSheetWentReachesNobody) {
    Open("NEWSBETA");
    auto* sheet = static_cast<TfrmIISheet*>(Sheets().GetNormalSheet(0));
    // A copy of the event is kept, as a request under way would keep it, so that it can be called
    // after the sheet is gone.
    const TZrTopicReceiveEvent event = sheet->TopicEvent();
    // Another sheet takes its place: the first is freed.
    Open("NEWSBETA");
    ASSERT_NE(Sheets().GetNormalSheet(0), sheet);
    auto topic = std::make_unique<TZrIITopic>();
    topic->ID = "LATE";
    topic->TType = "late";
    // The event takes over the topic. The sheet part must notice that its sheet is freed, while
    // the topic still goes into the shared tree, where a later sheet can find it.
    event("late", std::move(topic));  // no freed sheet is called; the tree keeps it
    EXPECT_NE(manager->Env().Manager->Topics().FindTopicByType("late"), nullptr);
    QApplication::processEvents();
}

// A cache of a few securities by code, no sectors.
struct IIAdvSecurity : TZrRefCounted, IZrSecurity {
    IIAdvSecurity(std::string ACode, std::string AType) : code(std::move(ACode)), type(std::move(AType)) {}
    std::string GetZelmCode() override { return code; }
    std::string GetStockCode() override { return code; }
    std::string GetStockName() override { return "名" + code; }
    std::string GetStockType() override { return type; }
    std::string code, type;
};
struct IIAdvCache : TZrRefCounted, IZrCache {
    ZrPtr<IZrUnknown> GetObject(const std::string&) override { return nullptr; }
    void SetObject(const std::string&, ZrPtr<IZrUnknown>) override {}
    // The letter after the code is the security's type, and the tests rely on it: A is the stock,
    // Z the bond, J the fund and QZ the warrant. A code outside these four gives null, as for an
    // unknown security.
    ZrPtr<IZrSecurity> GetSecurity(const std::string& AKey) override {
        if (AKey == "600000")
            return ZrPtr<IZrSecurity>(new IIAdvSecurity(AKey, "A"));
        if (AKey == "019547")
            return ZrPtr<IZrSecurity>(new IIAdvSecurity(AKey, "Z"));
        if (AKey == "510050")
            return ZrPtr<IZrSecurity>(new IIAdvSecurity(AKey, "J"));
        if (AKey == "580001")
            return ZrPtr<IZrSecurity>(new IIAdvSecurity(AKey, "QZ"));
        return nullptr;
    }
    ZrPtr<IZrSecurity> FindSecurity(const std::string&) override { return nullptr; }
    ZrPtr<IZrSector> GetSector(const std::string&) override { return nullptr; }
    ZrPtr<IZrSector> GetUserSectorRoot() override { return nullptr; }
    ZrPtr<IZrSector> GetSecondUserSectorRoot() override { return nullptr; }
};

TEST_F(IIPagesTest, TheAdvancedSearchTakesTwentyFiveSecuritiesOfItsKind) {
    Open("ANMTBETA");
    // Declared before the dialog, which gets only the plain pointer, so the cache lives longer
    // than the dialog.
    ZrPtr<IZrCache> cache(new IIAdvCache);
    TfrmIIReportAdvSearch dialog(nullptr, cache.get(), &manager->Env().Manager->Topics());
    // The stocks' announcement types, the first checked.
    ASSERT_GT(dialog.tvTopic->topLevelItemCount(), 1);
    EXPECT_EQ(dialog.tvTopic->topLevelItem(0)->checkState(0), Qt::Checked);
    // 40 candidates, more than the limit of 25, so adding them all has to stop on the way.
    for (int i = 0; i < 40; ++i)
        dialog.lstMember->addItem(QString("%1[股%1]").arg(600100 + i));
    dialog.btnAddAllClick();
    EXPECT_EQ(dialog.lstSelected->count(), 25);
    // The remaining 15 must not bring up a message each: adding stops at the first one that does
    // not fit.
    ASSERT_EQ(messages.size(), 1u);  // told once
    EXPECT_EQ(messages[0], "最多为25个，已达到最大。");
    // At the limit the call returns false and leaves the list alone, which is how the add-all loop
    // can tell when to stop.
    EXPECT_FALSE(dialog.AddSelected("600999[x]"));  // the 26th
    EXPECT_EQ(dialog.lstSelected->count(), 25);
    dialog.btnRemoveAllClick();
    // A bond under "股票" is refused; a stock is taken with its name.
    dialog.edtZelmCode->setText("019547");
    dialog.ProcessCode();
    EXPECT_EQ(messages.back(), "无效的证券代码:[019547]。");
    EXPECT_TRUE(dialog.edtZelmCode->text().isEmpty());
    // The blanks around the code are cut off before it is looked up.
    dialog.edtZelmCode->setText(" 600000 ");
    dialog.ProcessCode();
    ASSERT_EQ(dialog.lstSelected->count(), 1);
    EXPECT_EQ(dialog.lstSelected->item(0)->text(), "600000[名600000]");
    // Another kind empties both lists and checks its first type.
    dialog.lstMember->addItem("x");
    // Index 2 is the bonds' kind. Securities chosen under another kind would not match it, so both
    // lists are emptied and the topic tree is filled anew.
    dialog.cbbType->setCurrentIndex(2);
    EXPECT_EQ(dialog.lstSelected->count(), 0);
    EXPECT_EQ(dialog.lstMember->count(), 0);
    ASSERT_EQ(dialog.tvTopic->topLevelItemCount(), 1);
    EXPECT_EQ(dialog.tvTopic->topLevelItem(0)->checkState(0), Qt::Checked);
    dialog.edtZelmCode->setText("019547");
    dialog.ProcessCode();
    // The same code that was refused under stocks is accepted here: what counts is the security's
    // type against the chosen kind.
    EXPECT_EQ(dialog.lstSelected->count(), 1);
    // No type checked: a reminder, the dialog stays.
    dialog.tvTopic->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    dialog.btnOKClick();
    EXPECT_EQ(messages.back(), "请选择要查看的公告类型。");
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    dialog.tvTopic->topLevelItem(0)->setCheckState(0, Qt::Checked);
    dialog.edtKeyword->setText("年报 季报");
    dialog.btnOKClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The sheet takes the choices: the type's conditions, the codes, the words.
    auto* sheet = static_cast<TfrmIISheet*>(Sheets().GetNormalSheet(0));
    // The sheet reads the dialog's controls after it was accepted, so the dialog must still exist
    // at this point.
    sheet->ApplyAdvSearch(dialog);
    const TZrIIGridModel& model = sheet->InfoGrid().Model();
    EXPECT_EQ(model.GetConditionValue(2003), "bond");
    EXPECT_EQ(model.GetConditionValue(2002), "019547");
    EXPECT_EQ(model.GetConditionValue(2007), "年报,季报");
    // A new search starts on page 1, since the old page number belongs to another result.
    EXPECT_EQ(model.PageNo, 1);
    // The code is the part before the bracket, and an empty entry is left out, so no stray comma
    // gets into the condition.
    EXPECT_EQ(IIAdvSearchCodes({"600000[a]", "000001[b]", ""}), "600000,000001");
}

TEST_F(IIPagesTest, AFundCodeFiltersTheNewsSheetAndAWarrantIsRefused) {
    // The cache is set before the first page is opened, so that the sheet is made with it.
    manager->Cache = ZrPtr<IZrCache>(new IIAdvCache);
    Open("ANMTBETA");
    auto* sheet = static_cast<TfrmIISheet*>(Sheets().GetNormalSheet(0));
    EXPECT_TRUE(sheet->pnl3->isVisibleTo(sheet));  // the code bar of announcements
    sheet->edt1->setText("510050 ");
    sheet->ProcessInputSecurityID(sheet->edt1);
    EXPECT_TRUE(messages.empty());
    // The blank after the code is gone from the condition, and a fund is accepted without a
    // message.
    EXPECT_EQ(sheet->InfoGrid().Model().GetConditionValue(2002), "510050");
    sheet->edt1->setText("580001");
    sheet->ProcessInputSecurityID(sheet->edt1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "无效的证券代码:[580001]。");
    // A refused code is also cleared from the edit, so the text does not look like a filter in
    // force.
    EXPECT_TRUE(sheet->edt1->text().isEmpty());
}

TEST(IISideBarPaint, TheCaptionStripPaintsTheThemesGradient) {
    // The recording canvas notes the drawing calls, so the colours can be compared exactly, with
    // no window and no fonts.
    gfx::RecordingCanvas canvas(300, 24);
    PaintIIBarCaption(canvas, {0, 0, 300, 24}, "   热门排行");
    const std::vector<gfx::RecordedOp> fills = canvas.opsOf(gfx::OpKind::GradientFill);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].color, IIGridTheme.FGradientStart);
    EXPECT_EQ(fills[0].color2, IIGridTheme.FGradientStop);
    // Not horizontal: the gradient runs from the start colour at the top to the stop colour at the
    // bottom.
    EXPECT_FALSE(fills[0].horizontal);
    EXPECT_EQ(canvas.texts(), std::vector<std::string>{"   热门排行"});
}

}  // namespace
}  // namespace news::ii

namespace news::ii {
namespace {

// The visible tool buttons of a sheet's bars (the overflow buttons of the
// bars stay hidden).
std::vector<QToolButton*> IIShownToolButtons(QWidget* ASheet, std::initializer_list<const char*> ABars) {
    // Gathered in the order of the given bars. Each name has to belong to a tool bar of the sheet,
    // since the bar found is used without a check.
    std::vector<QToolButton*> out;
    for (const char* bar : ABars)
        for (QToolButton* b : ASheet->findChild<QToolBar*>(bar)->findChildren<QToolButton*>())
            if (b->isVisibleTo(ASheet))
                out.push_back(b);
    return out;
}

// Icons cannot be compared directly, so both are drawn at 16 by 16 and compared pixel by pixel.
QImage IIPicture(const QIcon& AIcon) { return AIcon.pixmap(16, 16).toImage(); }

TEST_F(IIPagesTest, AFloatingSheetShowsAPictureOnEveryToolButtonAndCaptionsWhenDocked) {
    Open("NEWSBETA");
    auto* sheet = static_cast<TfrmIISheet*>(Sheets().GetNormalSheet(0));
    ASSERT_GE(sheet->TopicButtonCount(), 2);
    // Docked, no button hides its caption behind a picture.
    for (QToolButton* b : sheet->findChildren<QToolButton*>()) {
        if (b->isVisibleTo(sheet) && !b->icon().isNull()) {
            EXPECT_NE(b->toolButtonStyle(), Qt::ToolButtonIconOnly) << b->text().toStdString();
        }
    }
    EXPECT_EQ(sheet->btnSearch->text(), "标题检索");

    sheet->FloatSheet();
    QApplication::processEvents();
    const std::vector<QToolButton*> floating = IIShownToolButtons(sheet, {"tbrMain", "tbrSheet"});
    // Guards the loop below, which would pass without checking anything if no button were found.
    ASSERT_GE(floating.size(), 4u);
    for (QToolButton* b : floating) {
        EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonIconOnly) << b->text().toStdString();
        EXPECT_FALSE(b->icon().isNull()) << b->text().toStdString();
        // No room kept for the caption.
        EXPECT_EQ(b->minimumWidth(), 0) << b->text().toStdString();
        // With the picture alone on the button, the caption has to be readable as its tool tip.
        EXPECT_EQ(b->toolTip(), b->text());
    }
    // A topic's picture carries its caption's first character.
    const QToolButton* first = sheet->TopicButton(0);
    EXPECT_EQ(IIPicture(first->icon()), IIPicture(TdmIIMain::TopicIcon(first->text().toStdString())));
    // Two topics with different first characters must give different pictures, otherwise floating
    // buttons could not be told apart.
    EXPECT_NE(IIPicture(TdmIIMain::TopicIcon("宏观")), IIPicture(TdmIIMain::TopicIcon("市场")));
    for (int i = 0; i < iiImageCount; ++i)
        EXPECT_FALSE(TdmIIMain::CreateInstance().Icon(i).isNull()) << i;

    // Docking undoes both changes made by floating: the captions come back, and so does the
    // minimum width that keeps them from being cut off.
    sheet->DockSheet();
    for (QToolButton* b : IIShownToolButtons(sheet, {"tbrMain", "tbrSheet"}))
        EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonTextOnly) << b->text().toStdString();
    EXPECT_GE(sheet->TopicButton(0)->minimumWidth(),
              sheet->TopicButton(0)->fontMetrics().horizontalAdvance(sheet->TopicButton(0)->text()));
}

TEST_F(IIPagesTest, TheTimePanelGoesOnItsTimerWhenTheMouseIsOverAnotherControl) {
    Open("NEWSBETA");
    TfrmIIGlobalMainPage* page = manager->MainForm();
    page->setGeometry(40, 40, 1200, 700);
    // The page has to be shown for real: isVisible and widgetAt, used below, do not work for a
    // window that is hidden.
    page->show();
    QApplication::processEvents();
    auto* sheet = static_cast<TfrmIISheet*>(Sheets().GetNormalSheet(0));
    ASSERT_TRUE(sheet->cbbSelectDate->isVisible());
    // Emitting the signal runs the sheet's handler as a choice by the user would, but does not
    // move the box's index by itself. Entry 5 opens the panel, and the box stands at entry 0
    // afterwards.
    sheet->cbbSelectDate->activated(5);
    EXPECT_TRUE(sheet->pnlDate->isVisible());
    EXPECT_EQ(sheet->cbbSelectDate->currentIndex(), 0);
    EXPECT_TRUE(sheet->tmrSelectDate->isActive());
    EXPECT_EQ(sheet->tmrSelectDate->interval(), 1000);
    // Right-aligned, below the keyword bar, over the sheet's other controls.
    EXPECT_EQ(sheet->pnlDate->geometry().right(), sheet->width() - 1);
    EXPECT_GE(sheet->pnlDate->y(), sheet->cbbSelectDate->mapTo(sheet, QPoint(0, sheet->cbbSelectDate->height())).y());

    // The mouse inside a date edit's own text field keeps the panel; so does
    // the panel itself.
    QLineEdit* inner = sheet->dtpBegin->findChild<QLineEdit*>();
    ASSERT_TRUE(inner);
    QCursor::setPos(inner->mapToGlobal(inner->rect().center()));
    ASSERT_EQ(QApplication::widgetAt(QCursor::pos()), inner) << "the offscreen cursor did not move";
    // The tick is called directly, so the test need not wait a second for the timer.
    sheet->tmrSelectDateTimer();
    EXPECT_TRUE(sheet->pnlDate->isVisible());
    // Two pixels from the corner lies on the panel itself, beside its controls.
    QCursor::setPos(sheet->pnlDate->mapToGlobal(QPoint(2, 2)));
    sheet->tmrSelectDateTimer();
    EXPECT_TRUE(sheet->pnlDate->isVisible());
    EXPECT_TRUE(sheet->tmrSelectDate->isActive());

    // Over the grid, the next tick hides it and stops.
    sheet->tmrSelectDate->setInterval(10);
    QWidget* grid = sheet->InfoGridView();
    QCursor::setPos(grid->mapToGlobal(grid->rect().center()));
    EXPECT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents();
        return !sheet->pnlDate->isVisible();
    }));
    EXPECT_FALSE(sheet->tmrSelectDate->isActive());

    // "确定" takes the range, hides the panel and stops the timer.
    sheet->cbbSelectDate->activated(5);
    sheet->dtpEnd->setDate(QDate(2026, 3, 31));
    sheet->dtpBegin->setDate(QDate(2026, 3, 1));
    // The confirm button is found by its caption, because the test has no member for it.
    for (QToolButton* b : sheet->pnlDate->findChildren<QToolButton*>())
        if (b->text() == "确定")
            b->click();
    EXPECT_FALSE(sheet->pnlDate->isVisible());
    EXPECT_FALSE(sheet->tmrSelectDate->isActive());
    // The model's date is converted back before comparing; it is the start of the chosen range, so
    // the choice has reached the request's conditions.
    EXPECT_EQ(IIQDateOf(sheet->InfoGrid().Model().BeginDate), QDate(2026, 3, 1));
}

TEST_F(IIPagesTest, TheDiagnosticButtonShowsOneTestWindowWhoseRefreshEmptiesItsMemo) {
    // Set before the page is opened, because the frame decides on the button when it is made.
    manager->Env().Diagnostics = true;
    Open("NEWSBETA");
    TfrmIIMainFrame& frame = Frame();
    EXPECT_TRUE(frame.DiagnosticPanel()->isVisibleTo(&frame));
    auto* btn1 = frame.findChild<QPushButton*>("btn1");
    ASSERT_TRUE(btn1);
    EXPECT_FALSE(frame.TestForm());
    btn1->click();
    QPointer<QWidget> test = frame.TestForm();
    ASSERT_TRUE(test);
    EXPECT_TRUE(test->isVisible());
    EXPECT_EQ(test->windowTitle(), "frmIITest");
    test->close();
    btn1->click();
    // Closing only hides the window: the second click shows the same one again, so there is never
    // a second beside it in this run.
    EXPECT_EQ(frame.TestForm(), test.data());
    EXPECT_TRUE(test->isVisible());
    auto* memo = test->findChild<QPlainTextEdit*>();
    ASSERT_TRUE(memo);
    memo->setPlainText("a\nb");
    test->findChild<QPushButton*>("btnRefresh")->click();
    EXPECT_TRUE(memo->toPlainText().isEmpty());
    // It goes with the frame.
    manager.reset();
    // The QPointer is null now, so the test window was freed together with the frame and does not
    // stay behind as a window of its own.
    EXPECT_FALSE(test);
}

}  // namespace
}  // namespace news::ii
