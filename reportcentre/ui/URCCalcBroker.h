#pragma once

// The calculators' way to the data broker: one command at a time per
// caller, posted on a thread of its own through the context's
// communication pool; the first row of the answer comes back on the GUI
// thread as texts. Requests stop and are joined when the broker goes.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/msgwin/WeakRef.h"

class IZrContext;

namespace reportcentre::layout {
class TURCRequestList;
}

namespace reportcentre::ui {

class TURCCalcBroker {
public:
    explicit TURCCalcBroker(IZrContext* AContext, std::string AReqID);
    ~TURCCalcBroker();

    // Posts a command body and gives the answer (any thread; throws): the
    // context's pool unless a test sets it.
    std::function<std::string(std::string ABody)> PostBody;
    std::function<void(const std::string&)> LogLine;

    // The first row's values as texts (empty when the report has none), or
    // AFailed when the answer is missing or refused.
    void Ask(const std::string& ACommand, std::function<void(const std::vector<std::string>&)> ARow,
             std::function<void()> AFailed = {});
    int Running() const;

private:
    IZrContext* FContext;
    std::string FReqID;
    std::unique_ptr<layout::TURCRequestList> FRequests;
    platform::WeakFactory<TURCCalcBroker> FWeak{this};
};

}  // namespace reportcentre::ui
