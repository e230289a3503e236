/*
 * Turns a bar index and a plain input record into the coloured text pieces of the info line.
 * BuildKLineInfoPieces puts the name, cycle and adjustment first, using CycleName, and then adds
 * one piece per usable average, labelled through MATypeName.
 */
#include "quotes/charts/KLineInfoLine.h"

#include "core/format/ZrFormat.h"

namespace quotes::charts {

std::string CycleName(int cycle) {
    switch (cycle) {
        case 1120:
            return "日线";
        case 1121:
            return "周线";
        case 1122:
            return "月线";
        case 1123:
            return "年线";
        case 1124:
            return "1分钟线";
        case 1125:
            return "5分钟线";
        case 1126:
            return "15分钟线";
        case 1127:
            return "30分钟线";
        case 1128:
            return "60分钟线";
        default:
            return {};
    }
}

std::string MATypeName(std::uint32_t type) {
    switch (type) {
        case 1130:
            return "PMA";
        case 1131:
            return "EXPMA";
        case 1132:
            return "HMA";
        case 1133:
            return "LMA";
        default:
            return "UNKNOWN";
    }
}

// The first three pieces are always there, even if their text is empty or a blank; a null Lines or
// a negative bar ends the list after them.
std::vector<TInfoPiece> BuildKLineInfoPieces(const TInfoLineInput& in, int bar) {
    using C = TInfoPiece::TColor;
    std::vector<TInfoPiece> pieces;
    pieces.push_back({in.SecurityName, C::SchemeText});
    pieces.push_back({CycleName(in.Cycle), C::Red});
    pieces.push_back({in.Authority == 1 ? "向后复权 " : in.Authority == 2 ? "向前复权 " : " ", C::Red});
    if (in.Lines == nullptr || bar < 0)
        return pieces;
    bool first = true;
    for (int i = 0; i < kMALineCount; ++i) {
        const TMALine& line = (*in.Lines)[static_cast<std::size_t>(i)];
        const std::span<const double> values = in.Values[static_cast<std::size_t>(i)];
        // The average exists from bar period - 1 on.
        if (!line.Visible || line.Period - 1 < 0 || line.Period - 1 > bar ||
            static_cast<std::size_t>(bar) >= values.size())
            continue;
        // The blank goes before every shown line but the first, so hidden lines leave no double
        // gaps.
        if (!first)
            pieces.push_back({" ", C::SchemeText});
        first = false;
        // The type name becomes part of the format string, so it must not contain a percent sign.
        // Period 5 and value 12.34 give "PMA5:12.340".
        pieces.push_back({core::format::Format(MATypeName(line.MAType) + "%d:%.3f",
                                               {line.Period, values[static_cast<std::size_t>(bar)]}),
                          C::MALine, i});
    }
    return pieces;
}

}  // namespace quotes::charts
