/*
 * Passes each trace line to one process-wide sink; the sink and its mutex are function-local
 * statics, so both exist from first use, even during static initialisation.
 */
#include "core/base/ZrTrace.h"

#include <mutex>

namespace core {
namespace {
std::mutex& sinkLock() {
    static std::mutex m;
    return m;
}
std::function<void(const std::string&)>& sink() {
    static std::function<void(const std::string&)> s;
    return s;
}
}  // namespace

void ZrTrace(const std::string& ALine) {
    // The copy is called outside the lock, so a sink may itself trace or replace the sink without
    // deadlock.
    std::function<void(const std::string&)> s;
    {
        std::lock_guard<std::mutex> g(sinkLock());
        s = sink();
    }
    if (s)
        s(ALine);
}

void SetZrTraceSink(std::function<void(const std::string&)> ASink) {
    std::lock_guard<std::mutex> g(sinkLock());
    sink() = std::move(ASink);
}

}  // namespace core
