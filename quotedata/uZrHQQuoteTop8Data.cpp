#include "quotedata/uZrHQQuoteTop8Data.h"

#include "platform/text/Text.h"

namespace quotedata {

std::int32_t TZrHQQuoteTop8DataImpl::GetListCount() { return static_cast<std::int32_t>(FSectorChartData->size()); }

std::int32_t TZrHQQuoteTop8DataImpl::GetCount(std::int32_t AListIndex) {
    FThread.check();
    if (AListIndex < 0 || AListIndex >= GetListCount())
        return 0;
    return static_cast<std::int32_t>((*FSectorChartData)[static_cast<std::size_t>(AListIndex)].Items.size());
}

bool TZrHQQuoteTop8DataImpl::GetIndexValue(std::int32_t AListIndex, std::int32_t AIndex, TTop8Value& AValue,
                                           std::int32_t AFieldId) {
    FThread.check();
    if (AIndex < 0 || AIndex >= GetCount(AListIndex))
        return false;
    const hqcalc::TChartItem& item =
        (*FSectorChartData)[static_cast<std::size_t>(AListIndex)].Items[static_cast<std::size_t>(AIndex)];
    switch (AFieldId) {
        case kTop8NewPrice:
            AValue = item.newValue;
            return true;
        case kTop8PrevClose:
            AValue = item.preValue;
            return true;
        case kTop8Value:
            AValue = item.Value;
            return true;
        case kTop8ZelmCode:
            // A code field holds at most 30 characters.
            AValue = platform::text::truncateCp936(item.zelmcode, hqcalc::kZelmCodeSize);
            return true;
        default:
            return false;
    }
}

void TZrHQQuoteTop8DataImpl::FillData(const TSectorChartData& AData) {
    FThread.check();
    FSectorChartData = std::make_shared<const TSectorChartData>(AData);
    // The handler may replace itself; it runs from a copy.
    if (std::function<void()> handler = OnTop8DataUpdate)
        handler();
}

}  // namespace quotedata
