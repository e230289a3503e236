/*
 * Keeps a two-way table of links between security codes and answers look-ups from it, with the A/H
 * pairs kept in two lists besides. Loading only appends, so the local file adds to the links of
 * the first one. The look-ups go through Links, which upper-cases the code; GetAllRelatedSymbol
 * also asks the cache for stock types to sort group members.
 */
#include "quotes/addin/refdata/ZrRelatedSymbol.h"

#include "core/contracts/ICache.h"
#include "outside/tools/Tools.h"

namespace quotes::addin::refdata {

using quotedata::rtAHPair;
using quotedata::rtGroup;
using quotedata::rtOther;

TZrRelatedSymbol::TZrRelatedSymbol(IZrCache* ACache, TRefDataLog ALog)
    : FCache(ACache), FLog(RefDataLogOrDefault(std::move(ALog))) {}

void TZrRelatedSymbol::LoadData() {
    if (LoadFromFile(tools::ResolveEtcFile("RelatedSymbols.dat"), false))
        LoadFromFile(tools::ResolveEtcFile("RelatedSymbolsLocal.dat"), true);
}

bool TZrRelatedSymbol::LoadFromFile(const std::filesystem::path& AFile, bool ALocal) {
    return ReadRefRecords(AFile, 3, FLog, [&](const std::vector<std::string>& f) {
        const std::int32_t type = StrictInt32(f[2]);
        // A line linking X and Y stores Y under X and X under Y, so either code finds the other; a
        // repeated line stores both links again.
        FRelatedData[RefKey(f[0])].push_back({f[1], type});
        FRelatedData[RefKey(f[1])].push_back({f[0], type});
        if (!ALocal && f[2] == "1") {
            // Both lists grow together, so one index names both halves of a pair and
            // GetAHZelmCodeByIndex can check its range against the A list alone.
            FAZelmCodeList.push_back(f[0]);
            FHZelmCodeList.push_back(f[1]);
        }
    });
}

const std::vector<TZrRelatedInfo>* TZrRelatedSymbol::Links(const std::string& ACode) const {
    auto it = FRelatedData.find(RefKey(ACode));
    return it == FRelatedData.end() ? nullptr : &it->second;
}

void TZrRelatedSymbol::GetRelatedSymbol(const std::string& ABasicCode, std::int32_t ARelatedType,
                                        TStringList& ARelatedCodeList) {
    ARelatedCodeList.clear();
    // Type 0 takes links of any type; a code without links leaves the list empty.
    if (const auto* links = Links(ABasicCode))
        for (const TZrRelatedInfo& l : *links)
            if (ARelatedType == 0 || l.FRelatedType == ARelatedType)
                ARelatedCodeList.push_back(l.FRelatedCode);
}

// A/H partners first, then the group's A shares, its B shares (the last met
// first), then the others and the type-4 links in the order met.
void TZrRelatedSymbol::GetAllRelatedSymbol(const std::string& ABasicCode, TStringList& ARelatedCodeList) {
    ARelatedCodeList.clear();
    const auto* links = Links(ABasicCode);
    if (!links)
        return;
    const std::vector<TZrRelatedInfo> own = *links;  // a copy: the look-ups below read the table
    const std::string self = RefKey(ABasicCode);
    // Marks the place after the A/H partners and A shares inserted so far. Group members A1, B1,
    // B2, A2 give A1, then A1 B1, then A1 B2 B1, and at last A1 A2 B2 B1 with i at 2.
    std::size_t i = 0;
    auto insertAt = [&](std::size_t at, const std::string& code) {
        ARelatedCodeList.insert(ARelatedCodeList.begin() + static_cast<std::ptrdiff_t>(at), code);
    };
    for (const TZrRelatedInfo& l : own) {
        if (l.FRelatedType == rtAHPair) {
            insertAt(0, l.FRelatedCode);
            ++i;
        } else if (l.FRelatedType == rtOther) {
            ARelatedCodeList.push_back(l.FRelatedCode);
        } else if (l.FRelatedType == rtGroup) {
            TStringList members;
            // The link leads to the group's own code, under which its members stand because lines
            // are stored both ways; the asking code is among them and is skipped below.
            GetRelatedSymbol(l.FRelatedCode, rtGroup, members);
            for (const std::string& m : members) {
                if (RefKey(m) == self)
                    continue;
                ZrPtr<IZrSecurity> sec = FCache ? FCache->GetSecurity(m) : nullptr;
                // Without a cache, or when the cache does not know the member, its type cannot be
                // told and it is left out.
                if (!sec)
                    continue;
                const std::string type = sec->GetStockType();
                if (type == "A") {
                    insertAt(i, m);
                    ++i;
                } else if (type == "B") {
                    insertAt(i, m);
                } else {
                    ARelatedCodeList.push_back(m);
                }
            }
        }
    }
}

void TZrRelatedSymbol::GetAHZelmCodeList(const std::string& AStockType, TStringList& AStockList) {
    AStockList = RefKey(AStockType) == "A" ? FAZelmCodeList : FHZelmCodeList;
}

std::string TZrRelatedSymbol::GetAHRelateCode(const std::string& ABasicCode) {
    // The first A/H link wins, and links of the local file count here although they are not in the
    // pair lists.
    if (const auto* links = Links(ABasicCode))
        for (const TZrRelatedInfo& l : *links)
            if (l.FRelatedType == rtAHPair)
                return l.FRelatedCode;
    return {};
}

std::string TZrRelatedSymbol::GetAHZelmCodeByIndex(const std::string& AStockType, std::int32_t AIndex) {
    if (AIndex < 0 || static_cast<std::size_t>(AIndex) >= FAZelmCodeList.size())
        return {};
    const auto at = static_cast<std::size_t>(AIndex);
    return RefKey(AStockType) == "A" ? FAZelmCodeList[at] : FHZelmCodeList[at];
}

std::int32_t TZrRelatedSymbol::GetAHZelmCodeCount() { return static_cast<std::int32_t>(FAZelmCodeList.size()); }

}  // namespace quotes::addin::refdata
