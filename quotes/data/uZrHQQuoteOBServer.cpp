/*
 * Tracks an observer's symbols and its ranking request, and forwards incoming lists to callbacks.
 * One flag carries the request: a new condition, SetNeedRanking or the timer raises it, and a poll
 * or a delivered list clears it.
 */
#include "quotes/data/uZrHQQuoteOBServer.h"

#include "platform/text/Text.h"

namespace quotes::data {
namespace {

// Codes are compared as the 30-byte fields hold them, ignoring case.
bool SameCode(const std::string& A, const std::string& B) {
    // Both sides are cut first, so a longer code still matches its stored, shortened form.
    return platform::text::asciiEqualNoCase(platform::text::truncateCp936(A, hqcalc::kZelmCodeSize),
                                            platform::text::truncateCp936(B, hqcalc::kZelmCodeSize));
}

}  // namespace

TZrSymbolData TZrHQQuoteOBServer::GetSymbol(std::int32_t Index) {
    if (Index < 0 || Index >= GetSymbolCount())
        return {};
    return FSymbolList[static_cast<std::size_t>(Index)];
}

// Reading consumes the request: a second call returns false until something raises the flag again.
bool TZrHQQuoteOBServer::IsNeedRefreshRankingList() {
    const bool need = FIsNeedRefreshRankingList;
    FIsNeedRefreshRankingList = false;
    return need;
}

// Stops at the first listed symbol found in either description, so OnDataUpdate runs at most once
// per call.
bool TZrHQQuoteOBServer::IsNeedUpdate(const TZrTavroDesc& ADataDesc) {
    for (const TZrSymbolData& s : FSymbolList) {
        bool match = false;
        for (const hqcalc::TTavroHisDesc& d : ADataDesc.FHisDesc)
            match = match || SameCode(s.FZelmCode, d.FZelmCode);
        for (const TZrSymbolData& d : ADataDesc.FQuoteDesc)
            match = match || SameCode(s.FZelmCode, d.FZelmCode);
        if (match) {
            if (OnDataUpdate)
                OnDataUpdate();
            return true;
        }
    }
    return false;
}

void TZrHQQuoteOBServer::SetRankingCondition(const TZrObserverRankingCondition& Value) {
    FRankingcondition = Value;
    FIsNeedRefreshRankingList = true;
}

// A delivered list answers the pending request.
void TZrHQQuoteOBServer::SetRankingList(const TTavroZelmCodeDynArray& AZelmCodeList) {
    if (OnRefreshList)
        OnRefreshList(AZelmCodeList);
    FIsNeedRefreshRankingList = false;
}

void TZrHQQuoteOBServer::SetStrongStocks(const TTavroQuoteDataDynArray& ARangeRankList) {
    if (OnSetStrongStocks)
        OnSetStrongStocks(ARangeRankList);
}

// Switching off also withdraws a request not yet polled.
void TZrHQQuoteOBServer::SetNeedRanking(bool Value) {
    FNeedRanking = Value;
    FIsNeedRefreshRankingList = Value;
}

void TZrHQQuoteOBServer::RankingTimerTick() {
    if (FNeedRanking)
        FIsNeedRefreshRankingList = true;
}

}  // namespace quotes::data
