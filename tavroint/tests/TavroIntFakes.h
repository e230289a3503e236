#pragma once

// The main program's side of the market-data interface in the tests: its
// loop, its callback, observers and top-eight receivers, each recording
// what the library calls with the thread it called on.
#include "tavroint/include/ITavro.h"
#include "testkit/HostLoop.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

namespace tavroint::test {

using HostLoop = testkit::HostLoop;

struct LedLog {
    std::vector<int> statuses;
    std::vector<std::thread::id> threads;
    ITavro* sender = nullptr;
    // Called on each status, before it is recorded (the host's failover).
    std::function<void(int)> onStatus;
    static void changed(void* data, ITavro* sender, int32_t status) {
        auto* self = static_cast<LedLog*>(data);
        self->statuses.push_back(status);
        self->threads.push_back(std::this_thread::get_id());
        self->sender = sender;
        if (self->onStatus)
            self->onStatus(status);
    }
    // The statuses of link changes and failures, without the refreshes.
    std::vector<int> changes() const {
        std::vector<int> result;
        for (int s : statuses)
            if (s != 0)
                result.push_back(s);
        return result;
    }
};

inline double number(const hqcalc::TZrItemValue& v) {
    if (const auto* d = std::get_if<double>(&v))
        return *d;
    if (const auto* i = std::get_if<int64_t>(&v))
        return static_cast<double>(*i);
    return 0;
}

struct Host final : TZrRefCounted, ICallBack {
    std::vector<std::string> calls;
    std::vector<std::thread::id> threads;
    std::vector<TZrTavroData> packages;
    std::vector<std::pair<int32_t, uint32_t>> responses;
    std::vector<TZrSymbolDataDynArray> newData;
    std::vector<IZrObserver*> newDataObservers;
    std::vector<std::vector<uint8_t>> rawData;
    bool throwNext = false;
    std::string userId;
    std::vector<std::string> members;
    bool modified = false;
    bool readOnly = false;

    void note(std::string call) {
        calls.push_back(std::move(call));
        threads.push_back(std::this_thread::get_id());
    }
    void maybeThrow() {
        if (std::exchange(throwNext, false))
            throw std::runtime_error("host failed on a call");
    }
    int32_t GetBondPriceType() override { return 0; }
    std::string GetMember(const std::string&, int32_t i) override { return members.at(static_cast<size_t>(i)); }
    int32_t GetMemberTotal(const std::string& sector) override {
        note("members:" + sector);
        return static_cast<int32_t>(members.size());
    }
    std::string GetTavroUserID() override { return userId; }
    bool IsModified(const std::string&) override { return modified; }
    bool IsReadOnly(const std::string&) override { return readOnly; }
    void ResetAllUserSector() override {}
    void SaveTavroData(const TZrTavroData& data) override {
        note("save");
        packages.push_back(data);
        maybeThrow();
    }
    void SaveRawData(const std::vector<uint8_t>& data) override {
        note("raw");
        rawData.push_back(data);
    }
    void SetIsModified(const std::string&, bool) override {}
    void Notify(IZrObserver*, const TZrSymbolDataDynArray&) override {}
    void NotifyNewData(IZrObserver* observer, const TZrSymbolDataDynArray& symbols) override {
        note("new");
        newData.push_back(symbols);
        newDataObservers.push_back(observer);
        maybeThrow();
    }
    void NotifyHisData(IZrObserver*, const THistoryDescDynArray&) override {}
    void NotifyReqResponse(int32_t err, uint32_t id) override {
        note("response");
        responses.emplace_back(err, id);
    }
};

struct Top8 final : TZrRefCounted, IZrTop8 {
    std::string sector;
    std::vector<TSectorChartData> charts;
    void FillData(const TSectorChartData& chart) override { charts.push_back(chart); }
    std::string GetSectorName() override { return sector; }
    void SetSectorName(const std::string& s) override { sector = s; }
};

struct Observer final : TZrRefCounted, IZrObserver {
    Host& host;
    std::vector<TZrSymbolData> symbols;
    TZrQERequest request{};
    TZrObserverInitCondition init;
    bool wants = true;
    int updates = 0;
    bool refreshRanking = false;
    TZrObserverRankingCondition ranking{};
    TTavroZelmCodeDynArray rankingList;
    std::vector<TTavroQuoteDataDynArray> strongStocks;

    explicit Observer(Host& h) : host(h) {}
    TZrObserverInitCondition GetInitCondition() override { return init; }
    TZrObserverRankingCondition GetRankingCondition() override { return ranking; }
    TZrSymbolData GetSymbol(int32_t i) override { return symbols.at(static_cast<size_t>(i)); }
    int32_t GetSymbolCount() override { return static_cast<int32_t>(symbols.size()); }
    bool IsNeedRefreshRankingList() override { return std::exchange(refreshRanking, false); }
    bool IsNeedUpdate(const TZrTavroDesc& desc) override {
        host.note("need:" + (desc.FQuoteDesc.empty() ? std::string() : desc.FQuoteDesc[0].FZelmCode));
        return wants;
    }
    void SetInitCondition(const TZrObserverInitCondition& value) override { init = value; }
    void SetRankingCondition(const TZrObserverRankingCondition&) override {}
    void SetRankingList(const TTavroZelmCodeDynArray& codes) override { rankingList = codes; }
    void SetSymbol(int32_t, const TZrSymbolData&) override {}
    void SetSymbolCount(int32_t) override {}
    void Update() override {
        host.note("update");
        ++updates;
    }
    TZrQERequest GetQERequests() override { return request; }
    void SetQERequests(const TZrQERequest&) override {}
    void SetStrongStocks(const TTavroQuoteDataDynArray& list) override { strongStocks.push_back(list); }
};

}  // namespace tavroint::test
