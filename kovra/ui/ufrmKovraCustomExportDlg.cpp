/*
 * Lets the user tick indicators and folders in a tree and writes them below a chosen folder from a
 * worker thread. Showing the dialog fills the folder field and the tree; the submit button turns
 * the ticks into an export plan, checks the target and builds the commands on the main thread. The
 * worker then runs those commands and posts progress, errors and the end of the run back to the
 * dialog. FIsExporting is main-thread state that turns the submit button into a cancel button and
 * blocks closing, while the shared atomic FIsCanceled is what the worker reads. The custom tree
 * has to outlive the dialog's items, since they hold the addresses of its indicators.
 */
#include "kovra/ui/ufrmKovraCustomExportDlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>
#include <QVBoxLayout>

#include <exception>
#include <map>
#include <system_error>

#include "core/ui/GuardedPost.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/OutsideText.h"
#include "core/ui/ZrQtBoundary.h"
#include "kovra/core/ZrKovraProfile.h"
#include "kovra/core/uZrKovraCustomCommon.h"
#include "kovra/core/uZrKovraCustomExport.h"
#include "kovra/ui/ZrKovraUi.h"

namespace kovra {

namespace fs = std::filesystem;

namespace {

// Item data role holding the indicator's address as an integer. bindTree writes it, and ItemOf and
// btnSubmitClick cast it back, so the three must agree on the type.
constexpr int kExportIndicateRole = Qt::UserRole + 7;

QString customExportText(const char* ACn, const char* AEn) { return QString::fromUtf8(SelectTextByLanguage(ACn, AEn)); }

}  // namespace

TfrmKovraCustomExportDlg::TfrmKovraCustomExportDlg(QWidget* AParent) : QDialog(AParent) {
    setObjectName(QStringLiteral("TfrmKovraCustomExportDlg"));
    resize(460, 520);
    auto* layout = new QVBoxLayout(this);
    auto* dir = new QHBoxLayout;
    lblDir = new QLabel(this);
    edtFolderPath = new QLineEdit(this);
    edtFolderPath->setObjectName(QStringLiteral("edtFolderPath"));
    btnSelectFolder = new QPushButton(QStringLiteral("..."), this);
    btnSelectFolder->setObjectName(QStringLiteral("btnSelectFolder"));
    btnSelectFolder->setAutoDefault(false);
    btnSelectFolder->setFixedWidth(32);
    btnOpenFolder = new QPushButton(this);
    btnOpenFolder->setObjectName(QStringLiteral("btnOpenFolder"));
    btnOpenFolder->setIcon(KovraImageIcon(TZrKovraImageDM::kFolderOpen));
    btnOpenFolder->setAutoDefault(false);
    dir->addWidget(lblDir);
    dir->addWidget(edtFolderPath, 1);
    dir->addWidget(btnSelectFolder);
    dir->addWidget(btnOpenFolder);
    layout->addLayout(dir);
    lblExportNode = new QLabel(this);
    layout->addWidget(lblExportNode);
    RzCheckTree1 = new QTreeWidget(this);
    RzCheckTree1->setObjectName(QStringLiteral("RzCheckTree1"));
    RzCheckTree1->setHeaderHidden(true);
    layout->addWidget(RzCheckTree1, 1);
    grpProcess = new QGroupBox(this);
    auto* process = new QHBoxLayout(grpProcess);
    lblState = new QLabel(grpProcess);
    lblState->setObjectName(QStringLiteral("lblState"));
    ProgressBar1 = new QProgressBar(grpProcess);
    ProgressBar1->setRange(0, 1000);
    ProgressBar1->setTextVisible(false);
    lblPercent = new QLabel(QStringLiteral("0%"), grpProcess);
    lblPercent->setObjectName(QStringLiteral("lblPercent"));
    // Reserves room for the widest text in advance, so the row does not shift as the percentage
    // gains digits.
    lblPercent->setMinimumWidth(QFontMetrics(lblPercent->font()).horizontalAdvance(QStringLiteral("1000%")));
    process->addWidget(lblState, 1);
    process->addWidget(ProgressBar1, 1);
    process->addWidget(lblPercent);
    layout->addWidget(grpProcess);
    auto* buttons = new QHBoxLayout;
    btnClear = new QPushButton(this);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    btnClear->setAutoDefault(false);
    btnSubmit = new QPushButton(this);
    btnSubmit->setObjectName(QStringLiteral("btnSubmit"));
    // Enter starts the export; the other buttons have auto-default switched off so that they do
    // not take over that role.
    btnSubmit->setDefault(true);
    buttons->addWidget(btnClear);
    buttons->addStretch(1);
    buttons->addWidget(btnSubmit);
    layout->addLayout(buttons);
    connect(btnSubmit, &QPushButton::clicked, this, [this] { core::Guarded(this, [&] { btnSubmitClick(); }); });
    connect(btnClear, &QPushButton::clicked, this, [this] { core::Guarded(this, [&] { btnClearClick(); }); });
    connect(btnSelectFolder, &QPushButton::clicked, this, [this] {
        core::Guarded(this, [&] {
            const QString chosen = core::ui::AskExistingDirectory(this, customExportText("目录名称", "Directory Name"),
                                                                  edtFolderPath->text());
            // An empty answer means the user chose nothing, and the path already entered is kept.
            if (!chosen.isEmpty())
                edtFolderPath->setText(chosen);
        });
    });
    connect(btnOpenFolder, &QPushButton::clicked, this, [this] {
        core::Guarded(this, [&] {
            std::error_code ec;
            // The error_code overload makes an unreadable or malformed path count as no directory
            // instead of throwing.
            if (fs::is_directory(edtFolderPath->text().toStdString(), ec))
                QDesktopServices::openUrl(QUrl::fromLocalFile(edtFolderPath->text()));
        });
    });
}

TfrmKovraCustomExportDlg::~TfrmKovraCustomExportDlg() {
    *FIsCanceled = true;
    // The cancel flag is set first so the run can end early; the thread must be joined before its
    // std::thread member is destroyed, or the program terminates.
    if (FWorker.joinable())
        FWorker.join();
}

void TfrmKovraCustomExportDlg::updateUILanguage() {
    setWindowTitle(customExportText("自有数据导出", "User Data Export"));
    lblExportNode->setText(customExportText("导出节点", "Export Node"));
    lblDir->setText(customExportText("导出目录", "Export to Directory"));
    grpProcess->setTitle(customExportText("进度", "Progress"));
    // The label depends on FIsExporting, so this method has to run again after each change of that
    // flag.
    btnSubmit->setText(FIsExporting ? customExportText("取消(&C)", "&Cancel") : customExportText("导出", "Export"));
    btnClear->setText(customExportText("全部清除", "Clear all"));
    btnOpenFolder->setToolTip(customExportText("打开目录", "Open Folder"));
    btnSelectFolder->setToolTip(customExportText("选择导出目录", "Select directory to export"));
    SetFormFontByLanguage(this);
}

// Builds the items in one pass over the flat list, looking up each parent among the items made so
// far. With id 1 (parent 0) followed by id 2 (parent 1), 1 becomes a top-level item and 2 goes
// below it. A node whose parent has not come yet, or which names itself as parent, is placed at
// the top level.
void TfrmKovraCustomExportDlg::bindTree() {
    RzCheckTree1->clear();
    if (!FCustomTree)
        return;
    std::map<std::int64_t, QTreeWidgetItem*> items;
    for (int i = 0; i < FCustomTree->Count(); ++i) {
        const TZrKovraCustomIndicate* p = FCustomTree->Indicates(i);
        const auto parent = items.find(p->ParentId());
        auto* item = parent != items.end() && p->ParentId() != p->Id() ? new QTreeWidgetItem(parent->second)
                                                                       : new QTreeWidgetItem(RzCheckTree1);
        item->setText(0, QString::fromStdString(p->IndicateName()));
        item->setData(0, kExportIndicateRole, QVariant::fromValue<qulonglong>(reinterpret_cast<quintptr>(p)));
        // With auto-tristate, ticking a folder ticks everything below it, and a folder whose
        // children differ shows as partially checked.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
        // An item shows a check box only once it has a check state, so the initial state must be
        // set explicitly.
        item->setCheckState(0, Qt::Unchecked);
        if (p->IsFolder()) {
            QFont bold = item->font(0);
            bold.setBold(true);
            item->setFont(0, bold);
            // Only top-level folders are blue; nested ones are just bold.
            if (!item->parent())
                item->setForeground(0, QColor(Qt::blue));
            item->setIcon(0, KovraImageIcon(TZrKovraImageDM::kFolderClosed));
        } else {
            item->setIcon(0, KovraImageIcon(TZrKovraImageDM::kIndicator));
        }
        items[p->Id()] = item;
    }
}

// Searches the whole tree and returns nullptr when the indicator has no item. A null argument
// matches nothing, since the stored addresses are those of real indicators.
QTreeWidgetItem* TfrmKovraCustomExportDlg::ItemOf(const TZrKovraCustomIndicate* AIndicate) const {
    for (QTreeWidgetItemIterator it(RzCheckTree1); *it; ++it)
        if (reinterpret_cast<const TZrKovraCustomIndicate*>((*it)->data(0, kExportIndicateRole).toULongLong()) ==
            AIndicate)
            return *it;
    return nullptr;
}

void TfrmKovraCustomExportDlg::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    updateUILanguage();
    FIsExporting = false;
    // A path already in the field survives another show. Otherwise the profile's last folder is
    // used, and DefaultFolder if that is blank or there is no profile.
    if (edtFolderPath->text().isEmpty()) {
        const std::string kept = UserProfile ? UserProfile->CustomExportPath : std::string();
        edtFolderPath->setText(QString::fromStdString(!IsBlankText(kept) ? kept : DefaultFolder.string()));
    }
    // The tree is filled only while it is empty, which keeps the ticks when the dialog is shown
    // again. SetCustomTree therefore has to come before the first show.
    if (RzCheckTree1->topLevelItemCount() == 0)
        bindTree();
    if (QTreeWidgetItem* item = ItemOf(FExportIndicate)) {
        RzCheckTree1->setCurrentItem(item);
        // Ticking the preselected folder also ticks its contents through auto-tristate. Without a
        // preselected indicator ItemOf gives nullptr and nothing is ticked.
        item->setCheckState(0, Qt::Checked);
        item->setExpanded(true);
        RzCheckTree1->scrollToItem(item);
    }
}

// Clearing the top-level items is enough, because auto-tristate passes the unchecked state down to
// their children.
void TfrmKovraCustomExportDlg::btnClearClick() {
    for (int i = 0; i < RzCheckTree1->topLevelItemCount(); ++i)
        RzCheckTree1->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
}

// APosition is on the bar's scale of 0 to 1000, so 50 shows as 5%. An empty AState leaves the
// previous state text in place.
void TfrmKovraCustomExportDlg::setProgress(int APosition, const std::string& AState) {
    ProgressBar1->setValue(APosition);
    lblPercent->setText(QStringLiteral("%1%").arg(APosition * 100 / 1000));
    if (!AState.empty())
        core::ui::SetOutsideText(lblState, QString::fromStdString(AState));
}

void TfrmKovraCustomExportDlg::btnSubmitClick() {
    // During a run the same button is the cancel button: it only raises the flag, and the button
    // changes back when exportEnded runs.
    if (FIsExporting) {
        *FIsCanceled = true;
        return;
    }
    if (!FCustomTree)
        return;
    TKovraCustomExportPlan::TCheckStates states;
    // Records a state for every item, not only the ticked ones, so the plan can tell a partly
    // ticked folder from an unticked one.
    for (QTreeWidgetItemIterator it(RzCheckTree1); *it; ++it) {
        const auto* p =
            reinterpret_cast<const TZrKovraCustomIndicate*>((*it)->data(0, kExportIndicateRole).toULongLong());
        const Qt::CheckState s = (*it)->checkState(0);
        states[p->Id()] = s == Qt::Checked            ? TKovraCheckState::csChecked
                          : s == Qt::PartiallyChecked ? TKovraCheckState::csPartial
                                                      : TKovraCheckState::csUnchecked;
    }
    const TKovraCustomExportPlan plan(*FCustomTree, std::move(states));
    const std::string caption = windowTitle().toStdString();
    // Checked before the folder is touched, so an empty choice creates no directory.
    if (!plan.IsAnyChecked()) {
        ShowLanguageMessageBoxEx("请选择至少一个节点导出!", "Please select at least one node to export!", caption,
                                 miInformation, caption);
        return;
    }
    const fs::path folder = edtFolderPath->text().trimmed().toStdString();
    std::error_code ec;
    // Remembered before the folder is created: a folder made just now cannot hold an earlier
    // export, so the overwrite question is skipped for it.
    const bool existed = fs::is_directory(folder, ec);
    if (!existed) {
        fs::create_directories(folder, ec);
        // Success is judged by whether the directory is there afterwards, not by the error code.
        // An empty path is refused.
        if (folder.empty() || !fs::is_directory(folder, ec)) {
            ShowLanguageMessageBoxEx("无效的目录名" + folder.string() + "!",
                                     "Invalid pathname " + folder.string() + "!", caption, miInformation, caption);
            return;
        }
    }
    std::vector<TKovraCustomExportCommand> commands;
    try {
        const fs::path target = plan.TargetDirectory(folder);
        // Asks only about a target directory that already has content. Answering no returns before
        // FIsExporting is set, so there is no state to restore.
        if (existed && fs::is_directory(target, ec) && !fs::is_empty(target, ec)) {
            const std::string t = target.string() + "/";
            if (ShowLanguageMessageBox("已存在非空目录 '" + t + "', 是否覆盖?",
                                       "Directory '" + t + "' already exists and is not empty, overwrite?", caption,
                                       kMsgYesNo | miQuestion) != kMsgYes)
                return;
        }
        *FIsCanceled = false;
        // Set before updateUILanguage so that the button already reads Cancel while the commands
        // are prepared.
        FIsExporting = true;
        updateUILanguage();
        setProgress(50, KovraExportStateText(TKovraCustomExportState::begin));
        // Remembered before the files are written, so the folder is proposed next time even if
        // this export fails or is cancelled.
        if (UserProfile)
            UserProfile->CustomExportPath = folder.string();
        setProgress(100, KovraExportStateText(TKovraCustomExportState::structure));
        commands = plan.BuildCommands(folder);
        setProgress(100, KovraExportStateText(TKovraCustomExportState::indicators));
    } catch (const std::exception& e) {
        // No worker has started yet, so the flag and the button label must be put back here;
        // exportEnded will not be called.
        FIsExporting = false;
        updateUILanguage();
        setProgress(0, KovraExportStateText(TKovraCustomExportState::failed));
        ShowLanguageMessageBoxEx(e.what(), e.what(), caption, miInformation, caption);
        return;
    }
    // A finished worker from an earlier export is still joinable, and assigning a new thread over
    // it would terminate the program.
    if (FWorker.joinable())
        FWorker.join();
    const auto post = core::GuardedPoster(this);
    // The worker reads the indicators the commands point at: the tree is the
    // caller's and stays while the modal dialog runs.
    FWorker = std::thread([commands = std::move(commands), cancel = FIsCanceled, post] {
        // The two callbacks borrow post by reference for the length of this call, while the
        // closures they post copy their values because they may run later.
        RunKovraCustomExport(
            commands, *cancel,
            [&post](int APosition, TKovraCustomExportState AState, const std::string& ADetail) {
                post([=](TfrmKovraCustomExportDlg& ADlg) {
                    ADlg.setProgress(APosition, KovraExportStateText(AState, ADetail));
                });
            },
            [&post](const std::string& AMessage) {
                // Message boxes may be used only on the GUI thread, so the worker posts the
                // message instead of showing it.
                post([AMessage](TfrmKovraCustomExportDlg& ADlg) {
                    ShowLanguageMessageBox(AMessage, AMessage, ADlg.windowTitle().toStdString(), miError);
                });
            });
        // Posted after the run has returned, whether it completed or was cancelled, so the dialog
        // leaves the exporting state in both cases.
        post([](TfrmKovraCustomExportDlg& ADlg) { ADlg.exportEnded(); });
    });
}

// The worker no longer reads the flag at this point, so clearing it cannot revive a cancelled run.
// The dialog stays open for another export.
void TfrmKovraCustomExportDlg::exportEnded() {
    FIsExporting = false;
    *FIsCanceled = false;
    updateUILanguage();
}

void TfrmKovraCustomExportDlg::closeEvent(QCloseEvent* AEvent) {
    if (FIsExporting) {
        // The close request is dropped, not turned into a cancellation; stopping a run is left to
        // the submit button.
        AEvent->ignore();
        return;
    }
    QDialog::closeEvent(AEvent);
}

// Escape is ignored while exporting, for the same reason as in closeEvent.
void TfrmKovraCustomExportDlg::reject() {
    if (!FIsExporting)
        QDialog::reject();
}

}  // namespace kovra
