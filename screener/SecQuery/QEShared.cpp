/*
 * Keeps the add-in and the clock override in one function-local static behind a single mutex, so
 * the setters and getters may run on different threads.
 */
#include "screener/SecQuery/QEShared.h"

#include <chrono>
#include <mutex>

#include "core/addin/ZrAddInBase.h"
#include "core/datetime/ServerClock.h"

namespace screener::secquery {

namespace {

struct Shared {
    std::mutex lock;
    ZrPtr<TZrUserAddInBase> addIn;
    std::function<double()> clock;
};
Shared& shared() {
    static Shared s;
    return s;
}

}  // namespace

void SetDataCubeAddIn(TZrUserAddInBase* AAddIn) {
    std::lock_guard<std::mutex> g(shared().lock);
    shared().addIn = AAddIn;
}

ZrPtr<TZrUserAddInBase> GetDataCubeAddIn() {
    std::lock_guard<std::mutex> g(shared().lock);
    return shared().addIn;
}

void SetScreenerClock(std::function<double()> AClock) {
    std::lock_guard<std::mutex> g(shared().lock);
    shared().clock = std::move(AClock);
}

double ScreenerNow() {
    // The clock is copied under the lock and called after it is released, so a clock that calls
    // back into these functions cannot deadlock.
    std::function<double()> clock;
    {
        std::lock_guard<std::mutex> g(shared().lock);
        clock = shared().clock;
    }
    if (clock)
        return clock();
    return core::ServerDateTimeNow();
}

}  // namespace screener::secquery
