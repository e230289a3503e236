// A fixture of scripts/check-house-rules: text from outside given to a
// label and to a tip as markup must be reported.
#include <QLabel>

#include "quotes/demo/DemoForms.h"

void TDemoWindow::Show(const QString& AFromServer) {
    FName->setText(AFromServer);
    setToolTip(QStringLiteral("<b>") + AFromServer + QStringLiteral("</b>"));
}
