#include "core/des/ObfuscationKeys.h"

#include <mutex>

namespace core {
namespace {
std::mutex keysMutex;
ObfuscationKeys& keysInForce() {
    static ObfuscationKeys keys;
    return keys;
}
}  // namespace

ObfuscationKeys obfuscationKeys() {
    std::lock_guard lock(keysMutex);
    return keysInForce();
}

void setObfuscationKeys(ObfuscationKeys keys) {
    std::lock_guard lock(keysMutex);
    keysInForce() = std::move(keys);
}

}  // namespace core
