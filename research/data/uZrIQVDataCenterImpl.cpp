/*
 * Fetches research data over HTTP, keeps it per security and hands it to windows and callers. The
 * manager polls the radar by timer, spreads the views it gets over the items and makes items on
 * demand, holding them only weakly. An item prepares a query, sends it through the communication
 * object or a shared thread pool, and has the decoded reply posted back to the main thread, where
 * its state is changed and the window or caller is told. Replies are decoded and parsed before
 * they are posted. Pools are destroyed on a reaper thread, so that ending one does not hold up the
 * main thread.
 */
#include "research/data/uZrIQVDataCenterImpl.h"

#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/contracts/ISession.h"
#include "core/contracts/ITradeDate.h"
#include "core/functions/uZrFunctions.h"
#include "core/http/UHttpCommIntf.h"
#include "core/infofiles/uZrPositionUtils.h"
#include "core/log/AppLogs.h"
#include "core/threadpool/uZrThreadPool.h"
#include "platform/time/TimerQueue.h"
#include "research/data/uZrOrvaneQuery.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace research {

using quotedata::TZrOrvaneLightDataItem;
using quotedata::TZrReportItem;

namespace {

// Tells a handle that never had a window from one whose window has gone. Both fail to lock, but
// only the first has the same owner as a default handle.
bool Empty(const TOrvaneWindowHandle& AWindow) {
    const TOrvaneWindowHandle none;
    return !AWindow.owner_before(none) && !none.owner_before(AWindow);
}

// Compared by owner, so the answer holds even after the window has gone. Two empty handles count
// as the same window.
bool SameWindow(const TOrvaneWindowHandle& A, const TOrvaneWindowHandle& B) {
    return !A.owner_before(B) && !B.owner_before(A);
}

// User data of an item's asynchronous request: its own id, key and flags.
struct TQVDownloadInfo {
    std::weak_ptr<TZrOrvaneItemImpl> Item;
    std::uint32_t RequestID = 0;
    std::string TimeKey;
    bool Plovan = false;
    bool IsAssess = false;
    TOrvaneDownloadEndNotify Proc;
    platform::MsgTarget::Handle Main;
};

void OnItemDownloaded(bool bRet, void* pUserData, std::unique_ptr<std::string>& ocStream, bool&, const std::string&,
                      const std::string&) {
    // The callback owns its user data from here on; RequestData deletes it only when the request
    // was never started.
    std::unique_ptr<TQVDownloadInfo> info(static_cast<TQVDownloadInfo*>(pUserData));
    TZrOrvaneItemImpl::TArrived a;
    a.RequestID = info->RequestID;
    a.IsAssess = info->IsAssess;
    a.Async = true;
    if (bRet && ocStream && !ocStream->empty()) {
        // Decoded with the key copied when the request was sent, since the item's own key may have
        // been renewed by now.
        a.Text = DecodeOrvaneReply(*ocStream, info->TimeKey);
        a.Parsed = ParseOrvaneReply(a.RequestID, a.Text, info->Plovan);
    }
    // The item learns that its request is over either way; a failed or
    // aborted one tells nobody, and the item keeps its key.
    info->Main.post([item = info->Item, replied = bRet, a = std::move(a), proc = std::move(info->Proc)]() mutable {
        const std::shared_ptr<TZrOrvaneItemImpl> i = item.lock();
        if (!i)
            return;
        if (replied) {
            const std::uint32_t id = a.RequestID;
            i->Apply(std::move(a));
            if (proc)
                proc(id, i);
        }
        // Matches the count RequestData added. It comes last because it may drop the item's hold
        // on itself; the local pointer keeps the item through the call.
        i->QueuedEnded();
    });
}

// A queued request's state that a later duplicate may renew.
struct TQVJobState {
    // Guards the fields below. Query, key and assess flag change together under it, because a
    // reply must be decoded with the key of the query that fetched it.
    std::mutex Lock;
    std::string Url;
    std::string TimeKey;
    bool IsAssess = false;
    bool Reload = false;
    bool Complete = false;
};

// One request in the pool. It carries copies and shared or weak handles of what the worker needs,
// so the worker does not read the item from its own thread.
class TZrQVWorkItem : public TZrWorkItem {
public:
    std::uint32_t RequestID = 0;
    TOrvaneWindowHandle Window;
    // Only the window notices of 505 to 508 merge; answers are each their own.
    bool Merge = false;
    std::uint64_t Ticket = 0;  // the caller's answer, kept by the item
    // Shared with the item, whose destructor sets it.
    std::shared_ptr<const std::atomic<bool>> Cancelled;
    std::shared_ptr<TQVJobState> State = std::make_shared<TQVJobState>();
    std::weak_ptr<TZrOrvaneItemImpl> Item;
    platform::MsgTarget::Handle Main;
    ZrPtr<core::IComm> Comm;
    std::string Host;
    std::int32_t Port = 80;
    bool Plovan = false;
    std::vector<std::string> Params;

    // A request of the same item, window and id that has not completed takes
    // this one's query and key and runs again; this one is dropped. The item
    // counts: the centre's items share the pool, and one window asks for
    // one share's list after another's.
    bool IsTheSame(const TZrWorkItem& ADataObj) const override {
        const auto* o = dynamic_cast<const TZrQVWorkItem*>(&ADataObj);
        if (!o || !Merge || !o->Merge || o->RequestID != RequestID || !SameWindow(o->Window, Window) ||
            o->Item.owner_before(Item) || Item.owner_before(o->Item))
            return false;
        std::lock_guard<std::mutex> g(o->State->Lock);
        // The worker sets Complete under this lock after looking at Reload. A duplicate therefore
        // either gets another round or is refused here and queued on its own; it cannot fall
        // between the two.
        if (o->State->Complete)
            return false;
        o->State->Url = State->Url;
        o->State->TimeKey = State->TimeKey;
        o->State->IsAssess = State->IsAssess;
        o->State->Reload = true;
        return true;
    }
    std::string TextForLog() const override { return "research request " + std::to_string(RequestID); }
};

// Runs on a pool thread. It fetches until no duplicate has renewed the query, then posts one
// result. Example: while query A is being fetched a duplicate brings query B; the body of A is
// dropped, B is fetched in the next round, and the window hears once.
void DoOnProcessRequest(TZrThreadsPool*, TZrWorkItem* AItem, TZrProcessorThread*) {
    auto* w = static_cast<TZrQVWorkItem*>(AItem);
    const auto cancelled = [w] { return w->Cancelled && w->Cancelled->load(); };
    if (!w->Comm || cancelled())
        return;
    std::string body, error, key;
    bool ok = false, isAssess = false;
    for (;;) {
        std::string url;
        {
            std::lock_guard<std::mutex> g(w->State->Lock);
            // Cleared in the same locked step that copies the query, so a renewal arriving after
            // it asks for another round.
            w->State->Reload = false;
            url = w->State->Url;
            key = w->State->TimeKey;
            isAssess = w->State->IsAssess;
        }
        body.clear();
        // Fetched without the lock, otherwise a duplicate on another thread would wait for the
        // server before it could merge.
        ok = w->Comm->ExecuteByGet(w->Host, w->Port, url, kOrvaneTimeoutSeconds, body, error, false);
        std::lock_guard<std::mutex> g(w->State->Lock);
        if (!w->State->Reload || cancelled()) {
            w->State->Complete = true;
            break;
        }
    }
    // An item that went does not hear of it.
    if (cancelled())
        return;
    TZrOrvaneItemImpl::TArrived a;
    a.RequestID = w->RequestID;
    a.IsAssess = isAssess;
    if (ok && !body.empty()) {
        a.Text = DecodeOrvaneReply(body, key);
        a.Parsed = ParseOrvaneReply(a.RequestID, a.Text, w->Plovan);
    }
    // Success with an empty body still counts as Replied, with empty text and nothing parsed.
    const auto end = ok ? TZrOrvaneItemImpl::TEnd::Replied : TZrOrvaneItemImpl::TEnd::Failed;
    w->Main.post([item = w->Item, window = w->Window, ticket = w->Ticket, end, a = std::move(a)]() mutable {
        if (const std::shared_ptr<TZrOrvaneItemImpl> i = item.lock()) {
            // Arrived comes first: QueuedEnded may release the item's hold on itself once the last
            // request has ended.
            i->Arrived(ticket, window, end, std::move(a));
            i->QueuedEnded();
        }
    });
}

// Pools handed over for ending and not yet destroyed; OrvanePoolsEnding reads it.
std::atomic<int> gPoolsEnding{0};

// User data of a radar poll.
struct TQVDownloadMgrInfo {
    std::weak_ptr<TZrOrvaneManagerImpl> Manager;
    std::string TimeKey;
    platform::MsgTarget::Handle Main;
};

void Log(const std::string& AText) { AppLog::TryLine("[Orvane] " + AText); }

void OnRadarDownloaded(bool bRet, void* pUserData, std::unique_ptr<std::string>& ocStream, bool&,
                       const std::string& osErrInfo, const std::string&) {
    std::unique_ptr<TQVDownloadMgrInfo> info(static_cast<TQVDownloadMgrInfo*>(pUserData));
    // A failed poll is logged, and an empty reply is dropped without a line. Neither needs a retry
    // here, because RadarTick has already scheduled the next poll.
    if (!bRet)
        Log("radar poll failed: " + osErrInfo);
    if (!bRet || !ocStream || ocStream->empty())
        return;
    std::string text = DecodeOrvaneReply(*ocStream, info->TimeKey);
    // Posted with a weak handle: the manager's lists belong to the main thread, and the manager
    // may have gone meanwhile.
    info->Main.post([m = info->Manager, text = std::move(text)] {
        if (const auto manager = m.lock())
            manager->ParseRadar(text);
    });
}

// Works on its own copy, so the held lists keep their prices. Every price is overwritten, "无" and
// empty ones included.
std::vector<TZrReportItem> Masked(std::vector<TZrReportItem> AItems, const char* AMask) {
    for (TZrReportItem& i : AItems)
        i.FRPPrice = AMask;
    return AItems;
}

}  // namespace

void OrvaneLog(const std::string& AText) { Log(AText); }

int OrvanePoolsEnding() { return gPoolsEnding.load(); }

// ---- the environment ---------------------------------------------------------

TOrvaneEnvironment OrvaneEnvironmentOf(IZrContext* AContext, ZrPtr<core::IComm> AComm) {
    // Without a context only the communication object is set. The role and right functions then
    // stay empty, which the item and the manager read as no.
    TOrvaneEnvironment env;
    env.Comm = std::move(AComm);
    if (!AContext)
        return env;
    // When the session or the alias is not found, host and port keep their defaults.
    if (const ZrPtr<IZrSession> session = AContext->GetSession())
        if (const TZrServerItem* item = session->GetServerByAlias(kOrvaneServerAlias))
            core::TZrFunctions::SplitServerPort(item->FServerAddress, env.Host, env.Port);
    env.UserID = AContext->GetUserID();
    const ZrPtr<IZrCache> cache = AContext->GetCache();
    if (cache)
        if (const ZrPtr<IPlovanUser> plovan = zrCacheGet<IPlovanUser>(cache.get(), "IPlovanUser"))
            env.UserType = plovan->GetLoginUserType();
    // The context outlives the add-in's data centre; it is asked when needed.
    env.IsPlovan = [AContext] {
        const ZrPtr<IZrUser> user = AContext->GetUser();
        return user && IsPlovanRole(user->GetRole());
    };
    // Asked at each use instead of stored, so a right that changes while the program runs is seen
    // by the next call.
    env.HasOrvaneRight = [AContext] {
        const ZrPtr<IZrPrincipal> p = AContext->GetPrincipal();
        return p && p->IsAuthorized(kOrvaneRight);
    };
    env.TradeDate = [AContext]() -> ZrPtr<ITradeDate> {
        const ZrPtr<IZrCache> c = AContext->GetCache();
        return c ? zrCacheGet<ITradeDate>(c.get(), "ITradeDate") : nullptr;
    };
    // A setting that cannot be read gives an empty text, which ReadHintSwitch does not take for
    // "0": hints then stay off.
    env.HisRadar = [] {
        std::string v;
        try {
            core::TZrPositionConfig::LoadPositionForName("RADAR", "HisRadar", v);
        } catch (const std::exception&) {
            v.clear();
        }
        return v;
    };
    return env;
}

// ---- the item ----------------------------------------------------------------

struct TOrvanePool {
    TZrThreadsPool Pool;
    TOrvanePool() {
        // Equal limits ask for a fixed number of threads. The handler is set here, before a
        // request can be added.
        Pool.ThreadsMin = kOrvanePoolThreads;
        Pool.ThreadsMax = kOrvanePoolThreads;
        Pool.OnProcessRequest = DoOnProcessRequest;
    }
};

std::shared_ptr<TOrvanePool> NewOrvanePool() {
    // The last of the centre and its items to go hands the pool on: a worker
    // may wait for the server up to its time-out, so the pool is joined by
    // the reaper, never on the main thread. Its work items hold what they
    // touch (the communication object, their own state, weak handles of
    // their item and of the main thread) and carry their item's
    // cancellation.
    return std::shared_ptr<TOrvanePool>(new TOrvanePool, [](TOrvanePool* APool) {
        // Counted before the hand-over, so OrvanePoolsEnding does not miss a pool on its way to
        // the reaper.
        ++gPoolsEnding;
        struct TEnding {
            std::unique_ptr<TOrvanePool> Pool;
            ~TEnding() {
                // Reset by hand because members are destroyed only after this body; without it the
                // count would fall while the pool still existed.
                Pool.reset();
                --gPoolsEnding;
            }
        };
        auto ending = std::make_shared<TEnding>();
        ending->Pool.reset(APool);
        OrvaneEndLater(std::move(ending));
    });
}

TZrOrvaneItemImpl::TZrOrvaneItemImpl(std::shared_ptr<const TOrvaneEnvironment> AEnv, platform::MsgTarget::Handle AMain,
                                     std::shared_ptr<TOrvanePool> APool)
    : FEnv(std::move(AEnv)), FMain(std::move(AMain)), FPool(std::move(APool)) {}

TZrOrvaneItemImpl::~TZrOrvaneItemImpl() {
    CancelLastRequest();
    // The weak handles in posted results no longer lock at this point, so Arrived will not run for
    // them. Callers still waiting get their failed answer from here.
    EndPendingAnswers();
    // Its queued work is dropped, its running work posts nothing.
    FCancelled->store(true);
}

// Counterpart of the counting in Queue and RequestData. With the last request out, the item lets
// go of itself and is destroyed if nobody else holds it.
void TZrOrvaneItemImpl::QueuedEnded() {
    FThread.check();
    // The caller holds the item through this call.
    if (FQueued > 0 && --FQueued == 0)
        FSelf.reset();
}

// Without the manager's main thread target no end would be delivered and FSelf would keep the item
// for good. The flag stops later requests from setting it again.
void TZrOrvaneItemImpl::CentreGone() {
    FThread.check();
    FCentreGone = true;
    FSelf.reset();
}

// ---- the reaper --------------------------------------------------------------

struct TOrvaneReaper::TState {
    // Guards the queue, the stop flag and the start of the thread.
    std::mutex Lock;
    std::condition_variable Wake;
    // The work is the release itself: dropping the pointer runs the destructor of what it holds,
    // whatever its type.
    std::deque<std::shared_ptr<void>> Queue;
    bool Stopping = false;
    std::thread Thread;
};

TOrvaneReaper::TOrvaneReaper() : FState(std::make_unique<TState>()) {}

// The thread empties the queue before it stops, so the join waits for everything handed over so
// far.
TOrvaneReaper::~TOrvaneReaper() {
    {
        std::lock_guard lock(FState->Lock);
        FState->Stopping = true;
    }
    FState->Wake.notify_all();
    if (FState->Thread.joinable())
        FState->Thread.join();
    // What came after the thread stopped, or with no thread to run it.
    FState->Queue.clear();
}

// The first work starts the thread. Returns false when the thread could not be started and the
// work was destroyed in the caller instead.
bool TOrvaneReaper::Take(std::shared_ptr<void> AWork) {
    std::unique_lock lock(FState->Lock);
    if (!FState->Thread.joinable() && !FState->Stopping) {
        try {
            // The new thread waits in Run for the lock held here, and so finds the work that is
            // pushed below.
            FState->Thread = std::thread([this] { Run(); });
        } catch (const std::system_error& e) {
            // Unlocked first: destroying the work may take long, and a destructor that came back
            // to Take would block on its own lock.
            lock.unlock();
            Log(std::string("research pool ended in place: ") + e.what());
            AWork.reset();
            return false;
        }
    }
    // Once stopping, no thread is started; work queued then is left to the running thread or to
    // the destructor.
    FState->Queue.push_back(std::move(AWork));
    lock.unlock();
    FState->Wake.notify_one();
    return true;
}

void TOrvaneReaper::Run() {
    std::unique_lock lock(FState->Lock);
    for (;;) {
        FState->Wake.wait(lock, [this] { return FState->Stopping || !FState->Queue.empty(); });
        // Waking with an empty queue means stopping. With work still queued the loop goes on, so a
        // stop does not cut it short.
        if (FState->Queue.empty())
            return;
        std::shared_ptr<void> work = std::move(FState->Queue.front());
        FState->Queue.pop_front();
        // Released outside the lock, so that Take, called on the main thread, does not wait while
        // a pool is joined.
        lock.unlock();
        work.reset();
        lock.lock();
    }
}

namespace {
// Trivially destructible: still readable while the statics go.
std::atomic<bool> gReaperEnded{false};
struct TModuleReaper {
    TOrvaneReaper Reaper;
    // Runs before the member Reaper is destroyed, so whatever is let go during or after its last
    // join is ended in place by OrvaneEndLater.
    ~TModuleReaper() { gReaperEnded = true; }
};
}  // namespace

// Hands the last reference to the reaper. Once the reaper is ending, the work is destroyed in the
// calling thread instead.
void OrvaneEndLater(std::shared_ptr<void> AWork) {
    if (gReaperEnded) {
        AWork.reset();
        return;
    }
    // Made when the first item goes, so it ends before what was made
    // earlier (the logs, the communication object's statics).
    static TModuleReaper reaper;
    reaper.Reaper.Take(std::move(AWork));
}

// An environment without the function counts as not Plovan, and in the next line as without the
// right.
bool TZrOrvaneItemImpl::Plovan() const { return FEnv->IsPlovan && FEnv->IsPlovan(); }
bool TZrOrvaneItemImpl::Right() const { return FEnv->HasOrvaneRight && FEnv->HasOrvaneRight(); }

// Common start of both kinds of request: settles the key, finds out whether the data is already
// held, and otherwise builds the script. When Held is set the script stays empty and nothing must
// be sent.
TZrOrvaneItemImpl::TPrepared TZrOrvaneItemImpl::Prepare(std::uint32_t ARequestID,
                                                        const std::vector<std::string>& AParams) {
    TPrepared p;
    // Emptied for every request, held ones too. The summary and the stock detail have strings of
    // their own and survive this.
    FReturnstring.clear();
    FRequestID = ARequestID;
    // The key is renewed only after an asynchronous reply has been applied. Until then requests
    // share the key of the one that is out.
    if (FNeedNewKey)
        FTimeKey = OrvaneTimeKey(FEnv->Now());
    // Loaded once: never asked again while the item lives.
    if ((ARequestID == 500 && FHasData) || (ARequestID == 501 && FHisPrice)) {
        p.Held = true;
        return p;
    }
    if (ARequestID == quotedata::kOrvaneAssessList) {
        // An empty first parameter asks for the security's own list, as FillAssess does with {"",
        // "1000", "1", ...}. Only that list is held; a list with a first parameter is fetched each
        // time.
        p.IsAssess = AParams.empty() || AParams[0].empty();
        if (p.IsAssess && FAssessHasData) {
            p.Held = true;
            return p;
        }
    }
    // Read once and carried along, so that the reply is parsed in the form the query asked for
    // even if the role changes meanwhile.
    p.Plovan = Plovan();
    p.Script = OrvaneScript(
        OrvaneQuery(ARequestID, {FUserID, FBindserver, FUsertype, FTimeKey, FSecurityID}, AParams, p.Plovan));
    return p;
}

// Packs a prepared request into a work item and gives it to the pool. A ticket of 0 means no
// caller waits for an answer; Arrived then serves only the window.
void TZrOrvaneItemImpl::Queue(std::uint32_t ARequestID, const TOrvaneWindowHandle& AWindow,
                              const std::vector<std::string>& AParams, const TPrepared& APrepared, bool AMerge,
                              std::uint64_t ATicket) {
    if (!FPool)
        FPool = NewOrvanePool();
    auto w = std::make_unique<TZrQVWorkItem>();
    w->RequestID = ARequestID;
    w->Window = AWindow;
    w->Merge = AMerge;
    w->Ticket = ATicket;
    // The flag itself is shared, not its value, so the item's end also reaches work that is
    // already running.
    w->Cancelled = FCancelled;
    w->State->Url = APrepared.Script;
    w->State->TimeKey = FTimeKey;
    w->State->IsAssess = APrepared.IsAssess;
    w->Item = weak_from_this();
    w->Main = FMain;
    w->Comm = FEnv->Comm;
    w->Host = FEnv->Host;
    w->Port = FEnv->Port;
    w->Plovan = APrepared.Plovan;
    w->Params = AParams;
    // A request the pool did not take, such as a merged duplicate, brings no end of its own.
    // Counting it would leave FQueued above 0 and the item holding itself.
    if (!FPool->Pool.AddRequest(std::move(w), AMerge))
        return;
    // A request out keeps its item: its end reaches the item and, through
    // it, the window or the caller, even when nobody else holds the item.
    // Once the centre has gone nothing carries the end back.
    if (FQueued++ == 0 && !FCentreGone)
        FSelf = shared_from_this();
}

// With AOnEnd the request goes out asynchronously and the result says whether it was started.
// Without it the request is queued for the window, and the result is false even though a reply may
// come.
bool TZrOrvaneItemImpl::RequestData(std::uint32_t ARequestID, const TOrvaneWindowHandle& AWindow,
                                    const std::vector<std::string>& AParams, TOrvaneDownloadEndNotify AOnEnd) {
    FThread.check();
    const TPrepared p = Prepare(ARequestID, AParams);
    // True here means the security's list can be read at once. Neither AOnEnd nor the window is
    // called for held data.
    if (p.Held)
        return ARequestID == quotedata::kOrvaneAssessList;
    const ZrPtr<core::IComm>& comm = FEnv->Comm;
    if (AOnEnd) {
        if (!comm)
            return false;
        // Owned by the callback once the request is started. The key is copied because the item
        // may make a new one before the reply comes.
        auto* info =
            new TQVDownloadInfo{weak_from_this(), ARequestID, FTimeKey, p.Plovan, p.IsAssess, std::move(AOnEnd), FMain};
        FNeedNewKey = false;
        FLastReqID = comm->ExecuteByGetAsync(FEnv->Host, FEnv->Port, p.Script, kOrvaneTimeoutSeconds, info,
                                             OnItemDownloaded, {}, {}, false);
        if (FLastReqID == 0) {
            delete info;  // never queued: no callback comes
            return false;
        }
        // Out, it keeps its item as a queued request does: a caller that let
        // the item go (a chart asking for its band) still gets the answer,
        // where the item's end would have cancelled the request.
        if (FQueued++ == 0 && !FCentreGone)
            FSelf = shared_from_this();
        return true;
    }
    // Every other request is queued, those the windows once waited for
    // included: the window hears of the reply as it does of 505 to 508.
    if (comm)
        Queue(ARequestID, AWindow, AParams, p, ARequestID >= 505 && ARequestID <= 508, 0);
    return false;
}

// Queues a request whose end comes back to AOnAnswer under a ticket. The result says only whether
// something was sent; the callback is not run inside this call in either case.
bool TZrOrvaneItemImpl::RequestAnswer(std::uint32_t ARequestID, const std::vector<std::string>& AParams,
                                      std::weak_ptr<const void> AReceiver, quotedata::TOrvaneAnswerNotify AOnAnswer) {
    FThread.check();
    const TPrepared p = Prepare(ARequestID, AParams);
    const std::uint64_t ticket = ++FLastTicket;
    // An empty receiver also reports itself as expired. Noting whether one was given keeps callers
    // without a receiver from being taken for ones that have gone.
    const bool hasReceiver =
        AReceiver.owner_before(std::weak_ptr<const void>()) || std::weak_ptr<const void>().owner_before(AReceiver);
    FPending[ticket] = {ARequestID, std::move(AReceiver), hasReceiver, std::move(AOnAnswer)};
    if (!p.Held && FEnv->Comm) {
        // Not merged: a dropped duplicate would leave its ticket without an answer.
        Queue(ARequestID, {}, AParams, p, false, ticket);
        return true;
    }
    // Nothing to send: the answer still comes later, as a sent one does.
    TArrived a;
    a.RequestID = ARequestID;
    const TEnd end = p.Held ? TEnd::Held : TEnd::Failed;
    // Nothing was queued, so this result is not counted and does not call QueuedEnded. The post
    // does not keep the item; if the item goes first, its destructor gives the answer.
    FMain.post([item = weak_from_this(), ticket, end, a = std::move(a)]() mutable {
        if (const std::shared_ptr<TZrOrvaneItemImpl> i = item.lock())
            i->Arrived(ticket, {}, end, std::move(a));
    });
    return false;
}

// End of a queued or answered request, on the main thread. A reply is applied first, then the
// window is told, then the caller, so both find the new data in the item. On failure the window
// hears nothing and the caller gets false.
void TZrOrvaneItemImpl::Arrived(std::uint64_t ATicket, const TOrvaneWindowHandle& AWindow, TEnd AEnd, TArrived A) {
    FThread.check();
    TPending pending;
    // Taken out before the callback runs: it may make new requests, and EndPendingAnswers must not
    // answer this ticket a second time.
    if (const auto it = FPending.find(ATicket); it != FPending.end()) {
        pending = std::move(it->second);
        FPending.erase(it);
    }
    // A late result for a window or receiver that has gone is dropped.
    const auto win = AWindow.lock();
    // Returning here also leaves the reply unapplied, so the item's lists stay as they were.
    if (!win && !Empty(AWindow))
        return;
    if (pending.HasReceiver && pending.Receiver.expired())
        return;
    // Built before A is moved into Apply. Held counts as success with an empty text: the caller
    // reads the data from the item.
    quotedata::TOrvaneAnswer answer{A.RequestID, AEnd != TEnd::Failed, AEnd == TEnd::Replied ? A.Text : std::string()};
    if (AEnd == TEnd::Replied) {
        Apply(std::move(A));
        if (win)
            win->OrvaneDataArrived(answer.RequestID);
    }
    if (pending.OnAnswer)
        pending.OnAnswer(answer);
}

void TZrOrvaneItemImpl::EndPendingAnswers() {
    FThread.check();
    // Taken out first: an answer's receiver may ask this item again.
    std::map<std::uint64_t, TPending> pending;
    pending.swap(FPending);
    for (auto& [ticket, p] : pending) {
        if (!p.OnAnswer || (p.HasReceiver && p.Receiver.expired()))
            continue;
        // This runs in the item's destructor, where an escaping exception would end the program.
        // Catching it also lets the remaining receivers be answered.
        try {
            p.OnAnswer({p.RequestID, false, {}});
        } catch (const std::exception& e) {
            Log("an answer's receiver failed as its item went: " + std::string(e.what()));
        }
    }
}

void TZrOrvaneItemImpl::RequestData(int dataType, const std::vector<std::string>& params,
                                    std::function<void(int)> done) {
    // The wrapper is set even when done is empty, so this form takes the asynchronous way and
    // tells no window.
    RequestData(static_cast<std::uint32_t>(dataType), {}, params,
                [done = std::move(done)](std::uint32_t id, std::shared_ptr<IOrvaneItem>) {
                    if (done)
                        done(static_cast<int>(id));
                });
}

// Reaches only the latest asynchronous request, since one id is remembered. Queued work is stopped
// by FCancelled instead.
void TZrOrvaneItemImpl::CancelLastRequest() {
    FThread.check();
    if (FLastReqID && FEnv->Comm && FEnv->Comm->IsJobBlocked(FLastReqID))
        FEnv->Comm->Abort(FLastReqID);
    FLastReqID = 0;
}

// The one place where a reply changes the item. The parsed kind chooses the list or price it
// fills, and the flags set here make Prepare treat later requests as held.
void TZrOrvaneItemImpl::Apply(TArrived A) {
    FThread.check();
    if (A.Async)
        FNeedNewKey = true;
    // Holds the latest reply of any kind. The summary and the stock detail are kept apart as well,
    // so another reply does not replace them.
    FReturnstring = A.Text;
    if (A.RequestID == quotedata::kOrvaneSummary)
        FSummaryString = A.Text;
    else if (A.RequestID == quotedata::kOrvaneSelectStockDetail)
        FSelectStockDetailString = A.Text;
    TOrvaneParsed& p = A.Parsed;
    switch (p.Kind) {
        case TOrvaneParsed::pkAssess:
            FHisQuoteData = p.Flag;
            if (!p.Flag)
                break;
            FList.clear();
            if (A.IsAssess) {
                // An empty list keeps the previous one and does not count as loaded, so the next
                // request goes to the server again.
                if (!p.Reports.empty()) {
                    FStockAssessList = std::move(p.Reports);
                    FAssessHasData = true;
                }
            } else {
                FList = std::move(p.Reports);
            }
            break;
        case TOrvaneParsed::pkLight:
            FHasData = p.Flag;
            // Added behind what is there, because SetQuoteQVData puts radar views into the same
            // list.
            for (TZrOrvaneLightDataItem& l : p.Lights)
                FHisOrvaneLight.push_back(std::move(l));
            break;
        case TOrvaneParsed::pkPrice:
            FHisPrice = p.Flag;
            if (p.Flag && p.Band)
                FTargetPriceItem = *p.Band;
            break;
        case TOrvaneParsed::pkNone:
            break;
    }
}

// Returns copies that the caller may change; nullopt means that the list is not in yet or that the
// id has no list here. The target price view is cut from the security's own list whatever id is
// given.
std::optional<std::vector<TZrReportItem>> TZrOrvaneItemImpl::GetOrvaneListData(int AOrvaneID, TQVDataType AType) {
    FThread.check();
    const bool right = Right();
    if (AOrvaneID == quotedata::kOrvaneAssessList || AType == quotedata::dtTargetPrice) {
        if (FStockAssessList.empty())
            return std::nullopt;
        // Target prices are masked for everyone without the right, ratings only for a Plovan user
        // without it.
        const bool mask =
            (AType == quotedata::dtAssess && Plovan() && !right) || (AType == quotedata::dtTargetPrice && !right);
        std::vector<TZrReportItem> out;
        for (const TZrReportItem& r : FStockAssessList) {
            // Looks at the held price, before masking: views without a price are left out instead
            // of showing a mask.
            if (AType == quotedata::dtTargetPrice && r.FRPPrice == "无")
                continue;
            out.push_back(r);
            if (mask)
                out.back().FRPPrice = "********";
        }
        return out;
    }
    if (AOrvaneID == quotedata::kOrvaneQuoteTimeReports) {
        // The fetched list comes first, then the views the radar brought.
        std::vector<TZrReportItem> out = FList;
        out.insert(out.end(), FQuoteTimeView.begin(), FQuoteTimeView.end());
        if (AType == quotedata::dtAssess && !right)
            return Masked(std::move(out), "******");
        return out;
    }
    return std::nullopt;
}

std::vector<TZrOrvaneLightDataItem> TZrOrvaneItemImpl::GetOrvaneLightList() {
    FThread.check();
    return FHisOrvaneLight;
}

std::vector<TZrReportItem> TZrOrvaneItemImpl::GetOrvaneReportList() {
    FThread.check();
    return FQuoteTimeView;
}

std::string TZrOrvaneItemImpl::GetOrvanestringData(int AOrvaneID) {
    FThread.check();
    const std::string& own = AOrvaneID == quotedata::kOrvaneSummary             ? FSummaryString
                             : AOrvaneID == quotedata::kOrvaneSelectStockDetail ? FSelectStockDetailString
                                                                                : FReturnstring;
    // An own string that is still empty falls back to the latest reply, whatever request that
    // belonged to.
    return own.empty() ? FReturnstring : own;
}

// Reads the band of the last price reply that carried one; an id other than the three gives 0.
double TZrOrvaneItemImpl::GetOrvaneTrigetPriceData(int AOrvaneID) {
    FThread.check();
    switch (AOrvaneID) {
        case quotedata::kOrvaneTargetHigh:
            return FTargetPriceItem.FMaxPrice;
        case quotedata::kOrvaneTargetAverage:
            return FTargetPriceItem.FAvgPrice;
        case quotedata::kOrvaneTargetLow:
            return FTargetPriceItem.FMinPrice;
        default:
            return 0;
    }
}

std::string TZrOrvaneItemImpl::GetSecurityID() { return FSecurityID; }
void TZrOrvaneItemImpl::SetSecurityID(const std::string& AValue) { FSecurityID = AValue; }
void TZrOrvaneItemImpl::SetUserID(const std::string& AValue) { FUserID = AValue; }
void TZrOrvaneItemImpl::SetUserType(const std::string& AValue) { FUsertype = AValue; }
void TZrOrvaneItemImpl::SetBindServer(const std::string& AValue) { FBindserver = AValue; }

// Takes one radar view into both the report list and the light list. Duplicates are not looked
// for, so the manager passes each view once to an item.
void TZrOrvaneItemImpl::SetQuoteQVData(const TZrReportItem& AItem) {
    FThread.check();
    FQuoteTimeView.push_back(AItem);
    FHisOrvaneLight.push_back({OrvaneInt(AItem.FRPDate, 0), AItem.FRPWriter + ": " + AItem.FRPTitle, AItem.FRPAChange});
}

// ---- the data centre ---------------------------------------------------------

TZrOrvaneManagerImpl::TZrOrvaneManagerImpl(TOrvaneEnvironment AEnv)
    : FEnv(std::make_shared<const TOrvaneEnvironment>(std::move(AEnv))),
      FTimer(std::make_unique<platform::TimerQueue>(*FEnv->TimerClock)) {
    ReadHintSwitch();
}

TZrOrvaneManagerImpl::~TZrOrvaneManagerImpl() {
    // The timers first: a tick must not post to a centre that is going.
    FTimer.reset();
    // The answers of items that outlive the centre (a page holds one) would
    // come through its main thread target, which goes with it; an item that
    // only its requests held goes now.
    std::vector<std::shared_ptr<TZrOrvaneItemImpl>> items;
    // The locked pointers are gathered first, so that no item is destroyed while the map is being
    // walked.
    for (const auto& [code, weak] : FSecList)
        if (auto item = weak.lock())
            items.push_back(std::move(item));
    FSecList.clear();
    for (const auto& item : items) {
        // Answers go out while the item is still held by the vector. CentreGone may then drop the
        // item's hold on itself without destroying it in the middle of its own call.
        item->EndPendingAnswers();
        item->CentreGone();
    }
}

// Kept apart from the constructor because the timer needs weak_from_this, which is empty until a
// shared pointer owns the manager.
void TZrOrvaneManagerImpl::Start() {
    FThread.check();
    ScheduleRadar(FEnv->RadarFirstMs);
}

void TZrOrvaneManagerImpl::ScheduleRadar(std::int64_t ADelayMs) {
    // The timer only posts; the tick itself runs on the main thread. Both steps hold the manager
    // weakly, so a waiting tick does not keep it alive.
    FTimer->scheduleOnce(ADelayMs, [main = FMain.handle(), self = weak_from_this()] {
        main.post([self] {
            if (const auto m = self.lock())
                m->RadarTick();
        });
    });
}

void TZrOrvaneManagerImpl::RadarTick() {
    FThread.check();
    // Each tick plans the next one. A poll that could not be sent is tried again after the
    // shorter-named first delay, RadarFirstMs, in place of the regular interval.
    ScheduleRadar(Poll() ? FEnv->RadarIntervalMs : FEnv->RadarFirstMs);
}

bool TZrOrvaneManagerImpl::Poll() {
    FThread.check();
    // A new key for each poll. The copy in the user data decodes the reply even if a later poll
    // has replaced FTimeKey by then.
    FTimeKey = OrvaneTimeKey(FEnv->Now());
    if (!FEnv->Comm)
        return false;
    const bool plovan = FEnv->IsPlovan && FEnv->IsPlovan();
    const std::string script = OrvaneScript(
        OrvaneRadarQuery({FEnv->UserID, FEnv->BindServer, FEnv->UserType, FTimeKey, {}}, FLastTime, plovan));
    auto* info = new TQVDownloadMgrInfo{weak_from_this(), FTimeKey, FMain.handle()};
    // 0 means the request was not started and no callback comes, so the user data is deleted here.
    if (FEnv->Comm->ExecuteByGetAsync(FEnv->Host, FEnv->Port, script, kOrvaneTimeoutSeconds, info, OnRadarDownloaded,
                                      {}, {}, false) == 0) {
        delete info;
        return false;
    }
    return true;
}

void TZrOrvaneManagerImpl::ReadHintSwitch() {
    const std::string v = FEnv->HisRadar ? FEnv->HisRadar() : std::string();
    // The stored "0" turns hints on, and only for a user with the right; any other text, an empty
    // one included, turns them off.
    FHisShowHint = v == "0" && FEnv->HasOrvaneRight && FEnv->HasOrvaneRight();
}

// Takes a decoded radar reply into the manager: remembers its last time for the next query, passes
// the views on to live items, keeps them for items made later, and shows hints.
void TZrOrvaneManagerImpl::ParseRadar(const std::string& AText) {
    FThread.check();
    ReadHintSwitch();
    // Stays empty when there is no calendar or it knows no date; ParseRadarReply is then given no
    // range of days.
    std::optional<std::pair<std::int32_t, std::int32_t>> window;
    // The last two trading days, when the calendar knows any.
    if (FEnv->TradeDate)
        if (const ZrPtr<ITradeDate> days = FEnv->TradeDate(); days && days->GetLatestDate() > 0)
            window = std::make_pair(days->GetLatestDateBef(1), days->GetLatestDate());
    const TOrvaneRadarReply reply = ParseRadarReply(AText, window);
    if (!reply.Flag)
        return;
    if (reply.LastTime)
        FLastTime = *reply.LastTime;
    // Read before the loop fills the list; afterwards the first reply could not be told from later
    // ones.
    const bool heldBefore = !FQuoteTimeList.empty();
    const auto hint = [this](const TZrReportItem& AItem) {
        if (FHisShowHint && FWindows)
            FWindows->ShowRadarHint(AItem.FRPZelmCode, RadarHintText(AItem));
    };
    std::size_t taken = 0;
    for (const std::vector<TZrReportItem>& list : reply.Lists)
        taken += list.size();
    Log("radar: " + std::to_string(taken) + " views, up to " + FLastTime);
    std::optional<TZrReportItem> last;
    for (const std::vector<TZrReportItem>& list : reply.Lists)
        for (const TZrReportItem& item : list) {
            // An item made later gets the views of its security then.
            const std::string code = ItemCode(item.FRPZelmCode);
            FRadarViews[code].push_back(item);
            if (const auto it = FSecList.find(code); it != FSecList.end())
                if (const auto i = it->second.lock())
                    i->SetQuoteQVData(item);
            FQuoteTimeList.emplace(item.FRPTime, item);
            if (heldBefore)
                hint(item);
            last = item;
        }
    // The first reply after the start shows only its latest view.
    if (!heldBefore && last)
        hint(*last);
}

// Gives the one live item of a security, or makes it. Callers share it, and it lives as long as
// one of them or a request of its own holds it.
std::shared_ptr<IOrvaneItem> TZrOrvaneManagerImpl::GetOrvane(const std::string& AZelmCode) {
    FThread.check();
    const std::string code = ItemCode(AZelmCode);
    std::weak_ptr<TZrOrvaneItemImpl>& slot = FSecList[code];
    if (std::shared_ptr<TZrOrvaneItemImpl> item = slot.lock())
        return item;
    // Items nobody holds any more have gone: their places go too.
    std::erase_if(FSecList, [&](const auto& AEntry) { return AEntry.first != code && AEntry.second.expired(); });
    if (!FPool)
        FPool = NewOrvanePool();
    auto item = std::make_shared<TZrOrvaneItemImpl>(FEnv, FMain.handle(), FPool);
    item->SetUserID(FEnv->UserID);
    item->SetUserType(FEnv->UserType);
    item->SetBindServer(FEnv->BindServer);
    item->SetSecurityID(code);
    // Replays the views that came before the item existed. Later ones reach it through ParseRadar.
    if (const auto it = FRadarViews.find(code); it != FRadarViews.end())
        for (const TZrReportItem& view : it->second)
            item->SetQuoteQVData(view);
    // Stored weakly: the map does not keep the item alive.
    FSecList[code] = item;
    return item;
}

std::size_t TZrOrvaneManagerImpl::LiveItems() const {
    return static_cast<std::size_t>(
        std::count_if(FSecList.begin(), FSecList.end(), [](const auto& AEntry) { return !AEntry.second.expired(); }));
}

// An empty code stands for "600000.sh", so GetOrvane gives the same item for both.
std::string TZrOrvaneManagerImpl::ItemCode(const std::string& AZelmCode) {
    return AZelmCode.empty() ? std::string("600000.sh") : AZelmCode;
}

// Lists the radar's views. An empty code gives the views of every security here, not those of the
// default code ItemCode would put in.
std::vector<TZrReportItem> TZrOrvaneManagerImpl::GetOrvaneListData(std::int32_t AOrvaneID,
                                                                   const std::string& AZelmCode) {
    FThread.check();
    std::vector<TZrReportItem> out;
    if (AOrvaneID != quotedata::kOrvaneQuoteTimeReports)
        return out;
    for (const auto& [time, item] : FQuoteTimeList)
        if (AZelmCode.empty() || item.FRPZelmCode == AZelmCode)
            out.push_back(item);
    return out;
}

// Fills in what the window shows at once. The radar's mode uses the manager's own list and sends
// nothing; the other modes go through the security's item and also request its list.
void TZrOrvaneManagerImpl::FillAssess(IOrvaneWindows::TAssess& AAssess, const TOrvaneWindowHandle& AWindow) {
    if (AAssess.Mode == quotedata::dtQuote) {
        // An empty code, so the window gets the views of every security; AssessRows can then pick
        // the row of the one clicked.
        std::vector<TZrReportItem> all = GetOrvaneListData(quotedata::kOrvaneQuoteTimeReports, {});
        const bool right = FEnv->HasOrvaneRight && FEnv->HasOrvaneRight();
        // Masked here because the manager's list goes out with its prices, unlike the lists an
        // item returns.
        AAssess.Data = right ? std::move(all) : Masked(std::move(all), "******");
        return;
    }
    AAssess.Item = GetOrvane(AAssess.ZelmCode);
    // The security's own list, 1000 rows of page 1: until it is in, the
    // window shows what the item holds, and hears of it when it comes.
    AAssess.Item->RequestData(quotedata::kOrvaneAssessList, AWindow, {"", "1000", "1", "", "", "", ""}, nullptr);
    AAssess.Data = AAssess.Item->GetOrvaneListData(quotedata::kOrvaneQuoteTimeReports, AAssess.Mode)
                       .value_or(std::vector<TZrReportItem>{});
}

void TZrOrvaneManagerImpl::RadarClick(const std::string& ATime, const std::string& AZelmCode, TQVDataType AType,
                                      const std::string& AOrgStr) {
    FThread.check();
    if (!FWindows)
        return;
    IOrvaneWindows::TAssess a;
    a.ZelmCode = AZelmCode;
    // In the radar's mode this number is a time key, in the others a date; AssessRows compares it
    // with the field that fits the mode.
    a.Date = OrvaneInt(ATime, 0);
    a.Mode = AType;
    a.OrgStr = AOrgStr;
    FillAssess(a, FWindows->AssessWindow());
    FWindows->ShowAssess(a);
}

void TZrOrvaneManagerImpl::GetStockAssess(const std::string& AZelmCode, int AIndexDate, int ADataType,
                                          const std::string& AOrgStr) {
    FThread.check();
    // Limits the number before the cast: -2 becomes 0 and 7 becomes 3.
    const auto type = static_cast<TQVDataType>(std::clamp(ADataType, 0, 3));
    if (type != quotedata::dtAssess) {
        RadarClick(std::to_string(AIndexDate), AZelmCode, type, AOrgStr);
        return;
    }
    // Shown without item or data, and nothing is requested here; the other types go through
    // RadarClick, which fills both in as the mode needs.
    if (FWindows)
        FWindows->ShowAssess({AZelmCode, AIndexDate, quotedata::dtAssess, AOrgStr, {}, {}});
}

int TZrOrvaneManagerImpl::ShowQVRaderSetting() {
    FThread.check();
    if (FWindows)
        FWindows->ShowRadarSettings();
    return 0;
}

int TZrOrvaneManagerImpl::ShowQVMobileSetting() {
    FThread.check();
    if (FWindows)
        FWindows->ShowMobileSettings();
    return 0;
}

int TZrOrvaneManagerImpl::SetOrvaneHint(bool AHasShow) {
    FThread.check();
    // Holds until the next radar reply, when ReadHintSwitch sets the switch again from the stored
    // setting and the right.
    FHisShowHint = AHasShow;
    return 0;
}

}  // namespace research
