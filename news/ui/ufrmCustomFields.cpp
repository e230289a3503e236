/*
 * Splits a view's fields between a list of available ones and a list of shown ones, and lets the
 * user put the shown ones in order. The constructor fills both lists from the view and the current
 * choice; after that the buttons only move list items about. Nothing is written back to the view:
 * ShownFields turns the captions of the shown list into fields again. The captions are thus the
 * link between list and view, and the view, held by reference, must outlive the dialog.
 */
#include "news/ui/ufrmCustomFields.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "news/uZrFinaView.h"
#include "news/ui/uZrFinaUiHooks.h"

namespace news::ui {

namespace {

QString CustomFieldsQ(const std::string& AText) {
    return QString::fromUtf8(AText.data(), static_cast<int>(AText.size()));
}

// Extended selection lets the user pick several rows, which the move buttons then handle in one
// click.
QListWidget* FieldList(QWidget* AParent, const char* AName) {
    auto* l = new QListWidget(AParent);
    l->setObjectName(AName);
    l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return l;
}

}  // namespace

TfrmCustomFields::TfrmCustomFields(QWidget* AOwner, const TZrFinaView& AView,
                                   const std::vector<PZrFinaInfoField>& AUserFields)
    : QDialog(AOwner), FView(AView) {
    setWindowTitle("字段自定义");
    setObjectName("TfrmCustomFields");
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("可用字段", this), 0, 0);
    grid->addWidget(new QLabel("显示字段", this), 0, 2);
    RzListBoxAllFields = FieldList(this, "RzListBoxAllFields");
    RzListBoxSelFields = FieldList(this, "RzListBoxSelFields");
    grid->addWidget(RzListBoxAllFields, 1, 0);
    grid->addWidget(RzListBoxSelFields, 1, 2);
    auto* moves = new QVBoxLayout;
    RzButtonAddField = new QPushButton(">", this);
    RzButtonDelField = new QPushButton("<", this);
    RzButtonAddAll = new QPushButton(">>", this);
    RzButtonDelAll = new QPushButton("<<", this);
    for (QPushButton* b : {RzButtonAddField, RzButtonDelField, RzButtonAddAll, RzButtonDelAll})
        moves->addWidget(b);
    grid->addLayout(moves, 1, 1);
    auto* order = new QVBoxLayout;
    RzBitBtn4 = new QPushButton("▲", this);
    RzBitBtn5 = new QPushButton("▼", this);
    order->addWidget(RzBitBtn4);
    order->addWidget(RzBitBtn5);
    grid->addLayout(order, 1, 3);
    auto* buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton("确定", this);
    BitBtn2 = new QPushButton("取消", this);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    grid->addLayout(buttons, 2, 0, 1, 4);

    // A field without a display name is left out, since ShownFields could not find it again by its
    // caption. With A, B, C in the view and C, A chosen, the left list gets B and the right one C,
    // A.
    for (std::int32_t i = 0; i < AView.FieldCount(); ++i) {
        const PZrFinaInfoField f = AView.Field(i);
        if (!f->FDisplayName.empty() && std::find(AUserFields.begin(), AUserFields.end(), f) == AUserFields.end())
            RzListBoxAllFields->addItem(CustomFieldsQ(f->FDisplayName));
    }
    // The shown list keeps the order of AUserFields, not that of the view; null entries are
    // skipped.
    for (const PZrFinaInfoField f : AUserFields)
        if (f && !f->FDisplayName.empty())
            RzListBoxSelFields->addItem(CustomFieldsQ(f->FDisplayName));

    connect(RzButtonAddField, &QPushButton::clicked, this,
            [this] { Move(RzListBoxAllFields, RzListBoxSelFields, false); });
    connect(RzButtonAddAll, &QPushButton::clicked, this,
            [this] { Move(RzListBoxAllFields, RzListBoxSelFields, true); });
    connect(RzButtonDelField, &QPushButton::clicked, this,
            [this] { Move(RzListBoxSelFields, RzListBoxAllFields, false); });
    connect(RzButtonDelAll, &QPushButton::clicked, this,
            [this] { Move(RzListBoxSelFields, RzListBoxAllFields, true); });
    connect(RzBitBtn4, &QPushButton::clicked, this, [this] { MoveUp(); });
    connect(RzBitBtn5, &QPushButton::clicked, this, [this] { MoveDown(); });
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// Walking down keeps the rows still to be visited at their indexes while others are taken out. It
// also turns the order round: A, B, C moved together arrive as C, B, A.
void TfrmCustomFields::Move(QListWidget* AFrom, QListWidget* ATo, bool AAll) {
    FThread.check();
    // From the last to the first, each appended to the other list.
    for (int i = AFrom->count() - 1; i >= 0; --i)
        if (AAll || AFrom->item(i)->isSelected()) {
            // takeItem gives up the list's ownership and addItem hands it to the other list, so
            // the item must not be dropped in between.
            QListWidgetItem* item = AFrom->takeItem(i);
            item->setSelected(false);
            ATo->addItem(item);
        }
}

// Going from the top down lets neighbouring selected rows move as a block: A, [B], [C] becomes
// [B], A, [C] and then [B], [C], A. Row 0 has nowhere to go, so the loop starts at 1.
void TfrmCustomFields::MoveUp() {
    QListWidget* l = RzListBoxSelFields;
    for (int i = 1; i < l->count(); ++i)
        if (l->item(i)->isSelected()) {
            QListWidgetItem* item = l->takeItem(i);
            l->insertItem(i - 1, item);
            // Taking an item out loses its selection; it is set again so that repeated clicks keep
            // moving the same rows.
            item->setSelected(true);
        }
}

// The mirror of MoveUp: it starts at the last row but one and goes upwards, so a row just moved
// down is not met again. With fewer than two rows the loop does not run.
void TfrmCustomFields::MoveDown() {
    QListWidget* l = RzListBoxSelFields;
    for (int i = l->count() - 2; i >= 0; --i)
        if (l->item(i)->isSelected()) {
            QListWidgetItem* item = l->takeItem(i);
            l->insertItem(i + 1, item);
            item->setSelected(true);
        }
}

// Fields are looked up by caption, so the result follows the list's current order; a caption the
// view does not find is skipped.
std::vector<PZrFinaInfoField> TfrmCustomFields::ShownFields() const {
    std::vector<PZrFinaInfoField> out;
    for (int i = 0; i < RzListBoxSelFields->count(); ++i)
        if (const PZrFinaInfoField f = FView.FindFieldByDisplayName(RzListBoxSelFields->item(i)->text().toStdString()))
            out.push_back(f);
    return out;
}

void TfrmCustomFields::done(int AResult) {
    FThread.check();
    // Returning without the base call keeps the dialog open when the user answers no. Only
    // accepting an empty list asks; cancelling closes at once.
    if (AResult == QDialog::Accepted && RzListBoxSelFields->count() == 0 &&
        !FinaQuestion(this, "如果选中的字段为空表示：您将放弃此次操作？", "确认"))
        return;
    QDialog::done(AResult);
}

}  // namespace news::ui
