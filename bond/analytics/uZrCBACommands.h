#pragma once

// What the convertible-bond frames send and check, without windows: the
// pricing and calculator commands and the rules of their input edits.
// Only a convertible-bond code and parsed numbers reach a command (through
// TZrB1CommandText), never a typed text as it stands. Any thread; no state.

#include <optional>
#include <string>
#include <string_view>

namespace bond::analytics {

inline constexpr const char* kCBADefaultCode = "110003.SH";
inline constexpr const char* kCBAPriceCaption = "可转债综合分析";
inline constexpr const char* kCBAPriceCaptionEN = "Convertible Bond Analysis";
inline constexpr const char* kCBACalcCaption = "可转债计算器";
inline constexpr const char* kCBACalcCaptionEN = "Convertible Bond Calculator";
// The calculator's numeric edits: the display format of the curve shift
// and the prices, that of the yield (within -100 and 100 %), and the
// prices' largest value.
inline constexpr const char* kCBANumberFormat = ",0.0000;-,0.0000";
inline constexpr const char* kCBARateFormat = ",0.0000;-0.0000";
inline constexpr double kCBAMaxPrice = 1000;

// --- pricing -------------------------------------------------------------------------

// The state of a parameter edit after a change of its text: a text that is
// no number or holds a "-" turns red (an empty one does not).
enum class TCBAEditState { Normal, NotNumber, Negative };
TCBAEditState CBAPricingEditState(std::string_view AText);
// The same when the edit is left (empty counts as no number: the frame
// refills it first).
TCBAEditState CBAPricingExitState(std::string_view AText);

// A proposed value goes into a parameter edit when the edit is read-only,
// or when the user has not typed into it (tag 1) and it has not the focus.
bool CBAAcceptsProposal(bool AReadOnly, int ATag, bool AFocused);

// One input edit as the check before a calculation sees it.
struct TCBAPricingEdit {
    bool Red = false;
    bool Editable = true;
};
struct TCBAPricingCheck {
    TCBAPricingEdit Code, ConversionPrice, StockPrice, Volatility, RiskFree, DiscountRate;
    bool ZhengLin = false;  // the discount rate is then not the user's concern
};
// The first failing edit: 0 code, 1 conversion price, 2 stock price, 3
// volatility, 4 risk-free rate, 5 discount rate; -1 when all pass.
int CBAFirstFailingEdit(const TCBAPricingCheck& ACheck);

// The pricing inputs as typed.
struct TCBAPricingInputs {
    std::string ConversionPrice, StockPrice, Volatility, RiskFree, DiscountRate, ZelmCode, RemainYear;
};
// The pricing inputs appended to a command: each value a non-negative
// number, else sent empty (the discount rate of the Zheng Lin model may be
// left invalid); the code only when it is one a command can carry.
std::string CBAPricingParams(const TCBAPricingInputs& AInputs);
// The theoretical-price grid's additions: " model=" 1 (Black-Scholes) or 0,
// then the pricing inputs.
std::string CBASigmaParams(bool ABlackScholes, const TCBAPricingInputs& AInputs);
// The condition grid's " zelmcode=" + the code; the parameter grid's
// " volatility=" + index " riskFree=" + index " zelmCode=" + the code.
std::string CBAConditionParams(const std::string& ACode);
std::string CBAParameterParams(int AVolatilityIndex, int ARiskFreeIndex, const std::string& ACode);

// --- calculator ----------------------------------------------------------------------

struct TCBACalcInputs {
    std::string ZelmCode;
    int CurveIndex = 0;
    int ReportDate = 0;  // yyyymmdd
    std::string BP, CBPrice, StockPrice, Rate;
};
// The calculator's additions: nothing for a blank code (or one no command
// can carry); else " zelmCode=" " curveIndex=" " reportDate=" " BP="
// " covertPrice=" " stockPrice=" " rate=", a value that is no number
// replaced by its default (0, -1, -1, 0).
std::string CBACalcParams(const TCBACalcInputs& AInputs);
// The change rule: a calculation is due when the new text and the code are
// not blank and the old and new texts differ.
bool CBACalcChangeDue(std::string_view AOld, std::string_view ANew, std::string_view ACode);
// The earliest analysis day.
inline constexpr int kCBAEarliestDay = 19900101;
int CBAClampAnalyseDay(int AYmd);

}  // namespace bond::analytics
