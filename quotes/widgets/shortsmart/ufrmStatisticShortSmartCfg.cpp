/*
 * Lets the user pick which alert event types the statistics count, as a list with one check box
 * per definition. The ids travel as comma-separated text: SetAlertEventIDs turns them into check
 * marks, and AlertEventIDs builds the text again from the marks. The rows hold the current choice,
 * while FAlertEventIDs keeps only the text last given from outside. ShowStatisticShortSmartCfg
 * runs the whole exchange modally and hands back the new ids only when the user accepts.
 */
#include "quotes/widgets/shortsmart/ufrmStatisticShortSmartCfg.h"

#include "core/ui/HeapDialog.h"
#include "platform/text/Text.h"
#include "quotedata/uAlertEventManager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <set>

namespace quotes::widgets::shortsmart {

TfrmStatisticShortSmartCfg::TfrmStatisticShortSmartCfg(QWidget* owner, const quotedata::TAlertEventManager* events)
    : QDialog(owner) {
    setWindowTitle(QString::fromUtf8("短线精灵统计项设置"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromUtf8("短信精灵统计项"), this));
    chklstItems = new QListWidget(this);
    chklstItems->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(chklstItems, &QListWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // Opened without a loop and freed when it closes: the dialog may be
        // freed while it is open, and the menu with it.
        auto* menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(menu->addAction(QString::fromUtf8("全选")), &QAction::triggered, this, [this] { N1Click(); });
        QObject::connect(menu->addAction(QString::fromUtf8("清空")), &QAction::triggered, this, [this] { N2Click(); });
        QObject::connect(menu->addAction(QString::fromUtf8("反选")), &QAction::triggered, this, [this] { N3Click(); });
        menu->popup(chklstItems->viewport()->mapToGlobal(p));
    });
    layout->addWidget(chklstItems);
    layout->addWidget(new QLabel(QString::fromUtf8("*点击右键全选、清空、反选。"), this));
    auto* buttons = new QHBoxLayout();
    rzbtbtnOK = new QPushButton(QString::fromUtf8("确定"), this);
    rzbtbtnCancel = new QPushButton(QString::fromUtf8("取消"), this);
    QObject::connect(rzbtbtnOK, &QPushButton::clicked, [this] { accept(); });
    QObject::connect(rzbtbtnCancel, &QPushButton::clicked, [this] { reject(); });
    buttons->addStretch();
    buttons->addWidget(rzbtbtnOK);
    buttons->addWidget(rzbtbtnCancel);
    layout->addLayout(buttons);
    // Comes after the list is created, since loading clears and fills it. The constructor itself
    // keeps no pointer to the manager; the rows hold their own copies of text and id.
    LoadAlertEvents(events);
}

void TfrmStatisticShortSmartCfg::LoadAlertEvents(const quotedata::TAlertEventManager* events) {
    FThread.check();
    // Cleared before the null check, so a missing manager leaves an empty list and not the old
    // rows.
    chklstItems->clear();
    if (!events)
        return;
    for (std::int32_t i = 0; i < events->GetCount(); ++i) {
        const quotedata::TAlertEvent* e = events->GetEventByIndex(i);
        // Passing the list as parent appends the item and gives the list ownership, so nothing
        // here deletes it.
        auto* item = new QListWidgetItem(QString::fromUtf8(e->FInfo.c_str()), chklstItems);
        // The id is stored behind the visible text under Qt::UserRole. CheckSelectedItems and
        // AlertEventIDs read the same role, so all three must change together.
        item->setData(Qt::UserRole, QString::fromUtf8(e->FInfoId.c_str()));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Not redundant with the flag above: the view draws a check box only for an item that has
        // a check state.
        item->setCheckState(Qt::Unchecked);
    }
    CheckSelectedItems();
}

// Makes the marks match FAlertEventIDs in both directions, so a row not named there loses a mark
// set by hand. Ids are trimmed and collected in a set: "13, 11,11" checks the same two rows as
// "11,13", and an id without a row has no effect.
void TfrmStatisticShortSmartCfg::CheckSelectedItems() {
    FThread.check();
    std::set<std::string> wanted;
    for (const std::string& id : platform::text::splitDelimited(FAlertEventIDs, ','))
        wanted.insert(std::string(platform::text::trim(id)));
    for (int i = 0; i < chklstItems->count(); ++i) {
        QListWidgetItem* item = chklstItems->item(i);
        const bool on = wanted.count(item->data(Qt::UserRole).toString().toStdString()) > 0;
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
}

// Walks the rows from top to bottom, so the result has list order and no duplicates. With nothing
// checked it is an empty string.
std::string TfrmStatisticShortSmartCfg::AlertEventIDs() const {
    std::string out;
    for (int i = 0; i < chklstItems->count(); ++i) {
        const QListWidgetItem* item = chklstItems->item(i);
        if (item->checkState() == Qt::Checked)
            out += (out.empty() ? "" : ",") + item->data(Qt::UserRole).toString().toStdString();
    }
    return out;
}

void TfrmStatisticShortSmartCfg::SetAlertEventIDs(const std::string& ids) {
    FThread.check();
    // Compares with the text last set, not with the current marks. Giving the same ids again
    // therefore keeps what the user has changed since.
    if (platform::text::asciiEqualNoCase(ids, FAlertEventIDs))
        return;
    FAlertEventIDs = ids;
    CheckSelectedItems();
}

// Like the two handlers below, changes only the marks and leaves FAlertEventIDs as it is; the new
// choice is seen through AlertEventIDs.
void TfrmStatisticShortSmartCfg::N1Click() {
    FThread.check();
    for (int i = 0; i < chklstItems->count(); ++i)
        chklstItems->item(i)->setCheckState(Qt::Checked);
}

void TfrmStatisticShortSmartCfg::N2Click() {
    FThread.check();
    for (int i = 0; i < chklstItems->count(); ++i)
        chklstItems->item(i)->setCheckState(Qt::Unchecked);
}

// Flips each row by its own state: with 11 and 13 checked out of 11, 12 and 13, only 12 is checked
// afterwards.
void TfrmStatisticShortSmartCfg::N3Click() {
    FThread.check();
    for (int i = 0; i < chklstItems->count(); ++i) {
        QListWidgetItem* it = chklstItems->item(i);
        it->setCheckState(it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

// No value means cancelled or no manager, and the caller should keep its ids. An empty string is a
// real answer: the user accepted with nothing checked.
std::optional<std::string> ShowStatisticShortSmartCfg(QWidget* owner, const std::string& ids,
                                                      const quotedata::TAlertEventManager* events) {
    if (!events)
        return std::nullopt;
    core::ui::HeapDialog<TfrmStatisticShortSmartCfg> dlg(owner, events);
    // The marks must be set before Run, which returns only once the dialog has ended.
    dlg->SetAlertEventIDs(ids);
    if (dlg.Run() != QDialog::Accepted)
        return std::nullopt;
    return dlg->AlertEventIDs();
}

}  // namespace quotes::widgets::shortsmart
