/*
 * Shows a modal check list of captions and hands the ticked ones back. ChooseVisibleColumns runs
 * the sequence: SetItems fills the list, exec waits for a button, and CheckedItems reads the
 * ticks. The list widget is the sole store of the choice, so the caller's vector stays as it was
 * until OK.
 */
#include "reportcentre/ui/ufrmFundColumn.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace reportcentre::ui {

namespace {

void FcSetAll(QListWidget* AList, Qt::CheckState AState) {
    for (int i = 0; i < AList->count(); ++i)
        AList->item(i)->setCheckState(AState);
}

}  // namespace

TfrmFundColumn::TfrmFundColumn(QWidget* AParent) : QDialog(AParent) {
    setObjectName("frmFundColumn");
    setWindowTitle("设置可见栏目");
    auto* layout = new QVBoxLayout(this);
    FLabel = new QLabel("设置可见栏目", this);
    FList = new QListWidget(this);
    FList->setObjectName("List");
    layout->addWidget(FLabel);
    layout->addWidget(FList, 1);
    auto* buttons = new QHBoxLayout;
    FOk = new QPushButton("确定", this);
    FCancel = new QPushButton("取消", this);
    FAll = new QPushButton("全选", this);
    FNone = new QPushButton("全不选", this);
    FOk->setDefault(true);
    for (QPushButton* b : {FAll, FNone, FOk, FCancel})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(FAll, &QPushButton::clicked, this, [this] { FcSetAll(FList, Qt::Checked); });
    connect(FNone, &QPushButton::clicked, this, [this] { FcSetAll(FList, Qt::Unchecked); });
    resize(260, 420);
}

// AAll sets the items and their order; AChecked sets just the ticks. With AAll {A, B, C} and
// AChecked {C, X}, C alone is ticked and X gets no item, so OK returns {C} and X is lost.
void TfrmFundColumn::SetItems(const std::vector<std::string>& AAll, const std::vector<std::string>& AChecked) {
    FList->clear();
    for (const std::string& caption : AAll) {
        // Passing FList appends the item and makes the list its owner; the clear() above deletes
        // the earlier ones.
        auto* item = new QListWidgetItem(QString::fromStdString(caption), FList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        const bool on = std::find(AChecked.begin(), AChecked.end(), caption) != AChecked.end();
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
}

std::vector<std::string> TfrmFundColumn::CheckedItems() const {
    std::vector<std::string> out;
    for (int i = 0; i < FList->count(); ++i)
        if (FList->item(i)->checkState() == Qt::Checked)
            out.push_back(FList->item(i)->text().toStdString());
    return out;
}

bool ChooseVisibleColumns(QWidget* AParent, std::vector<std::string>& AChecked, const std::vector<std::string>& AAll) {
    TfrmFundColumn dialog(AParent);
    dialog.SetItems(AAll, AChecked);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The list may be empty here: "全不选" followed by OK is accepted like another choice.
    AChecked = dialog.CheckedItems();
    return true;
}

}  // namespace reportcentre::ui
