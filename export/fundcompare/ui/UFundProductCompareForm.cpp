/*
 * Lets the user put together and order the list of products to compare. AdjustProductOrder borrows
 * the caller's vector, fills the list widget from it and runs the dialog modally, while the
 * button, tree and key handlers change both. Row k of the widget has to stay product k of the
 * vector, so each handler updates the two together. FApply records that something was changed and
 * becomes the result. The dialogs run nested event loops in which the form itself may be
 * destroyed, so code that goes on after one first checks a QPointer.
 */
#include "export/fundcompare/ui/UFundProductCompareForm.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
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

#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/ui/ZrQtBoundary.h"
#include "export/fundcompare/FundCompareAddIn.h"
#include "export/fundcompare/ui/uZelmFundCompareManager.h"
#include "export/fundcompare/ui/ufrmFundIndexSetup.h"
#include "export/fundcompare/ui/ufrmLCCPQuery.h"
#include "platform/text/Text.h"

namespace fundcompare::ui {

namespace {

// Gives null when there is no context, no cache or no such security, so callers have one case to
// test instead of three.
ZrPtr<IZrSecurity> SecurityOf(const std::string& ACode) {
    IZrContext* context = FundCompareContext();
    const ZrPtr<IZrCache> cache = context ? context->GetCache() : nullptr;
    return cache ? cache->GetSecurity(ACode) : nullptr;
}

QPushButton* Button(QWidget* AParent, const char* AName, const char* ACaption) {
    auto* b = new QPushButton(QString::fromUtf8(ACaption), AParent);
    b->setObjectName(AName);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in the code field
    // would then press one of them.
    b->setAutoDefault(false);
    return b;
}

// A node without children counts as its own leaf, so a double click on a single product and one on
// a whole branch take the same path.
void CollectLeaves(QTreeWidgetItem* ANode, std::vector<QTreeWidgetItem*>& AOut) {
    if (ANode->childCount() == 0) {
        AOut.push_back(ANode);
        return;
    }
    for (int i = 0; i < ANode->childCount(); ++i)
        CollectLeaves(ANode->child(i), AOut);
}

}  // namespace

TfrmFundCompare::TfrmFundCompare(QWidget* AOwner) : QDialog(AOwner) {
    setObjectName("frmFundCompare");
    setWindowTitle(QString::fromUtf8("产品比较管理"));
    resize(720, 480);
    auto* layout = new QHBoxLayout(this);
    grpSector = new QGroupBox(QString::fromUtf8("待选产品列表"), this);
    grpSector->setObjectName("grpSector");
    auto* left = new QVBoxLayout(grpSector);
    tvFunds = new QTreeWidget(grpSector);
    tvFunds->setObjectName("tvFunds");
    tvFunds->setHeaderHidden(true);
    left->addWidget(tvFunds, 1);
    btnQuery = Button(grpSector, "btnQuery", "开始查找");
    left->addWidget(btnQuery);
    layout->addWidget(grpSector, 1);

    GroupBox1 = new QGroupBox(QString::fromUtf8("比较产品列表"), this);
    GroupBox1->setObjectName("GroupBox1");
    auto* right = new QGridLayout(GroupBox1);
    lbl1 = new QLabel(QString::fromUtf8("添加产品"), GroupBox1);
    lbl1->setObjectName("lbl1");
    edtCode = new QLineEdit(GroupBox1);
    edtCode->setObjectName("edtCode");
    right->addWidget(lbl1, 0, 0);
    right->addWidget(edtCode, 0, 1);
    lbxProducts = new QListWidget(GroupBox1);
    lbxProducts->setObjectName("lbxProducts");
    lbxProducts->setSelectionMode(QAbstractItemView::ExtendedSelection);
    right->addWidget(lbxProducts, 1, 0, 1, 2);
    auto* side = new QVBoxLayout;
    btn5 = Button(GroupBox1, "btn5", "删除");
    btn4 = Button(GroupBox1, "btn4", "清空");
    btnMoveUp = Button(GroupBox1, "btnMoveUp", "上移");
    btnMoveDown = Button(GroupBox1, "btnMoveDown", "下移");
    btnSetIndex = Button(GroupBox1, "btnSetIndex", "设置指标");
    for (QPushButton* b : {btn5, btn4, btnMoveUp, btnMoveDown, btnSetIndex})
        side->addWidget(b);
    side->addStretch(1);
    right->addLayout(side, 1, 2);
    RzBitBtn4 = Button(GroupBox1, "RzBitBtn4", "确定");
    right->addWidget(RzBitBtn4, 2, 2);
    layout->addWidget(GroupBox1, 1);

    // Makes a slot that runs a handler through core::Guarded. The slot takes no arguments, so
    // those of the signal are dropped, and tvFundsDblClick asks the tree for its current item
    // instead.
    const auto guarded = [this](void (TfrmFundCompare::*AHandler)()) {
        return [this, AHandler] { core::Guarded(this, [this, AHandler] { (this->*AHandler)(); }); };
    };
    connect(btn5, &QPushButton::clicked, this, guarded(&TfrmFundCompare::btn5Click));
    connect(btn4, &QPushButton::clicked, this, guarded(&TfrmFundCompare::btn4Click));
    connect(btnMoveUp, &QPushButton::clicked, this, guarded(&TfrmFundCompare::btnMoveUpClick));
    connect(btnMoveDown, &QPushButton::clicked, this, guarded(&TfrmFundCompare::btnMoveDownClick));
    connect(btnSetIndex, &QPushButton::clicked, this, guarded(&TfrmFundCompare::ac_IndexSetupExecute));
    connect(btnQuery, &QPushButton::clicked, this, guarded(&TfrmFundCompare::btnQueryClick));
    connect(RzBitBtn4, &QPushButton::clicked, this, guarded(&TfrmFundCompare::RzBitBtn4Click));
    connect(tvFunds, &QTreeWidget::itemDoubleClicked, this, guarded(&TfrmFundCompare::tvFundsDblClick));
    // The manager is looked up at each change because Instance may return null.
    connect(edtCode, &QLineEdit::textChanged, this, [this] {
        if (TFuncCompareManager* manager = TFuncCompareManager::Instance())
            manager->OnEdCodeChange(*edtCode);
    });
    // The filter sees keys before the field does, which lets smart input take them over.
    edtCode->installEventFilter(this);
    for (QPushButton* b : {btnMoveUp, btnMoveDown, btnSetIndex})
        b->installEventFilter(this);
}

TfrmFundCompare::~TfrmFundCompare() = default;

// Outside AdjustProductOrder no list is borrowed, and FNoList takes its place so that the handlers
// always have a vector to work on. Otherwise changes go straight into the caller's vector.
std::vector<std::string>& TfrmFundCompare::Codes() { return FProductList ? *FProductList : FNoList; }

bool TfrmFundCompare::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AWatched == edtCode && AEvent->type() == QEvent::KeyPress) {
        auto& key = static_cast<QKeyEvent&>(*AEvent);
        // Keys that type text open smart input; moving keys stay the field's.
        if (key.text().isEmpty() || !key.text().at(0).isPrint() ||
            (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        // Stays false when there is no manager, and the key then goes on to the field as usual.
        bool used = false;
        core::Guarded(this, [&] {
            if (TFuncCompareManager* manager = TFuncCompareManager::Instance())
                used = manager->OnEdCodeKeyDown(*edtCode, key);
            // The chosen code joins the list once the key is done with.
            QTimer::singleShot(0, this, [this] { core::Guarded(this, [this] { CodeEntered(); }); });
            FApply = true;
        });
        // True ends the event here, so a key the manager has used is not typed into the field a
        // second time.
        return used;
    }
    // Moving and setting up indexes work on one product, so the list changes to single selection
    // as soon as the mouse reaches these buttons, before the click.
    if (AEvent->type() == QEvent::Enter &&
        (AWatched == btnMoveUp || AWatched == btnMoveDown || AWatched == btnSetIndex))
        lbxProducts->setSelectionMode(QAbstractItemView::SingleSelection);
    // Leaving a move button brings back multiple selection, which lets several rows be deleted at
    // once.
    if (AEvent->type() == QEvent::Leave && (AWatched == btnMoveUp || AWatched == btnMoveDown))
        lbxProducts->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return QDialog::eventFilter(AWatched, AEvent);
}

// Takes the code from the field, or from the manager's current input if the field is empty, and
// accepts it only if the cache knows it as a security of type "OF" or "J".
void TfrmFundCompare::CodeEntered() {
    FThread.check();
    std::string code = platform::text::asciiUpper(platform::text::trim(edtCode->text().toStdString()));
    if (code.empty())
        if (TFuncCompareManager* manager = TFuncCompareManager::Instance())
            code = manager->CurrentInputCode();
    if (code.empty())
        return;
    const ZrPtr<IZrSecurity> sec = SecurityOf(code);
    const std::string type = sec ? sec->GetStockType() : std::string();
    // An unknown code has an empty type and is turned away here too, so sec is not null further
    // down. The text stays selected, ready to be typed over.
    if (type != "OF" && type != "J") {
        ShowMessage(TMessageKind::Error, "无效的基金代码: [" + code + "]");
        edtCode->selectAll();
        edtCode->setFocus();
        return;
    }
    // The manager put the name in the list; the code follows it there.
    if (static_cast<int>(Codes().size()) < lbxProducts->count())
        Codes().push_back(sec->GetZelmCode());
    FApply = true;
    // If the field held text, clearing it fires textChanged, and the manager's OnEdCodeChange runs
    // once more with an empty field.
    edtCode->clear();
}

void TfrmFundCompare::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    core::Guarded(this, [this] { FormShow(); });
}

// Runs each time the form is shown and makes this form and its list the ones the manager works
// with.
void TfrmFundCompare::FormShow() {
    TFuncCompareManager* manager = TFuncCompareManager::Instance();
    if (!manager)
        return;
    manager->SetFundComparFrm(this);
    manager->SetLbList(lbxProducts);
    // Read while the dialog is being shown, so AdjustProductOrder can rely on it after RunModal.
    FMoudleType = manager->MoudleType();
    // Type 5 finds its products by query and has no indexes to set up; its page address carries no
    // index list either. So exactly one of the two buttons is visible.
    btnQuery->setVisible(FMoudleType == 5);
    btnSetIndex->setVisible(FMoudleType != 5);
}

// Returns whether the caller should apply the list. The vector is edited in place, so changes
// remain in it even when the result is false, and it has to outlive the modal run.
bool TfrmFundCompare::AdjustProductOrder(std::vector<std::string>& AProductList) {
    FThread.check();
    TFuncCompareManager* manager = TFuncCompareManager::Instance();
    if (manager)
        manager->FillSectorTree(*tvFunds);
    // Reset for each run, so that the result tells only of changes made in this one.
    FApply = false;
    FProductList = &AProductList;
    lbxProducts->clear();
    // A code the cache does not name (a bank product) shows itself, so that
    // entry k stays product k.
    for (const std::string& code : AProductList) {
        const ZrPtr<IZrSecurity> sec = SecurityOf(code);
        const std::string name = sec ? sec->GetStockName() : std::string();
        lbxProducts->addItem(QString::fromStdString(name.empty() ? code : name));
    }
    // Turns null if the form is destroyed during the modal loop. After that no member may be
    // touched, not even to reset FProductList.
    const QPointer<TfrmFundCompare> alive(this);
    RunModal(*this);
    // Its window went meanwhile (and this form with it).
    if (!alive)
        return false;
    // Ends the loan: a handler that runs later reaches FNoList and not a vector that may be gone.
    FProductList = nullptr;
    // An empty list is never applied, even if the user emptied it on purpose and FApply is set.
    if (lbxProducts->count() == 0)
        return false;
    // If the index setup was not opened, nothing has built the command from the user's choice, so
    // the saved one is used. A failure is shown but does not change the result.
    if (!FIsShowIndexSetup && FMoudleType != 5)
        try {
            TfrmFundIndexSetup::AssembleSavedChoice();
        } catch (const std::exception& e) {
            ShowMessage(TMessageKind::Error, e.what());
        }
    return FApply;
}

void TfrmFundCompare::tvFundsDblClick() {
    FThread.check();
    QTreeWidgetItem* node = tvFunds->currentItem();
    // A top-level node is ignored, so a double click there does not add the whole sector.
    if (!node || !node->parent())
        return;
    std::vector<QTreeWidgetItem*> leaves;
    CollectLeaves(node, leaves);
    for (QTreeWidgetItem* leaf : leaves) {
        const std::string code = TFuncCompareManager::GetSectorMember(leaf);
        // Leaves without a product code are passed over, and so are products already listed.
        // Double-clicking a branch twice therefore adds nothing the second time.
        if (code.empty() || std::find(Codes().begin(), Codes().end(), code) != Codes().end())
            continue;
        Codes().push_back(code);
        lbxProducts->addItem(leaf->text(0));
        FApply = true;
    }
}

void TfrmFundCompare::btn5Click() {
    FThread.check();
    // Runs from the bottom up because each removal shifts the rows below it. With rows 1 and 2
    // selected, row 2 goes first and row 1 keeps its number.
    for (int i = lbxProducts->count() - 1; i >= 0; --i)
        if (lbxProducts->item(i)->isSelected()) {
            // takeItem hands the item over to the caller, so it has to be deleted here.
            delete lbxProducts->takeItem(i);
            // The list can be one row ahead of the codes, between the manager adding a name and
            // CodeEntered adding its code.
            if (i < static_cast<int>(Codes().size()))
                Codes().erase(Codes().begin() + i);
        }
    FApply = true;
}

void TfrmFundCompare::btn4Click() {
    FThread.check();
    lbxProducts->clear();
    Codes().clear();
    FApply = true;
}

void TfrmFundCompare::btnMoveUpClick() {
    FThread.check();
    const QList<QListWidgetItem*> selected = lbxProducts->selectedItems();
    // The selection may still hold several rows or none, and then there is no single row to move.
    if (selected.size() != 1)
        return;
    const int i = lbxProducts->row(selected.front());
    if (i <= 0)
        return;
    // The item is taken out before it is put back, so the target counts the remaining rows. In A,
    // B, C with i = 2, taking C and inserting it at 1 gives A, C, B, the same as swapping codes 2
    // and 1.
    lbxProducts->insertItem(i - 1, lbxProducts->takeItem(i));
    if (i < static_cast<int>(Codes().size()))
        std::swap(Codes()[static_cast<std::size_t>(i)], Codes()[static_cast<std::size_t>(i - 1)]);
    // The selection follows the product, so pressing the button again moves the same one further.
    lbxProducts->setCurrentRow(i - 1);
    FApply = true;
}

void TfrmFundCompare::btnMoveDownClick() {
    FThread.check();
    const QList<QListWidgetItem*> selected = lbxProducts->selectedItems();
    if (selected.size() != 1)
        return;
    const int i = lbxProducts->row(selected.front());
    if (i < 0 || i >= lbxProducts->count() - 1)
        return;
    // After row i is taken out, the old neighbour sits at i, and i + 1 is the place just behind
    // it: A, B, C with i = 0 becomes B, A, C.
    lbxProducts->insertItem(i + 1, lbxProducts->takeItem(i));
    if (i + 1 < static_cast<int>(Codes().size()))
        std::swap(Codes()[static_cast<std::size_t>(i)], Codes()[static_cast<std::size_t>(i + 1)]);
    lbxProducts->setCurrentRow(i + 1);
    FApply = true;
}

void TfrmFundCompare::ac_IndexSetupExecute() {
    FThread.check();
    // Keeps a second setup from being started while the first is open. The Enable object below
    // switches the button back on at each way out, unless the button went with the form.
    btnSetIndex->setEnabled(false);
    FIsShowIndexSetup = true;
    const QPointer<QPushButton> button = btnSetIndex;
    struct Enable {
        QPointer<QPushButton> b;
        ~Enable() {
            if (b)
                b->setEnabled(true);
        }
    } enable{button};
    if (lbxProducts->count() == 0) {
        ShowMessage(TMessageKind::Information, "请选择需要查看的产品！");
        return;
    }
    // A row can be current without being selected, and only a selected one counts as the user's
    // choice.
    QListWidgetItem* item = lbxProducts->currentItem();
    if (!item || !item->isSelected())
        return;
    const int i = lbxProducts->row(item);
    if (i >= static_cast<int>(Codes().size()))
        return;
    // On the heap: the form may go while the dialog is up, taking it along.
    const QPointer<TfrmFundCompare> alive(this);
    const QPointer<TfrmFundIndexSetup> setup = new TfrmFundIndexSetup(this);
    setup->IsQuerySuccess(Codes()[static_cast<std::size_t>(i)], item->text().toStdString());
    // If the form or the dialog is gone, nothing here may be touched any more. What was a child of
    // the form has been deleted with it.
    if (!alive || !setup)
        return;
    FApply = true;
    // The command is read from the dialog's tree, so this has to come before the delete.
    if (TFuncCompareManager* manager = TFuncCompareManager::Instance())
        manager->AssembleCommand(*setup->ctIndexTree);
    delete setup.data();
}

void TfrmFundCompare::btnQueryClick() {
    FThread.check();
    const QPointer<TfrmFundCompare> alive(this);
    const QPointer<TfrmLCCPQuery> query = new TfrmLCCPQuery(this);
    // The query gets the vector as well as the widget, because a product it adds has to go into
    // both at the same position.
    query->IsQuerySuccess(&Codes(), lbxProducts);
    if (!alive)
        return;
    delete query.data();
    FApply = true;
}

// Only ends the modal run. AdjustProductOrder does not look at how it ended, so closing the window
// another way applies the changes just the same.
void TfrmFundCompare::RzBitBtn4Click() { accept(); }

}  // namespace fundcompare::ui
