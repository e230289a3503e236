#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Fitting a text to a width in few measurements. A prefix is never narrower
// than a shorter one, so the place where a text stops fitting is found by
// halving: about log2 of its length in measurements, never one for each
// character dropped (a received text may be tens of thousands long, and a
// list paints one per row).
namespace im::ui {

// The advance width of a text in the current font.
using TTextWidth = std::function<int(std::string_view)>;

// The smallest n in [ALow, AHigh] for which ATest holds, ATest being false
// below some n and true from there on; AHigh + 1 when it holds nowhere.
int FirstTrue(int ALow, int AHigh, const std::function<bool(int)>& ATest);

// A UTF-8 text's prefixes by their count of characters (code points).
class TUtf8Prefixes {
public:
    explicit TUtf8Prefixes(std::string_view AText);
    int Count() const { return static_cast<int>(FEnds.size()) - 1; }
    // The first ACount characters (clamped to the text).
    std::string_view Prefix(int ACount) const;

private:
    std::string_view FText;
    std::vector<std::size_t> FEnds;  // the byte end of each prefix, 0 first
};

// The longest prefix narrower than AAvailable; "" when not even one
// character is.
std::string PrefixBelow(std::string_view AText, int AAvailable, const TTextWidth& AWidth);

}  // namespace im::ui
