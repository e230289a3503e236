/*
 * Lists a principal's function codes with their two dates, read afresh at each show. SetPrincipal
 * has to come before showing, since showEvent triggers the fill and a missing principal leaves the
 * table empty.
 */
#include "shell/dialogs/ufrmUserFunctionsInfo.h"

#include "core/contracts/ISession.h"
#include "core/ui/ZrQtBoundary.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmUserFunctions::TfrmUserFunctions(QWidget* AOwner) : QDialog(AOwner, Qt::Tool) {
    setWindowTitle(QString::fromUtf8("用户授权信息列表"));
    setFont(QFont(QString::fromUtf8("宋体"), 9));
    resize(387, 485);
    lvUserFunctions = new QTreeWidget(this);
    lvUserFunctions->setRootIsDecorated(false);
    lvUserFunctions->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvUserFunctions->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvUserFunctions->setHeaderLabels(
        {QString::fromUtf8("模块名称"), QString::fromUtf8("生效日期"), QString::fromUtf8("有效期至")});
    btnOK = new QPushButton(QString::fromUtf8("返回"), this);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnOK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lvUserFunctions);
    layout->addLayout(bottom);
    connect(btnOK, &QPushButton::clicked, this, [this] { accept(); });
    // Needs the size set above. With the owner's centre at (500, 400) and this dialog 387 by 485,
    // whose own centre is (193, 242), the top left corner goes to (307, 158). Without an owner no
    // position is set here.
    if (AOwner)
        move(AOwner->geometry().center() - rect().center());
}

void TfrmUserFunctions::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    core::Guarded(this, [&] { FillFunctionList(); });
}

void TfrmUserFunctions::FillFunctionList() {
    FThread.check();
    lvUserFunctions->clear();
    if (!FPrincipal)
        return;
    const std::int32_t count = FPrincipal->GetUserFunctionCount();
    for (std::int32_t i = 0; i < count; ++i) {
        const TZrUserFunction f = FPrincipal->GetUserFunction(i);
        auto* row = new QTreeWidgetItem(lvUserFunctions);
        row->setText(0, QString::fromStdString(f.FFunctionCode));
        // The number is shown digit for digit, so 20240131 appears without separators.
        row->setText(1, QString::number(f.FStartDate));
        row->setText(2, QString::number(f.FEndDate));
    }
}
