#pragma once

// The user's trading fees and taxes for the bond calculators: fee rows per
// bond market and per repo market, corporate tax rows, base day counts and
// other taxes, persisted in B1TaxRateConfig.dat, a binary property stream
// (core/base/ZrPropertyStream.h): no header, the container's properties
// between a list start and a list end. An installation copy under
// etc/BondAnalysis carries the shipped rates; the settings dialog writes
// the user's copy under <user>/BC. Any thread; a container is not shared.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace bond::calc {

enum TBondMarketType : std::uint8_t { bmtSHE, bmtSZE, bmtInterBank, bmtInterBankFuture, bmtOutside };
// Repo terms in days; there is no 21-day term.
enum TRepoSubType : std::uint8_t {
    stst1,
    stst2,
    stst3,
    stst4,
    stst7,
    stst14,
    stst28,
    stst63,
    stst91,
    stst182,
    stst273,
    stst365
};

// Exchange bond rows: Commission and HandleFee in percent of the amount,
// the SP fields the minimum charges (yuan).
struct TZrBondExchangeTaxRate {
    TBondMarketType Market = bmtSHE;
    std::string Name, SecType;
    double Commission = 0, CommissionSP = 0, HandleFee = 0, HandleFeeSP = 0;
};
// Inter-bank bond rows: FrontStage per 100,000,000 of amount, BackStage a
// fixed charge per trade.
struct TZrBondBankTaxRate {
    TBondMarketType Market = bmtSHE;
    std::string Name, SecType;
    double FrontStage = 0, BackStage = 0;
};
// Repo rows of every market. Inter-bank and outside rows use Commission as
// the front-stage fee (per 10,000,000), HandleFeeSP as the back-stage fee
// with one collateral bond and HandleFee with several.
struct TZrRepoExchangeTaxRate {
    TBondMarketType Market = bmtSHE;
    std::string Name, SecType;
    TRepoSubType RepoSubType = stst1;  // stored as "TRepoSubType"
    std::string DateIdentity;          // the repo term ("07")
    TRepoSubType SubType = stst1;
    double Commission = 0, CommissionSP = 0, HandleFee = 0, HandleFeeSP = 0;
};
struct TZrCorpTaxRate {
    double InterestIncomeTax = 0, CapitalGainTax = 0, ReinvestmentGain = 0;
    std::string Name;
    std::string SecType;  // a comma list that begins with a comma (",G,MG,D")
};
struct TZrRepoBaseDay {
    std::int32_t Day = 0;
    std::string Name, SecType;
    std::string ExchangeCode;  // ",SH,SZ"
};
struct TZrOtherTaxRate {
    std::string Name;
    double TaxRate = 0;  // percent
};

struct TZrBondTaxRateContainer {
    std::vector<TZrBondExchangeTaxRate> SHEBondExchangeTaxRates, SZEBondExchangeTaxRates;
    std::vector<TZrBondBankTaxRate> InterBankTaxRates, InterBankFutureTaxRates, OutsideTaxRates;
};
struct TZrRepoTaxRateContainer {
    std::vector<TZrRepoExchangeTaxRate> SHERepoExchangeTaxRates, SZERepoExchangeTaxRates, InterBankRepoExchangeTaxRates,
        OutsideBankRepoExchangeTaxRates;
};

// A new container holds the built-in rows (all rates 0, the corporate
// income tax 33).
class TZrTaxRateContainer {
public:
    TZrTaxRateContainer();

    TZrBondTaxRateContainer BondTaxRateContainer;
    TZrRepoTaxRateContainer RepoTaxRateContainer;
    std::vector<TZrCorpTaxRate> CorpTaxRateContainer;
    std::vector<TZrRepoBaseDay> RepoBaseDayContainer;
    std::vector<TZrOtherTaxRate> OtherTaxRateContainer;
    std::int32_t Tag = 0;
};

const char* BondMarketTypeName(TBondMarketType AValue);
const char* RepoSubTypeName(TRepoSubType AValue);

// The file's bytes.
std::string WriteTaxRateContainer(const TZrTaxRateContainer& AContainer);
// Reads the bytes into a container: properties in any order; a non-empty
// collection replaces its rows (properties it omits are 0 or ""), an
// empty one keeps them. Raises EReadError for a short or malformed stream,
// an unknown property or value, more than kMaxTaxRows rows in a collection.
void ReadTaxRateContainer(std::string_view ABytes, TZrTaxRateContainer& AContainer);
inline constexpr std::size_t kMaxTaxRows = 4096;
inline constexpr std::size_t kMaxTaxFileBytes = std::size_t{1} << 20;

class TZrTaxRateStorage {
public:
    // Reads the file into AContainer; a missing file leaves it as it is.
    // Raises EReadError (the container may be partly read: callers load
    // into a new one) for a bad or too large file.
    static TZrTaxRateContainer& LoadFromFile(TZrTaxRateContainer& AContainer, const std::filesystem::path& AFile);
    static TZrTaxRateContainer LoadFromFile(const std::filesystem::path& AFile);
    // Writes the whole file or nothing: the old file stays when writing
    // fails (raised as EWriteError or the file error).
    static void SaveToFile(const TZrTaxRateContainer& AContainer, const std::filesystem::path& AFile);
};

inline constexpr const char* kTaxRateConfigFile = "B1TaxRateConfig.dat";
inline constexpr const char* kRepoTermFile = "BCRepoTerm.dat";
// <user>/BC.
std::filesystem::path GetUserBCFolder(const std::filesystem::path& AUserFolder);
// etc/BondAnalysis of the installation.
std::filesystem::path GetBondAnalysisEtcFolder();
std::filesystem::path GetUserTaxRateConfigFile(const std::filesystem::path& AUserFolder);
std::filesystem::path GetDefaultTaxRateConfigFile();
// The user's file when it exists, else the installation's, else empty.
std::filesystem::path GetTaxRateConfigFile(const std::filesystem::path& AUserFolder);

}  // namespace bond::calc
