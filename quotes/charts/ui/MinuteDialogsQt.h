#pragma once

// The intraday charts' forms on Qt: the indicator explanation of an
// indicator pane's info button. Main thread only: the dialogs keep a
// platform::ThreadAffinity and check it at each call.

#include "platform/thread/ThreadAffinity.h"
#include "quotes/charts/minute/MinuteDialogs.h"

namespace quotes::charts::ui {

class TMinuteDialogsQt : public IMinuteDialogs {
public:
    void ShowIndicaInfo(const std::string& AName, const std::string& ASummary, const std::string& AFunction,
                        const std::string& ARule) override;

private:
    platform::ThreadAffinity FThread;
};

// The program's forms for every intraday chart (owned here).
TMinuteDialogsQt& ProgramMinuteDialogs();

}  // namespace quotes::charts::ui
