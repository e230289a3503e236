/*
 * Implements every pure function of the client interface with an empty body or a value-initialised
 * result, so a derived fake compiles after overriding just the calls it cares about. Setters
 * discard their argument and the getters do not read them back, so no state is shared between
 * calls. The connection looks permanently down: connecting, posting and subscribing all report
 * false. A function added to IBaseNimraClient needs a line here too, or the derived fakes become
 * abstract and can no longer be created.
 */
#pragma once

#include "core/contracts/ZrInterface.h"
#include "core/nimra/uIBaseNimraClient.h"

// A messaging client that does nothing: test doubles derive from it and
// override what their test needs.
struct NimraClientStub : TZrRefCounted, IBaseNimraClient {
    std::string GetNimraAddress() override { return {}; }
    void SetNimraAddress(const std::string&) override {}
    std::string GetConnectedAddress() override { return {}; }
    std::uint16_t GetNimraPort() override { return {}; }
    void SetNimraPort(std::uint16_t) override {}
    void SetSessionId(const std::string&) override {}
    std::string GetUserID() override { return {}; }
    void SetUserID(const std::string&) override {}
    bool GetSingleLink() override { return false; }
    void SetSingleLink(bool) override {}
    bool GetConnected() override { return false; }
    std::int32_t GetReserved() override { return {}; }
    void SetReserved(std::int32_t) override {}
    bool GetProxyEnabled() override { return false; }
    void SetProxyEnabled(bool) override {}
    std::string GetProxyVersion() override { return {}; }
    void SetProxyVersion(const std::string&) override {}
    std::string GetProxyServer() override { return {}; }
    void SetProxyServer(const std::string&) override {}
    std::uint16_t GetProxyPort() override { return {}; }
    void SetProxyPort(std::uint16_t) override {}
    void SetAuthDomain(const std::string&) override {}
    void SetAuthUserName(const std::string&) override {}
    void SetAuthPassword(const std::string&) override {}
    bool GetAutoReConnect() override { return false; }
    void SetAutoReConnect(bool) override {}
    std::int32_t GetReconnectInterval() override { return {}; }
    void SetReconnectInterval(std::int32_t) override {}
    std::int32_t GetReconnectRounds() override { return {}; }
    void SetReconnectRounds(std::int32_t) override {}
    double GetConnectTime() override { return {}; }
    double GetLastReceiveTime() override { return {}; }
    double GetLastSendTime() override { return {}; }
    bool GetCompressorEnabled(std::int32_t) override { return false; }
    void SetCompressorEnabled(std::int32_t, bool) override {}
    bool GetEncoderEnabled(std::int32_t) override { return false; }
    void SetEncoderEnabled(std::int32_t, bool) override {}
    std::string GetNegotiatedKey(std::int32_t) override { return {}; }
    bool Connect(bool) override { return false; }
    void Disconnect() override {}
    // False is the refusal answer, so a sender using the bare stub keeps no pending record and
    // assigns no serial to its caller.
    bool PostMessage(msgframe::TBaseNimraRequestMessage&) override { return false; }
    // The handler is dropped, so nothing is ever delivered to it. A test that needs answers has to
    // override this function together with RemoveMessageListener.
    void AddMessageListener(TNimraMessageHandler, void*) override {}
    void RemoveMessageListener(void*) override {}
    // Zero is the success code in the client's contract, yet the response is left untouched. A
    // test of synchronous sends should override this to fill in the response or return an error.
    std::int32_t SendMessage(msgframe::TBaseNimraRequestMessage&, std::int32_t, msgframe::TBaseNimraMessage&) override {
        return {};
    }
    bool SubscribeInfo(std::uint16_t, std::uint8_t, ISubscribeTopic*, ISubscribeContent*) override { return false; }
    bool CancelSubscribeInfo(std::uint16_t, std::uint8_t) override { return false; }
    bool CombinedSubscribe() override { return false; }
    // Zero reads as a round trip of 0 ms, since the contract uses -1 for a failed test.
    std::int32_t NetTest(std::int32_t) override { return {}; }
    void Free() override {}
    // Null is also what callers get right after CreateSubscriber, whose index 0 therefore leads to
    // no subscriber.
    ISubscriber* GetSubscriber(std::int32_t) override { return {}; }
    std::int32_t CreateSubscriber(std::uint8_t) override { return {}; }
    IPublisher* CreatePublisher() override { return {}; }
    // The event getters return an empty std::function even after a setter was called. Test it
    // before use, because calling an empty one throws std::bad_function_call.
    TNimraNotifyEvent GetOnConnect() override { return {}; }
    void SetOnConnect(TNimraNotifyEvent) override {}
    TNimraNotifyEvent GetOnDisConnect() override { return {}; }
    void SetOnDisConnect(TNimraNotifyEvent) override {}
    TNimraSocketErrorEvent GetOnSocketError() override { return {}; }
    void SetOnSocketError(TNimraSocketErrorEvent) override {}
    TNimraAutoReConnectedEvent GetOnAutoReConnected() override { return {}; }
    void SetOnAutoReConnected(TNimraAutoReConnectedEvent) override {}
    TNimraAutoReConnectFailedEvent GetOnAutoReConnectFailed() override { return {}; }
    void SetOnAutoReConnectFailed(TNimraAutoReConnectFailedEvent) override {}
    TNimraSubInfoAvailableEvent GetOnSubInfoAvailable() override { return {}; }
    void SetOnSubInfoAvailable(TNimraSubInfoAvailableEvent) override {}
};
