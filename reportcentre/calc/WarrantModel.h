#pragma once

#include <string>
#include <string_view>
#include <vector>

// The warrant calculator's rules without a screen: its commands for the
// data broker, the fields its answers fill, the numeric edits' key rule, the
// length check before a calculation, currency units and the codes of user
// warrants. Qt-free.
namespace reportcentre::calc {

std::string WarrantDefaultsCommand(std::string_view ACode, std::string_view AYmd);
std::string WarrantStockPriceCommand(std::string_view ACode, std::string_view AYmd);

// The calculation's inputs as the edits hold them; the three types as
// combo indexes (0-based) and the chosen volatility's text.
struct TWarrantParams {
    std::string AnalysisDate, StockPrice, WarrantPrice, ExercisePrice, ExerciseRatio;
    int ExerciseClass = 0, ExerciseType = 0, WarrantStyle = 0;
    std::string CapitalStock, WarrantShares, MaturityDate, PutPrice, RiskFreeRate, Volatility;
};
std::string WarrantCalcCommand(const TWarrantParams& AParams);

// The first numeric input of 18 characters or more (its field name and the
// message to show), or an empty name when all are shorter.
struct TWarrantTooLong {
    std::string Field;
    std::string Message;
    int Index = -1;  // into kWarrantNumericFields
};
inline constexpr int kWarrantNumericCount = 9;
// Edits and their field names, in the check's order.
extern const char* const kWarrantNumericEdits[kWarrantNumericCount];
extern const char* const kWarrantNumericNames[kWarrantNumericCount];
TWarrantTooLong CheckWarrantLengths(const std::vector<std::string>& ATexts);

// The unit shown for a currency code ("HKD" gives "港元").
std::string WarrantCurrencyUnit(std::string_view ACurrency);

// Whether a numeric edit takes the key: AKey is the typed character, '\b'
// for Backspace; ACaret the caret's position in AText.
bool WarrantKeyAllowed(std::string_view AText, int ACaret, char AKey);

// A user warrant's code: the time as "HHMMSSZZZ".
std::string UserWarrantCode(int AHour, int AMinute, int ASecond, int AMillisecond);

// The edits the 20 default values fill (empty: not shown), and the 16 result
// edits in answer order.
const std::vector<std::string>& WarrantDefaultTargets();
const std::vector<std::string>& WarrantResultTargets();

extern const std::vector<std::string> kWarrantClassItems;  // 欧式, 美式, 百慕大式
extern const std::vector<std::string> kWarrantTypeItems;   // 认购权证, 认沽权证
extern const std::vector<std::string> kWarrantStyleItems;  // 股本权证, 备兑权证
extern const std::vector<std::string> kWarrantVolatilityItems;
// The index of a text among items; 0 when absent.
int WarrantItemIndex(const std::vector<std::string>& AItems, std::string_view AText);

// The sectors whose members count as warrants.
extern const std::vector<std::string> kWarrantSectors;

}  // namespace reportcentre::calc
