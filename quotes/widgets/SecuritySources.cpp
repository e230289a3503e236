/*
 * Connects the widgets to the data object of their security. TSecuritySources reads series, order
 * queues and real-time values from it, TSecurityDealFormats turns numbers into text and colours
 * with the frame's formats, and TSecuritySourceBinding creates both and replaces them when the
 * widget's data object changes. Formats are looked up on every use and not stored, so each call
 * has a fallback for a format that is not there.
 */
#include "quotes/widgets/SecuritySources.h"

#include "core/format/ZrFormat.h"
#include "quotedata/uZrGlobalRealTimeData.h"
#include "quotedata/uZrHQFormatUtils.h"
#include "quotedata/uZrHQSecurityNew.h"
#include "widgets/frame/HQBaseWidget.h"
#include "widgets/pageframe/GraphicsFrameEx.h"

namespace quotes::widgets {

namespace {

// The forms of Prepare the widgets use: a plain item, or a row range.
constexpr std::int32_t kWholeItem = -1;

// The per-order trades come by record window (first and last record): their
// plain form takes every record, as the partial-trade list reads them all.
bool IsPerOrderTradeRow(std::int32_t id) { return id >= 235 && id <= 239; }
// The largest 32-bit value serves as an open end for the record window.
constexpr std::int32_t kLastRecord = 0x7FFFFFFF;

}  // namespace

// ---- sources ---------------------------------------------------------------------

// The object keeps a pointer into the library's series for each id: after
// a Prepare the series may have moved, so the pointer is taken again.
void TSecuritySources::Prepare(std::int32_t id) {
    // Id 237 is prepared as records 0 to the open end, while id 11 is passed with -1 for the whole
    // item.
    m_sec.Prepare(id, 0, IsPerOrderTradeRow(id) ? kLastRecord : kWholeItem, {}, 0);
    m_sec.GetCycleDataPtr(id, 0);
}

std::int32_t TSecuritySources::Length(std::int32_t id) { return m_sec.GetCycleLength(id, 0); }

double TSecuritySources::Value(std::int32_t id, std::int32_t index) {
    // Starts at 0 so that the result is defined even if the call leaves it unwritten.
    double v = 0;
    m_sec.GetCycleData(id, index, v, 0);
    return v;
}

std::int32_t TSecuritySources::TransactionLength(std::int32_t id, std::int32_t first, std::int32_t last) {
    return m_sec.GetTransactionLength(id, first, last);
}

// For callers that know their record window; unlike Prepare it passes the range through unchanged
// for any id.
void TSecuritySources::PrepareRange(std::int32_t id, std::int32_t first, std::int32_t last) {
    m_sec.Prepare(id, first, last, {}, 0);
    m_sec.GetCycleDataPtr(id, 0);
}

// The two structs share a name but live in different namespaces, so the fields are copied one by
// one. A field added to both has to be added here too, or it keeps its default.
hqcalc::TZrHQRestoreDataItem TSecuritySources::RestoreData(std::int32_t k) {
    const quotedata::TZrHQRestoreDataItem r = m_sec.GetRestoreData(k);
    hqcalc::TZrHQRestoreDataItem out;
    out.TradeIndex = r.TradeIndex;
    out.TradeSide = r.TradeSide;
    out.TradeQty = r.TradeQty;
    out.TradePrice = r.TradePrice;
    out.BidIndexRef = r.BidIndexRef;
    out.BidVol = r.BidVol;
    out.OfferIndexRef = r.OfferIndexRef;
    out.OfferVol = r.OfferVol;
    out.BuyTradeFlag = r.BuyTradeFlag;
    out.SellTradeFlag = r.SellTradeFlag;
    return out;
}

bool TSecuritySources::HasRealTimeItem() { return m_sec.GetHQGlobalRealTimeItem() != nullptr; }

double TSecuritySources::ItemValue(std::int32_t id) {
    const ZrPtr<quotedata::IRealTimeItem> item = m_sec.GetHQGlobalRealTimeItem();
    // The id is tested before the cast because a negative one would become a huge unsigned number:
    // -1 would turn into 4294967295. Without an item the value is 0, which callers can tell from a
    // real zero through HasRealTimeItem.
    return item && id > 0 ? item->GetDoubleDataByID(static_cast<std::uint32_t>(id)) : 0;
}

std::int32_t TSecuritySources::ConsignCountLength(std::int32_t side, double price) {
    // The data object takes the price first and the side second, the reverse of this interface.
    // Both are numbers that convert silently, so a swapped call would still compile.
    return m_sec.GetLevel2ConsignCountLength(price, side);
}

std::int32_t TSecuritySources::ConsignTotalCount(std::int32_t side, double price) {
    return m_sec.GetLevel2ConsignTotalCount(price, side);
}

TQueueOrder TSecuritySources::ConsignCountData(std::int32_t side, std::int32_t index, double price) {
    const quotedata::TZrConsignCountItem o = m_sec.GetLevel2ConsignCountData(price, side, index);
    // Filled by position: the order must stay that of TQueueOrder, which is size, change flag,
    // traded part.
    return {o.count, o.changeFlag, o.volume};
}

// The overloads without a level read level 0.
std::int32_t TSecuritySources::Length(std::int32_t id, std::int32_t level) { return m_sec.GetCycleLength(id, level); }

double TSecuritySources::Value(std::int32_t id, std::int32_t index, std::int32_t level) {
    double v = 0;
    m_sec.GetCycleData(id, index, v, level);
    return v;
}

// ---- formats ---------------------------------------------------------------------

TFormatLookup FrameFormatsOf(const ::widgets::THQBaseWidget& widget) {
    // Holds a reference to the widget, so the lookup must not outlive it. Frame and data object
    // are fetched on each call, so a later change of security is picked up without a new lookup.
    return [&widget](std::string_view name) -> const quotedata::TZrHQFormatItem* {
        auto* frame = dynamic_cast<const ::widgets::TGraphicsFrameEx*>(widget.ParentFrame());
        quotedata::IZrHQSecurityNew* data = widget.DataObject();
        return frame && data ? frame->GetFormatItem(data->GetSecurityID(), name) : nullptr;
    };
}

const quotedata::TZrHQFormatItem* TSecurityDealFormats::Item(std::string_view name) const {
    return m_formats ? m_formats(name) : nullptr;
}

// ResolveFormats uses this one name to decide whether the frame has formats for the security at
// all.
bool TSecurityDealFormats::HasPriceFormat() const { return Item("NewPrice") != nullptr; }

std::string TSecurityDealFormats::Price(double v) {
    const auto* f = Item("NewPrice");
    return f ? f->CalcAndFormat(v) : core::format::FormatFloat("0.00", v);
}

std::uint32_t TSecurityDealFormats::PriceColor(double v) {
    const auto* f = Item("NewPrice");
    // The colour depends on how the price compares with CompareValue; without a format it is
    // white.
    return f ? f->GetColor(v, CompareValue(), false) : 0xFFFFFF;
}

std::string TSecurityDealFormats::Volume(double v) {
    const auto* f = Item("ReportVolume");
    return f ? f->CalcAndFormat(v) : core::format::FormatFloat("0", v);
}

std::uint32_t TSecurityDealFormats::VolumeColor() {
    const auto* f = Item("ReportVolume");
    // Passes zeros in place of a value, so the colour is the same for every volume; AmountColor
    // does likewise.
    return f ? f->GetColor(0, 0, true) : 0xFFFFFF;
}

std::string TSecurityDealFormats::Amount(double v) {
    const auto* f = Item("Amount");
    return f ? f->CalcAndFormat(v) : core::format::FormatFloat("0", v);
}

std::uint32_t TSecurityDealFormats::AmountColor() {
    const auto* f = Item("Amount");
    return f ? f->GetColor(0, 0, true) : 0xFFFFFF;
}

double TSecurityDealFormats::CompareValue() {
    const auto* f = Item("NewPrice");
    // The format itself names the real-time value to compare with. If it names none, or there is
    // no real-time item, prices are compared with 0.
    if (!f || f->GetCompareString().empty())
        return 0;
    const ZrPtr<quotedata::IRealTimeItem> item = m_sec.GetHQGlobalRealTimeItem();
    return item ? item->GetDoubleDataByName(f->GetCompareString()) : 0;
}

std::function<std::string(double)> FrameNumberText(const ::widgets::THQBaseWidget& widget, std::string name) {
    // The name is moved into the closure, so it does not depend on the caller's string. The result
    // is never an empty function, so a queue builder given it as its minimum format will use it,
    // with plain number text where the frame has no such format.
    return [formats = FrameFormatsOf(widget), name = std::move(name)](double v) {
        const quotedata::TZrHQFormatItem* f = formats(name);
        return f ? f->CalcAndFormat(v) : core::format::FloatToStr(v);
    };
}

// ---- binding ---------------------------------------------------------------------

void TSecuritySourceBinding::Bind(const ::widgets::THQBaseWidget& widget) {
    FThread.check();
    quotedata::IZrHQSecurityNew* data = widget.DataObject();
    // Nothing to do for the same object once its sources exist, or for no object while none was
    // bound. An object of another type leaves the sources empty, so the cast is tried again on the
    // next call.
    if (data == m_bound && (m_sources || !data))
        return;
    m_bound = data;
    // The previous pair is kept for one more change, because a widget may still hold the old
    // formats pointer. While they live, their address cannot be reused, so ResolveFormats can
    // still recognise that pointer as its own.
    m_oldFormats = std::move(m_formats);
    m_oldSources = std::move(m_sources);
    if (auto* sec = dynamic_cast<quotedata::TZrHQNewSecurity*>(data))
        m_sources = std::make_unique<TSecuritySources>(*sec);
}

IDealFormats* TSecuritySourceBinding::ResolveFormats(const ::widgets::THQBaseWidget& widget, IDealFormats* current) {
    // Formats supplied from elsewhere are kept as they are. A pointer to the binding's own current
    // or previous formats is resolved again, since the data object may have changed.
    if (current && current != m_formats.get() && current != m_oldFormats.get())
        return current;
    Bind(widget);
    if (!m_sources)
        return nullptr;
    // Bind empties m_formats when it replaces the sources, so formats are created here for the new
    // security on first use.
    if (!m_formats)
        m_formats = std::make_unique<TSecurityDealFormats>(m_sources->Security(), FrameFormatsOf(widget));
    // A frame without formats for the market leaves the widget its own texts
    // and scheme colours.
    return m_formats->HasPriceFormat() ? m_formats.get() : nullptr;
}

}  // namespace quotes::widgets
