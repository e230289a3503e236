#pragma once

// The repo and lending calculators' plain rules: the keys their grids append to a request, the collateral's
// commission cell, the lending-rate history (its request, its chart title
// and its points) and which main-grid cells a calculation mode leaves
// read-only. Qt-free; any thread.

#include <optional>
#include <string>
#include <vector>

#include "core/contracts/ZrTypes.h"

namespace screener::broker {
class TPelmoResponse;
}

namespace bond::calc {

// The repo codes a calculator uses until its tree offers one that matches.
inline constexpr const char* kBCOutrightRepoCode = "OR007.IB";
inline constexpr const char* kBCPledgeRepoCode = "R007.IB";
// The boxes' first texts.
inline constexpr const char* kBCOutrightRepoText = "OR007";
inline constexpr const char* kBCPledgeRepoText = "7日回购";

// --- request tails (appended to a grid's own command, before its required grids) ---
// Codes, terms, names and volumes go through the command builder: one that
// could add, split or nest a key is sent empty.
// BC3's main grid: " version=2 calcType=<mode>  repoCode=<code> repoTerm=<term>".
std::string BC3MainTail(int ACalcType, const std::string& ARepoCode, const std::string& ARepoTerm);
// BC3's calculation: the repo, the tax texts when asked, the reverse side.
std::string BC3CalcTail(const std::string& ARepoCode, const std::string& ATaxText, bool ASellRepo);
std::string BC3SellTail(const std::string& ARepoCode, const std::string& ATaxText);
std::string BC4CommonTail(const std::string& ARepoCode);
std::string BC4CalcTail(const std::string& ARepoCode, const std::string& ATaxText);
std::string BC4AllBondTail(bool ATax);
std::string BC4AddBondTail(const std::string& ABondName, const std::string& AVolume);
// The sell grid: its tax text and the add grid's request in brackets.
std::string BC4SellBondTail(const std::string& ATaxText, const std::string& AAddCommand);
std::string BC5TradeSettingTail(const std::string& ARepoCode, const std::string& AYearDaysText);
std::string BC5InvestmentPLTail(const std::string& ARepoCode, const std::string& ATaxText);

// The commission text of a collateral bond as one cell value: trimmed,
// blanks "_" and "=" the full-width "＝".
std::string BC4TaxOPText(const std::string& AComText);

// --- the inter-bank lending calculator ---------------------------------------------
extern const std::vector<std::string> kBC6Codes;
// The list position of a code; 0 (the first) when it is not listed.
int BC6CodeIndex(const std::string& ACode);
std::string BC6HistoryCommand(const std::string& ACode);
// "YYYY年MM月DD日-YYYY年MM月DD日  拆借利率走势" from the 366th day before
// ATodayDays (days since 1899-12-30) to the day before it.
std::string BC6HistoryTitle(int ATodayDays);
// "YYYY年MM月DD日" of a day number.
std::string BC6ChineseDate(int ADays);

struct TBC6RatePoint {
    std::string Label;            // "yyyyMMdd"
    std::optional<double> Value;  // none: no number (a gap)
};
// The points of a history answer, one per record; nothing when the answer
// lacks "Date" or "Value" or its column count differs from AColumns'.
std::optional<std::vector<TBC6RatePoint>> BC6RatePoints(const TStringList& AColumns,
                                                        const screener::broker::TPelmoResponse* AResponse);

// Whether BC3's main-grid cell is read-only in a calculation mode (0 rate,
// 1 maturity price, 2 first price): mode 0 row 9; mode 1 column 2 from row
// 4; mode 2 column 1 rows 4 to 8.
bool BC3MainCellReadOnly(int ACalcType, int ACol, int ARow);

}  // namespace bond::calc
