// Tests may throw what they like: not reported.
#include <stdexcept>

void demoTest() { throw std::invalid_argument("a test double's failure"); }

// Nor a test's dialog run on the stack.
#include <QDialog>
#include <QMessageBox>

int demoDialogTest() {
    QDialog dialog;
    QMessageBox::information(nullptr, "t", "x");
    return dialog.exec();
}
