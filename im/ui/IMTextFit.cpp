#include "im/ui/IMTextFit.h"

#include <algorithm>

namespace im::ui {

int FirstTrue(int ALow, int AHigh, const std::function<bool(int)>& ATest) {
    int lo = ALow, hi = AHigh + 1;  // the answer lies in [lo, hi]
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (ATest(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

TUtf8Prefixes::TUtf8Prefixes(std::string_view AText) : FText(AText) {
    FEnds.push_back(0);
    for (std::size_t i = 0; i < AText.size(); ++i)
        if ((static_cast<unsigned char>(AText[i]) & 0xC0) != 0x80 && i > 0)
            FEnds.push_back(i);
    if (!AText.empty())
        FEnds.push_back(AText.size());
}

std::string_view TUtf8Prefixes::Prefix(int ACount) const {
    return FText.substr(0, FEnds[static_cast<std::size_t>(std::clamp(ACount, 0, Count()))]);
}

std::string PrefixBelow(std::string_view AText, int AAvailable, const TTextWidth& AWidth) {
    const TUtf8Prefixes p(AText);
    const int tooWide = FirstTrue(1, p.Count(), [&](int n) { return AWidth(p.Prefix(n)) >= AAvailable; });
    return std::string(p.Prefix(tooWide - 1));
}

}  // namespace im::ui
