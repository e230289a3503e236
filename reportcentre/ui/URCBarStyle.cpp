#include "reportcentre/ui/URCBarStyle.h"

#include <QString>
#include <QWidget>

namespace reportcentre::ui {

void SetReportBarStyle(QWidget& ABar) {
    // Styled by name, so the bar's buttons keep their own look.
    if (ABar.objectName().isEmpty())
        ABar.setObjectName("URCBar");
    ABar.setAttribute(Qt::WA_StyledBackground, true);
    ABar.setStyleSheet(QString("#%1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FCFDFE, "
                               "stop:0.5 #E3EFFF, stop:1 #B5CDF7); border-bottom: 1px solid #6F9DD9; }")
                           .arg(ABar.objectName()));
}

}  // namespace reportcentre::ui
