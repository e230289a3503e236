/*
 * Downloads queued trading applications on background threads and hands them to the settings
 * window for installation. AddTaskItem queues an item in TCore, a thread takes it in NextTask, and
 * Work fetches icon, package and signature in turn. For each request StartRequest begins the
 * transfer, OnDownloadComplete fills the request object and WaitFor blocks until that has
 * happened. FCritial guards the queue and the per-thread slots, while a request's own Lock guards
 * its result. The manager's destructor sets FTerminated, wakes the threads and joins them.
 */
#include "research/trade/uZrTADownloadThread.h"

#include <algorithm>
#include <deque>
#include <sstream>
#include <system_error>

#include "core/contracts/ZrExceptions.h"
#include "core/http/UHttpCommIntf.h"
#include "platform/file/AtomicFile.h"
#include "research/trade/uZrTAMessageUtil.h"

namespace research::trade {

namespace fs = std::filesystem;

namespace {

std::unique_ptr<TZrTATradeAppDownloadThreadManager>& TheManager() {
    static std::unique_ptr<TZrTATradeAppDownloadThreadManager> manager;
    return manager;
}
std::mutex& TheManagerLock() {
    static std::mutex lock;
    return lock;
}

std::string addressOf(const void* APointer) {
    std::ostringstream out;
    out << reinterpret_cast<std::uintptr_t>(APointer);
    return out.str();
}

std::string threadIdOf(int AThread) { return std::to_string(AThread + 1); }

// The package's progress, posted to the settings window.
class ProgressRelay : public core::ICommNotifyTarget {
public:
    ProgressRelay(TZrTAFormLink ALink, std::weak_ptr<TZrUserAssociateItem> AItem)
        : FLink(std::move(ALink)), FItem(std::move(AItem)) {}
    void PostProgress(void*, std::int32_t APercent) override {
        if (APercent == 0)
            return;
        if (const TZrAssociateItemPtr item = FItem.lock())
            FLink.Post(kTAProgress, item, APercent);
    }
    void PostComplete(core::RequestNotify) override {}

private:
    TZrTAFormLink FLink;
    std::weak_ptr<TZrUserAssociateItem> FItem;
};

// The HTTP object's completion, on its worker (or on the thread of Abort).
void OnDownloadComplete(bool ARet, void* AUserData, std::unique_ptr<std::string>& AStream, bool& AReleaseStream,
                        const std::string& AError, const std::string&) {
    // Takes back the shared pointer that StartRequest allocated as user data and frees it on
    // return, so this must run at most once for a request. Until then it keeps the request object
    // alive, even if the waiting thread has left.
    std::unique_ptr<std::shared_ptr<TZrTradeItemDownloadObject>> holder(
        static_cast<std::shared_ptr<TZrTradeItemDownloadObject>*>(AUserData));
    TZrTradeItemDownloadObject& object = **holder;
    const TZrAssociateItemPtr item = object.AssociatedItem.lock();
    if (ARet && AStream)
        // The copy: the catalogue may be gone by now.
        AddTALog("[回调函数]" + (item ? item->DownloadName() : std::string()) + " 返回流长度；" +
                 std::to_string(AStream->size()));
    else
        AddTALog("[回调函数] 下载失败: " + AError);
    {
        // Data and flags change under one lock, so a waiter that sees Finished also sees the
        // matching data and DownloadCompleted.
        std::lock_guard lock(object.Lock);
        if (ARet && AStream) {
            object.DownloadData = std::move(*AStream);
            AReleaseStream = true;
        }
        object.DownloadCompleted = ARet;
        object.Finished = true;
    }
    object.Event.notify_all();
    // Slot 0 holds the icon's request id, slot 1 that of the package or the signature, which run
    // one after the other. StartRequest uses the same mapping.
    if (item)
        item->ClearRequestID(object.ResourceType == DRTIcon ? 0 : 1);
}

}  // namespace

// --- the item's thread side ----------------------------------------------------

std::shared_ptr<TZrTradeItemDownloadObject> TZrUserAssociateItem::StartRequest(int AType, const std::string& APath) {
    const Copies& c = FCopies;
    if (!c.Comm || !c.Server)
        throw Exception("no HTTP object or no \"fileserver\" entry");
    auto object = std::make_shared<TZrTradeItemDownloadObject>();
    object->ResourceType = static_cast<TDownloadResourceType>(AType);
    object->AssociatedItem = weak_from_this();
    if (AType == DRTSoftware)
        object->Progress = std::make_shared<ProgressRelay>(c.Link, weak_from_this());
    AddTALog("获取交易软件下载地址和URL信息。URL: http://" + c.Server->first + ":" + std::to_string(c.Server->second) +
             APath);
    // The callback receives a bare pointer, so a heap-allocated shared pointer travels with the
    // request as its share of the object. OnDownloadComplete deletes it, or the branch for id 0
    // below.
    auto* holder = new std::shared_ptr<TZrTradeItemDownloadObject>(object);
    FStatus = asDownloading;
    const std::uint32_t id = c.Comm->ExecuteByGetAsync(c.Server->first, c.Server->second, APath, c.RequestTimeout,
                                                       holder, &OnDownloadComplete, object->Progress, {}, false);
    if (id == 0) {
        // Dropped without a completion: nothing else holds the holder.
        delete holder;
        // Finished while DownloadCompleted is still false: WaitFor returns false at once instead
        // of waiting for a completion that will not come.
        std::lock_guard lock(object->Lock);
        object->Finished = true;
    } else {
        FThreadID[AType == DRTIcon ? 0 : 1] = id;
    }
    AddTALog("完成建立交易软件下载链接");
    return object;
}

// Stores the icon, then tells the window. A failed write is logged and returned as false, but the
// notice goes out in both cases.
bool TZrUserAssociateItem::InstallIconFile(const std::string& AData, const std::shared_ptr<TZrTAStop>& AStop) {
    AddTALog("同步执行安装图标");
    AddTALog("保存券商图标");
    bool stored = false;
    {
        // Released before the send below: the handler runs on the window's thread and may need
        // this lock to load the icon, while this thread waits for the handler. Holding it across
        // the send could block both.
        std::lock_guard lock(TAShared().TAIconLock);
        try {
            if (FCopies.IconFile.empty())
                throw Exception("no icon file");
            std::error_code ec;
            fs::create_directories(FCopies.IconFile.parent_path(), ec);
            platform::file::writeFileAtomic(FCopies.IconFile, {AData}, platform::file::Flush::Lazily);
            stored = true;
        } catch (const std::exception&) {
            AddTALog("(发生异常)" + FCopies.Name + " 图标文件下载流长度；" + std::to_string(AData.size()));
        }
    }
    AddTALog("发送图标下载完成消息");
    FCopies.Link.Send(kTAIconStored, shared_from_this(), 0, FCopies.SendTimeout, AStop);
    return stored;
}

// Writes package and signature to disk and has the window install them. True means that the window
// took the install notice, not that the installation succeeded; the item's status tells that.
bool TZrUserAssociateItem::InstallTradeAppFile(const std::string& AData, const std::string* ASignature,
                                               const std::shared_ptr<TZrTAStop>& AStop) {
    AddTALog("同步执行安装" + FCopies.Name + "交易软件");
    const fs::path package = FCopies.PackageFile;
    {
        std::lock_guard lock(TAShared().TAFileLock);
        try {
            if (package.empty())
                throw Exception("no package file");
            std::error_code ec;
            fs::create_directories(package.parent_path(), ec);
            platform::file::writeFileAtomic(package, {AData}, platform::file::Flush::Lazily);
            // Install builds the same name. When no signature came, one left by an earlier
            // download is removed, so that it is not paired with this package.
            const fs::path signature = package.string() + ".sig";
            if (ASignature)
                platform::file::writeFileAtomic(signature, {*ASignature}, platform::file::Flush::Lazily);
            else
                fs::remove(signature, ec);
        } catch (const std::exception&) {
            AddTALog("(发生异常)" + FCopies.Name + " 交易软件下载流长度；" + std::to_string(AData.size()));
        }
    }
    const TZrAssociateItemPtr self = shared_from_this();
    AddTALog(FCopies.Name + "发送下载完成消息");
    FCopies.Link.Send(kTAPackageStored, self, 0, FCopies.SendTimeout, AStop);
    // Must precede kTAInstallNow: Install returns without doing anything unless the status is
    // asDownloaded.
    FStatus = asDownloaded;
    AddTALog(FCopies.Name + "发送安装消息");
    if (!FCopies.Link.Send(kTAInstallNow, self, 0, FCopies.SendTimeout, AStop)) {
        // The window is gone: nobody installs it.
        std::lock_guard lock(TAShared().TAFileLock);
        std::error_code ec;
        fs::remove(package, ec);
        fs::remove(package.string() + ".sig", ec);
        AddTALog(FCopies.Name + " 设置窗口已关闭，未安装");
        return false;
    }
    AddTALog(FCopies.Name + "程序安装完成");
    return true;
}

// --- the manager -------------------------------------------------------------------

namespace {
std::atomic<int> gLiveThreads{0};
}

struct TZrTATradeAppDownloadThreadManager::TCore {
    mutable std::mutex FCritial;
    std::condition_variable FWork;
    std::deque<TZrAssociateItemPtr> FTaskItemList;
    std::vector<TAppDownloadThreadStatus> FStatus;
    // The request a thread is waiting for, null at other times, so that the destructor knows whose
    // Event to signal. Indexed by thread number, like FStatus.
    std::vector<std::shared_ptr<TZrTradeItemDownloadObject>> FCurrent;
    // Set under FCritial, but atomic because WaitFor also tests it while holding just the
    // request's lock.
    std::atomic<bool> FTerminated{false};
    // Fired at the manager's end: cuts a thread's wait on the window.
    std::shared_ptr<TZrTAStop> FStop = std::make_shared<TZrTAStop>();

    TZrAssociateItemPtr NextTask(int AThread);
    // The request a thread waits for: the completion, or the manager's end.
    bool WaitFor(const std::shared_ptr<TZrTradeItemDownloadObject>& AObject, int AThread);
    void Run(int AThread);
    void Work(const TZrAssociateItemPtr& AItem, int AThread);
};

TZrTATradeAppDownloadThreadManager* TZrTATradeAppDownloadThreadManager::GetInstance() {
    std::lock_guard lock(TheManagerLock());
    if (!TheManager()) {
        TheManager() = std::make_unique<TZrTATradeAppDownloadThreadManager>();
        TheManager()->SetThreadCount(2);
    }
    return TheManager().get();
}

void TZrTATradeAppDownloadThreadManager::FreeTATradeAppDownloadThreadManager() {
    // Declared outside the block, so the destructor with its joins runs after TheManagerLock is
    // released. A GetInstance in the meantime is not held up and makes a new manager.
    std::unique_ptr<TZrTATradeAppDownloadThreadManager> gone;
    {
        std::lock_guard lock(TheManagerLock());
        gone = std::move(TheManager());
    }
}

int TZrTATradeAppDownloadThreadManager::LiveThreads() { return gLiveThreads.load(); }

TZrTATradeAppDownloadThreadManager::TZrTATradeAppDownloadThreadManager() : FCore(std::make_shared<TCore>()) {}

TZrTATradeAppDownloadThreadManager::~TZrTATradeAppDownloadThreadManager() {
    std::vector<std::shared_ptr<TZrTradeItemDownloadObject>> current;
    {
        // Flag and snapshot belong to one critical section. WaitFor registers its request under
        // the same lock, so the request is either in this copy or its thread sees the flag and
        // does not wait.
        std::lock_guard lock(FCore->FCritial);
        FCore->FTerminated = true;
        current = FCore->FCurrent;
    }
    FCore->FWork.notify_all();
    // Under the request's own lock, so a thread between its look at the
    // flag and its wait cannot miss this.
    for (const auto& object : current)
        if (object) {
            std::lock_guard lock(object->Lock);
            object->Event.notify_all();
        }
    // A thread inside a send to the settings window is cut loose, one waiting
    // for a request was woken above, and no HTTP start blocks: each returns
    // at once, and is joined before the module's code can go.
    FCore->FStop->Fire();
    for (TWorker& w : FThreadList)
        if (w.Thread.joinable())
            w.Thread.join();
}

int TZrTATradeAppDownloadThreadManager::ThreadCount() const {
    std::lock_guard lock(FCore->FCritial);
    return static_cast<int>(FThreadList.size());
}

void TZrTATradeAppDownloadThreadManager::SetThreadCount(int AValue) {
    std::lock_guard lock(FCore->FCritial);
    while (static_cast<int>(FThreadList.size()) < AValue) {
        const int index = static_cast<int>(FThreadList.size());
        // The slots exist before the thread does, since Run uses them by index. The new thread's
        // first step in NextTask needs FCritial, which is held here until the vectors have stopped
        // growing.
        FCore->FStatus.push_back(Idle);
        FCore->FCurrent.emplace_back();
        auto done = std::make_shared<std::atomic<bool>>(false);
        ++gLiveThreads;
        FThreadList.push_back({std::thread([core = FCore, done, index]() mutable {
                                   core->Run(index);
                                   core.reset();
                                   *done = true;
                                   --gLiveThreads;
                               }),
                               done});
    }
}

int TZrTATradeAppDownloadThreadManager::QueueLength() const {
    std::lock_guard lock(FCore->FCritial);
    return static_cast<int>(FCore->FTaskItemList.size());
}

int TZrTATradeAppDownloadThreadManager::IdleCount() const {
    std::lock_guard lock(FCore->FCritial);
    return static_cast<int>(std::count(FCore->FStatus.begin(), FCore->FStatus.end(), Idle));
}

// The item must be non-null, with FCopies filled and its status at asPrepareDownload; NextTask
// drops an item that is in another state.
bool TZrTATradeAppDownloadThreadManager::AddTaskItem(const TZrAssociateItemPtr& AUserItem) {
    const std::string name = AUserItem->FCopies.Name;
    {
        std::lock_guard lock(FCore->FCritial);
        AddTALog(name + "  等待下载。。。");
        AddTALog("交易软件 " + name + " 状态为：" + StatusName(AUserItem->Status()) +
                 " 对象地址: " + addressOf(AUserItem.get()));
        FCore->FTaskItemList.push_back(AUserItem);
        AddTALog("队列长度 " + std::to_string(FCore->FTaskItemList.size()));
    }
    AddTALog("开始查找空闲下载线程。准备下载 " + name);
    // With the threads busy this wakes nobody, and nothing is lost: a thread looks at the queue
    // again before it sleeps.
    FCore->FWork.notify_one();
    return true;
}

// Blocks until there is an item to download. Null means the manager's end; items still queued then
// are not downloaded.
TZrAssociateItemPtr TZrTATradeAppDownloadThreadManager::TCore::NextTask(int AThread) {
    std::unique_lock lock(FCritial);
    for (;;) {
        if (FTerminated)
            return nullptr;
        AddTALog("查找当前队列中可用下载。。。");
        AddTALog("队列长度 " + std::to_string(FTaskItemList.size()));
        // Cancelled items are discarded on the way: with A at asUnknow and B at asPrepareDownload
        // behind it, A is popped and dropped and B is returned.
        while (!FTaskItemList.empty()) {
            TZrAssociateItemPtr item = std::move(FTaskItemList.front());
            FTaskItemList.pop_front();
            // Taken only while still queued: a cancel in between wins.
            int expected = asPrepareDownload;
            if (item->FStatus.compare_exchange_strong(expected, asDownloading)) {
                FStatus[static_cast<std::size_t>(AThread)] = Downloading;
                AddTALog("从当前队列中取出 " + item->FCopies.Name);
                return item;
            }
        }
        FStatus[static_cast<std::size_t>(AThread)] = Idle;
        AddTALog("线程(ID): " + threadIdOf(AThread) + " 进入休眠状态。。");
        FWork.wait(lock, [this] { return FTerminated || !FTaskItemList.empty(); });
    }
}

bool TZrTATradeAppDownloadThreadManager::TCore::WaitFor(const std::shared_ptr<TZrTradeItemDownloadObject>& AObject,
                                                        int AThread) {
    {
        std::lock_guard lock(FCritial);
        if (FTerminated)
            return false;
        FCurrent[static_cast<std::size_t>(AThread)] = AObject;
    }
    bool ok = false;
    {
        std::unique_lock lock(AObject->Lock);
        // There is no time limit here: while the manager lives, the thread gets past this point
        // when the request is marked Finished, by its completion or by StartRequest.
        AObject->Event.wait(lock, [&] { return AObject->Finished || FTerminated.load(); });
        ok = AObject->Finished && AObject->DownloadCompleted;
    }
    std::lock_guard lock(FCritial);
    FCurrent[static_cast<std::size_t>(AThread)] = nullptr;
    // A finished request still counts as failed once the manager is ending, so Work does not go on
    // to store or install it.
    return ok && !FTerminated;
}

void TZrTATradeAppDownloadThreadManager::TCore::Run(int AThread) {
    while (TZrAssociateItemPtr item = NextTask(AThread)) {
        // One item's failure must not end the thread: an exception leaving the thread function
        // would terminate the process.
        try {
            Work(item, AThread);
        } catch (const std::exception& e) {
            AddTALog("(发生异常)" + item->ExeName().string() + "  下载、安装线程执行出现异常。。。。" + e.what());
        }
    }
}

// The requests run in sequence. A failed icon or package download ends the item with a notice to
// the window, while a failed signature download does not stop the hand-over. When the manager
// ends, the item is dropped without a notice.
void TZrTATradeAppDownloadThreadManager::TCore::Work(const TZrAssociateItemPtr& AItem, int AThread) {
    const TZrUserAssociateItem::Copies& c = AItem->FCopies;
    AddTALog("线程(ID): " + threadIdOf(AThread) + " 被唤醒。开始下载 " + c.Name);
    const auto icon = AItem->StartRequest(DRTIcon, c.IconURL);
    const bool iconOk = WaitFor(icon, AThread);
    if (FTerminated)
        return;
    if (!iconOk) {
        AddTALog("发送交易软件图标下载失败消息。。");
        c.Link.Post(kTAIconFailed, AItem, 0);
        return;
    }
    AddTALog("开始同步执行安装图标");
    AItem->InstallIconFile(icon->DownloadData, FStop);
    AddTALog("完成同步执行安装图标");
    // The manager may have ended during the send to the window.
    if (FTerminated)
        return;
    // A cancel during the icon's send found no running request to abort, so it is noticed here,
    // before the package is requested.
    if (AItem->CancelRequested()) {
        c.Link.Post(kTAPackageFailed, AItem, 0);
        return;
    }
    AddTALog("开始下载交易软件");
    const auto package = AItem->StartRequest(DRTSoftware, c.AppURL);
    const bool packageOk = WaitFor(package, AThread);
    if (FTerminated)
        return;
    if (!packageOk || AItem->CancelRequested()) {
        AddTALog("发送交易软件下载失败消息。。");
        c.Link.Post(kTAPackageFailed, AItem, 0);
        return;
    }
    // The package's signature; without one the install fails unpacked.
    const auto signature = AItem->StartRequest(DRTSignature, c.AppURL + ".sig");
    const bool signatureOk = WaitFor(signature, AThread);
    if (FTerminated)
        return;
    AddTALog("开始同步执行安装交易软件");
    // A null signature makes InstallTradeAppFile remove an old signature file; Install then
    // refuses the package for want of one.
    AItem->InstallTradeAppFile(package->DownloadData, signatureOk ? &signature->DownloadData : nullptr, FStop);
    AddTALog("完成同步执行安装交易软件");
}

}  // namespace research::trade
