#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "core/nimra/uIBaseNimraClient.h"
#include "msgframe/MemoryStream.h"
#include "msgframe/uBaseMessageProtocol.h"
#include "platform/msgwin/MsgTarget.h"
#include "platform/msgwin/WeakRef.h"
#include "platform/time/Clock.h"
#include "quotes/news/NewsRecords.h"

namespace platform {
class TimerQueue;
}

namespace quotes::news {

inline constexpr std::uint32_t kNewsCommandTag = 0x58301770;
inline constexpr std::uint8_t kNewsCommandVersion = 16;
// Items kept per sector.
inline constexpr std::size_t kNewsStoreSize = 37;

// The pull request of one sector's latest news.
class TNewsRequestMessage : public msgframe::TBaseNimraRequestMessage {
public:
    TNewsRequestMessage() = default;
    msgframe::TMemoryStream& NewsStream() { return FNewsStream; }
    void SerializeBody() override;

protected:
    void DoMakeEmptyRequest() override;

private:
    msgframe::TMemoryStream FNewsStream;
};

// One configured indicator of a sector.
struct TNewsQuotaItem {
    std::string Quota;  // field id as decimal text
    std::string valueGet;
    std::string valuePut;
};
using TNewsQuotaList = std::vector<TNewsQuotaItem>;

// Sector caption -> its indicators in file order. A missing or unreadable
// file gives no sectors; a caption seen again is ignored.
std::map<std::string, TNewsQuotaList> LoadNimraNewsConfigure(const std::filesystem::path& AFile);

// One sector's topic subscription and item store. Topic callbacks run on the
// client's threads and hold the store by shared pointer, so a late publish
// never reaches a freed store.
class TOnPublishProc {
public:
    explicit TOnPublishProc(std::string ANewsSector) : FNewsSector(std::move(ANewsSector)) {}
    const std::string& NewsSector() const { return FNewsSector; }
    std::int32_t TopicIndex() const { return FTopicIndex; }
    void SetTopicIndex(std::int32_t v) { FTopicIndex = v; }

    // Numbers the item, keeps it at the front and drops the oldest past the
    // store's size; returns the stored item.
    TGPScrollNewsItem SaveNimraNews(TGPScrollNewsItem AItem);
    // Appends copies of the stored items, newest first; returns how many.
    std::int32_t GetNewsData(TGPScrollNewsList& ADataList) const;

private:
    const std::string FNewsSector;
    std::int32_t FTopicIndex = -1;
    mutable std::mutex m_dataLocker;
    std::vector<TGPScrollNewsItem> m_newsData;  // newest first
    std::int32_t m_newsID = 0;
};

struct TNewsNimraAdapterSettings {
    std::int64_t sendIntervalMs = 1000;    // how often pending pull requests wait for the connection
    std::int64_t answerTimeoutMs = 60000;  // a pull request unanswered this long is forgotten
};

// Brings news of named sectors from the messaging client to the widgets: one
// pull request and one push topic per sector, the latest items kept per
// sector, delivered to the widgets' receivers on the owning (main) thread.
//
// Lives on the thread that creates it; the four interface operations run
// there, and so does every receiver call. The client's threads only parse,
// store (under the locks) and post through a weak handle of the adapter.
class TNewsNimraAdapter : public TZrRefCounted, public IZrNimraNewsDataManage {
public:
    // AClient may be null: the adapter then stays inert (widgets may still
    // register). AConfigFile is HQ/NimraNewsConfig.xml as the etc look-up
    // finds it.
    TNewsNimraAdapter(ZrPtr<IBaseNimraClient> AClient, const std::filesystem::path& AConfigFile,
                      TNewsNimraAdapterSettings ASettings = {},
                      const platform::Clock& AClock = platform::systemClock());
    ~TNewsNimraAdapter() override;

    void AddNimraNewsWidget(const TPublishNewsData& APublishNewsData, std::int32_t& AWidgetID) override;
    void RemoveNimraNewsWidget(std::int32_t AWidgetID) override;
    bool Subscibe(const std::string& ANewsSector, std::int32_t AWidgetID) override;
    bool DeSubscibe(const std::string& ANewsSector, std::int32_t AWidgetID) override;

    // Deliveries run on the host's loop once this is set; until then they
    // queue and tests drain them with Pump.
    void SetHostExecutor(platform::HostPostFn APost, void* AContext) { FWindow.setHostExecutor(APost, AContext); }
    std::size_t Pump() { return FWindow.pump(); }

    // For tests and diagnostics.
    std::size_t PendingAnswerCount() const;
    std::int32_t WidgetCount() const { return m_widgetCount; }
    std::int32_t SubscriberIndex() const { return m_subscriberIndex; }

private:
    struct Shared;
    friend struct Shared;

    bool SubscibeFromMsg(const std::string& ANewsSector);
    void SubscibeFromPublish(const std::string& ANewsSector, TOnPublishProc& AProc);
    bool IsWidgetAlreadySubscibe(const std::string& ANewsSector, std::int32_t AWidgetID) const;
    bool IsNewsSectorAlreadySubscibe(const std::string& ANewsSector) const;
    void DeSubscibeAll(std::int32_t AWidgetID);
    void AddSubToHistory(const std::string& ANewsSector, std::int32_t AWidgetID);
    void OnSenMsgTimer();
    void NotifyWidgetUpdateData(const std::string& ANewsSector);
    void NotifyWidgetUpdateData(const std::string& ANewsSector, const TGPScrollNewsItem& AItem);
    void PublishWidgetData(const TGPScrollNewsList& ADataList, const std::string& ANewsSector, std::int32_t AWidgetID);
    std::int32_t GetNewsData(TGPScrollNewsList& ADataList, const std::string& ANewsSector) const;

    ZrPtr<IBaseNimraClient> FNimraClient;
    TNewsNimraAdapterSettings FSettings;
    const platform::Clock& FClock;
    std::shared_ptr<Shared> FShared;  // what the client's threads reach
    std::map<std::int32_t, TPublishNewsData> m_dicObjIDInterfaceMap;
    std::map<std::string, std::vector<std::int32_t>> m_dicSubscribeRequest;
    std::map<std::string, TNewsQuotaList> m_dicSectorRequest;
    std::map<std::int32_t, std::vector<std::string>> m_dicWidgetSubHistory;
    mutable std::recursive_mutex m_widgetLocker;
    std::int32_t m_widgetID = 0;
    std::int32_t m_widgetCount = 0;
    std::int32_t m_subscriberIndex = -1;
    std::vector<std::string> m_msgNeedToSendList;
    std::set<std::string> m_cancelledSectors;  // content cancelled with their last widget
    std::unique_ptr<platform::TimerQueue> FTimers;
    std::int64_t FSendTimer = 0;
    platform::MsgTarget FWindow;
    platform::WeakFactory<TNewsNimraAdapter> FWeak{this};
};

}  // namespace quotes::news
