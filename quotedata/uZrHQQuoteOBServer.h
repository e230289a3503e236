#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>

#include "platform/thread/ThreadAffinity.h"
#include "tavroint/include/ITavro.h"

// The observer of a quote list or sector report: a list of codes, a ranking
// condition and strong stocks. Main thread only.
namespace quotedata {

class TZrHQQuoteOBServer final : public TZrRefCounted, public IZrObserver {
public:
    using TZrHQRefreshListEvent = std::function<void(const TTavroZelmCodeDynArray&)>;
    using TZrSetStrongStocksEvent = std::function<void(const TTavroQuoteDataDynArray&)>;
    using TZrHQDataUpdateEvent = std::function<void()>;
    // The live ranking is asked again at this interval.
    static constexpr std::int32_t kRankingRefreshMs = 20000;

    TZrObserverInitCondition GetInitCondition() override {
        FThread.check();
        return FInitCondition;
    }
    TZrObserverRankingCondition GetRankingCondition() override {
        FThread.check();
        return FRankingcondition;
    }
    TZrSymbolData GetSymbol(std::int32_t Index) override;
    std::int32_t GetSymbolCount() override {
        FThread.check();
        return static_cast<std::int32_t>(FSymbolList.size());
    }
    // Read once: the poll that sees it set clears it.
    bool IsNeedRefreshRankingList() override;
    bool IsNeedUpdate(const TZrTavroDesc& ADataDesc) override;
    void SetInitCondition(const TZrObserverInitCondition& Value) override {
        FThread.check();
        FInitCondition = Value;
    }
    void SetRankingCondition(const TZrObserverRankingCondition& Value) override;
    void SetRankingList(const TTavroZelmCodeDynArray& AZelmCodeList) override;
    void SetSymbol(std::int32_t, const TZrSymbolData&) override {}
    void SetSymbolCount(std::int32_t) override {}
    void Update() override {}
    TZrQERequest GetQERequests() override {
        FThread.check();
        return FQERequest;
    }
    void SetQERequests(const TZrQERequest& AValue) override {
        FThread.check();
        FQERequest = AValue;
    }
    void SetStrongStocks(const TTavroQuoteDataDynArray& ARangeRankList) override;

    void SetSymbolList(TZrSymbolDataDynArray AList);
    const TZrSymbolDataDynArray& GetSymbolList() const {
        FThread.check();
        return FSymbolList;
    }
    // A live ranking: the host's timer runs exactly while this is set and
    // calls RankingTimerTick every kRankingRefreshMs.
    void SetNeedRanking(bool Value);
    bool GetNeedRanking() const {
        FThread.check();
        return FNeedRanking;
    }
    void RankingTimerTick();

    TZrHQRefreshListEvent OnRefreshList;
    TZrSetStrongStocksEvent OnSetStrongStocks;
    TZrHQDataUpdateEvent OnDataUpdate;

private:
    TZrObserverInitCondition FInitCondition;
    TZrObserverRankingCondition FRankingcondition{};
    bool FIsNeedRefreshRankingList = false;
    bool FNeedRanking = false;
    TZrQERequest FQERequest{};
    TZrSymbolDataDynArray FSymbolList;
    // The list's codes as their fields compare: a package is matched against
    // them by look-up, not by walking the list for each of its codes.
    std::unordered_set<std::string> FSymbolKeys;
    platform::ThreadAffinity FThread;
};

}  // namespace quotedata
