#pragma once
// For tests that free a window while its modal step is up: a step run from
// the event loop once a modal dialog shows, inside that dialog's own loop
// when it runs one, or after it was opened without one.
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>
#include <typeinfo>

namespace imtest {

class WhenModalUp {
public:
    // AStep gets the modal dialog; its class is kept in Shown().
    explicit WhenModalUp(std::function<void(QWidget* AModal)> AStep) : FStep(std::move(AStep)) {
        FTimer.setInterval(0);
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            FTimer.stop();
            FShown = typeid(*modal).name();
            FStep(modal);
        });
        FTimer.start();
    }
    // The mangled class name of the dialog the step found; empty before.
    const std::string& Shown() const { return FShown; }
    bool Ran() const { return !FShown.empty(); }

private:
    std::function<void(QWidget*)> FStep;
    std::string FShown;
    QTimer FTimer;
};

}  // namespace imtest
