/*
 * Loads small reference tables from files into memory and answers look-ups on them. Each manager's
 * LoadFromFile gives ReadRefRecords a handler that files one record under RefKey, and the getters
 * apply RefKey to their argument, so codes match whatever their ASCII case. The fund company list
 * differs: it is a plain list of lines addressed by number. RegisterCommonReferenceData creates
 * six services, loads each one and then publishes it in the cache.
 */
#include "quotes/addin/refdata/RefDataServices.h"

#include <fstream>
#include <iterator>

#include "core/contracts/ICache.h"
#include "outside/tools/Tools.h"
#include "platform/text/Text.h"

namespace quotes::addin::refdata {

// --- warrants ----------------------------------------------------------------

TzrWarrantManager::TzrWarrantManager(TRefDataLog ALog) : FLog(RefDataLogOrDefault(std::move(ALog))) {}

// The result is dropped, so a file that cannot be opened shows only in look-ups that find nothing.
void TzrWarrantManager::LoadData() { LoadFromFile(tools::ResolveEtcFile("Warrantinfo.dat")); }

bool TzrWarrantManager::LoadFromFile(const std::filesystem::path& AFile) {
    // The map is not cleared first: a second load adds to it and replaces the codes it meets
    // again.
    return ReadRefRecords(AFile, 13, FLog, [this](const std::vector<std::string>& f) {
        auto w = zrMake<TzrWarrantInfo>();
        w->FWarrantCode = f[0];
        w->FStockCode = f[1];
        // The day count and both volumes are strict, so text such as "n/a" there skips the whole
        // warrant, while a bad ratio or price just becomes 0.
        w->FDaysRemain = StrictInt32(f[2]);
        w->FInitialVolume = StrictInt64(f[3]);
        w->FMemo = f[4];
        w->FLastTradeDate = f[5];
        w->FExpireDate = f[6];
        w->FExerciseRatio = FloatOrZero(f[7]);
        w->FExercisePrice = FloatOrZero(f[8]);
        w->FVolumeRemain = StrictInt64(f[9]);
        w->FPreClose = FloatOrZero(f[10]);
        w->FMaxPrice = FloatOrZero(f[11]);
        w->FMinPrice = FloatOrZero(f[12]);
        // Stored last, so a record that throws above leaves no half-filled entry. Of two rows with
        // the same code the later wins.
        FWarrantData[RefKey(f[0])] = std::move(w);
    });
}

ZrPtr<quotedata::IWarrantInfo> TzrWarrantManager::GetItemByCode(const std::string& AWarrantCode) {
    auto it = FWarrantData.find(RefKey(AWarrantCode));
    // The caller gets the stored record itself, not a copy; an unknown code gives null.
    return it == FWarrantData.end() ? nullptr : ZrPtr<quotedata::IWarrantInfo>(it->second.get());
}

// --- security briefs ---------------------------------------------------------

TzrSecurityBasicManager::TzrSecurityBasicManager(TRefDataLog ALog) : FLog(RefDataLogOrDefault(std::move(ALog))) {}

void TzrSecurityBasicManager::LoadData() { LoadFromFile(tools::ResolveEtcFile("Secbrief.dat")); }

bool TzrSecurityBasicManager::LoadFromFile(const std::filesystem::path& AFile) {
    // The numbers here are all lenient, so a malformed one never costs the record; only a wrong
    // field count does.
    return ReadRefRecords(AFile, 9, FLog, [this](const std::vector<std::string>& f) {
        auto b = zrMake<TzrSecurityBasic>();
        b->FZelmCode = f[0];
        b->FListedStock = FloatOrZero(f[1]);
        b->FCaptilStock = FloatOrZero(f[2]);
        b->FEarningPerShare = FloatOrZero(f[3]);
        b->FNetAssetPerShare = FloatOrZero(f[4]);
        b->FLatest5AV = FloatOrZero(f[5]);
        b->FEarningPerShareLYR = FloatOrZero(f[6]);
        b->FEPSProjected = FloatOrZero(f[7]);
        b->FLastReportDate = IntOrZero(f[8]);
        // The date is a yyyymmdd number, so dividing by 10000 leaves the year: 20231231 gives
        // "2023". An unreadable date was stored as 0 and gives "0".
        b->FLatestAnnualReportYear = std::to_string(b->FLastReportDate / 10000);
        FSecurityBasicData[RefKey(f[0])] = std::move(b);
    });
}

ZrPtr<quotedata::ISecurityBasic> TzrSecurityBasicManager::GetSecurityBasic(const std::string& AZelmCode) {
    auto it = FSecurityBasicData.find(RefKey(AZelmCode));
    return it == FSecurityBasicData.end() ? nullptr : ZrPtr<quotedata::ISecurityBasic>(it->second.get());
}

// --- currencies --------------------------------------------------------------

TzrCurrencyManager::TzrCurrencyManager(TRefDataLog ALog) : FLog(RefDataLogOrDefault(std::move(ALog))) {}

void TzrCurrencyManager::LoadData() { LoadFromFile(tools::ResolveEtcFile("Currency.dat")); }

bool TzrCurrencyManager::LoadFromFile(const std::filesystem::path& AFile) {
    return ReadRefRecords(AFile, 3, FLog, [this](const std::vector<std::string>& f) {
        auto c = zrMake<TzrCurrencyInfo>();
        c->FCode = f[0];
        c->FName = f[1];
        // Strict because a rate of 0 would silently turn every amount in that currency into 0; a
        // bad rate drops the currency instead.
        c->FRate = StrictFloat(f[2]);
        FCurrencyData[RefKey(f[0])] = std::move(c);
    });
}

ZrPtr<quotedata::ICurrencyInfo> TzrCurrencyManager::GetCurrencyByCode(const std::string& ACode) {
    auto it = FCurrencyData.find(RefKey(ACode));
    return it == FCurrencyData.end() ? nullptr : ZrPtr<quotedata::ICurrencyInfo>(it->second.get());
}

double TzrCurrencyManager::ConvertToCny(const std::string& ACode, double AValue) {
    auto it = FCurrencyData.find(RefKey(ACode));
    // With a stored rate of 0.9, 200 becomes 180. An unknown code gives 0.0, which looks the same
    // as converting a zero amount.
    return it == FCurrencyData.end() ? 0.0 : AValue * it->second->FRate;
}

// --- index sectors -----------------------------------------------------------

TZrIndexSectors::TZrIndexSectors(TRefDataLog ALog) : FLog(RefDataLogOrDefault(std::move(ALog))) {}

void TZrIndexSectors::LoadData() { LoadFromFile(tools::ResolveEtcFile("indexsectors.dat")); }

bool TZrIndexSectors::LoadFromFile(const std::filesystem::path& AFile) {
    return ReadRefRecords(AFile, 2, FLog,
                          [this](const std::vector<std::string>& f) { FIndexSectorsData[RefKey(f[0])] = f[1]; });
}

std::string TZrIndexSectors::GetSectorByIndex(const std::string& AIndex) {
    auto it = FIndexSectorsData.find(RefKey(AIndex));
    return it == FIndexSectorsData.end() ? std::string() : it->second;
}

// --- fund companies ----------------------------------------------------------

bool THQFundManagementCompanyImpl::LoadData(const std::filesystem::path& AFileName) {
    // Cleared before the open, so a failed load leaves an empty list rather than the previous one.
    FCompanyList.clear();
    std::ifstream in(AFileName, std::ios::binary);
    if (!in)
        return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    FCompanyList = platform::text::splitLines(platform::text::cp936ToUtf8(bytes));
    return true;
}

std::string THQFundManagementCompanyImpl::GetFundCompany(std::int32_t aFundId) {
    // Ids count from 1. With three lines, id 3 reads index 2, while 0 and 4 give an empty string.
    // Testing for less than 1 first keeps a negative id from becoming a huge unsigned index.
    if (aFundId < 1 || static_cast<std::size_t>(aFundId) > FCompanyList.size())
        return {};
    return FCompanyList[static_cast<std::size_t>(aFundId) - 1];
}

// --- registration ------------------------------------------------------------

TCommonRefData RegisterCommonReferenceData(IZrCache* ACache, TRefDataLog ALog) {
    TCommonRefData d;
    // Without a cache nothing is published, but the services are still built, loaded and returned.
    auto publish = [ACache](const char* AKey, IZrUnknown* AService) {
        if (ACache)
            ACache->SetObject(AKey, ZrPtr<IZrUnknown>(AService));
    };
    d.RelatedSymbol = zrMake<TZrRelatedSymbol>(ACache, ALog);
    d.RelatedSymbol->LoadData();
    // Published only after loading, so whoever fetches a service from the cache finds its data in
    // place. The cast selects the interface through which the object is converted to IZrUnknown.
    publish("IRelatedSymbol", static_cast<quotedata::IRelatedSymbol*>(d.RelatedSymbol.get()));
    d.TradeDate = zrMake<TzrTradeDate>(ALog);
    d.TradeDate->LoadData();
    publish("ITradeDate", static_cast<ITradeDate*>(d.TradeDate.get()));
    d.WarrantManager = zrMake<TzrWarrantManager>(ALog);
    d.WarrantManager->LoadData();
    publish("IWarrantManager", static_cast<quotedata::IWarrantManager*>(d.WarrantManager.get()));
    d.SecurityBasicManager = zrMake<TzrSecurityBasicManager>(ALog);
    d.SecurityBasicManager->LoadData();
    publish("ISecurityBasicManager", static_cast<quotedata::ISecurityBasicManager*>(d.SecurityBasicManager.get()));
    d.CurrencyManager = zrMake<TzrCurrencyManager>(ALog);
    d.CurrencyManager->LoadData();
    publish("ICurrencyManager", static_cast<quotedata::ICurrencyManager*>(d.CurrencyManager.get()));
    d.IndexSectors = zrMake<TZrIndexSectors>(ALog);
    d.IndexSectors->LoadData();
    publish("IIndexSectors", static_cast<quotedata::IIndexSectors*>(d.IndexSectors.get()));
    return d;
}

}  // namespace quotes::addin::refdata
