/*
 * Imports indicators from an Excel or UPD file into a folder of the user's tree. btnOKClick checks
 * the file, copies the destination folder, loads the source and turns the two trees into a list of
 * commands on the main thread, asking about overwrites there. A worker thread then runs the
 * commands against the store, reloads the folder and reports back only through posted calls. The
 * cancel flag, the commands and both trees are held by shared pointers, so the worker can outlive
 * the dialog. SyncImportedFolder finally swaps the reloaded indicators into the host's tree.
 */
#include "kovra/ui/ufrmKovraCustomDataImportDlg.h"

#include "core/ui/QtLoop.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "core/ui/GuardedPost.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/OutsideText.h"
#include "core/ui/ZrQtBoundary.h"
#include "kovra/core/ZrKovraProfile.h"
#include "kovra/core/uZrKovraCustomCommon.h"
#include "kovra/core/uZrKovraCustomImport.h"
#include "kovra/ui/IKovraCustomTreeHost.h"
#include "kovra/ui/ZrKovraUi.h"

namespace kovra {

namespace {
// Import workers started and not yet returned.
std::atomic<int> gImportWorkers{0};

// The workers of dialogs that went during their import, until the add-in's
// end joins them (or, without one, the program's end).
class TClosedImports {
public:
    // Takes over a thread that may still be running; the lock allows for a JoinAll at the same
    // time.
    void Take(std::thread AWorker) {
        std::lock_guard lock(FLock);
        FWorkers.push_back(std::move(AWorker));
    }
    // The list is swapped out under the lock and joined without it, so Take never waits for a
    // worker to finish. A second call finds the list empty and returns at once.
    void JoinAll() {
        std::vector<std::thread> workers;
        {
            std::lock_guard lock(FLock);
            workers.swap(FWorkers);
        }
        for (std::thread& w : workers)
            w.join();
    }
    // Destroying a joinable std::thread ends the program, so whatever is still in the list is
    // joined first.
    ~TClosedImports() { JoinAll(); }

private:
    std::mutex FLock;
    std::vector<std::thread> FWorkers;
};

TClosedImports& closedImports() {
    // Built at the first call and destroyed at program exit, which is when the destructor joins
    // the workers nobody joined before.
    static TClosedImports workers;
    return workers;
}
}  // namespace

int TfrmKovraCustomDataImportDlg::RunningImports() { return gImportWorkers.load(); }

void TfrmKovraCustomDataImportDlg::JoinClosedImports() { closedImports().JoinAll(); }

namespace fs = std::filesystem;

namespace {

std::string importText(const char* ACn, const char* AEn) { return SelectTextByLanguage(ACn, AEn); }

// Gives the extension with its dot and with ASCII capitals lowered, so "Data.XLSX" gives ".xlsx";
// a name without an extension gives an empty string.
std::string lowerExtension(const fs::path& APath) {
    std::string ext = APath.extension().string();
    for (char& c : ext)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return ext;
}

// Maps the button pressed to an answer for the walk over the source tree. AParent is not used
// after the box returns, because the dialog may have been destroyed while the box was open.
TKovraOverwriteAnswer askOverwriteBox(QWidget* AParent, const std::string& APath) {
    const QString text = QString::fromStdString(importText("指标 '", "Indicator '") + APath +
                                                importText("' 已存在，是否覆盖?", "' already exists, overwrite?"));
    const int answer = core::ui::AskBox(
        AParent, core::ui::BoxKind::Question, AParent->windowTitle(), text,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::NoToAll | QMessageBox::YesToAll,
        QMessageBox::No);
    switch (answer) {
        case QMessageBox::NoButton:
            return TKovraOverwriteAnswer::Cancel;  // the dialog went meanwhile
        case QMessageBox::Yes:
            return TKovraOverwriteAnswer::Yes;
        case QMessageBox::YesToAll:
            return TKovraOverwriteAnswer::YesToAll;
        case QMessageBox::NoToAll:
            return TKovraOverwriteAnswer::NoToAll;
        case QMessageBox::Cancel:
            return TKovraOverwriteAnswer::Cancel;
        default:
            return TKovraOverwriteAnswer::No;
    }
}

}  // namespace

TfrmKovraCustomDataImportDlg::TfrmKovraCustomDataImportDlg(QWidget* AParent) : QDialog(AParent) {
    setObjectName(QStringLiteral("TfrmKovraCustomDataImportDlg"));
    resize(480, 200);
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(Label1);
    auto* path = new QHBoxLayout;
    edtPath = new QLineEdit(this);
    edtPath->setObjectName(QStringLiteral("edtPath"));
    btnOpenFile = new QToolButton(this);
    btnOpenFile->setObjectName(QStringLiteral("btnOpenFile"));
    btnOpenFile->setText(QStringLiteral("..."));
    btnOpenHelp = new QToolButton(this);
    btnOpenHelp->setObjectName(QStringLiteral("btnOpenHelp"));
    btnOpenHelp->setText(QStringLiteral("?"));
    path->addWidget(edtPath, 1);
    path->addWidget(btnOpenFile);
    path->addWidget(btnOpenHelp);
    layout->addLayout(path);
    chkIsFirstDay = new QCheckBox(this);
    chkIsFirstDay->setObjectName(QStringLiteral("chkIsFirstDay"));
    layout->addWidget(chkIsFirstDay);
    GroupBox1 = new QGroupBox(this);
    auto* group = new QHBoxLayout(GroupBox1);
    lblState = new QLabel(GroupBox1);
    lblState->setObjectName(QStringLiteral("lblState"));
    ProgressBar1 = new QProgressBar(GroupBox1);
    // Positions throughout the import are in thousandths: preparing takes the bar to 200 and
    // success ends at 1000.
    ProgressBar1->setRange(0, 1000);
    ProgressBar1->setTextVisible(false);
    lblPercent = new QLabel(QStringLiteral("0%"), GroupBox1);
    lblPercent->setObjectName(QStringLiteral("lblPercent"));
    group->addWidget(lblState, 1);
    group->addWidget(ProgressBar1, 1);
    group->addWidget(lblPercent);
    layout->addWidget(GroupBox1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    buttons->addWidget(btnOK);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, [this] { core::Guarded(this, [&] { btnOKClick(); }); });
    connect(btnOpenFile, &QToolButton::clicked, this, [this] {
        core::Guarded(this, [&] {
            const QString filter = IsUPDType ? QStringLiteral("Zelm Kovra UPD(*.upd)")
                                             : QStringLiteral("Microsoft Excel(*.xls);;Microsoft Excel(*.xlsx)");
            // The file box starts in the folder of the path now in the edit field.
            const QString start =
                QString::fromStdString(fs::path(edtPath->text().toStdString()).parent_path().string());
            const QString chosen = core::ui::AskOpenFileName(this, windowTitle(), start, filter);
            if (!chosen.isEmpty())
                edtPath->setText(chosen);
        });
    });
    connect(btnOpenHelp, &QToolButton::clicked, this, [this] {
        core::Guarded(this, [&] {
            if (OpenHelp)
                OpenHelp(kHelpPage);
        });
    });
    // Only the default: the caller can replace the member after construction, and btnOKClick
    // passes on whatever is set.
    AskOverwrite = [this](const std::string& APath) { return askOverwriteBox(this, APath); };
}

TfrmKovraCustomDataImportDlg::~TfrmKovraCustomDataImportDlg() {
    // The worker may be inside a store call that cannot be stopped (up to
    // the store's whole wait): it is told to stop and joined at the add-in's
    // end, not here. It holds only what it shares (the commands, the flag,
    // the store's functions, which hold no window) and posts to weak
    // handles, so the dialog goes at once and nothing of it is touched later.
    *FIsCanceled = true;
    // A worker that has finished but was not joined is joinable too, so it is handed over as well.
    // Leaving it in FWorker would end the program when the member is destroyed.
    if (FWorker.joinable())
        closedImports().Take(std::move(FWorker));
}

void TfrmKovraCustomDataImportDlg::updateUILanguage() {
    SetFormFontByLanguage(this);
    setWindowTitle(QString::fromStdString(importText("指标批量导入", "Indicator Bulk Import")));
    const std::string kind = IsUPDType ? "UPD" : "Excel";
    core::ui::SetOutsideText(Label1, QString::fromStdString(kind + importText(" 文件", " file")));
    GroupBox1->setTitle(QString::fromStdString(importText("进度", "Progress")));
    chkIsFirstDay->setText(QString::fromStdString(importText("导入日期为月首", "Import the first day of the month")));
    // The same button starts and cancels, so its caption follows FIsImporting; setImporting calls
    // this method for that reason.
    btnOK->setText(
        QString::fromStdString(FIsImporting ? importText("取消(&C)", "&Cancel") : importText("导入", "Import")));
    btnOpenFile->setToolTip(QString::fromStdString(importText("选择文件", "Select file")));
    btnOpenHelp->setToolTip(QString::fromStdString(importText("帮助", "Help")));
}

void TfrmKovraCustomDataImportDlg::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    FIsImporting = false;
    *FIsCanceled = false;
    chkIsFirstDay->setVisible(!IsUPDType);
    btnOpenHelp->setVisible(!IsUPDType);
    // The remembered path is filled in only when the field is empty, so a path already entered
    // survives hiding and showing the dialog.
    if (edtPath->text().isEmpty() && UserProfile)
        edtPath->setText(
            QString::fromStdString(IsUPDType ? UserProfile->CustomImportUPDPath : UserProfile->CustomImportExcelPath));
    updateUILanguage();
}

void TfrmKovraCustomDataImportDlg::setState(int APosition, const std::string& AText) {
    ProgressBar1->setValue(APosition);
    // Whole-number division drops the fraction: position 255 gives 25500 / 1000, shown as 25%.
    lblPercent->setText(QStringLiteral("%1%").arg(APosition * 100 / 1000));
    core::ui::SetOutsideText(lblState, QString::fromStdString(AText));
}

void TfrmKovraCustomDataImportDlg::setImporting(bool AValue) {
    FIsImporting = AValue;
    updateUILanguage();
}

void TfrmKovraCustomDataImportDlg::btnOKClick() {
    // During an import the click only raises the flag. The worker sees it, and its last posted
    // call puts the button back.
    if (FIsImporting) {
        *FIsCanceled = true;
        return;
    }
    const std::string caption = windowTitle().toStdString();
    const std::string pathText = edtPath->text().trimmed().toStdString();
    const fs::path path(pathText);
    // With an error code the check does not throw; a path that cannot be examined counts as
    // missing and gets the same message.
    std::error_code ec;
    if (pathText.empty() || !fs::is_regular_file(path, ec)) {
        ShowLanguageMessageBoxEx("文件 '" + pathText + "' 不存在!", "File '" + pathText + "' does not exist!", caption,
                                 miInformation, caption);
        return;
    }
    const std::string ext = lowerExtension(path);
    // The && binds tighter than the conditional, so the Excel case refuses a file only when it has
    // neither extension: ".xlsx" fails the first test but not the second and passes.
    if (IsUPDType ? ext != ".upd" : ext != ".xls" && ext != ".xlsx") {
        const std::string kind = IsUPDType ? "upd" : "Excel";
        ShowLanguageMessageBoxEx("请选择" + kind + "文件!", "Please select " + kind + " File!", caption, miInformation,
                                 caption);
        return;
    }
    // The conditional picks which profile field is assigned; this comes after the checks, so a
    // refused path is not remembered.
    if (UserProfile)
        (IsUPDType ? UserProfile->CustomImportUPDPath : UserProfile->CustomImportExcelPath) = pathText;
    if (!FHost || !FHost->CustomTree() || !DesTreeNode)
        return;
    *FIsCanceled = false;
    // Set before any question is asked, so a further call to btnOKClick meanwhile asks for a
    // cancel instead of starting a second import.
    setImporting(true);
    setState(0, importText("开始导入", "Starting the import"));
    bool cancelled = false;
    try {
        // The destination: copies of the folder and all below it, without observations.
        FDesTree = std::make_shared<TZrKovraCustomTree>();
        const TZrKovraCustomTree& tree = *FHost->CustomTree();
        // Ids of the folder and of what has been found below it. With folder 5, an indicator 7
        // under 5 is taken and then 9 under 7, leaving {5, 7, 9}. It is a single pass, so it
        // relies on parents coming before their children in the tree.
        std::vector<std::int64_t> inFolder{DesTreeNode->Id()};
        for (int i = 0; i < tree.Count(); ++i) {
            const TZrKovraCustomIndicate* p = tree.Indicates(i);
            if (p == DesTreeNode || std::find(inFolder.begin(), inFolder.end(), p->ParentId()) == inFolder.end())
                continue;
            inFolder.push_back(p->Id());
            auto* copy = new TZrKovraCustomIndicate;
            copy->CopyFrom(*p, false);
            // The ids are set explicitly so that the copies have the same parent links as the
            // originals.
            copy->SetId(p->Id());
            copy->SetParentId(p->ParentId());
            FDesTree->AddIndicate(copy);
        }
        auto* root = new TZrKovraCustomIndicate;
        root->CopyFrom(*DesTreeNode, false);
        root->SetId(DesTreeNode->Id());
        root->SetParentId(DesTreeNode->ParentId());
        // FDesTree owns root from here on; the plain pointer stays usable below as the destination
        // folder because des keeps the tree alive.
        FDesTree->AddIndicate(root);
        setState(50, importText("加载导入指标树", "Loading indicator tree"));
        FSrcTree = std::make_shared<TZrKovraCustomTree>();
        if (IsUPDType) {
            TZrKovraCustomCommonHelper::ImportFromUPD(*FSrcTree, path);
        } else {
            TZrKovraIndicateList list;
            // The check box goes in inverted: ticked passes false.
            TZrKovraCustomCommonHelper::LoadIndicateListFromExcel(list, path, !chkIsFirstDay->isChecked());
            // Release hands each indicator from the list to the source tree, so only the tree
            // deletes it.
            for (auto& p : list)
                FSrcTree->AddIndicate(p.release());
        }
        setState(100, lblState->text().toStdString());
        // The walk asks about each indicator there already; a dialog that
        // went during a question answers Cancel, and its trees last the walk.
        const QPointer<QWidget> self(this);
        const std::shared_ptr<TZrKovraCustomTree> src = FSrcTree, des = FDesTree;
        std::vector<TKovraCustomImportCommand> commands =
            BuildKovraImportCommands(*src, *des, root, AskOverwrite, cancelled);
        // The dialog was destroyed during a question, so no member may be touched from here on,
        // not even to reset the state.
        if (!self)
            return;
        FCommandList = std::make_shared<std::vector<TKovraCustomImportCommand>>(std::move(commands));
        // A cancelled walk can leave the list empty too; it is let through here so that the user
        // reads that the import was cancelled, not that there was nothing to import.
        if (!cancelled && FCommandList->empty()) {
            setState(0, importText("没有任何需要导入的指标", "No indicator needs to import"));
            setImporting(false);
            return;
        }
        // Only additions count against the limit, since an update replaces an indicator that is
        // already there: three additions and two updates give 3.
        int adds = 0;
        for (const TKovraCustomImportCommand& c : *FCommandList)
            adds += c.CommandType == TCustomImportCommandType::cictAdd;
        if (!cancelled && FHost->CheckIsOutOfNodeCountLimit(adds)) {
            setState(0, lblState->text().toStdString());
            setImporting(false);
            return;
        }
    } catch (const std::exception& e) {
        FCommandList.reset();
        setState(0, lblState->text().toStdString());
        // The message box runs its own event loop, in which the dialog can be destroyed, so the
        // pointer is checked before the state is reset.
        const QPointer<QWidget> self(this);
        ShowLanguageMessageBoxEx(std::string("导入被取消,") + e.what(), std::string("Import canceled,") + e.what(),
                                 caption, miInformation, caption);
        if (!self)
            return;
        setImporting(false);
        return;
    }
    // Cancelled during the questions: no worker has started, so nothing has been sent to the
    // store.
    if (cancelled) {
        setState(0, importText("导入被取消", "Import canceled"));
        setImporting(false);
        return;
    }
    setState(200, lblState->text().toStdString());
    const auto post = core::GuardedPoster(this);
    // A worker that ended an earlier import stays joinable until it is joined, and assigning a new
    // thread over a joinable one would end the program.
    if (FWorker.joinable())
        FWorker.join();
    const TKovraImportStore store{AddNode, UpdateNode};
    // The folder is remembered by id, because its pointer may no longer be valid when the reload
    // arrives.
    FDesId = DesTreeNode->Id();
    // Counted before the thread starts, so RunningImports already includes a worker that has not
    // begun to run.
    ++gImportWorkers;
    // The commands point into both trees: the worker holds them as well.
    FWorker = std::thread([commands = FCommandList, trees = std::make_pair(FSrcTree, FDesTree), cancel = FIsCanceled,
                           store, reload = GetUserTree, folder = DesTreeNode->Id(), post, sync = SyncFolder] {
        // Declared first and therefore destroyed last among the worker's locals: the count drops
        // only after the last post has been made.
        struct TCount {
            ~TCount() { --gImportWorkers; }
        } counted;
        // Holds the latest progress text, so that the failure or cancel note can be added behind
        // it; the initial value serves a run that stops before reporting any progress.
        std::string failure, last = KovraImportProgressText(0, static_cast<int>(commands->size()));
        const bool ok = RunKovraCustomImport(
            *commands, *cancel, store,
            [&](int APosition, const std::string& AText) {
                last = AText;
                post([=](TfrmKovraCustomDataImportDlg& ADlg) { ADlg.setState(APosition, AText); });
            },
            failure);
        // Read once, so the message below and the final step agree; a cancel that arrives during
        // the reload no longer changes the outcome.
        const bool cancelled = *cancel;
        if (!ok)
            post([=](TfrmKovraCustomDataImportDlg& ADlg) {
                ADlg.setState(ADlg.ProgressBar1->value(), last + " " + importText("导入失败", "Import failed"));
                ShowLanguageMessageBox(failure, failure, ADlg.windowTitle().toStdString(), miInformation);
            });
        else if (cancelled)
            post([=](TfrmKovraCustomDataImportDlg& ADlg) {
                ADlg.setState(ADlg.ProgressBar1->value(), last + " " + importText("导入被取消", "Import canceled"));
            });
        else
            post([](TfrmKovraCustomDataImportDlg& ADlg) {
                ADlg.setState(ADlg.ProgressBar1->value(), importText("同步指标树", "Synchronize indicator tree"));
            });
        // The folder as the store holds it now, whatever the run did.
        std::shared_ptr<TZrKovraCustomTree> tree;
        std::string error;
        try {
            // A missing reload function and a null result end in the same error text, while an
            // exception supplies its own.
            tree = reload ? std::shared_ptr<TZrKovraCustomTree>(reload(folder)) : nullptr;
            if (!tree)
                error = importText("导入失败,同步指标树失败", "Import failed,Indicator tree synchronization failed");
        } catch (const std::exception& e) {
            error = e.what();
        }
        // The folder goes to the tree even when the dialog was closed meanwhile.
        if (sync && error.empty())
            core::PostToQtLoop([sync, tree] { sync(tree); });
        // Always the worker's last call to the dialog. With SyncFolder set the tree is not also
        // given to reloaded, because SyncImportedFolder empties the tree it is given and so can
        // use it only once.
        post([=](TfrmKovraCustomDataImportDlg& ADlg) {
            if (!error.empty())
                ShowLanguageMessageBox(error, error, ADlg.windowTitle().toStdString(), miInformation);
            else if (!sync)
                ADlg.reloaded(tree);
            // Full progress needs a completed run, no cancel and a successful reload; otherwise
            // the earlier text stays on show.
            if (ok && !cancelled && error.empty())
                ADlg.setState(1000, importText("导入成功", "Import succeeded"));
            // The worker has its own reference to the commands, so dropping this one does not pull
            // them from under it.
            ADlg.FCommandList.reset();
            ADlg.setImporting(false);
            *ADlg.FIsCanceled = false;
        });
    });
}

void TfrmKovraCustomDataImportDlg::reloaded(std::shared_ptr<TZrKovraCustomTree> ATree) {
    if (FHost)
        SyncImportedFolder(*FHost, FDesId, std::move(ATree));
}

// The host's tree keeps its own folder object; only what lies below it is replaced, and ATree is
// left empty.
void SyncImportedFolder(IKovraCustomTreeHost& AHost, std::int64_t AFolder, std::shared_ptr<TZrKovraCustomTree> ATree) {
    if (!AHost.CustomTree() || !ATree)
        return;
    TZrKovraCustomTree& tree = *AHost.CustomTree();
    const TZrKovraCustomIndicate* own = tree.IndicateById(AFolder);
    if (!own)
        return;  // the folder went meanwhile
    // Collected first, because deleting while walking by index would shift the entries still to be
    // visited. Only direct children are listed; anything deeper is left to DeleteIndicateNode.
    std::vector<TZrKovraCustomIndicate*> children;
    for (int i = 0; i < tree.Count(); ++i)
        if (tree.Indicates(i)->ParentId() == AFolder && tree.Indicates(i) != own)
            children.push_back(tree.Indicates(i));
    for (TZrKovraCustomIndicate* c : children)
        AHost.DeleteIndicateNode(c);
    // The reloaded indicators move into the user's tree, which owns them from now on.
    std::vector<TZrKovraCustomIndicate*> moved;
    // The folder's own record from the store is not moved, since the host has one already; it is
    // deleted when this function returns. For folder 5 and reloaded ids 5, 7 and 9, moved gets 7
    // and 9 and dropped gets 5.
    std::vector<std::unique_ptr<TZrKovraCustomIndicate>> dropped;
    for (int i = 0; i < ATree->Count(); ++i)
        if (ATree->Indicates(i)->Id() != AFolder)
            moved.push_back(ATree->Indicates(i));
        else
            dropped.emplace_back(ATree->Indicates(i));
    // False empties the tree without deleting its indicators, which moved and dropped now account
    // for; deleting them here would leave both with dangling pointers.
    ATree->Clear(false);
    for (TZrKovraCustomIndicate* p : moved)
        tree.AddIndicate(p);
    // Rebuilt once, after the last indicator is in, so the view never shows a partly filled
    // folder.
    AHost.RebuildKovraTreeNodes();
}

// Closing during an import cancels it and closes at once: the worker stops
// at its next command, and the folder still reaches the tree (SyncFolder).
void TfrmKovraCustomDataImportDlg::closeEvent(QCloseEvent* AEvent) {
    if (FIsImporting)
        *FIsCanceled = true;
    QDialog::closeEvent(AEvent);
}

// Escape ends a dialog through reject without a close event, so the cancel is raised here as well;
// raising it twice does no harm.
void TfrmKovraCustomDataImportDlg::reject() {
    if (FIsImporting)
        *FIsCanceled = true;
    QDialog::reject();
}

}  // namespace kovra
