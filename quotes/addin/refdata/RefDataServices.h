#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "quotedata/IReferenceData.h"
#include "quotedata/QuoteDataHost.h"
#include "quotes/addin/refdata/RefDataReader.h"
#include "quotes/addin/refdata/ZrRelatedSymbol.h"
#include "quotes/addin/refdata/ZrTradeDate.h"

class IZrCache;

// The small reference-data services of the etc folder: warrants, security
// briefs, currencies, index sectors and fund companies. Each is loaded once
// and read-only afterwards; keys are upper-case codes. Main thread.
namespace quotes::addin::refdata {

class TzrWarrantInfo : public TZrRefCounted, public quotedata::IWarrantInfo {
public:
    std::string GetWarrantCode() override { return FWarrantCode; }
    std::string GetStockCode() override { return FStockCode; }
    std::int32_t GetDaysRemain() override { return FDaysRemain; }
    std::int64_t GetInitialVolume() override { return FInitialVolume; }
    std::string GetMemo() override { return FMemo; }
    std::string GetLastTradeDate() override { return FLastTradeDate; }
    std::string GetExpireDate() override { return FExpireDate; }
    double GetExerciseRatio() override { return FExerciseRatio; }
    double GetExercisePrice() override { return FExercisePrice; }
    std::int64_t GetVolumeRemain() override { return FVolumeRemain; }
    double GetPreClose() override { return FPreClose; }
    double GetMaxPrice() override { return FMaxPrice; }
    double GetMinPrice() override { return FMinPrice; }

    std::string FWarrantCode, FStockCode;
    std::int32_t FDaysRemain = 0;
    std::int64_t FInitialVolume = 0;
    std::string FMemo, FLastTradeDate, FExpireDate;
    double FExerciseRatio = 0, FExercisePrice = 0;
    std::int64_t FVolumeRemain = 0;
    double FPreClose = 0, FMaxPrice = 0, FMinPrice = 0;
};

// "IWarrantManager" over "Warrantinfo.dat" (thirteen fields).
class TzrWarrantManager : public TZrRefCounted, public quotedata::IWarrantManager {
public:
    explicit TzrWarrantManager(TRefDataLog ALog = {});
    void LoadData();
    bool LoadFromFile(const std::filesystem::path& AFile);
    ZrPtr<quotedata::IWarrantInfo> GetItemByCode(const std::string& AWarrantCode) override;

private:
    TRefDataLog FLog;
    std::unordered_map<std::string, ZrPtr<TzrWarrantInfo>> FWarrantData;
};

class TzrSecurityBasic : public TZrRefCounted, public quotedata::ISecurityBasic {
public:
    std::string GetZelmCode() override { return FZelmCode; }
    double GetListedStock() override { return FListedStock; }
    double GetCaptilStock() override { return FCaptilStock; }
    double GetEarningPerShare() override { return FEarningPerShare; }
    double GetNetAssetPerShare() override { return FNetAssetPerShare; }
    double GetLatest5AV() override { return FLatest5AV; }
    double GetEarningPerShareLYR() override { return FEarningPerShareLYR; }
    std::string GetLatestAnnualReportYear() override { return FLatestAnnualReportYear; }
    double GetEPSProjected() override { return FEPSProjected; }
    std::int32_t GetLastReportDate() override { return FLastReportDate; }

    std::string FZelmCode;
    double FListedStock = 0, FCaptilStock = 0, FEarningPerShare = 0, FNetAssetPerShare = 0, FLatest5AV = 0,
           FEarningPerShareLYR = 0, FEPSProjected = 0;
    std::int32_t FLastReportDate = 0;
    std::string FLatestAnnualReportYear;
};

// "ISecurityBasicManager" over "Secbrief.dat" (nine fields, all lenient).
class TzrSecurityBasicManager : public TZrRefCounted, public quotedata::ISecurityBasicManager {
public:
    explicit TzrSecurityBasicManager(TRefDataLog ALog = {});
    void LoadData();
    bool LoadFromFile(const std::filesystem::path& AFile);
    ZrPtr<quotedata::ISecurityBasic> GetSecurityBasic(const std::string& AZelmCode) override;

private:
    TRefDataLog FLog;
    std::unordered_map<std::string, ZrPtr<TzrSecurityBasic>> FSecurityBasicData;
};

class TzrCurrencyInfo : public TZrRefCounted, public quotedata::ICurrencyInfo {
public:
    std::string GetCode() override { return FCode; }
    std::string GetName() override { return FName; }
    double GetRate() override { return FRate; }

    std::string FCode, FName;
    double FRate = 0;
};

// "ICurrencyManager" over "Currency.dat": code, name, yuan per unit.
class TzrCurrencyManager : public TZrRefCounted, public quotedata::ICurrencyManager {
public:
    explicit TzrCurrencyManager(TRefDataLog ALog = {});
    void LoadData();
    bool LoadFromFile(const std::filesystem::path& AFile);
    ZrPtr<quotedata::ICurrencyInfo> GetCurrencyByCode(const std::string& ACode) override;
    double ConvertToCny(const std::string& ACode, double AValue) override;

private:
    TRefDataLog FLog;
    std::unordered_map<std::string, ZrPtr<TzrCurrencyInfo>> FCurrencyData;
};

// "IIndexSectors" over "indexsectors.dat": index code, sector.
class TZrIndexSectors : public TZrRefCounted, public quotedata::IIndexSectors {
public:
    explicit TZrIndexSectors(TRefDataLog ALog = {});
    void LoadData();
    bool LoadFromFile(const std::filesystem::path& AFile);
    std::string GetSectorByIndex(const std::string& AIndex) override;

private:
    TRefDataLog FLog;
    std::unordered_map<std::string, std::string> FIndexSectorsData;
};

// "IFundManagementCompany": line n of "FundManagementCompany.dat" names the
// company of id n.
class THQFundManagementCompanyImpl : public TZrRefCounted, public quotedata::IFundManagementCompany {
public:
    // False when the file cannot be read.
    bool LoadData(const std::filesystem::path& AFileName);
    std::string GetFundCompany(std::int32_t aFundId) override;

private:
    std::vector<std::string> FCompanyList;
};

// The six services that the add-in's common interface step makes, in its
// order, each loaded from the etc folder and registered in the cache under
// its interface's name. The add-in keeps these holders until finalisation.
struct TCommonRefData {
    ZrPtr<TZrRelatedSymbol> RelatedSymbol;
    ZrPtr<TzrTradeDate> TradeDate;
    ZrPtr<TzrWarrantManager> WarrantManager;
    ZrPtr<TzrSecurityBasicManager> SecurityBasicManager;
    ZrPtr<TzrCurrencyManager> CurrencyManager;
    ZrPtr<TZrIndexSectors> IndexSectors;
};
TCommonRefData RegisterCommonReferenceData(IZrCache* ACache, TRefDataLog ALog = {});

}  // namespace quotes::addin::refdata
