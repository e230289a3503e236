#pragma once

// The page frame's request adapter as widgets and frames call it; the quotes
// add-in implements it, tests use a double. Called on the main thread,
// which the add-in's adapter checks (platform::ThreadAffinity).

#include <cstdint>
#include <vector>

namespace quotedata {
class IZrHQSecurityNew;
}

namespace widgets {

using quotedata::IZrHQSecurityNew;

class THQBaseWidget;

class IHQNetAdapter {
public:
    virtual ~IHQNetAdapter() = default;
    // Re-collects the visible widgets (force), subscribes the request
    // masters' fields and, unless subscribeOnly, requests their data.
    virtual void FireRequests(bool force, bool subscribeOnly) = 0;
    virtual void SubscribeData(THQBaseWidget* widget) = 0;
    virtual void SubscribeData(IZrHQSecurityNew* data, const std::vector<std::int32_t>& itemIDs,
                               std::uint32_t widgetID) = 0;
    virtual void UnSubscribeData(THQBaseWidget* widget) = 0;
    virtual void UnSubscribeData(IZrHQSecurityNew* data) = 0;
    virtual void ProcessObjRequest(THQBaseWidget* widget) = 0;
    virtual void ProcessSubObjRequest(THQBaseWidget* widget) = 0;
    virtual std::vector<THQBaseWidget*> GetLastVisibleObjects() = 0;
    // While set, no subscription or request is issued.
    virtual bool Disable() const = 0;
    virtual void SetDisable(bool v) = 0;
};

}  // namespace widgets
