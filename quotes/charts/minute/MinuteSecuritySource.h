#pragma once

// The quote data layer's per-security data object as the intraday charts
// read it: a day's minute series are copied out once per preparation and
// then served from here, so a repaint reads no library. What the object
// does not know (the security's type, sessions and per-type switches) comes
// from the page frame's hooks. Main thread only, like the pane that owns it;
// the graphics frame checks the dispatch that reaches it
// (platform::ThreadAffinity).

#include "platform/thread/ThreadAffinity.h"
#include "quotes/charts/minute/UGPMinute.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class IZrCache;

namespace quotedata {
class TZrHQNewSecurity;
}

namespace widgets {
class THQBaseWidget;
}

namespace quotes::charts {

class TMinuteSecuritySource : public IMinuteDataSource {
public:
    // The object is the frame's data pool's; not owned. Null: no data.
    void Bind(quotedata::TZrHQNewSecurity* ASecurity);
    quotedata::TZrHQNewSecurity* Bound() const { return m_sec; }
    // Forgets what was read (the object's data changed).
    void Reset() { m_series.clear(); }

    // The frame's look-ups by code; unset ones answer nothing.
    std::function<std::string(const std::string&)> NameOf;
    std::function<std::string(const std::string&)> HQTypeOf;
    std::function<std::string(const std::string&, std::string_view)> VariableOf;
    // The security's own session (start and end), or false.
    std::function<bool(const std::string&, TDateTime&, TDateTime&)> SessionsOf;

    std::string SecurityID() override;
    std::string SecurityName() override;
    std::string HQType() override;
    std::string StockTypeVariable(std::string_view AName) override;
    bool OwnSessions(TDateTime& AStart, TDateTime& AEnd) override;
    int RealTimeLength() override;
    void Prepare(std::int32_t AItem, int ADay) override;
    std::span<const double> Series(std::int32_t AItem, int ADay) override;
    TMinuteDayRecord DayRecord(int ADay) override;
    std::optional<TMinuteGlobalQuote> Global() override;

private:
    quotedata::TZrHQNewSecurity* m_sec = nullptr;
    std::map<std::pair<std::int32_t, int>, std::vector<double>> m_series;
    platform::ThreadAffinity FThread;
};

// The program's shared cache; none in a chart without an add-in.
ZrPtr<IZrCache> MinuteAppCache();

// Binds the widget's own source to the widget's data object (the frame's
// data pool's), its look-ups asking the frame the widget is in and the
// shared cache. Nothing when the widget has no quote data object. True when
// the source is bound.
bool BindFrameSecuritySource(widgets::THQBaseWidget& AWidget, std::unique_ptr<TMinuteSecuritySource>& ASource);

}  // namespace quotes::charts
