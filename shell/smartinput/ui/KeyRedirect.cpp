#include "shell/smartinput/ui/KeyRedirect.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

namespace shell {

TKeyRedirect::TKeyRedirect(QWidget& ATarget) : FTarget(&ATarget) {
    QCoreApplication::instance()->installEventFilter(this);
}

TKeyRedirect::~TKeyRedirect() { QCoreApplication::instance()->removeEventFilter(this); }

bool TKeyRedirect::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AEvent->type() != QEvent::KeyPress && AEvent->type() != QEvent::KeyRelease)
        return false;
    // Keys come to a window first, then to its focused widget; only those
    // of the other windows move.
    auto* window = qobject_cast<QWindow*>(AWatched);
    if (!window || !FTarget || !FTarget->isVisible() || window == FTarget->windowHandle())
        return false;
    QWidget* receiver = FTarget->focusWidget() ? FTarget->focusWidget() : FTarget.data();
    const auto* key = static_cast<QKeyEvent*>(AEvent);
    QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                   key->nativeModifiers(), key->text(), key->isAutoRepeat(), static_cast<quint16>(key->count()));
    QCoreApplication::sendEvent(receiver, &copy);
    return true;
}

}  // namespace shell
