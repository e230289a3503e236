#pragma once

#include <string>

#include "core/contracts/ZrInterface.h"

// The home form's global hot-key service, which owns the grab of the boss
// key; registered in the shared cache under "IZrBossKeyService" once the
// program runs. Called on the main thread: the grab behind it checks that.
class ZR_INTERFACE IZrBossKeyService : public virtual IZrUnknown {
public:
    // False where no global key can be grabbed (Wayland, no X11 display).
    virtual bool GlobalKeysAvailable() = 0;
    // Drops the current grab and grabs the key of the text ("CTRL+ALT+Z");
    // false when it cannot be grabbed (taken by another program, no such key).
    virtual bool RegisterBossKey(const std::string& AKeyText) = 0;
};
