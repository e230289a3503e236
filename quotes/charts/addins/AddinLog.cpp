/*
 * Passes a message to the installed sink or, without one, to the framework log, keeping the sink
 * in one process-wide slot behind a mutex.
 */
#include "quotes/charts/addins/AddinLog.h"

#include "core/log/uZrFrameLog.h"

#include <mutex>

namespace quotes::charts::addins {

namespace {

std::mutex& SinkLock() {
    static std::mutex m;
    return m;
}

std::function<void(const std::string&)>& Sink() {
    static std::function<void(const std::string&)> sink;
    return sink;
}

}  // namespace

void AddinDebugMessage(const std::string& text) {
    std::function<void(const std::string&)> sink;
    {
        std::lock_guard<std::mutex> lock(SinkLock());
        // Copied so that the call runs without the lock; a sink that logs or replaces the sink
        // would otherwise deadlock.
        sink = Sink();
    }
    if (sink) {
        sink(text);
        return;
    }
    try {
        GetHQLog().AddLog(text, "", true);
    } catch (...) {
        // A trace line that cannot be written is not worth failing for.
    }
}

void SetAddinDebugSink(std::function<void(const std::string&)> sink) {
    std::lock_guard<std::mutex> lock(SinkLock());
    Sink() = std::move(sink);
}

}  // namespace quotes::charts::addins
