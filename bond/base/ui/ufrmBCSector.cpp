/*
 * Builds the bond picker and moves entries between its lists. A sector chosen in the tree fills
 * LBSec, and the buttons or a double click copy entries to LBSelected or remove them. A typed key
 * goes through eventFilter to edCodeKeyDown, which posts kB1CodePickedEvent so that AddEditCode
 * checks and adds the code afterwards. SelectMult is read at each change, so the caller sets it
 * before the dialog is shown. SelectedEntries and SelectedCodes read LBSelected, which is the only
 * store of the choice.
 */
#include "bond/base/ui/ufrmBCSector.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "bond/base/ui/uZrB1UiHooks.h"
#include "bond/base/ui/uZrB1UiUtils.h"
#include "bond/base/ui/ufrmB1GlobalBasePage.h"
#include "core/commands/ZrCommand.h"
#include "core/contracts/ICache.h"
#include "core/contracts/IMasterPage.h"
#include "core/sector/uZrToolsSector.h"
#include "core/ui/QtKeys.h"
#include "core/ui/ZrQtBoundary.h"
#include "platform/text/Text.h"
#include "widgets/pages/SectorItems.h"

namespace bond::base::ui {

namespace {

// The security types a chosen bond may have.
bool isPickableBond(const std::string& AType) {
    // Whole strings are compared, case included, so "DQ" needs its own place beside "D" and "Q".
    for (const char* t : {"Z", "F", "T", "Q", "DQ", "D", "P"})
        if (AType == t)
            return true;
    return false;
}

// The record an entry keeps: its code, at most 36 characters.
constexpr int kCodeLength = 36;

}  // namespace

// The widgets are children of the dialog and Qt deletes them with it, which is why the members are
// plain pointers. A null context is accepted: the sector and code lookups then find nothing.
TfrmBCSector::TfrmBCSector(IZrContext* AContext, QWidget* AParent) : QDialog(AParent), FContext(AContext) {
    setObjectName(QStringLiteral("frmBCSector"));
    setWindowTitle(QString::fromStdString("选择债券"));
    TreeViewSec = new QTreeWidget(this);
    TreeViewSec->setObjectName(QStringLiteral("TreeViewSec"));
    TreeViewSec->setHeaderHidden(true);
    LBSec = new QListWidget(this);
    LBSec->setObjectName(QStringLiteral("LBSec"));
    LBSec->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LBSelected = new QListWidget(this);
    LBSelected->setObjectName(QStringLiteral("LBSelected"));
    LBSelected->setSelectionMode(QAbstractItemView::ExtendedSelection);
    edCode = new QLineEdit(this);
    edCode->setObjectName(QStringLiteral("edCode"));
    // The dialog sees the edit's keys first, so a key that opens the smart input is not also typed
    // into the edit.
    edCode->installEventFilter(this);
    Label5 = new QLabel(this);
    Label5->setTextFormat(Qt::PlainText);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setStyleSheet(QStringLiteral("color: maroon"));
    auto* label7 = new QLabel(QString::fromStdString("输入债券代码"), this);
    label7->setStyleSheet(QStringLiteral("color: maroon"));
    auto* right = new QPushButton(QStringLiteral(">"), this);
    right->setObjectName(QStringLiteral("BtRight"));
    auto* left = new QPushButton(QStringLiteral("<"), this);
    left->setObjectName(QStringLiteral("BtLeft"));
    auto* ok = new QPushButton(QString::fromStdString("确定"), this);
    auto* cancel = new QPushButton(QString::fromStdString("取消"), this);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QString::fromStdString("待选板块 "), this), 0, 0);
    grid->addWidget(new QLabel(QString::fromStdString("待选项 "), this), 0, 1);
    grid->addWidget(new QLabel(QString::fromStdString("选中项 "), this), 0, 3);
    grid->addWidget(TreeViewSec, 1, 0);
    grid->addWidget(LBSec, 1, 1);
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(right);
    moves->addWidget(left);
    moves->addStretch();
    grid->addLayout(moves, 1, 2);
    grid->addWidget(LBSelected, 1, 3);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(label7);
    bottom->addWidget(edCode);
    bottom->addWidget(Label5);
    bottom->addStretch();
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(bottom);

    // The slots run through core::Guarded, since an exception must not travel through Qt's event
    // loop.
    connect(TreeViewSec, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* AItem, QTreeWidgetItem*) {
        core::Guarded(this, [&] { TreeViewSecChange(AItem); });
    });
    connect(LBSec, &QListWidget::itemDoubleClicked, this, [this] { core::Guarded(this, [this] { BtRightClick(); }); });
    connect(LBSelected, &QListWidget::itemDoubleClicked, this,
            [this] { core::Guarded(this, [this] { BtLeftClick(); }); });
    connect(right, &QPushButton::clicked, this, [this] { core::Guarded(this, [this] { BtRightClick(); }); });
    connect(left, &QPushButton::clicked, this, [this] { core::Guarded(this, [this] { BtLeftClick(); }); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The bond category's sectors of the system sector tree.
    widgets::TSectorTreeItems tree(*TreeViewSec);
    // Painting is held back while the tree fills, so it is not redrawn for each node.
    TreeViewSec->setUpdatesEnabled(false);
    TZrSectorTools::FillSystemSectorTree(FContext ? FContext->GetCache().get() : nullptr, tree,
                                         core::SectorCategoryBit(bscBond), true);
    TreeViewSec->setUpdatesEnabled(true);
    TreeViewSec->expandAll();
    UpdateCount();
}

TfrmBCSector::~TfrmBCSector() = default;

void TfrmBCSector::UpdateCount() {
    // The number is that of the candidates in LBSec, not of the chosen entries: a sector with 12
    // listed members shows 总数[12], whatever LBSelected holds.
    Label5->setText(QString::fromStdString("总数[" + std::to_string(LBSec->count()) + "]"));
}

void TfrmBCSector::TreeViewSecChange(QTreeWidgetItem* ANode) {
    FThread.check();
    // Cleared before the lookup, so that no node, no cache or an unknown sector leaves an empty
    // list instead of the previous sector's members.
    LBSec->clear();
    const ZrPtr<IZrCache> cache = FContext ? FContext->GetCache() : nullptr;
    // The node's text is the key of the sector lookup, so the tree must show the sector names
    // exactly as the cache knows them.
    if (ANode && cache)
        if (const ZrPtr<IZrSector> sector = cache->GetSector(ANode->text(0).toStdString())) {
            widgets::TSectorListItems items(*LBSec);
            TZrSectorTools::FillMembers(cache.get(), sector.get(), items);
        }
    UpdateCount();
}

void TfrmBCSector::BtRightClick() {
    FThread.check();
    if (!SelectMult)
        LBSelected->clear();
    // Entries are compared by their full text, so choosing a bond twice adds it once. An item can
    // belong to one list only, hence the clone; it also carries the item's data, from which
    // SelectedCodes reads.
    for (QListWidgetItem* item : LBSec->selectedItems())
        if (LBSelected->findItems(item->text(), Qt::MatchExactly).isEmpty())
            LBSelected->addItem(item->clone());
    UpdateCount();
}

void TfrmBCSector::BtLeftClick() {
    FThread.check();
    if (SelectMult) {
        // Deleting a QListWidgetItem takes it out of its list. selectedItems() returns a separate
        // list of pointers, so the deletion does not disturb the iteration.
        qDeleteAll(LBSelected->selectedItems());
        if (LBSelected->count() > 0)
            LBSelected->setCurrentRow(0);
    } else {
        LBSelected->clear();
    }
    UpdateCount();
}

void TfrmBCSector::edCodeKeyDown(const QKeyEvent& AKey) {
    FThread.check();
    const ZrPtr<IZrMasterPage> master = FContext ? FContext->GetActiveMasterPage() : nullptr;
    TZrCommand* chosen = nullptr;
    if (master) {
        // One pixel above the edit's top left corner; anchored there by its bottom left, the smart
        // input does not cover the edit.
        const QPoint screen = edCode->mapToGlobal(QPoint(0, -1));
        const QPointer<TfrmBCSector> self(this);
        chosen = master->ShowSmartInputEx2(TPoint{screen.x(), screen.y()}, anBottomLeft,
                                           core::SmartInputFirstChar(core::VirtualKeyFromQt(AKey)),
                                           core::SectorCategoryBit(bscBond));
        // The smart input may run a loop of its own: the picker may have gone.
        if (!self)
            return;
    }
    // Without a master page or a choice the edit is emptied, and the event is posted all the same.
    // Posting lets the key event finish before AddEditCode runs, which may open a modal box.
    edCode->setText(chosen ? QString::fromStdString(chosen->CommandName()) : QString());
    QCoreApplication::postEvent(this, new QEvent(static_cast<QEvent::Type>(kB1CodePickedEvent)));
}

void TfrmBCSector::AddEditCode() {
    FThread.check();
    // " 080025.ib " becomes "080025.IB" before the lookup, and the same form goes into the entry,
    // so differences in case or spacing cannot make duplicates.
    const std::string code = platform::text::asciiUpper(platform::text::trim(edCode->text().toStdString()));
    const ZrPtr<IZrCache> cache = FContext ? FContext->GetCache() : nullptr;
    // An empty code is not looked up; it takes the same path as an unknown one.
    const ZrPtr<IZrSecurity> security = cache && !code.empty() ? cache->GetSecurity(code) : nullptr;
    if (!security || !isPickableBond(security->GetStockType())) {
        const QPointer<TfrmBCSector> self(this);
        B1UiHooks().MessageBox(this, "错误的代码", "提示", TZrB1BoxKind::Error);
        // The box is modal: the picker may have gone with its page meanwhile.
        if (!self)
            return;
        // A known security of another type stays in the edit, selected for overtyping; an unknown
        // code is removed.
        if (security)
            edCode->selectAll();
        else
            edCode->clear();
        edCode->setFocus();
        UpdateCount();
        return;
    }
    // The form is "080025.IB[08国债25]". The duplicate test below compares this whole text, so it
    // must match the text of the entries that come from LBSec.
    const QString entry = QString::fromStdString(code + "[" + security->GetStockName() + "]");
    if (!LBSelected->findItems(entry, Qt::MatchExactly).isEmpty()) {
        edCode->clear();
        edCode->setFocus();
        return;
    }
    // Done only after the code has passed the checks, so a wrong or repeated code does not cost
    // the user the earlier choice.
    if (!SelectMult)
        LBSelected->clear();
    // Giving the list to the constructor appends the item and hands its ownership to the list.
    auto* item = new QListWidgetItem(entry, LBSelected);
    item->setData(widgets::kSectorCodeRole, QString::fromStdString(code).left(kCodeLength));
    edCode->clear();
    UpdateCount();
}

std::vector<std::string> TfrmBCSector::SelectedEntries() const {
    std::vector<std::string> entries;
    for (int i = 0; i < LBSelected->count(); ++i)
        entries.push_back(LBSelected->item(i)->text().toStdString());
    return entries;
}

std::vector<std::string> TfrmBCSector::SelectedCodes() const {
    std::vector<std::string> codes;
    // An entry without a code gives an empty string and is not skipped, so index i here and in
    // SelectedEntries means the same row.
    for (int i = 0; i < LBSelected->count(); ++i)
        codes.push_back(LBSelected->item(i)->data(widgets::kSectorCodeRole).toString().toStdString());
    return codes;
}

bool TfrmBCSector::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AWatched == edCode && AEvent->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(AEvent);
        if (OpensSmartInput(*key)) {
            core::Guarded(this, [&] { edCodeKeyDown(*key); });
            // The key counts as used whatever edCodeKeyDown did. No member is touched after the
            // call, because the picker may be gone by then.
            return true;
        }
    }
    return QDialog::eventFilter(AWatched, AEvent);
}

bool TfrmBCSector::event(QEvent* e) {
    if (e->type() != static_cast<QEvent::Type>(kB1CodePickedEvent))
        return QDialog::event(e);
    core::Guarded(this, [this] { AddEditCode(); });
    return true;
}

}  // namespace bond::base::ui
