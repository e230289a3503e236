#include "Components/tzmchart/ui/ZrDlgKit.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

namespace tzmchart {

void addOkCancel(QDialog& d, QBoxLayout* root, TLanguage l, bool okIsDefault) {
    auto* row = new QHBoxLayout;
    auto* ok = new QPushButton(pick({"确定(&O)", "&OK"}, l), &d);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(okIsDefault);
    auto* cancel = new QPushButton(pick({"取消(&C)", "&Cancel"}, l), &d);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    QObject::connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &d, &QDialog::reject);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    root->addLayout(row);
}

}  // namespace tzmchart
