#pragma once

#include "core/contracts/ZrInterface.h"

// An object reached through interfaces that is not reference counted: its
// owner frees it, and interface references do not keep it alive.
class TZrInterfacedObject : public virtual IZrUnknown {
public:
    std::int32_t AddRef() override { return 1; }
    std::int32_t Release() override { return 1; }
    virtual ~TZrInterfacedObject() = default;

protected:
    TZrInterfacedObject() = default;
};
