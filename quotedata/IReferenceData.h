#pragma once

#include <cstdint>
#include <string>

#include "core/contracts/ZrInterface.h"
#include "core/contracts/ZrTypes.h"
#include "quotedata/IZrHQSecurityManager.h"

// The read-only reference data of the quote module, each service registered
// in the shared cache under its interface's name ("IRelatedSymbol",
// "IWarrantManager", "ISecurityBasicManager", "ICurrencyManager",
// "IIndexSectors", "IZrStockTypeVariable"). Loaded once at start-up and never
// changed afterwards; look-ups take codes in any letter case. Main thread.
// The trading calendar is core's ITradeDate, the fund companies
// IFundManagementCompany of QuoteDataHost.h.
namespace quotedata {

// Link types of the related-symbol file.
enum TZrRelatedType : std::int32_t { rtAll = 0, rtAHPair = 1, rtGroup = 3, rtOther = 4 };

class ZR_INTERFACE IRelatedSymbol : public virtual IZrUnknown {
public:
    // Clears the list, then the codes linked to ABasicCode in file order; all
    // links for ARelatedType 0, else only links of that type.
    virtual void GetRelatedSymbol(const std::string& ABasicCode, std::int32_t ARelatedType,
                                  TStringList& ARelatedCodeList) = 0;
    // The related securities in display order: A/H partners, the A and then
    // B members of the code's groups, then the others and type-4 links.
    virtual void GetAllRelatedSymbol(const std::string& ABasicCode, TStringList& ARelatedCodeList) = 0;
    // The A-share codes of the A/H pairs for "A" (any case), else the H codes.
    virtual void GetAHZelmCodeList(const std::string& AStockType, TStringList& AStockList) = 0;
    // The partner of the code's first A/H link; empty without one.
    virtual std::string GetAHRelateCode(const std::string& ABasicCode) = 0;
    // Pair AIndex's A code ("A") or H code; empty out of range.
    virtual std::string GetAHZelmCodeByIndex(const std::string& AStockType, std::int32_t AIndex) = 0;
    virtual std::int32_t GetAHZelmCodeCount() = 0;
};

class ZR_INTERFACE IWarrantInfo : public virtual IZrUnknown {
public:
    virtual std::string GetWarrantCode() = 0;
    virtual std::string GetStockCode() = 0;
    virtual std::int32_t GetDaysRemain() = 0;
    virtual std::int64_t GetInitialVolume() = 0;
    virtual std::string GetMemo() = 0;
    virtual std::string GetLastTradeDate() = 0;
    virtual std::string GetExpireDate() = 0;
    virtual double GetExerciseRatio() = 0;
    virtual double GetExercisePrice() = 0;
    virtual std::int64_t GetVolumeRemain() = 0;
    virtual double GetPreClose() = 0;
    virtual double GetMaxPrice() = 0;
    virtual double GetMinPrice() = 0;
};

class ZR_INTERFACE IWarrantManager : public virtual IZrUnknown {
public:
    // Null when the code is unknown.
    virtual ZrPtr<IWarrantInfo> GetItemByCode(const std::string& AWarrantCode) = 0;
};

class ZR_INTERFACE ISecurityBasic : public virtual IZrUnknown {
public:
    virtual std::string GetZelmCode() = 0;
    virtual double GetListedStock() = 0;
    virtual double GetCaptilStock() = 0;
    virtual double GetEarningPerShare() = 0;
    virtual double GetNetAssetPerShare() = 0;
    virtual double GetLatest5AV() = 0;
    virtual double GetEarningPerShareLYR() = 0;
    // The year of the last report date ("0" without one).
    virtual std::string GetLatestAnnualReportYear() = 0;
    virtual double GetEPSProjected() = 0;
    // yyyymmdd; 0 when none.
    virtual std::int32_t GetLastReportDate() = 0;
};

class ZR_INTERFACE ISecurityBasicManager : public virtual IZrUnknown {
public:
    // Null when the code is unknown.
    virtual ZrPtr<ISecurityBasic> GetSecurityBasic(const std::string& AZelmCode) = 0;
};

class ZR_INTERFACE ICurrencyInfo : public virtual IZrUnknown {
public:
    virtual std::string GetCode() = 0;
    virtual std::string GetName() = 0;
    // Yuan per unit of the currency.
    virtual double GetRate() = 0;
};

class ZR_INTERFACE ICurrencyManager : public virtual IZrUnknown {
public:
    // Null when the code is unknown.
    virtual ZrPtr<ICurrencyInfo> GetCurrencyByCode(const std::string& ACode) = 0;
    // AValue in yuan; 0 for an unknown currency.
    virtual double ConvertToCny(const std::string& ACode, double AValue) = 0;
};

class ZR_INTERFACE IIndexSectors : public virtual IZrUnknown {
public:
    // The constituent sector of an index code; empty when unknown.
    virtual std::string GetSectorByIndex(const std::string& AIndex) = 0;
};

// Variables per quote type ("HQ\StockTypeVariables.xml").
class ZR_INTERFACE IZrStockTypeVariable : public virtual IZrUnknown {
public:
    // The variable of the code's quote type; empty when the code or the
    // variable is unknown.
    virtual std::string GetVaiableByStockType(const std::string& strZelmCode, const std::string& strVarName) = 0;
    virtual ZrPtr<IZrHQSecurityManager> GetHQSecurityManager() = 0;
    virtual void SetHQSecurityManager(ZrPtr<IZrHQSecurityManager> AValue) = 0;
};

}  // namespace quotedata
