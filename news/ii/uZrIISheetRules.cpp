/*
 * Turns what the user enters or picks on the news sheets into keywords, page numbers, date ranges,
 * grid conditions, bar commands and control places. The functions keep no state between calls;
 * ApplyIITopNewsConditions alone changes an object of its caller, the grid. Range choices in
 * months and the limit on the begin date both rest on IncIIMonths.
 */
#include "news/ii/uZrIISheetRules.h"

#include <algorithm>
#include <cmath>

#include "core/format/ZrFormat.h"
#include "news/ii/uZrIIConfig.h"
#include "news/ii/uZrIIGridModel.h"
#include "platform/text/Text.h"

namespace news::ii {

namespace {

// The search resumes behind the inserted text, so a replacement is not searched again. AFrom must
// not be empty, as an empty one matches everywhere and the loop would not end.
std::string ReplaceAllOf(std::string AText, std::string_view AFrom, std::string_view ATo) {
    for (std::size_t p = AText.find(AFrom); p != std::string::npos; p = AText.find(AFrom, p + ATo.size()))
        AText.replace(p, AFrom.size(), ATo);
    return AText;
}

}  // namespace

// Yields a comma list without empty entries: "a b&c,,d" becomes "a,bc,d". The untouched prompt
// text counts as no input.
std::string NormalizeIIKeywords(std::string_view AText) {
    if (AText.empty() || AText == IISearchPrompt)
        return {};
    // Full-width commas first, so that they never leave an empty entry.
    std::string text = ReplaceAllOf(std::string(AText), "，", ",");
    std::string kept;
    for (char c : text)
        if (std::string_view("&/:;=\\").find(c) == std::string_view::npos)
            kept += c == ' ' || c == '\t' ? ',' : c;
    std::string out;
    for (const std::string& entry : platform::text::splitDelimited(kept, ',')) {
        const std::string trimmed(platform::text::trim(entry));
        if (trimmed.empty())
            continue;
        if (!out.empty())
            out += ',';
        out += trimmed;
    }
    return out;
}

int ClampIIPage(int AValue) { return std::clamp(AValue, 1, 999); }

// Counts months from year 0 and cuts the day to the target month's length. For 31 March 2024 and
// -1, the total is 24289, which gives February 2024 and day 29. The time of day is kept.
TDateTime IncIIMonths(TDateTime AValue, int AMonths) {
    int y = 0, m = 0, d = 0;
    core::format::DecodeDate(AValue, y, m, d);
    int months = y * 12 + (m - 1) + AMonths;
    y = months / 12;
    m = months % 12 + 1;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int last = kDays[m - 1];
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0))
        last = 29;
    const double time = AValue - std::floor(AValue);
    return core::format::EncodeDate(y, m, std::min(d, last)) + time;
}

// Both ends keep the time of ANow; an index outside 1 to 4 means no date limit.
std::optional<std::pair<TDateTime, TDateTime>> IIDateChoice(int AIndex, TDateTime ANow) {
    switch (AIndex) {
        case 1:
            return std::make_pair(ANow, ANow);
        case 2:
            return std::make_pair(ANow - 7, ANow);
        case 3:
            return std::make_pair(IncIIMonths(ANow, -1), ANow);
        case 4:
            return std::make_pair(IncIIMonths(ANow, -3), ANow);
        default:
            return std::nullopt;
    }
}

// With an end of 15 June 2024, a begin in 2020 moves up to 15 June 2022, and a begin after the end
// becomes the end.
TDateTime ClampIIBeginDate(TDateTime ABegin, TDateTime AEnd) {
    if (ABegin > AEnd)
        return AEnd;
    const TDateTime earliest = IncIIMonths(AEnd, -24);
    return ABegin < earliest ? earliest : ABegin;
}

// A negative APeriod leaves kind and period as InitIndicator set them; only the order is then
// written.
void ApplyIITopNewsConditions(TZrIIGridModel& AGrid, const TZrIIConfigManager& AConfig, int AKind, int APeriod) {
    AGrid.InitIndicator(AConfig);
    if (APeriod >= 0) {
        if (AKind == 0)
            AGrid.SetConditionValue(IICondKind, "1");
        else if (AKind == 1)
            AGrid.SetConditionValue(IICondKind, "2");
        static constexpr const char* kPeriods[] = {"5", "1", "2", "3"};
        if (APeriod < 4)
            AGrid.SetConditionValue(IICondPeriod, kPeriods[APeriod]);
    }
    AGrid.SetConditionValue(IICondOrder, "desc");
}

std::string IIBarComboValue(int AItemIndex) {
    switch (AItemIndex) {
        case 0:
            return "6";
        case 1:
            return "7";
        case 2:
            return "2";
        default:
            return "3";
    }
}

// A default with the placeholder wins over the current command: "type=%ComboBox" with index 1
// gives "type=7". Otherwise a non-empty current command is kept, and the lower-cased default
// serves only when there is none.
std::string IIBarCommand(std::string_view ADefault, std::string_view ACurrent, int AItemIndex) {
    std::string cmd = platform::text::asciiLower(ADefault);
    if (cmd.empty())
        return std::string(ACurrent);
    const std::size_t p = cmd.find("%combobox");
    if (p != std::string::npos)
        return cmd.replace(p, 9, IIBarComboValue(AItemIndex));
    return ACurrent.empty() ? cmd : std::string(ACurrent);
}

// Gaps of 5 are taken from the last place: 3 places in 300 give (0,100), (105,100) and (210,90).
// Its width stops at 0 when the gaps use up the room.
std::vector<std::pair<int, int>> IIDockedPlaces(int ACount, int AWidth) {
    std::vector<std::pair<int, int>> out;
    if (ACount <= 0)
        return out;
    const int share = AWidth / ACount;
    int x = 0;
    for (int i = 0; i < ACount; ++i) {
        const int width = i + 1 == ACount ? std::max(0, AWidth - x) : share;
        out.emplace_back(x, width);
        x += width + 5;
    }
    return out;
}

// The length test comes first, so an empty type never has its first character read.
bool IINewsSheetAcceptsType(std::string_view AType) {
    return AType.size() == 1 && std::string_view("ABTJQZ").find(AType[0]) != std::string_view::npos;
}

}  // namespace news::ii
