// The reference-data readers and the F7 answer decoder: the input is written
// as each reference file and loaded, then decoded as an F7 answer. Nothing
// may crash, and every look-up of a loaded service must stay in bounds.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "fuzz/QuoteFileWorkDir.h"
#include "quotedata/StockTypeVariable.h"
#include "quotes/addin/refdata/F7DataMgr.h"
#include "quotes/addin/refdata/RefDataServices.h"

using namespace quotes::addin::refdata;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path file = FuzzWorkDir("quotes_refdata") / "ref.dat";
    {
        // The scope closes the stream, and so flushes it, before the first loader opens the file.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(size));
    }
    const TRefDataLog quiet = [](const std::string&) {};

    auto cal = zrMake<TzrTradeDate>(quiet);
    // Load results are not looked at: the look-ups below must also hold after a file that was
    // refused.
    cal->LoadFromFile(file);
    std::vector<std::int32_t> days;
    cal->GetQuarterDatesAll(days);
    // The vector is reused from the quarter dates. The limit of 31, the most days a month has,
    // thus also asks that this call replace them.
    cal->GetLatestDateMonth(days);
    if (days.size() > 31)
        std::abort();
    cal->GetLatestDateBef(300);

    auto rel = zrMake<TZrRelatedSymbol>(nullptr, quiet);
    rel->LoadFromFile(file, false);
    TStringList list;
    rel->GetAHZelmCodeList("A", list);
    if (static_cast<std::int32_t>(list.size()) != rel->GetAHZelmCodeCount())
        std::abort();
    // With no entries the index is -1, so an empty table is asked outside its range too.
    rel->GetAHZelmCodeByIndex("H", rel->GetAHZelmCodeCount() - 1);
    TStringList related;
    for (const std::string& code : list)
        rel->GetAllRelatedSymbol(code, related);

    // Each of these four services is a temporary, gone at the end of its line: a load followed at
    // once by destruction.
    zrMake<TzrWarrantManager>(quiet)->LoadFromFile(file);
    zrMake<TzrSecurityBasicManager>(quiet)->LoadFromFile(file);
    zrMake<TzrCurrencyManager>(quiet)->LoadFromFile(file);
    zrMake<TZrIndexSectors>(quiet)->LoadFromFile(file);
    auto funds = zrMake<THQFundManagementCompanyImpl>();
    funds->LoadData(file);
    funds->GetFundCompany(1);
    zrMake<quotedata::TStockTypeVariable>(quiet)->LoadData(file);
    LoadF7SectorConfig(file, quiet);

    std::string text, error;
    pugi::xml_document doc;
    // Works on the raw bytes, not on the file. A failed decode is a normal outcome, so text and
    // error are left unread.
    DecodeF7Answer(std::string(bytes), text, doc, error);
    return 0;
}
