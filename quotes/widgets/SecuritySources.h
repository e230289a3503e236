#pragma once

// The quote data layer's security object as the trade, queue and broker
// widgets read it, and the frame's number formats as the trade lists and
// queues show them. A widget takes these unless a caller handed in its own
// (tests, the data window); the binding follows whichever data object the
// widget holds now, so a re-pointed widget never reads a freed object.
// Main thread only, like the widget that holds it; the graphics frame checks
// the dispatch that reaches it (platform::ThreadAffinity).

#include "platform/thread/ThreadAffinity.h"
#include "quotes/widgets/BrokerQueueSource.h"
#include "quotes/widgets/DealSeriesSource.h"
#include "quotes/widgets/OrderQueueSource.h"
#include "quotes/widgets/WindowSeriesSource.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace quotedata {
class IZrHQSecurityNew;
class TZrHQNewSecurity;
class TZrHQFormatItem;
}  // namespace quotedata

namespace widgets {
class THQBaseWidget;
}

namespace quotes::widgets {

class TSecuritySources final : public IDealSeriesSource,
                               public IWindowSeriesSource,
                               public IOrderQueueSource,
                               public IBrokerQueueSource {
public:
    explicit TSecuritySources(quotedata::TZrHQNewSecurity& sec) : m_sec(sec) {}

    // Trades, ticks, signals and the broker levels.
    void Prepare(std::int32_t id) override;
    std::int32_t Length(std::int32_t id) override;
    double Value(std::int32_t id, std::int32_t index) override;
    // Orders, per-order trades and their restore records, by row range.
    std::int32_t TransactionLength(std::int32_t id, std::int32_t first, std::int32_t last) override;
    void PrepareRange(std::int32_t id, std::int32_t first, std::int32_t last) override;
    hqcalc::TZrHQRestoreDataItem RestoreData(std::int32_t k) override;
    // The bid and ask levels and the level-2 queues behind them.
    bool HasRealTimeItem() override;
    double ItemValue(std::int32_t id) override;
    std::int32_t ConsignCountLength(std::int32_t side, double price) override;
    std::int32_t ConsignTotalCount(std::int32_t side, double price) override;
    TQueueOrder ConsignCountData(std::int32_t side, std::int32_t index, double price) override;
    // The brokers queuing at a level.
    std::int32_t Length(std::int32_t id, std::int32_t level) override;
    double Value(std::int32_t id, std::int32_t index, std::int32_t level) override;

    quotedata::TZrHQNewSecurity& Security() const { return m_sec; }

private:
    quotedata::TZrHQNewSecurity& m_sec;
};

// A format item of the shown security's market by column name; null when
// the market has none.
using TFormatLookup = std::function<const quotedata::TZrHQFormatItem*(std::string_view name)>;
// The formats of the widget's frame for the market of the widget's security.
TFormatLookup FrameFormatsOf(const ::widgets::THQBaseWidget& widget);
// A number as the frame's format `name` for the widget's security shows it
// (looked up at each call), as a plain number without one.
std::function<std::string(double)> FrameNumberText(const ::widgets::THQBaseWidget& widget, std::string name);

// The formats "NewPrice", "ReportVolume" and "Amount" of the security's
// market; a value without a format shows as a plain number.
class TSecurityDealFormats final : public IDealFormats {
public:
    TSecurityDealFormats(quotedata::TZrHQNewSecurity& sec, TFormatLookup formats)
        : m_sec(sec), m_formats(std::move(formats)) {}
    std::string Price(double v) override;
    std::uint32_t PriceColor(double v) override;
    std::string Volume(double v) override;
    std::uint32_t VolumeColor() override;
    std::string Amount(double v) override;
    std::uint32_t AmountColor() override;
    double CompareValue() override;
    bool HasPriceFormat() const;

private:
    const quotedata::TZrHQFormatItem* Item(std::string_view name) const;
    quotedata::TZrHQNewSecurity& m_sec;
    TFormatLookup m_formats;
};

// A widget's own sources over its data object.
class TSecuritySourceBinding {
public:
    // `current` when a caller handed it in; otherwise this binding's source
    // over the widget's data object, made again when the widget holds
    // another object, null when that is no security object of the quote
    // data layer.
    template <class Source>
    Source* Resolve(const ::widgets::THQBaseWidget& widget, Source* current) {
        if (current && !Ours(current, m_sources.get()) && !Ours(current, m_oldSources.get()))
            return current;
        Bind(widget);
        return m_sources.get();
    }
    // The formats likewise: the widget's frame's for its security's market.
    IDealFormats* ResolveFormats(const ::widgets::THQBaseWidget& widget, IDealFormats* current);

private:
    template <class Source>
    static bool Ours(Source* current, TSecuritySources* own) {
        return own && current == static_cast<Source*>(own);
    }
    void Bind(const ::widgets::THQBaseWidget& widget);
    quotedata::IZrHQSecurityNew* m_bound = nullptr;
    std::unique_ptr<TSecuritySources> m_sources;
    std::unique_ptr<TSecurityDealFormats> m_formats;
    // The ones handed out before the last change of object, kept until the
    // next so that a widget's pointer to them is still known as ours.
    std::unique_ptr<TSecuritySources> m_oldSources;
    std::unique_ptr<TSecurityDealFormats> m_oldFormats;
    platform::ThreadAffinity FThread;
};

}  // namespace quotes::widgets
