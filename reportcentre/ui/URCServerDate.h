#pragma once

class QDate;

namespace reportcentre::ui {

// Today on the servers' clock, the day the report centre's dates default to.
QDate ServerTodayDate();

}  // namespace reportcentre::ui
