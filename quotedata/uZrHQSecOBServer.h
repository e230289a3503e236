#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/thread/ThreadAffinity.h"
#include "tavroint/include/ITavro.h"

// The observer of one per-security data object: it subscribes one code and
// carries one history request. Main thread only, but counted atomically
// since the interface library holds references too.
namespace quotedata {

class TZrHQSecObServer final : public TZrRefCounted, public IZrObserver {
public:
    TZrHQSecObServer();
    ~TZrHQSecObServer() override;

    TZrObserverInitCondition GetInitCondition() override {
        FThread.check();
        return FInitCondition;
    }
    // A security observer has no ranking: these keep their empty bodies for
    // the interface library's slot order.
    TZrObserverRankingCondition GetRankingCondition() override;
    TZrSymbolData GetSymbol(std::int32_t Index) override;
    std::int32_t GetSymbolCount() override {
        FThread.check();
        return 1;
    }
    bool IsNeedRefreshRankingList() override {
        FThread.check();
        return false;
    }
    bool IsNeedUpdate(const TZrTavroDesc& ADataDesc) override;
    void SetInitCondition(const TZrObserverInitCondition& Value) override {
        FThread.check();
        FInitCondition = Value;
    }
    void SetRankingCondition(const TZrObserverRankingCondition&) override {}
    void SetRankingList(const TTavroZelmCodeDynArray&) override {}
    void SetSymbol(std::int32_t, const TZrSymbolData& AValue) override {
        FThread.check();
        FSymbolData = AValue;
    }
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
    void SetStrongStocks(const TTavroQuoteDataDynArray&) override {}

    // Stored as its 30-byte code field: at most 29 bytes of code page 936
    // are meant to fit; longer codes are cut there.
    void SetSecurityID(const std::string& Value);
    std::string GetSecurityID() const;
    std::int32_t ObserverID() const {
        FThread.check();
        return m_nObserverID;
    }
    // Observers created and alive in the process.
    static std::int32_t LiveCount();

private:
    std::int32_t m_nObserverID;
    char FSecurityID[hqcalc::kZelmCodeSize] = {};
    TZrObserverInitCondition FInitCondition;
    TZrSymbolData FSymbolData;
    TZrQERequest FQERequest{};
    platform::ThreadAffinity FThread;
};

}  // namespace quotedata
