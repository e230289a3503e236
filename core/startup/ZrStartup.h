#pragma once

#include <span>
#include <string>
#include <vector>

// Unit start-up registrations. Nothing registers itself through static
// objects: each module exposes registerStartup<Module>(), and the program
// runs the steps in start-up order from one list, on the main thread,
// before any form or the application object exists. Each step runs once per
// process however often it is asked for.
namespace core::startup {

struct StartupStep {
    const char* unit;  // the unit whose global state the step sets up
    void (*run)();
};

// Runs the steps in order, skipping those that already ran.
void runStartup(std::span<const StartupStep> ASteps);
bool hasRun(const std::string& AUnit);
// The units that ran, in order.
std::vector<std::string> ranUnits();

// The core library's own steps, in start-up order; the program's list puts
// other modules' steps between them where the start-up order asks.
void startupToolsChinese();   // pinyin hard words and multi-pronunciation pairs
void startupTimeUtils();      // the date-format settings of the date parser
void startupSingleton();      // the process's singleton repository
void startupAutoObject();     // the auto-object ring starts at slot 0
void startupZelmCodeCodec();  // the security-code tables
void startupAppLogs();        // the application log's folder; the trace log sink

std::span<const StartupStep> coreStartupSteps();

}  // namespace core::startup

// All of the core library's steps, in order.
void registerStartupCore();
