#pragma once

// The research data centre and its items. An item builds a security's
// requests, sends them (asynchronously through the communication object,
// queued on its own pool, or at once) and keeps what the replies brought;
// the data centre keeps one item per code and polls the opinion radar.
//
// Threads: every call on the main thread (checked), which owns the data
// centre's message target. Workers only fetch and parse: each request keeps
// its own id, time key and flags, its worker parses into a fresh result and
// posts it to the main thread, which alone swaps it into the item's lists
// and then tells the window (held weakly: a late result for a window that
// has gone is dropped) or the caller's end notification. The main thread
// never waits for the research server: every request goes out on a worker,
// and an item that goes cancels its pool's work and hands the pool to the
// module's reaper thread (each worker ends within its request's time-out),
// which the program's end waits for. Whoever waits for an answer of an item
// that goes, or of one whose data centre goes, hears that none comes.

#include "core/contracts/ZrInterface.h"
#include "platform/msgwin/MsgTarget.h"
#include "platform/thread/ThreadAffinity.h"
#include "platform/time/Clock.h"
#include "quotedata/IOrvaneManager.h"
#include "research/data/uZrOrvaneReplies.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ITradeDate;
class TZrThreadsPool;
class IZrContext;

namespace core {
class IComm;
}
namespace platform {
class TimerQueue;
}

namespace research {

using quotedata::IOrvaneItem;
using quotedata::IOrvaneManager;
using quotedata::TOrvaneDownloadEndNotify;
using quotedata::TOrvaneWindowHandle;
using quotedata::TQVDataType;

inline constexpr const char* kOrvaneServerAlias = "orvane";
inline constexpr const char* kOrvaneBindServer = "wmbgzydvnzpjy";
inline constexpr const char* kOrvaneRight = "F_ORVANE";

// What the data centre needs of the program; read when needed.
struct TOrvaneEnvironment {
    ZrPtr<core::IComm> Comm;
    std::string Host;  // of the alias "orvane"; empty: requests fail
    std::int32_t Port = 80;
    std::string UserID;
    std::string UserType;
    std::string BindServer = kOrvaneBindServer;
    std::function<bool()> IsPlovan;        // the user's role is "Plovan"
    std::function<bool()> HasOrvaneRight;  // the principal holds "F_ORVANE"
    std::function<ZrPtr<ITradeDate>()> TradeDate;
    // The radar's hint switch of the position file ("0": on).
    std::function<std::string()> HisRadar;
    // The moment a time key is taken from.
    std::function<std::chrono::system_clock::time_point()> Now = [] { return std::chrono::system_clock::now(); };
    // The radar's timers.
    const platform::Clock* TimerClock = &platform::systemClock();
    std::int64_t RadarFirstMs = 10000;
    std::int64_t RadarIntervalMs = 290001;
};

// The environment of the program's context: the alias "orvane" of the
// login's servers, the user, "IPlovanUser", the principal, "ITradeDate",
// the position file.
TOrvaneEnvironment OrvaneEnvironmentOf(IZrContext* AContext, ZrPtr<core::IComm> AComm);

// What the research windows bring: the data centre opens them through this.
class IOrvaneWindows {
public:
    virtual ~IOrvaneWindows() = default;
    struct TAssess {
        std::string ZelmCode;
        std::int32_t Date = 0;
        TQVDataType Mode = quotedata::dtAssess;
        std::string OrgStr;
        // Filled for the radar's modes; empty for dtAssess (the window asks).
        std::vector<quotedata::TZrReportItem> Data;
        // Where Data came from in dtLight and dtTargetPrice: the share's
        // item, whose own list was asked for the window; the window keeps
        // it and reads the list from it when told it is in.
        std::shared_ptr<IOrvaneItem> Item;
    };
    // The assessment window, made (not yet shown) when there is none; the
    // data centre's requests for it carry it, so that their answers reach
    // it. Empty: nobody is told.
    virtual quotedata::TOrvaneWindowHandle AssessWindow() { return {}; }
    virtual void ShowAssess(const TAssess& AAssess) = 0;
    virtual void ShowRadarHint(const std::string& AZelmCode, const std::string& AText) = 0;
    virtual void ShowRadarSettings() {}
    virtual void ShowMobileSettings() {}
};

class TZrOrvaneManagerImpl;

// Items' pools that were cancelled and are still ending on their own; tests
// wait for none before they end.
int OrvanePoolsEnding();

// Ends what it is given, one after another, on a thread of its own: an
// item's cancelled pool, whose workers may wait for the server up to their
// requests' time-out. Its own end waits for the last of them, so the
// module's reaper, made when the first item goes, ends before the statics
// its workers use (the logs, the communication object's) at the program's
// end, and no worker outlives main. Take runs on any thread and returns at
// once.
class TOrvaneReaper {
public:
    TOrvaneReaper();
    ~TOrvaneReaper();
    TOrvaneReaper(const TOrvaneReaper&) = delete;
    TOrvaneReaper& operator=(const TOrvaneReaper&) = delete;
    // False when no thread could be had: AWork was ended in place.
    bool Take(std::shared_ptr<void> AWork);

private:
    void Run();
    struct TState;
    std::unique_ptr<TState> FState;
};
// The module's reaper takes AWork; once it has ended (the program's statics
// going), AWork ends in place.
void OrvaneEndLater(std::shared_ptr<void> AWork);

// The data centre's workers, shared by its items: this many from its first
// request on.
inline constexpr std::int32_t kOrvanePoolThreads = 5;
struct TOrvanePool;

class TZrOrvaneItemImpl : public IOrvaneItem, public std::enable_shared_from_this<TZrOrvaneItemImpl> {
public:
    // APool: the centre's workers (made on the first request when none).
    TZrOrvaneItemImpl(std::shared_ptr<const TOrvaneEnvironment> AEnv, platform::MsgTarget::Handle AMain,
                      std::shared_ptr<TOrvanePool> APool = nullptr);
    ~TZrOrvaneItemImpl() override;

    bool RequestData(std::uint32_t ARequestID, const TOrvaneWindowHandle& AWindow,
                     const std::vector<std::string>& AParams, TOrvaneDownloadEndNotify AOnEnd) override;
    void RequestData(int dataType, const std::vector<std::string>& params, std::function<void(int)> done) override;
    bool RequestAnswer(std::uint32_t ARequestID, const std::vector<std::string>& AParams,
                       std::weak_ptr<const void> AReceiver, quotedata::TOrvaneAnswerNotify AOnAnswer) override;
    void CancelLastRequest() override;
    int GetOrvaneDataLength(int) override { return 0; }
    std::optional<std::vector<quotedata::TZrReportItem>> GetOrvaneListData(int AOrvaneID, TQVDataType AType) override;
    std::vector<quotedata::TZrOrvaneLightDataItem> GetOrvaneLightList() override;
    std::vector<quotedata::TZrReportItem> GetOrvaneReportList() override;
    std::string GetOrvanestringData(int AOrvaneID) override;
    double GetOrvaneTrigetPriceData(int AOrvaneID) override;
    std::string GetSecurityID() override;
    void SetSecurityID(const std::string& AValue);
    void SetUserID(const std::string& AValue);
    void SetUserType(const std::string& AValue);
    void SetBindServer(const std::string& AValue);
    // A radar view of this security.
    void SetQuoteQVData(const quotedata::TZrReportItem& AItem);

    bool HisPrice() const { return FHisPrice; }
    bool HisQuoteData() const { return FHisQuoteData; }
    bool HasLightData() const { return FHasData; }
    const quotedata::TZrOrvaneTargetPriceItem& TargetPriceItem() const { return FTargetPriceItem; }

    // A reply parsed by a worker, swapped in on the main thread.
    struct TArrived {
        std::uint32_t RequestID = 0;
        bool IsAssess = false;
        bool Async = false;  // the end of an asynchronous request
        std::string Text;
        TOrvaneParsed Parsed;
    };
    void Apply(TArrived AArrived);
    // How a queued request ended, on the main thread.
    enum class TEnd { Failed, Replied, Held };
    void Arrived(std::uint64_t ATicket, const TOrvaneWindowHandle& AWindow, TEnd AEnd, TArrived AArrived);
    // Answers of RequestAnswer still out.
    std::size_t PendingAnswers() const { return FPending.size(); }
    // Whoever still waits for an answer hears now that none will come
    // (Ok false), once: the item, or the data centre whose main thread
    // target carries its answers, is going. A receiver that has gone hears
    // nothing.
    void EndPendingAnswers();
    // A queued or asynchronous request has ended (its end was handled); the
    // last one lets go of the item, which its requests kept.
    void QueuedEnded();
    // The centre is going: no request end comes back any more, and the
    // item is no longer kept for one.
    void CentreGone();

private:
    // What a caller of RequestAnswer waits with; kept here, on the main thread.
    struct TPending {
        std::uint32_t RequestID = 0;
        std::weak_ptr<const void> Receiver;
        bool HasReceiver = false;
        quotedata::TOrvaneAnswerNotify OnAnswer;
    };
    // Steps 1 and 2 of a request: the key, and whether its data is held.
    struct TPrepared {
        bool Held = false;  // loaded once: nothing is sent
        bool IsAssess = false;
        bool Plovan = false;
        std::string Script;
    };
    TPrepared Prepare(std::uint32_t ARequestID, const std::vector<std::string>& AParams);
    void Queue(std::uint32_t ARequestID, const TOrvaneWindowHandle& AWindow, const std::vector<std::string>& AParams,
               const TPrepared& APrepared, bool AMerge, std::uint64_t ATicket);
    bool Plovan() const;
    bool Right() const;

    platform::ThreadAffinity FThread;
    const std::shared_ptr<const TOrvaneEnvironment> FEnv;
    const platform::MsgTarget::Handle FMain;
    std::shared_ptr<TOrvanePool> FPool;
    // Set when the item goes: its queued work is dropped, its running work
    // posts nothing.
    const std::shared_ptr<std::atomic<bool>> FCancelled = std::make_shared<std::atomic<bool>>(false);
    // Requests out (queued or asynchronous) whose end has not come yet;
    // while there are any the item holds itself (FSelf).
    int FQueued = 0;
    std::shared_ptr<TZrOrvaneItemImpl> FSelf;
    bool FCentreGone = false;
    std::string FSecurityID, FUserID, FUsertype, FBindserver;
    std::vector<quotedata::TZrOrvaneLightDataItem> FHisOrvaneLight;
    std::vector<quotedata::TZrReportItem> FQuoteTimeView;
    std::vector<quotedata::TZrReportItem> FStockAssessList;
    std::vector<quotedata::TZrReportItem> FList;
    quotedata::TZrOrvaneTargetPriceItem FTargetPriceItem;
    bool FHisPrice = false, FHisQuoteData = false, FHasData = false, FAssessHasData = false, FNeedNewKey = true;
    std::string FReturnstring, FSummaryString, FSelectStockDetailString;
    std::uint32_t FRequestID = 0;
    std::string FTimeKey;
    std::uint32_t FLastReqID = 0;
    std::uint64_t FLastTicket = 0;
    std::map<std::uint64_t, TPending> FPending;
};

class TZrOrvaneManagerImpl : public IOrvaneManager, public std::enable_shared_from_this<TZrOrvaneManagerImpl> {
public:
    // Made on the main thread; the radar's first poll is due RadarFirstMs on.
    explicit TZrOrvaneManagerImpl(TOrvaneEnvironment AEnv);
    ~TZrOrvaneManagerImpl() override;
    // The radar starts here (it needs the shared owner).
    void Start();

    std::shared_ptr<IOrvaneItem> GetOrvane(const std::string& AZelmCode) override;
    std::vector<quotedata::TZrReportItem> GetOrvaneListData(std::int32_t AOrvaneID,
                                                            const std::string& AZelmCode) override;
    void GetStockAssess(const std::string& AZelmCode, int AIndexDate, int ADataType,
                        const std::string& AOrgStr) override;
    int ShowQVRaderSetting() override;
    int ShowQVMobileSetting() override;
    int ShowQVQuoteData() override { return 0; }
    int SetOrvaneHint(bool AHasShow) override;

    // The radar hint's click: the assessment window in the click's mode.
    void RadarClick(const std::string& ATime, const std::string& AZelmCode, TQVDataType AType,
                    const std::string& AOrgStr);
    // Parses a radar reply's text (the main thread's step after a poll).
    void ParseRadar(const std::string& AText);
    // Sends a poll now; false when there is no communication object.
    bool Poll();

    void SetWindows(std::shared_ptr<IOrvaneWindows> AWindows) { FWindows = std::move(AWindows); }
    // Where workers post: the host pumps it (setHostExecutor) or tests do.
    platform::MsgTarget& MainTarget() { return FMain; }
    bool HintsOn() const { return FHisShowHint; }
    // The items somebody still holds.
    std::size_t LiveItems() const;
    const std::string& LastTime() const { return FLastTime; }

private:
    static std::string ItemCode(const std::string& AZelmCode);
    void ReadHintSwitch();
    void ScheduleRadar(std::int64_t ADelayMs);
    void RadarTick();
    // The assessment's rows (and, for a security's own list, the item that
    // loads it, asked with AWindow so the window hears when it is in).
    void FillAssess(IOrvaneWindows::TAssess& AAssess, const TOrvaneWindowHandle& AWindow);

    platform::ThreadAffinity FThread;
    platform::MsgTarget FMain;
    const std::shared_ptr<const TOrvaneEnvironment> FEnv;
    std::shared_ptr<IOrvaneWindows> FWindows;
    std::string FLastTime, FTimeKey;
    bool FHisShowHint = false;
    std::multimap<std::string, quotedata::TZrReportItem> FQuoteTimeList;  // by FRPTime
    // The items by security; an item goes when nothing holds it.
    std::map<std::string, std::weak_ptr<TZrOrvaneItemImpl>> FSecList;
    // The radar's views by security, in the order they came, for the items
    // made later.
    std::map<std::string, std::vector<quotedata::TZrReportItem>> FRadarViews;
    std::shared_ptr<TOrvanePool> FPool;
    std::unique_ptr<platform::TimerQueue> FTimer;
};

}  // namespace research
