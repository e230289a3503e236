#include "news/ii/pages/ufrmIITest.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace news::ii {

TfrmIITest::TfrmIITest(QWidget* AParent) : QWidget(AParent, Qt::Window) {
    setObjectName("frmIITest");
    setWindowTitle("frmIITest");
    resize(480, 360);
    auto* layout = new QVBoxLayout(this);
    pgc1 = new QTabWidget(this);
    auto* sheet = new QWidget(pgc1);
    auto* inner = new QVBoxLayout(sheet);
    mmo1 = new QPlainTextEdit(sheet);
    mmo1->setObjectName("mmo1");
    inner->addWidget(mmo1, 1);
    auto* btnRefresh = new QPushButton("刷新", sheet);
    btnRefresh->setObjectName("btnRefresh");
    inner->addWidget(btnRefresh, 0, Qt::AlignRight);
    pgc1->addTab(sheet, "记录");
    layout->addWidget(pgc1);
    connect(btnRefresh, &QPushButton::clicked, mmo1, &QPlainTextEdit::clear);
}

}  // namespace news::ii
