// A fixture of scripts/check-house-rules: both widget rules kept, nothing
// reported.
#include <QLabel>
#include <QPointer>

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
