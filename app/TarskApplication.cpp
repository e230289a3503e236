#include "app/TarskApplication.h"

#include <QEvent>

#include <chrono>
#include <cstdlib>

namespace app {
namespace {

// Main thread only: paints happen there.
std::int64_t gLastPaintEnd = 0;

bool NotingPaints() {
    static const bool on = [] {
        const char* dump = std::getenv("TARSK_SCREEN_DUMP");
        return dump && *dump;
    }();
    return on;
}

}  // namespace

TTarskApplication::TTarskApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TTarskApplication::notify(QObject* AReceiver, QEvent* AEvent) {
    const QEvent::Type type = AEvent->type();
    const bool paint = type == QEvent::Paint || type == QEvent::UpdateRequest;
    const bool handled = QApplication::notify(AReceiver, AEvent);
    // After the event: a window's update has painted and flushed its widgets.
    if (paint && NotingPaints())
        gLastPaintEnd = SteadyMicroseconds();
    return handled;
}

std::int64_t SteadyMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::int64_t LastPaintEnd() { return gLastPaintEnd; }

}  // namespace app
