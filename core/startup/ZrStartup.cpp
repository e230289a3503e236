/*
 * Runs named start-up steps in list order and remembers their names for the life of the process,
 * so a repeated request skips them. The list of names and its mutex are shared by all callers, and
 * the core library's own steps are kept here as one fixed table.
 */
#include "core/startup/ZrStartup.h"

#include <algorithm>
#include <mutex>

#include "core/base/ZrSingleton.h"
#include "core/base/ZrTrace.h"
#include "core/codes/uZrZelmCodeCodec.h"
#include "core/containers/UAutoObject.h"
#include "core/datetime/uZrTimeUtils.h"
#include "core/log/AppLogs.h"
#include "core/log/uZrFrameLog.h"
#include "core/pinyin/ZrToolsChinese.h"

namespace core::startup {

namespace {
// Built on first use, so it is ready even for a call made while other static objects are being
// constructed.
std::mutex& lock() {
    static std::mutex m;
    return m;
}
std::vector<std::string>& ran() {
    static std::vector<std::string> v;
    return v;
}
}  // namespace

void runStartup(std::span<const StartupStep> ASteps) {
    for (const StartupStep& s : ASteps) {
        {
            // The lock covers the check and the entry but not the step itself. A step may
            // therefore call hasRun or runStartup without blocking on this non-recursive mutex.
            std::lock_guard<std::mutex> g(lock());
            if (std::find(ran().begin(), ran().end(), s.unit) != ran().end())
                continue;
            // Entered before the step runs, so a step that throws still counts as run and is not
            // repeated.
            ran().push_back(s.unit);
        }
        s.run();
    }
}

bool hasRun(const std::string& AUnit) {
    std::lock_guard<std::mutex> g(lock());
    return std::find(ran().begin(), ran().end(), AUnit) != ran().end();
}

std::vector<std::string> ranUnits() {
    std::lock_guard<std::mutex> g(lock());
    // The copy is made while the lock is held, so the caller can read it freely later.
    return ran();
}

void startupToolsChinese() {
    InitHardWords();
    InitMultiPronounce();
}

void startupTimeUtils() { InitTimeUtilsFormatSettings(); }

void startupSingleton() { TZrSingletonFactory::Repository(); }

void startupAutoObject() { TAutoObject::ClearRing(); }

void startupZelmCodeCodec() { BuildCodecTables(); }

void startupAppLogs() {
    AppLog::Init();
    // The framework trace goes to the frame log (made on its first line).
    SetZrTraceSink([](const std::string& ALine) {
        try {
            GetHQLog().AddLog(ALine, "", true);
        } catch (...) {
            // A trace line that cannot be written is dropped.
        }
    });
}

std::span<const StartupStep> coreStartupSteps() {
    // Static, because the returned span just points at the array.
    static const StartupStep steps[] = {
        {"uZrToolsChinese", &startupToolsChinese},   {"uZrTimeUtils", &startupTimeUtils},
        {"uZrSingleton", &startupSingleton},         {"UAutoObject", &startupAutoObject},
        {"uZrZelmCodeCodec", &startupZelmCodeCodec}, {"AppLogs", &startupAppLogs},
    };
    return steps;
}

}  // namespace core::startup

void registerStartupCore() { core::startup::runStartup(core::startup::coreStartupSteps()); }
