/*
 * Runs the calculators' network work on worker threads and brings the results back to the grids on
 * the main thread. A configuration worker shows the cached layout, asks for a newer one and stores
 * it; a data worker waits for such workers, has the grid build its command, posts it and applies
 * the answer. The manager lists workers by weak reference so that they can be found, waited for or
 * told to exit by target. A running worker can be asked to post again through a reload flag, which
 * shares FStateLock with the finishing step so that no request is lost between the two.
 */
#include "bond/calc/uZrBCDataThread.h"

#include <chrono>
#include <exception>
#include <system_error>

#include "bond/base/uZrB1Utils.h"
#include "bond/calc/uZrBCLog.h"
#include "core/contracts/ZrExceptions.h"
#include "platform/file/AtomicFile.h"

namespace bond::calc {

namespace broker = screener::broker;

// --- TZrBCThreadManager ------------------------------------------------------------

TZrBCThreadManager::TZrBCThreadManager(base::TZrB1ThreadManager& ABase)
    : FBase([&ABase]() -> base::TZrB1ThreadManager& { return ABase; }) {}

// The local static is built once, on first use, even if several threads arrive together.
TZrBCThreadManager& TZrBCThreadManager::CreateManager() {
    static TZrBCThreadManager manager(std::function<base::TZrB1ThreadManager&()>(
        []() -> base::TZrB1ThreadManager& { return base::B1ModuleManager(kBCModule); }));
    return manager;
}

// The lists hold weak references and so do not keep a worker alive. Expired entries are dropped
// here, on each addition to the same list, and elsewhere they are simply skipped.
void TZrBCThreadManager::Add(const std::shared_ptr<TZrBCBaseThread>& AThread) {
    FThread.check();
    if (AThread->isBackThread()) {
        std::lock_guard lock(FbgLock);
        std::erase_if(FbgThreadList, [](const auto& w) { return w.expired(); });
        FbgThreadList.push_back(AThread);
    } else {
        std::lock_guard lock(FLock);
        std::erase_if(FThreadList, [](const auto& w) { return w.expired(); });
        FThreadList.push_back(AThread);
    }
}

// Finds a live worker of this target, foreground list first. A type outside bttGrid to bttPelmo,
// such as -1, matches every kind. The worker may still finish right after it is returned, which is
// why the TryReload methods test that again under their own lock.
std::shared_ptr<TZrBCBaseThread> TZrBCThreadManager::FindThread(const void* AObj, int AThreadType) const {
    auto find = [&](const TList& AList) -> std::shared_ptr<TZrBCBaseThread> {
        for (const auto& w : AList) {
            std::shared_ptr<TZrBCBaseThread> t = w.lock();
            if (!t || t->IsExitting() || t->IsFinished() || t->Target() != AObj)
                continue;
            if (AThreadType >= bttGrid && AThreadType <= bttPelmo && t->ThreadType() != AThreadType)
                continue;
            return t;
        }
        return nullptr;
    };
    {
        std::lock_guard lock(FLock);
        if (auto t = find(FThreadList))
            return t;
    }
    std::lock_guard lock(FbgLock);
    return find(FbgThreadList);
}

// A null target is refused because workers whose SetGrid got no grid have a null target too and
// would all match.
void TZrBCThreadManager::ExitThreadsOf(const void* AObj) {
    FThread.check();
    if (!AObj)
        return;
    // The workers are collected under the list locks but told to exit after these are released, so
    // SetIsExitting runs with no list locked. The shared pointers keep them alive in between.
    std::vector<std::shared_ptr<TZrBCBaseThread>> going;
    for (auto [list, lock] : {std::pair{&FThreadList, &FLock}, {&FbgThreadList, &FbgLock}}) {
        std::lock_guard guard(*lock);
        for (const auto& w : *list)
            if (auto t = w.lock(); t && t->Target() == AObj)
                going.push_back(std::move(t));
    }
    for (const auto& t : going)
        t->SetIsExitting();
}

// Looks at the background list alone, since TZrBCGridRequest registers as a background worker. It
// answers for every grid's configuration, not just the caller's.
bool TZrBCThreadManager::IsGridConfigLoading() const {
    std::lock_guard lock(FbgLock);
    for (const auto& w : FbgThreadList)
        if (auto t = w.lock(); t && t->ThreadType() == bttGrid && !t->IsExitting() && !t->IsFinished())
            return true;
    return false;
}

// Compares the names with the report names of unfinished data workers. TargetReportName takes a
// worker's FStateLock while FLock is held here, so this must not be called with an FStateLock
// held; the opposite order could deadlock.
bool TZrBCThreadManager::IsRequiredGridLoading(const std::vector<std::string>& ANames,
                                               const TZrBCBaseThread* ASelf) const {
    if (ANames.empty())
        return false;
    std::lock_guard lock(FLock);
    for (const auto& w : FThreadList) {
        auto t = w.lock();
        // A grid that names its own report does not wait for itself.
        if (!t || t.get() == ASelf || t->ThreadType() != bttGridData || t->IsExitting() || t->IsFinished())
            continue;
        const std::string report = t->TargetReportName();
        for (const std::string& name : ANames)
            if (!report.empty() && report == name)
                return true;
    }
    return false;
}

// Counts workers that are exiting but not yet finished, unlike FindThread, which skips them.
std::size_t TZrBCThreadManager::Count() const {
    std::size_t n = 0;
    for (auto [list, lock] : {std::pair{&FThreadList, &FLock}, {&FbgThreadList, &FbgLock}}) {
        std::lock_guard guard(*lock);
        for (const auto& w : *list)
            if (auto t = w.lock(); t && !t->IsFinished())
                ++n;
    }
    return n;
}

// --- TZrBCBaseThread ---------------------------------------------------------------

TZrBCBaseThread::TZrBCBaseThread(TZrBCThreadManager& AManager, bool ABackground, TZrBCThreadType AType,
                                 base::TZrB1Transport ATransport)
    : base::TZrB1BaseThread(AManager.Base(), ABackground),
      FBCManager(AManager),
      FType(AType),
      FClient(std::move(ATransport)) {
    DataSource = base::kB1DataSourceGrid;
    FClient.Limits = AManager.Base().Settings().Limits;
    // The client gets a pointer to this worker's exit flag and a callback on this object. Both
    // stay valid because the client is a member and is destroyed before the base class that owns
    // the flag.
    FClient.Stop = &ExitFlag();
    FClient.OnSendMessage = [this](const std::string& AMessage) { WriteLog(AMessage); };
}

void TZrBCBaseThread::WriteLog(const std::string& AText) const {
    if (Log)
        Log->SendDebugMessage(AText, kBCModuleName, true);
}

// Returns a copy under the lock, because other data workers ask for the name from their own
// threads.
std::string TZrBCBaseThread::TargetReportName() const {
    std::lock_guard lock(FStateLock);
    return FReportName;
}

// Runs AWork on the main thread and waits for it. It returns false if the work threw or the worker
// is exiting, so callers can stop on false. Exiting ends the wait but does not withdraw the queued
// work, which may run later; AWork must therefore not refer to the caller's local variables.
bool TZrBCBaseThread::SyncCall(std::function<void()> AWork) {
    struct TState {
        std::mutex Lock;
        std::condition_variable Done;
        bool Ran = false;
        bool Ok = false;
        std::string Error;
    };
    // Shared by the waiting worker and the queued closure, since either may be the last to use it.
    auto state = std::make_shared<TState>();
    Synchronize([state, work = std::move(AWork)] {
        bool ok = true;
        std::string error;
        // The exception is caught on the main thread and carried back as text, so a failing step
        // does not break the main thread's event handling.
        try {
            work();
        } catch (const std::exception& e) {
            ok = false;
            error = e.what();
        }
        {
            std::lock_guard lock(state->Lock);
            state->Ran = true;
            state->Ok = ok;
            state->Error = std::move(error);
        }
        state->Done.notify_all();
    });
    std::unique_lock lock(state->Lock);
    while (!state->Ran) {
        if (IsExitting())
            return false;
        // The short timeout lets the loop notice an exit request, which does not signal this
        // condition. Looping on Ran also covers spurious wake-ups.
        state->Done.wait_for(lock, std::chrono::milliseconds(1));
    }
    if (!state->Ok)
        WriteLog(Tid() + "UpdateUI Error :" + state->Error);
    return state->Ok && !IsExitting();
}

void TZrBCBaseThread::ReportError(const std::string& AError) { WriteLog(Tid() + "Thread Error :" + AError); }

void TZrBCBaseThread::ReportUIError(const std::string& AError) { WriteLog(Tid() + "UpdateUI Error :" + AError); }

// --- TZrBCGridRequest ----------------------------------------------------------------

TZrBCGridRequest::TZrBCGridRequest(TZrBCThreadManager& AManager, base::TZrB1Transport ATransport)
    : TZrBCBaseThread(AManager, true, bttGrid, std::move(ATransport)) {}

// Must be called before Start. The names are copied here so that the worker need not touch the
// grid itself; it keeps only a handle, which gives null once the grid is gone. With a null grid
// the name stays empty and Execute ends at once.
void TZrBCGridRequest::SetGrid(TZrBCGridTarget* AGrid) {
    FGrid = AGrid ? AGrid->TargetHandle() : TZrBCGridTarget::Handle();
    FGridName = AGrid ? AGrid->GridName() : std::string();
    std::lock_guard lock(FStateLock);
    FReportName = AGrid ? AGrid->ReportName() : std::string();
    SetTarget(AGrid);
}

bool TZrBCGridRequest::Execute() {
    // Marks the worker finished on every way out, exceptions included. Without it, data workers
    // polling IsGridConfigLoading would go on waiting.
    struct TDone {
        TZrBCGridRequest& T;
        ~TDone() { T.Finish(); }
    } done{*this};
    if (!TZrBCBaseThread::Execute() || FGridName.empty())
        return false;
    FRetry = 0;
    bool showCache = true;
    // The retries run here, on the worker: never a post on the main thread.
    while (!DownloadGridXML(showCache)) {
        showCache = false;
        if (IsExitting() || ++FRetry > MaxRetries)
            return false;
    }
    return true;
}

// False means "try again" and comes from a failed post or an empty answer, or from an error while
// reading the cache. True means there is nothing more to ask, which includes exiting and a damaged
// answer. Without a cached file the MD5 value is sent empty.
bool TZrBCGridRequest::DownloadGridXML(bool AShowCache) {
    const std::filesystem::path zip = DataPath / (FGridName + ".zip");
    std::string command = "report name=" + FGridName + " MD5Value=";
    try {
        std::error_code ec;
        // The overload with an error code does not throw, so a missing file is just a first
        // download.
        if (std::filesystem::is_regular_file(zip, ec)) {
            command += base::GetFileMD5(zip, MaxConfigBytes);
            // Shown before the post, so the grid has a layout while the network is slow or fails.
            if (AShowCache) {
                const std::optional<std::string> bytes = platform::file::readFile(zip, MaxConfigBytes);
                ShowConfiguration(bytes.value_or(std::string()), true);
            }
        }
        Client().Post(RequestURL, ModuleName, command, Handle(), 0, DataSource);
    } catch (const std::exception& e) {
        WriteLog(Tid() + "Download GridXML (GridName :" + FGridName + ") Error :" + e.what());
        return false;
    }
    if (IsExitting())
        return true;
    // ReceiveGridXML
    if (Client().ResponseStream().empty())
        return false;
    try {
        std::string answer, error, content;
        if (!base::UnzipB1Answer(Client().ResponseStream(), answer, error, Client().Limits))
            throw EReadError(error);
        // The highest byte read below is number 7, so eight bytes are the least that can be
        // examined.
        if (answer.size() < 8)
            throw EReadError("Response too short");
        base::TZrB1AnswerHeader header;
        header.Success = answer[0] != 0;
        std::uint32_t echo = 0;
        // Bytes 2 to 5 hold the echo, lowest byte first: 2A 01 00 00 gives 0x12A, or 298. The cast
        // to unsigned char keeps a byte such as 0x80 from being sign-extended over the higher
        // ones.
        for (int i = 0; i < 4; ++i)
            echo |= std::uint32_t(static_cast<unsigned char>(answer[2 + i])) << (8 * i);
        header.Echo = static_cast<std::int32_t>(echo);
        header.Update = answer[7] == 1;
        // A refused request, an echo of some other handle or a cleared update flag ends the
        // download without a retry, and the layout shown from the cache stays.
        if (!header.Success || header.Echo != Handle() || !header.Update)
            return true;
        if (!base::ReadB1FileAnswer(answer, header, content, error))
            throw EReadError(error);
        if (!IsExitting())
            SaveGridXML(content);
    } catch (const std::exception& e) {
        // A damaged answer is not asked for again; the grid keeps what it shows.
        WriteLog(e.what());
    }
    return true;
}

// A failed save is only logged. The new configuration is shown all the same, from memory, and the
// cache on disk is left for a later download to replace.
void TZrBCGridRequest::SaveGridXML(const std::string& AZip) {
    const std::filesystem::path zip = DataPath / (FGridName + ".zip");
    try {
        base::ForceB1Directory(DataPath);
        // Whole or not at all: a later start never meets half a zip.
        platform::file::writeFileAtomic(zip, {AZip});
    } catch (const std::exception& e) {
        WriteLog(Tid() + "Save Grid XML File Error :" + e.what() + " File:" + zip.string());
    }
    ShowConfiguration(AZip, false);
}

void TZrBCGridRequest::ShowConfiguration(const std::string& AZip, bool AFromCache) {
    // Unzipped here; only the layout step runs on the main thread.
    std::string xml, error;
    bool ok = !AZip.empty() && base::UnzipB1Answer(AZip, xml, error, Client().Limits);
    if (!ok && error.empty())
        error = AFromCache ? "the cached file cannot be read" : "empty configuration";
    const std::string tid = Tid(), name = FGridName;
    // The closure owns copies of all it needs, including the log, and does not use this worker,
    // which may be gone when the closure runs. Nothing waits for it here.
    Synchronize([grid = FGrid, xml = std::move(xml), ok, error, tid, name, log = Log] {
        TZrBCGridTarget* target = grid.get();
        if (!target)
            return;
        target->ClearGrid();
        try {
            // An earlier unzip failure is thrown here so that it shares the log message with a
            // failing load. The grid is already cleared by then and is repainted in both cases.
            if (!ok)
                throw EReadError(error);
            target->LoadFromStream(xml);
        } catch (const std::exception& e) {
            if (log)
                log->SendDebugMessage(tid + "Decompress Grid XML Error : " + e.what() + " Grid : " + name,
                                      kBCModuleName, true);
        }
        target->RepaintGrid();
    });
}

// --- TZrBCGridDataRequest ------------------------------------------------------------

TZrBCGridDataRequest::TZrBCGridDataRequest(TZrBCThreadManager& AManager, base::TZrB1Transport ATransport)
    : TZrBCBaseThread(AManager, false, bttGridData, std::move(ATransport)) {}

// Takes a snapshot of the grid's required reports and of whether it has data. Reloads of the same
// worker keep using this snapshot. Call it before Start, as Execute ends without a grid.
void TZrBCGridDataRequest::SetGrid(TZrBCGridTarget* AGrid) {
    FGrid = AGrid ? AGrid->TargetHandle() : TZrBCGridTarget::Handle();
    std::lock_guard lock(FStateLock);
    FReportName = AGrid ? AGrid->ReportName() : std::string();
    FRequireGridList = AGrid ? AGrid->RequireGridList() : std::vector<std::string>();
    FHasData = AGrid && AGrid->HasData();
    SetTarget(AGrid);
}

// Asks a running worker to post once more instead of starting a second one. The finished test and
// the flag are set under one lock, and Execute makes its last check of FReload and calls Finish
// under the same lock, so a request cannot slip in between. On false the caller needs a new
// worker.
bool TZrBCGridDataRequest::TryReload() {
    std::lock_guard lock(FStateLock);
    if (IsExitting() || IsFinished())
        return false;
    FReload = true;
    return true;
}

std::string TZrBCGridDataRequest::LastCommand() const {
    std::lock_guard lock(FStateLock);
    return FCommand;
}

// Waits by polling, first until no grid's configuration is loading, then until the required grids
// have their data. Returns false only when the worker is told to exit.
bool TZrBCGridDataRequest::WaitForGridConfig() {
    while (BCManager().IsGridConfigLoading()) {
        if (IsExitting())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::vector<std::string> required;
    {
        std::lock_guard lock(FStateLock);
        // A grid without data yet asks for its initial values at once.
        if (!FHasData)
            return true;
        // Copied so that FStateLock is free during the wait below, which takes the manager's list
        // lock first and then other workers' state locks.
        required = FRequireGridList;
    }
    while (BCManager().IsRequiredGridLoading(required, this)) {
        if (IsExitting())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool TZrBCGridDataRequest::Execute() {
    // Finishing under FStateLock keeps TryReload from accepting a request for a worker that is
    // just ending. On the normal path Finish has already run inside the loop, and that inner guard
    // is released before this destructor locks again.
    struct TDone {
        TZrBCGridDataRequest& T;
        ~TDone() {
            std::lock_guard lock(T.FStateLock);
            T.Finish();
        }
    } done{*this};
    // Not queued behind other foreground workers: only the waits below.
    if (!WaitForGridConfig() || IsExitting() || !FGrid)
        return false;
    // The outer loop repeats the whole query, including the apply step. The inner one repeats only
    // the post, so when queries arrive during a transfer, just the last answer is decoded.
    for (;;) {
        std::string command;
        try {
            for (;;) {
                {
                    std::lock_guard lock(FStateLock);
                    // Cleared before the command is built, so a query that arrives during the
                    // build or the post sets it again and leads to another round.
                    FReload = false;
                }
                // The result is shared because the queued closure may still run after SyncCall has
                // given up on an exit.
                auto built = std::make_shared<std::string>();
                if (!SyncCall([grid = FGrid, built] {
                        if (TZrBCGridTarget* target = grid.get())
                            *built = target->BuildCommandStr(false);
                    }))
                    return false;
                command = *built;
                {
                    std::lock_guard lock(FStateLock);
                    FCommand = command;
                }
                WriteLog(Tid() + "Request Grid Data .Command:" + command);
                Client().Post(RequestURL, ModuleName, command, Handle(), 1, DataSource);
                WriteLog(Tid() + "Receive Grid Data . Response Stream Size: " +
                         std::to_string(Client().ResponseStream().size()));
                if (IsExitting())
                    return false;
                std::lock_guard lock(FStateLock);
                if (!FReload)
                    break;
            }
        } catch (const std::exception& e) {
            // A failed post is not repeated here. Control goes on to the decode step, whose
            // closure checks for a missing response or report before applying anything.
            WriteLog(Tid() + " Request Grid Data Error : " + e.what() + " |Command : " + command);
        }
        if (IsExitting())
            return false;
        Client().DecodeToPelmoReport();
        std::shared_ptr<broker::TPelmoResponse> response = Client().TakeResponse();
        const TStringList columns = Client().ColumnNameList();
        const bool update = Client().isUpdate();
        if (!SyncCall([this, command, response, columns, update] {
                TZrBCGridTarget* grid = FGrid.get();
                if (!grid)
                    return;
                // The grid may have built a newer command while this answer was on its way.
                // Applying the old answer would then show figures that do not belong to the
                // current input, so it is dropped.
                if (grid->Command() != command) {
                    WriteLog(Tid() + "Different Command.");
                    return;
                }
                if (!response) {
                    WriteLog(Tid() + "Decode Response Data Error, PelmoResponse is Null.");
                    return;
                }
                if (!response->Report) {
                    WriteLog(Tid() + "Decode Response Data Error, PelmoReport is Null.");
                    return;
                }
                if (columns.size() != response->Report->Columns.size())
                    WriteLog(Tid() + "Decode Response Data Error, Different Column Count.");
                // The grid's state may be partly updated when a step fails.
                try {
                    grid->ApplyAnswer(columns, *response, update);
                    if (OnCustomDecodeData)
                        OnCustomDecodeData(columns, *response);
                    // The handle is asked again after each step, because a callback may have
                    // destroyed the grid and the pointer fetched above would then dangle.
                    if (OnAfterLoadData && FGrid.get())
                        OnAfterLoadData();
                    if (TZrBCGridTarget* still = FGrid.get())
                        still->AnswerApplied();
                } catch (const std::exception& e) {
                    WriteLog(Tid() + "Apply Grid Data Error : " + e.what());
                }
            }))
            return false;
        // A query that came while the answer was decoded or applied posts again.
        std::lock_guard lock(FStateLock);
        // The test and Finish form one step under the lock. If Finish came after the guard was
        // released, a TryReload in between would return true and its query would not be posted.
        if (!FReload) {
            Finish();
            return true;
        }
    }
}

// --- TZrBCPelmoDataRequest -----------------------------------------------------------

TZrBCPelmoDataRequest::TZrBCPelmoDataRequest(TZrBCThreadManager& AManager, base::TZrB1Transport ATransport)
    : TZrBCBaseThread(AManager, false, bttPelmo, std::move(ATransport)) {}

// Sets the command for the first post. While the worker runs, use TryReload, since a changed
// command alone does not cause another post.
void TZrBCPelmoDataRequest::SetCommand(const std::string& ACommand) {
    std::lock_guard lock(FStateLock);
    FCommand = ACommand;
}

std::string TZrBCPelmoDataRequest::Command() const {
    std::lock_guard lock(FStateLock);
    return FCommand;
}

// Works like the grid worker's TryReload but brings its own command. Several calls during one post
// collapse into a single new post with the latest command.
bool TZrBCPelmoDataRequest::TryReload(const std::string& ACommand) {
    std::lock_guard lock(FStateLock);
    if (IsExitting() || IsFinished())
        return false;
    FCommand = ACommand;
    FReload = true;
    return true;
}

bool TZrBCPelmoDataRequest::Execute() {
    struct TDone {
        TZrBCPelmoDataRequest& T;
        ~TDone() {
            std::lock_guard lock(T.FStateLock);
            T.Finish();
        }
    } done{*this};
    // Unlike the grid data worker, this one goes through the base class's Execute first and ends
    // if that returns false.
    if (!TZrBCBaseThread::Execute())
        return false;
    std::string command;
    try {
        for (;;) {
            {
                // The flag and the command are read together, so a reload cannot pair its flag
                // with the previous command.
                std::lock_guard lock(FStateLock);
                FReload = false;
                command = FCommand;
            }
            WriteLog(Tid() + "Request Pelmo Data. Command:" + command);
            Client().Post(RequestURL, ModuleName, command, Handle(), 1, DataSource);
            WriteLog(Tid() +
                     "Receive Pelmo Data . Response Stream Size: " + std::to_string(Client().ResponseStream().size()));
            if (IsExitting())
                return false;
            std::lock_guard lock(FStateLock);
            // Finishes before decoding, so a request that comes during the decode gets false from
            // TryReload and needs a new worker. The grid data worker, in contrast, still accepts
            // one until its answer has been applied.
            if (!FReload) {
                Finish();
                break;
            }
        }
    } catch (const std::exception& e) {
        WriteLog(Tid() + " Request Pelmo Data Error : " + e.what() + " |Command : " + command);
        // An error ends the posting as well, so the worker must stop taking reloads here too. The
        // guard in the loop was already released when the exception left it.
        std::lock_guard lock(FStateLock);
        Finish();
    }
    if (IsExitting())
        return false;
    Client().DecodeToPelmoReport();
    std::shared_ptr<broker::TPelmoResponse> response = Client().TakeResponse();
    // Hands the answer to the callback on the main thread. A null response is skipped without a
    // call.
    Synchronize([this, columns = Client().ColumnNameList(), response] {
        if (OnCustomDecodeData && response)
            OnCustomDecodeData(columns, *response);
    });
    return true;
}

// Starts a configuration download for one grid and returns the running worker. All fields and the
// callback are set before Start, because the worker reads them without a lock once it runs.
std::shared_ptr<TZrBCGridRequest> DownloadBCGridXML(TZrBCGridTarget* AGrid, const base::TZrB1ThreadEnv& AEnv,
                                                    TZrBCThreadManager& AManager, const std::string& AModuleName,
                                                    std::function<void()> AOnTerminate) {
    auto thread = TZrBCBaseThread::CreateBC<TZrBCGridRequest>(true, AManager, AEnv.Transport);
    thread->ModuleName = AModuleName;
    thread->RequestURL = AEnv.RequestURL;
    thread->Log = AEnv.Log;
    thread->DataPath = base::GetB1ModulePath(AEnv.UserFolder, kBCModuleName);
    thread->SetGrid(AGrid);
    // The caller's callback takes no argument, so a small wrapper drops the thread parameter. An
    // empty callback is not installed.
    if (AOnTerminate)
        thread->OnTerminate = [done = std::move(AOnTerminate)](base::TZrB1BaseThread&) { done(); };
    thread->Start();
    return thread;
}

}  // namespace bond::calc
