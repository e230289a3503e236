#pragma once

// Where the convertible-bond and quote-depth frames run: the bond add-in's
// context, the threads of their module families, the clock their refresh
// timers read and the servers' moment their dates start from. The program
// takes the add-in's; tests hand their own (a manual clock, a test
// manager).

#include <chrono>
#include <functional>

#include "bond/base/uZrB1Module.h"
#include "bond/base/uZrCBAThread.h"
#include "platform/time/Clock.h"

class IZrContext;
class QDate;

namespace bond::analytics::ui {

// log/B1/QMA, configurations "QMAUI", cache B1/QMA, envelopes "QMA".
inline constexpr base::TZrB1Module kQMAModule{"QMA", "QMAUI", "QMA", "QMA", "QMA", "QMA"};
// The picker's history-curve request: the quote-depth family's log and
// manager, the envelope "YC".
inline constexpr base::TZrB1Module kQMACurveModule{"QMA", "QMAUI", "QMA", "QMA", "YC", "QMA"};

// The query frames' refresh when one is asked for (ms), and the interval
// of the poll that checks the clock against it.
inline constexpr int kCBAGridTimerMs = 600000;
inline constexpr int kCBATimerPollMs = 250;

struct TCBAEnv {
    IZrContext* Context = nullptr;
    base::TZrB1ThreadEnv Threads;     // the convertible bonds' family
    base::TZrB1ThreadEnv QMAThreads;  // the quote depth's family
    const platform::Clock* Clock = &platform::systemClock();
    std::function<std::chrono::system_clock::time_point()> Now = [] { return std::chrono::system_clock::now(); };
};

// The add-in's context and managers.
TCBAEnv CBAProgramEnv();
// The servers' day of the moment, ADaysBack before.
QDate CBAServerDate(const TCBAEnv& AEnv, int ADaysBack = 0);
int CBAYmd(const QDate& ADate);

}  // namespace bond::analytics::ui
