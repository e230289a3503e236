#pragma once

// The fee and tax texts of the bond calculators: when the user asks for
// fees and taxes, a calculator's command carries the user's rates for its
// security as " key=value" texts built here from the tax settings, by the
// security's type and market and, for exchange bonds, its sectors. Also
// the fee of a trade computed here, and the term of a repo code. Main
// thread (the look-ups ask the terminal's data cache).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "bond/calc/uZrBCRepoTerm.h"
#include "bond/calc/uZrBCTaxRate.h"

class IZrContext;

namespace bond::calc {

// How a code is classified: its security type ("Z", "Q", "G"...; "" when
// unknown) and whether it is a member of a named sector.
struct TZrBCSecurityLookup {
    std::function<std::string(const std::string& ACode)> SecurityType;
    std::function<bool(const std::string& ASector, const std::string& ACode)> InSector;
};
// The look-ups through the context's data cache.
TZrBCSecurityLookup BCContextLookup(IZrContext* AContext);

class TZrBCTaxCalc {
public:
    explicit TZrBCTaxCalc(TZrBCSecurityLookup ALookup);

    // Not owned; every text needs it set.
    void SetTaxRateContainer(const TZrTaxRateContainer* AValue) { FTaxRateContainer = AValue; }
    const TZrTaxRateContainer* TaxRateContainer() const { return FTaxRateContainer; }
    // The repo-term file (etc/BondAnalysis/BCRepoTerm.dat unless set).
    std::filesystem::path RepoTermFile;
    // The calculator log's lines; none when empty.
    std::function<void(const std::string&)> OnLog;

    std::string GetTradeRateStr(const std::string& AZelmCode, bool isMulti, bool IsSubLevelBond);
    std::string GetCorpTaxRateStr(const std::string& AZelmCode, bool isSubLevelBond);
    std::string GetRepoBaseDaysStr(const std::string& AZelmCode);
    double GetTradeFee(const std::string& AZelmCode, double AAmount, bool IsSubLevelBond);
    // The fee in per mille of the amount; 0 for an amount of 0.
    double GetTradeRate(const std::string& AZelmCode, double AAmount, bool IsSubLevelBond);
    const TZrCorpTaxRate* GetCorpTaxRate(const std::string& AZelmCode, bool IsSubLevelBond);
    std::int32_t GetRepoBaseDays(const std::string& AZelmCode);
    std::int32_t GetBankBaseDays();
    std::string GetRepoTermDays(const std::string& AZelmCode);

private:
    void Log(const std::string& AText) const;
    std::string Type(const std::string& ACode) const;
    // The row key of an exchange bond by its sectors; AFee: only the
    // corporate and detachable groups (the fee amount's rule).
    std::string ExchangeKey(const std::string& ACode, const std::string& AType, bool AFee) const;

    TZrBCSecurityLookup FLookup;
    const TZrTaxRateContainer* FTaxRateContainer = nullptr;
    std::unique_ptr<TZrBCRepoTerm> FRepoTerm;
};

// A number as the texts carry it: up to 15 significant digits, no exponent
// for ordinary magnitudes ("0.02", "1", "0.001").
std::string BCFloatToStr(double AValue);

}  // namespace bond::calc
