/*
 * Keeps one client's subscriptions as a list of items, each joining a topic and a content under
 * one subscription number, and gives publications an interface that is read by index. Callers add
 * an item, fill its topic and content through the interface pointers and subscribe by the item's
 * index. Topic, content and subscriber each carry a mutex of their own. MakeRecord takes a topic
 * and content to form the record type that CollectSubscribed also gathers for a new link.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "msgframe/uSubscribe.h"
#include "nimraclient/NimraProtocol.h"
#include "nimraclient/include/NimraClient.h"

namespace nimra {

class TNimraClient;

// Owned by their subscriber (which the client owns): references do not count.
class TNimraSubscribeContent final : public ISubscribeContent {
public:
    std::int32_t AddRef() override { return 1; }
    std::int32_t Release() override { return 1; }
    void Add(std::uint16_t IndicatorId) override;
    void Clear() override;
    std::vector<uint16_t> Ids();

private:
    std::mutex mutex_;
    std::vector<uint16_t> ids_;
};

class TNimraSubscribeTopic final : public ISubscribeTopic {
public:
    std::int32_t AddRef() override { return 1; }
    std::int32_t Release() override { return 1; }
    std::int32_t GetCount() override;
    std::uint16_t GetIndicatorId(std::int32_t Index) override;
    std::vector<std::string> GetIndicatorValueList(std::int32_t Index) override;
    void AddValue(std::uint16_t IndicatorId, const std::string& Value) override;
    void SetValues(std::uint16_t IndicatorId, const std::string& DelimitedText, char Delimiter) override;
    void Clear() override;
    void SetCallback(TNimraSubscribeCallback Code, void* Data) override;

    // Returns the items by value, so the caller can go through them without holding mutex_ while
    // another thread changes the topic.
    TTopicItems Items();
    void Callback(TNimraSubscribeCallback& code, void*& data);

private:
    std::mutex mutex_;
    TTopicItems items_;
    TNimraSubscribeCallback callback_;
    void* data_ = nullptr;
};

class TNimraSubscriber final : public ISubscriber {
public:
    TNimraSubscriber(TNimraClient& client, uint8_t kind) : client_(client), kind_(kind) {}
    std::int32_t AddRef() override { return 1; }
    std::int32_t Release() override { return 1; }
    std::int32_t GetCount() override;
    std::int32_t AddItem() override;
    void Subscribe(std::int32_t Index) override;
    void UnsubscribeContent(std::int32_t Index) override;
    void UnsubscribeTopic(std::int32_t Index) override;
    ISubscribeTopic* GetTopic(std::int32_t Index) override;
    ISubscribeContent* GetContent(std::int32_t Index) override;

    uint8_t Kind() const { return kind_; }
    // The topic callback of a subscription number; false when none of ours.
    bool FindCallback(uint16_t subNo, TNimraSubscribeCallback& code, void*& data);
    // Records of every subscribed item (for a new link).
    void CollectSubscribed(std::vector<TSubscriptionRecord>& out);

private:
    struct Item {
        TNimraSubscribeTopic topic;
        TNimraSubscribeContent content;
        uint16_t subNo = 0;
        bool subscribed = false;
    };
    Item* item(std::int32_t index);
    // Ends item Index's subscription of this kind (1 topic, 2 content).
    void unsubscribe(std::int32_t index, uint8_t kind);

    // A plain reference, which keeps nothing alive: the subscriber must not outlive its client.
    TNimraClient& client_;
    // Fixed at construction, so Kind() reads it without taking mutex_.
    const uint8_t kind_;
    std::mutex mutex_;
    // An Item contains mutexes and can be neither copied nor moved. Holding it by pointer lets the
    // vector grow, and an Item's address stays the same when it does.
    std::vector<std::unique_ptr<Item>> items_;
};

// Unlike the subscriber classes above, this one is really counted: Free() gives up one reference,
// and the object lasts as long as another holder has one.
class TNimraPublisher final : public TZrRefCounted, public IPublisher {
public:
    bool LoadFromStream(msgframe::TMemoryStream& Stream) override;
    std::int32_t GetCount() override;
    std::uint16_t GetIndicatorId(std::int32_t Index) override;
    std::vector<std::string> GetIndicatorValueList(std::int32_t Index) override;
    std::string GetIndicatorValue(std::int32_t Index, std::int32_t ValueIndex) override;
    void Free() override { Release(); }

private:
    msgframe::TMemoryStream buffer_;
    msgframe::TPublish publish_;
};

TSubscriptionRecord MakeRecord(uint16_t subNo, uint8_t kind, ISubscribeTopic* topic, ISubscribeContent* content);

}  // namespace nimra
