/*
 * Runs the page's background requests, each on a worker thread held by a list that can stop and
 * join them all. A request's Execute fetches over HTTP through the base class, then hands its
 * result to the main thread, either posting a step and going on or waiting until the step has run.
 * The exit flag is looked at between stages, so a stopped request gives up early. Requests share
 * the list's locks: a data query waits until no properties request is running, and holds the data
 * lock from building its command until the answer is in.
 */
#include "timeseries/core/ZrTimeSeriesThreads.h"

#include <algorithm>
#include <exception>
#include <fstream>

#include "kovra/core/ZrKovraTree.h"
#include "timeseries/core/ZrTimeSeriesLog.h"
#include "timeseries/core/ZrTimeSeriesOldTemplate.h"
#include "timeseries/core/ZrTimeSeriesWire.h"
#include "timeseries/core/uZrTimeSeriesCommon.h"

namespace fs = std::filesystem;

namespace timeseries {

namespace {

// Starts at 1 and is counted up for each new request; the number marks that request's lines in the
// log.
std::atomic<std::uint64_t> gNextHandle{1};

// How long one wait for the main thread lasts before the exiting flag is
// looked at again.
constexpr std::chrono::milliseconds kMainThreadSlice{100};

std::string readWholeFile(const fs::path& APath) {
    std::ifstream in(APath, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A cache file, its folder made when missing; a cut-off write never leaves half a cache.
void writeWholeFile(const fs::path& APath, const std::string& ABytes) {
    // With an error code the call reports failure without throwing; a folder that could not be
    // made is left for the write below to run into.
    std::error_code ec;
    fs::create_directories(APath.parent_path(), ec);
    WriteTimeSeriesFile(APath, ABytes);
}

}  // namespace

// --- the list ---------------------------------------------------------------------

TTimeSeriesThreadList::~TTimeSeriesThreadList() { StopAll(); }

// The order matters: FList must be set before the worker runs, as Run uses it to leave the list. A
// worker that finishes at once blocks in Remove until the lock is released here, so it can't miss
// its own entry. The lambda's shared pointer keeps the request alive for as long as Run executes.
void TTimeSeriesThreadList::Start(std::shared_ptr<TZrBaseThread> AThread) {
    std::lock_guard lock(FListLock);
    Reap();
    AThread->FList = this;
    FRunning.push_back(AThread);
    FThreads.push_back({AThread, std::thread([AThread] { AThread->Run(); })});
}

// The caller must hold FListLock. This runs only from Start, so a finished worker stays unjoined
// until the next Start or StopAll.
void TTimeSeriesThreadList::Reap() {
    // Threads that left the list have ended their work and never take the
    // lock again, so joining them here is quick.
    std::erase_if(FThreads, [this](TEntry& e) {
        if (std::find(FRunning.begin(), FRunning.end(), e.Thread) != FRunning.end())
            return false;
        e.Worker.join();
        return true;
    });
}

// The flags are set under the lock, so a waiter in WaitForNoPropsThread can't check its condition
// and then miss the wake-up. The joins must come after the lock is released: each ending worker
// takes it in Remove, and joining while holding it would deadlock. This must not be called from
// one of the list's own workers, which would then join itself.
void TTimeSeriesThreadList::StopAll() {
    std::vector<TEntry> threads;
    {
        std::lock_guard lock(FListLock);
        for (const auto& t : FRunning)
            t->SetExitting();
        threads.swap(FThreads);
    }
    FChanged.notify_all();
    for (TEntry& e : threads)
        if (e.Worker.joinable())
            e.Worker.join();
}

// Dropping the entry doesn't destroy the request, which the worker's lambda still holds. The
// waiters are woken after the lock is released, so that they can take it at once.
void TTimeSeriesThreadList::Remove(const TZrBaseThread* AThread) {
    {
        std::lock_guard lock(FListLock);
        std::erase_if(FRunning, [AThread](const auto& t) { return t.get() == AThread; });
    }
    FChanged.notify_all();
}

bool TTimeSeriesThreadList::HasPropsThread() const {
    std::lock_guard lock(FListLock);
    return std::any_of(FRunning.begin(), FRunning.end(), [](const auto& t) {
        return t->Kind() == TTimeSeriesThreadKind::Props || t->Kind() == TTimeSeriesThreadKind::PropsByID;
    });
}

std::size_t TTimeSeriesThreadList::RunningCount() const {
    std::lock_guard lock(FListLock);
    return FRunning.size();
}

// Also returns when AThread is told to stop, so the caller has to check IsExitting afterwards.
// AThread must not be a properties request itself, or it would wait for its own end.
void TTimeSeriesThreadList::WaitForNoPropsThread(const TZrBaseThread& AThread) {
    std::unique_lock lock(FListLock);
    FChanged.wait(lock, [&] {
        return AThread.IsExitting() || std::none_of(FRunning.begin(), FRunning.end(), [](const auto& t) {
                   return t->Kind() == TTimeSeriesThreadKind::Props || t->Kind() == TTimeSeriesThreadKind::PropsByID;
               });
    });
}

// False means that the time ran out with requests still running; nothing is stopped or joined
// here.
bool TTimeSeriesThreadList::WaitIdle(std::chrono::milliseconds ATimeout) {
    std::unique_lock lock(FListLock);
    return FChanged.wait_for(lock, ATimeout, [&] { return FRunning.empty(); });
}

// --- the base -----------------------------------------------------------------------

TZrBaseThread::TZrBaseThread(ITimeSeriesFrame& AFrame, TTimeSeriesThreadKind AKind)
    : FFrameForWorker(AFrame),
      FKind(AKind),
      FHandle(gNextHandle++),
      FMain(AFrame.MainThread()),
      FFrame(AFrame.FrameRef()),
      FServer(AFrame.DataServer()),
      FClock(AFrame.LogClock()) {}

TZrBaseThread::~TZrBaseThread() = default;

// The flag is raised before the lock is taken, and Transfer checks it under the same lock before
// publishing its client. So either Transfer sees the flag and throws, or the client is already in
// FClient and gets stopped here; a transfer can't slip between the two.
void TZrBaseThread::SetExitting() {
    FIsExitting = true;
    std::lock_guard lock(FClientLock);
    if (FClient)
        FClient->Stop();
}

void TZrBaseThread::WriteLog(const std::string& AText) {
    TimeSeriesLog(ThreadLogLine(FClock ? FClock() : std::chrono::system_clock::now(), FHandle, AText));
}

// A request stopped before it began skips Execute but still leaves the list, otherwise WaitIdle
// and the waiting data queries would go on counting it.
void TZrBaseThread::Run() {
    try {
        if (!IsExitting())
            Execute();
    } catch (const std::exception& e) {
        WriteLog(std::string("Request thread failure, Exception : ") + e.what());
    }
    // Last step whatever happened: the list no longer holds this thread.
    if (FList)
        FList->Remove(this);
}

// ABody must be set for "POST"; any other method is sent as a GET and ignores it. Failures come
// out as exceptions, including the one for a stopped request, so callers wrap this in their own
// try.
std::string TZrBaseThread::Transfer(const std::string& AMethod, const std::string& APath, const std::string* ABody) {
    // Each transfer has a client of its own from the frame's factory.
    std::unique_ptr<core::TZrHTTPClientWrapper> client = FFrameForWorker.CreateHTTPClient();
    {
        std::lock_guard lock(FClientLock);
        if (FIsExitting)
            throw Exception("Request stopped");
        FClient = client.get();
    }
    // Declared after client, hence destroyed before it: FClient is null again by the time the
    // client dies, on a normal return and on an exception alike. Without this SetExitting could
    // call Stop on a destroyed client.
    struct TClear {
        TZrBaseThread& T;
        ~TClear() {
            std::lock_guard lock(T.FClientLock);
            T.FClient = nullptr;
        }
    } clear{*this};
    std::string out;
    const std::string url = DataServerUrl(FServer, APath);
    if (AMethod == "POST")
        client->Post(url, *ABody, out);
    else
        client->Get(url, out);
    return out;
}

std::string TZrBaseThread::Get(const std::string& APath) { return Transfer("GET", APath, nullptr); }

std::string TZrBaseThread::Post(const std::string& APath, const std::string& ABody) {
    return Transfer("POST", APath, &ABody);
}

// Returns without waiting, so AStep must own what it captures; references to locals of Execute
// would dangle. The captured self keeps the request alive until the step has run, even if its
// worker has ended by then, and the exit flag is checked again on the main thread.
void TZrBaseThread::Synchronize(std::function<void(ITimeSeriesFrame&)> AStep) {
    if (IsExitting())
        return;
    FMain.post(FFrame, [self = shared_from_this(), step = std::move(AStep)](ITimeSeriesFrame& AFrame) {
        if (!self->IsExitting())
            step(AFrame);
    });
}

// Returns true only if the step ran, which lets it capture the caller's locals by reference. The
// wait is cut into slices because the main thread may itself be blocked in StopAll joining this
// worker: after at most one slice the flag is seen and the loop ends. This rests on send not
// running a message later once it has reported it as not taken.
bool TZrBaseThread::SynchronizeWait(std::function<void(ITimeSeriesFrame&)> AStep) {
    auto ran = std::make_shared<std::atomic<bool>>(false);
    while (!IsExitting() && FMain.alive()) {
        const bool taken = FMain.send(platform::Message([this, &AStep, ran] {
                                          if (ITimeSeriesFrame* frame = FFrame.get(); frame && !IsExitting()) {
                                              AStep(*frame);
                                              *ran = true;
                                          }
                                      }),
                                      kMainThreadSlice);
        // A message that was taken is not sent again, even if it found the frame gone or the
        // request stopped; ran then stays false.
        if (taken)
            return *ran;
    }
    return false;
}

// --- the tree ----------------------------------------------------------------------

TTimeSeriesTreeRequest::TTimeSeriesTreeRequest(ITimeSeriesFrame& AFrame, int ALanguage)
    : TZrBaseThread(AFrame, TTimeSeriesThreadKind::Tree), FLanguage(ALanguage) {}

void TTimeSeriesTreeRequest::Execute() {
    const int language = FLanguage;
    double stamp = 0;
    const fs::path cacheFile = GetTimeSeriesTreeFileName(language);
    // Read before the cache is loaded, because AdjustCacheLoadedStates is called further down. The
    // first request for a language thus shows the cached tree and still asks the server, while a
    // later one stops after the cache.
    const bool loaded = FFrameForWorker.IsCacheLoaded(language);
    std::error_code ec;
    if (fs::exists(cacheFile, ec)) {
        try {
            const std::string bytes = readWholeFile(cacheFile);
            if (IsExitting())
                return;
            std::shared_ptr<kovra::TKovraTree> tree = kovra::LoadKovraTreeFromStream(bytes, 0);
            // Copied out before the tree is handed over, as the posted step empties it. The stamp
            // goes to Deserialize later, to tell whether the server's tree differs from this one.
            stamp = tree->TimeStamp;
            if (IsExitting())
                return;
            FFrameForWorker.AdjustCacheLoadedStates(language);
            tree->DBId = 0;
            tree->Language = language;
            // AStep is a std::function and needs a copyable lambda, so the tree travels in a
            // shared pointer and is moved into a unique one on the main thread. The worker must
            // not touch it after this call.
            Synchronize([tree](ITimeSeriesFrame& AFrame) mutable {
                auto owned = std::make_unique<kovra::TKovraTree>(std::move(*tree));
                AFrame.BindTimeSeriesTree(std::move(owned));
            });
        } catch (const std::exception& e) {
            // A damaged cache is fetched again below.
            TimeSeriesLog(std::string("HandleResponseStream failure, Exception : ") + e.what());
            stamp = 0;
        }
    }
    if (loaded || IsExitting())
        return;
    const std::string path = TreePathFor(language);
    std::string answer;
    try {
        WriteLog("Request TreeData:" + path);
        answer = Get(path);
        WriteLog("Response TreeData:" + path + " Size:" + std::to_string(answer.size()));
        writeWholeFile(GetTreeListDataFileName(), answer);
    } catch (const std::exception& e) {
        WriteLog(std::string("Request TimeSeries Tree failure, Exception : ") + e.what());
        return;
    }
    if (IsExitting())
        return;
    HandleResponseStream(answer, stamp);
}

// AStamp is the cached tree's stamp, or 0 when no cache could be read. If Deserialize reports no
// change, no new tree is bound and the one from the cache stays.
void TTimeSeriesTreeRequest::HandleResponseStream(const std::string& AStream, double AStamp) {
    try {
        if (AStream.empty()) {
            TimeSeriesLog("Return zero AStream Size");
            return;
        }
        const std::string file = UnzipTreeAnswer(AStream);
        auto tree = std::make_shared<kovra::TKovraTree>();
        const bool changed = kovra::TKovraTreeSerializer::Deserialize(*tree, file, AStamp);
        if (!changed) {
            FFrameForWorker.AdjustCacheLoadedStates(FLanguage);
        } else if (!IsExitting()) {
            FFrameForWorker.AdjustCacheLoadedStates(FLanguage);
            tree->DBId = 0;
            tree->Language = FLanguage;
            Synchronize([tree](ITimeSeriesFrame& AFrame) mutable {
                AFrame.BindTimeSeriesTree(std::make_unique<kovra::TKovraTree>(std::move(*tree)));
            });
        }
        // Stored unzipped, the form in which Execute reads the cache back. It comes after
        // Deserialize, so an answer that throws there never replaces a good cache.
        writeWholeFile(GetTimeSeriesTreeFileName(FLanguage), file);
    } catch (const std::exception& e) {
        TimeSeriesLog(std::string("HandleResponseStream failure, Exception : ") + e.what());
    }
}

// --- the data query -----------------------------------------------------------------

TTimeSeriesDataRequest::TTimeSeriesDataRequest(ITimeSeriesFrame& AFrame)
    : TZrBaseThread(AFrame, TTimeSeriesThreadKind::Data) {}

void TTimeSeriesDataRequest::Execute() {
    // Properties requests write into the rows of the query context from which the command is built
    // below, so the command has to wait for them.
    if (FList)
        FList->WaitForNoPropsThread(*this);
    if (IsExitting())
        return;
    std::string answer;
    {
        std::mutex own;
        // Held until the answer is in, so the data queries of one list go out one at a time and a
        // queued one builds its command from the context as it is when its turn comes. Without a
        // list, own stands in and excludes nobody.
        std::lock_guard dataLock(FList ? FList->DataLock() : own);
        std::string body, failure;
        // The context belongs to the main thread: the command is built there.
        SynchronizeWait([&](ITimeSeriesFrame& AFrame) {
            TQueryContext& context = AFrame.QueryContext();
            if (context.IndicationList().empty() || context.YQTypes().empty())
                return;
            try {
                FCMD = context.GetCommandText();
            } catch (const ETimeSeriesCommandError& e) {
                failure = e.what();
                return;
            }
            AFrame.SetCurrentCommand(FCMD);
            body = DataRequestBody(FCMD);
        });
        if (IsExitting())
            return;
        if (!failure.empty()) {
            TimeSeriesLog("Request Data failure, " + failure);
            return;
        }
        // An empty body means that no indicator or no period was chosen, or that the step never
        // ran because the frame was gone. A command error was already reported through failure.
        if (body.empty()) {
            TimeSeriesLog("Request Data failure, Request Zero Stream");
            return;
        }
        TimeSeriesLog("Request Data Command : " + FCMD);
        try {
            WriteLog("Request Data. CMD:" + FCMD);
            answer = Post(kDataBrokerPath, body);
            WriteLog("Response Data.CMD:" + FCMD + " Size:" + std::to_string(answer.size()));
        } catch (const std::exception& e) {
            WriteLog(std::string("Request Data failure, Exception : ") + e.what());
            return;
        }
    }
    // The data lock is free from here on, so the next query may set its own command before this
    // answer is shown; that is why the step below compares commands.
    if (IsExitting())
        return;
    if (answer.empty()) {
        TimeSeriesLog("Request Data : Return zero AStream Size");
        return;
    }
    Synchronize([cmd = FCMD, answer = std::move(answer)](ITimeSeriesFrame& AFrame) {
        // A newer query went out since: its answer is the one to show.
        if (cmd != AFrame.CurrentCommand())
            return;
        try {
            AFrame.DataResponsed(answer);
        } catch (const std::exception& e) {
            TimeSeriesLog(std::string("Request Data : HandleResponseStream failure, Exception : ") + e.what());
        }
    });
}

// --- properties ---------------------------------------------------------------------

TTimeSeriesPropsRequest::TTimeSeriesPropsRequest(ITimeSeriesFrame& AFrame, TTimeSeriesThreadKind AKind,
                                                 const char* AName)
    : TZrBaseThread(AFrame, AKind), FName(AName) {}

// The shared course of both properties requests: the derived class supplies the ids through
// NodeIds and uses the records in ShowProps. FName only serves the log.
void TTimeSeriesPropsRequest::Execute() {
    std::string answer;
    try {
        WriteLog(std::string("Request ") + FName + ".");
        answer = Post(kPropsPath, PropsRequestBody(NodeIds()));
        WriteLog(std::string("Response ") + FName + ". Size:" + std::to_string(answer.size()));
    } catch (const std::exception& e) {
        WriteLog(std::string("Request Search Node Props failure, Exception : ") + e.what());
        return;
    }
    if (answer.empty()) {
        TimeSeriesLog("Return zero AStream Size");
        return;
    }
    std::vector<TTimeSeriesNodeProps> records;
    try {
        records = ParsePropsList(answer);
    } catch (const std::exception& e) {
        TimeSeriesLog(std::string("HandleResponseStream failure, Exception : ") + e.what());
        return;
    }
    if (IsExitting())
        return;
    // Waiting is essential here, not just convenient: the request stays in the list until the rows
    // are updated, and that is what a data query waits for. It also keeps records and this valid
    // during the step.
    SynchronizeWait([this, &records](ITimeSeriesFrame& AFrame) {
        try {
            ShowProps(AFrame, records);
        } catch (const std::exception& e) {
            TimeSeriesLog(std::string("Update UI failure, Exception : ") + e.what());
        }
    });
}

TZrTimeSeriesPropsThread::TZrTimeSeriesPropsThread(ITimeSeriesFrame& AFrame,
                                                   std::vector<TTimeSeriesNodeRef> AResultNodeList)
    : TTimeSeriesPropsRequest(AFrame, TTimeSeriesThreadKind::Props, "Props"),
      FResultNodeList(std::move(AResultNodeList)) {}

std::vector<std::uint32_t> TZrTimeSeriesPropsThread::NodeIds() const {
    std::vector<std::uint32_t> ids;
    // Only the ids sent out are cut to 32 bits; ShowProps stores the records under the full Id.
    for (const auto& n : FResultNodeList)
        ids.push_back(static_cast<std::uint32_t>(n.Id));
    return ids;
}

// Records are matched to nodes by position, so the answer must keep the order in which NodeIds
// listed them. With three nodes and two records, only the first two nodes get theirs stored. A
// false from StoreNodeProps ends the storing, but the rows are still updated and the report is
// rebound once at the end.
void TZrTimeSeriesPropsThread::ShowProps(ITimeSeriesFrame& AFrame, const std::vector<TTimeSeriesNodeProps>& ARecords) {
    for (std::size_t i = 0; i < ARecords.size() && i < FResultNodeList.size() && !IsExitting(); ++i) {
        if (!AFrame.StoreNodeProps(FResultNodeList[i].Id, ARecords[i]))
            break;
    }
    std::vector<std::string> names;
    for (const auto& n : FResultNodeList)
        names.push_back(n.Caption);
    ApplyPropsToRows(AFrame.QueryContext(), names, ARecords);
    AFrame.RebindReport();
}

TZrTimeSeriesPropsByIDThread::TZrTimeSeriesPropsByIDThread(ITimeSeriesFrame& AFrame,
                                                           std::vector<std::string> ARequestNodeIDList)
    : TTimeSeriesPropsRequest(AFrame, TTimeSeriesThreadKind::PropsByID, "PropsByID"),
      FRequestNodeIDList(std::move(ARequestNodeIDList)) {}

std::vector<std::uint32_t> TZrTimeSeriesPropsByIDThread::NodeIds() const {
    return IdsOfNameIdEntries(FRequestNodeIDList);
}

// Names are taken from the same list, in the same order, as the ids that were sent. Unlike the
// other properties request, this one stores nothing per node and only updates the rows.
void TZrTimeSeriesPropsByIDThread::ShowProps(ITimeSeriesFrame& AFrame,
                                             const std::vector<TTimeSeriesNodeProps>& ARecords) {
    std::vector<std::string> names;
    for (const std::string& e : FRequestNodeIDList)
        names.push_back(NameOfNameIdEntry(e));
    ApplyPropsToRows(AFrame.QueryContext(), names, ARecords);
    AFrame.RebindReport();
}

// --- templates and files --------------------------------------------------------------

TZrTimeSZelmItemThread::TZrTimeSZelmItemThread(ITimeSeriesFrame& AFrame, std::string AFileName, bool AIsWorkFile)
    : TZrBaseThread(AFrame, TTimeSeriesThreadKind::ZelmItem),
      FIsWorkFile(AIsWorkFile),
      FFileName(TemplateBaseName(AFileName)) {}

// An empty name is thrown into this method's own catch, so it ends as a log line without a
// transfer.
void TZrTimeSZelmItemThread::Execute() {
    try {
        if (FFileName.empty())
            throw Exception("no template name");
        WriteLog("Download ZelmTemp:" + FFileName);
        const std::string bytes = Get(MakerTemplatePath(FFileName));
        WriteLog("Response ZelmTemp:" + FFileName + " Size:" + std::to_string(bytes.size()));
        const fs::path saved = GetDataBrowseFolder() / fs::path(FFileName);
        // The file has to be written before the step is posted, since the frame is given only its
        // path.
        writeWholeFile(saved, bytes);
        Synchronize([saved, work = FIsWorkFile](ITimeSeriesFrame& AFrame) {
            if (work)
                AFrame.OpenDataTemplate(saved);
            else
                AFrame.OpenGraphTemplate(saved);
        });
    } catch (const std::exception& e) {
        TimeSeriesLog(std::string("Request Zelm Item failure, Exception : ") + e.what());
    }
}

TZrTimeSDownLoadFileThread::TZrTimeSDownLoadFileThread(ITimeSeriesFrame& AFrame, std::string APath,
                                                       std::string AFileName)
    : TZrBaseThread(AFrame, TTimeSeriesThreadKind::DownLoadFile),
      FUrl(std::move(APath)),
      FFileName(std::move(AFileName)) {}

// The downloaded bytes are the old function list, while FFileName is the template to open once
// that list is ready. A failed or empty download ends here and the template is not opened.
void TZrTimeSDownLoadFileThread::Execute() {
    std::string bytes;
    try {
        WriteLog("Request File:" + FUrl);
        bytes = Get(FUrl);
        WriteLog("Response File:" + FUrl);
    } catch (const std::exception& e) {
        WriteLog(std::string("Request File failure : ") + e.what());
        return;
    }
    if (IsExitting() || bytes.empty())
        return;
    // Parsing happens on the main thread because the list may be used only there. A list that
    // already has entries is kept and the new bytes are ignored.
    Synchronize([file = FFileName, bytes = std::move(bytes)](ITimeSeriesFrame& AFrame) {
        TOldFuncMapping& list = OldFuncMappingList();
        if (list.Empty()) {
            try {
                list.LoadFromBytes(bytes);
            } catch (const EReadError& e) {
                // LoadFromBytes appends, so a failure midway could leave some entries behind; the
                // list would then no longer count as empty, and the next download would skip
                // parsing.
                list.Clear();
                TimeSeriesLog(std::string("Request File failure : ") + e.what());
                return;
            }
        }
        AFrame.LoadOldTemplate(file);
    });
}

}  // namespace timeseries
