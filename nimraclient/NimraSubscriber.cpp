#include "nimraclient/NimraSubscriber.h"

#include <algorithm>

#include "msgframe/uAnsiStrings.h"
#include "nimraclient/NimraClientImpl.h"

namespace nimra {

void TNimraSubscribeContent::Add(std::uint16_t IndicatorId) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (std::find(ids_.begin(), ids_.end(), IndicatorId) == ids_.end())
        ids_.push_back(IndicatorId);
}

void TNimraSubscribeContent::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    ids_.clear();
}

std::vector<uint16_t> TNimraSubscribeContent::Ids() {
    std::lock_guard<std::mutex> lock(mutex_);
    return ids_;
}

std::int32_t TNimraSubscribeTopic::GetCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<std::int32_t>(items_.size());
}

std::uint16_t TNimraSubscribeTopic::GetIndicatorId(std::int32_t Index) {
    std::lock_guard<std::mutex> lock(mutex_);
    return Index >= 0 && Index < static_cast<std::int32_t>(items_.size()) ? items_[Index].first : 0;
}

std::vector<std::string> TNimraSubscribeTopic::GetIndicatorValueList(std::int32_t Index) {
    std::lock_guard<std::mutex> lock(mutex_);
    return Index >= 0 && Index < static_cast<std::int32_t>(items_.size()) ? items_[Index].second
                                                                          : std::vector<std::string>{};
}

void TNimraSubscribeTopic::AddValue(std::uint16_t IndicatorId, const std::string& Value) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = std::find_if(items_.begin(), items_.end(), [&](auto& i) { return i.first == IndicatorId; });
    if (it == items_.end())
        items_.push_back({IndicatorId, {Value}});
    else
        it->second.push_back(Value);
}

void TNimraSubscribeTopic::SetValues(std::uint16_t IndicatorId, const std::string& DelimitedText, char Delimiter) {
    std::vector<std::string> values;
    std::string::size_type start = 0;
    for (;;) {
        const auto end = DelimitedText.find(Delimiter, start);
        values.push_back(DelimitedText.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = std::find_if(items_.begin(), items_.end(), [&](auto& i) { return i.first == IndicatorId; });
    if (it == items_.end())
        items_.push_back({IndicatorId, std::move(values)});
    else
        it->second = std::move(values);
}

void TNimraSubscribeTopic::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    items_.clear();
}

void TNimraSubscribeTopic::SetCallback(TNimraSubscribeCallback Code, void* Data) {
    std::lock_guard<std::mutex> lock(mutex_);
    callback_ = std::move(Code);
    data_ = Data;
}

TTopicItems TNimraSubscribeTopic::Items() {
    std::lock_guard<std::mutex> lock(mutex_);
    return items_;
}

void TNimraSubscribeTopic::Callback(TNimraSubscribeCallback& code, void*& data) {
    std::lock_guard<std::mutex> lock(mutex_);
    code = callback_;
    data = data_;
}

TSubscriptionRecord MakeRecord(uint16_t subNo, uint8_t kind, ISubscribeTopic* topic, ISubscribeContent* content) {
    TSubscriptionRecord r;
    r.SubscriptionNo = subNo;
    r.Kind = kind;
    if (auto* t = dynamic_cast<TNimraSubscribeTopic*>(topic))
        r.Topic = t->Items();
    if (auto* c = dynamic_cast<TNimraSubscribeContent*>(content))
        r.Content = c->Ids();
    return r;
}

TNimraSubscriber::Item* TNimraSubscriber::item(std::int32_t index) {
    return index >= 0 && index < static_cast<std::int32_t>(items_.size()) ? items_[index].get() : nullptr;
}

std::int32_t TNimraSubscriber::GetCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<std::int32_t>(items_.size());
}

std::int32_t TNimraSubscriber::AddItem() {
    auto it = std::make_unique<Item>();
    it->subNo = client_.NextSubscriptionNo();
    std::lock_guard<std::mutex> lock(mutex_);
    items_.push_back(std::move(it));
    return static_cast<std::int32_t>(items_.size()) - 1;
}

void TNimraSubscriber::Subscribe(std::int32_t Index) {
    Item* it = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        it = item(Index);
        if (!it)
            return;
        it->subscribed = true;
    }
    // The item lives as long as the client, so the task may keep it.
    TNimraClient& client = client_;
    const uint8_t kind = kind_;
    client_.QueueSubscriptionTask(
        [&client, it, kind] { client.SubscribeInfo(it->subNo, kind, &it->topic, &it->content); });
}

void TNimraSubscriber::UnsubscribeContent(std::int32_t Index) { unsubscribe(Index, 2); }

void TNimraSubscriber::UnsubscribeTopic(std::int32_t Index) { unsubscribe(Index, 1); }

void TNimraSubscriber::unsubscribe(std::int32_t index, uint8_t kind) {
    uint16_t subNo = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Item* it = item(index);
        if (!it)
            return;
        it->subscribed = false;
        subNo = it->subNo;
    }
    TNimraClient& client = client_;
    client_.QueueSubscriptionTask([&client, subNo, kind] { client.CancelSubscribeInfo(subNo, kind); });
}

ISubscribeTopic* TNimraSubscriber::GetTopic(std::int32_t Index) {
    std::lock_guard<std::mutex> lock(mutex_);
    Item* it = item(Index);
    return it ? &it->topic : nullptr;
}

ISubscribeContent* TNimraSubscriber::GetContent(std::int32_t Index) {
    std::lock_guard<std::mutex> lock(mutex_);
    Item* it = item(Index);
    return it ? &it->content : nullptr;
}

bool TNimraSubscriber::FindCallback(uint16_t subNo, TNimraSubscribeCallback& code, void*& data) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& it : items_)
        if (it->subNo == subNo) {
            if (!it->subscribed)
                return false;
            it->topic.Callback(code, data);
            return true;
        }
    return false;
}

void TNimraSubscriber::CollectSubscribed(std::vector<TSubscriptionRecord>& out) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& it : items_)
        if (it->subscribed)
            out.push_back(MakeRecord(it->subNo, kind_, &it->topic, &it->content));
}

bool TNimraPublisher::LoadFromStream(msgframe::TMemoryStream& Stream) {
    buffer_.Assign(Stream.Bytes());
    publish_.SetBuffer(&buffer_);
    return publish_.Deserialize();
}

std::int32_t TNimraPublisher::GetCount() { return publish_.Count(); }

std::uint16_t TNimraPublisher::GetIndicatorId(std::int32_t Index) {
    return publish_.GetPublishIndicatorItem(Index).IndicatorId;
}

std::vector<std::string> TNimraPublisher::GetIndicatorValueList(std::int32_t Index) {
    std::vector<std::string> r;
    if (const msgframe::TAnsiStringList* list = publish_.GetPublishIndicatorItem(Index).IndicatorValueList)
        for (int i = 0; i < list->GetCount(); ++i)
            r.push_back(list->Get(i));
    return r;
}

std::string TNimraPublisher::GetIndicatorValue(std::int32_t Index, std::int32_t ValueIndex) {
    const msgframe::TAnsiStringList* list = publish_.GetPublishIndicatorItem(Index).IndicatorValueList;
    if (!list || ValueIndex < 0 || ValueIndex >= list->GetCount())
        return {};
    return list->Get(ValueIndex);
}

}  // namespace nimra
