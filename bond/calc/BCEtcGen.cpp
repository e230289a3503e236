// Writes the calculators' shipped settings into an installation's
// etc/BondAnalysis: B1TaxRateConfig.dat (the shipped fee and tax rates,
// through the tested writer) and BCRepoTerm.dat (the repo-term list
// zipped). Usage: BCEtcGen <repo-term xml> <output folder>.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "bond/calc/uZrBCTaxRate.h"
#include "core/contracts/ZrExceptions.h"
#include "outside/tools/ZipWriter.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"

namespace {

using namespace bond::calc;

void SetExchange(std::vector<TZrBondExchangeTaxRate>& ARows) {
    for (TZrBondExchangeTaxRate& r : ARows) {
        // Commission in percent with its minimum charge; the exchange's
        // handling fee in percent.
        r.Commission = 0.02;
        r.CommissionSP = 1;
        r.HandleFee = r.SecType == "K" ? 0.0004 : 0.0001;
        r.HandleFeeSP = 0;
    }
}

void SetBank(std::vector<TZrBondBankTaxRate>& ARows, double AFront) {
    for (TZrBondBankTaxRate& r : ARows) {
        r.FrontStage = AFront;
        r.BackStage = 200;
    }
}

// The days a repo row's identity names ("7"); the generator's own tables
// always hold one, so a row without it stops the generation.
double RepoDays(const TZrRepoExchangeTaxRate& ARow) {
    const std::optional<double> days = platform::text::parseDecimal(ARow.DateIdentity);
    if (!days)
        throw EConvertError("repo row without its days: " + ARow.DateIdentity);
    return *days;
}

void SetExchangeRepo(std::vector<TZrRepoExchangeTaxRate>& ARows) {
    for (TZrRepoExchangeTaxRate& r : ARows) {
        const double days = RepoDays(r);
        r.Commission = days <= 4 ? 0.001 * days : days <= 7 ? 0.005 : days <= 14 ? 0.01 : days <= 28 ? 0.02 : 0.03;
        r.CommissionSP = 0;
        r.HandleFee = 0;
        r.HandleFeeSP = 0;
    }
}

void SetBankRepo(std::vector<TZrRepoExchangeTaxRate>& ARows) {
    for (TZrRepoExchangeTaxRate& r : ARows) {
        const double days = RepoDays(r);
        r.Commission = days <= 1 ? 5 : days <= 7 ? 10 : days <= 28 ? 20 : 30;
        r.HandleFeeSP = 100;
        r.HandleFee = 150;
    }
}

TZrTaxRateContainer ShippedRates() {
    TZrTaxRateContainer c;
    SetExchange(c.BondTaxRateContainer.SHEBondExchangeTaxRates);
    SetExchange(c.BondTaxRateContainer.SZEBondExchangeTaxRates);
    SetBank(c.BondTaxRateContainer.InterBankTaxRates, 25);
    SetBank(c.BondTaxRateContainer.InterBankFutureTaxRates, 25);
    SetBank(c.BondTaxRateContainer.OutsideTaxRates, 50);
    SetExchangeRepo(c.RepoTaxRateContainer.SHERepoExchangeTaxRates);
    SetExchangeRepo(c.RepoTaxRateContainer.SZERepoExchangeTaxRates);
    SetBankRepo(c.RepoTaxRateContainer.InterBankRepoExchangeTaxRates);
    SetBankRepo(c.RepoTaxRateContainer.OutsideBankRepoExchangeTaxRates);
    for (TZrCorpTaxRate& r : c.CorpTaxRateContainer) {
        // Government bonds and central-bank bills carry no income tax.
        const bool exempt = r.SecType == ",Z" || r.SecType == ",P";
        r.InterestIncomeTax = exempt ? 0 : 25;
        r.CapitalGainTax = exempt ? 0 : 5.6;
        r.ReinvestmentGain = 0;
    }
    const int days[] = {360, 365, 360, 365};
    for (std::size_t i = 0; i < c.RepoBaseDayContainer.size() && i < 4; ++i)
        c.RepoBaseDayContainer[i].Day = days[i];
    c.OtherTaxRateContainer[0].TaxRate = 25;
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: BCEtcGen <repo-term xml> <output folder>\n");
        return 2;
    }
    try {
        const std::filesystem::path out = argv[2];
        std::filesystem::create_directories(out);
        TZrTaxRateStorage::SaveToFile(ShippedRates(), out / kTaxRateConfigFile);
        const std::optional<std::string> xml = platform::file::readFile(argv[1], std::size_t{1} << 20);
        if (!xml) {
            std::fprintf(stderr, "BCEtcGen: cannot read %s\n", argv[1]);
            return 1;
        }
        platform::file::writeFileAtomic(out / kRepoTermFile, {tools::ZipOneEntry(*xml, "BCRepoTerm.xml")});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "BCEtcGen: %s\n", e.what());
        return 1;
    }
    return 0;
}
