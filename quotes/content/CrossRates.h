#pragma once

// The cross-currency table's steps: the currency and pair files, the rate
// rules, the price kinds and the flashing of changed cells.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quotes::content {

struct TCrossCurrency {
    std::string Name;
    std::string IconName;
};

struct TDicCurrentcy {
    std::string Caption;
    std::string MainCurrency;
    std::string SubCurrency;
    int ExchangeRule = 0;
    int UnitFactor = 0;
};

// The currencies in file order; a missing attribute keeps the previous
// element's value. A missing file gives none.
std::vector<TCrossCurrency> LoadCountries(const std::filesystem::path& file);
// The pairs by caption (a repeated caption keeps the first) and the sorted
// codes they use; false when the file does not load.
bool LoadCurrencyPairs(const std::filesystem::path& file, std::map<std::string, TDicCurrentcy>& pairs,
                       std::vector<std::string>& codes);

// The rate and its previous-close counterpart of a rule; nullopt when a
// quote is 0 or the rule is not one of -3..-1, 1..3.
std::optional<std::pair<double, double>> CalcCrossRate(int rule, double M, double Mp, double S, double Sp);

// The drop-down's price kinds: tag 3 "中间价" NewPrice, 11 "买价"
// BidPrice1, 21 "卖价" AskPrice1; nullopt for another tag.
struct PriceKind {
    const char* caption;
    const char* field;
};
std::optional<PriceKind> PriceKindOfTag(int tag);

// A rate cell: a changed text flashes for two paints.
struct RateCell {
    std::string text;
    int flash = 0;
    // Stores a text; true (and a flash of 2) when it changed.
    bool SetText(const std::string& t);
    // The flash colour slot of this paint (2 the strongest), or -1 for the
    // background; each paint uses one step up.
    int TakeFlash();
};

// Every column's width: the grid width shared by the currencies and the
// first column, halves to even.
int CrossColumnWidth(int gridWidth, int currencies);

}  // namespace quotes::content
