/*
 * Shows a family's index functions as a two-level check tree, draws each function's value beside
 * its name, and saves the ticked ids as the user's choice. IsQuerySuccess stores the product, has
 * InitForm load the configuration and fill the tree, asks the manager for the values, then runs
 * the dialog modally. Tree nodes carry raw pointers to functions held by FConfig, so the
 * configuration has to outlive the nodes. AssembleSavedChoice fills the same tree without showing
 * it, to give the manager its index list.
 */
#include "export/fundcompare/ui/ufrmFundIndexSetup.h"

#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

#include "core/contracts/IContext.h"
#include "core/ui/OutsideText.h"
#include "export/fundcompare/FundCompareAddIn.h"
#include "export/fundcompare/FundCompareQueries.h"
#include "export/fundcompare/ui/uZelmFundCompareManager.h"
#include "outside/tools/Tools.h"
#include "platform/text/Text.h"

namespace fundcompare::ui {

namespace {

// Draws a function's value on its node's top line, kValueOffset pixels
// right of where its name starts.
class TValueDelegate : public QStyledItemDelegate {
public:
    TValueDelegate(TfrmFundIndexSetup* ADialog, QTreeWidget* ATree)
        : QStyledItemDelegate(ATree), FDialog(ADialog), FTree(ATree) {}
    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override {
        // The base class paints the check box and name first; the value then goes on top in the
        // same cell, since the tree has a single column.
        QStyledItemDelegate::paint(APainter, AOption, AIndex);
        const TFunction* f = FunctionOf(FTree->itemFromIndex(AIndex));
        if (!f || f->value.empty())
            return;
        // AOption is const and lacks the item's own data. initStyleOption fills in the text and
        // check state, which the style needs to work out where the name starts after the check
        // box.
        QStyleOptionViewItem option = AOption;
        initStyleOption(&option, AIndex);
        const QWidget* widget = option.widget;
        const QStyle* style = widget ? widget->style() : nullptr;
        const QRect text = style ? style->subElementRect(QStyle::SE_ItemViewItemText, &option, widget) : option.rect;
        // With a name starting at 60, the value starts at 460. If the cell ends at 500, only 40
        // pixels remain, so the width becomes 200 and the value may run past the cell.
        const int x = text.left() + kValueOffset, y = text.top();
        APainter->save();
        APainter->setPen(option.palette.color(QPalette::Text));
        APainter->drawText(QRect(x, y, std::max(option.rect.right() - x, 200), text.height()),
                           Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(f->value));
        APainter->restore();
        FDialog->RecordDrawn({f->value, x, y, text.left()});
    }

private:
    TfrmFundIndexSetup* FDialog;
    QTreeWidget* FTree;
};

}  // namespace

TfrmFundIndexSetup::TfrmFundIndexSetup(QWidget* AOwner) : QDialog(AOwner) {
    setObjectName("frmFundIndexSetup");
    setWindowTitle(QString::fromUtf8("指标管理"));
    resize(640, 520);
    auto* layout = new QVBoxLayout(this);
    auto* panel = new QFrame(this);
    panel->setObjectName("Panel1");
    auto* top = new QHBoxLayout(panel);
    lbName = new QLabel(QString::fromUtf8("基金名称："), panel);
    lbName->setObjectName("lbName");
    lbFundName = new QLabel(panel);
    lbFundName->setObjectName("lbFundName");
    top->addWidget(lbName);
    top->addWidget(lbFundName, 1);
    layout->addWidget(panel);
    ctIndexTree = new QTreeWidget(this);
    ctIndexTree->setObjectName("ctIndexTree");
    ctIndexTree->setHeaderHidden(true);
    ctIndexTree->setColumnCount(1);
    QFont font("Tahoma");
    font.setPixelSize(11);
    font.setBold(false);
    ctIndexTree->setFont(font);
    // setItemDelegate takes no ownership; the delegate is freed with the tree because its
    // constructor makes the tree its parent.
    ctIndexTree->setItemDelegate(new TValueDelegate(this, ctIndexTree));
    layout->addWidget(ctIndexTree, 1);
    auto* buttons = new QHBoxLayout;
    btnDefault = new QPushButton(QString::fromUtf8("恢复默认"), this);
    btnDefault->setObjectName("btnDefault");
    btnOK = new QPushButton(QString::fromUtf8("确定(&O)"), this);
    btnOK->setObjectName("btnOK");
    btnCancel = new QPushButton(QString::fromUtf8("取消(&C)"), this);
    btnCancel->setObjectName("btnCancel");
    buttons->addWidget(btnDefault);
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    connect(btnDefault, &QPushButton::clicked, this, [this] { btnDefaultClick(); });
    if (IZrContext* context = FundCompareContext())
        FUserPath = tools::GetUserPath(context->GetUserID());
}

TfrmFundIndexSetup::~TfrmFundIndexSetup() {
    // The tree goes before the functions its nodes point at; a late answer
    // finds no tree.
    if (TFuncCompareManager* manager = TFuncCompareManager::Instance())
        manager->ForgetTree(ctIndexTree);
    // Left to the QDialog base, the tree would be deleted after FConfig, because members are
    // destroyed before base classes. Deleting a child by hand also takes it off its parent's list,
    // so it is not deleted twice.
    delete ctIndexTree;
}

void TfrmFundIndexSetup::InitForm() {
    FThread.check();
    TFuncCompareManager* manager = TFuncCompareManager::Instance();
    // The family comes from the manager, so a caller that wants another family sets it there
    // before InitForm. With no manager, type 1 is used.
    const TMoudleType type = manager ? manager->MoudleType() : 1;
    FSelectedFileName = FUserPath / SelectedIndexFileName(type);
    core::ui::SetOutsideText(lbName, ProductNameLabel(type));
    // The configuration is read once per dialog. It is assigned only after Perform succeeds, so a
    // throw leaves FConfig null and a later InitForm tries again.
    if (!FConfig) {
        auto config = std::make_unique<TConfigManager>(ConfigFilePath(type));
        config->Perform();
        FConfig = std::move(config);
    }
    FillTree();
}

void TfrmFundIndexSetup::AssembleSavedChoice() {
    TFuncCompareManager* manager = TFuncCompareManager::Instance();
    if (!manager)
        return;
    // The setup lives only for this call; its destructor makes the manager forget the tree before
    // deleting it.
    const auto setup = std::make_unique<TfrmFundIndexSetup>();
    setup->InitForm();
    manager->AssembleCommand(*setup->ctIndexTree);
}

void TfrmFundIndexSetup::FillTree() {
    // No saved choice and an empty one differ: without a value each function's IsDefault decides
    // its tick, while a saved empty list leaves every function unticked.
    const std::optional<std::vector<std::string>> selected = ReadSelectedIndexFile(FSelectedFileName);
    FSelectedList = selected.value_or(std::vector<std::string>{});
    ctIndexTree->clear();
    for (const auto& group : FConfig->FunctionsGroupList()) {
        // The lists inside a group are flattened: a group with lists of 3 and 4 functions becomes
        // one top node with 7 children.
        auto* top = new QTreeWidgetItem(ctIndexTree, QStringList(QString::fromStdString(group->Tilte)));
        // A group's tick follows its functions': all, some or none.
        top->setFlags(top->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
        for (const auto& list : group->FunctionsList)
            for (const auto& f : list->FunctionList) {
                auto* node = new QTreeWidgetItem(top, QStringList(QString::fromStdString(f->Name)));
                node->setFlags(node->flags() | Qt::ItemIsUserCheckable);
                // The node holds the function's address as a number and owns nothing. Replacing
                // FConfig while the tree is filled would leave these addresses dangling.
                node->setData(0, kFunctionRole, QVariant::fromValue(reinterpret_cast<quintptr>(f.get())));
                const bool ticked =
                    selected ? std::find(FSelectedList.begin(), FSelectedList.end(), f->Id) != FSelectedList.end()
                             : f->IsDefault == "true";
                node->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
            }
    }
    ctIndexTree->expandAll();
}

// Returns true after OK and Cancel alike, so the result does not tell whether the choice was
// saved. The values are requested before RunModal because that call returns only once the dialog
// has closed.
bool TfrmFundIndexSetup::IsQuerySuccess(const std::string& AZelmCode, const std::string& AFundName) {
    FThread.check();
    FZelmCode = AZelmCode;
    FFundName = AFundName;
    core::ui::SetOutsideText(lbFundName, AFundName);
    InitForm();
    if (TFuncCompareManager* manager = TFuncCompareManager::Instance())
        manager->InvokeIndexValue(*ctIndexTree, AZelmCode);
    RunModal(*this);
    return true;
}

// Changes ticks only. The saved file stays as it was until OK, so Cancel still drops the reset.
void TfrmFundIndexSetup::btnDefaultClick() {
    FThread.check();
    // Repainting is held back so that the ticks change on screen together, not node by node.
    ctIndexTree->setUpdatesEnabled(false);
    for (QTreeWidgetItem* node : AllNodes(*ctIndexTree))
        if (const TFunction* f = FunctionOf(node))
            node->setCheckState(0, platform::text::asciiLower(f->IsDefault) == "true" ? Qt::Checked : Qt::Unchecked);
    ctIndexTree->setUpdatesEnabled(true);
}

void TfrmFundIndexSetup::btnOKClick() {
    FThread.check();
    FSelectedList.clear();
    // Group nodes have no parent item and are skipped; only ticked functions are saved, by id and
    // in the order AllNodes gives them.
    for (QTreeWidgetItem* node : AllNodes(*ctIndexTree))
        if (node->parent() && node->checkState(0) == Qt::Checked)
            if (const TFunction* f = FunctionOf(node))
                FSelectedList.push_back(f->Id);
    // A failed write shows the error and leaves the dialog open with its ticks, so the user can
    // retry or cancel. accept is reached only after the file is written.
    try {
        WriteSelectedIndexFile(FSelectedFileName, FSelectedList);
    } catch (const std::exception& e) {
        ShowMessage(TMessageKind::Error, std::string("指标设置未能保存：") + e.what());
        return;
    }
    accept();
}

void TfrmFundIndexSetup::btnCancelClick() { reject(); }

}  // namespace fundcompare::ui
