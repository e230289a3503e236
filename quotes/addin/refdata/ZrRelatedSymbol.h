#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "quotedata/IReferenceData.h"
#include "quotes/addin/refdata/RefDataReader.h"

class IZrCache;

namespace quotes::addin::refdata {

struct TZrRelatedInfo {
    std::string FRelatedCode;  // as written in the file
    std::int32_t FRelatedType = 0;
};

// Related securities ("IRelatedSymbol") over "RelatedSymbols.dat" and
// "RelatedSymbolsLocal.dat": code 0, code 1, link type per line, each line
// linking both codes both ways; type 1 lines of the first file are the A/H
// pairs.
class TZrRelatedSymbol : public TZrRefCounted, public quotedata::IRelatedSymbol {
public:
    // ACache finds the stock types of group members; it holds this service,
    // so it is not held back.
    explicit TZrRelatedSymbol(IZrCache* ACache = nullptr, TRefDataLog ALog = {});

    // Reads the etc folder's two files (the local one only when the first
    // could be opened).
    void LoadData();
    // False when AFile cannot be opened; ALocal files add links only.
    bool LoadFromFile(const std::filesystem::path& AFile, bool ALocal);

    void GetRelatedSymbol(const std::string& ABasicCode, std::int32_t ARelatedType,
                          TStringList& ARelatedCodeList) override;
    void GetAllRelatedSymbol(const std::string& ABasicCode, TStringList& ARelatedCodeList) override;
    void GetAHZelmCodeList(const std::string& AStockType, TStringList& AStockList) override;
    std::string GetAHRelateCode(const std::string& ABasicCode) override;
    std::string GetAHZelmCodeByIndex(const std::string& AStockType, std::int32_t AIndex) override;
    std::int32_t GetAHZelmCodeCount() override;

private:
    const std::vector<TZrRelatedInfo>* Links(const std::string& ACode) const;

    IZrCache* FCache;
    TRefDataLog FLog;
    std::unordered_map<std::string, std::vector<TZrRelatedInfo>> FRelatedData;  // by upper-case code
    TStringList FAZelmCodeList;
    TStringList FHZelmCodeList;
};

}  // namespace quotes::addin::refdata
