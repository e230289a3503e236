/*
 * Fills the calculators' sector trees and runs three modal dialogs: a stock selector, an
 * index-or-sector picker and a column chooser. In the selector an entry is plain caption text, and
 * that text serves as its identity for duplicate checks, for moves between the two lists and for
 * the result. A key typed in its code edit goes through the event filter to smart input, the pick
 * lands in the edit, and a posted check then adds it to the chosen list. A modal loop can end with
 * its dialog already destroyed, so code after one has to learn whether the dialog still exists
 * before it touches a member.
 */
#include "reportcentre/calc/ui/URCCalcPickers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <pugixml.hpp>

#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/contracts/IMasterPage.h"
#include "core/sector/uZrToolsSector.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/OutsideText.h"
#include "core/ui/QtKeys.h"
#include "core/ui/ZrQtBoundary.h"
#include "core/xml/XmlHelpers.h"
#include "outside/tools/Tools.h"
#include "platform/text/Text.h"
#include "reportcentre/calc/URCCalcFunctions.h"
#include "reportcentre/common/URCServices.h"
#include "widgets/pages/SectorItems.h"

namespace reportcentre::calc::ui {

namespace {

constexpr const char* kWarrantCategory = "权证类";
// Item slot for the bare code, above Qt::UserRole so that it cannot collide with Qt's own roles.
// Only CheckTypedCode fills it; entries moved by the buttons are rebuilt from their text and carry
// no such data.
constexpr int kPickerCodeRole = Qt::UserRole + 7;

// Compares top-level captions only. The walk runs from the last index down because taking an item
// out shifts those after it. takeTopLevelItem gives up the tree's ownership, so the delete is what
// frees the item together with its children.
void RemoveWarrantCategory(QTreeWidget& ATree) {
    for (int i = ATree.topLevelItemCount() - 1; i >= 0; --i)
        if (ATree.topLevelItem(i)->text(0) == QString::fromUtf8(kWarrantCategory))
            delete ATree.takeTopLevelItem(i);
}

// A file that is missing or does not load gives "testuser". A file that loads but lacks the node
// or its name attribute gives an empty string instead, because pugixml's null handles read as
// empty text.
std::string LastLoginName(const std::string& AUserConfig) {
    const std::filesystem::path file =
        AUserConfig.empty() ? tools::ResolveEtcFile("user.config") : std::filesystem::path(AUserConfig);
    // With an error code passed in, is_regular_file answers false for a path it cannot examine
    // instead of throwing.
    std::error_code ec;
    pugi::xml_document doc;
    if (file.empty() || !std::filesystem::is_regular_file(file, ec) || !core::loadXmlFile(doc, file))
        return "testuser";
    return doc.select_node("/configuration/client/lastLogin").node().attribute("name").as_string();
}

// The whole caption has to match, so one code under two different names counts as two entries.
// Each call scans the list, which makes the move-all handlers cost the product of both lengths.
bool HasItemText(const QListWidget& AList, const QString& AText) {
    return !AList.findItems(AText, Qt::MatchExactly).isEmpty();
}

}  // namespace

void FillCalculatorSectorTree(IZrContext* AContext, QTreeWidget& ATree, int AKind) {
    widgets::TSectorTreeItems target(ATree);
    // Emptied before the cache is asked for, so a null context or cache leaves an empty tree and
    // not the previous kind's nodes.
    target.Clear();
    const ZrPtr<IZrCache> cache = AContext ? AContext->GetCache() : nullptr;
    if (!cache)
        return;
    const TCalculatorSectorTree kind = CalculatorSectorTreeOf(AKind);
    // The commodity kind shows a single cached sector and stops here even when that sector is
    // missing, which leaves the tree empty. The other kinds are filled from their mask below.
    if (kind.CommodityTree) {
        if (const ZrPtr<IZrSector> market = cache->GetSector(kCommoditySectorName))
            TZrSectorTools::FillSectorTree(market.get(), nullptr, target, false);
        return;
    }
    TZrSectorTools::FillSystemSectorTree(cache.get(), target, kind.Mask, kind.OwnNode);
}

// --- TfrmStockSelectorDialog --------------------------------------------------------

std::string SelectOneStock(IZrContext* AContext, QWidget* AOwner) {
    auto* dialog = new TfrmStockSelectorDialog(AContext, AOwner);
    std::string chosen;
    core::ui::ExecAccepted(dialog, [&] {
        // The result is copied out inside the callback, since the dialog is not touched again once
        // ExecAccepted has returned. Accepting with nothing chosen gives the same empty string as
        // cancelling; entries after the first are ignored.
        if (!dialog->Selected().empty())
            chosen = dialog->Selected().front();
    });
    return chosen;
}

TfrmStockSelectorDialog::TfrmStockSelectorDialog(IZrContext* AContext, QWidget* AParent, const std::string& AUserConfig)
    : QDialog(AParent), FContext(AContext), FUserName(LastLoginName(AUserConfig)) {
    setWindowTitle("选择股票");
    auto* grid = new QGridLayout(this);
    FTree = new QTreeWidget(this);
    FTree->setObjectName("TreeViewSec");
    FTree->setHeaderHidden(true);
    FSec = new QListWidget(this);
    FSec->setObjectName("LBSec");
    FSec->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FSelected = new QListWidget(this);
    FSelected->setObjectName("LBSelected");
    FSelected->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FCode = new QLineEdit(this);
    FCode->setObjectName("edCode");
    FCode->setPlaceholderText("输入证券代码");
    // The filter sees each key before the edit does, which is how eventFilter can replace ordinary
    // typing with smart input.
    FCode->installEventFilter(this);
    FSecCount = new QLabel(this);
    FSecCount->setObjectName("Label5");
    FSelectedCount = new QLabel(this);
    FSelectedCount->setObjectName("Label6");
    auto* moves = new QVBoxLayout;
    // Builds one move button and ties it to a member handler. The handler pointer is captured by
    // value because the connection outlives this call.
    const auto button = [this](const char* AName, const char* ACaption, void (TfrmStockSelectorDialog::*AHandler)()) {
        auto* b = new QPushButton(QString::fromUtf8(ACaption), this);
        b->setObjectName(AName);
        // Push buttons inside a QDialog are auto-default unless told otherwise, which would let
        // Enter trigger this move while the user is working elsewhere in the dialog.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this,
                [this, AHandler] { core::Guarded(nullptr, [&] { (this->*AHandler)(); }); });
        return b;
    };
    moves->addStretch();
    moves->addWidget(button("BtRight", ">", &TfrmStockSelectorDialog::BtRightClick));
    moves->addWidget(button("BtRightAll", ">>", &TfrmStockSelectorDialog::BtRightAllClick));
    moves->addWidget(button("BtLeft", "<", &TfrmStockSelectorDialog::BtLeftClick));
    moves->addWidget(button("BtLeftAll", "<<", &TfrmStockSelectorDialog::BtLeftAllClick));
    moves->addStretch();
    grid->addWidget(FTree, 0, 0, 3, 1);
    grid->addWidget(new QLabel("待选板块 ", this), 0, 1);
    grid->addWidget(FSecCount, 0, 2);
    grid->addWidget(FSec, 1, 1, 1, 2);
    grid->addLayout(moves, 1, 3);
    grid->addWidget(new QLabel("已选项 ", this), 0, 4);
    grid->addWidget(FSelectedCount, 0, 5);
    grid->addWidget(FSelected, 1, 4, 1, 2);
    grid->addWidget(FCode, 2, 4, 1, 2);
    auto* closing = new QHBoxLayout;
    auto* ok = new QPushButton("确定", this);
    ok->setObjectName("RzBitBtn1");
    auto* cancel = new QPushButton("取消", this);
    cancel->setObjectName("RzBitBtn2");
    ok->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    closing->addStretch();
    closing->addWidget(ok);
    closing->addWidget(cancel);
    grid->addLayout(closing, 3, 0, 1, 6);
    // Connected before the tree is filled below, so a current item set during the filling already
    // reaches TreeViewSecChange. The lists and count labels it uses must therefore exist by this
    // point.
    connect(FTree, &QTreeWidget::currentItemChanged, this,
            [this] { core::Guarded(nullptr, [&] { TreeViewSecChange(); }); });
    connect(FSec, &QListWidget::itemDoubleClicked, this, [this] { core::Guarded(nullptr, [&] { BtRightClick(); }); });
    connect(FSelected, &QListWidget::itemDoubleClicked, this,
            [this] { core::Guarded(nullptr, [&] { BtLeftClick(); }); });
    // The category can be removed only after the filling has created it, and UpdateCounts comes
    // last to give both labels their first text.
    widgets::TSectorTreeItems target(*FTree);
    FillSectorKindTree(FContext, target, 0);
    RemoveWarrantCategory(*FTree);
    UpdateCounts();
}

// Runs at each showing, so a dialog that was hidden and shown again also starts with the focus in
// the code edit.
void TfrmStockSelectorDialog::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    if (FCode->isEnabled())
        FCode->setFocus();
}

// Gives the full captions in list order, which is the order of adding; a caller that needs the
// bare code has to cut it from the caption.
std::vector<std::string> TfrmStockSelectorDialog::Selected() const {
    std::vector<std::string> out;
    for (int i = 0; i < FSelected->count(); ++i)
        out.push_back(FSelected->item(i)->text().toStdString());
    return out;
}

// The labels are not bound to the lists, so each handler that adds or removes items has to end
// with this call.
void TfrmStockSelectorDialog::UpdateCounts() {
    core::ui::SetOutsideText(FSecCount, SelectorCountText(static_cast<std::size_t>(FSec->count())));
    core::ui::SetOutsideText(FSelectedCount, SelectorCountText(static_cast<std::size_t>(FSelected->count())));
}

// A caller that gets false must return at once without touching a member. With a hook installed
// the answer is true in every case, so a hook must not destroy the dialog.
bool TfrmStockSelectorDialog::Error(const std::string& AText) {
    if (!ShowError)
        return core::ui::ShowBox(this, core::ui::BoxKind::Error, windowTitle(), QString::fromStdString(AText));
    ShowError(AText);
    return true;
}

// No current item is passed on as an empty sector name, which empties the member list through the
// same path.
void TfrmStockSelectorDialog::TreeViewSecChange() {
    if (QTreeWidgetItem* item = FTree->currentItem())
        ShowSectorMembers(item->text(0).toStdString());
    else
        ShowSectorMembers({});
}

void TfrmStockSelectorDialog::ShowSectorMembers(const std::string& ASector) {
    FThread.check();
    // Cleared before the name is tested, so an empty name ends with an empty list and a count of
    // none.
    FSec->clear();
    if (!ASector.empty()) {
        // Adapter that turns the members reported by FillSectorMemberList into list rows. It keeps
        // the caption and ignores the security pointer, so later steps have only the text to work
        // with. It lives on the stack for this one call.
        struct Members : core::TZrSectorListTarget {
            QListWidget* List;
            void AddItem(const std::string& ACaption, IZrSecurity*) override {
                List->addItem(QString::fromStdString(ACaption));
            }
        } members;
        members.List = FSec;
        FillSectorMemberList(FContext, ASector, members);
    }
    UpdateCounts();
}

// selectedItems returns its own list of pointers, so rows can be taken out during the loop. An
// entry already chosen is not added twice but still leaves the source: with A chosen, moving A and
// B adds only B and removes both.
void TfrmStockSelectorDialog::BtRightClick() {
    FThread.check();
    for (QListWidgetItem* item : FSec->selectedItems()) {
        if (!HasItemText(*FSelected, item->text()))
            FSelected->addItem(item->text());
        // takeItem hands the item to the caller, so it has to be deleted here, and only after its
        // text has been read.
        delete FSec->takeItem(FSec->row(item));
    }
    UpdateCounts();
}

// Rows are only read inside the loop, which keeps the indexes valid; clear() then deletes them in
// one go, including those skipped as duplicates.
void TfrmStockSelectorDialog::BtRightAllClick() {
    FThread.check();
    for (int i = 0; i < FSec->count(); ++i)
        if (!HasItemText(*FSelected, FSec->item(i)->text()))
            FSelected->addItem(FSec->item(i)->text());
    FSec->clear();
    UpdateCounts();
}

// The entry returns to whichever sector is on show, even if it is not a member there. It stays
// only until ShowSectorMembers next refills that list.
void TfrmStockSelectorDialog::BtLeftClick() {
    FThread.check();
    for (QListWidgetItem* item : FSelected->selectedItems()) {
        if (!HasItemText(*FSec, item->text()))
            FSec->addItem(item->text());
        delete FSelected->takeItem(FSelected->row(item));
    }
    UpdateCounts();
}

// The indexes stay valid because the chosen list is emptied only after the loop. The copies carry
// text alone, so a code stored with a typed entry is lost here.
void TfrmStockSelectorDialog::BtLeftAllClick() {
    FThread.check();
    for (int i = 0; i < FSelected->count(); ++i)
        if (!HasItemText(*FSec, FSelected->item(i)->text()))
            FSec->addItem(FSelected->item(i)->text());
    FSelected->clear();
    UpdateCounts();
}

// Returning false hands the event on to its target. Keys without text, such as arrows and
// modifiers, pass through so that cursor movement works, as do Tab, Escape and Enter.
bool TfrmStockSelectorDialog::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AWatched != FCode || AEvent->type() != QEvent::KeyPress)
        return false;
    auto& key = static_cast<QKeyEvent&>(*AEvent);
    if (key.text().isEmpty() || key.key() == Qt::Key_Tab || key.key() == Qt::Key_Escape ||
        key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
        return false;
    bool consumed = false;
    core::Guarded(nullptr, [&] {
        // Smart input opens just right of the edit's top edge.
        const QPoint at = FCode->mapToGlobal(QPoint(FCode->width(), 0));
        // The key that opened smart input becomes its first character, so the user does not have
        // to type it again.
        const char32_t first = core::SmartInputFirstChar(core::VirtualKeyFromQt(key));
        std::string picked;
        // The hook takes precedence over the master page. Without a context, an active page or a
        // picked command the name stays empty, and that is treated like a cancelled pick: the edit
        // is cleared.
        if (PickFromSmartInput)
            picked = PickFromSmartInput(at.x(), at.y(), first);
        else if (FContext)
            if (const ZrPtr<IZrMasterPage> master = FContext->GetActiveMasterPage())
                if (TZrCommand* command = master->ShowSmartInputEx(TPoint{at.x(), at.y()}, anTopLeft, first, false))
                    picked = command->CommandName();
        if (!picked.empty()) {
            // A pick of an unsuitable type never reaches the edit and posts no check. If the
            // dialog survives the box, the key goes on to the edit as ordinary typing.
            if (!IsCodeEntryType(GetSecurityStockType(FContext, picked))) {
                // A key whose edit went with the dialog is not delivered.
                consumed = !Error(InvalidSecurityCodeText(picked));
                return;
            }
            FCode->setText(QString::fromStdString(picked));
        } else {
            FCode->clear();
        }
        // The check runs after the key is done with, as a posted message.
        QPointer<TfrmStockSelectorDialog> self(this);
        // A zero timer fires once control is back in an event loop. Having this as its context, Qt
        // drops it if the dialog is destroyed first.
        QTimer::singleShot(0, this, [self] {
            if (self)
                core::Guarded(nullptr, [&] { self->CheckTypedCode(); });
        });
        consumed = true;
    });
    return consumed;
}

void TfrmStockSelectorDialog::CheckTypedCode() {
    FThread.check();
    // Normalised before both lookups and the caption, so " ab12 " and "AB12" are the same entry.
    const std::string typed = platform::text::asciiUpper(platform::text::trim(FCode->text().toStdString()));
    const std::string name = GetSecurityStockName(FContext, typed);
    const std::string type = GetSecurityStockType(FContext, typed);
    // Only a code with neither name nor type counts as unknown, and it is cleared without a box. A
    // code that has just one of them goes on to the type check.
    if (name.empty() && type.empty()) {
        FCode->clear();
        FCode->setFocus();
        return;
    }
    if (!IsCalculatorStockType(type)) {
        // On false the edit is gone along with the dialog. Otherwise the rejected text stays,
        // selected, so that the next input replaces it.
        if (!Error(SelectorInvalidStockText(typed)))
            return;
        FCode->selectAll();
        FCode->setFocus();
        return;
    }
    const QString item = QString::fromStdString(SelectorItemText(typed, name));
    if (HasItemText(*FSelected, item)) {
        if (!Error(SelectorDuplicateText(typed)))
            return;
    } else {
        auto* added = new QListWidgetItem(item, FSelected);
        // Cuts at 36 bytes of the std::string, not characters; the visible caption keeps the full
        // code. The item already belongs to FSelected through its constructor.
        added->setData(kPickerCodeRole, QString::fromStdString(typed.substr(0, 36)));
    }
    // Reached after an addition and after a dismissed duplicate box, so the edit is ready for the
    // next code in both cases.
    FCode->clear();
    UpdateCounts();
}

// --- TViewSelForm ---------------------------------------------------------------

TViewSelForm::TViewSelForm(IZrContext* AContext, QWidget* AParent) : QDialog(AParent), FContext(AContext) {
    setWindowTitle("更多指数选择");
    resize(240, 360);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    // Both trees are created and filled once, then share the layout. IndexVeiwSel and
    // SectorViewSel each show one and hide the other, so one form can serve repeated calls of
    // either kind.
    FIndexes = new QTreeWidget(this);
    FSectors = new QTreeWidget(this);
    for (QTreeWidget* tree : {FIndexes, FSectors}) {
        tree->setHeaderHidden(true);
        box->addWidget(tree);
    }
    widgets::TSectorTreeItems indexes(*FIndexes);
    FillSectorKindTree(FContext, indexes, 2);
    widgets::TSectorTreeItems sectors(*FSectors);
    FillSectorKindTree(FContext, sectors, 0);
    RemoveWarrantCategory(*FSectors);
    connect(FIndexes, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* AItem) { core::Guarded(nullptr, [&] { tvIndexsDblClick(AItem); }); });
    connect(FSectors, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* AItem) { core::Guarded(nullptr, [&] { tvSectorsDblClick(AItem); }); });
}

// A run that yields no result counts as rejected. The callers here ignore the code and go by
// FName, which only an accepted double click sets.
int TViewSelForm::Run() {
    FThread.check();
    return RunModal ? RunModal(*this) : core::ui::ExecWatched(this, true).value_or(QDialog::Rejected);
}

void TViewSelForm::tvIndexsDblClick(QTreeWidgetItem* AItem) {
    if (!AItem || !AItem->parent())
        return;  // the top level holds categories, not indexes
    // Stored before accept() ends the modal run, because IndexVeiwSel reads it as soon as Run
    // returns.
    FName = AItem->text(0).toStdString();
    accept();
}

void TViewSelForm::tvSectorsDblClick(QTreeWidgetItem* AItem) {
    if (!AItem)
        return;
    const std::string name = AItem->text(0).toStdString();
    // Selectability decides here, not the depth in the tree as for indexes. Double-clicking a node
    // that cannot be selected leaves the dialog open.
    if (!IsSelectableSector(FContext, name))
        return;
    FName = name;
    accept();
}

bool TViewSelForm::IndexVeiwSel(QComboBox& ARzComBox, QPoint APoint) {
    FThread.check();
    // A name left from an earlier run would otherwise pass for a new choice when the user cancels
    // this one.
    FName.clear();
    FLoadType = TLoadType::tIndex;
    move(APoint);
    FIndexes->show();
    FSectors->hide();
    const QPointer<TViewSelForm> self(this);
    Run();
    // The pointer has to be tested first, since FName is a member of the form that may be gone.
    if (!self || FName.empty())
        return false;
    const QString name = QString::fromStdString(FName);
    const int at = ARzComBox.findText(name);
    if (at >= 0) {
        ARzComBox.setCurrentIndex(at);
    } else {
        // With 4 items the name goes in at index 3, the count becomes 5 and index 5 - 2 = 3
        // selects it, leaving the former last item last. For an empty box both expressions are
        // held at 0.
        ARzComBox.insertItem(std::max(0, ARzComBox.count() - 1), name);
        ARzComBox.setCurrentIndex(std::max(0, ARzComBox.count() - 2));
    }
    return true;
}

bool TViewSelForm::SectorViewSel(std::string& ASectorName, QPoint APoint) {
    FThread.check();
    FName.clear();
    FLoadType = TLoadType::tSector;
    move(APoint);
    FIndexes->hide();
    FSectors->show();
    const QPointer<TViewSelForm> self(this);
    Run();
    if (!self || FName.empty())
        return false;
    // Written only after both tests, so the caller's name survives a cancelled run and a destroyed
    // form.
    ASectorName = FName;
    return true;
}

// --- TfrmFundColumn -------------------------------------------------------------

TfrmFundColumn::TfrmFundColumn(QWidget* AParent) : QDialog(AParent) {
    setObjectName("frmFundColumn");
    setWindowTitle("设置可见栏目");
    auto* box = new QVBoxLayout(this);
    FLabel = new QLabel("设置可见栏目", this);
    box->addWidget(FLabel);
    FList = new QListWidget(this);
    FList->setObjectName("List");
    box->addWidget(FList, 1);
    auto* row = new QHBoxLayout;
    FAll = new QPushButton("全选", this);
    FNone = new QPushButton("全不选", this);
    FOk = new QPushButton("确定", this);
    FCancel = new QPushButton("取消", this);
    // Enter accepts the ticks unless another auto-default button of the row has the focus.
    FOk->setDefault(true);
    for (QPushButton* b : {FAll, FNone, FOk, FCancel})
        row->addWidget(b);
    box->addLayout(row);
    connect(FAll, &QPushButton::clicked, this, [this] { btn3Click(); });
    connect(FNone, &QPushButton::clicked, this, [this] { btn4Click(); });
    connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(260, 420);
}

// Replaces the whole list. Row i stands for AColumns[i], an order that Ticked and
// ChooseVisibleColumns depend on.
void TfrmFundColumn::SetColumns(const std::vector<std::pair<std::string, bool>>& AColumns) {
    FThread.check();
    FList->clear();
    for (const auto& [caption, visible] : AColumns) {
        auto* item = new QListWidgetItem(QString::fromStdString(caption), FList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // A check box is drawn only for an item that has a check state, so the unticked state must
        // be set explicitly too.
        item->setCheckState(visible ? Qt::Checked : Qt::Unchecked);
    }
}

std::vector<bool> TfrmFundColumn::Ticked() const {
    std::vector<bool> out;
    for (int i = 0; i < FList->count(); ++i)
        out.push_back(FList->item(i)->checkState() == Qt::Checked);
    return out;
}

void TfrmFundColumn::btn3Click() {
    for (int i = 0; i < FList->count(); ++i)
        FList->item(i)->setCheckState(Qt::Checked);
}

void TfrmFundColumn::btn4Click() {
    for (int i = 0; i < FList->count(); ++i)
        FList->item(i)->setCheckState(Qt::Unchecked);
}

bool ChooseVisibleColumns(QWidget* AParent, std::vector<std::string>& AChecked, const std::vector<std::string>& AAll) {
    auto* dialog = new TfrmFundColumn(AParent);
    std::vector<std::pair<std::string, bool>> columns;
    // Matching goes by caption, so equal captions in AAll start with the same tick. A name in
    // AChecked that AAll lacks is not shown and is dropped when the user accepts.
    for (const std::string& caption : AAll)
        columns.emplace_back(caption, std::find(AChecked.begin(), AChecked.end(), caption) != AChecked.end());
    dialog->SetColumns(columns);
    std::vector<bool> ticked;
    if (!core::ui::ExecAccepted(dialog, [&] { ticked = dialog->Ticked(); }))
        return false;
    AChecked.clear();
    // Ticks are matched to captions by position, and the double bound keeps both reads in range.
    // The result follows AAll's order: from A, B, C with C and A ticked, AChecked becomes A, C.
    for (std::size_t i = 0; i < AAll.size() && i < ticked.size(); ++i)
        if (ticked[i])
            AChecked.push_back(AAll[i]);
    return true;
}

}  // namespace reportcentre::calc::ui
