/*
 * Sums a growing tick series into one record per shown price. Collect remembers how many ticks it
 * has counted and the time of the last one, so a repeated call adds only the new tail. m_index
 * holds positions in m_items, which therefore must keep its order; Rows sorts a copy.
 */
#include "quotes/widgets/DealPriceDistribution.h"
#include "core/format/ZrFormat.h"

#include <algorithm>
#include <cmath>

namespace quotes::widgets {

TDealPriceDistribution::TDealPriceDistribution(TPriceFormatter format) : m_format(std::move(format)) {}

void TDealPriceDistribution::Clear() {
    // The bar scale is left alone, so a restart inside Collect never shrinks it; only Reset does.
    m_items.clear();
    m_index.clear();
    iLastDataLen = 0;
    FLastDataTime = 0;
}

void TDealPriceDistribution::Reset() {
    Clear();
    m_DrawBase = 0;
}

bool TDealPriceDistribution::Collect(std::span<const TDistributionTick> ticks) {
    const std::size_t L = ticks.size();
    if (m_items.size() > L || iLastDataLen > L)
        Clear();
    if (L == 0)
        return false;
    // The length check above keeps this index in range. With 3 ticks counted, ticks[2] must still
    // carry the remembered time, or counting starts over.
    if (iLastDataLen > 0 && ticks[iLastDataLen - 1].time != FLastDataTime)
        Clear();
    const bool changed = iLastDataLen < L;
    for (std::size_t i = iLastDataLen; i < L; ++i) {
        const TDistributionTick& t = ticks[i];
        const std::string key = m_format ? m_format(t.price) : core::format::FormatFixed(t.price, 6);
        // The size taken here is the position the push_back below fills.
        auto [it, inserted] = m_index.try_emplace(key, m_items.size());
        if (inserted)
            m_items.push_back(TDealPriceDataItem{.Price = t.price});
        TDealPriceDataItem& rec = m_items[it->second];
        rec.TotalVolume += t.volume;
        // Other side flags count towards the total only.
        if (t.flag == 0)
            rec.OuterVolume += t.volume;
        if (t.flag == 1)
            rec.InnerVolume += t.volume;
        m_DrawBase = std::max({m_DrawBase, rec.InnerVolume, rec.OuterVolume});
        FLastDataTime = t.time;
    }
    iLastDataLen = L;
    return changed;
}

std::vector<TDealPriceDataItem> TDealPriceDistribution::Rows() const {
    std::vector<TDealPriceDataItem> rows = m_items;
    // By price, not by its text: 10.20 stands above 9.80.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const TDealPriceDataItem& a, const TDealPriceDataItem& b) { return a.Price > b.Price; });
    return rows;
}

double BuyRatio(const TDealPriceDataItem& item) {
    // Ticks with other flags swell the total, so the buy and sell shares need not add up to 100.
    return item.TotalVolume > 0 ? item.OuterVolume / item.TotalVolume * 100 : 0;
}

int DistributionBarLength(double volume, double drawBase, int halfWidth) {
    if (drawBase <= 0 || volume <= 0)
        return 0;
    // With a base of 1000 and a half width of 40, volume 50 gives 2, 15 gives 0.6 and so 2, and 5
    // gives 0.2 and so 1.
    const double exact = volume / drawBase * halfWidth;
    const int len = static_cast<int>(std::trunc(exact));
    if (len != 0)
        return len;
    return exact >= 0.5 ? 2 : 1;
}

}  // namespace quotes::widgets
