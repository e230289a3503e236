#include "screener/SecQuery/QEShared.h"

#include <chrono>
#include <mutex>

#include "core/addin/ZrAddInBase.h"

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
    std::function<double()> clock;
    {
        std::lock_guard<std::mutex> g(shared().lock);
        clock = shared().clock;
    }
    if (clock)
        return clock();
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count() +
        8LL * 3600 * 1000;
    return 25569.0 + static_cast<double>(ms) / 86400000.0;
}

}  // namespace screener::secquery
