// A fixture of scripts/check-house-rules: more ways of showing text from
// outside as markup, each of which must be reported.
#include <QLabel>
#include <QMessageBox>
#include <QObject>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidgetItem>

void showAll(QWidget* AParent, QLabel* const* ALabels, QTabWidget* ATabs, QTreeWidgetItem* AItem,
             const QString& AFromServer) {
    QLabel *name = ALabels[0], *code = ALabels[1];
    name->hide();
    code->setText(AFromServer);
    name->setText(QObject::tr("名称：%1").arg(AFromServer));
    new QLabel(QObject::tr("代码：%1").arg(AFromServer), AParent);
    auto* box = new QMessageBox(QMessageBox::Information, "提示", AFromServer + "!", QMessageBox::Ok, AParent);
    box->setInformativeText(AFromServer);
    ATabs->setTabToolTip(0, AFromServer);
    AItem->setData(0, Qt::ToolTipRole, AFromServer);
    ATabs->setWhatsThis(AFromServer);
    auto* view = new QTextBrowser(AParent);
    view->setHtml(AFromServer);
    view->append(AFromServer);
}
