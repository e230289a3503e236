#pragma once

// The forms the intraday charts open, behind one interface so the Qt-free
// charts never see Qt: the UI target implements it, widget tests hand in a
// recording double. Called from the charts' handlers on their frame's thread,
// which the graphics frame checks (platform::ThreadAffinity).

#include <string>

namespace quotes::charts {

class IMinuteDialogs {
public:
    virtual ~IMinuteDialogs() = default;
    // The explanation of an indicator (its name, summary, function and
    // rule), modal.
    virtual void ShowIndicaInfo(const std::string& AName, const std::string& ASummary, const std::string& AFunction,
                                const std::string& ARule) = 0;
};

// The program's forms, set by the UI target's start-up (null: the charts
// open none). Owned by the caller that sets it.
IMinuteDialogs*& MinuteDialogs();

}  // namespace quotes::charts
