#include "reportcentre/ui/WarrantSelector.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/sector/uZrToolsSector.h"
#include "platform/text/Text.h"
#include "reportcentre/common/URCServices.h"

namespace reportcentre::ui {

namespace {

QString WsQ(const std::string& AText) { return QString::fromUtf8(AText.data(), static_cast<int>(AText.size())); }
std::string WsS(const QString& AText) { return AText.toUtf8().toStdString(); }

// The sector tree into the selector's tree widget.
struct TWsTree : core::TZrSectorTreeTarget {
    QTreeWidget* Tree;
    explicit TWsTree(QTreeWidget* ATree) : Tree(ATree) {}
    void Clear() override { Tree->clear(); }
    Node AddChild(Node AParent, const std::string& ACaption) override {
        auto* item = AParent ? new QTreeWidgetItem(static_cast<QTreeWidgetItem*>(AParent), QStringList{WsQ(ACaption)})
                             : new QTreeWidgetItem(Tree, QStringList{WsQ(ACaption)});
        return item;
    }
};

struct TWsList : core::TZrSectorListTarget {
    QListWidget* List;
    explicit TWsList(QListWidget* AList) : List(AList) {}
    void AddItem(const std::string& ACaption, IZrSecurity*) override { List->addItem(WsQ(ACaption)); }
};

bool WsHas(const QListWidget* AList, const QString& AText) {
    for (int i = 0; i < AList->count(); ++i)
        if (AList->item(i)->text() == AText)
            return true;
    return false;
}

// Moves the chosen (or all) entries of one list to the other, each once.
void WsMove(QListWidget* AFrom, QListWidget* ATo, bool AAll) {
    for (int i = 0; i < AFrom->count();) {
        QListWidgetItem* item = AFrom->item(i);
        if (!AAll && !item->isSelected()) {
            ++i;
            continue;
        }
        if (!WsHas(ATo, item->text()))
            ATo->addItem(item->text());
        delete AFrom->takeItem(i);
    }
}

}  // namespace

TfrmWarrantSelectorDialog::TfrmWarrantSelectorDialog(QWidget* AParent, IZrContext* AContext)
    : QDialog(AParent), FContext(AContext) {
    setObjectName("frmWarrantSelectorDialog");
    setWindowTitle("选择权证");
    resize(549, 337);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("待选板块 ", this), 0, 0);
    grid->addWidget(new QLabel("选中项 ", this), 0, 1);
    grid->addWidget(new QLabel("已选项 ", this), 0, 3);
    FTree = new QTreeWidget(this);
    FTree->setObjectName("TreeViewSec");
    FTree->setHeaderHidden(true);
    FSec = new QListWidget(this);
    FSec->setObjectName("LBSec");
    FSec->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FSelected = new QListWidget(this);
    FSelected->setObjectName("LBSelected");
    FSelected->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->addWidget(FTree, 1, 0);
    grid->addWidget(FSec, 1, 1);
    auto* moves = new QVBoxLayout;
    const char* const names[][2] = {{"BtRight", ">"}, {"BtRightAll", ">>"}, {"BtLeft", "<"}, {"BtLeftAll", "<<"}};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(names[i][1], this);
        b->setObjectName(names[i][0]);
        moves->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, i] {
            if (i < 2)
                MoveRight(i == 1);
            else
                MoveLeft(i == 3);
        });
    }
    grid->addLayout(moves, 1, 2);
    grid->addWidget(FSelected, 1, 3);
    FSecCount = new QLabel(this);
    FSecCount->setObjectName("Label5");
    FSelectedCount = new QLabel(this);
    FSelectedCount->setObjectName("Label6");
    grid->addWidget(FSecCount, 2, 1);
    grid->addWidget(FSelectedCount, 2, 3);
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(new QLabel("输入证券代码", this));
    FCode = new QLineEdit(this);
    FCode->setObjectName("edCode");
    codeRow->addWidget(FCode);
    auto* ok = new QPushButton("确定", this);
    ok->setObjectName("RzBitBtn1");
    auto* cancel = new QPushButton("取消", this);
    cancel->setObjectName("RzBitBtn2");
    codeRow->addStretch(1);
    codeRow->addWidget(ok);
    codeRow->addWidget(cancel);
    grid->addLayout(codeRow, 3, 0, 1, 4);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(FCode, &QLineEdit::returnPressed, this, [this] { AddCode(WsS(FCode->text())); });
    connect(FSec, &QListWidget::itemDoubleClicked, this, [this] { MoveRight(false); });
    connect(FSelected, &QListWidget::itemDoubleClicked, this, [this] { MoveLeft(false); });
    connect(FTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* AItem) {
        if (AItem)
            ChooseSector(WsS(AItem->text(0)));
    });
    TWsTree tree(FTree);
    FillSecuritySectorTree(FContext, tree, 0);
    // The warrants' own category is left out.
    for (QTreeWidgetItem* item : FTree->findItems("权证类", Qt::MatchExactly | Qt::MatchRecursive))
        delete item;
    UpdateCounts();
    FCode->setFocus();
}

void TfrmWarrantSelectorDialog::Message(const std::string& AText) {
    if (ShowMessage)
        ShowMessage(AText);
    else
        QMessageBox::critical(this, windowTitle(), WsQ(AText));
}

void TfrmWarrantSelectorDialog::UpdateCounts() {
    FSecCount->setText(WsQ("总数[" + std::to_string(FSec->count()) + "]"));
    FSelectedCount->setText(WsQ("总数[" + std::to_string(FSelected->count()) + "]"));
}

void TfrmWarrantSelectorDialog::ChooseSector(const std::string& ASector) {
    FSec->clear();
    TWsList list(FSec);
    FillSectorMemberList(FContext, ASector, list);
    UpdateCounts();
}

void TfrmWarrantSelectorDialog::AddCode(const std::string& AText) {
    const std::string code = platform::text::asciiUpper(platform::text::trim(AText));
    const std::string name = GetSecurityStockName(FContext, code);
    if (name.empty()) {
        FCode->clear();
        FCode->setFocus();
        return;
    }
    const std::string type = GetSecurityStockType(FContext, code);
    if (type != "A" && type != "B") {
        Message("无效股票代码: [" + code + "]");
        FCode->selectAll();
        FCode->setFocus();
        return;
    }
    const QString entry = WsQ(code + "[" + name + "]");
    if (WsHas(FSelected, entry)) {
        Message("成份已存在: [" + code + "]，\n请重新输入。");
    } else {
        FSelected->addItem(entry);
        FCode->clear();
    }
    UpdateCounts();
}

void TfrmWarrantSelectorDialog::MoveRight(bool AAll) {
    WsMove(FSec, FSelected, AAll);
    UpdateCounts();
}

void TfrmWarrantSelectorDialog::MoveLeft(bool AAll) {
    WsMove(FSelected, FSec, AAll);
    UpdateCounts();
}

std::vector<std::string> TfrmWarrantSelectorDialog::Picked() const {
    std::vector<std::string> out;
    for (int i = 0; i < FSelected->count(); ++i)
        out.push_back(WsS(FSelected->item(i)->text()));
    return out;
}

std::vector<std::string> TfrmWarrantSelectorDialog::Offered() const {
    std::vector<std::string> out;
    for (int i = 0; i < FSec->count(); ++i)
        out.push_back(WsS(FSec->item(i)->text()));
    return out;
}

std::string SelectSecurityCode(QWidget* AParent, IZrContext* AContext) {
    TfrmWarrantSelectorDialog dialog(AParent, AContext);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const std::vector<std::string> picked = dialog.Picked();
    return picked.empty() ? std::string() : picked.front().substr(0, picked.front().find('['));
}

}  // namespace reportcentre::ui
