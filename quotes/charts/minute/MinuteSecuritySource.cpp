/*
 * Answers the chart's data questions from one bound quote object and a set of look-up hooks.
 * Series are kept per item and day until Prepare drops one or Reset drops them all, while day
 * records and global values are read from the object at each call. BindFrameSecuritySource makes
 * the source, fills its hooks once and binds it again when the widget's data object changes.
 */
#include "quotes/charts/minute/MinuteSecuritySource.h"

#include "core/addin/ZrAddInBase.h"
#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "quotedata/IReferenceData.h"
#include "quotedata/uZrGlobalRealTimeData.h"
#include "quotedata/uZrHQSecurityNew.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/frame/HQBaseWidget.h"

namespace quotes::charts {

void TMinuteSecuritySource::Bind(quotedata::TZrHQNewSecurity* ASecurity) {
    FThread.check();
    m_sec = ASecurity;
    // The kept series are keyed by item and day without the security, so those of the former
    // object would otherwise be served for the new one.
    Reset();
}

std::string TMinuteSecuritySource::SecurityID() { return m_sec ? m_sec->GetSecurityID() : std::string(); }

std::string TMinuteSecuritySource::SecurityName() {
    const std::string code = SecurityID();
    const std::string name = NameOf && !code.empty() ? NameOf(code) : std::string();
    return name.empty() ? code : name;
}

std::string TMinuteSecuritySource::HQType() { return HQTypeOf ? HQTypeOf(SecurityID()) : std::string(); }

std::string TMinuteSecuritySource::StockTypeVariable(std::string_view AName) {
    return VariableOf ? VariableOf(SecurityID(), AName) : std::string();
}

bool TMinuteSecuritySource::OwnSessions(TDateTime& AStart, TDateTime& AEnd) {
    // Without the hook both times stay untouched; BindFrameSecuritySource does not set it, so a
    // caller that needs own sessions must.
    return SessionsOf && SessionsOf(SecurityID(), AStart, AEnd);
}

int TMinuteSecuritySource::RealTimeLength() { return m_sec ? m_sec->GetCycleRealTimeLength() : 0; }

void TMinuteSecuritySource::Prepare(std::int32_t AItem, int ADay) {
    if (!m_sec || ADay < 0)
        return;
    // A day travels as its index counted back from the latest day.
    m_sec->Prepare(AItem, 0, -1, {}, ADay);
    // Drops only this item and day, so the next Series call reads the object again and other
    // series stay.
    m_series.erase({AItem, ADay});
}

std::span<const double> TMinuteSecuritySource::Series(std::int32_t AItem, int ADay) {
    if (!m_sec || ADay < 0)
        return {};
    auto it = m_series.find({AItem, ADay});
    // An empty series is kept too and stays empty until Prepare or Reset. The returned span points
    // into the map's vector: adding other keys does not move it, but Prepare for the same key,
    // Reset or Bind ends it.
    if (it == m_series.end())
        it = m_series.emplace(std::pair{AItem, ADay}, m_sec->GetCycleArrayPtr(AItem, ADay)).first;
    return it->second;
}

TMinuteDayRecord TMinuteSecuritySource::DayRecord(int ADay) {
    if (!m_sec || ADay < 0)
        return {};
    const hqcalc::TZrRealTimeQuote q = m_sec->GetMultiData(ADay);
    return {q.PrevClose, q.TodayHigh, q.TodayLow, m_sec->GetMultiDataDate(ADay)};
}

std::optional<TMinuteGlobalQuote> TMinuteSecuritySource::Global() {
    ZrPtr<quotedata::IRealTimeItem> item = m_sec ? m_sec->GetHQGlobalRealTimeItem() : nullptr;
    // No value differs from zeros here: ScaleMinuteDays then keeps its start values and takes the
    // reference from the days alone.
    if (!item)
        return std::nullopt;
    TMinuteGlobalQuote g;
    g.PrevClose = item->GetDoubleDataByName("PrevClose");
    g.TodayHigh = item->GetDoubleDataByName("TodayHigh");
    g.TodayLow = item->GetDoubleDataByName("TodayLow");
    g.PrevPosition = item->GetDoubleDataByName("PrevPosition");
    g.SuspensionMinutes = item->GetDoubleSpecialDataByID(1);
    g.CapitalStock = item->GetDoubleDataByName("CapitalStock");
    g.TradeDate = item->GetDoubleDataByID(1);
    return g;
}

ZrPtr<IZrCache> MinuteAppCache() {
    const ZrPtr<TZrUserAddInBase>& addIn = GlobalAddIn();
    const ZrPtr<IZrContext> context = addIn ? addIn->GetContext() : nullptr;
    return context ? context->GetCache() : nullptr;
}

bool BindFrameSecuritySource(widgets::THQBaseWidget& AWidget, std::unique_ptr<TMinuteSecuritySource>& ASource) {
    auto* sec = dynamic_cast<quotedata::TZrHQNewSecurity*>(AWidget.DataObject());
    if (!sec)
        return false;
    if (!ASource) {
        ASource = std::make_unique<TMinuteSecuritySource>();
        // The hooks keep this plain pointer, so the widget must outlive the source.
        widgets::THQBaseWidget* w = &AWidget;
        // Asked of the frame the widget is in when they are needed.
        ASource->NameOf = [w](const std::string& code) {
            const ZrPtr<IZrSecurity> s = w->ParentFrame() ? w->ParentFrame()->GetSecurityByCode(code) : nullptr;
            return s ? s->GetStockName() : std::string();
        };
        ASource->HQTypeOf = [w](const std::string& code) {
            return w->ParentFrame() ? w->ParentFrame()->GetHQTypeOfCode(code) : std::string();
        };
        ASource->VariableOf = [](const std::string& code, std::string_view name) {
            const ZrPtr<quotedata::IZrStockTypeVariable> v =
                zrCacheGet<quotedata::IZrStockTypeVariable>(MinuteAppCache().get(), "IZrStockTypeVariable");
            return v ? v->GetVaiableByStockType(code, std::string(name)) : std::string();
        };
    }
    // Bind forgets the series, so binding an unchanged object again would throw away copies still
    // in use.
    if (ASource->Bound() != sec)
        ASource->Bind(sec);
    return true;
}

}  // namespace quotes::charts
