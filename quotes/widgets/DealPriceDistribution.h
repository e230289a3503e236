#pragma once

// The volume-per-price aggregation of the price-volume distribution:
// cumulative over the day's tick series, one record per shown price, rows
// ordered by price from the highest down. Qt-free.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace quotes::widgets {

struct TDealPriceDataItem {
    double Price = 0;
    double OuterVolume = 0;  // buyer-initiated
    double InnerVolume = 0;  // seller-initiated
    double TotalVolume = 0;
    double Spare = 0;
};

// One tick of the history series (222 time, 223 price, 224 volume, 226 side).
struct TDistributionTick {
    std::int32_t time = 0;
    double price = 0;
    double volume = 0;
    std::int32_t flag = 0;
};

class TDealPriceDistribution {
public:
    // Prices that format to one text share a row.
    using TPriceFormatter = std::function<std::string(double)>;
    explicit TDealPriceDistribution(TPriceFormatter format);

    // Folds the series in: only ticks past those already counted, unless the
    // series shrank or its last counted tick no longer matches, which
    // restarts from the first tick. True when new ticks were counted.
    bool Collect(std::span<const TDistributionTick> ticks);
    // Forgets everything, the bar scale too (a code change).
    void Reset();

    // The records, highest price first.
    std::vector<TDealPriceDataItem> Rows() const;
    std::size_t Count() const { return m_items.size(); }
    // The largest outer or inner volume at one price since the last Reset.
    double DrawBase() const { return m_DrawBase; }

private:
    void Clear();

    TPriceFormatter m_format;
    std::vector<TDealPriceDataItem> m_items;
    std::unordered_map<std::string, std::size_t> m_index;
    std::size_t iLastDataLen = 0;
    std::int32_t FLastDataTime = 0;
    double m_DrawBase = 0;
};

// Outer volume as a percentage of the total; 0 for a zero total.
double BuyRatio(const TDealPriceDataItem& item);

// The length of one side of a bar cell: a scaled length below one pixel
// still shows, 2 pixels from half a pixel on, else 1 when above 0.
int DistributionBarLength(double volume, double drawBase, int halfWidth);

}  // namespace quotes::widgets
