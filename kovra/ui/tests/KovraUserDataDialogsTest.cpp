/*
 * Drives the user-data dialogs by setting their fields and callbacks, calling the click handlers
 * directly and reading labels, files and recorded calls. TUserDataHost plays the tree that the
 * dialogs change, TImportStore plays the store that imports write to, and the fixture answers
 * messages in place of real boxes. Deleting, exporting and importing go on after the click
 * returns, so the tests process Qt events until the dialog reports that it is idle. Callbacks hold
 * references to test locals, which therefore have to live until that work has ended.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "kovra/calc/uZrKovraSeriesCalc.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/uZrKovraCustomCommon.h"
#include "kovra/core/uZrKovraCustomExport.h"
#include "kovra/core/uZrKovraCustomImport.h"
#include "kovra/ui/IKovraCustomTreeHost.h"
#include "kovra/ui/uZrKovraSmallForms.h"
#include "kovra/ui/ufrmKovraCustomDataImportDlg.h"
#include "kovra/ui/ufrmKovraCustomDeleteDlg.h"
#include "kovra/ui/ufrmKovraCustomExportDlg.h"
#include "testkit/Gate.h"
#include "testkit/Paths.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"

namespace kovra {
namespace {

// A user tree host over the test's own set: folder 1 holds indicators 2
// and 3, folder 4 holds indicator 5.
class TUserDataHost : public IKovraCustomTreeHost {
public:
    // Parents are added before their children. The ids are fixed because the tests select nodes
    // and check results by id.
    TUserDataHost() {
        add(1, 0, "门店", true);
        add(2, 1, "华东", false);
        add(3, 1, "华南", false);
        add(4, 0, "调研", true);
        add(5, 4, "景气", false);
    }
    void add(std::int64_t AId, std::int64_t AParent, const std::string& AName, bool AFolder) {
        auto* p = new TZrKovraCustomIndicate;
        p->SetId(AId);
        p->SetParentId(AParent);
        p->SetIndicateName(AName);
        p->SetIsFolder(AFolder);
        Tree.AddIndicate(p);
    }
    TZrKovraCustomTree* CustomTree() override { return &Tree; }
    // Additions over the limit are refused (negative: no limit).
    bool CheckIsOutOfNodeCountLimit(int AAdd) override {
        // Recorded before the decision, so a refused request is counted as well.
        AskedAdds.push_back(AAdd);
        // True means refused. The limit is compared with the addition alone, not with the nodes
        // already in the tree: a limit of 0 refuses an addition of 1.
        return NodeLimit >= 0 && AAdd > NodeLimit;
    }
    int NodeLimit = -1;
    std::vector<int> AskedAdds;
    // Reports no name clash, so this check never stands in the way of a dialog.
    bool IsHasSameNameChildNode(const TZrKovraCustomIndicate*, const std::string&, bool) override { return false; }
    std::vector<TZrKovraCustomIndicate*> SelectedIndicates() override { return Selected; }
    // Kept rather than ignored, because the delete dialog writes its reduced selection back and a
    // test reads it.
    void SetSelectedIndicates(const std::vector<TZrKovraCustomIndicate*>& AIndicates) override {
        Selected = AIndicates;
    }
    // The id is taken first since the node is gone afterwards. Tree.DeleteIndicate has to unlink
    // the node without freeing it, as the delete here does that.
    void DeleteIndicateNode(TZrKovraCustomIndicate* AIndicate) override {
        Deleted.push_back(AIndicate->Id());
        Tree.DeleteIndicate(AIndicate);
        delete AIndicate;
    }
    void RebuildKovraTreeNodes() override { ++Rebuilds; }

    TZrKovraCustomTree Tree;
    std::vector<TZrKovraCustomIndicate*> Selected;
    std::vector<std::int64_t> Deleted;
    int Rebuilds = 0;
};

// Takes the place of the message boxes: texts are collected in Told and the caller gets Answer
// back, so no test waits for a user.
class KovraUserDataDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        SetMessageNotifier([this](const std::string& AText, const std::string&, int) {
            Told.push_back(AText);
            // Read when the message comes, so a test can change Answer between two clicks.
            return Answer;
        });
    }
    // The notifier captures this fixture and must not outlast it.
    void TearDown() override { SetMessageNotifier(nullptr); }
    std::vector<std::string> Told;
    int Answer = kMsgOk;
};

TEST_F(KovraUserDataDialogs, AFolderAndItsOwnIndicatorDeleteAsOneItem) {
    TUserDataHost host;
    // The child is selected ahead of its folder, so the reduction cannot depend on meeting the
    // folder first.
    host.Selected = {host.Tree.IndicateById(2), host.Tree.IndicateById(1)};
    TfrmKovraCustomDeleteDlg dialog(nullptr);
    dialog.SetCustomTreeView(&host);
    std::vector<std::int64_t> sent;
    // Stands for the store's delete call; returning true lets the dialog remove the node from the
    // host.
    dialog.DeleteNode = [&sent](const TZrKovraCustomIndicate& AIndicate) {
        sent.push_back(AIndicate.Id());
        return true;
    };
    dialog.show();
    // Indicator 2 lies in folder 1 and goes with it, which leaves one entry.
    ASSERT_EQ(dialog.DeleteList().size(), 1u);
    EXPECT_EQ(host.Selected, (std::vector<TZrKovraCustomIndicate*>{host.Tree.IndicateById(1)}));
    // A single item is asked about by name; several are asked about by their number, as the next
    // test shows.
    EXPECT_EQ(dialog.Label1->text().toStdString(),
              SelectTextByLanguage("确实要删除 \"门店\" 吗?", "Are you sure to delete \"门店\" ?"));
    EXPECT_TRUE(dialog.GroupBox1->isHidden());
    dialog.btnOKClick();
    // The end of the deletion reaches the dialog through the event loop, so waiting without
    // processing events would never see it accepted.
    ASSERT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents();
        return !dialog.IsDeleting() && dialog.result() == QDialog::Accepted;
    }));
    // One call for the folder covers its content, and indicator 2 is not sent separately.
    EXPECT_EQ(sent, (std::vector<std::int64_t>{1}));
    EXPECT_EQ(host.Deleted, (std::vector<std::int64_t>{1}));
}

TEST_F(KovraUserDataDialogs, ARefusalAtTheSecondOfThreeShowsItAndKeepsTheDialog) {
    TUserDataHost host;
    host.Selected = {host.Tree.IndicateById(2), host.Tree.IndicateById(3), host.Tree.IndicateById(5)};
    TfrmKovraCustomDeleteDlg dialog(nullptr);
    dialog.SetCustomTreeView(&host);
    // False is the store's refusal. Indicator 2 passes, 3 is refused, and 5 must not be tried.
    dialog.DeleteNode = [](const TZrKovraCustomIndicate& AIndicate) { return AIndicate.Id() != 3; };
    dialog.show();
    EXPECT_EQ(dialog.Label1->text().toStdString(),
              SelectTextByLanguage("确实要删除这 3 项吗?", "Are you sure to delete these 3 items?"));
    dialog.btnOKClick();
    ASSERT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents();
        return !dialog.IsDeleting();
    }));
    // 2/3 is the position of the failed item among the three, not the number deleted.
    EXPECT_EQ(dialog.lblState->text().toStdString(),
              SelectTextByLanguage("删除指标: \"华南\" 失败 2/3", "Failed to delete indicator: \"华南\" 2/3"));
    EXPECT_TRUE(dialog.isVisible());
    // What was deleted before the refusal stays deleted; the refused node and those after it
    // remain in the tree.
    EXPECT_EQ(host.Deleted, (std::vector<std::int64_t>{2}));
    EXPECT_TRUE(host.Tree.IndicateById(3) && host.Tree.IndicateById(5));
}

TEST_F(KovraUserDataDialogs, ExportingIntoANonEmptyTargetAsksFirstAndWritesAfterYes) {
    TUserDataHost host;
    testkit::TempDir dir{"kovra-export-dlg"};
    // An unrelated file is enough to make the target folder count as non-empty and bring up the
    // question.
    dir.write("门店/old.txt", "x");
    TfrmKovraCustomExportDlg dialog(nullptr);
    dialog.SetCustomTree(&host.Tree);
    // Ticks indicator 2 alone. Its sibling 3 stays unticked, hence the partial check on their
    // folder.
    dialog.SetExportIndicate(host.Tree.IndicateById(2));
    dialog.DefaultFolder = dir.path();
    dialog.resize(460, 520);
    dialog.show();
    EXPECT_EQ(dialog.edtFolderPath->text().toStdString(), dir.path().string());
    EXPECT_EQ(dialog.ItemOf(host.Tree.IndicateById(1))->checkState(0), Qt::PartiallyChecked);
    Answer = kMsgNo;
    dialog.btnSubmitClick();
    // ASSERT, because the text is read by index next.
    ASSERT_EQ(Told.size(), 1u);
    EXPECT_NE(Told[0].find("门店"), std::string::npos);
    EXPECT_FALSE(dialog.IsExporting());
    // After No the export has not started, so the files can be checked without waiting.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "门店" / "门店.UPD"));
    Answer = kMsgYes;
    dialog.btnSubmitClick();
    ASSERT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents();
        return !dialog.IsExporting();
    }));
    // A folder is written as a directory with a .UPD file of the same name, and each ticked
    // indicator as a .csv beside it.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "门店" / "门店.UPD"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "门店" / "华东.csv"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "门店" / "华南.csv"));
    EXPECT_EQ(dialog.lblState->text().toStdString(), SelectTextByLanguage("导出成功", "Export succeeded"));
    EXPECT_EQ(dialog.lblPercent->text().toStdString(), "100%");
    // Keeps a picture of the finished dialog next to the binaries' folder; no check depends on it.
    dialog.grab().save(
        QString::fromStdString((testkit::binDir().parent_path() / "kovra-userdata-export.png").string()));
    // Nothing ticked: told, nothing written.
    dialog.btnClearClick();
    // Drops the two overwrite questions so that the comparison sees just the new message.
    Told.clear();
    dialog.btnSubmitClick();
    EXPECT_EQ(Told, (std::vector<std::string>{SelectTextByLanguage("请选择至少一个节点导出!",
                                                                   "Please select at least one node to export!")}));
}

TEST_F(KovraUserDataDialogs, TemplateNamesNeedAFolderAValidNameAndTheirExtension) {
    testkit::TempDir dir{"kovra-save-wf"};
    dir.write("old.qgt", "x");
    const std::string folder = dir.path().string();
    // Each case is the typed path, the file type, whether the click closes the dialog, and the
    // Chinese message. "/.qdt" has a folder and an extension but no name. "g.qdt" fails because a
    // graph needs .qgt, while "G.QGT" passes because case does not matter. The last path names
    // folders that do not exist yet.
    struct Case {
        std::string name;
        TfrmKovraSaveWF::TFileType type;
        bool closes;
        const char* told;
    } cases[] = {
        {"plain.qdt", TfrmKovraSaveWF::TFileType::ftData, false, "目录名不能为空!"},
        {folder + "/a|b.qdt", TfrmKovraSaveWF::TFileType::ftData, false, "无效的文件名!"},
        {folder + "/.qdt", TfrmKovraSaveWF::TFileType::ftData, false, "无效的文件名!"},
        {folder + "/g.qdt", TfrmKovraSaveWF::TFileType::ftGraph, false, "无效的文件名!"},
        {folder + "/G.QGT", TfrmKovraSaveWF::TFileType::ftGraph, true, ""},
        {folder + "/new/sub/d.qdt", TfrmKovraSaveWF::TFileType::ftData, true, ""},
    };
    for (const Case& c : cases) {
        Told.clear();
        // A new dialog for each case, so a result left by one cannot satisfy the next.
        TfrmKovraSaveWF dialog(nullptr);
        dialog.SetFileType(c.type);
        dialog.EdName->setText(QString::fromStdString(c.name));
        EXPECT_EQ(dialog.btnOKClick(), c.closes) << c.name;
        if (!c.closes) {
            ASSERT_EQ(Told.size(), 1u) << c.name;
            // The text is compared in the Chinese UI only. In another language the expected value
            // is Told[0] itself, so there the check is just that one message came.
            EXPECT_EQ(Told[0], SelectTextByLanguage(c.told, Told[0])) << c.name;
        } else {
            EXPECT_TRUE(Told.empty()) << c.name;
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
        }
    }
    // The accepted name created both levels of folders on the way.
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "new" / "sub"));
    // An existing file asks; the file's own name does not.
    TfrmKovraSaveWF own(nullptr);
    own.SetFileType(TfrmKovraSaveWF::TFileType::ftGraph);
    // FileName is the file being edited. Typing the same path means saving over itself, which
    // needs no question.
    own.FileName = folder + "/old.qgt";
    own.EdName->setText(QString::fromStdString(own.FileName));
    Told.clear();
    EXPECT_TRUE(own.btnOKClick());
    EXPECT_TRUE(Told.empty());
    TfrmKovraSaveWF other(nullptr);
    other.SetFileType(TfrmKovraSaveWF::TFileType::ftGraph);
    other.EdName->setText(QString::fromStdString(folder + "/old.qgt"));
    Answer = kMsgNo;
    // Answering No still closes the dialog and returns true, so the return value does not say
    // whether to save. The caller has to look at result(), which is Rejected here.
    EXPECT_TRUE(other.btnOKClick());
    EXPECT_EQ(Told.size(), 1u);
    EXPECT_EQ(other.result(), QDialog::Rejected);
}

TEST_F(KovraUserDataDialogs, TheUserNoteIsKeptOnTheSeriesAndTheWizardWalksItsPages) {
    TZrKovraWorkfileSeries series;
    series.UserNote = "旧";
    TfrmKovraUserNote note(nullptr);
    // The dialog works on the caller's series through this pointer, so the series must outlive it.
    note.WorkFileSeries = &series;
    note.show();
    EXPECT_EQ(note.MemoNote->toPlainText().toStdString(), "旧");
    note.MemoNote->setPlainText(QStringLiteral("新的注释"));
    // Closing is what writes the edited text back; there is no separate save step.
    note.BtnCloseClick();
    EXPECT_EQ(series.UserNote, "新的注释");
    TfrmKovraImport wizard(nullptr);
    wizard.show();
    EXPECT_EQ(wizard.PageIndex(), 0);
    EXPECT_FALSE(wizard.BtnPrev->isEnabled());
    EXPECT_TRUE(wizard.BtnNext->isEnabled());
    // Two steps lead from page 0 to page 2, the last page, where Next is disabled.
    wizard.BtnNextClick();
    wizard.BtnNextClick();
    EXPECT_EQ(wizard.PageIndex(), 2);
    EXPECT_TRUE(wizard.BtnPrev->isEnabled());
    EXPECT_FALSE(wizard.BtnNext->isEnabled());
    EXPECT_TRUE(wizard.EdFileName->isEnabled());
    // File and typed input exclude each other: choosing typed input disables the file name and
    // enables the text box.
    wizard.RBInput->setChecked(true);
    EXPECT_FALSE(wizard.EdFileName->isEnabled());
    EXPECT_TRUE(wizard.MMData->isEnabled());
}

// The store of the import tests: additions get ids from 100 on; the
// folder reloads with what was sent.
struct TImportStore {
    std::vector<std::string> Added, Updated;
    std::int64_t Next = 100;
    // The callbacks keep this store and the host by reference, so both must exist for as long as
    // an import can call them, even after the dialog has gone.
    void wire(TfrmKovraCustomDataImportDlg& ADialog, TUserDataHost& AHost) {
        ADialog.AddNode = [this](TZrKovraCustomIndicate& AIndicate) {
            Added.push_back(AIndicate.IndicateName());
            // The new id is written into the dialog's own indicator, as a store would assign it on
            // insertion.
            AIndicate.SetId(Next++);
            return true;
        };
        ADialog.UpdateNode = [this](const TZrKovraCustomIndicate& AIndicate) {
            Updated.push_back(AIndicate.IndicateName());
            return true;
        };
        // Hands out copies of the nodes directly under AFolder, so the receiver can own and free
        // the tree without touching the host's nodes.
        ADialog.GetUserTree = [&AHost](std::int64_t AFolder) {
            auto tree = std::make_unique<TZrKovraCustomTree>();
            for (int i = 0; i < AHost.Tree.Count(); ++i)
                if (AHost.Tree.Indicates(i)->ParentId() == AFolder) {
                    auto* copy = new TZrKovraCustomIndicate;
                    copy->CopyFrom(*AHost.Tree.Indicates(i), true);
                    // Id and parent are set explicitly after CopyFrom, because the import matches
                    // and places nodes by them.
                    copy->SetId(AHost.Tree.Indicates(i)->Id());
                    copy->SetParentId(AFolder);
                    tree->AddIndicate(copy);
                }
            return tree;
        };
    }
};

TEST_F(KovraUserDataDialogs, AnUPDIntoItsOwnFolderAsksBeforeOverwritingUnlessToldForAll) {
    TUserDataHost host;
    testkit::TempDir dir{"kovra-import-upd"};
    // The folder 门店 as an export writes it: 门店/门店.UPD with 华东 and 华南.
    const TKovraCustomExportPlan plan(
        host.Tree,
        {{1, TKovraCheckState::csChecked}, {2, TKovraCheckState::csChecked}, {3, TKovraCheckState::csChecked}});
    std::atomic<bool> cancel{false};
    // Makes the input with the real export code, so the test also holds the two formats together.
    // The cancel flag stays false, and the files are in place before the first import.
    RunKovraCustomExport(plan.BuildCommands(dir.path()), cancel,
                         [](int, TKovraCustomExportState, const std::string&) {}, {});
    const std::string upd = (dir.path() / "门店" / "门店.UPD").string();
    // Each case lists the answers, the questions expected, the updates expected and the final
    // state. YesToAll is asked once and updates both indicators; No then Yes is asked twice and
    // updates one; NoToAll and Cancel are asked once and update none, but end with different
    // messages.
    struct Case {
        std::vector<TKovraOverwriteAnswer> answers;
        std::size_t asked, updated;
        const char* state;
    } cases[] = {
        {{TKovraOverwriteAnswer::YesToAll}, 1, 2, "导入成功"},
        {{TKovraOverwriteAnswer::No, TKovraOverwriteAnswer::Yes}, 2, 1, "导入成功"},
        {{TKovraOverwriteAnswer::NoToAll}, 1, 0, "没有任何需要导入的指标"},
        {{TKovraOverwriteAnswer::Cancel}, 1, 0, "导入被取消"},
    };
    for (const Case& c : cases) {
        // Store and dialog are new for each case, while the host and the exported files are
        // shared, so each import meets the same two existing indicators.
        TImportStore store;
        TfrmKovraCustomDataImportDlg dialog(nullptr);
        dialog.IsUPDType = true;
        dialog.DesTreeNode = host.Tree.IndicateById(1);
        dialog.SetCustomTreeView(&host);
        store.wire(dialog, host);
        std::size_t asked = 0;
        dialog.AskOverwrite = [&](const std::string& APath) {
            // The existing indicator's path in the folder, without its final "\\".
            EXPECT_TRUE(APath == "华东" || APath == "华南") << APath;
            // The index stops at the last answer, so an unexpected extra question repeats it
            // instead of throwing from at(). The count in asked still rises and fails the check
            // below.
            return c.answers.at(std::min(asked++, c.answers.size() - 1));
        };
        dialog.show();
        dialog.edtPath->setText(QString::fromStdString(upd));
        dialog.btnOKClick();
        ASSERT_TRUE(testkit::waitFor([&] {
            QApplication::processEvents();
            return !dialog.IsImporting();
        }));
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(store.Updated.size(), c.updated);
        // Both names already exist in the folder, so an import either updates them or skips them
        // and never adds a second one.
        EXPECT_TRUE(store.Added.empty());
        // The state is searched for as a part of the label, and in the Chinese UI only; elsewhere
        // the condition holds by itself.
        EXPECT_EQ(
            dialog.lblState->text().toStdString().find(SelectTextByLanguage(c.state, c.state)) != std::string::npos ||
                !IsChineseUI(),
            true)
            << dialog.lblState->text().toStdString();
    }
}

TEST_F(KovraUserDataDialogs, AWorksheetAddsAnIndicatorPerColumnAndBadFilesAreRefused) {
    TUserDataHost host;
    // An empty folder has nothing to overwrite, so the column must arrive as an addition.
    host.add(9, 0, "空目录", true);
    testkit::TempDir dir{"kovra-import-xls"};
    // This file exists but is no Excel file, which separates the second refusal from the first,
    // where the path does not exist.
    dir.write("notes.txt", "x");
    TImportStore store;
    TfrmKovraCustomDataImportDlg dialog(nullptr);
    dialog.DesTreeNode = host.Tree.IndicateById(9);
    dialog.SetCustomTreeView(&host);
    store.wire(dialog, host);
    dialog.show();
    dialog.edtPath->setText(QString::fromStdString((dir.path() / "missing.xls").string()));
    dialog.btnOKClick();
    dialog.edtPath->setText(QString::fromStdString((dir.path() / "notes.txt").string()));
    dialog.btnOKClick();
    ASSERT_EQ(Told.size(), 2u);
    EXPECT_EQ(Told[0], SelectTextByLanguage("文件 '" + (dir.path() / "missing.xls").string() + "' 不存在!",
                                            "File '" + (dir.path() / "missing.xls").string() + "' does not exist!"));
    EXPECT_EQ(Told[1], SelectTextByLanguage("请选择Excel文件!", "Please select Excel File!"));
    // Both paths are refused before any work starts, so no waiting is needed here.
    EXPECT_FALSE(dialog.IsImporting());
    dialog.edtPath->setText(
        QString::fromStdString((testkit::sourceDir() / "kovra/core/tests/data/user-sheet.xls").string()));
    dialog.btnOKClick();
    ASSERT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents();
        return !dialog.IsImporting();
    }));
    // The successful import adds no message to the two refusals.
    EXPECT_EQ(Told.size(), 2u);
    EXPECT_EQ(store.Added, (std::vector<std::string>{"国内生产总值"}));
    EXPECT_EQ(dialog.ProgressBar1->value(), 1000);
    EXPECT_EQ(dialog.lblState->text().toStdString(), SelectTextByLanguage("导入成功", "Import succeeded"));

    // Too many indicators for the user's limit: the host says so and nothing is sent.
    host.NodeLimit = 0;
    store.Added.clear();
    dialog.btnOKClick();
    ASSERT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents();
        return !dialog.IsImporting();
    }));
    // One request for 1 from the import that succeeded and one for 1 from the refused run: the
    // limit is asked for the whole batch before anything is sent.
    EXPECT_EQ(host.AskedAdds, (std::vector<int>{1, 1}));
    EXPECT_TRUE(store.Added.empty());
    EXPECT_TRUE(store.Updated.empty());
    // The bar stood at 1000 after the first run and must not keep that value when the second is
    // refused.
    EXPECT_EQ(dialog.ProgressBar1->value(), 0);
}

// Closing the import while the store holds a call: the dialog closes and goes
// at once (it refused to close while importing, and its end waited for the
// store's call); the worker stops after that call and is joined by the
// add-in's end, and the folder it reloads still reaches the tree.
TEST_F(KovraUserDataDialogs, ClosingDuringAHeldStoreCallClosesAtOnceAndTheFolderStillReachesTheTree) {
    TUserDataHost host;
    host.add(9, 0, "空目录", true);
    // While closed, the gate holds whoever calls pass(), which keeps the store's call open for as
    // long as the test needs.
    testkit::Gate held;
    held.close();
    std::atomic<bool> entered{false}, closed{false};
    // Opens the store's call once the test closed the dialog (or after 3 s,
    // so that a close that waits for the call cannot hang the test).
    std::thread opener([&] {
        for (int i = 0; i < 300 && !closed; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        held.open();
    });
    TImportStore store;
    // On the heap because the test deletes it in the middle of an import. The QPointer turns null
    // if the dialog is destroyed by closing.
    auto* dialog = new TfrmKovraCustomDataImportDlg(nullptr);
    const QPointer<TfrmKovraCustomDataImportDlg> alive(dialog);
    dialog->DesTreeNode = host.Tree.IndicateById(9);
    dialog->SetCustomTreeView(&host);
    store.wire(*dialog, host);
    // Copied before AddNode is replaced, since the wrapper would otherwise call itself. The
    // wrapper holds it by value because the dialog is deleted while the call is still waiting.
    const auto add = dialog->AddNode;
    dialog->AddNode = [&entered, &held, add](TZrKovraCustomIndicate& AIndicate) {
        entered = true;
        held.pass();
        return add(AIndicate);
    };
    int synced = 0;
    // Counts deliveries, so the test can tell that the reloaded folder arrived once, although the
    // dialog no longer exists by then.
    dialog->SyncFolder = [&](std::shared_ptr<TZrKovraCustomTree> ATree) {
        SyncImportedFolder(host, 9, std::move(ATree));
        ++synced;
    };
    dialog->show();
    dialog->edtPath->setText(
        QString::fromStdString((testkit::sourceDir() / "kovra/core/tests/data/user-sheet.xls").string()));
    dialog->btnOKClick();
    // Closing earlier could come before the worker reaches the store, and the held call would not
    // be tested.
    ASSERT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents();
        return entered.load();
    }));
    const auto before = std::chrono::steady_clock::now();
    dialog->close();
    const bool shown = alive && alive->isVisible();
    // Deleting a null pointer does nothing, so this also fits a dialog that has already freed
    // itself.
    delete alive.data();  // as the modal step frees it once its loop ends
    const auto took = std::chrono::steady_clock::now() - before;
    // Set after the time is taken, so the measured span covers closing and deleting while the gate
    // is still shut.
    closed = true;
    EXPECT_FALSE(shown);
    // One second is well under the opener's fallback of 300 * 10 ms = 3 s, so a close that waited
    // for the store's call would fail here.
    EXPECT_LT(took, std::chrono::seconds(1));
    // The add-in's end joins the worker once its store call returns.
    TfrmKovraCustomDataImportDlg::JoinClosedImports();
    EXPECT_EQ(TfrmKovraCustomDataImportDlg::RunningImports(), 0);
    // The folder is delivered through the event loop, so events must still be processed after the
    // worker has been joined.
    EXPECT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents();
        return synced == 1;
    }));
    // The thread uses held and closed by reference and has to end before they go out of scope.
    opener.join();
    // The call that was held when the dialog closed still completed, and its addition was stored
    // once.
    EXPECT_EQ(store.Added, (std::vector<std::string>{"国内生产总值"}));
}

}  // namespace
}  // namespace kovra
