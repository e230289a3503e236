/*
 * Edits a user's window layout in memory and writes it back only on save. The constructor builds
 * the widgets, reads the layout and fills a tree of monitors with their forms, plus two lists for
 * the binding of forms to a main form. Tree nodes and list rows carry raw pointers into the
 * layout, so each handler changes the layout and the rows together, mostly through
 * UpdateFormLists. The binding lives only in FMainItem and the bound list until StoreBindInfo
 * turns it into bytes for saving. Two handlers run nested event loops in which the dialog may be
 * deleted, and they touch nothing of it afterwards.
 */
#include "shell/dialogs/ufrmLayoutDesigner.h"

#include "core/commands/ZrCommand.h"
#include "core/contracts/ICommand.h"
#include "core/contracts/IMasterPage.h"
#include "core/contracts/ZrExceptions.h"
#include "core/layout/ZrMacroHelper.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/OutsideText.h"
#include "core/ui/ZrQtBoundary.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Must read the same as MPItemText for a form without commands: btnAddClick uses this text for the
// tree node, while the list row of the same form gets its text from MPItemText.
const char* const kNewMPText = "窗体 [<未定义命令>]";
const char* const kLastMPError = "应用程序至少应该包含一个主窗体！";
const char* const kDeleteQuestion = "确定要删除该主窗体吗？";
const char* const kErrorCaption = "错误";
const char* const kConfirmCaption = "确认";
const char* const kUndefinedCommand = "<未定义命令>";
const char* const kNoMainForm = "<未设置>";

QString U(const std::string& s) { return QString::fromStdString(s); }

// Nothing checks the type, so the caller has to know it from the place: top-level tree nodes hold
// a TZrMonitorItem, their children and the rows of both lists a TZrMPInfoItem.
template <class T>
T* ItemOf(const QVariant& v) {
    return reinterpret_cast<T*>(v.value<quintptr>());
}

// Stores the bare address, without ownership. A row must therefore not be read through ItemOf once
// its form has left the layout.
template <class T>
QVariant DataOf(T* p) {
    return QVariant::fromValue(reinterpret_cast<quintptr>(p));
}

}  // namespace

TfrmLayoutDesigner::TfrmLayoutDesigner(QWidget* AOwner, IZrMasterPage* AMasterPage, const std::string& AUserId,
                                       int AMonitorCount)
    : QDialog(AOwner), FUserId(AUserId), FMasterPage(AMasterPage) {
    setWindowTitle(QString::fromUtf8("布局设计器"));
    resize(584, 346);
    // No button (neither Yes nor Ok) once the designer went during the box.
    MessageBox = [this](const QString& AText, const QString& ACaption, bool AYesNo) {
        return AYesNo ? core::ui::AskBox(this, core::ui::BoxKind::Question, ACaption, AText,
                                         QMessageBox::Yes | QMessageBox::No)
                      : core::ui::AskBox(this, core::ui::BoxKind::Error, ACaption, AText);
    };

    PageControl1 = new QTabWidget(this);
    auto* design = new QWidget;
    tvMPInfo = new QTreeWidget(design);
    tvMPInfo->setHeaderHidden(true);
    tvMPInfo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    edtCommand = new QLineEdit(design);
    // The filter sees the key before the line edit does, which lets the designer take it without
    // any text appearing in the field.
    edtCommand->installEventFilter(this);
    btnAdd = new QPushButton(QString::fromUtf8("增加窗体"), design);
    btnDel = new QPushButton(QString::fromUtf8("删除窗体"), design);
    auto* designLayout = new QGridLayout(design);
    designLayout->addWidget(tvMPInfo, 0, 0, 4, 1);
    designLayout->addWidget(new QLabel(QString::fromUtf8("请设置新的初始化命令："), design), 0, 1);
    designLayout->addWidget(edtCommand, 1, 1);
    designLayout->addWidget(btnAdd, 2, 1);
    designLayout->addWidget(btnDel, 3, 1);
    PageControl1->addTab(design, QString::fromUtf8("设计"));

    auto* binds = new QWidget;
    lbAll = new QListWidget(binds);
    lbBinds = new QListWidget(binds);
    lblMain = new QLabel(QString::fromUtf8(kNoMainForm), binds);
    btnSetMain = new QPushButton(QString::fromUtf8("设置主窗体"), binds);
    btnBind = new QPushButton(">", binds);
    btnUnbind = new QPushButton("<", binds);
    mmNote = new QPlainTextEdit(QString::fromUtf8("关联窗体跟随主窗体中选择的证券切换。\n"
                                                  "一个主窗体，可以有任意多个关联窗体。"),
                                binds);
    mmNote->setReadOnly(true);
    auto* bindLayout = new QGridLayout(binds);
    bindLayout->addWidget(new QLabel(QString::fromUtf8("所有窗体列表"), binds), 0, 0);
    bindLayout->addWidget(lbAll, 1, 0, 4, 1);
    bindLayout->addWidget(btnSetMain, 1, 1);
    bindLayout->addWidget(btnBind, 2, 1);
    bindLayout->addWidget(btnUnbind, 3, 1);
    bindLayout->addWidget(lblMain, 0, 2);
    bindLayout->addWidget(new QLabel(QString::fromUtf8("关联窗体"), binds), 1, 2);
    bindLayout->addWidget(lbBinds, 2, 2, 3, 1);
    bindLayout->addWidget(mmNote, 5, 0, 1, 3);
    PageControl1->addTab(binds, QString::fromUtf8("关联"));

    btnSave = new QPushButton(QString::fromUtf8("保存"), this);
    btnSave->setDefault(true);
    btnExit = new QPushButton(QString::fromUtf8("退出"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnExit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(buttons);

    // Makes a slot from a handler's member pointer and runs it inside core::Guarded, so the five
    // plain buttons share one way of calling.
    auto guarded = [this](void (TfrmLayoutDesigner::*AHandler)()) {
        // The inner call keeps its own copy: a handler may free the connection
        // whose lambda holds AHandler.
        return [this, AHandler] { core::Guarded(this, [this, AHandler] { (this->*AHandler)(); }); };
    };
    connect(btnAdd, &QPushButton::clicked, this, guarded(&TfrmLayoutDesigner::btnAddClick));
    connect(btnDel, &QPushButton::clicked, this, guarded(&TfrmLayoutDesigner::btnDelClick));
    connect(btnSetMain, &QPushButton::clicked, this, guarded(&TfrmLayoutDesigner::btnSetMainClick));
    connect(btnBind, &QPushButton::clicked, this, guarded(&TfrmLayoutDesigner::btnBindClick));
    connect(btnUnbind, &QPushButton::clicked, this, guarded(&TfrmLayoutDesigner::btnUnbindClick));
    // Save has its own slot because its handler returns a result: the dialog closes only when the
    // write succeeded.
    connect(btnSave, &QPushButton::clicked, this, [this] {
        core::Guarded(this, [&] {
            if (btnSaveClick())
                accept();
        });
    });
    connect(btnExit, &QPushButton::clicked, this, [this] { reject(); });

    // Comes after the widgets are built, because both fill methods write straight into them, and
    // before the fills, because they read FLayout.
    FLayout = TZrLayoutInfoReader::ReadLayoutInfo(AUserId, AMonitorCount);
    FillMonitorTree();
    FillFormLists();
    PageControl1->setCurrentIndex(0);
}

TfrmLayoutDesigner::~TfrmLayoutDesigner() = default;

// The event is only observed here and still goes on to QDialog. Without a master page there is
// nothing to switch.
bool TfrmLayoutDesigner::event(QEvent* AEvent) {
    // While the designer is active the master page leaves the keys alone.
    if (FMasterPage && AEvent->type() == QEvent::WindowActivate)
        FMasterPage->SetIsCaptureKeyEvent(false);
    else if (FMasterPage && AEvent->type() == QEvent::WindowDeactivate)
        FMasterPage->SetIsCaptureKeyEvent(true);
    return QDialog::event(AEvent);
}

// Turns a key press in the command field into one character and opens the smart input with it.
// Other events and other objects go to the base class.
bool TfrmLayoutDesigner::eventFilter(QObject* AObject, QEvent* AEvent) {
    if (AObject == edtCommand && AEvent->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(AEvent);
        char32_t c = 0;
        // Keypad digits go by key code: Key_3 minus Key_0 is 3, which gives '3'. Other keys give
        // the first code point of their text, and a key without text leaves c at 0.
        if ((key->modifiers() & Qt::KeypadModifier) && key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9)
            c = U'0' + char32_t(key->key() - Qt::Key_0);
        else if (!key->text().isEmpty())
            c = key->text().toUcs4().value(0);
        // Keys without a character (Shift, arrows) open nothing.
        if (c >= 32)
            core::Guarded(this, [&] { edtCommandKeyDown(c); });
        // No member is used after the call above, since the designer may have been deleted during
        // it.
        return true;  // the key is consumed either way
    }
    return QDialog::eventFilter(AObject, AEvent);
}

// Names a form by its first command only. The placeholder stays when the form has no command, when
// there is no master page or registry, or when the ID is not registered.
std::string TfrmLayoutDesigner::MPItemText(const TZrMPInfoItem* AItem) const {
    std::string name = kUndefinedCommand;
    if (AItem && AItem->CmdCount() > 0 && FMasterPage) {
        if (ZrPtr<IZrCommand> commands = FMasterPage->GetCommands())
            if (TZrCommand* command = commands->GetCommandByID(AItem->GetCmdItem(0)->ID()))
                name = command->Caption();
    }
    return "窗体 [" + name + "]";
}

// The row belongs to no list yet; addItem hands it over to the list, which then deletes it.
QListWidgetItem* TfrmLayoutDesigner::NewListItem(TZrMPInfoItem* AItem) const {
    auto* item = new QListWidgetItem(U(MPItemText(AItem)));
    item->setData(Qt::UserRole, DataOf(AItem));
    return item;
}

// Rebuilds the tree from the layout. Depth is what tells the two kinds of node apart later: a node
// without a parent is a monitor, one with a parent is a form.
void TfrmLayoutDesigner::FillMonitorTree() {
    tvMPInfo->clear();
    for (int m = 0; m < FLayout->MonitorCount(); ++m) {
        TZrMonitorItem* monitor = FLayout->GetMonitor(m);
        // Shown from 1 while the layout counts from 0, so monitor 0 reads as number 1.
        auto* node = new QTreeWidgetItem(tvMPInfo, {QString::fromUtf8("显示器 %1").arg(m + 1)});
        node->setData(0, Qt::UserRole, DataOf(monitor));
        node->setExpanded(true);
        for (int i = 0; i < monitor->MPCount(); ++i) {
            TZrMPInfoItem* mp = monitor->GetMPItem(i);
            auto* child = new QTreeWidgetItem(node, {U(MPItemText(mp))});
            child->setData(0, Qt::UserRole, DataOf(mp));
        }
    }
}

void TfrmLayoutDesigner::FillFormLists() {
    lbAll->clear();
    lbBinds->clear();
    for (int i = 0; i < FLayout->MPCount(); ++i)
        lbAll->addItem(NewListItem(FLayout->GetMPItem(i)));
    const auto& bind = FLayout->MPBindInfo;
    // Bytes naming master pages this layout lacks (a stale file) are skipped.
    if (!bind.empty() && bind[0] < FLayout->MPCount()) {
        SetMainItem(FLayout->GetMPItem(bind[0]));
        for (std::size_t i = 1; i < bind.size(); ++i)
            if (bind[i] < FLayout->MPCount() && bind[i] != bind[0])
                lbBinds->addItem(NewListItem(FLayout->GetMPItem(bind[i])));
    }
}

// The label holds a copy of the text, so this must be called again when the form's command
// changes, even for the same form.
void TfrmLayoutDesigner::SetMainItem(TZrMPInfoItem* AItem) {
    FMainItem = AItem;
    core::ui::SetOutsideText(lblMain, AItem ? U(MPItemText(AItem)) : QString::fromUtf8(kNoMainForm));
}

// Brings both lists and the main form label in line after a change to one form: mode 0 for a form
// added, 1 for a new command, 2 for a form removed. The tree is left to the caller.
void TfrmLayoutDesigner::UpdateFormLists(TZrMPInfoItem* AItem, int AMode) {
    auto forEach = [&](QListWidget* AList, const std::function<void(int)>& AAction) {
        // Runs from the end, so that removing row i does not shift the rows still to be visited.
        for (int i = AList->count() - 1; i >= 0; --i)
            if (ItemOf<TZrMPInfoItem>(AList->item(i)->data(Qt::UserRole)) == AItem)
                AAction(i);
    };
    switch (AMode) {
        case 0:
            lbAll->addItem(NewListItem(AItem));
            break;
        case 1:
            for (QListWidget* list : {lbAll, lbBinds})
                forEach(list, [&](int i) { list->item(i)->setText(U(MPItemText(AItem))); });
            // Setting the same form again rewrites the label with its new text.
            if (FMainItem == AItem)
                SetMainItem(AItem);
            break;
        case 2:
            // takeItem detaches the row from the list and leaves it to the caller, so it has to be
            // deleted here.
            for (QListWidget* list : {lbAll, lbBinds})
                forEach(list, [&](int i) { delete list->takeItem(i); });
            // Bound forms follow a main form and mean nothing without one, so they are dropped
            // with it. FMainItem is cleared before btnDelClick takes the form out of the layout.
            if (FMainItem == AItem) {
                SetMainItem(nullptr);
                lbBinds->clear();
            }
            break;
        default:
            break;
    }
}

void TfrmLayoutDesigner::btnAddClick() {
    FThread.check();
    QTreeWidgetItem* node = tvMPInfo->currentItem();
    // Forms can be added only to a monitor, so a selected form, which has a parent node, does
    // nothing.
    if (!node || node->parent())
        return;
    auto* monitor = ItemOf<TZrMonitorItem>(node->data(0, Qt::UserRole));
    // A form is entered twice: in the layout's overall list, whose positions the binding uses, and
    // under its monitor. Deleting has to undo both.
    TZrMPInfoItem* mp = FLayout->AddMPItem();
    monitor->AddMP(mp);
    auto* child = new QTreeWidgetItem(node, {QString::fromUtf8(kNewMPText)});
    child->setData(0, Qt::UserRole, DataOf(mp));
    node->setExpanded(true);
    UpdateFormLists(mp, 0);
}

void TfrmLayoutDesigner::btnDelClick() {
    FThread.check();
    QTreeWidgetItem* node = tvMPInfo->currentItem();
    // The reverse of adding: only a form can be deleted, never a monitor.
    if (!node || !node->parent())
        return;
    // Checked before the question, over all monitors together. A single monitor may therefore lose
    // its last form while another still has one.
    if (FLayout->MPCount() <= 1) {
        MessageBox(QString::fromUtf8(kLastMPError), QString::fromUtf8(kErrorCaption), false);
        return;
    }
    // Anything but Yes leaves at once. This also covers a designer deleted during the box, whose
    // answer is neither Yes nor No, so no member is read after it.
    if (MessageBox(QString::fromUtf8(kDeleteQuestion), QString::fromUtf8(kConfirmCaption), true) != QMessageBox::Yes)
        return;
    auto* mp = ItemOf<TZrMPInfoItem>(node->data(0, Qt::UserRole));
    auto* monitor = ItemOf<TZrMonitorItem>(node->parent()->data(0, Qt::UserRole));
    // Taking the form out of the layout comes after its monitor and the lists have let go of it,
    // since those steps still work with mp. The tree node goes last.
    monitor->RemoveMP(mp);
    UpdateFormLists(mp, 2);
    FLayout->RemoveMPItem(mp);
    delete node;
}

void TfrmLayoutDesigner::edtCommandKeyDown(char32_t AChar) {
    FThread.check();
    if (!FMasterPage)
        return;
    // The top right corner of the field in screen coordinates, which is where the smart input is
    // anchored.
    const QPoint topRight = edtCommand->mapToGlobal(QPoint(edtCommand->width(), 0));
    // The smart input runs a loop, in which this dialog may be freed.
    const QPointer<TfrmLayoutDesigner> alive(this);
    TZrCommand* command = FMasterPage->ShowSmartInputEx({topRight.x(), topRight.y()}, anBottomRight, AChar, false);
    // Must come before any use of a member, the tree included.
    if (!alive)
        return;
    // Read after the smart input has closed, so the command goes to the form selected now. A null
    // command means that the user cancelled.
    QTreeWidgetItem* node = tvMPInfo->currentItem();
    if (!command || !node || !node->parent())
        return;
    auto* mp = ItemOf<TZrMPInfoItem>(node->data(0, Qt::UserRole));
    // Only the first command is replaced; further commands of the form stay as they are.
    if (mp->CmdCount() > 0) {
        mp->GetCmdItem(0)->FID = command->CommandID();
    } else {
        auto item = std::make_unique<TZrCmdItem>();
        item->FID = command->CommandID();
        mp->AddCmdItem(std::move(item));
    }
    // The tree node is set here because UpdateFormLists covers only the two lists and the main
    // form label.
    node->setText(0, U("窗体 [" + command->Caption() + "]"));
    UpdateFormLists(mp, 1);
}

void TfrmLayoutDesigner::btnSetMainClick() {
    FThread.check();
    QListWidgetItem* item = lbAll->currentItem();
    if (!item)
        return;
    auto* mp = ItemOf<TZrMPInfoItem>(item->data(Qt::UserRole));
    SetMainItem(mp);
    // A main form cannot be bound to itself, so it leaves the bound list. The other bound forms
    // stay and now belong to the new main form.
    for (int i = lbBinds->count() - 1; i >= 0; --i)
        if (ItemOf<TZrMPInfoItem>(lbBinds->item(i)->data(Qt::UserRole)) == mp)
            delete lbBinds->takeItem(i);
}

// Keeps the rules that saving relies on: a binding needs a main form, the main form is not in its
// own list, and a form is bound once at most. A call that would break one of them does nothing.
void TfrmLayoutDesigner::btnBindClick() {
    FThread.check();
    QListWidgetItem* item = lbAll->currentItem();
    if (!FMainItem || !item)
        return;
    auto* mp = ItemOf<TZrMPInfoItem>(item->data(Qt::UserRole));
    if (mp == FMainItem)
        return;
    for (int i = 0; i < lbBinds->count(); ++i)
        if (ItemOf<TZrMPInfoItem>(lbBinds->item(i)->data(Qt::UserRole)) == mp)
            return;
    lbBinds->addItem(NewListItem(mp));
}

void TfrmLayoutDesigner::btnUnbindClick() {
    FThread.check();
    // Only the row is deleted; the form stays in the layout and in the full list. Without a
    // current row nothing happens.
    if (QListWidgetItem* item = lbBinds->currentItem())
        delete lbBinds->takeItem(lbBinds->row(item));
}

// Rebuilds the bytes from the widgets at each save. A main form with no bound forms is stored as
// no binding, so it is not remembered at the next opening.
void TfrmLayoutDesigner::StoreBindInfo() {
    FLayout->MPBindInfo.clear();
    if (!FMainItem || lbBinds->count() == 0)
        return;
    // Positions are looked up only now because deleting a form moves those after it. Main form 2
    // with forms 0 and 1 bound in that order gives {2, 0, 1}.
    FLayout->MPBindInfo.push_back(std::uint8_t(FLayout->IndexOfMP(FMainItem)));
    for (int i = 0; i < lbBinds->count(); ++i)
        FLayout->MPBindInfo.push_back(
            std::uint8_t(FLayout->IndexOfMP(ItemOf<TZrMPInfoItem>(lbBinds->item(i)->data(Qt::UserRole)))));
}

// The return value tells the save button whether to close. After a failed write, the designer
// stays open with all edits in place, and a second attempt starts by rebuilding the binding, so
// repeating it does no harm.
bool TfrmLayoutDesigner::btnSaveClick() {
    FThread.check();
    StoreBindInfo();
    try {
        TZrLayoutInfoWriter::WriteLayoutInfo(FUserId, *FLayout);
    } catch (const std::exception& E) {
        // The exception text is read as UTF-8 and shown as it is.
        MessageBox(QString::fromUtf8(E.what()), QString::fromUtf8(kErrorCaption), false);
        return false;
    }
    return true;
}
