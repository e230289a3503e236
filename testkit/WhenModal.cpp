/*
 * Polls from the event loop for an active modal or popup widget, then runs a step on it once.
 */
#include "testkit/WhenModal.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace testkit {

namespace {

void whenFound(QWidget* (*AFind)(), std::function<void(QWidget*)> AStep) {
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, AFind, step = std::move(AStep)] {
        if (QWidget* found = AFind()) {
            // Stopped before the step, which may run an event loop itself and would otherwise be
            // entered again.
            poll->stop();
            poll->deleteLater();
            step(found);
        }
    });
    poll->start(5);
}

}  // namespace

void whenModal(std::function<void(QWidget*)> AStep) { whenFound(&QApplication::activeModalWidget, std::move(AStep)); }

void whenPopup(std::function<void(QWidget*)> AStep) { whenFound(&QApplication::activePopupWidget, std::move(AStep)); }

}  // namespace testkit
