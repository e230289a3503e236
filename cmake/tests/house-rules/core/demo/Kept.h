#pragma once

#include "platform/thread/ThreadAffinity.h"

// Main thread only, and checked: not reported.
class TKept {
public:
    void Run() { FThread.check(); }

private:
    platform::ThreadAffinity FThread;
};
