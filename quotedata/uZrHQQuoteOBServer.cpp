/*
 * Holds the codes, conditions and callbacks of one observed quote list. Incoming packages are
 * matched against the codes, results go on to the callbacks, and a single flag says whether a new
 * ranking is wanted: conditions and timer ticks raise it, a poll or an arriving ranking lowers it.
 */
#include "quotedata/uZrHQQuoteOBServer.h"

#include "platform/text/Text.h"

namespace quotedata {
namespace {

// Codes are compared as the 30-byte fields hold them, ignoring case.
std::string CodeKey(const std::string& ACode) {
    return platform::text::asciiUpper(platform::text::truncateCp936(ACode, hqcalc::kZelmCodeSize));
}

}  // namespace

TZrSymbolData TZrHQQuoteOBServer::GetSymbol(std::int32_t Index) {
    FThread.check();
    if (Index < 0 || Index >= GetSymbolCount())
        return {};
    return FSymbolList[static_cast<std::size_t>(Index)];
}

bool TZrHQQuoteOBServer::IsNeedRefreshRankingList() {
    FThread.check();
    const bool need = FIsNeedRefreshRankingList;
    FIsNeedRefreshRankingList = false;
    return need;
}

void TZrHQQuoteOBServer::SetSymbolList(TZrSymbolDataDynArray AList) {
    FThread.check();
    FSymbolList = std::move(AList);
    // IsNeedUpdate looks only at the keys, so they must be rebuilt with every change of the list.
    FSymbolKeys.clear();
    for (const TZrSymbolData& s : FSymbolList)
        FSymbolKeys.insert(CodeKey(s.FZelmCode));
}

bool TZrHQQuoteOBServer::IsNeedUpdate(const TZrTavroDesc& ADataDesc) {
    FThread.check();
    if (FSymbolKeys.empty())
        return false;
    bool match = false;
    // The search stops at the first match, so OnDataUpdate runs at most once per package.
    for (const hqcalc::TTavroHisDesc& d : ADataDesc.FHisDesc)
        if ((match = FSymbolKeys.count(CodeKey(d.FZelmCode)) > 0))
            break;
    for (std::size_t i = 0; !match && i < ADataDesc.FQuoteDesc.size(); ++i)
        match = FSymbolKeys.count(CodeKey(ADataDesc.FQuoteDesc[i].FZelmCode)) > 0;
    if (match && OnDataUpdate)
        OnDataUpdate();
    return match;
}

void TZrHQQuoteOBServer::SetRankingCondition(const TZrObserverRankingCondition& Value) {
    FThread.check();
    FRankingcondition = Value;
    FIsNeedRefreshRankingList = true;
}

void TZrHQQuoteOBServer::SetRankingList(const TTavroZelmCodeDynArray& AZelmCodeList) {
    FThread.check();
    if (OnRefreshList)
        OnRefreshList(AZelmCodeList);
    FIsNeedRefreshRankingList = false;
}

void TZrHQQuoteOBServer::SetStrongStocks(const TTavroQuoteDataDynArray& ARangeRankList) {
    FThread.check();
    if (OnSetStrongStocks)
        OnSetStrongStocks(ARangeRankList);
}

void TZrHQQuoteOBServer::SetNeedRanking(bool Value) {
    FThread.check();
    FNeedRanking = Value;
    // Switching on asks for a ranking at once, without waiting for a tick; switching off withdraws
    // a pending request.
    FIsNeedRefreshRankingList = Value;
}

void TZrHQQuoteOBServer::RankingTimerTick() {
    FThread.check();
    // A late tick after switching off changes nothing.
    if (FNeedRanking)
        FIsNeedRefreshRankingList = true;
}

}  // namespace quotedata
