#pragma once

// What the bond-quote widget tests share: the service fixture with a form
// environment on a clock the test sets, and the grids' captions and fills.

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bond/quotes/tests/BQTestKit.h"
#include "bond/quotes/ui/ufrmBQBaseWorkForm.h"
#include "bond/quotes/ui/ufrmBQBestQuoteForm.h"

namespace bond::quotes::ui {

// A moment of the servers' clock (UTC+8) on 2026-12-29.
inline std::chrono::system_clock::time_point ServerMoment(int AHour, int AMinute) {
    return std::chrono::sys_days{std::chrono::year{2026} / 12 / 29} + std::chrono::hours(AHour - 8) +
           std::chrono::minutes(AMinute);
}

// The stand-in's day (its answers carry the servers' day of the wall clock,
// not the form's), as yyyy-mm-dd.
inline std::string StandinServerDay() {
    const std::chrono::year_month_day d{
        std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now() + std::chrono::hours(8))};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(d.year()), unsigned(d.month()), unsigned(d.day()));
    return text;
}

struct BQForms : quotes::test::BQServiceFixture {
    std::chrono::system_clock::time_point now = ServerMoment(10, 30);

    TBQFormEnv FormEnv() {
        TBQFormEnv env;
        env.Context = context.get();
        env.Threads = Env();
        env.Manager = bq.get();
        env.UserFolder = dir / "user";
        env.Now = [this] { return now; };
        return env;
    }
    testkit::standin::BondRequest Last(const std::string& AHead) const {
        const auto all = service.requests();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (it->command.rfind(AHead, 0) == 0)
                return *it;
        return {};
    }
    // The layouts' download reached the form.
    bool Laid(TfrmBQBestQuoteForm& AForm) {
        return PumpUntil([&] { return AForm.MainGrid()->bqGrid().Bands().Count() > 0; });
    }
    bool Filled(TZrBQGridView* AView, int ARows) {
        return PumpUntil([&] { return AView->bqGrid().Nodes().Count() >= ARows; });
    }
    static std::vector<std::string> Captions(TZrBQGrid& AGrid) {
        std::vector<std::string> c;
        for (int i = 0; i < AGrid.Columns().ColumnCount(); ++i)
            c.push_back(AGrid.Columns().GetColumn(i)->Caption);
        return c;
    }
};

}  // namespace bond::quotes::ui
