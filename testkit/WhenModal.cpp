#include "testkit/WhenModal.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace testkit {

void whenModal(std::function<void(QWidget*)> AStep) {
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, step = std::move(AStep)] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            poll->stop();
            poll->deleteLater();
            step(modal);
        }
    });
    poll->start(5);
}

}  // namespace testkit
