/*
 * Shows a session's servers in a three-column table that is rebuilt each time the dialog is shown.
 * SetSession comes first; showEvent then runs FillServerList, so a session set while the dialog is
 * open appears only at the next fill. A double click reads the address back from the row's text,
 * not from the session, so it copies what the user sees.
 */
#include "shell/dialogs/ufrmServersInfo.h"

#include "core/contracts/ISession.h"
#include "core/ui/ZrQtBoundary.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmServersInfo::TfrmServersInfo(QWidget* AOwner) : QDialog(AOwner) {
    setWindowTitle(QString::fromUtf8("服务器信息"));
    setFont(QFont(QString::fromUtf8("宋体"), 9));
    resize(634, 452);
    lvServers = new QTreeWidget(this);
    lvServers->setRootIsDecorated(false);
    lvServers->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvServers->setHeaderLabels(
        {QString::fromUtf8("序号"), QString::fromUtf8("服务名称"), QString::fromUtf8("服务器IP地址")});
    lvServers->setColumnWidth(0, 36);
    lvServers->setColumnWidth(1, 180);
    lvServers->header()->setStretchLastSection(true);
    lvServers->setStyleSheet("QTreeView::item { border: 1px solid #d0d0d0; }");
    lblTips = new QLabel(QString::fromUtf8("*双击复制选中项的服务器IP地址"), this);
    btnOK = new QPushButton(QString::fromUtf8("返回"), this);
    btnOK->setDefault(true);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblTips);
    bottom->addStretch();
    bottom->addWidget(btnOK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lvServers);
    layout->addLayout(bottom);
    connect(btnOK, &QPushButton::clicked, this, [this] { accept(); });
    connect(lvServers, &QTreeWidget::itemDoubleClicked, this,
            [this] { core::Guarded(this, [&] { lvServersDblClick(); }); });
}

void TfrmServersInfo::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    core::Guarded(this, [&] { FillServerList(); });
}

void TfrmServersInfo::FillServerList() {
    FThread.check();
    // Clearing comes before the session test, so without a session the table ends up empty instead
    // of keeping earlier rows.
    lvServers->clear();
    if (!FSession)
        return;
    const std::int32_t count = FSession->GetServerCount();
    for (std::int32_t i = 0; i < count; ++i) {
        const TZrServerItem* server = FSession->GetServer(i);
        // A null entry is skipped but its number stays used: with three servers and the second
        // null, the rows read 1 and 3.
        if (!server)
            continue;
        auto* row = new QTreeWidgetItem(lvServers);
        row->setText(0, QString::number(i + 1));
        row->setText(1, QString::fromStdString(server->FServerAlias));
        row->setText(2, QString::fromStdString(server->FServerAddress));
    }
}

void TfrmServersInfo::lvServersDblClick() {
    FThread.check();
    QTreeWidgetItem* row = lvServers->currentItem();
    // Current and selected are separate states in Qt: a row can be current yet unselected, and
    // then the clipboard is left alone.
    if (!row || !row->isSelected() || row->columnCount() < 3)
        return;
    QApplication::clipboard()->setText(row->text(2));
}
