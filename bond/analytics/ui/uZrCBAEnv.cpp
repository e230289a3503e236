/*
 * Fills the frames' environment from the add-in's context and turns the servers' moment into
 * calendar dates and sortable integers.
 */
#include "bond/analytics/ui/uZrCBAEnv.h"

#include <QDate>

#include "bond/base/ui/uZrQ1108AddInBase.h"
#include "core/datetime/ServerClock.h"

namespace bond::analytics::ui {

TCBAEnv CBAProgramEnv() {
    TCBAEnv env;
    const ZrPtr<IZrContext> context = base::ui::B1Context();
    env.Context = context.get();
    env.Threads = base::B1ModuleEnv(context.get(), base::kCBAModule);
    env.QMAThreads = base::B1ModuleEnv(context.get(), kQMAModule);
    return env;
}

QDate CBAServerDate(const TCBAEnv& AEnv, int ADaysBack) {
    const auto day = core::ServerDay(AEnv.Now() - std::chrono::days(ADaysBack));
    return QDate(int(day.year()), int(unsigned(day.month())), int(unsigned(day.day())));
}

// Packs the date into decimal digits: 2024-03-05 gives 20240000 + 300 + 5 = 20240305, so the
// integers sort as the dates do.
int CBAYmd(const QDate& ADate) { return ADate.year() * 10000 + ADate.month() * 100 + ADate.day(); }

}  // namespace bond::analytics::ui
