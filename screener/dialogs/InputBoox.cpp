/*
 * Gives scripts their user interface through Qt: messages, an input box, a beep and event
 * processing. The script-facing object first checks which thread it is on, and only on the
 * user-interface thread does it touch widgets or the event loop. InputQuery hands over to
 * RunInputBoox, which fills the dialog, runs it modally and copies the edit back only when it was
 * accepted. Text crosses this boundary as UTF-8 in both directions.
 */
#include "screener/dialogs/InputBoox.h"

#include "core/base/ZrTrace.h"
#include "core/ui/HeapDialog.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/OutsideText.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <cmath>

namespace screener::dialogs {

namespace {

// The widgets are children of the dialog and are destroyed with it. Their object names are how
// tests find them, so renaming one breaks those lookups.
class TInputBoox : public QDialog {
public:
    TInputBoox() {
        setObjectName("InputBoox");
        setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
        setFont(QFont("Tahoma", 8));
        setFixedSize(294, 133);
        Label_Hint = new QLabel(this);
        Label_Hint->setObjectName("Label_Hint");
        Label_Hint->move(20, 19);
        Edit_Value = new QLineEdit(this);
        Edit_Value->setObjectName("Edit_Value");
        Edit_Value->setGeometry(40, 40, 225, 21);
        Button_OK = new QPushButton(QString::fromUtf8("确    定"), this);
        Button_OK->setObjectName("Button_OK");
        Button_OK->setGeometry(109, 90, 75, 25);
        // Enter in the edit presses this button, so it accepts the box.
        Button_OK->setDefault(true);
        Button_Cancel = new QPushButton(QString::fromUtf8("取   消"), this);
        Button_Cancel->setObjectName("Button_Cancel");
        Button_Cancel->setGeometry(190, 90, 75, 25);
        setTabOrder(Edit_Value, Button_OK);
        setTabOrder(Button_OK, Button_Cancel);
        // accept and reject end the modal run, and their result is what RunInputBoox tests. Escape
        // also rejects, as QDialog does by default.
        connect(Button_OK, &QPushButton::clicked, this, &QDialog::accept);
        connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    }
    QLabel* Label_Hint;
    QLineEdit* Edit_Value;
    QPushButton* Button_OK;
    QPushButton* Button_Cancel;
};

// Installed for the whole program, so a script on another thread may reach it:
// widgets are made on the user-interface thread only, a message elsewhere goes
// to the log and an input box there is cancelled.
bool onUIThread() { return qApp && QThread::currentThread() == qApp->thread(); }

class TScriptDialogs : public screener::engine::IScriptUI {
public:
    void ShowMessage(const std::string& ACaption, const std::string& AText) override {
        if (!onUIThread()) {
            core::ZrTrace("Script message [" + ACaption + "]: " + AText);
            return;
        }
        auto* box = new QMessageBox(QMessageBox::Information, QString::fromUtf8(ACaption), QString(), QMessageBox::Ok);
        core::ui::SetOutsideText(box, QString::fromUtf8(AText));
        box->setLocale(QLocale(QLocale::Chinese, QLocale::China));
        core::ui::ExecWatched(box);
    }
    // Off the user-interface thread the && stops before any widget is made, so the script sees the
    // same as after Cancel: false, with AValue unchanged.
    bool InputQuery(const std::string& ACaption, const std::string& APrompt, std::string& AValue) override {
        return onUIThread() && RunInputBoox(ACaption, APrompt, AValue);
    }
    void Beep() override {
        if (onUIThread())
            QApplication::beep();
    }
    // Handlers run inside this call, so a timer or click may already have changed the script's
    // state, such as its pause, when it returns. False means that no events were processed.
    bool ProcessMessages() override {
        if (!onUIThread())
            return false;
        QCoreApplication::processEvents();
        return true;
    }
};

}  // namespace

std::shared_ptr<screener::engine::IScriptUI> CreateScriptDialogs() { return std::make_shared<TScriptDialogs>(); }

// Must be called on the user-interface thread. InputQuery checks this, but a direct caller has to
// see to it.
bool RunInputBoox(const std::string& ACaption, const std::string& APrompt, std::string& AValue,
                  void (*AOnShown)(QWidget* ABox, void* AContext), void* AContext) {
    core::ui::HeapDialog<TInputBoox> box;
    box->setWindowTitle(QString::fromUtf8(ACaption));
    core::ui::SetOutsideText(box->Label_Hint, QString::fromUtf8(APrompt));
    // The label was only given a position, so it has to be sized to the prompt after the text is
    // set, or a longer prompt would be cut off.
    box->Label_Hint->adjustSize();
    box->Edit_Value->setText(QString::fromUtf8(AValue));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // On a 1920 by 1080 screen this gives x = (1920 - 294) / 2 = 813 and y = 1080 / 3 = 360.
        // Dividing as floating point lets lround round halves up, so a width of 1921 gives 814.
        box->move(static_cast<int>(std::lround((area.width() - box->width()) / 2.0)),
                  static_cast<int>(std::lround(area.height() / 3.0)));
    }
    // Queued before Run because Run blocks: the zero timer fires once the box's own event loop
    // turns. With the box as context, the call is dropped if the box is destroyed first.
    if (AOnShown)
        QTimer::singleShot(0, box.get(), [shown = box.get(), AOnShown, AContext] { AOnShown(shown, AContext); });
    if (box.Run() != QDialog::Accepted)
        return false;
    AValue = box->Edit_Value->text().toUtf8().toStdString();
    return true;
}

}  // namespace screener::dialogs
