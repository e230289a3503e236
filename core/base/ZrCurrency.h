#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct TZrCurrencyItem {
    std::string FCode;
    std::string FNameCN;
    std::string FNameEN;
};
using PZrCurrencyItem = TZrCurrencyItem*;

// The currencies with their exchange-ratio matrix: the entry of row i and
// column j is the ratio from currency i to currency j.
class TZrCurrencyTable {
public:
    // ACount empty slots, every ratio 1.0.
    explicit TZrCurrencyTable(int ACount);

    int Count() const { return FCount; }
    // Null out of range.
    TZrCurrencyItem* GetItem(int Index) const;
    // Takes the item over; ignored out of range.
    void SetItem(int Index, std::unique_ptr<TZrCurrencyItem> AItem);
    // Index of the first item whose code equals ACode ignoring case, -1 when none.
    int IndexOfCode(std::string_view ACode) const;
    TZrCurrencyItem* GetItemByCode(std::string_view ACode) const;
    // 1.0 when either code is unknown.
    double GetRatio(std::string_view AFromCode, std::string_view AToCode) const;
    // Ignored when either code is unknown.
    void SetRatio(std::string_view AFromCode, std::string_view AToCode, double AValue);

    // A table from the text of CURRENCY.DAT (code page 936): one record per
    // line, "code,Chinese name,value"; the ratio from i to j is value(j) /
    // value(i). Lines that are not such a record are skipped; a ratio that
    // would divide by zero stays 1.0.
    static std::unique_ptr<TZrCurrencyTable> FromCurrencyFile(const std::string& ACp936Text);

private:
    int FCount;
    std::vector<std::unique_ptr<TZrCurrencyItem>> FCurrencyArray;
    std::vector<double> FRatios;
};
