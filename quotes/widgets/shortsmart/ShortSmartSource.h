#pragma once

// What the alert widgets read from the whole-market security object that
// carries the alert feed: the (filtered) alert series, the alerts of one
// event id and the filter. The page frame adapts its data object to this;
// tests hand in plain lists.

#include "hqcalc/uZrHQDataType.h"

#include <cstdint>
#include <memory>
#include <string>

namespace quotes::widgets::shortsmart {

// The series id of the alerts.
inline constexpr std::int32_t kSeriesShortSmart = 274;

class IShortSmartSource {
public:
    virtual ~IShortSmartSource() = default;
    virtual void Prepare() = 0;
    virtual std::int32_t Length() = 0;
    virtual hqcalc::TZrShortSmartItem Item(std::int32_t index) = 0;
    // Set by every filter change until a list has rebuilt itself.
    virtual bool IsResetData() = 0;
    virtual void SetIsResetData(bool v) = 0;
    // A comma list of event ids (filter type 1).
    virtual void SetFilter(const std::string& ids) = 0;
    virtual std::int32_t CountOfID(std::int32_t id) = 0;
    virtual hqcalc::TZrShortSmartItem ItemOfID(std::int32_t id, std::int32_t index) = 0;
};

}  // namespace quotes::widgets::shortsmart

namespace quotedata {
class IZrHQSecurityNew;
class TAlertEventManager;
}  // namespace quotedata
namespace widgets {
class THQBaseWidget;
}

namespace quotes::widgets::shortsmart {

// The alert feed of the quote data layer's security object; null for
// another kind of data object. Not owned: the object stays the page
// frame's.
std::unique_ptr<IShortSmartSource> SecurityShortSmartSource(quotedata::IZrHQSecurityNew* data);

// The alert event definitions of the widget's page frame (the factory's,
// loaded from HQ/AlertEvent.xml); null on another kind of frame.
const quotedata::TAlertEventManager* FrameAlertEvents(const ::widgets::THQBaseWidget& widget);

}  // namespace quotes::widgets::shortsmart
