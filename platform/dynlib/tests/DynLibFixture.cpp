// A tiny library that the DynLib tests load at run time.
#include "platform/Export.h"
#include "platform/thread/ThreadAffinity.h"

#include <thread>

TARSK_EXPORT int PlatformFixtureAdd(int a, int b) { return a + b; }

// Its thread checks have a state of their own, as every library's.
TARSK_EXPORT void PlatformFixtureSetAffinityReport(platform::AffinityReport AReport) {
    platform::setAffinityReport(AReport);
}

// Breaks a thread promise inside the library; answers the violations the
// library counted.
TARSK_EXPORT unsigned long long PlatformFixtureBreakAffinity() {
    const platform::ThreadAffinity affinity;
    std::thread([&] { affinity.check(); }).join();
    return platform::affinityViolations();
}
