#pragma once

// The rules of the K-line and information commands, over the chart
// interfaces, so that they hold without a page frame. Each answers whether
// it changed the chart, so the frame knows when to refresh its toolbars.

#include <cstdint>
#include <string>
#include <vector>

#include "core/contracts/ZrTypes.h"

namespace widgets {

class IKLineChart;
class IKLineContainer;

// Cycle codes of the K-line chart.
inline constexpr std::int32_t kCycleDay = 1120;
inline constexpr std::int32_t kCycleWeek = 1121;
inline constexpr std::int32_t kCycle1Min = 1124;

// "1MIN" 1124 ... "YEAR" 1123 (exact); any other text the day cycle.
std::int32_t TransCycleType(const std::string& ACycleType);

// A command parameter as text: texts as they are, integers in decimal,
// Booleans "True"/"False", none empty.
std::string VariantText(const ZrVariant& AValue);
// A command parameter as integer: integers, rounded numbers, decimal texts;
// 0 for anything else.
std::int32_t VariantInt(const ZrVariant& AValue);
// The parameter at AIndex (0-based), empty when the caller passed fewer.
const ZrVariant& ParamAt(const std::vector<ZrVariant>& AParams, std::size_t AIndex);

// The positions (1 to 45) of the indicator short-name table holding AName
// (case-sensitive), in order.
std::vector<std::int32_t> IndicatorTypesOfName(const std::string& AName);

bool SwitchKLineType(IKLineChart& AChart, const std::string& AType);
bool SwitchKLineCoordType(IKLineChart& AChart, const std::string& ACoordType);
void SwitchKLineMAType(IKLineChart& AChart, const std::string& AMAType);
bool ShowMA(IKLineChart& AChart, const std::string& AMAGroupID);
bool ShowVolume(IKLineChart& AChart, const std::string& AVisible);
void ChangeKLineIndex(IKLineChart& AChart, bool AInc);
void ShowCurYBHLD(IKLineChart& AChart, std::int32_t AShow);
void ShowCurTargetPrice(IKLineChart& AChart, std::int32_t AShow);
void CfgMA(IKLineChart& AChart);

// The focused pane takes the first indicator of that name; the chart redraws.
bool SwitchIndex(IKLineContainer& AContainer, const std::string& AName);
// With five or more panes shown, SwitchIndex; otherwise a hidden pane (or a
// volume or amount pane at the end) takes the last indicator of that name
// and the chart shows one pane more.
void AddAndSwitchIndex(IKLineContainer& AContainer, const std::string& AName);

// The information page's address: "[CODE]" and "[CODENOEXT]" of the template
// replaced by the code, percent-encoded so that a code cannot change the
// address's path or query; ADefaultUrl when that leaves nothing.
std::string BuildF10Url(const std::string& ATemplate, const std::string& ACode, const std::string& ADefaultUrl);

}  // namespace widgets
