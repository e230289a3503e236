#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "news/ii/uZrIIGridModel.h"
#include "news/ii/uZrIIType.h"
#include "platform/time/Clock.h"

namespace core {
class TZrNimraClientWrapper;
}

// Pull requests of the information grids over the messaging client and the
// receivers of their answers. SendMessage runs on the main thread and reads
// the grid; answers are decoded on the client's delivering thread and the
// items posted to the grid, which alone shows them.
namespace news::ii {

class TZrIITopic;
class TZrIITopicManager;

enum class TZrIIPullTag : std::uint32_t {
    News = 0x58301771,    // news lists and details, today's news, topics
    Top = 0x58201838,     // top lists
    Themes = 0x58301772,  // theme lists
};

// The answer time-out: a request not answered by then no longer blocks the
// grid's next one, and its late answer is dropped.
inline constexpr std::int64_t IIDefaultPullTimeoutMs = 60000;

// "calltype=C#&name=<server>&param=<conditions>&pagesize=<n>[&pageno=][&begindate=][&enddate=]";
// empty when the grid has no handle, no server or no condition.
std::string BuildIIPullCommand(const TZrIIGridModel* AGrid);
// The themes server takes the first "section" as "q".
std::string IIThemesCommand(std::string ACommand);

struct TZrIIPullSettings {
    std::int64_t TimeoutMs = IIDefaultPullTimeoutMs;
    std::string SnapshotAddress;  // the attachment server's address
    const platform::Clock* Clock = &platform::systemClock();
    // Called on the sending thread once a request is out, before the send
    // returns: tests hold the sender there while its answer comes.
    std::function<void()> OnSent;
};

class TZrIIPullReceiver : public std::enable_shared_from_this<TZrIIPullReceiver> {
public:
    TZrIIPullReceiver(core::TZrNimraClientWrapper* AWrapper, TZrIIPullSettings ASettings);
    virtual ~TZrIIPullReceiver();

    // Main thread. Setting the grid makes each send build its command from it.
    void SetGrid(TZrIIGridModel* AGrid);
    TZrIIGridModel* Grid() const { return FGrid; }
    // Main thread: a receiver loading past its time-out is cleared (logged).
    bool Loading();
    bool Reload() const { return FReload; }
    virtual void SetReload(bool AValue);
    // Main thread.
    virtual void SendMessage();
    std::string Command() const;
    void SetCommand(std::string ACommand);
    bool UseGridCommand = false;
    std::atomic<bool> IsExitting{false};
    const std::string& RequestName() const { return FRequestName; }

protected:
    // Client thread: decodes, then shows.
    void DecodeResponse(std::uint64_t AGeneration, const std::string& ABody);
    virtual std::unique_ptr<class TZrIINewsDecoder> MakeDecoder() const;
    virtual void AfterDecode(TZrIINewsList AItems);
    // Merges into NewsList (placeholders keep their places) and posts.
    void UpdateUI(TZrIINewsList AItems);
    // The start of every send: false (logged) without a client; else the
    // grid's request name and a new token taken, with AWithDetail its detail
    // settings too.
    bool BeginSend(bool AWithDetail);
    // The grid's command when UseGridCommand; false (logged) when none is stored.
    bool TakeGridCommand();
    // Sends the stored command under ATag; true when it went out.
    bool Post(TZrIIPullTag ATag);
    void Log(const std::string& AText) const;

    core::TZrNimraClientWrapper* FWrapper;
    TZrIIPullSettings FSettings;
    mutable std::mutex FLock;
    std::string FCommand;
    // Item ids in answer order; a null item holds the place of one to come.
    std::vector<std::pair<std::string, std::unique_ptr<TZrIINewsInfo>>> FNewsList;
    std::atomic<bool> FLoading{false};
    bool FReload = false;
    std::int64_t FSentAt = 0;
    std::atomic<std::uint64_t> FGeneration{0};
    // Snapshot of the grid taken on the main thread for the answer's thread.
    TZrIIGridModel* FGrid = nullptr;
    platform::MsgTarget::Handle FTarget;
    platform::WeakRef<TZrIIGridModel> FGridRef;
    std::uint64_t FToken = 0;
    bool FQueryDetail = false;
    std::string FDetailServer;
    std::string FRequestName;

    friend class TZrIITopReceiver;
};

class TZrIINewsReceiver : public TZrIIPullReceiver {
public:
    using TZrIIPullReceiver::TZrIIPullReceiver;
};

class TZrIITodayNewsReceiver : public TZrIINewsReceiver {
public:
    using TZrIINewsReceiver::TZrIINewsReceiver;
    void SendMessage() override;
};

class TZrIIThemesReceiver : public TZrIIPullReceiver {
public:
    using TZrIIPullReceiver::TZrIIPullReceiver;
    void SendMessage() override;

protected:
    std::unique_ptr<TZrIINewsDecoder> MakeDecoder() const override;
};

class TZrIITopReceiver : public TZrIIPullReceiver {
public:
    TZrIITopReceiver(core::TZrNimraClientWrapper* AWrapper, TZrIIPullSettings ASettings);
    ~TZrIITopReceiver() override;
    void SendMessage() override;
    // The detail request for decoded top items; ids also become placeholders.
    std::string BuildIIDetailCommand(const TZrIINewsList& AItems, TZrIINewsReceiver& ADetail) const;
    std::shared_ptr<TZrIINewsReceiver> NewsReceiver;

protected:
    std::unique_ptr<TZrIINewsDecoder> MakeDecoder() const override;
    void AfterDecode(TZrIINewsList AItems) override;
};

// Topic lists of a topic type; the answer reaches AEvent on the main thread
// (through AMain) with the root topic, whose TType is the type asked for.
using TZrTopicReceiveEvent = std::function<void(const std::string& AType, std::unique_ptr<TZrIITopic> ATopic)>;

class TZrIITopicReceiver : public std::enable_shared_from_this<TZrIITopicReceiver> {
public:
    TZrIITopicReceiver(core::TZrNimraClientWrapper* AWrapper, platform::MsgTarget::Handle AMain);
    ~TZrIITopicReceiver();
    // Main thread.
    bool SendMessage(const std::string& AType, TZrTopicReceiveEvent AEvent);
    void SetEvent(TZrTopicReceiveEvent AEvent);
    // Main thread: decodes a body against Tree and raises the event.
    void Deliver(const std::string& ABody);
    TZrIITopicManager* Tree = nullptr;

private:
    core::TZrNimraClientWrapper* FWrapper;
    platform::MsgTarget::Handle FMain;
    std::string FType;
    TZrTopicReceiveEvent FEvent;
};

}  // namespace news::ii
