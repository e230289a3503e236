/*
 * Finds the settings row that fits a security, then renders its rates as command text or computes
 * a fee from them. A code is reduced to a type by FLookup and to a market by its suffix; trade
 * rows of bonds are found by type, those of repos by the term that the FRepoTerm table gives. The
 * rates come from the container passed to SetTaxRateContainer, which must outlive its use here.
 * Without a container or a matching row, texts come back empty and amounts 0.
 */
#include "bond/calc/uZrBCTaxCalc.h"

#include <algorithm>

#include "bond/base/uZrB1Utils.h"
#include "core/format/ZrFormat.h"

namespace bond::calc {

namespace {

// Decides which family of trade rows is searched: these types go to the repo rows, all others, an
// unknown "" included, to the bond rows.
bool IsRepoType(const std::string& AType) { return AType == "G" || AType == "D" || AType == "M"; }

bool Contains(const std::string& AText, const std::string& APart) { return AText.find(APart) != std::string::npos; }

template <class Row>
std::string FeeText(const Row& r) {
    // Each key brings its leading blank, so the text can be appended directly to a request tail.
    return " Co=" + BCFloatToStr(r.Commission) + " CoSP=" + BCFloatToStr(r.CommissionSP) +
           " HF=" + BCFloatToStr(r.HandleFee) + " HFSP=" + BCFloatToStr(r.HandleFeeSP);
}

// The exchange's charge: each rate with its minimum.
template <class Row>
double ExchangeFee(const Row& r, double AAmount);

// The rate is in percent and the minimum an absolute sum. A rate of 0.02 with a minimum of 1
// charges 200 on 1000000, but 1 on 1000, where the rate alone would give 0.2.
double ChargeOf(double ARate, double AMinimum, double AAmount) { return std::max(ARate * AAmount / 100, AMinimum); }

template <class Row>
double ExchangeFee(const Row& r, double AAmount) {
    // Commission and handling fee are held to their own minimums separately, so a small trade pays
    // both minimums, not the larger one.
    return ChargeOf(r.Commission, r.CommissionSP, AAmount) + ChargeOf(r.HandleFee, r.HandleFeeSP, AAmount);
}

}  // namespace

std::string BCFloatToStr(double AValue) { return core::format::FloatToStr(AValue); }

// Both look-ups keep the bare context pointer, so the context must live as long as the returned
// object and its copies.
TZrBCSecurityLookup BCContextLookup(IZrContext* AContext) {
    TZrBCSecurityLookup lookup;
    lookup.SecurityType = [AContext](const std::string& ACode) { return base::GetSecurityType(AContext, ACode); };
    lookup.InSector = [AContext](const std::string& ASector, const std::string& ACode) {
        return base::IsCodeInSector(AContext, ASector, ACode);
    };
    return lookup;
}

TZrBCTaxCalc::TZrBCTaxCalc(TZrBCSecurityLookup ALookup) : FLookup(std::move(ALookup)) {}

void TZrBCTaxCalc::Log(const std::string& AText) const {
    if (OnLog)
        OnLog(AText);
}

std::string TZrBCTaxCalc::Type(const std::string& ACode) const {
    // Calling an empty std::function would throw; without a look-up the type is simply unknown.
    return FLookup.SecurityType ? FLookup.SecurityType(ACode) : std::string();
}

// Gives "" when no sector applies, which callers must test before comparing, as they do with
// key.empty(). The corporate sector is asked first, so a "Q" bond listed in both sectors is
// "GONGSI". The local government sector counts for the rate text alone.
std::string TZrBCTaxCalc::ExchangeKey(const std::string& ACode, const std::string& AType, bool AFee) const {
    auto in = [&](const char* ASector) { return FLookup.InSector && FLookup.InSector(ASector, ACode); };
    if (AType == "Q") {
        if (in("公司债"))
            return "GONGSI";
        if (!AFee && in("地方政府债"))
            return "DIFANG";
    } else if (AType == "K" && in("可分离转债存债")) {
        return "KEFENLI";
    }
    return {};
}

std::string TZrBCTaxCalc::GetRepoTermDays(const std::string& AZelmCode) {
    // The table is loaded on the first call and kept, even when the file was missing. RepoTermFile
    // and OnLog must therefore be set before that call: the table takes its own copy of OnLog, and
    // a later change of the path has no effect.
    if (!FRepoTerm) {
        FRepoTerm = std::make_unique<TZrBCRepoTerm>();
        FRepoTerm->OnLog = OnLog;
        FRepoTerm->LoadConfigFile(RepoTermFile.empty() ? GetBondAnalysisEtcFolder() / kRepoTermFile : RepoTermFile);
    }
    const std::string term = FRepoTerm->GetRepoTerm(AZelmCode);
    Log("GetRepoTermDays AZelmCode=" + AZelmCode + ";Result=" + term);
    return term;
}

// The keys depend on where the row is found: Co, CoSP, HF and HFSP for exchange bonds and repos,
// FB and BB for inter-bank bonds, FR with BRM or BRS for inter-bank repos. A search that finds no
// row is logged; a market other than SH, SZ and IB gives "" with no such line.
std::string TZrBCTaxCalc::GetTradeRateStr(const std::string& AZelmCode, bool isMulti, bool IsSubLevelBond) {
    if (!FTaxRateContainer)
        return {};
    const std::string type = Type(AZelmCode);
    const std::string market = base::GetCodeSuffix(AZelmCode);
    Log("LSecurity Type ZelmCode=" + AZelmCode + ";Type=" + type);
    const TZrBondTaxRateContainer& bonds = FTaxRateContainer->BondTaxRateContainer;
    const TZrRepoTaxRateContainer& repos = FTaxRateContainer->RepoTaxRateContainer;
    if (!IsRepoType(type)) {
        if (market == "SH" || market == "SZ") {
            const auto& rows = market == "SH" ? bonds.SHEBondExchangeTaxRates : bonds.SZEBondExchangeTaxRates;
            const std::string key = ExchangeKey(AZelmCode, type, false);
            for (const TZrBondExchangeTaxRate& r : rows)
                if ((!key.empty() && r.SecType == key) || r.SecType == type)
                    return FeeText(r);
            Log("CalcExchangeBondStr Error: not Find " + AZelmCode);
            return {};
        }
        if (market == "IB") {
            for (const TZrBondBankTaxRate& r : bonds.InterBankTaxRates)
                if ((IsSubLevelBond && r.SecType == "CIJI") || r.SecType == type)
                    return " FB=" + BCFloatToStr(r.FrontStage) + " BB=" + BCFloatToStr(r.BackStage);
            Log("CalcIBBondStr Error: not Find " + AZelmCode);
        }
        return {};
    }
    if (market == "SH" || market == "SZ") {
        const auto& rows = market == "SH" ? repos.SHERepoExchangeTaxRates : repos.SZERepoExchangeTaxRates;
        for (const TZrRepoExchangeTaxRate& r : rows)
            if (r.DateIdentity == GetRepoTermDays(AZelmCode))
                return FeeText(r);
        Log("CalcExchangeRepoStr Error: not Find " + AZelmCode);
        return {};
    }
    if (market == "IB") {
        // Inter-bank repos reuse the exchange row's fields: Commission is sent as FR, then
        // HandleFee as BRM when isMulti is set, or else HandleFeeSP as BRS.
        for (const TZrRepoExchangeTaxRate& r : repos.InterBankRepoExchangeTaxRates)
            if (r.DateIdentity == GetRepoTermDays(AZelmCode))
                return " FR=" + BCFloatToStr(r.Commission) +
                       (isMulti ? " BRM=" + BCFloatToStr(r.HandleFee) : " BRS=" + BCFloatToStr(r.HandleFeeSP));
        Log("CalcBankRepoStr Error: not Find " + AZelmCode);
    }
    return {};
}

// The result points into the settings' own row, so it must not be kept once the container is
// changed or reloaded.
const TZrCorpTaxRate* TZrBCTaxCalc::GetCorpTaxRate(const std::string& AZelmCode, bool IsSubLevelBond) {
    if (!FTaxRateContainer)
        return nullptr;
    const std::string type = Type(AZelmCode);
    for (const TZrCorpTaxRate& r : FTaxRateContainer->CorpTaxRateContainer)
        if ((IsSubLevelBond && r.SecType == "CIJI") || Contains(r.SecType, "," + type))
            return &r;
    return nullptr;
}

std::string TZrBCTaxCalc::GetCorpTaxRateStr(const std::string& AZelmCode, bool isSubLevelBond) {
    // An unknown type would turn the search text into a bare ",", which occurs in every default
    // row, and the first row's taxes would be sent.
    if (Type(AZelmCode).empty())
        return {};
    const TZrCorpTaxRate* r = GetCorpTaxRate(AZelmCode, isSubLevelBond);
    if (!r)
        return {};
    return " II=" + BCFloatToStr(r->InterestIncomeTax) + " CG=" + BCFloatToStr(r->CapitalGainTax) +
           " RG=" + BCFloatToStr(r->ReinvestmentGain);
}

std::string TZrBCTaxCalc::GetRepoBaseDaysStr(const std::string& AZelmCode) {
    if (!FTaxRateContainer)
        return {};
    const std::string type = Type(AZelmCode);
    if (type.empty())
        return {};
    const std::string market = base::GetCodeSuffix(AZelmCode);
    const auto& rows = FTaxRateContainer->RepoBaseDayContainer;
    // Searched from the end, so where several rows fit the last one supplies the text;
    // GetRepoBaseDays searches from the front. Both type and market must occur in the row: "G" on
    // "SH" fits ",G,MG,D" with ",SH,SZ".
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (Contains(it->SecType, "," + type) && Contains(it->ExchangeCode, "," + market))
            return " Day=" + std::to_string(it->Day);
    return {};
}

std::int32_t TZrBCTaxCalc::GetRepoBaseDays(const std::string& AZelmCode) {
    if (!FTaxRateContainer)
        return 0;
    const std::string type = Type(AZelmCode);
    // Without a type the search text would be a bare "," and fit rows of other types.
    if (type.empty())
        return 0;
    const std::string market = base::GetCodeSuffix(AZelmCode);
    for (const TZrRepoBaseDay& r : FTaxRateContainer->RepoBaseDayContainer)
        if (Contains(r.SecType, "," + type) && Contains(r.ExchangeCode, "," + market))
            return r.Day;
    return 0;
}

std::int32_t TZrBCTaxCalc::GetBankBaseDays() {
    if (!FTaxRateContainer)
        return 0;
    // Here the whole field must equal ",CJ", the default lending row's value; a longer list that
    // contains it does not count.
    for (const TZrRepoBaseDay& r : FTaxRateContainer->RepoBaseDayContainer)
        if (r.SecType == ",CJ")
            return r.Day;
    return 0;
}

// Picks rows by type, market and term much as GetTradeRateStr does, but applies them to AAmount.
double TZrBCTaxCalc::GetTradeFee(const std::string& AZelmCode, double AAmount, bool IsSubLevelBond) {
    if (!FTaxRateContainer)
        return 0;
    const std::string type = Type(AZelmCode);
    if (type.empty())
        return 0;
    const std::string market = base::GetCodeSuffix(AZelmCode);
    const TZrBondTaxRateContainer& bonds = FTaxRateContainer->BondTaxRateContainer;
    const TZrRepoTaxRateContainer& repos = FTaxRateContainer->RepoTaxRateContainer;
    const double a = AAmount;
    if (!IsRepoType(type)) {
        if (market == "SH" || market == "SZ") {
            const auto& rows = market == "SH" ? bonds.SHEBondExchangeTaxRates : bonds.SZEBondExchangeTaxRates;
            const std::string key = ExchangeKey(AZelmCode, type, true);
            for (const TZrBondExchangeTaxRate& r : rows)
                if ((!key.empty() && r.SecType == key) || r.SecType == type)
                    return ExchangeFee(r, a);
        } else if (market == "IB") {
            // The front charge grows with the amount and the back charge is fixed: FrontStage 50
            // and BackStage 10 give 60 on 100000000 and 35 on half of that.
            for (const TZrBondBankTaxRate& r : bonds.InterBankTaxRates)
                if ((IsSubLevelBond && r.SecType == "CIJI") || r.SecType == type)
                    return r.FrontStage * a / 100000000.0 + r.BackStage;
        }
        return 0;
    }
    if (market == "SH" || market == "SZ") {
        const auto& rows = market == "SH" ? repos.SHERepoExchangeTaxRates : repos.SZERepoExchangeTaxRates;
        const std::string term = GetRepoTermDays(AZelmCode);
        for (const TZrRepoExchangeTaxRate& r : rows)
            if (r.DateIdentity == term)
                return ExchangeFee(r, a);
    } else if (market == "IB") {
        // The term is fetched once before the loop, as each fetch searches the table and writes a
        // log line.
        const std::string term = GetRepoTermDays(AZelmCode);
        // HandleFeeSP is added as a fixed sum: Commission 2 and HandleFeeSP 5 give 7 on 10000000.
        for (const TZrRepoExchangeTaxRate& r : repos.InterBankRepoExchangeTaxRates)
            if (r.DateIdentity == term)
                return r.Commission * a / 10000000.0 + r.HandleFeeSP;
    }
    return 0;
}

double TZrBCTaxCalc::GetTradeRate(const std::string& AZelmCode, double AAmount, bool IsSubLevelBond) {
    // Also keeps the division below from running on 0. Because fees contain minimums and fixed
    // sums, the rate depends on the amount: a fee of 60 on 1000000 is 0.06.
    if (AAmount == 0)
        return 0;
    return GetTradeFee(AZelmCode, AAmount, IsSubLevelBond) * 1000 / AAmount;
}

}  // namespace bond::calc
