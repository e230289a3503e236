#include "shell/uihead/ui/uZrToolbarStyle.h"

#include <QToolBar>

void SetToolbarStyle(QToolBar* AToolbar) {
    if (!AToolbar)
        return;
    // The office-style gradient: near white at the top to light blue at the
    // bottom, no frame.
    AToolbar->setStyleSheet(
        "QToolBar { border: none; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
        "stop:0 #FDFEFF, stop:0.5 #E3EFFE, stop:1 #C4DAF6); }");
}
