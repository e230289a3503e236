#pragma once

// Small rules of the indicator pane: which security a kind attaches, when a
// locked pane may close, and when scrolling needs more history.
// Pure rules and a plain tracker: not synchronised, one thread at a time.

#include <cstdint>
#include <string>

namespace quotes::charts {

// The attached security after the pane took `kind`: the kind's own code for
// the kinds that compare with another security, none in place of such a
// code for any other kind, else `current` unchanged.
std::string IndexAttachCode(int kind, const std::string& current);

// A locked pane closes only while it shows the volume kind 1.
bool CanCloseIndexPane(bool locked, int kind);

// The short name of an indicator kind (1 to 45), which names its user
// lines' file; empty for another number.
std::string IndexShortName(int kind);

// History requests of a pane: one when bars before any seen come into view,
// or when the data's oldest bar changed since the last request (older bars
// arrived, or other data took the place of the old). Bars that live quotes
// add after the newest ask for nothing: the subscription brings them.
class TIndexRequestTracker {
public:
    // True when a request is to be fired now; `oldestBar` names the data's
    // first bar (its date and time, any number that changes with it).
    bool NeedRequest(int startCycle, std::int64_t oldestBar, int viewedCount);
    // A change of kind or code starts afresh.
    void Reset() { m_nLastCycle = -1; }

private:
    int m_nLastCycle = -1;
    std::int64_t m_nOldestBar = 0;
};

}  // namespace quotes::charts
