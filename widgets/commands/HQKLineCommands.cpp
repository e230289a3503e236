/*
 * Turns the parameters of chart commands into property writes and calls on a K-line chart, and
 * builds the information page's address. Most switches map a fixed text to a number and write it
 * through SetChartProp to a published property found by name; the indicator commands work on the
 * container's panes instead. Parameter conversions fall back to a default, while an unknown switch
 * text answers false and leaves the chart untouched.
 */
#include "widgets/commands/HQKLineCommands.h"

#include <cmath>
#include <limits>

#include "core/format/ZrFormat.h"
#include "core/rtti/PublishedClass.h"
#include "platform/http/Http.h"
#include "platform/text/Text.h"
#include "quotedata/indicators/IndicaNameTables.h"
#include "widgets/commands/HQChartIntf.h"

namespace widgets {

namespace {

void SetChartProp(IKLineChart& AChart, const char* AName, std::int64_t AValue) {
    core::rtti::PublishedClasses().SetProp(AChart.Published(), AName, core::rtti::TPropValue(AValue));
}

// The volume and the amount panes: the panes that stay at the end.
bool IsVolumeOrAmount(std::int32_t AType) { return AType == 1 || AType == 34; }

// The search resumes behind the inserted text, so a replacement that contains AFrom is not
// replaced again. AFrom must not be empty: an empty text matches everywhere and the loop would not
// end.
void ReplaceAll(std::string& AText, const std::string& AFrom, const std::string& ATo) {
    for (std::size_t pos = AText.find(AFrom); pos != std::string::npos; pos = AText.find(AFrom, pos + ATo.size()))
        AText.replace(pos, AFrom.size(), ATo);
}

}  // namespace

std::int32_t TransCycleType(const std::string& ACycleType) {
    static const std::pair<const char*, std::int32_t> kCycles[] = {
        {"1MIN", 1124}, {"5MIN", 1125}, {"15MIN", 1126}, {"30MIN", 1127}, {"60MIN", 1128},
        {"DAY", 1120},  {"WEEK", 1121}, {"MONTH", 1122}, {"YEAR", 1123},
    };
    for (const auto& [name, code] : kCycles)
        if (ACycleType == name)
            return code;
    return kCycleDay;
}

std::string VariantText(const ZrVariant& AValue) {
    struct Visit {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(std::int64_t v) const { return std::to_string(v); }
        std::string operator()(double v) const {
            std::string s = core::format::FormatFixed(v, 6);  // six decimals, the point a '.'
            // Without a point the text is kept whole, since trimming zeros would turn "100" into
            // "1".
            if (s.find('.') == std::string::npos)
                return s;
            // "2.500000" becomes "2.5"; "3.000000" becomes "3." and then loses the point too.
            s.erase(s.find_last_not_of('0') + 1);
            if (!s.empty() && s.back() == '.')
                s.pop_back();
            return s;
        }
        std::string operator()(bool v) const { return v ? "True" : "False"; }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(Visit{}, AValue);
}

std::int32_t VariantInt(const ZrVariant& AValue) {
    constexpr auto lo = std::numeric_limits<std::int32_t>::min();
    constexpr auto hi = std::numeric_limits<std::int32_t>::max();
    if (const auto* i = std::get_if<std::int64_t>(&AValue))
        return *i >= lo && *i <= hi ? static_cast<std::int32_t>(*i) : 0;
    if (const auto* d = std::get_if<double>(&AValue)) {
        // In the default rounding mode halves go to the even number: 2.5 gives 2, 3.5 gives 4. The
        // range check must precede the cast, because casting NaN or an out-of-range double is
        // undefined.
        const double r = std::nearbyint(*d);
        return std::isfinite(r) && r >= lo && r <= hi ? static_cast<std::int32_t>(r) : 0;
    }
    // True converts to -1, not 1.
    if (const auto* b = std::get_if<bool>(&AValue))
        return *b ? -1 : 0;
    if (const auto* s = std::get_if<std::string>(&AValue))
        return platform::text::parseInt32(*s).value_or(0);
    return 0;
}

const ZrVariant& ParamAt(const std::vector<ZrVariant>& AParams, std::size_t AIndex) {
    // Static, so the reference returned for a missing parameter stays valid after the call.
    static const ZrVariant kNone;
    return AIndex < AParams.size() ? AParams[AIndex] : kNone;
}

std::vector<std::int32_t> IndicatorTypesOfName(const std::string& AName) {
    std::vector<std::int32_t> out;
    for (std::int32_t n = 1; n <= 45; ++n)
        if (indicators::IndicatorShortName(n) == AName)
            out.push_back(n);
    return out;
}

bool SwitchKLineType(IKLineChart& AChart, const std::string& AType) {
    std::int64_t v;
    if (AType == "KCANDLE")
        v = 0;
    else if (AType == "KAMERICAN")
        v = 1;
    else if (AType == "KSINGLE")
        v = 2;
    else
        return false;
    SetChartProp(AChart, "KLineType", v);
    return true;
}

bool SwitchKLineCoordType(IKLineChart& AChart, const std::string& ACoordType) {
    std::int64_t v;
    if (ACoordType == "NORMAL")
        v = 0;
    else if (ACoordType == "PERCENT")
        v = 1;
    else if (ACoordType == "LOG")
        v = 3;
    else if (ACoordType == "ROUND")
        v = 4;
    else
        return false;
    SetChartProp(AChart, "KLineCoord", v);
    return true;
}

void SwitchKLineMAType(IKLineChart& AChart, const std::string& AMAType) {
    SetChartProp(AChart, "MAType", platform::text::parseInt32(AMAType).value_or(0));
}

// Commands count groups from 1, the chart from 0: "3" selects group 2 and shows the averages. "0"
// hides them and keeps the group, a negative number changes nothing, and text that is no number
// counts as 1.
bool ShowMA(IKLineChart& AChart, const std::string& AMAGroupID) {
    const std::int32_t n = platform::text::parseInt32(AMAGroupID).value_or(1);
    if (n > 0) {
        AChart.SetMAGroup(n - 1);
        AChart.ShowMA(true, true);
    } else if (n == 0) {
        AChart.ShowMA(false, true);
    } else {
        return false;
    }
    return true;
}

bool ShowVolume(IKLineChart& AChart, const std::string& AVisible) {
    if (AVisible != "0" && AVisible != "1")
        return false;
    SetChartProp(AChart, "ShowVolume", AVisible == "1" ? 1 : 0);
    return true;
}

void ChangeKLineIndex(IKLineChart& AChart, bool AInc) {
    SetChartProp(AChart, AInc ? "IncIndexGlyph" : "DecIndexGlyph", 1);
}

void ShowCurYBHLD(IKLineChart& AChart, std::int32_t AShow) { SetChartProp(AChart, "ShowYBHLD", AShow == 1 ? 1 : 0); }

void ShowCurTargetPrice(IKLineChart& AChart, std::int32_t AShow) {
    SetChartProp(AChart, "ShowTargetPrice", AShow == 1 ? 1 : 0);
}

void CfgMA(IKLineChart& AChart) { SetChartProp(AChart, "MaConfigDlg", 1); }

// Needs a focused pane and a known name. A missing chart only skips the redraw; the answer is
// still true.
bool SwitchIndex(IKLineContainer& AContainer, const std::string& AName) {
    IIndicatorPane* pane = AContainer.FocusedIndexPane();
    const std::vector<std::int32_t> types = IndicatorTypesOfName(AName);
    if (!pane || types.empty())
        return false;
    pane->SetIndexType(types.front());
    if (IKLineChart* chart = AContainer.KLineChart())
        chart->Refresh();
    return true;
}

void AddAndSwitchIndex(IKLineContainer& AContainer, const std::string& AName) {
    IKLineChart* chart = AContainer.KLineChart();
    if (!chart)
        return;
    if (chart->IndexGlyphCount() >= 5) {
        SwitchIndex(AContainer, AName);
        return;
    }
    // The first hidden pane that shows neither volume nor amount wins. Without one, the loop
    // leaves chosen on the last pane, which is kept only if it shows volume or amount.
    IIndicatorPane* chosen = nullptr;
    bool found = false;
    for (IIndicatorPane* pane : AContainer.IndexPanes()) {
        chosen = pane;
        if (!pane->PaneVisible() && !IsVolumeOrAmount(pane->IndexType())) {
            found = true;
            break;
        }
    }
    if (!found && chosen && !IsVolumeOrAmount(chosen->IndexType()))
        chosen = nullptr;
    // Each match overwrites the one before, so the highest position stays.
    if (chosen)
        for (std::int32_t n : IndicatorTypesOfName(AName))
            chosen->SetIndexType(n);
    // Runs even when no pane took the indicator.
    ChangeKLineIndex(*chart, true);
}

std::string BuildF10Url(const std::string& ATemplate, const std::string& ACode, const std::string& ADefaultUrl) {
    std::string url = ATemplate;
    // "600000.SH" gives "600000" for [CODENOEXT]; a code without a dot gives an empty text there.
    const std::size_t dot = ACode.find('.');
    const std::string noExt = dot == std::string::npos ? std::string() : ACode.substr(0, dot);
    ReplaceAll(url, "[CODE]", platform::http::percentEncode(ACode));
    ReplaceAll(url, "[CODENOEXT]", platform::http::percentEncode(noExt));
    return url.empty() ? ADefaultUrl : url;
}

}  // namespace widgets
