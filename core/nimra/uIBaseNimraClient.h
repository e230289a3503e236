#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/contracts/ZrInterface.h"
#include "msgframe/MemoryStream.h"
#include "msgframe/uBaseMessageProtocol.h"

// The messaging client's interfaces, in slot order. libNimraClient.so
// implements them (its export is in nimraclient/include/NimraClient.h); the
// main program reaches the client through them, from the shared cache under
// "INimraClient". Interfaces carry no identifier; the host matches them by
// declaration. Texts are UTF-8 (the host converts at its own edges).
//
// The client object is reference counted; subscribers, topics and contents
// belong to the client (their AddRef/Release do not count) and live until it
// is freed; a publisher is counted and freed by Free (or its last Release). Messages
// that the client gave its functions hold code of the library: free them
// before unloading it. Received messages come with their bodies open and
// carry neither the link's cipher nor its key.

class IBaseNimraClient;

// Events of the client; Sender is the client. They are raised on the
// client's own threads, never while it holds a lock of its own.
using TNimraNotifyEvent = std::function<void(IBaseNimraClient* Sender)>;
using TNimraSocketErrorEvent = std::function<void(IBaseNimraClient* Sender, std::int32_t& ErrorCode)>;
// Flag left false ends the reconnect loop; true takes the link as broken again.
using TNimraAutoReConnectedEvent = std::function<void(IBaseNimraClient* Sender, bool& Flag)>;
// Stop left false starts another series of attempts; true gives up.
using TNimraAutoReConnectFailedEvent = std::function<void(IBaseNimraClient* Sender, bool& Stop)>;
using TNimraSubInfoAvailableEvent =
    std::function<void(IBaseNimraClient* Sender, msgframe::TMemoryStream& Content, std::uint16_t SubscriptionNo)>;

// A listener: Sender is the listener's key; the message belongs to the
// client and is valid only during the call.
using TNimraMessageHandler = std::function<void(void* Sender, msgframe::TBaseNimraMessage& Message)>;

// Called with (Data, Stream) on the client's delivering thread for every
// push of the topic; the stream holds the publish record.
using TNimraSubscribeCallback = std::function<void(void* Data, msgframe::TMemoryStream& Stream)>;

class ZR_INTERFACE ISubscribeContent : public virtual IZrUnknown {
public:
    virtual void Add(std::uint16_t IndicatorId) = 0;
    virtual void Clear() = 0;
};

class ZR_INTERFACE ISubscribeTopic : public virtual IZrUnknown {
public:
    virtual std::int32_t GetCount() = 0;
    virtual std::uint16_t GetIndicatorId(std::int32_t Index) = 0;
    virtual std::vector<std::string> GetIndicatorValueList(std::int32_t Index) = 0;
    virtual void AddValue(std::uint16_t IndicatorId, const std::string& Value) = 0;
    virtual void SetValues(std::uint16_t IndicatorId, const std::string& DelimitedText, char Delimiter) = 0;
    virtual void Clear() = 0;
    virtual void SetCallback(TNimraSubscribeCallback Code, void* Data) = 0;
};

class ZR_INTERFACE ISubscriber : public virtual IZrUnknown {
public:
    virtual std::int32_t GetCount() = 0;
    virtual std::int32_t AddItem() = 0;
    virtual void Subscribe(std::int32_t Index) = 0;
    virtual void UnsubscribeContent(std::int32_t Index) = 0;
    virtual void UnsubscribeTopic(std::int32_t Index) = 0;
    // Null for an index not in use.
    virtual ISubscribeTopic* GetTopic(std::int32_t Index) = 0;
    virtual ISubscribeContent* GetContent(std::int32_t Index) = 0;
};

// Reader of one publish record (Word count; per item Word id, Word n, n texts).
class ZR_INTERFACE IPublisher : public virtual IZrUnknown {
public:
    // False on a malformed record (the complete items stay readable).
    virtual bool LoadFromStream(msgframe::TMemoryStream& Stream) = 0;
    virtual std::int32_t GetCount() = 0;
    virtual std::uint16_t GetIndicatorId(std::int32_t Index) = 0;
    virtual std::vector<std::string> GetIndicatorValueList(std::int32_t Index) = 0;
    virtual std::string GetIndicatorValue(std::int32_t Index, std::int32_t ValueIndex) = 0;
    virtual void Free() = 0;
};

class ZR_INTERFACE IBaseNimraClient : public virtual IZrUnknown {
public:
    // --- settings and state ------------------------------------------------
    // Server list: addresses separated by ',' or ';', tried in order.
    virtual std::string GetNimraAddress() = 0;
    virtual void SetNimraAddress(const std::string& Value) = 0;
    virtual std::string GetConnectedAddress() = 0;
    virtual std::uint16_t GetNimraPort() = 0;
    virtual void SetNimraPort(std::uint16_t Value) = 0;
    virtual void SetSessionId(const std::string& Value) = 0;
    // Before the first login the name set here; after it the numeric user id
    // the server gave, in decimal digits.
    virtual std::string GetUserID() = 0;
    virtual void SetUserID(const std::string& Value) = 0;
    virtual bool GetSingleLink() = 0;
    virtual void SetSingleLink(bool Value) = 0;
    virtual bool GetConnected() = 0;
    virtual std::int32_t GetReserved() = 0;
    virtual void SetReserved(std::int32_t Value) = 0;
    virtual bool GetProxyEnabled() = 0;
    virtual void SetProxyEnabled(bool Value) = 0;
    // "Direct", "Socks4", "Socks4A", "Socks5" or "Http"; anything else is direct.
    virtual std::string GetProxyVersion() = 0;
    virtual void SetProxyVersion(const std::string& Value) = 0;
    virtual std::string GetProxyServer() = 0;
    virtual void SetProxyServer(const std::string& Value) = 0;
    virtual std::uint16_t GetProxyPort() = 0;
    virtual void SetProxyPort(std::uint16_t Value) = 0;
    virtual void SetAuthDomain(const std::string& Value) = 0;
    virtual void SetAuthUserName(const std::string& Value) = 0;
    virtual void SetAuthPassword(const std::string& Value) = 0;
    virtual bool GetAutoReConnect() = 0;
    virtual void SetAutoReConnect(bool Value) = 0;
    virtual std::int32_t GetReconnectInterval() = 0;  // seconds
    virtual void SetReconnectInterval(std::int32_t Seconds) = 0;
    virtual std::int32_t GetReconnectRounds() = 0;  // attempts per series
    virtual void SetReconnectRounds(std::int32_t Value) = 0;
    // Date-times of the primary link: days since 1899-12-30 (UTC+8); 0 = never.
    virtual double GetConnectTime() = 0;
    virtual double GetLastReceiveTime() = 0;
    virtual double GetLastSendTime() = 0;
    // Algorithm table by id (1..7 on the wire; 1..15 here).
    virtual bool GetCompressorEnabled(std::int32_t Index) = 0;
    virtual void SetCompressorEnabled(std::int32_t Index, bool Value) = 0;
    virtual bool GetEncoderEnabled(std::int32_t Index) = 0;
    virtual void SetEncoderEnabled(std::int32_t Index, bool Value) = 0;
    // The key agreed for an encoder id on the current link (empty when none).
    virtual std::string GetNegotiatedKey(std::int32_t Index) = 0;

    // --- operations --------------------------------------------------------
    // Connects, agrees a key and logs in; synchronous. MarkBrokenOnFail: a
    // failure hands the link to the automatic reconnection.
    virtual bool Connect(bool MarkBrokenOnFail) = 0;
    virtual void Disconnect() = 0;
    // Before login only NIMRA+1, +2, +4 and +162 pass. Assigns functions,
    // key and an asynchronous serial (4096..65535), serialises and queues a
    // copy of the frame; the caller keeps the message. After the key
    // agreement every frame is enciphered: encoder id 0 becomes 1. The
    // cipher function and key are taken off the message again once its
    // frame is built. False when refused, when there is no link, or when
    // the message cannot be serialised (an unknown compressor id).
    virtual bool PostMessage(msgframe::TBaseNimraRequestMessage& Request) = 0;
    virtual void AddMessageListener(TNimraMessageHandler Handler, void* Key) = 0;
    virtual void RemoveMessageListener(void* Key) = 0;
    // Serial from 0..4095; waits up to TimeoutMs. 0 when Response holds a
    // response, the server's code for an error response, -1 on time-out, a
    // different command tag or refusal.
    virtual std::int32_t SendMessage(msgframe::TBaseNimraRequestMessage& Request, std::int32_t TimeoutMs,
                                     msgframe::TBaseNimraMessage& Response) = 0;
    // One subscription (number 1..10000) of a kind with its topic and content.
    virtual bool SubscribeInfo(std::uint16_t SubscriptionNo, std::uint8_t Kind, ISubscribeTopic* Topic,
                               ISubscribeContent* Content) = 0;
    // What: 1 the whole subscription, 2 only its content.
    virtual bool CancelSubscribeInfo(std::uint16_t SubscriptionNo, std::uint8_t What) = 0;
    // Every subscribed item of every subscriber again, in one request.
    virtual bool CombinedSubscribe() = 0;
    // Round trip of a network test in milliseconds; -1 on failure.
    virtual std::int32_t NetTest(std::int32_t TimeoutMs) = 0;
    // Ends the client's work: disconnects and joins every thread. Later
    // calls fail softly. Not to be called on one of the client's threads.
    virtual void Free() = 0;
    virtual ISubscriber* GetSubscriber(std::int32_t Index) = 0;
    virtual std::int32_t CreateSubscriber(std::uint8_t Kind) = 0;
    // A new reader with one reference, which its Free releases.
    virtual IPublisher* CreatePublisher() = 0;

    // --- events ------------------------------------------------------------
    virtual TNimraNotifyEvent GetOnConnect() = 0;
    virtual void SetOnConnect(TNimraNotifyEvent Value) = 0;
    virtual TNimraNotifyEvent GetOnDisConnect() = 0;
    virtual void SetOnDisConnect(TNimraNotifyEvent Value) = 0;
    virtual TNimraSocketErrorEvent GetOnSocketError() = 0;
    virtual void SetOnSocketError(TNimraSocketErrorEvent Value) = 0;
    virtual TNimraAutoReConnectedEvent GetOnAutoReConnected() = 0;
    virtual void SetOnAutoReConnected(TNimraAutoReConnectedEvent Value) = 0;
    virtual TNimraAutoReConnectFailedEvent GetOnAutoReConnectFailed() = 0;
    virtual void SetOnAutoReConnectFailed(TNimraAutoReConnectFailedEvent Value) = 0;
    virtual TNimraSubInfoAvailableEvent GetOnSubInfoAvailable() = 0;
    virtual void SetOnSubInfoAvailable(TNimraSubInfoAvailableEvent Value) = 0;
};
