#include "quotedata/uZrHQCycleData.h"

#include <exception>
#include <system_error>

#include "core/log/AppLogs.h"
#include "hqcalc/LocalQuoteFiles.h"
#include "quotedata/IZrHQSecurityManager.h"
#include "quotedata/uZrGlobalRealTimeData.h"

namespace quotedata {

TZrHQCycleDataImpl::TZrHQCycleDataImpl(std::filesystem::path ADataDir, hqcalc::TZrStaticIndicaCalcEngine* AEngine,
                                       hqcalc::TZrIndicaParams* AParams, std::int32_t AQuoteItemCount)
    : FDataDir(std::move(ADataDir)), FCalc(AEngine, AParams) {
    FCalc.SetQuoteItemCount(AQuoteItemCount);
    FCalc.SetRealTimeValueProc([this](std::int32_t AID) {
        const ZrPtr<IRealTimeItem> item = RealTimeItem();
        if (!item || AID < 0 || item->IsNullByID(static_cast<std::uint32_t>(AID)))
            return 0.0;
        return item->GetDoubleDataByID(static_cast<std::uint32_t>(AID));
    });
    // Yesterday's values in the shared item must not pass for today's.
    FCalc.SetNewTradingDayProc([this] {
        if (const ZrPtr<IRealTimeItem> item = RealTimeItem())
            item->ClearAllData();
    });
}

TZrHQCycleDataImpl::~TZrHQCycleDataImpl() { SaveLogged("closing"); }

void TZrHQCycleDataImpl::SetHQSecurityManager(IZrHQSecurityManager* AValue) {
    FThread.check();
    if (!AValue) {
        FSecurityFacts = nullptr;
        return;
    }
    FSecurityFacts = [manager = ZrPtr<IZrHQSecurityManager>(AValue)](const std::string& ACode) {
        TCycleSecurityFacts facts;
        const ZrPtr<IZrHQSecurityInfo> info = manager->GetSecurityInfo(ACode);
        if (!info)
            return facts;
        facts.found = true;
        facts.stockType = info->GetStockType();
        facts.exchange = info->GetExchange();
        facts.hisDir = info->GetHisDir();
        facts.volumeHisDiv = info->GetKLineHisVolumeDiv();
        facts.volumeRealTimeDiv = info->GetKLineRealTimeVolumeDiv();
        facts.marketCloseTime = info->GetMarketClose();
        return facts;
    };
}

void TZrHQCycleDataImpl::SetGlobalRealTimeData(IGlobalRealTimeData* AValue) {
    FThread.check();
    FGlobalRealTimeData = AValue;
    FRealTimeDataItem = nullptr;
}

ZrPtr<IRealTimeItem> TZrHQCycleDataImpl::RealTimeItem() {
    const std::string& code = FCalc.GetSecurityID();
    if (!FGlobalRealTimeData || code.empty())
        return nullptr;
    if (!FRealTimeDataItem || !FRealTimeDataItem->IsValid() || FRealTimeDataItem->GetSecurityID() != code)
        FRealTimeDataItem = FGlobalRealTimeData->GetRealTimeItem(code);
    return FRealTimeDataItem;
}

void TZrHQCycleDataImpl::SaveLogged(const char* AWhen) noexcept {
    try {
        SaveHistoryData();
    } catch (const std::exception& e) {
        try {
            AppLog::AppLine(std::string("K-line cache of ") + FCalc.GetSecurityID() + " not saved on " + AWhen + ": " +
                            e.what());
        } catch (...) {
            // The log itself failed; the cache is only a cache.
        }
    }
}

void TZrHQCycleDataImpl::SetSecurityID(const std::string& ACode) {
    FThread.check();
    TCycleSecurityFacts facts;
    if (FSecurityFacts)
        facts = FSecurityFacts(ACode);
    if (!FCalc.SetSecurityID(ACode, facts.stockType, facts.exchange, facts.volumeHisDiv, facts.volumeRealTimeDiv))
        return;
    FHisDir = facts.hisDir;
    FCalc.SetMarketCloseTime(facts.marketCloseTime);
}

void TZrHQCycleDataImpl::SetCycleType(std::uint32_t ACycle) {
    FThread.check();
    if (ACycle == FCalc.GetCycleType())
        return;
    if (!FCalc.GetSecurityID().empty())
        SaveLogged("a cycle change");
    FCalc.SetCycleTypeRaw(ACycle);
    if (!FCalc.GetSecurityID().empty())
        ReadHistoryData();
}

std::filesystem::path TZrHQCycleDataImpl::GetHistoricalDataPath(std::uint32_t ACycle) const {
    return hqcalc::HistoryQuoteFolder(FDataDir, FHisDir, static_cast<std::int32_t>(ACycle));
}

bool TZrHQCycleDataImpl::ReadHistoryData() {
    FThread.check();
    // Without a data folder there is no cache (never the working folder).
    if (FCalc.GetSecurityID().empty() || FDataDir.empty())
        return false;
    const std::uint32_t cycle = FCalc.GetCycleType();
    const std::uint32_t folder = cycle >= hqcalc::ctWeek && cycle <= hqcalc::ctYear ? hqcalc::ctDay : cycle;
    hqcalc::TZrStockHistoryQuote items;
    hqcalc::ReadHistoryQuoteFileIn(GetHistoricalDataPath(folder), FCalc.GetSecurityID(), items);
    hqcalc::TZrStockHistoryData history;
    hqcalc::QuoteItemsToHistoryData(items, history);
    if (!history.DateTime.empty())
        FCalc.SetHistoryQuote(std::move(history));
    return true;
}

bool TZrHQCycleDataImpl::SaveHistoryData() {
    FThread.check();
    const std::uint32_t cycle = FCalc.GetCycleType();
    if (FCalc.GetSecurityID().empty() || FDataDir.empty() || (cycle >= hqcalc::ctWeek && cycle <= hqcalc::ctYear))
        return false;
    hqcalc::TZrStockHistoryQuote items;
    hqcalc::HistoryDataToQuoteItems(FCalc.HistoryQuote(), items);
    if (items.empty())
        return true;
    // Minute cycles keep the day history too, in the day folder.
    hqcalc::MergeHistoryQuoteFile(GetHistoricalDataPath(cycle), FCalc.GetSecurityID(), items);
    return true;
}

bool TZrHQCycleDataImpl::RefreshHistoryData() {
    if (!FCalc.GetSecurityID().empty())
        ReadHistoryData();
    return FCalc.Length() > 1;
}

bool TZrHQCycleDataImpl::IsAuthorize(std::int32_t ARowID) const {
    struct Family {
        std::int32_t first, last;
        const char* code;
        const char* name;
    };
    static const Family kFamilies[] = {
        {83, 90, "4011", "F_CAPITALFLOW"}, {91, 92, "4012", "F_VALUATIONINDEX"}, {93, 96, "4014", "F_TRENDINDEX"}};
    for (const Family& f : kFamilies)
        if (ARowID >= f.first && ARowID <= f.last)
            // Without a rights check nothing is granted.
            return FRight && (FRight(f.code) || FRight(f.name));
    return true;
}

bool TZrHQCycleDataImpl::ClearLocalData(bool ANeed) {
    FThread.check();
    if (!ANeed)
        return true;
    if (!FDataDir.empty() && !FCalc.GetSecurityID().empty()) {
        const std::filesystem::path file =
            GetHistoricalDataPath(FCalc.GetCycleType()) / hqcalc::CodeToFileName(FCalc.GetSecurityID());
        std::error_code ec;
        std::filesystem::permissions(file, std::filesystem::perms::owner_write, std::filesystem::perm_options::add, ec);
        std::filesystem::remove(file, ec);
    }
    FCalc.ClearHisData();
    return true;
}

}  // namespace quotedata
