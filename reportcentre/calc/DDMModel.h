#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The dividend discount model calculator's rules without a screen: the
// names of its controls and the rows of its export (its layout's script
// sends the commands and fills in the answers). Qt-free.
namespace reportcentre::calc {

enum TDDMModel { ddmZero = 1, ddmStable = 2, ddmStage = 3 };

// The five source rows: cost, dividend, risk-free yield, market yield, beta.
inline constexpr int kDDMSourceRows = 5;
extern const char* const kDDMSourceCombos[kDDMSourceRows];  // "c1", "d1", ...
extern const char* const kDDMSourceLabels[kDDMSourceRows];  // "成本(元)", ...

// The values of the calculator's named controls ("c2", "lbli1", ...), and
// the combo indexes by combo name.
struct TDDMState {
    std::map<std::string, std::string> Values;
    std::map<std::string, int> Combos;
    std::string Code, Name;
    const std::string& Value(const std::string& AName) const;
};

// The export's rows: the code, the scenario captions, the table's lines
// for the model, an empty row and the source line.
std::vector<std::vector<std::string>> DDMExportRows(TDDMModel AModel, const TDDMState& AState);

// The names of the edits of the three scenario columns of a row prefix
// ("c" gives "c2", "c3", "c4"; "k" gives "k1".."k3").
std::array<std::string, 3> DDMScenarioNames(std::string_view APrefix);

}  // namespace reportcentre::calc
