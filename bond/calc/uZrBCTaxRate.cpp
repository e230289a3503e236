/*
 * Holds the calculators' fee and tax settings: their default rows, the property stream they are
 * stored in and the places the file is looked for. The constructor fills the tables with named
 * rows, and ReadTaxRateContainer then replaces just those tables for which the stream holds at
 * least one row. Writer and reader each spell out the property names, so a new property has to be
 * added on both sides. TZrTaxRateStorage ties this to files, and GetTaxRateConfigFile prefers the
 * user's file to the common one.
 */
#include "bond/calc/uZrBCTaxRate.h"

#include <functional>
#include <system_error>

#include "core/base/ZrPropertyStream.h"
#include "core/contracts/ZrExceptions.h"
#include "platform/file/AtomicFile.h"
#include "platform/paths/Paths.h"

namespace bond::calc {

namespace {

using core::TZrPropertyReader;
using core::TZrPropertyWriter;

// Must stay in the order of TBondMarketType: the writer indexes it by the enum value, and the
// reader casts the position of the name it read back to the enum. The names themselves are in
// saved files, so renaming one makes older files unreadable.
const char* const kMarketNames[] = {"bmtSHE", "bmtSZE", "bmtInterBank", "bmtInterBankFuture", "bmtOutside"};
// Bound to the order of TRepoSubType in the same way.
const char* const kRepoSubTypeNames[] = {"stst1",  "stst2",  "stst3",  "stst4",   "stst7",   "stst14",
                                         "stst28", "stst63", "stst91", "stst182", "stst273", "stst365"};

// The SecType texts are look-up keys, not labels: "GONGSI", "DIFANG" and "KEFENLI" are the keys
// TZrBCTaxCalc derives from sectors, the short ones are security types. The fee fields keep the
// row's own initial values.
void AddExchange(std::vector<TZrBondExchangeTaxRate>& AList, TBondMarketType AMarket) {
    for (const auto& [name, type] : {std::pair{"国债", "Z"},
                                     {"地方政府债", "DIFANG"},
                                     {"企业债", "Q"},
                                     {"可转债", "K"},
                                     {"公司债", "GONGSI"},
                                     {"可分离债", "KEFENLI"}}) {
        TZrBondExchangeTaxRate row;
        row.Market = AMarket;
        row.Name = name;
        row.SecType = type;
        AList.push_back(row);
    }
}

// "CIJI" is the key TZrBCTaxCalc compares when a bond is flagged as sub-level; the other keys are
// compared with the security type.
void AddBank(std::vector<TZrBondBankTaxRate>& AList, TBondMarketType AMarket) {
    for (const auto& [name, type] : {std::pair{"国债", "Z"},
                                     {"地方政府债", "DIFANG"},
                                     {"金融债", "F"},
                                     {"短期融资券", "DQ"},
                                     {"ABS", "ZC"},
                                     {"次级债", "CIJI"},
                                     {"企业债", "Q"},
                                     {"央票", "P"}}) {
        TZrBondBankTaxRate row;
        row.Market = AMarket;
        row.Name = name;
        row.SecType = type;
        AList.push_back(row);
    }
}

// DateIdentity is what the repo look-ups compare with the term of a code, so it has to be spelled
// as in the repo-term file: "07", not "7". SecType and SubType are left at the row's initial
// values.
void AddRepo(std::vector<TZrRepoExchangeTaxRate>& AList, TBondMarketType AMarket) {
    struct Term {
        const char* Name;
        const char* Identity;
        TRepoSubType SubType;
    };
    // The 21-day row shares the 28-day term: the enumeration has no 21.
    for (const Term& t : {Term{"1天", "01", stst1},
                          {"2天", "02", stst2},
                          {"3天", "03", stst3},
                          {"4天", "04", stst4},
                          {"7天", "07", stst7},
                          {"14天", "14", stst14},
                          {"21天", "21", stst28},
                          {"28天", "28", stst28},
                          {"63天", "63", stst63},
                          {"91天", "91", stst91},
                          {"182天", "182", stst182},
                          {"273天", "273", stst273},
                          {"365天", "365", stst365}}) {
        TZrRepoExchangeTaxRate row;
        row.Market = AMarket;
        row.Name = t.Name;
        row.DateIdentity = t.Identity;
        row.RepoSubType = t.SubType;
        AList.push_back(row);
    }
}

// --- writing -----------------------------------------------------------------------

// The four fee values of exchange bond and repo rows.
template <class Row>
void WriteFees(TZrPropertyWriter& w, const Row& r) {
    // The same four names are expected by FeeProperty; one written here but unknown there would
    // make the saved file fail to load.
    w.Double("Commission", r.Commission, true);
    w.Double("CommissionSP", r.CommissionSP, true);
    w.Double("HandleFee", r.HandleFee, true);
    w.Double("HandleFeeSP", r.HandleFeeSP, true);
}

// The calls must nest: each BeginItem is closed by its own EndList, and the last EndList closes
// the collection. The reader depends on these end marks to know where a row and the table stop.
void WriteRows(TZrPropertyWriter& w, std::string_view AName, const std::vector<TZrBondExchangeTaxRate>& ARows) {
    w.BeginCollection(AName);
    for (const auto& r : ARows) {
        w.BeginItem();
        // The value indexes the name table directly, so a row's Market must be one of the five
        // listed markets.
        w.Ident("Market", kMarketNames[r.Market]);
        w.Text("Name", r.Name, true);
        w.Text("SecType", r.SecType, true);
        WriteFees(w, r);
        w.EndList();
    }
    w.EndList();
}

// Bank rows carry a front and a back charge in place of the four exchange fees, so WriteFees does
// not apply.
void WriteRows(TZrPropertyWriter& w, std::string_view AName, const std::vector<TZrBondBankTaxRate>& ARows) {
    w.BeginCollection(AName);
    for (const auto& r : ARows) {
        w.BeginItem();
        w.Ident("Market", kMarketNames[r.Market]);
        w.Text("Name", r.Name, true);
        w.Text("SecType", r.SecType, true);
        w.Double("FrontStage", r.FrontStage, true);
        w.Double("BackStage", r.BackStage, true);
        w.EndList();
    }
    w.EndList();
}

void WriteRows(TZrPropertyWriter& w, std::string_view AName, const std::vector<TZrRepoExchangeTaxRate>& ARows) {
    w.BeginCollection(AName);
    for (const auto& r : ARows) {
        w.BeginItem();
        w.Ident("Market", kMarketNames[r.Market]);
        w.Text("Name", r.Name, true);
        w.Text("SecType", r.SecType, true);
        // The field RepoSubType is stored under the name "TRepoSubType", and "SubType" is a
        // separate field. RepoProperty maps both names back in the same way, so neither may be
        // changed alone.
        w.Ident("TRepoSubType", kRepoSubTypeNames[r.RepoSubType]);
        w.Text("DateIdentity", r.DateIdentity, true);
        w.Ident("SubType", kRepoSubTypeNames[r.SubType]);
        WriteFees(w, r);
        w.EndList();
    }
    w.EndList();
}

// --- reading -----------------------------------------------------------------------

// A collection of rows: a non-empty one replaces the rows, each new row
// starting from zero values.
template <class Row>
void ReadRows(TZrPropertyReader& r, std::vector<Row>& ARows,
              const std::function<void(TZrPropertyReader&, Row&, const std::string&)>& AProperty) {
    // Rows are gathered in a local list and moved over at the end, so a read that fails within
    // this collection leaves ARows as it was. An empty collection also changes nothing, which
    // means that a table saved with no rows comes back with its default rows.
    std::vector<Row> rows;
    r.Collection([&](int) {
        // Checked before each row is read, so exactly kMaxTaxRows rows are accepted and the next
        // one ends the read.
        if (rows.size() >= kMaxTaxRows)
            r.Bad("too many rows");
        Row row{};
        // Properties come as a name followed by its value until the end mark. AProperty has to
        // consume exactly that value; reading more or less would make the next name start at the
        // wrong byte.
        while (r.Peek() != core::vaNull)
            AProperty(r, row, r.ShortText());
        r.EndOfList();
        rows.push_back(std::move(row));
    });
    if (!rows.empty())
        ARows = std::move(rows);
}

// Unknown names are not skipped: one of them ends the whole read.
[[noreturn]] void Unknown(TZrPropertyReader& r, const std::string& AName) {
    r.Bad("property " + AName + " does not exist");
}

// A fee value of exchange bond and repo rows; false for another name.
template <class Row>
bool FeeProperty(TZrPropertyReader& r, Row& row, const std::string& n) {
    // The name is resolved before anything is read, so for an unknown name the value is still
    // unread and the caller can report it.
    double* field = n == "Commission"     ? &row.Commission
                    : n == "CommissionSP" ? &row.CommissionSP
                    : n == "HandleFee"    ? &row.HandleFee
                    : n == "HandleFeeSP"  ? &row.HandleFeeSP
                                          : nullptr;
    if (field)
        *field = r.Double();
    return field != nullptr;
}

// The cast is valid because the position in the name table equals the enum value.
TBondMarketType Market(TZrPropertyReader& r) { return static_cast<TBondMarketType>(r.Ident(kMarketNames)); }
TRepoSubType SubType(TZrPropertyReader& r) { return static_cast<TRepoSubType>(r.Ident(kRepoSubTypeNames)); }

// FeeProperty stands last in the chain because it reads from the stream when the name fits; it is
// tried after the row's own names, and its false leads to the error.
void ExchangeProperty(TZrPropertyReader& r, TZrBondExchangeTaxRate& row, const std::string& n) {
    if (n == "Market")
        row.Market = Market(r);
    else if (n == "Name")
        row.Name = r.Text();
    else if (n == "SecType")
        row.SecType = r.Text();
    else if (!FeeProperty(r, row, n))
        Unknown(r, n);
}

void BankProperty(TZrPropertyReader& r, TZrBondBankTaxRate& row, const std::string& n) {
    if (n == "Market")
        row.Market = Market(r);
    else if (n == "Name")
        row.Name = r.Text();
    else if (n == "SecType")
        row.SecType = r.Text();
    else if (n == "FrontStage")
        row.FrontStage = r.Double();
    else if (n == "BackStage")
        row.BackStage = r.Double();
    else
        Unknown(r, n);
}

// Accepts the names in any order, and a property that is absent leaves the field at the value the
// fresh row began with.
void RepoProperty(TZrPropertyReader& r, TZrRepoExchangeTaxRate& row, const std::string& n) {
    if (n == "Market")
        row.Market = Market(r);
    else if (n == "Name")
        row.Name = r.Text();
    else if (n == "SecType")
        row.SecType = r.Text();
    else if (n == "TRepoSubType")
        row.RepoSubType = SubType(r);
    else if (n == "DateIdentity")
        row.DateIdentity = r.Text();
    else if (n == "SubType")
        row.SubType = SubType(r);
    else if (!FeeProperty(r, row, n))
        Unknown(r, n);
}

// SecType here is a list with a comma before each entry, such as ",G,MG,D", and is stored as one
// text.
void CorpProperty(TZrPropertyReader& r, TZrCorpTaxRate& row, const std::string& n) {
    if (n == "InterestIncomeTax")
        row.InterestIncomeTax = r.Double();
    else if (n == "CapitalGainTax")
        row.CapitalGainTax = r.Double();
    else if (n == "ReinvestmentGain")
        row.ReinvestmentGain = r.Double();
    else if (n == "Name")
        row.Name = r.Text();
    else if (n == "SecType")
        row.SecType = r.Text();
    else
        Unknown(r, n);
}

// SecType and ExchangeCode are both comma-led lists, and the base-day look-ups need a hit in each.
void DayProperty(TZrPropertyReader& r, TZrRepoBaseDay& row, const std::string& n) {
    if (n == "Day")
        row.Day = r.Int32();
    else if (n == "Name")
        row.Name = r.Text();
    else if (n == "SecType")
        row.SecType = r.Text();
    else if (n == "ExchangeCode")
        row.ExchangeCode = r.Text();
    else
        Unknown(r, n);
}

void OtherProperty(TZrPropertyReader& r, TZrOtherTaxRate& row, const std::string& n) {
    if (n == "Name")
        row.Name = r.Text();
    else if (n == "TaxRate")
        row.TaxRate = r.Double();
    else
        Unknown(r, n);
}

}  // namespace

// Gives every table its rows before any file is read, so that a missing or partial file still
// leaves rows for the look-ups to find. The order matters too, since most searches stop at the
// first row that fits.
TZrTaxRateContainer::TZrTaxRateContainer() {
    AddExchange(BondTaxRateContainer.SHEBondExchangeTaxRates, bmtSHE);
    AddExchange(BondTaxRateContainer.SZEBondExchangeTaxRates, bmtSZE);
    AddBank(BondTaxRateContainer.InterBankTaxRates, bmtInterBank);
    AddBank(BondTaxRateContainer.InterBankFutureTaxRates, bmtInterBankFuture);
    AddBank(BondTaxRateContainer.OutsideTaxRates, bmtOutside);
    AddRepo(RepoTaxRateContainer.SHERepoExchangeTaxRates, bmtSHE);
    AddRepo(RepoTaxRateContainer.SZERepoExchangeTaxRates, bmtSZE);
    AddRepo(RepoTaxRateContainer.InterBankRepoExchangeTaxRates, bmtInterBank);
    AddRepo(RepoTaxRateContainer.OutsideBankRepoExchangeTaxRates, bmtOutside);
    // Each type has a comma in front because the look-up searches for "," plus the type. In
    // ",G,MG,D" the type "G" is found as ",G"; without the comma it would also be found inside
    // "MG".
    for (const auto& [name, type] : {std::pair{"国债", ",Z"},
                                     {"央票", ",P"},
                                     {"金融债", ",F"},
                                     {"次级债", ",CIJI"},
                                     {"企业债", ",Q"},
                                     {"短期融资券", ",DQ"},
                                     {"协议式存款", ",XYCK"},
                                     {"回购", ",G,MG,D"},
                                     {"拆借", ",CJ"},
                                     {"票据", ",PIAOJU"}}) {
        TZrCorpTaxRate row;
        row.Name = name;
        row.SecType = type;
        CorpTaxRateContainer.push_back(row);
    }
    // A row needs both lists to fit: type "G" with market "SH" meets the first row, with "IB" the
    // second. The empty lists of the last row contain no comma, so the searches by type and market
    // pass over it.
    for (const auto& [name, type, exchange] : {std::tuple{"交易所回购", ",G,MG,D", ",SH,SZ"},
                                               {"银行间回购", ",G,MG,D", ",IB"},
                                               {"银行间拆借", ",CJ", ",IB"},
                                               {"场外品种", "", ""}}) {
        TZrRepoBaseDay row;
        row.Name = name;
        row.SecType = type;
        row.ExchangeCode = exchange;
        RepoBaseDayContainer.push_back(row);
    }
    // The one default row that is given a rate here; the other tables start with names and keys.
    OtherTaxRateContainer.push_back({"企业所得税", 33});
}

// A value past the last market gives "" instead of reading beyond the table.
const char* BondMarketTypeName(TBondMarketType AValue) { return AValue <= bmtOutside ? kMarketNames[AValue] : ""; }

const char* RepoSubTypeName(TRepoSubType AValue) { return AValue <= stst365 ? kRepoSubTypeNames[AValue] : ""; }

// Builds the complete stream in memory. The outermost BeginItem and the final EndList enclose all
// tables, and ReadTaxRateContainer expects this frame.
std::string WriteTaxRateContainer(const TZrTaxRateContainer& c) {
    TZrPropertyWriter w;
    w.BeginItem();
    // Left out when 0, and the reader then keeps the Tag its container already has.
    if (c.Tag != 0)
        w.Int("Tag", c.Tag);
    const TZrBondTaxRateContainer& b = c.BondTaxRateContainer;
    // Tables of the nested containers are written flat, under a dotted path. The reader compares
    // the whole path as one name, so both spellings must be identical.
    WriteRows(w, "BondTaxRateContainer.SHEBondExchangeTaxRates", b.SHEBondExchangeTaxRates);
    WriteRows(w, "BondTaxRateContainer.SZEBondExchangeTaxRates", b.SZEBondExchangeTaxRates);
    WriteRows(w, "BondTaxRateContainer.InterBankTaxRates", b.InterBankTaxRates);
    WriteRows(w, "BondTaxRateContainer.InterBankFutureTaxRates", b.InterBankFutureTaxRates);
    WriteRows(w, "BondTaxRateContainer.OutsideTaxRates", b.OutsideTaxRates);
    const TZrRepoTaxRateContainer& p = c.RepoTaxRateContainer;
    WriteRows(w, "RepoTaxRateContainer.SHERepoExchangeTaxRates", p.SHERepoExchangeTaxRates);
    WriteRows(w, "RepoTaxRateContainer.SZERepoExchangeTaxRates", p.SZERepoExchangeTaxRates);
    WriteRows(w, "RepoTaxRateContainer.InterBankRepoExchangeTaxRates", p.InterBankRepoExchangeTaxRates);
    WriteRows(w, "RepoTaxRateContainer.OutsideBankRepoExchangeTaxRates", p.OutsideBankRepoExchangeTaxRates);
    w.BeginCollection("CorpTaxRateContainer");
    for (const auto& r : c.CorpTaxRateContainer) {
        w.BeginItem();
        w.Double("InterestIncomeTax", r.InterestIncomeTax, true);
        w.Double("CapitalGainTax", r.CapitalGainTax, true);
        w.Double("ReinvestmentGain", r.ReinvestmentGain, true);
        w.Text("Name", r.Name, true);
        w.Text("SecType", r.SecType, true);
        w.EndList();
    }
    w.EndList();
    w.BeginCollection("RepoBaseDayContainer");
    for (const auto& r : c.RepoBaseDayContainer) {
        w.BeginItem();
        w.Int("Day", r.Day);
        w.Text("Name", r.Name, true);
        w.Text("SecType", r.SecType, true);
        w.Text("ExchangeCode", r.ExchangeCode, true);
        w.EndList();
    }
    w.EndList();
    w.BeginCollection("OtherTaxRateContainer");
    for (const auto& r : c.OtherTaxRateContainer) {
        w.BeginItem();
        w.Text("Name", r.Name, true);
        w.Double("TaxRate", r.TaxRate, true);
        w.EndList();
    }
    w.EndList();
    w.EndList();
    // A member of a local object is not moved out implicitly; without std::move the whole text
    // would be copied.
    return std::move(w.out);
}

// Reads into c as it stands: tables that the stream does not name, or names with no rows, keep
// their present content. Each table is stored as soon as it has been read, so after a failure c
// may hold new tables beside old ones, and a caller that wants all or nothing should pass a
// container it can discard.
void ReadTaxRateContainer(std::string_view ABytes, TZrTaxRateContainer& c) {
    TZrPropertyReader r(ABytes, "Error reading tax rates: ");
    // The stream must open with the list mark that encloses the tables; other content is refused
    // before a name is read.
    if (r.Byte() != core::vaList)
        r.Bad("list expected");
    TZrBondTaxRateContainer& b = c.BondTaxRateContainer;
    TZrRepoTaxRateContainer& p = c.RepoTaxRateContainer;
    // The end mark is only peeked at here and is left for EndOfList after the loop. Tables may
    // come in any order.
    while (r.Peek() != core::vaNull) {
        const std::string n = r.ShortText();
        if (n == "Tag")
            c.Tag = r.Int32();
        else if (n == "BondTaxRateContainer.SHEBondExchangeTaxRates")
            ReadRows<TZrBondExchangeTaxRate>(r, b.SHEBondExchangeTaxRates, ExchangeProperty);
        else if (n == "BondTaxRateContainer.SZEBondExchangeTaxRates")
            ReadRows<TZrBondExchangeTaxRate>(r, b.SZEBondExchangeTaxRates, ExchangeProperty);
        else if (n == "BondTaxRateContainer.InterBankTaxRates")
            ReadRows<TZrBondBankTaxRate>(r, b.InterBankTaxRates, BankProperty);
        else if (n == "BondTaxRateContainer.InterBankFutureTaxRates")
            ReadRows<TZrBondBankTaxRate>(r, b.InterBankFutureTaxRates, BankProperty);
        else if (n == "BondTaxRateContainer.OutsideTaxRates")
            ReadRows<TZrBondBankTaxRate>(r, b.OutsideTaxRates, BankProperty);
        else if (n == "RepoTaxRateContainer.SHERepoExchangeTaxRates")
            ReadRows<TZrRepoExchangeTaxRate>(r, p.SHERepoExchangeTaxRates, RepoProperty);
        else if (n == "RepoTaxRateContainer.SZERepoExchangeTaxRates")
            ReadRows<TZrRepoExchangeTaxRate>(r, p.SZERepoExchangeTaxRates, RepoProperty);
        else if (n == "RepoTaxRateContainer.InterBankRepoExchangeTaxRates")
            ReadRows<TZrRepoExchangeTaxRate>(r, p.InterBankRepoExchangeTaxRates, RepoProperty);
        else if (n == "RepoTaxRateContainer.OutsideBankRepoExchangeTaxRates")
            ReadRows<TZrRepoExchangeTaxRate>(r, p.OutsideBankRepoExchangeTaxRates, RepoProperty);
        else if (n == "CorpTaxRateContainer")
            ReadRows<TZrCorpTaxRate>(r, c.CorpTaxRateContainer, CorpProperty);
        else if (n == "RepoBaseDayContainer")
            ReadRows<TZrRepoBaseDay>(r, c.RepoBaseDayContainer, DayProperty);
        else if (n == "OtherTaxRateContainer")
            ReadRows<TZrOtherTaxRate>(r, c.OtherTaxRateContainer, OtherProperty);
        else
            Unknown(r, n);
    }
    r.EndOfList();
}

// A missing file is no error: the container returns unchanged. A file that exists but cannot be
// read, or exceeds kMaxTaxFileBytes, throws, so the caller can tell damaged settings from none at
// all.
TZrTaxRateContainer& TZrTaxRateStorage::LoadFromFile(TZrTaxRateContainer& AContainer,
                                                     const std::filesystem::path& AFile) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(AFile, ec))
        return AContainer;
    const std::optional<std::string> bytes = platform::file::readFile(AFile, kMaxTaxFileBytes);
    if (!bytes)
        throw EReadError("Error reading tax rates: the file cannot be read or is too large: " + AFile.string());
    ReadTaxRateContainer(*bytes, AContainer);
    return AContainer;
}

// Starts from the constructor's rows, so the result is the defaults overlaid with what the file
// holds, or the plain defaults when there is no file.
TZrTaxRateContainer TZrTaxRateStorage::LoadFromFile(const std::filesystem::path& AFile) {
    TZrTaxRateContainer container;
    LoadFromFile(container, AFile);
    return container;
}

void TZrTaxRateStorage::SaveToFile(const TZrTaxRateContainer& AContainer, const std::filesystem::path& AFile) {
    // Built whole first: a failure leaves the old file as it was.
    const std::string bytes = WriteTaxRateContainer(AContainer);
    platform::file::writeFileAtomic(AFile, {bytes});
}

std::filesystem::path GetUserBCFolder(const std::filesystem::path& AUserFolder) { return AUserFolder / "BC"; }

std::filesystem::path GetBondAnalysisEtcFolder() { return platform::paths::etcDir() / "BondAnalysis"; }

// The user's file and the common one share the name kTaxRateConfigFile and differ in folder alone.
std::filesystem::path GetUserTaxRateConfigFile(const std::filesystem::path& AUserFolder) {
    return GetUserBCFolder(AUserFolder) / kTaxRateConfigFile;
}

std::filesystem::path GetDefaultTaxRateConfigFile() { return GetBondAnalysisEtcFolder() / kTaxRateConfigFile; }

// Returns an empty path when neither file exists. That can be passed on to LoadFromFile, which
// treats it as a missing file and so gives the defaults.
std::filesystem::path GetTaxRateConfigFile(const std::filesystem::path& AUserFolder) {
    std::error_code ec;
    const std::filesystem::path user = GetUserTaxRateConfigFile(AUserFolder);
    // The folder is tested as well because an empty one would leave a relative "BC" path, and a
    // file below the current directory could be taken for the user's.
    if (!AUserFolder.empty() && std::filesystem::is_regular_file(user, ec))
        return user;
    const std::filesystem::path etc = GetDefaultTaxRateConfigFile();
    if (std::filesystem::is_regular_file(etc, ec))
        return etc;
    return {};
}

}  // namespace bond::calc
