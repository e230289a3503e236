#pragma once

#include "platform/thread/ThreadAffinity.h"

// Main thread only, and checked through the base's accessor: not reported.
class TBase {
public:
    const platform::ThreadAffinity& Thread() const { return FThread; }

private:
    platform::ThreadAffinity FThread;
};

class TInherited : public TBase {
public:
    void Run() { Thread().check(); }
};
