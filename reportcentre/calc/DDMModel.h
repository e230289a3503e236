#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The dividend discount model calculator's rules without a screen: its
// commands for the data broker, where the answers' values go, the inputs
// kept per model and the rows of its export. Qt-free.
namespace reportcentre::calc {

enum TDDMModel { ddmZero = 1, ddmStable = 2, ddmStage = 3 };

// The five source rows: cost, dividend, risk-free yield, market yield, beta.
inline constexpr int kDDMSourceRows = 5;
extern const char* const kDDMSourceCombos[kDDMSourceRows];  // "c1", "d1", ...
extern const char* const kDDMSourceLabels[kDDMSourceRows];  // "成本(元)", ...
const std::vector<std::string>& DDMComboItems(int ARow);
inline constexpr const char* kDDMCustom = "自定义...";

// The values of the calculator's named controls ("c2", "lbli1", ...), and
// the combo indexes by combo name.
struct TDDMState {
    std::map<std::string, std::string> Values;
    std::map<std::string, int> Combos;
    std::string Code, Name;
    const std::string& Value(const std::string& AName) const;
};

std::string DDMDefaultsCommand(TDDMModel AModel, std::string_view ACode);
// The calculation with the state's sources and scenario values.
std::string DDMCalcCommand(TDDMModel AModel, const TDDMState& AState);

// A value as the calculator shows it: "-" and "－" as "0.00", numbers with
// two decimals, other texts as they are.
std::string DDMShowValue(std::string_view AValue);

// The controls the defaults answer fills, value by value (the first value
// first); scenario one and two copy the default column afterwards.
std::vector<std::string> DDMDefaultsTargets(TDDMModel AModel);
// Fills the state from the defaults answer's values: combos back to their
// first entries, the default column, then its copies.
void ApplyDDMDefaults(TDDMModel AModel, const std::vector<std::string>& AValues, TDDMState& AState);
// The 20 controls the calculation's answer fills, in order.
const std::vector<std::string>& DDMCalcTargets();
void ApplyDDMCalc(const std::vector<std::string>& AValues, TDDMState& AState);

// The export's rows: the code, the scenario captions, the table's lines
// for the model, an empty row and the source line.
std::vector<std::vector<std::string>> DDMExportRows(TDDMModel AModel, const TDDMState& AState);

// The names of the edits of the three scenario columns of a row prefix
// ("c" gives "c2", "c3", "c4"; "k" gives "k1".."k3").
std::array<std::string, 3> DDMScenarioNames(std::string_view APrefix);

}  // namespace reportcentre::calc
