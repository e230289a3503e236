#pragma once

#include <gtest/gtest.h>

#include <execinfo.h>
#include <unistd.h>

#include "platform/thread/ThreadAffinity.h"

namespace testkit {

// A call off an object's thread fails the test that made it, in every build,
// with the stack that made it; testkit::AffinityProbe takes the report over
// where a test means to make such a call. The test mains install it.
inline void FailOnAffinityViolation(const char* AWhat) {
    void* frames[48];
    const int count = backtrace(frames, 48);
    backtrace_symbols_fd(frames, count, STDERR_FILENO);
    ADD_FAILURE() << "ThreadAffinity: " << AWhat;
}

inline void InstallAffinityFailure() { platform::setAffinityReport(&FailOnAffinityViolation); }

}  // namespace testkit
