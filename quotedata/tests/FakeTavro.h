/*
 * Stands in for the interface object in tests of the service, with no network and no threads.
 * Setters and requests store their arguments in public members or count the calls, and a test
 * reads those members or sets them to steer the service. Callbacks are kept but never fired from
 * here, so a test that wants a login or a light change has to call the stored handler itself.
 */
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "tavroint/include/ITavro.h"

namespace quotedata::test {

// The interface object as the service sees it: records what it is told.
class FakeTavro final : public TZrRefCounted, public ITavro {
public:
    void SetServerAddress(const std::string& v) override { address = v; }
    std::string GetServerAddress() override { return address; }
    void SetServerPort(const std::string& v) override { port = v; }
    std::string GetServerPort() override { return port; }
    void SetUserName(const std::string&) override {}
    void SetMarketRights(const std::vector<std::int32_t>& v) override { markets = v; }
    void SetUseProxy(bool) override {}
    void SetProxyServer(const std::string&) override {}
    void SetProxyPort(const std::string&) override {}
    void SetProxyPassword(const std::string&) override {}
    void SetProxyDomain(const std::string&) override {}
    void SetProxyUserName(const std::string&) override {}
    void SetProxyType(const std::string&) override {}
    void SetClientType(std::int32_t v) override { clientType = v; }
    void SetAutoReconnect(bool v) override { autoReconnect = v; }
    // Leaves connected as it is and calls no login handler; the test decides when the state
    // changes.
    void Connect() override { ++connects; }
    void Disconnect() override { ++disconnects; }
    bool IsConnected() override { return connected; }
    void SetOnDisconnected(TTavroNotifyEvent) override {}
    void SetOnLogin(TTavroLoginEvent h) override { onLogin = std::move(h); }
    TTavroLoginEvent GetOnLogin() override { return onLogin; }
    void SetOnLEDChanged(TTavroLEDChanged cb, void* data) override {
        led = cb;
        ledData = data;
    }
    void SetCallBack(ICallBack* cb) override { callback = cb; }
    ICallBack* GetCallBack() override { return callback; }
    // Attaching the same observer twice has no effect, and the order of attaching is kept. The
    // pointers are not owned, so an observer must be detached before it is destroyed.
    void AttachObserver(IZrObserver* o) override {
        if (std::find(attached.begin(), attached.end(), o) == attached.end())
            attached.push_back(o);
    }
    void DetachObserver(IZrObserver* o) override { std::erase(attached, o); }
    // Built afresh from the attached observers on every call, so it follows their current symbols.
    // Observers with two and one symbols give three entries, and a symbol held by both appears
    // twice.
    TZrSymbolDataDynArray GetWatchList() override {
        TZrSymbolDataDynArray list;
        for (IZrObserver* o : attached)
            for (std::int32_t i = 0; i < o->GetSymbolCount(); ++i)
                list.push_back(o->GetSymbol(i));
        return list;
    }
    // Stores the request as it stands at the moment of the call, so later changes to the observer
    // do not alter the record. The first id returned is 101, the next 102.
    std::int32_t RequestHisData(IZrObserver* o) override {
        sent.push_back(o->GetQERequests());
        return ++lastId;
    }
    void RequestInitCondition(IZrObserver* o) override { initConditions.push_back(o->GetInitCondition()); }
    void RequestRangedRankList(IZrObserver*, const std::string&, std::int32_t, std::int32_t, std::int32_t) override {}
    void RequestTop8Data(IZrTop8*) override {}
    void WakeRankingPoll() override { ++wakes; }

    // The type of each historical request in the order sent, for comparing a whole sequence at
    // once.
    std::vector<std::uint8_t> SentTypes() const {
        std::vector<std::uint8_t> t;
        for (const TZrQERequest& r : sent)
            t.push_back(r.FHisType);
        return t;
    }

    std::string address, port;
    std::vector<std::int32_t> markets;
    std::int32_t clientType = 0, connects = 0, disconnects = 0, lastId = 100, wakes = 0;
    // Starts out connected, so a test of the offline case has to clear the flag first.
    bool autoReconnect = false, connected = true;
    TTavroLoginEvent onLogin;
    TTavroLEDChanged led = nullptr;
    void* ledData = nullptr;
    ICallBack* callback = nullptr;
    std::vector<IZrObserver*> attached;
    std::vector<TZrQERequest> sent;
    std::vector<TZrObserverInitCondition> initConditions;
};

}  // namespace quotedata::test
