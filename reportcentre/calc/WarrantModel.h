#pragma once

#include <string>
#include <string_view>
#include <vector>

// What the warrant calculator's form decides without a screen: the numeric
// edits' key rule and the codes of user warrants (the layout's script holds
// the commands and the answers). Qt-free.
namespace reportcentre::calc {

// The numeric edits the key rule guards.
inline constexpr int kWarrantNumericCount = 9;
extern const char* const kWarrantNumericEdits[kWarrantNumericCount];

// Whether a numeric edit takes the key: AKey is the typed character, '\b'
// for Backspace; ACaret the caret's position in AText.
bool WarrantKeyAllowed(std::string_view AText, int ACaret, char AKey);

// A user warrant's code: the time as "HHMMSSZZZ".
std::string UserWarrantCode(int AHour, int AMinute, int ASecond, int AMillisecond);

// The warrant editor's lists.
extern const std::vector<std::string> kWarrantClassItems;  // 欧式, 美式, 百慕大式
extern const std::vector<std::string> kWarrantTypeItems;   // 认购权证, 认沽权证
extern const std::vector<std::string> kWarrantStyleItems;  // 股本权证, 备兑权证

// The sectors whose members count as warrants.
extern const std::vector<std::string> kWarrantSectors;

}  // namespace reportcentre::calc
