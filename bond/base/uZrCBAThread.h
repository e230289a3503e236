#pragma once

// The convertible-bond module's thread family: its log (log/B1/CBA), its
// manager, and its configuration, data and hint threads. Its manager also
// runs the cell hints of every bond frame.

#include "bond/base/uZrB1Module.h"

namespace bond::base {

inline constexpr TZrB1Module kCBAModule{"CBA", "CBAUI", "CBA", "CBA", "CBA", "CBA"};

struct TZrCBALog {
    static std::shared_ptr<TZrB1Log> CreateLog() { return B1ModuleLog(kCBAModule); }
};

struct TZrCBAThreadManager {
    static TZrB1ThreadManager& CreateManager() { return B1ModuleManager(kCBAModule); }
};

class TZrCBAGridConfigThread : public TZrB1ModuleGridConfigThread {
public:
    explicit TZrCBAGridConfigThread(const TZrB1ThreadEnv& AEnv, bool ABackground = true)
        : TZrB1ModuleGridConfigThread(AEnv, kCBAModule, ABackground) {}
};

class TZrCBADataThread : public TZrB1ModuleDataThread {
public:
    explicit TZrCBADataThread(const TZrB1ThreadEnv& AEnv, bool ABackground = true)
        : TZrB1ModuleDataThread(AEnv, kCBAModule, ABackground) {}
};

class TZrCBAGridHintThread : public TZrB1ModuleHintThread {
public:
    explicit TZrCBAGridHintThread(const TZrB1ThreadEnv& AEnv, bool ABackground = true)
        : TZrB1ModuleHintThread(AEnv, kCBAModule, ABackground) {}
};

}  // namespace bond::base
