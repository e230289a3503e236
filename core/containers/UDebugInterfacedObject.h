#pragma once

#include <atomic>
#include <cstdint>

#include "core/contracts/ZrInterface.h"

// A reference-counted base that reports a wrong count when it is destroyed:
// an object freed while references remain writes "Interface Error" to the
// trace log. Counts change atomically, so references may be released from
// any thread.
class TDebugInterfacedObject : public virtual IZrUnknown {
public:
    std::int32_t AddRef() override { return ++FRefCount; }
    std::int32_t Release() override {
        const std::int32_t n = --FRefCount;
        if (n == 0)
            delete this;
        return n;
    }
    std::int32_t RefCount() const { return FRefCount.load(); }

protected:
    TDebugInterfacedObject() = default;
    ~TDebugInterfacedObject() override;
    TDebugInterfacedObject(const TDebugInterfacedObject&) = delete;
    TDebugInterfacedObject& operator=(const TDebugInterfacedObject&) = delete;

private:
    std::atomic<std::int32_t> FRefCount{0};
};
