#pragma once

// Painting the intraday chart's plot without the widget: which side texts
// each day's renderers write, the lines of a day, the grid, texts and lines
// of every shown day with the suspension mark, and the pieces of the
// information row above the plot. Format items come by name from the
// caller; colours are the scheme's at paint time. Not synchronised: plain
// values, one thread at a time.

#include "platform/gfx/Canvas.h"
#include "quotes/charts/minute/MinuteDays.h"
#include "quotes/charts/minute/MinuteScaling.h"
#include "widgets/chart/ChartLines.h"
#include "widgets/indicators/UIndexLines.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quotedata {
class TZrHQFormatItem;
}

namespace widgets {
class TColorMgrEx;
}

namespace quotes::charts {

// The side texts of one day's four renderers.
struct TMinuteTextFlags {
    bool PriceLeft = false, PriceRight = false;
    bool VolumeLeft = false, VolumeRight = false;
    bool PositionLeft = false, PositionRight = false;
    bool VolumeAsPositionLeft = false, VolumeAsPositionRight = false;
};
// Without day 0's previous close (APrevClose0 <= 0) no side texts; with
// open interest its texts take the lower area's right side; without data
// the price texts and the lower area's left texts go.
TMinuteTextFlags MinuteDayTextFlags(const TMinuteDaySlot& ASlot, double APrevClose0, bool AShowPosition,
                                    bool ACleanData);

struct TMinuteLineSwitches {
    bool ShowAvgLine = true;
    bool ShowVolumeOrAmount = true;
    bool ShowLingXian = false;
    bool ShowPosition = false;
    bool ShowLeadIndexLine = false;
    bool ShowFuturePrice = false;
    int AveragePenWidth = 1;
};

// The seven lines of one day, in their drawing order 8, 5, 2, 11, 1, 9, 10.
class TMinuteDayLines {
public:
    explicit TMinuteDayLines(const widgets::TColorMgrEx* AScheme);

    // The day's points, and its maps, which the lines keep pointing to.
    void Fill(TMinuteDayGlyph& AGlyph, const TMinuteLineSwitches& ASwitches, const gfx::Pen& APricePen);
    void Draw(gfx::Canvas& ADC);

    widgets::TIndexBarLine Bars{nullptr};     // 8
    widgets::TVolumeLine Volume{nullptr};     // 5
    widgets::TMinuteLine Average{nullptr};    // 2
    widgets::TMinuteLine LeadIndex{nullptr};  // 11, zero points skipped
    widgets::TMinuteLine Price{nullptr};      // 1
    widgets::TMinuteLine Position{nullptr};   // 9
    widgets::TMinuteLine Settle{nullptr};     // 10, zero points skipped

private:
    const widgets::TColorMgrEx* m_scheme;
};

using TFormatLookup = std::function<const quotedata::TZrHQFormatItem*(std::string_view AName)>;

struct TMinutePaintState {
    bool ShowPosition = false;
    bool ShowVolume = true;
    bool CleanData = false;
    double PrevClose0 = 0;  // day 0's previous close
    double NewPrice = 0;
    int FontId = 7;
    int MinIndent = 30;
    // The grid's and the outline's pens over the scheme's (variants).
    std::optional<gfx::Pen> GridPen;
    std::optional<gfx::Pen> BorderPen;
};

// Grid, side texts, suspension mark and lines of every shown day.
void PaintMinuteDays(gfx::Canvas& ADC, const widgets::TColorMgrEx* AScheme, const TScaleInfoList* AList,
                     const TMinuteScaleResult& AScale, std::span<TMinuteDayLines* const> ALines,
                     std::span<const TMinuteDaySlot> ASlots, const TMinutePaintState& AState,
                     const TFormatLookup& AFormats);

// "停牌" centred in the two halves of the rectangle on the background.
void DrawSuspension(gfx::Canvas& ADC, const widgets::TColorMgrEx* AScheme, const gfx::Rect& ARect);

// One piece of the information row.
enum class TInfoColour { Title, Time, VolumeValue, Pink, AgainstPrevClose, AgainstZero, FormatDefault };
struct TMinuteInfoPiece {
    std::string Text;        // a label or the time; empty for a value
    std::string FormatName;  // a value formatted by this item
    double Value = 0;
    TInfoColour Colour = TInfoColour::Title;
    std::string Suffix;  // written after the value
    // The value's multiplier when the market has no such format (the
    // formats turn fractions into percentages themselves).
    double FallbackScale = 1;
};

struct TMinuteInfoValues {
    double Price = 0;          // 201
    double Change = 0;         // 205
    double ChangePercent = 0;  // 206
    double Average = 0;        // 204
    double Volume = 0;         // 203
    double Amount = 0;         // 202
    double LeadIndex = 0;      // 272
    double Position = 0;       // 267
    double PositionInc = 0;    // 268
    double Settle = 0;         // 273
};

struct TMinuteInfoSwitches {
    bool ShowAvgLine = true;
    bool ShowVolumeOrAmount = true;
    bool ShowVolume = true;
    bool ShowLeadIndexLine = false;
    bool ShowPosition = false;
};

// The point whose values the row shows: a point before or past the day's
// data is its last one (-1 for a day without data).
int MinuteInfoPoint(int ACycle, int APoints);
// The row: name (not for "CFE" codes), the time when there is data, then
// labelled values (short labels for "CFE" codes).
std::vector<TMinuteInfoPiece> BuildMinuteInfoRow(std::string_view ACode, std::string_view AName, bool AHasData,
                                                 const std::string& ATime, const TMinuteInfoValues& AValues,
                                                 const TMinuteInfoSwitches& ASwitches);
// "CFE" codes show no trade date.
bool MinuteShowsTradeDate(std::string_view ACode);

}  // namespace quotes::charts
