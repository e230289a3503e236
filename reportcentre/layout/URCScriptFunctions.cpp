#include "reportcentre/layout/URCScriptFunctions.h"

#include <array>
#include <cstdio>

#include "core/datetime/ServerClock.h"
#include "platform/text/Text.h"

namespace reportcentre::layout {

namespace {

constexpr std::array<std::uint32_t, 12> kChartColors = {0x0000FF, 0x008000, 0xFF0000, 0x00FFFF, 0x808080, 0xFF00FF,
                                                        0x808000, 0x800000, 0x000080, 0x008080, 0x800080, 0x000000};

std::string SafeSub(std::string_view AText, std::size_t APos, std::size_t ACount) {
    return APos < AText.size() ? std::string(AText.substr(APos, ACount)) : std::string();
}

int DatePart(std::string_view AStr, const std::string& AFormat, std::string_view AToken) {
    const std::size_t at = AFormat.find(AToken);
    if (at == std::string::npos)
        return 0;
    int v = 0;
    for (char c : SafeSub(AStr, at, AToken.size())) {
        if (c < '0' || c > '9')
            return 0;
        v = v * 10 + (c - '0');
    }
    return v;
}

std::string Padded(int AValue, int AWidth) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", AWidth, AValue);
    return buf;
}

}  // namespace

std::uint32_t GetChartColors(int AIndex) {
    if (AIndex < 0 || AIndex >= static_cast<int>(kChartColors.size()))
        return kChartColors[0];
    return kChartColors[static_cast<std::size_t>(AIndex)];
}

std::string ConvertChar8DateToString(std::string_view AValue) {
    return SafeSub(AValue, 0, 4) + "-" + SafeSub(AValue, 4, 2) + "-" + SafeSub(AValue, 6, 2);
}

std::string ToPelmoStr(std::string_view AValue) {
    std::string text;
    text.reserve(AValue.size() + 2);
    text += '[';
    text += AValue;
    text += ']';
    return text;
}

std::chrono::system_clock::time_point GetDefTradeDate(std::chrono::system_clock::time_point ANow) {
    using namespace std::chrono;
    const weekday day{floor<days>(core::ServerTime(ANow))};
    if (day == Saturday)
        return ANow - days(1);
    if (day == Sunday)
        return ANow - days(2);
    return ANow;
}

std::string FormatDateString(std::string_view AStr, std::string_view AInputFormat, std::string_view AOutputFormat) {
    const std::string in = platform::text::asciiUpper(AInputFormat);
    int year = DatePart(AStr, in, "YYYY");
    if (in.find("YYYY") == std::string::npos && in.find("YY") != std::string::npos)
        year = 2000 + DatePart(AStr, in, "YY");
    const int month = DatePart(AStr, in, "MM");
    const int day = DatePart(AStr, in, "DD");
    std::string out = AOutputFormat.empty() ? std::string("YYYYMMDD") : std::string(AOutputFormat);
    std::string result;
    for (std::size_t i = 0; i < out.size();) {
        const std::string rest = platform::text::asciiUpper(std::string_view(out).substr(i, 4));
        if (rest.starts_with("YYYY")) {
            result += Padded(year, 4);
            i += 4;
        } else if (rest.starts_with("YY")) {
            result += Padded(year % 100, 2);
            i += 2;
        } else if (rest.starts_with("MM")) {
            result += Padded(month, 2);
            i += 2;
        } else if (rest.starts_with("DD")) {
            result += Padded(day, 2);
            i += 2;
        } else {
            result += out[i++];
        }
    }
    return result;
}

}  // namespace reportcentre::layout
