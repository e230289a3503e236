#pragma once

// While it lives, the key presses and releases that the X server sends to
// another window of this program go to the target's window instead. The
// window server moves the keyboard focus some time after the program asks
// for it, and keys typed in between would reach a window that the target,
// a modal dialog, blocks: they would be lost. GUI thread only.

#include <QAbstractNativeEventFilter>

class QWidget;

namespace shell {

class TKeyRedirect : public QAbstractNativeEventFilter {
public:
    explicit TKeyRedirect(QWidget& ATarget);
    ~TKeyRedirect() override;
    TKeyRedirect(const TKeyRedirect&) = delete;
    TKeyRedirect& operator=(const TKeyRedirect&) = delete;

    bool nativeEventFilter(const QByteArray& AEventType, void* AMessage, qintptr* AResult) override;

private:
    QWidget& FTarget;
};

}  // namespace shell
