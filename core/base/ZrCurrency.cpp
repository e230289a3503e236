/*
 * Keeps a fixed number of currency slots and a square matrix of ratios stored row by row in one
 * vector. Lookups by code first find a slot's index, then use it for the item or for the matrix
 * cell at row times FCount plus column. FromCurrencyFile collects the records first, because the
 * table's size is fixed when it is built, and then fills items and ratios.
 */
#include "core/base/ZrCurrency.h"

#include <cmath>
#include <cstdlib>

#include "platform/text/Text.h"

TZrCurrencyTable::TZrCurrencyTable(int ACount)
    : FCount(ACount < 0 ? 0 : ACount),
      FCurrencyArray(static_cast<std::size_t>(FCount)),
      FRatios(static_cast<std::size_t>(FCount) * static_cast<std::size_t>(FCount), 1.0) {}

// An empty slot gives null as well. The table keeps ownership, so replacing the item ends the
// pointer's life.
TZrCurrencyItem* TZrCurrencyTable::GetItem(int Index) const {
    return Index >= 0 && Index < FCount ? FCurrencyArray[Index].get() : nullptr;
}

void TZrCurrencyTable::SetItem(int Index, std::unique_ptr<TZrCurrencyItem> AItem) {
    if (Index >= 0 && Index < FCount)
        FCurrencyArray[Index] = std::move(AItem);
}

int TZrCurrencyTable::IndexOfCode(std::string_view ACode) const {
    for (int i = 0; i < FCount; ++i)
        if (FCurrencyArray[i] && platform::text::asciiEqualNoCase(FCurrencyArray[i]->FCode, ACode))
            return i;
    return -1;
}

TZrCurrencyItem* TZrCurrencyTable::GetItemByCode(std::string_view ACode) const { return GetItem(IndexOfCode(ACode)); }

double TZrCurrencyTable::GetRatio(std::string_view AFromCode, std::string_view AToCode) const {
    int i = IndexOfCode(AFromCode), j = IndexOfCode(AToCode);
    if (i < 0 || j < 0)
        return 1.0;
    return FRatios[static_cast<std::size_t>(i) * FCount + j];
}

// Sets this one direction only; the ratio from AToCode back to AFromCode keeps its value.
void TZrCurrencyTable::SetRatio(std::string_view AFromCode, std::string_view AToCode, double AValue) {
    int i = IndexOfCode(AFromCode), j = IndexOfCode(AToCode);
    if (i < 0 || j < 0)
        return;
    FRatios[static_cast<std::size_t>(i) * FCount + j] = AValue;
}

std::unique_ptr<TZrCurrencyTable> TZrCurrencyTable::FromCurrencyFile(const std::string& ACp936Text) {
    struct Record {
        std::string code, name;
        double value;
    };
    std::vector<Record> records;
    const std::string text = platform::text::cp936ToUtf8(ACp936Text);
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t e = text.find('\n', i);
        std::string line = text.substr(i, e == std::string::npos ? std::string::npos : e - i);
        i = e == std::string::npos ? text.size() : e + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Splits at the first two commas; a line with fewer leaves c2 at npos and is skipped.
        std::size_t c1 = line.find(','), c2 = c1 == std::string::npos ? c1 : line.find(',', c1 + 1);
        if (c2 == std::string::npos)
            continue;
        const std::optional<double> value = platform::text::parseDecimal(std::string_view(line).substr(c2 + 1));
        if (!value)
            continue;
        records.push_back({line.substr(0, c1), line.substr(c1 + 1, c2 - c1 - 1), *value});
    }
    auto table = std::make_unique<TZrCurrencyTable>(static_cast<int>(records.size()));
    // A record has no English name, so the code fills FNameEN too.
    for (std::size_t r = 0; r < records.size(); ++r)
        table->SetItem(static_cast<int>(r), std::make_unique<TZrCurrencyItem>(
                                                TZrCurrencyItem{records[r].code, records[r].name, records[r].code}));
    const int n = table->FCount;
    // With values 1 for A and 8 for B, the cell A to B becomes 8 and B to A 0.125. A row whose own
    // value is 0 keeps its 1.0 entries.
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b)
            if (records[a].value != 0)
                table->FRatios[static_cast<std::size_t>(a) * n + b] = records[b].value / records[a].value;
    return table;
}
