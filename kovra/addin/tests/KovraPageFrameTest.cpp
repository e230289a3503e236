/*
 * Drives the Kovra page through its public calls, child widgets and actions, with fakes standing
 * behind it for the session, principal, users, configuration and web pages. A shared fixture
 * points the tool paths into a temporary directory, sets the interface language and builds the
 * context, and each test adjusts that context before or after making a page on it. The checks read
 * back status text, splitter positions, hidden flags, files on disk and the URLs handed out.
 * Paths, language and the desktop opener reach beyond a single page, so they are put back
 * afterwards. Several tests run a table whose rows build on the state the previous row left.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/contracts/tests/ContractFakes.h"
#include "core/format/UILanguage.h"
#include "kovra/addin/ZrKovraPage.h"
#include "kovra/addin/ZrKovraPageSplit.h"
#include "kovra/addin/ZrKovraSavedFilesPane.h"
#include "kovra/calc/ZrKovraRecords.h"
#include "kovra/core/ZrKovraContext.h"
#include "kovra/ui/ZrKovraUi.h"
#include "kovra/ui/ZrKovraWorkFileTree.h"
#include "kovra/ui/uZrKovraSmallForms.h"
#include "outside/cache/ZrCache.h"
#include "outside/tools/Tools.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"

using namespace kovra;

namespace {

using FrameContext = zrfakes::BasicContext<cachelib::TZrCache, zrfakes::Session>;

// Paths and language are read before they are replaced, so that TearDown can restore what the next
// test expects to find. Language 2052 is Simplified Chinese, which the literal captions in the
// tests depend on.
class KovraPageFrame : public ::testing::Test {
protected:
    void SetUp() override {
        saved = tools::CurrentPaths();
        tools::Configure({tmp / "inst", tmp / "user"});
        language = core::format::UILanguageID();
        core::format::SwitchUILanguage(2052);
        context = zrMake<FrameContext>();
        context->cache = zrMake<cachelib::TZrCache>();
        context->session = zrMake<zrfakes::Session>("S-1");
        context->principal = zrMake<zrfakes::Principal>(std::vector<std::string>{"F_Kovra"});
        configuration = zrMake<zrfakes::Configuration>();
        context->configuration = configuration;
    }
    void TearDown() override {
        // A load the page stopped as it went ends before the services go.
        EXPECT_TRUE(testkit::waitFor([] { return TfrmKovraPage::RunningDataRequests() == 0; }));
        // Restoring comes after the wait above, so a load still running does not see the paths or
        // language change under it.
        core::format::SwitchUILanguage(language);
        tools::Configure(saved);
    }
    // Which of the four splitter buttons show.
    static std::vector<bool> shownButtons(const TfrmKovraPage& APage) {
        // Index i of the result is button i. The test is isHidden, not isVisible, because a child
        // of a window that is not on screen is never visible, while isHidden reports the widget's
        // own state.
        std::vector<bool> out;
        for (int i = 0; i < 4; ++i)
            out.push_back(!APage.Split().Button(i)->isHidden());
        return out;
    }

    // Members are destroyed in reverse order, so the directory object declared first outlives the
    // context and configuration.
    testkit::TempDir tmp;
    tools::Paths saved;
    int language = 0;
    ZrPtr<FrameContext> context;
    // The same object the context holds, kept under its concrete type so that a test can change
    // the locale after the context has been built.
    ZrPtr<zrfakes::Configuration> configuration;
};

}  // namespace

// The text has a short form with nothing selected and a long one with row, total and selected
// count. The items go straight into the tree widget, which owns them through the parent argument.
TEST_F(KovraPageFrame, TheStatusBarCountsTheWorkFilesSeriesAndItsSelection) {
    TfrmKovraPage page(context.get(), nullptr);
    EXPECT_EQ(page.StatusBarText(0), "  总指标数:0");
    QTreeWidget* work = page.WorkFileView();
    for (const char* name : {"GDP", "CPI", "M2"})
        new QTreeWidgetItem(work, QStringList{QString::fromUtf8(name)});
    EXPECT_EQ(page.StatusBarText(0), "  总指标数:3");
    work->topLevelItem(1)->setSelected(true);
    work->topLevelItem(2)->setSelected(true);
    // Rows count from 1 and the topmost selected one is reported: indexes 1 and 2 are selected, so
    // the row is 2 and the selected count is 2.
    EXPECT_EQ(page.StatusBarText(0), "  [行]:2 [总指标数]:3 [选中指标]:2");
    EXPECT_EQ(page.StatusBarText(1), "  ");
    // Clearing takes the selection away with the items, so the short form must come back and not a
    // long one with zeros.
    work->clear();
    EXPECT_EQ(page.StatusBarText(0), "  总指标数:0");
}

// One derived series selected: its formula follows the counts; a plain
// series or two selected show none.
TEST_F(KovraPageFrame, TheStatusBarShowsTheFormulaOfTheOneDerivedSeriesSelected) {
    TfrmKovraPage page(context.get(), nullptr);
    TWorkFileTreeView& view = *page.WorkFileView();
    // Both indications point at this one object, so it is declared at test scope, not inside the
    // lambda.
    TKovraTreeNodeProps4 props{};
    props.TimeFrequency = static_cast<std::uint8_t>(TZrKovraFreqType::ftMonthly);
    const auto add = [&](std::int64_t AId, const char* AName) {
        TKovraWorkFileModel::TIndication indication;
        indication.Id = AId;
        indication.Props = &props;
        indication.Text = AName;
        return view.Model().AddANode(indication);
    };
    const TKovraWorkFileNode* cpi = add(1, "CPI:当月同比");
    const TKovraWorkFileNode* derived = add(2, "CPI:当月同比(年)");
    // The formula is written into the node's own data, since the indication carries only id,
    // properties and text.
    std::strcpy(derived->Data->SeriesInfo().Formula, "ANNUAL(CPI,AVERAGE)");
    // Nodes were added to the model only; the view is refreshed before ItemOf is asked for the
    // items that stand for them.
    view.Refresh();
    view.ItemOf(derived)->setSelected(true);
    EXPECT_EQ(page.StatusBarText(0), "  [行]:2 [总指标数]:2 [选中指标]:1 :ANNUAL(CPI,AVERAGE)");
    view.ItemOf(cpi)->setSelected(true);
    // The row falls from 2 to 1 although the upper series was selected last, so it follows the
    // position in the list and not the order of selection.
    EXPECT_EQ(page.StatusBarText(0), "  [行]:1 [总指标数]:2 [选中指标]:2");
    view.ItemOf(derived)->setSelected(false);
    EXPECT_EQ(page.StatusBarText(0), "  [行]:1 [总指标数]:2 [选中指标]:1");
}

// The graph pages take the frame without splitter bars; the data page
// brings them back with the usual split, and loading data while the
// catalogue fills the frame gives the data its room back.
TEST_F(KovraPageFrame, GraphPagesHideTheSplitterBarsAndTheDataPageRestoresTheSplit) {
    // ViewData gets a server entry to work with, but the test waits for no answer from it: only
    // the return value and the split are checked.
    context->session->servers = {{"KovraServer", "http://127.0.0.1:1"}};
    TfrmKovraPage page(context.get(), nullptr);
    // The page is sized and shown so that the splitters are laid out and report real positions.
    page.resize(1007, 600);
    page.show();
    auto* main = page.findChild<QSplitter*>(QStringLiteral("splKovraMain"));
    auto* work = page.findChild<QSplitter*>(QStringLiteral("splKovraWork"));
    ASSERT_TRUE(main && work);
    // Button 3 lets the catalogue fill the frame, so the position read next is the full extent
    // that later ratios are taken against.
    page.Split().Button(3)->click();
    const int all = page.Split().Position();
    // A position well away from the usual split. Coming back to 0.28 then shows that the data page
    // sets the usual split, not the one left behind.
    page.Split().SetPosition(100);
    page.DataGraphPages()->setCurrentIndex(1);
    for (QSplitter* split : {main, work}) {
        EXPECT_EQ(split->handleWidth(), 0) << split->objectName().toStdString();
        // Handle 1 is the bar between the first two widgets; QSplitter keeps handle 0 hidden at
        // all times.
        EXPECT_FALSE(split->handle(1)->isEnabled()) << split->objectName().toStdString();
    }
    page.DataGraphPages()->setCurrentIndex(0);
    for (QSplitter* split : {main, work}) {
        EXPECT_EQ(split->handleWidth(), 7) << split->objectName().toStdString();
        EXPECT_TRUE(split->handle(1)->isEnabled()) << split->objectName().toStdString();
    }
    // The tolerance absorbs pixel rounding: with a full extent of 1000, positions from about 270
    // to 290 pass.
    EXPECT_NEAR(double(page.Split().Position()) / all, 0.28, 0.01);

    TKovraTreeNodeProps4 props{};
    props.TimeFrequency = static_cast<std::uint8_t>(TZrKovraFreqType::ftMonthly);
    TKovraWorkFileModel::TIndication indication;
    indication.Id = 1;
    indication.Props = &props;
    indication.Text = "GDP";
    page.WorkFileView()->Model().AddANode(indication);
    page.WorkFileView()->Refresh();
    // Fills the frame with the catalogue again, so that the move back to 0.28 can only come from
    // ViewData.
    page.Split().Button(3)->click();
    ASSERT_EQ(page.Split().Position(), all);
    ASSERT_TRUE(page.ViewData());
    EXPECT_NEAR(double(page.Split().Position()) / all, 0.28, 0.01);
}

// The catalogue hidden, back to the usual split, filling the frame: each
// position shows the buttons that lead away from it.
TEST_F(KovraPageFrame, TheSplitterButtonsMoveTheSplitAndShowWhereItCanGo) {
    TfrmKovraPage page(context.get(), nullptr);
    page.resize(1007, 600);
    page.show();
    page.Split().Button(3)->click();
    const int all = page.Split().Position();
    ASSERT_GT(all, 500);
    // The rows run in order on one page, each starting where the last one ended. Position is read
    // only when Button is -1, so the 0 in the first row has no effect. The usual split, 0.28 of
    // the full extent, lies between 100 and 600: at 600 button 0 leads back to it, at 100 button 2
    // does.
    const struct {
        int Button;  // -1: moved to Position
        int Position;
        std::vector<bool> Shown;
    } steps[] = {
        {1, 0, {false, false, true, true}},  {2, -1, {false, true, false, true}},  {3, -1, {true, true, false, false}},
        {0, -1, {false, true, false, true}}, {-1, 600, {true, true, false, true}}, {-1, 100, {false, true, true, true}},
    };
    for (const auto& s : steps) {
        if (s.Button >= 0)
            page.Split().Button(s.Button)->click();
        else
            page.Split().SetPosition(s.Position);
        EXPECT_EQ(shownButtons(page), s.Shown) << s.Button << " " << s.Position;
    }
    // The last row left the split at 100, where button 2 is on show and moves it up to the usual
    // place.
    page.Split().Button(2)->click();
    EXPECT_NEAR(double(page.Split().Position()) / all, 0.28, 0.01);
    page.Split().Button(3)->click();
    EXPECT_EQ(page.Split().Position(), all);
}

// Each role gets a fresh page, built after the user is set. FullScreenChanged is called directly,
// so no window has to go full screen.
TEST_F(KovraPageFrame, FullChartModeIsTheTVRolesAndKeepsTheGraphBarOffTheDataPage) {
    for (const char* role : {"S3", "TV"}) {
        context->user = zrMake<zrfakes::User>(role);
        TfrmKovraPage page(context.get(), nullptr);
        // Wrapped in std::string so that the text is compared and not two pointers.
        const bool tv = std::string(role) == "TV";
        page.FullScreenChanged(true);
        EXPECT_EQ(page.IsFullChart(), tv) << role;
        EXPECT_EQ(page.KovraToolBar()->isHidden(), tv) << role;
        EXPECT_EQ(page.DataGraphPages()->tabBar()->isHidden(), tv) << role;
        page.FullScreenChanged(false);
        EXPECT_FALSE(page.KovraToolBar()->isHidden()) << role;
        EXPECT_FALSE(page.DataGraphPages()->tabBar()->isHidden()) << role;
        // On the data page the graph bar stays hidden; on the graph page it shows.
        EXPECT_EQ(page.DataGraphPages()->currentIndex(), 0);
        EXPECT_TRUE(page.GraphToolBar()->isHidden()) << role;
        // The second round starts on the graph page, where the graph bar does show, so hiding it
        // can be put down to full chart mode.
        page.DataGraphPages()->setCurrentIndex(1);
        page.FullScreenChanged(true);
        EXPECT_EQ(page.GraphToolBar()->isHidden(), tv) << role;
        page.FullScreenChanged(false);
        EXPECT_FALSE(page.GraphToolBar()->isHidden()) << role;
        EXPECT_EQ(page.DataGraphPages()->currentIndex(), 1);
    }
}

TEST_F(KovraPageFrame, TheLanguageFollowsTheLocaleOnlyWhereTheyDiffer) {
    TfrmKovraPage page(context.get(), nullptr);
    const auto dataTab = [&page] { return page.DataGraphPages()->tabText(0).toStdString(); };
    // A chain: Before in each row is After of the row above, and the first relies on the 2052 set
    // by the fixture. Locale case does not matter, as "enu" and "chs" show, and "CHT" leaves 1033
    // as it is.
    const struct {
        const char* Locale;
        int Before, After;
        const char* Tab;
    } cases[] = {
        {"CHS", 2052, 2052, "数据"}, {"enu", 2052, 1033, "Data"}, {"ENU", 1033, 1033, "Data"},
        {"CHT", 1033, 1033, "Data"}, {"chs", 1033, 2052, "数据"},
    };
    for (const auto& c : cases) {
        // Fatal, because once the chain breaks the remaining rows start from the wrong language.
        ASSERT_EQ(core::format::UILanguageID(), c.Before) << c.Locale;
        configuration->locale = c.Locale;
        page.SwitchLanguage();
        EXPECT_EQ(core::format::UILanguageID(), c.After) << c.Locale;
        EXPECT_EQ(dataTab(), c.Tab) << c.Locale;
    }
}

// Saved files dragged onto a folder of the user's: moved into it, the list
// made again; a folder into itself or a name the folder has moves nothing.
TEST_F(KovraPageFrame, SavedFilesDroppedOnAFolderMoveIntoIt) {
    namespace fs = std::filesystem;
    const fs::path folder = GetKovraUserFolder(context->GetUserID());
    fs::create_directories(folder / "sub" / "inner");
    // Each file contains its own relative name. The name b.qgt exists both at the top and in sub,
    // which sets up the clash tried below.
    for (const char* f : {"a.qet", "b.qgt", "sub/b.qgt"})
        std::ofstream(folder / f) << f;
    TfrmKovraPage page(context.get(), nullptr);
    // The list as the folder holds it now.
    const auto reload = [&page] {
        page.SavedFiles().LoadMyKovra();
        page.SavedFiles().SavedFilesView()->expandAll();
    };
    // Captions are file names without their extension, so "a" finds a.qet. When a caption occurs
    // twice, as "b" does, the first in tree order is returned; when it is absent, null.
    const auto item = [&page](const std::string& ACaption) -> QTreeWidgetItem* {
        for (QTreeWidgetItemIterator it(page.SavedFiles().SavedFilesView()); *it; ++it)
            if ((*it)->text(0).toStdString() == ACaption)
                return *it;
        return nullptr;
    };
    // The drops build on each other: a.qet goes to sub in the first row and on to sub/inner in the
    // last, which is why Gone there is sub/a.qet. Gone is null where nothing moves, and There then
    // names a path that must still exist.
    const struct {
        const char* Entry;
        const char* Folder;
        bool Moved;
        const char* Gone;
        const char* There;
    } drops[] = {
        {"a", "sub", true, "a.qet", "sub/a.qet"},
        {"b", "sub", false, nullptr, "b.qgt"},  // sub holds a b.qgt
        {"sub", "inner", false, nullptr, "sub/inner"},
        {"inner", "sub", false, nullptr, "sub/inner"},  // where it is
        {"a", "inner", true, "sub/a.qet", "sub/inner/a.qet"},
    };
    for (const auto& d : drops) {
        // The list is made again before every drop and the items are looked up afresh, so no
        // pointer from an earlier list is used.
        reload();
        QTreeWidgetItem* entry = item(d.Entry);
        QTreeWidgetItem* target = item(d.Folder);
        ASSERT_TRUE(entry && target) << d.Entry;
        EXPECT_EQ(page.SavedFiles().MoveSavedFile(entry, target), d.Moved) << d.Entry << " to " << d.Folder;
        if (d.Gone) {
            EXPECT_FALSE(fs::exists(folder / d.Gone)) << d.Gone;
        }
        EXPECT_TRUE(fs::exists(folder / d.There)) << d.There;
    }
    reload();
    // The files on disk were checked above; this checks that the rebuilt list also places the
    // entry under its new folder.
    EXPECT_TRUE(item("a") && item("a")->parent() && item("a")->parent()->text(0) == QStringLiteral("inner"));
}

// The bar's web pages open in the browser library's pages (the forecast and
// the calendar from the page server, the video course from the net server),
// its help in the desktop's browser; the saved files' 打开目录 hands the
// user's folder to the desktop, 全部收缩 and 全部展开 fold and unfold it.
TEST_F(KovraPageFrame, TheBarsPagesAndHelpAndTheSavedFilesFolderActions) {
    namespace fs = std::filesystem;
    auto pagr = zrMake<zrfakes::Pagr>();
    context->pagr = pagr;
    context->session->servers.push_back(TZrServerItem("KovraServer", "kovra.example:8080"));
    context->session->servers.push_back(TZrServerItem("netserver", "net.example"));
    std::vector<std::string> desktop;
    // Records the URLs instead of opening them. The lambda holds the local vector by reference, so
    // the opener is reset at the end of the test.
    SetDesktopOpener([&](const QUrl& AUrl) { desktop.push_back(AUrl.toString().toStdString()); });
    const fs::path folder = GetKovraUserFolder(context->GetUserID());
    fs::create_directories(folder / "sub");
    std::ofstream(folder / "sub" / "b.qgt") << "b";
    TfrmKovraPage page(context.get(), nullptr);
    // ASSERT_TRUE leaves only this lambda, not the test, so callers check the outcome themselves.
    // Pending events are processed before returning, so that queued work is done by then.
    const auto trigger = [&](const char* AName) {
        QAction* a = page.findChild<QAction*>(QString::fromLatin1(AName));
        ASSERT_TRUE(a) << AName;
        a->trigger();
        QApplication::processEvents();
    };
    struct Case {
        const char* action;
        const char* caption;
        const char* url;
    };
    const Case pages[] = {
        {"actKovraForecast", "宏观预测", "http://kovra.example:8080/kovrahome/forecast.aspx"},
        {"actKovraCalendar", "经济日历", "http://kovra.example:8080/kovrahome/calendar.aspx"},
        {"actKovraVideo", "Kovra VidioCourse", "http://net.example/zelmnet/Bulletin/VideoCourse/Kovra/Kovra/kovra.htm"},
    };
    for (const Case& c : pages) {
        const std::size_t before = pagr->pages.size();
        trigger(c.action);
        ASSERT_EQ(pagr->pages.size(), before + 1) << c.action;
        const zrfakes::PagrPage& shown = *pagr->pages.back();
        EXPECT_EQ(shown.caption, c.caption);
        // Comparing the whole list demands exactly one navigation, not merely that the right
        // address is among them.
        EXPECT_EQ(shown.navigated, std::vector<std::string>{c.url});
        EXPECT_TRUE(shown.shown);
    }
    trigger("actKovraHelp");
    // The whole list again: help is the sole entry, so none of the three web pages went to the
    // desktop.
    EXPECT_EQ(desktop, std::vector<std::string>{"http://net.example/zelmnet/Bulletin/help/kovra_addin_help.pdf"});

    const auto saved = [&](const char* ACaption) -> QAction* {
        for (QAction* a : page.SavedFiles().SavedFilesView()->actions())
            if (a->text() == QString::fromUtf8(ACaption))
                return a;
        return nullptr;
    };
    // Checked up front because the lookups below are dereferenced directly.
    for (const char* caption : {"打开目录", "全部收缩", "全部展开"})
        ASSERT_TRUE(saved(caption)) << caption;
    saved("打开目录")->trigger();
    ASSERT_EQ(desktop.size(), 2u);
    EXPECT_EQ(desktop[1], QUrl::fromLocalFile(QString::fromStdString(folder.string())).toString().toStdString());
    QTreeWidgetItem* sub = nullptr;
    for (QTreeWidgetItemIterator it(page.SavedFiles().SavedFilesView()); *it; ++it)
        if ((*it)->text(0) == QStringLiteral("sub"))
            sub = *it;
    ASSERT_TRUE(sub);
    saved("全部展开")->trigger();
    EXPECT_TRUE(sub->isExpanded());
    saved("全部收缩")->trigger();
    EXPECT_FALSE(sub->isExpanded());
    // Run a second time from a state known to be folded, since the first unfolding proves nothing
    // if the folder was already open.
    saved("全部展开")->trigger();
    EXPECT_TRUE(sub->isExpanded());
    SetDesktopOpener(nullptr);
}

// The saved files' hidden import action opens the import wizard, in its own
// Chinese captions whatever the interface language.
TEST_F(KovraPageFrame, TheHiddenImportActionOpensTheImportWizard) {
    // English is set before the page is made, so Chinese captions in the wizard cannot come from
    // the interface language.
    core::format::SwitchUILanguage(1033);
    TfrmKovraPage page(context.get(), nullptr);
    auto* import = page.SavedFiles().SavedFilesView()->findChild<QAction*>(QStringLiteral("actKovraImport"));
    ASSERT_TRUE(import);
    EXPECT_FALSE(import->isVisible());
    std::string title, next;
    // The wizard is modal and trigger does not return while it is open, so the timer, started
    // beforehand, reads and closes it from inside the wizard's own event loop.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        // Ticks that find no modal window, or a different one, do nothing and the timer tries
        // again. If the wizard never opens, both strings stay empty and the checks fail.
        if (auto* wizard = dynamic_cast<TfrmKovraImport*>(QApplication::activeModalWidget())) {
            title = wizard->windowTitle().toStdString();
            next = wizard->BtnNext->text().toStdString();
            wizard->BtnCancel->click();
        }
    });
    closer.start(5);
    import->trigger();
    EXPECT_EQ(title, "用户数据导入");
    EXPECT_EQ(next, "下一步(&N)");
}
