#include "im/transfer/uIMFileRateMeter.h"

#include "core/format/ZrFormat.h"

#include <cmath>
#include <cstdio>

namespace im {

namespace ratemeter {

// "#,##0" then the given decimals.
std::string grouped(double AValue, int ADecimals) {
    std::string s = core::format::FormatFixed(AValue < 0 ? 0.0 : AValue, ADecimals);
    const std::size_t dot = s.find('.');
    std::string whole = s.substr(0, dot), rest = dot == std::string::npos ? "" : s.substr(dot);
    for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3)
        whole.insert(static_cast<std::size_t>(i), ",");
    return whole + rest;
}

}  // namespace ratemeter

void TIMFileRateMeter::BeginWork(std::int64_t ANowMs) {
    FWorking = true;
    FLastTime = ANowMs;
    FLastSize = 0;
}

void TIMFileRateMeter::UpdateFileRate(std::uint64_t ABytes, std::int64_t ANowMs) {
    if (ANowMs - FLastTime < kMinGapMs)
        return;
    const double kb = static_cast<double>(ABytes) / 1024.0;
    FCurrentRate = (kb - FLastSize) * 1000.0 / static_cast<double>(ANowMs - FLastTime);
    FLastTime = ANowMs;
    FLastSize = kb;
    if (OnUpdateRate)
        OnUpdateRate(FCurrentRate);
}

void TIMFileRateMeter::Tick(std::int64_t ANowMs) {
    if (!FWorking || ANowMs - FLastTime <= kStallMs)
        return;
    FCurrentRate = 0;
    if (OnUpdateRate)
        OnUpdateRate(0);
}

std::string RateText(double ARate) { return ratemeter::grouped(ARate, 1) + "KB/s"; }

std::uint32_t RateColour(double ARate) {
    if (ARate < 10)
        return 0x0000FF;
    if (ARate > 80)
        return 0xFF0000;
    return 0;
}

std::string SizeText(std::uint64_t ABytes, std::uint64_t ASize) {
    return ratemeter::grouped(static_cast<double>(ABytes) / 1048576.0, 3) + "M / " +
           ratemeter::grouped(static_cast<double>(ASize) / 1048576.0, 3) + "M";
}

}  // namespace im
