#include "shell/smartinput/ui/KeyRedirect.h"

#include <QCoreApplication>
#include <QWidget>

#include <xcb/xcb.h>

namespace shell {

TKeyRedirect::TKeyRedirect(QWidget& ATarget) : FTarget(ATarget) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

TKeyRedirect::~TKeyRedirect() { QCoreApplication::instance()->removeNativeEventFilter(this); }

bool TKeyRedirect::nativeEventFilter(const QByteArray& AEventType, void* AMessage, qintptr*) {
    if (AEventType != "xcb_generic_event_t")
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(AMessage);
    const std::uint8_t type = event->response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    const WId target = FTarget.internalWinId();
    if (!target)
        return false;
    // Presses and releases share their layout. Re-addressed, the event goes
    // on its usual way, to the target's focused widget.
    auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
    key->event = static_cast<xcb_window_t>(target);
    key->child = XCB_NONE;
    return false;
}

}  // namespace shell
