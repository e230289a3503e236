#pragma once

// What the trade lists read from their security's data object: numbered
// series of doubles. The page frame adapts its data object to this; tests
// hand in plain vectors.

#include <cstdint>
#include <string>

namespace quotes::widgets {

// Series of the day's trades.
enum TDealSeries : std::int32_t {
    kSeriesTime = 214,
    kSeriesPrice = 215,
    kSeriesVolume = 216,
    kSeriesAmount = 217,
    kSeriesSide = 218,
    kSeriesDayCount = 219,  // its length is the counted list's length
    kSeriesDealCount = 220,
    kSeriesPositionChange = 265,
};

// Series of the tick history.
enum TTickSeries : std::int32_t {
    kTickTime = 222,
    kTickPrice = 223,
    kTickVolume = 224,
    kTickSide = 226,
    kTickCount = 228,
    kTickPositionChange = 266,
};

// Series of the per-order trades (the list) and of the trades behind a
// per-minute summary (the summary list; its times are HHMMSS x 100).
enum TPartDealSeries : std::int32_t {
    kPartSummaryTime = 229,
    kPartSummarySeq = 230,
    kPartSummaryPrice = 231,
    kPartSummaryMove = 232,
    kPartSummaryVolume = 233,
    kPartSummaryCount = 234,
    kPartTime = 235,
    kPartSeq = 236,
    kPartPrice = 237,
    kPartMove = 238,
    kPartVolume = 239,
    kPartCount = 240,
};

class IDealSeriesSource {
public:
    virtual ~IDealSeriesSource() = default;
    // Makes a series ready before it is read.
    virtual void Prepare(std::int32_t id) = 0;
    virtual std::int32_t Length(std::int32_t id) = 0;
    // 0 outside the series.
    virtual double Value(std::int32_t id, std::int32_t index) = 0;
};

// The shown texts and colours of prices, volumes and amounts; the page frame
// fills it from its format manager for the security's market.
class IDealFormats {
public:
    virtual ~IDealFormats() = default;
    virtual std::string Price(double v) = 0;
    virtual std::uint32_t PriceColor(double v) = 0;
    virtual std::string Volume(double v) = 0;
    virtual std::uint32_t VolumeColor() = 0;
    virtual std::string Amount(double v) = 0;
    virtual std::uint32_t AmountColor() = 0;
    // The price format's compare value (the previous close, say); 0 when none.
    virtual double CompareValue() = 0;
};

}  // namespace quotes::widgets
