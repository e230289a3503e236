// A fixture of scripts/check-house-rules: both widget rules kept, nothing
// reported.
#include <QCursor>
#include <QEventLoop>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTextBrowser>

#include "core/ui/ModalSteps.h"
#include "core/ui/OutsideText.h"
#include "quotes/demo/DemoForms.h"

void keptAsk(TDemoWindow* AWindow) {
    const QPointer<TDemoWindow> window(AWindow);
    auto* picker = new TDemoPicker;
    picker->open();
    if (!core::ui::ExecWatched(new TDemoPicker) || !window)
        return;
    core::ui::AskYesNo(AWindow, "提示", "删除？");
}

void keptText(QLabel* AName, QLabel* APlain, QWidget* AWidget, const QString& AFromServer) {
    core::ui::SetOutsideText(AName, AFromServer);
    AName->setText(QObject::tr("名称"));
    AName->setText(AFromServer.isEmpty() ? QStringLiteral("-") : QString::number(3));
    AName->setText("<a href=\"#\">" + AFromServer.toHtmlEscaped() + "</a>");
    APlain->setTextFormat(Qt::PlainText);
    APlain->setText(AFromServer);
    AWidget->setToolTip(core::ui::PlainToolTip(AFromServer));
}

void keptLabels(QWidget* AParent, const QString& AFromServer) {
    // Made plain by the function that makes them, or all at once.
    auto label = [AParent] {
        auto* l = new QLabel(AParent);
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    QLabel* made = label();
    made->setText(AFromServer);
    QLabel* first = new QLabel(AParent);
    QLabel* second = new QLabel(AParent);
    for (QLabel* l : {first, second})
        l->setTextFormat(Qt::PlainText);
    first->setText(AFromServer);
    second->setText(AFromServer);
}

void keptSteps(TDemoWindow* AWindow, QWidget* AParent, const QString& AFromServer, int ACount) {
    // A local loop checked after it, a heap menu opened without one.
    const QPointer<TDemoWindow> window(AWindow);
    QEventLoop loop;
    loop.exec();
    if (!window)
        return;
    auto* menu = new QMenu(AWindow);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(QCursor::pos());
    // Numbers and own texts put in, a label made plain, a text handed on.
    auto* count = new QLabel(QObject::tr("共%1条，第%2页").arg(AFromServer.size()).arg(ACount * 2 + 1), AParent);
    count->setText(QObject::tr("%1 / %2").arg(QString::number(ACount), QStringLiteral("-")));
    auto* plain = new QLabel(AFromServer, AParent);
    plain->setTextFormat(Qt::PlainText);
    auto* box = new QMessageBox(QMessageBox::Information, "提示", QObject::tr("完成"), QMessageBox::Ok, AParent);
    box->setInformativeText(AFromServer.toHtmlEscaped());
    auto* view = new QTextBrowser(AParent);
    view->setHtml("<b>" + AFromServer.toHtmlEscaped() + "</b>");
    view->setPlainText(AFromServer);
}
