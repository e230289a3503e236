// A fixture of scripts/check-house-rules: more modal steps that can outlive
// their window, each of which must be reported.
#include <QCursor>
#include <QEventLoop>
#include <QMenu>
#include <QMessageBox>

#include "quotes/demo/DemoForms.h"
#include "quotes/demo/DemoViews.h"

void TDemoPanel::Ask() {
    auto* made = MakePicker(this);
    made->exec();
    TSkinnedPicker skinned;
    auto box = QMessageBox(QMessageBox::Information, "提示", "完成");
    QMenu menu(this);
    menu.exec(QCursor::pos());
    QEventLoop loop;
    loop.exec();
    made->hide();
}
