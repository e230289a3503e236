/*
 * Turns the server clock's current calendar day into a QDate, passing its year, month and day as
 * plain integers.
 */
#include "reportcentre/ui/URCServerDate.h"

#include <QDate>

#include "core/datetime/ServerClock.h"

namespace reportcentre::ui {

QDate ServerTodayDate() {
    const std::chrono::year_month_day day = core::ServerToday();
    return QDate(static_cast<int>(day.year()), static_cast<int>(unsigned(day.month())),
                 static_cast<int>(unsigned(day.day())));
}

}  // namespace reportcentre::ui
