#pragma once

// The content of the K-line's one-line data window: for one bar, the pieces
// (label and value texts with their colours) that the "ShowItemConfig"
// layout text asks for, and their picture. Keys match the configuration as
// substrings without regard to case, as stored layouts rely on
// ("changehand" also shows "change"). Not synchronised: one thread at a time,
// its chart's.

#include "platform/gfx/Canvas.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quotes::charts {
class IKLineDataSource;
}

namespace quotes::charts::lines {

// The market's quote column formats (the quote layer's format manager
// behind it): a value's text, and the column's colour of a value against a
// reference.
class IKLineInfoFormats {
public:
    virtual ~IKLineInfoFormats() = default;
    virtual std::string Format(std::string_view column, double value) = 0;
    virtual gfx::Color ValueColor(std::string_view column, double value, double reference) = 0;
    // Whether the market's "NewPrice" column compares with "PrevSettle".
    virtual bool NewPriceComparesWithPrevSettle() = 0;
};

struct TInfoPiece {
    std::string Name;      // the internal label
    std::string Value;     // the text drawn
    std::string ColorKey;  // a scheme key; empty: Color
    gfx::Color Color = 0;
};

inline constexpr std::string_view kDefaultShowItemConfig =
    "date,close,change,open,high,low,average,fluc,volume,changehand,amount";

class TKLineInfoItems {
public:
    const std::string& ShowItemConfig() const { return FShowItemConfig; }
    // "all" gives the default list, "null" an empty one; other texts are kept.
    void SetShowItemConfig(std::string_view v);
    bool Shows(std::string_view key) const;

    // Rebuilds the pieces for bar nCycle (-1 or past the end: the last bar).
    // False, keeping the old pieces, when there is no such bar or a basic
    // item holds no value for it yet.
    bool UpdateInfoText(IKLineDataSource& src, IKLineInfoFormats& fmt, std::int32_t nCycleType, int nCycle);
    void Clear() { m_TextList.clear(); }
    // A list built elsewhere (a variant's own item list).
    void SetPieces(std::vector<TInfoPiece> v) { m_TextList = std::move(v); }
    // The "zelmcode" piece's text for a code ("600000[name] "), none to leave
    // it out; unset, the source's code and name.
    std::function<std::optional<std::string>(const std::string& code)> SecurityTitle;
    const std::vector<TInfoPiece>& Pieces() const { return m_TextList; }

private:
    std::string FShowItemConfig{kDefaultShowItemConfig};
    std::vector<TInfoPiece> m_TextList;
};

// The strip: border and background, then the pieces left to right at
// (x + 3, 4), each advancing by its width + 3. colorOf resolves a scheme key.
void PaintKLineInfo(gfx::Canvas& dc, const gfx::Rect& rc, const std::vector<TInfoPiece>& pieces,
                    const std::function<gfx::Color(const char* key)>& colorOf, const gfx::Font* font = nullptr);

}  // namespace quotes::charts::lines
