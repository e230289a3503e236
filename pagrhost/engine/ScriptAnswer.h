#pragma once

// The answer of one RunScript, delivered exactly once: with the value when
// the script answers, and as a failure when it never does (its frame or view
// went first, or the queued answer was dropped). The caller's user data
// travels with the answer, so it is always handed back to be freed.

#include "pagrhost/include/Pagrhost.h"

#include <cstdint>
#include <utility>

namespace pagrhost {

class ScriptAnswer {
public:
    ScriptAnswer(void* user, PagrScriptCallback* callback) : user_(user), callback_(callback) {}
    ~ScriptAnswer() { deliver(0, "the frame went before the script answered"); }
    ScriptAnswer(const ScriptAnswer&) = delete;
    ScriptAnswer& operator=(const ScriptAnswer&) = delete;

    void deliver(int32_t ok, const char* json) {
        if (PagrScriptCallback* callback = std::exchange(callback_, nullptr))
            callback(user_, ok, json);
    }

private:
    void* user_;
    PagrScriptCallback* callback_;
};

}  // namespace pagrhost
