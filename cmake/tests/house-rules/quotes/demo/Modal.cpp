// A fixture of scripts/check-house-rules: each modal step below can outlive
// its window and must be reported.
#include <QFileDialog>
#include <QMessageBox>

#include "core/ui/ModalSteps.h"
#include "quotes/demo/DemoForms.h"

void TDemoWindow::Ask() {
    TDemoPicker picker;
    if (picker.exec() != QDialog::Accepted)
        return;
    if (QMessageBox::question(this, "提示", "删除？") != QMessageBox::Yes)
        return;
    const QString file = QFileDialog::getSaveFileName(this, {}, {}, {});
    auto* dialog = new QDialog(this);
    dialog->exec();
    delete dialog;
    // On the stack, run through the watched form all the same.
    QDialog quiet(this);
    core::ui::ExecWatched(&quiet, true);
}

int TDemoPicker::Run() { return exec(); }
