#pragma once

// While it lives, the keys that reach another window of this program go to
// the target's focused widget instead. The window server moves the keyboard
// focus some time after the program asks for it, and keys typed in between
// still reach the window the target, a modal dialog, blocks: they would be
// lost. GUI thread only.

#include <QObject>
#include <QPointer>

class QWidget;

namespace shell {

class TKeyRedirect : public QObject {
public:
    explicit TKeyRedirect(QWidget& ATarget);
    ~TKeyRedirect() override;
    TKeyRedirect(const TKeyRedirect&) = delete;
    TKeyRedirect& operator=(const TKeyRedirect&) = delete;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    QPointer<QWidget> FTarget;
};

}  // namespace shell
