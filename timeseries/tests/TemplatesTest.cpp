/*
 * Checks how the time series frame handles its templates: listing, loading, saving, renaming and
 * deleting them, opening graph templates in tabs and converting old ones. The fixture gives each
 * test its own servers and two temporary folders, and makeFrame builds a frame on them whose
 * dialogs and warnings land in the fixture instead of on screen. A test then writes files, calls
 * the frame and compares lists, folders and recorded messages. Whatever arrives from the servers
 * needs the event loop, so those tests wait through pumpUntil. Real modal dialogs are answered by
 * timers that run inside the dialog's own loop.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>

#include "kovra/ui/ZrKovraChartWidget.h"
#include "kovra/ui/uZrKovraSmallForms.h"
#include "outside/tools/Tools.h"
#include "testkit/Packed.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"
#include "testkit/standin/StandinServers.h"
#include "timeseries/core/ZrTimeSeriesChartAdapter.h"
#include "timeseries/core/ZrTimeSeriesGrid.h"
#include "timeseries/core/ZrTimeSeriesOldTemplate.h"
#include "timeseries/ui/ZrTimeSeriesFrame.h"
#include "timeseries/ui/ZrTimeSeriesGraphBar.h"
#include "timeseries/ui/ZrTimeSeriesGridView.h"
#include "timeseries/ui/ZrTimeSeriesMainForm.h"
#include "timeseries/ui/uZrTimeSeriesExport.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace timeseries;

namespace {

// Takes the place of the grid's message boxes, so that no test blocks on one. A test sets the
// answer and the chosen file name before it calls the frame and reads the recorded texts
// afterwards. An empty chosen name counts as a cancelled save dialog.
struct ScriptedTemplateDialogs : ITimeSeriesGridDialogs {
    void Information(const std::string& AText, const std::string&) override { messages.push_back(AText); }
    TAnswer AskYesNoCancel(const std::string& AText, const std::string&) override {
        questions.push_back(AText);
        return answer;
    }
    std::string SaveFileName(const std::string&, const std::string&) override { return chosen; }
    std::vector<std::string> messages, questions;
    std::string chosen;
    TAnswer answer = TAnswer::No;
};

// Creates the missing folders first, as an ofstream cannot. Tests that only look at names leave
// the content at its single default byte.
void writeTemplateFile(const fs::path& APath, const std::string& ABytes = "x") {
    fs::create_directories(APath.parent_path());
    std::ofstream(APath, std::ios::binary) << ABytes;
}

// Keeps the order of the rows, so comparing the result checks the sorting as well as the names.
std::vector<std::string> templateEntries(const QListWidget& AList) {
    std::vector<std::string> out;
    for (int i = 0; i < AList.count(); ++i)
        out.push_back(AList.item(i)->text().toStdString());
    return out;
}

// The earlier version's property stream: short strings and typed values.
std::string oldShort(const std::string& s) { return std::string(1, static_cast<char>(s.size())) + s; }
// For "YYSR" this gives byte 1, length 8 and "FuncName", byte 6, length 4 and "YYSR", then a zero.
// The zero is built with std::string(1, '\0') because appending a "\0" literal would stop at its
// first byte and add nothing.
std::string oldItem(const std::string& AFunc) {
    return "\x01" + oldShort("FuncName") + "\x06" + oldShort(AFunc) + std::string(1, '\0');
}
// Writes one item per function into the FuncInfos list, closes that list, and adds a YQTypes list
// with the single period 2009, quarter 4. The zero bytes close the item, the list and finally the
// whole stream, so their number and order matter.
std::string oldTemplateOf(std::initializer_list<const char*> AFuncs) {
    const std::string end(1, '\0');
    std::string t = "\x01" + oldShort("FuncInfos") + "\x0e";
    for (const char* f : AFuncs)
        t += oldItem(f);
    t += end;
    // The year does not fit in one byte, so it is written as two in the machine's own order: 2009
    // is 0x07D9, stored as D9 07 on a little-endian machine. The quarter fits in the single byte
    // 4.
    const std::int16_t year = 2009;
    t += oldShort("QueryContext.YQTypes") + "\x0e" + "\x01" + oldShort("Y") + "\x03" +
         std::string(reinterpret_cast<const char*>(&year), 2) + oldShort("Q") + "\x02\x04" + end + end;
    return t + end;
}

// The stand-in servers, and the frame's template folders in a temporary one.
class TemplatesPage : public ::testing::Test {
protected:
    // The paths are saved before they are replaced, so TearDown can put them back. The address is
    // taken from the line that describes the online server; without it no frame could reach the
    // data, hence the assertion.
    void SetUp() override {
        saved = tools::CurrentPaths();
        tools::Configure({tmp / "inst", tmp / "user"});
        testkit::standin::Options options;
        options.userFolder = tmp / "standin-user";
        options.seed = 11;
        options.newsPushEvery = 0ms;
        servers = std::make_unique<testkit::standin::StandinServers>(options);
        for (const std::string& line : servers->describe())
            if (line.rfind("online http://", 0) == 0)
                address = line.substr(14);
        ASSERT_FALSE(address.empty());
        fs::create_directories(mine);
        fs::create_directories(old);
    }
    // The servers go first, while the paths still point into the temporary folder. That folder
    // itself outlives this call, since tmp is destroyed with the fixture.
    void TearDown() override {
        servers.reset();
        tools::Configure(saved);
    }
    // Runs the Qt events before each look at the condition. Without that, whatever the frame has
    // queued for the main thread would never be handled and the wait would run out.
    bool pumpUntil(const std::function<bool()>& ACondition) {
        return testkit::waitFor([&] {
            QApplication::processEvents();
            return ACondition();
        });
    }
    // The frame keeps a pointer to the fixture's dialogs and a callback into its warnings, so it
    // must not outlive the fixture. The tests hold it in a local variable, which sees to that.
    std::unique_ptr<TframeTimeSeries> makeFrame() {
        auto frame = std::make_unique<TframeTimeSeries>(nullptr, nullptr, address);
        frame->Warn = [this](const std::string& AText) { warnings.push_back(AText); };
        frame->GridView()->grid().Dialogs = &dialogs;
        frame->SetTemplateFolders(mine, old);
        frame->resize(1000, 600);
        return frame;
    }
    // Finds the page by its object name rather than by its position, so the order of the tabs does
    // not matter. The delete and rename tests call it before they act on the list.
    static void showMyTemplates(TframeTimeSeries& AFrame) {
        QTabWidget* pages = AFrame.IndicatorPages();
        pages->setCurrentWidget(pages->findChild<QWidget*>(QStringLiteral("TabSheet3")));
    }

    // Must stay ahead of mine and old: members are initialised in the order of their declaration,
    // and both folders are derived from tmp. It is also destroyed after them and after the
    // servers.
    testkit::TempDir tmp;
    tools::Paths saved;
    std::unique_ptr<testkit::standin::StandinServers> servers;
    std::string address;
    fs::path mine = tmp / "mine";
    fs::path old = tmp / "old";
    std::vector<std::string> warnings;
    ScriptedTemplateDialogs dialogs;
};

}  // namespace

// The lists show the folders' files of their exact extension; an empty
// list hides its graph part, and the old templates' tab while it has none.
TEST_F(TemplatesPage, TemplateListsFollowTheirFolders) {
    // Written out of order to show that the list sorts. Of the four names only two may appear:
    // "c.QDT" differs in case and "d.qdt.bak" merely contains the extension.
    for (const char* f : {"b.qdt", "a.qdt", "c.QDT", "d.qdt.bak"})
        writeTemplateFile(mine / f);
    auto frame = makeFrame();
    frame->show();
    EXPECT_EQ(templateEntries(*frame->MyTemplateList()), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(frame->MyTemplateList()->currentRow(), 0);
    EXPECT_TRUE(frame->MyGraphList()->isHidden());
    const QTabWidget* pages = frame->IndicatorPages();
    const int oldTab = pages->indexOf(pages->findChild<QWidget*>(QStringLiteral("TabSheet4")));
    EXPECT_FALSE(pages->isTabVisible(oldTab));

    writeTemplateFile(old / "o.dat");
    writeTemplateFile(mine / "g.qgt");
    // Reads both folders again after the new files were written, and decides afresh which parts
    // are hidden.
    frame->FillTemplateLists();
    EXPECT_TRUE(pages->isTabVisible(oldTab));
    EXPECT_FALSE(frame->MyGraphList()->isHidden());
    EXPECT_EQ(templateEntries(*frame->OldTemplateList()), std::vector<std::string>{"o"});
    // The name to select is matched without regard to case, unlike the extension: "B.qdt" finds
    // the entry b, which stands in row 1 behind a.
    TframeTimeSeries::FillTemplateList(*frame->MyTemplateList(), ".qdt", true, "B.qdt", mine);
    EXPECT_EQ(frame->MyTemplateList()->currentRow(), 1);
}

// An unsaved template asks before another replaces it: Cancel keeps all,
// Yes with the save not done keeps all, No loads.
TEST_F(TemplatesPage, AnUnsavedTemplateAsksBeforeAnotherLoads) {
    auto frame = makeFrame();
    int contextChanged = 0;
    frame->OnContextChanged = [&] { ++contextChanged; };
    TQueryContext& q = frame->QueryContext();
    q.AddSeriesItem("营业收入", 10);
    // The name has no extension, yet the template shows up in a list of .qdt files, so saving adds
    // it. Saving also refreshes the list without a call from the test.
    dialogs.chosen = (mine / "t1").string();
    ASSERT_TRUE(frame->GridView()->grid().SaveTemplate());
    EXPECT_EQ(templateEntries(*frame->MyTemplateList()), std::vector<std::string>{"t1"});
    // This second row is not in the saved file. It marks the query as changed, and the row count
    // tells later whether the query was kept (2) or replaced by the file (1).
    q.AddSeriesItem("净利润", 12);
    ASSERT_TRUE(q.isChanged);

    dialogs.answer = ITimeSeriesGridDialogs::TAnswer::Cancel;
    frame->OpenMyTemplate("t1");
    EXPECT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions.back(), "当前模板未保存,是否现在保存模板？");
    EXPECT_EQ(q.IndicationList().size(), 2u);
    // Yes leads on to the save dialog, whose empty file name means that nothing was saved. Loading
    // must then stop, or the unsaved second row would be lost.
    dialogs.answer = ITimeSeriesGridDialogs::TAnswer::Yes;
    dialogs.chosen.clear();  // the save dialog cancelled
    frame->OpenMyTemplate("t1");
    EXPECT_EQ(frame->QueryContext().IndicationList().size(), 2u);
    EXPECT_EQ(contextChanged, 0);

    dialogs.answer = ITimeSeriesGridDialogs::TAnswer::No;
    frame->OpenMyTemplate("t1");
    // One row means the query now comes from the file, which was saved before the second indicator
    // was added.
    ASSERT_EQ(frame->QueryContext().IndicationList().size(), 1u);
    EXPECT_EQ(FieldText(frame->QueryContext().IndicationList()[0]->Name), "营业收入");
    EXPECT_EQ(contextChanged, 1);
    EXPECT_EQ(frame->GraphTree()->topLevelItemCount(), 0);
    // Saved, it loads another without asking.
    const std::size_t asked = dialogs.questions.size();
    // Clears the mark by hand in place of a save; the number of questions must then stay as it
    // was.
    frame->QueryContext().isChanged = false;
    frame->OpenMyTemplate("t1");
    EXPECT_EQ(dialogs.questions.size(), asked);
}

// Deleting asks nothing: the selected templates go to the desktop's trash,
// where the user can restore them.
TEST_F(TemplatesPage, DeletedTemplatesGoToTheTrash) {
    // The trash lies below the user's data folder, which is looked up through the environment.
    // Pointing HOME and XDG_DATA_HOME into the temporary folder keeps the real trash untouched.
    const fs::path home = tmp / "home";
    fs::create_directories(home / ".local" / "share");
    // The value is copied into a string because a later setenv may invalidate the pointer getenv
    // returned. The optional tells a variable that was not set from one that was empty.
    const std::optional<std::string> savedHome =
        std::getenv("HOME") ? std::optional<std::string>(std::getenv("HOME")) : std::nullopt;
    const std::optional<std::string> savedData =
        std::getenv("XDG_DATA_HOME") ? std::optional<std::string>(std::getenv("XDG_DATA_HOME")) : std::nullopt;
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home / ".local" / "share").c_str(), 1);
    for (const char* f : {"a.qdt", "b.qdt", "c.qdt", "g.qgt"})
        writeTemplateFile(mine / f, f);
    {
        // The frame lives in an inner block, so it is gone before the environment is restored.
        auto frame = makeFrame();
        frame->show();
        // Keyboard focus is only given inside the active window, and the focused list decides
        // below which templates are deleted.
        QApplication::setActiveWindow(frame.get());
        showMyTemplates(*frame);
        QListWidget* list = frame->MyTemplateList();
        // Filling the list already makes a row current, so the selection is cleared first. After
        // that exactly rows 0 and 2 are selected, a and c, with b between them left alone.
        list->clearSelection();
        list->item(0)->setSelected(true);
        list->item(2)->setSelected(true);
        frame->DelTemplateAction();
        EXPECT_EQ(templateEntries(*list), std::vector<std::string>{"b"});
        EXPECT_FALSE(fs::exists(mine / "a.qdt"));
        EXPECT_FALSE(fs::exists(mine / "c.qdt"));
        EXPECT_TRUE(fs::exists(mine / "b.qdt"));
        const fs::path trash = home / ".local" / "share" / "Trash" / "files";
        EXPECT_TRUE(fs::exists(trash / "a.qdt"));
        EXPECT_TRUE(fs::exists(trash / "c.qdt"));

        // Moving the focus to the graph list makes the same action work on graph templates. With
        // g, its last file, gone, that list hides itself.
        frame->MyGraphList()->setFocus();
        frame->MyGraphList()->item(0)->setSelected(true);
        frame->DelTemplateAction();
        EXPECT_TRUE(fs::exists(trash / "g.qgt"));
        EXPECT_TRUE(frame->MyGraphList()->isHidden());
        EXPECT_TRUE(warnings.empty());
    }
    // A variable that was not set before is removed again rather than set to an empty text, which
    // other code could read differently.
    const auto restore = [](const char* AName, const std::optional<std::string>& AValue) {
        if (AValue)
            setenv(AName, AValue->c_str(), 1);
        else
            unsetenv(AName);
    };
    restore("HOME", savedHome);
    restore("XDG_DATA_HOME", savedData);
}

// A new name keeps the template in its folder and never replaces another.
TEST_F(TemplatesPage, RenameKeepsTheTemplateInItsFolder) {
    writeTemplateFile(mine / "a.qdt", "a");
    writeTemplateFile(mine / "b.qdt", "b");
    auto frame = makeFrame();
    frame->show();
    showMyTemplates(*frame);
    std::vector<std::string> asked;
    // The answer carries both a path and an extension. Only the base name x may be used: the file
    // has to end up as mine/x.qdt and be listed as x.
    std::string answer = "../../x.qdt";
    // The hook receives the current name without its extension. It reads answer by reference, so
    // changing that variable is enough to steer the next rename.
    frame->AskTemplateName = [&](const std::string& ACurrent) {
        asked.push_back(ACurrent);
        return answer;
    };
    QApplication::setActiveWindow(frame.get());
    QListWidget* list = frame->MyTemplateList();
    list->setFocus();
    list->setCurrentRow(0);
    frame->RenameTemplate();
    EXPECT_EQ(asked, std::vector<std::string>{"a"});
    EXPECT_EQ(templateEntries(*list), (std::vector<std::string>{"b", "x"}));
    // The renamed entry stays current although sorting moved it from row 0 to row 1. The next two
    // renames rely on this, as they act on x without selecting it again.
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("x"));
    EXPECT_TRUE(fs::exists(mine / "x.qdt"));
    EXPECT_FALSE(fs::exists(tmp / "x.qdt"));

    // The name b is taken by another template, so the rename ends with a warning and both files
    // stay.
    answer = "b";
    frame->RenameTemplate();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "模板[b]已经存在。");
    EXPECT_TRUE(fs::exists(mine / "x.qdt"));

    fs::remove(mine / "x.qdt");  // gone behind the list's back: nothing to rename
    frame->RenameTemplate();
    // Still two, one question for a and one for x: the third rename finds its file missing and
    // does not ask.
    EXPECT_EQ(asked.size(), 2u);
}

// Rename asks through the economic database's template-name form, which
// holds the file's full path; the name it settles on becomes the template's.
TEST_F(TemplatesPage, RenameAsksThroughTheTemplateNameForm) {
    writeTemplateFile(mine / "a.qdt", "a");
    auto frame = makeFrame();
    frame->show();
    showMyTemplates(*frame);
    QApplication::setActiveWindow(frame.get());
    QListWidget* list = frame->MyTemplateList();
    list->setFocus();
    list->setCurrentRow(0);
    std::string shown, caption;
    // RenameTemplate does not return while the form is open, so the form has to be filled in from
    // within its own event loop. The timer looks every 5 ms for a modal window until the form is
    // there.
    QTimer typer;
    QObject::connect(&typer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* form = dynamic_cast<kovra::TfrmKovraSaveWF*>(modal);
        if (!form) {
            // Some other dialog in the way is rejected, so that the test fails on its checks
            // instead of hanging.
            if (auto* other = qobject_cast<QDialog*>(modal))
                other->reject();
            return;
        }
        // Stopped before the click, so no further tick can handle the form a second time while it
        // closes.
        typer.stop();
        caption = form->windowTitle().toStdString();
        shown = form->EdName->text().toStdString();
        // The field holds a full path, so the new name is entered as one too; only its base name y
        // appears in the list.
        form->EdName->setText(QString::fromStdString((mine / "y.qdt").string()));
        form->btnOK->click();
    });
    typer.start(5);
    frame->RenameTemplate();
    EXPECT_EQ(caption, "保存模板");
    EXPECT_EQ(shown, (mine / "a.qdt").string());
    EXPECT_EQ(templateEntries(*list), std::vector<std::string>{"y"});
    EXPECT_TRUE(fs::exists(mine / "y.qdt"));
    EXPECT_FALSE(fs::exists(mine / "a.qdt"));
}

// Graph templates: saving the query's chart writes one; a template opens
// in one tab however often it is asked for; closing a tab shows the page
// before it; a failed save says why.
TEST_F(TemplatesPage, GraphTemplatesOpenInOneTabEachAndSaveOrSayWhy) {
    auto frame = makeFrame();
    frame->show();
    std::string chosen = (mine / "g1").string();
    // Replaces the file dialog and reads chosen by reference, so each save below goes to the name
    // set just before it.
    frame->ChooseGraphFile = [&](const std::string&) { return chosen; };
    kovra::TZrKovraChartControl& chart = frame->ChartWorkSpace()->ChartControl()->Control();
    ASSERT_TRUE(frame->SaveGraph(chart));
    EXPECT_TRUE(fs::exists(mine / "g1.qgt"));
    EXPECT_EQ(templateEntries(*frame->MyGraphList()), std::vector<std::string>{"g1"});
    // This name already has its extension, while the first had none. Both saves give a usable .qgt
    // file, and both files are opened further down.
    chosen = (mine / "g2.qgt").string();
    ASSERT_TRUE(frame->SaveGraph(chart));

    // A folder of that name makes the save fail dependably, since a folder cannot be opened as a
    // file to write. The name without extension leads to it because the save adds .qgt.
    fs::create_directories(mine / "taken.qgt");
    chosen = (mine / "taken").string();
    EXPECT_FALSE(frame->SaveGraph(chart));
    ASSERT_EQ(warnings.size(), 1u);
    // Only the beginning of the message is compared, as the reason behind it comes from the system
    // and varies.
    EXPECT_EQ(warnings[0].rfind("保存文件失败,原因:", 0), 0u) << warnings[0];
    EXPECT_TRUE(fs::is_directory(mine / "taken.qgt"));

    QTabWidget* pages = frame->DataGraphPages();
    frame->OpenGraphTemplate(mine / "g1.qgt");
    frame->OpenGraphTemplate(mine / "g2.qgt");
    // Two fixed pages, the data at 0 and the query's graph at 1, come before the templates: g1 is
    // page 2 and g2 page 3. A template's place in GraphBinders is thus its page minus 2.
    ASSERT_EQ(pages->count(), 4);
    EXPECT_EQ(pages->tabText(2), QStringLiteral("g1"));
    frame->OpenGraphTemplate(mine / "g1.qgt");
    EXPECT_EQ(pages->count(), 4);
    EXPECT_EQ(pages->currentIndex(), 2);
    ASSERT_NE(frame->GetActiveBinder(), nullptr);
    EXPECT_EQ(frame->GetActiveBinder()->FileName, mine / "g1.qgt");

    // Graph export on a template tab takes that tab's chart, from the page's
    // button and from the chart's own action; the query's graph page its own.
    kovra::TZrKovraChartControl& first = frame->GraphBinders()[0].ChartWS->ChartControl()->Control();
    EXPECT_EQ(&GraphExportChart(*frame), &first);
    pages->setCurrentIndex(1);
    EXPECT_EQ(&GraphExportChart(*frame), &chart);
    pages->setCurrentIndex(2);
    QString exportCaption;
    // The chart's action opens a modal dialog and returns only when it has closed, so a timer
    // records its caption and rejects it. It waits for the dialog's object name and passes over
    // other windows.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || dialog->objectName() != QStringLiteral("frmTimeSeriesGraphExpDlg"))
            return;
        answer.stop();
        exportCaption = dialog->windowTitle();
        dialog->reject();
    });
    answer.start(5);
    first.UpdateActions();
    first.ExecuteAction(39);
    // Stopped here as well, in case the dialog never appeared. The caption is then empty and the
    // next check reports it.
    answer.stop();
    EXPECT_EQ(exportCaption, QStringLiteral("图形导出"));
    EXPECT_EQ(pages->currentIndex(), 2);

    // The template tab's own close action closes it; the page before shows.
    pages->setCurrentIndex(3);
    // Page 3 is binder 1. The reference leads into a tab that is about to close, so it must not be
    // used after the close action.
    kovra::TZrKovraChartControl& second = frame->GraphBinders()[1].ChartWS->ChartControl()->Control();
    second.UpdateActions();
    second.ExecuteAction(36);
    // The count is awaited with events running, because the tab need not be gone when the action
    // returns. A chart could hardly be destroyed while its own action is still at work.
    ASSERT_TRUE(pumpUntil([&] { return pages->count() == 3; }));
    EXPECT_EQ(pages->currentIndex(), 2);
    EXPECT_EQ(frame->GraphBinders().size(), 1u);

    // A graph file that is gone: a message, no tab.
    frame->OpenGraphTemplate(mine / "gone.qgt");
    EXPECT_EQ(pages->count(), 3);
    // The first of the two warnings belongs to the failed save above, the second to the missing
    // file.
    EXPECT_EQ(warnings.size(), 2u);
}

// An old template naming indicators the list no longer has shows them and
// loads only after OK; the function list is fetched first.
TEST_F(TemplatesPage, AnOldTemplateWithWithdrawnIndicatorsLoadsOnlyAfterOK) {
    // The function list is shared by the whole process. Emptying it first forces the frame to
    // fetch it, and emptying it again at the end keeps the result from reaching other tests.
    OldFuncMappingList().Clear();
    writeTemplateFile(old / "old1.dat", oldTemplateOf({"YYSR", "GONE", "JLR"}));
    auto frame = makeFrame();
    ASSERT_TRUE(pumpUntil([&] { return frame->TimeSeriesTree() != nullptr; }));
    std::vector<std::string> lists;
    // Refuses on the first attempt and agrees on the second; the hook reads it by reference.
    bool consent = false;
    frame->ConfirmWithdrawn = [&](const std::string& AText, const std::string& AList) {
        EXPECT_EQ(AText, "以下旧指标已经停止更新,转换为新模板后将自动删除以下指标.");
        lists.push_back(AList);
        return consent;
    };
    frame->OpenOldTemplate("old1");
    // The first attempt needs the function list from the server, so the question comes some time
    // after OpenOldTemplate has returned. Its text has to name GONE, and after the refusal the
    // query stays empty.
    ASSERT_TRUE(pumpUntil([&] { return !lists.empty(); }));
    EXPECT_NE(lists[0].find("GONE"), std::string::npos) << lists[0];
    EXPECT_TRUE(frame->QueryContext().IndicationList().empty());

    consent = true;
    frame->OpenOldTemplate("old1");  // the list is there now: at once
    ASSERT_EQ(lists.size(), 2u);
    const auto& rows = frame->QueryContext().IndicationList();
    // Three functions were written and GONE is dropped, which leaves two rows in the order of the
    // file.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(FieldText(rows[0]->Name), "营业收入");
    EXPECT_EQ(FieldText(rows[1]->Name), "净利润");
    ASSERT_FALSE(frame->QueryContext().YQTypes().empty());
    EXPECT_EQ(testkit::byCopy(frame->QueryContext().YQTypes()[0]->Year), 2009);
    // Their properties arrive for the query.
    ASSERT_TRUE(pumpUntil([&] { return rows[0]->FProps.Func[0] != 0 && rows[1]->FProps.Func[0] != 0; }));
    OldFuncMappingList().Clear();
}

// The graph tool bar's schema button switches the comparison and reads the
// schema; a row without a unit reads "()" in the graph tree.
TEST_F(TemplatesPage, TheSchemaButtonSwitchesTheComparison) {
    TfrmTimeSeriesAddinMainForm form(nullptr);
    // Stops the form's requests at once, so no answer can change the query during the test. The
    // row added below therefore gets no properties and keeps its empty unit.
    form.Frame()->RequestThreads().StopAll();
    form.resize(1000, 600);
    form.show();
    QToolButton* schema = form.GraphToolBar()->SchemaButton();
    EXPECT_EQ(schema->toolTip(), QStringLiteral("指标对比图"));
    TQueryContext& q = form.Frame()->QueryContext();
    q.AddSeriesItem("营业收入", 10);
    EXPECT_EQ(form.Frame()->GetGraphTreeNodeText(q.IndicationList()[0].get()), "营业收入()");

    // The graph page shows the bar once the query has a security and a row.
    form.Frame()->DataGraphPages()->setCurrentIndex(1);
    // The query has a row but no security yet, so the graph page opens without the bar.
    EXPECT_TRUE(form.GraphToolBar()->isHidden());
    // The page is left before the security is added and then entered again, so that the bar is
    // decided anew with both conditions met.
    form.Frame()->DataGraphPages()->setCurrentIndex(0);
    form.Frame()->AddAStock("600000.SH[浦发银行]");
    form.Frame()->DataGraphPages()->setCurrentIndex(1);
    EXPECT_FALSE(form.GraphToolBar()->isHidden());
    EXPECT_EQ(form.GraphToolBar()->BoundSpace(), form.Frame()->ChartWorkSpace());

    schema->click();
    EXPECT_EQ(form.Frame()->ChartAdapter()->GraphSchema, TZrTimeSeriesGraphSchema::gsSecurity);
    // The tip follows the schema in force: one click moves from comparing indicators to comparing
    // securities, a second click moves back.
    EXPECT_EQ(schema->toolTip(), QStringLiteral("股票对比图"));
    schema->click();
    EXPECT_EQ(schema->toolTip(), QStringLiteral("指标对比图"));
    form.Frame()->DataGraphPages()->setCurrentIndex(0);
    EXPECT_TRUE(form.GraphToolBar()->isHidden());
}

// New analysis rows join the graph tree behind their indicators and the
// checked rows keep their checks; dropped ones leave it.
TEST_F(TemplatesPage, AnalysisRowsComeAndGoInTheGraphTree) {
    auto frame = makeFrame();
    frame->show();
    ASSERT_TRUE(pumpUntil([&] { return frame->IndicatorTree()->topLevelItemCount() > 0; }));
    // Searches depth first for the item with the given text. It is a std::function because the
    // lambda calls itself. Each item is expanded before its children are counted, so children that
    // are added on expansion are found too.
    std::function<QTreeWidgetItem*(QTreeWidgetItem*, const QString&)> leaf = [&](QTreeWidgetItem* AItem,
                                                                                 const QString& AText) {
        if (AItem->text(0) == AText)
            return AItem;
        AItem->setExpanded(true);
        for (int i = 0; i < AItem->childCount(); ++i)
            if (QTreeWidgetItem* found = leaf(AItem->child(i), AText))
                return found;
        // The cast gives this return the same type as the others; a bare nullptr would break the
        // deduction of the lambda's return type.
        return static_cast<QTreeWidgetItem*>(nullptr);
    };
    QTreeWidgetItem* top = frame->IndicatorTree()->topLevelItem(0);
    frame->IndicatorTree()->clearSelection();
    for (const char* name : {"营业收入", "净利润"}) {
        QTreeWidgetItem* item = leaf(top, QString::fromUtf8(name));
        ASSERT_TRUE(item) << name;
        item->setSelected(true);
    }
    ASSERT_EQ(frame->AddSelectedIndicators(), 2);
    ASSERT_TRUE(frame->AddAStock("600000.SH[浦发银行]"));
    // Adding indicators starts requests of its own. Waiting until none is running keeps them out
    // of the download that follows.
    ASSERT_TRUE(pumpUntil([&] { return frame->RequestThreads().RunningCount() == 0; }));
    ASSERT_TRUE(frame->DownloadData());
    QTreeWidget* tree = frame->GraphTree();
    ASSERT_TRUE(pumpUntil([&] { return tree->topLevelItemCount() == 2; }));
    // Row 0 starts out checked and row 1 does not. Checking row 1 gives two checked indicators
    // before the analysis rows join.
    tree->topLevelItem(1)->setCheckState(0, Qt::Checked);
    const auto shown = [&] {
        std::vector<std::string> out;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            out.push_back((tree->topLevelItem(i)->checkState(0) == Qt::Checked ? "[x] " : "[ ] ") +
                          tree->topLevelItem(i)->text(0).toStdString());
        return out;
    };

    // The setting alone changes nothing on screen; DisplayChanged applies it. Two rows become
    // four, each new one behind its indicator and unchecked.
    frame->QueryContext().DisplayInfo.ShowYOY = true;
    frame->GridView()->grid().DisplayChanged();
    EXPECT_EQ(shown(), (std::vector<std::string>{"[x] 营业收入(元)", "[ ]   同比增长(元)", "[x] 净利润(元)",
                                                 "[ ]   同比增长(元)"}));
    // Row 3 is the analysis row of the second indicator and row 2 that indicator itself. Their
    // checks are swapped to show that a checked analysis row is dropped as well, and that its
    // indicator stays unchecked when it goes.
    tree->topLevelItem(3)->setCheckState(0, Qt::Checked);
    tree->topLevelItem(2)->setCheckState(0, Qt::Unchecked);

    frame->QueryContext().DisplayInfo.ShowYOY = false;
    frame->GridView()->grid().DisplayChanged();
    EXPECT_EQ(shown(), (std::vector<std::string>{"[x] 营业收入(元)", "[ ] 净利润(元)"}));
    // Rebuilt, the tree checks what the user left checked.
    frame->FillGraphIndictionTree();
    EXPECT_EQ(shown(), (std::vector<std::string>{"[x] 营业收入(元)", "[ ] 净利润(元)"}));
}
