/*
 * Adapts the quote data layer's security object to the narrow interface the alert widgets read,
 * and finds the alert definitions on a widget's page frame. A cast picks out the one kind of data
 * object that carries the feed; the adapter forwards its calls there and turns the records into
 * the widgets' own form. It copies neither series nor filter, so two adapters over one object
 * share the same filter and reset flag.
 */
#include "quotes/widgets/shortsmart/ShortSmartSource.h"

#include "quotedata/uZrHQSecurityNew.h"
#include "widgets/pageframe/GraphicsFrameEx.h"

#include <cstring>

namespace quotes::widgets::shortsmart {

namespace {

// The filter type of event ids.
constexpr std::int32_t kFilterEventIDs = 1;

// The wire record as the widgets keep it; the code field may fill all 30
// bytes without a terminating zero.
hqcalc::TZrShortSmartItem fromRecord(const quotedata::TZrShortSmartItem& r) {
    hqcalc::TZrShortSmartItem a;
    a.FTime = r.time;
    a.FEventID = r.eventId;
    a.FZelmCode.assign(r.code, strnlen(r.code, sizeof r.code));
    a.FParam1 = r.values[0];
    a.FParam2 = r.values[1];
    a.FParam3 = r.values[2];
    a.FParam4 = r.values[3];
    return a;
}

// Holds a reference without owning it, so the adapter must go before the data object does. Indexes
// are passed on unchecked: callers stay within 0 to Length() - 1.
class TSecuritySource : public IShortSmartSource {
public:
    explicit TSecuritySource(quotedata::TZrHQNewSecurity& s) : s_(s) {}
    void Prepare() override { s_.Prepare(kSeriesShortSmart, 0, 0, {}, 0); }
    std::int32_t Length() override { return s_.GetCycleLength(kSeriesShortSmart, 0); }
    hqcalc::TZrShortSmartItem Item(std::int32_t index) override { return fromRecord(s_.GetShortSmartData(index)); }
    bool IsResetData() override { return s_.GetIsResetData(); }
    void SetIsResetData(bool v) override { s_.SetIsResetData(v); }
    void SetFilter(const std::string& ids) override { s_.SetFilter(kFilterEventIDs, ids); }
    std::int32_t CountOfID(std::int32_t id) override { return s_.GetExtendDataLength(kFilterEventIDs, id); }
    hqcalc::TZrShortSmartItem ItemOfID(std::int32_t id, std::int32_t index) override {
        return fromRecord(s_.GetSingleIDData(id, index));
    }

private:
    quotedata::TZrHQNewSecurity& s_;
};

}  // namespace

std::unique_ptr<IShortSmartSource> SecurityShortSmartSource(quotedata::IZrHQSecurityNew* data) {
    auto* s = dynamic_cast<quotedata::TZrHQNewSecurity*>(data);
    // The cast yields null for a null pointer as well as for another kind of object.
    if (!s)
        return nullptr;
    return std::make_unique<TSecuritySource>(*s);
}

const quotedata::TAlertEventManager* FrameAlertEvents(const ::widgets::THQBaseWidget& widget) {
    const auto* frame = dynamic_cast<const ::widgets::TGraphicsFrameEx*>(widget.ParentFrame());
    return frame ? frame->m_mgrShortSmartInfo : nullptr;
}

}  // namespace quotes::widgets::shortsmart
