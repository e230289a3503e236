/*
 * Turns what the user typed on the convertible bond pages into parameter texts for the service,
 * and judges the edits before that. Each number is parsed and written out anew and each code is
 * checked, so raw input does not reach a command. The edit states feed the check before pricing,
 * which names the first edit that blocks it.
 */
#include "bond/analytics/uZrCBACommands.h"

#include <cmath>

#include "bond/base/uZrB1CommandText.h"
#include "bond/base/uZrB1Common.h"
#include "core/format/ZrFormat.h"
#include "platform/text/Text.h"

namespace bond::analytics {

namespace {

using base::TZrB1CommandText;

// A non-negative number's shortest text; empty for anything else.
std::string NonNegative(std::string_view AText) {
    // Zero passes; a negative or unreadable text becomes empty. "1,000.50" comes out as "1000.5",
    // without the comma that grouped it.
    const std::optional<double> v = platform::text::parseGroupedDecimal(AText);
    return v && *v >= 0 ? core::format::FloatToStr(*v) : std::string();
}

// Unlike NonNegative this keeps negative numbers and replaces an unreadable text with the caller's
// default.
std::string NumberOr(std::string_view AText, const char* ADefault) {
    const std::optional<double> v = platform::text::parseGroupedDecimal(AText);
    return v ? core::format::FloatToStr(*v) : std::string(ADefault);
}

// The code, or empty when it may not stand in a command.
std::string SafeCode(std::string_view ACode) {
    // Trimmed before the check, so blanks around a code do no harm while one inside it empties the
    // value.
    const std::string_view code = platform::text::trim(ACode);
    return base::IsSafeB1CommandValue(code) ? std::string(code) : std::string();
}

// The parts after the command's head (a command text without its head).
std::string Tail(const TZrB1CommandText& AText) { return AText.Text(); }

}  // namespace

TCBAEditState CBAPricingEditState(std::string_view AText) {
    // An empty text passes here because the user may still be typing; CBAPricingExitState refuses
    // it.
    if (!AText.empty() && !platform::text::parseGroupedDecimal(AText))
        return TCBAEditState::NotNumber;
    // Looks for the sign in the text and runs after the number test, so a lone "-" has already
    // been answered as NotNumber.
    if (AText.find('-') != std::string_view::npos)
        return TCBAEditState::Negative;
    return TCBAEditState::Normal;
}

TCBAEditState CBAPricingExitState(std::string_view AText) {
    if (!platform::text::parseGroupedDecimal(AText))
        return TCBAEditState::NotNumber;
    if (AText.find('-') != std::string_view::npos)
        return TCBAEditState::Negative;
    return TCBAEditState::Normal;
}

// A tag of 1 marks an edit the user has touched; its text is kept, as is that of an edit with the
// focus.
bool CBAAcceptsProposal(bool AReadOnly, int ATag, bool AFocused) { return AReadOnly || (ATag != 1 && !AFocused); }

// The order of the tests sets which edit is reported. The first three block whenever red; the
// rates and the volatility block only if the user can edit them.
int CBAFirstFailingEdit(const TCBAPricingCheck& c) {
    if (c.Code.Red)
        return 0;
    if (c.ConversionPrice.Red)
        return 1;
    if (c.StockPrice.Red)
        return 2;
    if (c.Volatility.Red && c.Volatility.Editable)
        return 3;
    if (c.RiskFree.Red && c.RiskFree.Editable)
        return 4;
    if (!c.ZhengLin && c.DiscountRate.Red && c.DiscountRate.Editable)
        return 5;
    return -1;
}

std::string CBAPricingParams(const TCBAPricingInputs& AInputs) {
    // The empty head leaves just the pairs, each with a blank in front, ready to follow a command.
    TZrB1CommandText t{std::string()};
    t.Add("conversionPrice", NonNegative(AInputs.ConversionPrice));
    t.Add("stockPrice0", NonNegative(AInputs.StockPrice));
    t.Add("volatility", NonNegative(AInputs.Volatility));
    t.Add("riskFree", NonNegative(AInputs.RiskFree));
    t.Add("discountRate", NonNegative(AInputs.DiscountRate));
    t.Add("zelmCode", SafeCode(AInputs.ZelmCode));
    t.Add("remainYear", NonNegative(AInputs.RemainYear));
    return Tail(t);
}

std::string CBASigmaParams(bool ABlackScholes, const TCBAPricingInputs& AInputs) {
    return std::string(" model=") + (ABlackScholes ? "1" : "0") + CBAPricingParams(AInputs);
}

std::string CBAConditionParams(const std::string& ACode) {
    TZrB1CommandText t{std::string()};
    // The key is all lower case here but "zelmCode" in the other builders; the tests hold both
    // spellings.
    t.Add("zelmcode", SafeCode(ACode));
    return Tail(t);
}

std::string CBAParameterParams(int AVolatilityIndex, int ARiskFreeIndex, const std::string& ACode) {
    TZrB1CommandText t{std::string()};
    t.AddNumber("volatility", static_cast<long long>(AVolatilityIndex));
    t.AddNumber("riskFree", static_cast<long long>(ARiskFreeIndex));
    t.Add("zelmCode", SafeCode(ACode));
    return Tail(t);
}

std::string CBACalcParams(const TCBACalcInputs& AInputs) {
    const std::string code = SafeCode(AInputs.ZelmCode);
    // Without a usable code the whole text is empty, whereas the pricing builders keep the key
    // with an empty value.
    if (code.empty())
        return {};
    TZrB1CommandText t{std::string()};
    t.Add("zelmCode", code);
    t.AddNumber("curveIndex", static_cast<long long>(AInputs.CurveIndex));
    t.AddNumber("reportDate", static_cast<long long>(AInputs.ReportDate));
    t.Add("BP", NumberOr(AInputs.BP, "0"));
    // -1 marks a price that was not given, so it stays apart from a typed 0.
    t.Add("covertPrice", NumberOr(AInputs.CBPrice, "-1"));
    t.Add("stockPrice", NumberOr(AInputs.StockPrice, "-1"));
    t.Add("rate", NumberOr(AInputs.Rate, "0"));
    return Tail(t);
}

bool CBACalcChangeDue(std::string_view AOld, std::string_view ANew, std::string_view ACode) {
    // Trimming serves just the blank tests; old and new are compared as typed, so "10" and "10.0"
    // count as a change.
    return !platform::text::trim(ANew).empty() && !platform::text::trim(ACode).empty() && AOld != ANew;
}

// Days are yyyymmdd numbers, so comparing them as integers follows the calendar.
int CBAClampAnalyseDay(int AYmd) { return AYmd < kCBAEarliestDay ? kCBAEarliestDay : AYmd; }

}  // namespace bond::analytics
