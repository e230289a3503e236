#pragma once

#include "platform/thread/ThreadAffinity.h"

// Main thread only, and checked: not reported.
class TKept {
    platform::ThreadAffinity FThread;
};
