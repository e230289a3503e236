/*
 * Runs the report centre's server requests, each on its own worker thread, and hands their results
 * back as steps queued through Post. TURCRequestList::Start connects a request to the shared
 * state, lists it and starts its thread; Execute then downloads, decodes and posts callbacks. The
 * shared list lets grid data wait for a pending layout and lets a layout find out whether a newer
 * one has replaced it. Stopping is cooperative: Stop sets flags that Execute and the queued steps
 * test. The list's destructor stops and joins the workers, so it can block until they return.
 */
#include "reportcentre/layout/URCMainRequests.h"

#include <algorithm>
#include <exception>

#include "core/format/UILanguage.h"
#include "reportcentre/common/URCCommon.h"
#include "screener/broker/PelmoResponse.h"

namespace reportcentre::layout {

// State common to a TURCRequestList and its requests. Lock guards Requests, which is kept in start
// order, so the newest entry is last; Changed is notified when an entry leaves or a request is
// stopped. Queued steps and workers hold it weakly while they run, and do without the removal once
// it is gone.
struct TURCRequestShared {
    mutable std::mutex Lock;
    std::condition_variable Changed;
    std::vector<std::shared_ptr<TURCRequest>> Requests;
    std::atomic<bool> HasPrivilege{true};

    // Does nothing when the request has already left, so the worker and a queued step may both
    // call it.
    void Remove(const TURCRequest* ARequest) {
        {
            std::lock_guard lock(Lock);
            for (auto it = Requests.rbegin(); it != Requests.rend(); ++it)
                if (it->get() == ARequest) {
                    // A reverse iterator's base() points one element further on, so it is advanced
                    // first to erase the element that was found.
                    Requests.erase(std::next(it).base());
                    break;
                }
        }
        // Notified after the lock is released, so a woken grid request can take it at once and
        // look again for a pending layout.
        Changed.notify_all();
    }
    // The caller must hold Lock. A stopped layout does not count, even while it is still listed.
    bool LayoutPendingLocked() const {
        return std::any_of(Requests.begin(), Requests.end(),
                           [](const auto& r) { return r->Kind() == TURCRequestKind::Layout && !r->IsExitting(); });
    }
};

namespace {

// Numbers requests across all lists, starting at 1; atomic, so two requests never draw the same
// number at once.
std::atomic<int> GURCRequestIDs{0};

}  // namespace

// --- TURCRequest ------------------------------------------------------------------

TURCRequest::TURCRequest(TURCRequestKind AKind) : FKind(AKind), FThreadID(++GURCRequestIDs) {}

TURCRequest::~TURCRequest() = default;

// Only sets flags and wakes waiters; it neither joins the thread nor takes Lock, so it may be
// called with Lock held. FAbort is the flag that Start makes available through Settings.Abort.
void TURCRequest::Stop() {
    FExitting = true;
    FAbort = true;
    if (const auto shared = Shared())
        shared->Changed.notify_all();
}

void TURCRequest::Log(const std::string& AText) const {
    if (!OnLog)
        return;
    try {
        OnLog(AText);
    } catch (const std::exception&) {
        // A log sink that fails must not stop the request.
        return;
    }
}

// Queues AStep, which is skipped if the request has been stopped by the time it runs. With ALeave
// the queued step also takes the request off the shared list, and does so even when AStep was
// skipped. Without a Post function nothing is queued and FLeavesOnMain stays false, so the worker
// removes the request itself.
void TURCRequest::PostStep(std::function<void()> AStep, bool ALeave) {
    if (!Post)
        return;
    if (ALeave)
        FLeavesOnMain = true;
    std::weak_ptr<TURCRequestShared> shared = FShared;
    // Capturing self keeps the request alive until the step has run, even after its worker has
    // ended.
    Post([self = shared_from_this(), step = std::move(AStep), ALeave, shared] {
        if (!self->IsExitting() && step)
            step();
        if (ALeave)
            if (const auto s = shared.lock())
                s->Remove(self.get());
    });
}

// --- the layout -------------------------------------------------------------------

std::string TURCDFMRequest::Url() const { return URCLayoutUrl(Settings, UILanguage, CataLog + "/" + ID); }

void TURCDFMRequest::Execute() {
    const std::string url = Url();
    try {
        Log(Tid() + "Request " + url);
        const std::string zipped = URCHttpGet(Settings, url, Settings.MaxZipBytes);
        // A stop during the download ends here, before the unzipping, and posts neither a layout
        // nor a failure.
        if (IsExitting())
            return;
        auto text = std::make_shared<std::string>(URCUnzipFirstEntry(zipped, Settings.MaxLayoutBytes));
        auto self = std::static_pointer_cast<TURCDFMRequest>(shared_from_this());
        // The request stays pending until the layout is up, so that a data
        // load asked for meanwhile waits for it.
        PostStep(
            [self, text] {
                // Only the newest layout in the list may be shown. If layout A is downloaded and
                // layout B is started before this step runs, the backward search meets B first and
                // A is dropped.
                const auto shared = self->Shared();
                bool current = false;
                if (shared) {
                    std::lock_guard lock(shared->Lock);
                    for (auto it = shared->Requests.rbegin(); it != shared->Requests.rend(); ++it)
                        if ((*it)->Kind() == TURCRequestKind::Layout) {
                            current = it->get() == self.get();
                            break;
                        }
                }
                // Lock is already released here, so OnLayout can call methods of the list that
                // take it.
                if (current && self->OnLayout)
                    self->OnLayout(*self, *text);
            },
            true);
    } catch (const std::exception& e) {
        if (IsExitting())
            return;
        auto self = std::static_pointer_cast<TURCDFMRequest>(shared_from_this());
        // Posted without ALeave, so the worker takes the failed layout off the list when Execute
        // returns, which frees waiting grid requests.
        PostStep([self] {
            if (self->OnFailed)
                self->OnFailed(*self);
        });
        Log(Tid() + "Request " + ID + "DFM failure, Exception : " + e.what());
    }
}

// --- the grid data ----------------------------------------------------------------

TURCGridDataRequest::~TURCGridDataRequest() = default;

// False means that the request has stopped taking commands and the caller needs a new one. FLock
// covers FCommands, FPosted and FClosed, so a command is either seen by the worker's last check or
// refused here.
bool TURCGridDataRequest::AddCommand(const std::string& ACommand) {
    std::lock_guard lock(FLock);
    if (FClosed)
        return false;
    FCommands.push_back(ACommand);
    return true;
}

std::vector<std::string> TURCGridDataRequest::Posted() const {
    std::lock_guard lock(FLock);
    return FPosted;
}

// Compares the token this request was given with the current one: with LayoutToken 4 it turns
// false as soon as WorkingLayout holds 5. Without WorkingLayout the request always counts as
// current.
bool TURCGridDataRequest::StillWorking() const { return !WorkingLayout || WorkingLayout->load() == LayoutToken; }

void TURCGridDataRequest::Execute() {
    // A layout still loading comes first: its end wakes the wait.
    if (const auto shared = Shared()) {
        std::unique_lock lock(shared->Lock);
        shared->Changed.wait(lock, [&] { return IsExitting() || !shared->LayoutPendingLocked(); });
    }
    // A request stopped while waiting posts neither the begin step nor the end step, so the two
    // stay paired.
    if (IsExitting())
        return;
    auto self = std::static_pointer_cast<TURCGridDataRequest>(shared_from_this());
    PostStep([self] {
        if (self->OnBegin)
            self->OnBegin(*self);
    });
    int retry = 0;
    // PostCommand returns true only to ask for another try after an answer that could not be
    // decoded.
    while (!IsExitting() && PostCommand(retry)) {}
    {
        // Covers the exits that leave FClosed unset, such as a failed post; a command added later
        // would otherwise be accepted and never sent.
        std::lock_guard lock(FLock);
        FClosed = true;
    }
    // The end step runs even after a stop: the frame's counters and binders
    // must not keep a request that is gone.
    if (Post)
        Post([self] {
            if (self->OnEnd)
                self->OnEnd(*self);
        });
}

// Posts the newest command, decodes the answer and queues the fill step. Commands that arrive
// during a post replace the one in flight: if B and C are added while A is being answered, A's
// answer is discarded, C is posted next and B is never sent. ARetry counts undecodable answers
// across calls.
bool TURCGridDataRequest::PostCommand(int& ARetry) {
    auto self = std::static_pointer_cast<TURCGridDataRequest>(shared_from_this());
    auto failed = [this, self] {
        PostStep([self] {
            if (self->OnFailed)
                self->OnFailed(*self);
        });
        return false;
    };
    std::string command;
    std::string answer;
    while (true) {
        {
            std::lock_guard lock(FLock);
            // Only the last command matters; earlier ones stay in the vector but are not sent.
            // FPosted records each attempt, so a retry appears twice.
            command = FCommands.empty() ? std::string() : FCommands.back();
            FPosted.push_back(command);
        }
        Log(Tid() + "Request CMD is : " + command);
        std::string body = PelmoRequestBody(command);
        if (body.empty()) {
            Log(Tid() + "Request Data failure, Request Zero Stream");
            return failed();
        }
        try {
            // PostBody, when set, takes the place of the HTTP call.
            answer = PostBody ? PostBody(std::move(body))
                              : URCHttpPost(Settings, URCServerUrl(Settings, kURCDataBrokerPath), std::move(body),
                                            Settings.MaxAnswerBytes);
        } catch (const std::exception& e) {
            const std::string message = e.what();
            const auto shared = Shared();
            bool expected = true;
            // The exchange succeeds only for the request that turns HasPrivilege from true to
            // false, so several refused requests queue OnNoPrivilege once, until
            // SetHasPrivilege(true) arms it again. OnFailed still follows for each of them.
            if (message.find("403.100") != std::string::npos && shared &&
                shared->HasPrivilege.compare_exchange_strong(expected, false))
                PostStep([self] {
                    if (self->OnNoPrivilege)
                        self->OnNoPrivilege(*self);
                });
            Log(Tid() + "Request Data failure, Exception : " + message);
            return failed();
        }
        std::string latest;
        {
            // Reading the latest command and closing must happen under one lock; otherwise a
            // command could be accepted between the two and then lost.
            std::lock_guard lock(FLock);
            latest = FCommands.empty() ? std::string() : FCommands.back();
            // Past this point a new command starts a request of its own.
            if (latest == command || !StillWorking())
                FClosed = true;
        }
        if (latest != command && StillWorking() && !IsExitting())
            continue;
        break;
    }
    if (IsExitting())
        return false;
    if (answer.empty()) {
        Log(Tid() + "Request Data : Return zero AStream Size");
        return failed();
    }
    auto response = std::make_unique<screener::broker::TPelmoResponse>();
    // Must be set before Deserialize, as it is the size limit for the report being decoded.
    response->MaxReportBytes = Settings.MaxAnswerBytes;
    try {
        response->Deserialize(answer);
    } catch (const std::exception& e) {
        // Two retries are allowed, so the third undecodable answer is reported as a failure.
        // FClosed is reset because the retry reads FCommands again and can take up a newer
        // command.
        if (++ARetry <= 2) {
            std::lock_guard lock(FLock);
            FClosed = false;
            return true;
        }
        Log(Tid() + "Request Data Error : " + e.what());
        return failed();
    }
    if (response->ResponseHeader.IsSuccess == 0) {
        Log(Tid() + "Request Data Error:" + response->Information);
        return failed();
    }
    if (!response->Report) {
        Log(Tid() + "Request Data Error: A Empry Report");
        return failed();
    }
    // A report with exactly MaxRecords rows is still accepted.
    if (response->Report->RecCount() > MaxRecords) {
        Log(Tid() + "Response data is too large.");
        return failed();
    }
    // An answer for a layout that is no longer current is dropped without OnFailed.
    if (!StillWorking())
        return false;
    // std::function needs a copyable callable, which a captured unique_ptr would prevent; the
    // shared_ptr around it allows copying while OnFill can still take ownership.
    auto owned = std::make_shared<std::unique_ptr<screener::broker::TPelmoResponse>>(std::move(response));
    PostStep([self, owned] {
        // Checked again because the layout may have changed between queuing and running the step.
        if (self->StillWorking() && self->OnFill)
            self->OnFill(*self, std::move(*owned));
    });
    return false;
}

// --- the memo ---------------------------------------------------------------------

void TURCMemoRequest::Execute() {
    const std::string none = URCLangText("<无内容>", "No Content");
    auto self = std::static_pointer_cast<TURCMemoRequest>(shared_from_this());
    auto show = [this, self](std::string AText) {
        PostStep([self, text = std::move(AText)] {
            if (self->OnMemo)
                self->OnMemo(*self, text);
        });
    };
    std::string body = PelmoRequestBody(CMD);
    if (body.empty()) {
        Log(Tid() + "Request Memo Data failure, Request Zero Stream");
        show(none);
        return;
    }
    // Only an undecodable answer leads to another round, three at most; every other outcome
    // returns at once. The body is passed by copy, so it stays usable for the next round.
    for (int retry = 0; retry < 3 && !IsExitting(); ++retry) {
        std::string answer;
        try {
            answer = URCHttpPost(Settings, URCServerUrl(Settings, kURCDataBrokerPath), body, Settings.MaxAnswerBytes);
        } catch (const std::exception& e) {
            show(none);
            Log(Tid() + "Request Memo Data failure, Exception : " + e.what());
            return;
        }
        if (IsExitting())
            return;
        if (answer.empty()) {
            Log(Tid() + "Request Memo Data : Return zero AStream Size");
            show(none);
            return;
        }
        screener::broker::TPelmoResponse response;
        response.MaxReportBytes = Settings.MaxAnswerBytes;
        try {
            response.Deserialize(answer);
        } catch (const std::exception& e) {
            Log(Tid() + "Request Memo Data Error:" + e.what());
            continue;
        }
        if (response.ResponseHeader.IsSuccess == 0) {
            Log(Tid() + "Request Memo Data Error:" + response.Information);
            return;
        }
        if (!response.Report) {
            Log(Tid() + "Request Memo Data Error: A Empry Report");
            return;
        }
        // Here the limit itself is refused: 165535 rows pass and 165536 do not.
        if (response.Report->RecCount() >= 165536) {
            Log(Tid() + "Response data is too large.");
            return;
        }
        std::string text;
        // The memo is the first cell, so both a column and a value in it must exist before it is
        // read.
        if (!response.Report->Columns.empty() && !response.Report->Columns[0]->DataValues.empty())
            text = response.Report->GetValueAsString(0, 0);
        show(text.empty() ? none : text);
        return;
    }
}

// --- a report's information ----------------------------------------------------------

std::string TURCReportLstRequest::Command() const {
    return "Matrix2 functions=filepath(zelmcode);filetype(zelmcode) zelmcode=" + ReportID;
}

void TURCReportLstRequest::Execute() {
    const std::string body = PelmoRequestBody(Command());
    std::string answer;
    try {
        answer = URCHttpPost(Settings, URCServerUrl(Settings, kURCDataBrokerPath), body, Settings.MaxAnswerBytes);
    } catch (const std::exception& e) {
        Log(Tid() + "Request Data failure, Exception : " + e.what());
        return;
    }
    if (IsExitting())
        return;
    if (answer.empty()) {
        Log(Tid() + "ReportInfo response, Request Zero Stream");
        return;
    }
    auto info = std::make_shared<TZrURCReportInfo>();
    try {
        screener::broker::TPelmoResponse response;
        response.MaxReportBytes = Settings.MaxAnswerBytes;
        response.Deserialize(answer);
        // The report belongs to the local response, so what is needed from it must be copied into
        // info before this block ends.
        const screener::broker::TPelmoReport* report = response.Report.get();
        if (!report)
            return;
        // Gives an empty string for a missing column or a report without rows, so a short answer
        // leaves fields empty instead of reading out of range.
        const auto text = [report](int AColumn) {
            return AColumn < static_cast<int>(report->Columns.size()) && report->RecCount() > 0
                       ? report->GetValueAsString(AColumn, 0)
                       : std::string();
        };
        info->FID = ShortNameToReportID(text(0));
        // The layout's file name without its extension.
        info->FTree = text(2);
        // The dot counts only after the last slash: "a/b.dfm" becomes "a/b", while "a.b/c" stays
        // as it is because its dot belongs to the folder.
        if (const std::size_t slash = info->FTree.find_last_of("/\\"), dot = info->FTree.rfind('.');
            dot != std::string::npos && (slash == std::string::npos || dot > slash))
            info->FTree.erase(dot);
        info->FFrameType = FrameTypeFromName(text(3));
    } catch (const std::exception& e) {
        Log(Tid() + "Decode Report Error：" + e.what());
        return;
    }
    auto self = std::static_pointer_cast<TURCReportLstRequest>(shared_from_this());
    PostStep([self, info] {
        if (self->OnLoadInfo)
            self->OnLoadInfo(*info);
    });
}

// --- plain GETs -------------------------------------------------------------------

void TURCGetRequest::Execute() {
    try {
        const std::string bytes = URCHttpGet(Settings, Url, MaxBytes);
        if (IsExitting())
            return;
        // Parse runs on the worker thread, and an exception from it is logged below like a failed
        // download, without OnDone. Without a Parse function OnDone receives null. The result
        // travels as shared_ptr<void>, so OnDone has to know the real type.
        std::shared_ptr<void> result = Parse ? Parse(bytes) : nullptr;
        auto self = std::static_pointer_cast<TURCGetRequest>(shared_from_this());
        PostStep([self, result] {
            if (self->OnDone)
                self->OnDone(*self, result);
        });
    } catch (const std::exception& e) {
        if (!IsExitting())
            Log(Tid() + FailureText + e.what() + ",URL : " + Url);
    }
}

// --- TURCRequestList --------------------------------------------------------------

TURCRequestList::TURCRequestList() : FShared(std::make_shared<TURCRequestShared>()) {}

TURCRequestList::~TURCRequestList() {
    {
        // All requests are told to stop before the first join, so they wind down side by side.
        // Lock must be free again before joining, because a worker needs it to leave the list.
        std::lock_guard lock(FShared->Lock);
        for (const auto& r : FShared->Requests)
            r->Stop();
    }
    for (TWorker& w : FWorkers) {
        w.Request->Stop();
        if (w.Thread.joinable())
            w.Thread.join();
    }
}

void TURCRequestList::Start(const std::shared_ptr<TURCRequest>& ARequest) {
    // Finished workers are collected only here, so their threads and requests are held until the
    // next Start or the destructor.
    JoinEnded();
    // The shared state, the abort flag and the list entry must be in place before the thread
    // starts: Execute uses them at once, and a grid request started next must already find a
    // pending layout.
    ARequest->FShared = FShared;
    ARequest->Settings.Abort = &ARequest->FAbort;
    {
        std::lock_guard lock(FShared->Lock);
        FShared->Requests.push_back(ARequest);
    }
    auto ended = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([ARequest, ended, shared = std::weak_ptr<TURCRequestShared>(FShared)] {
        // An exception leaving a thread's function would terminate the program.
        try {
            ARequest->Execute();
        } catch (const std::exception& e) {
            ARequest->Log(ARequest->Tid() + e.what());
        }
        // A layout that posted its layout leaves when it is shown.
        if (!ARequest->FLeavesOnMain || ARequest->IsExitting())
            if (const auto s = shared.lock())
                s->Remove(ARequest.get());
        *ended = true;
    });
    FWorkers.push_back({ARequest, std::move(thread), ended});
}

// Stops layout, grid data and report information requests; the other kinds run on. It does not
// wait for the threads to end.
void TURCRequestList::TryToStopAllThread() {
    std::lock_guard lock(FShared->Lock);
    for (const auto& r : FShared->Requests)
        if (r->Kind() == TURCRequestKind::Layout || r->Kind() == TURCRequestKind::GridData ||
            r->Kind() == TURCRequestKind::ReportInfo)
            r->Stop();
    FShared->Changed.notify_all();
}

std::shared_ptr<TURCDFMRequest> TURCRequestList::PendingLayout() const {
    std::lock_guard lock(FShared->Lock);
    for (auto it = FShared->Requests.rbegin(); it != FShared->Requests.rend(); ++it)
        if ((*it)->Kind() == TURCRequestKind::Layout && !(*it)->IsExitting())
            return std::static_pointer_cast<TURCDFMRequest>(*it);
    return nullptr;
}

// Unlike PendingLayout, the search ends at the newest layout even if that one is stopped, so an
// older layout never becomes current again. A null ARequest gives false without being
// dereferenced.
bool TURCRequestList::IsCurrentLayout(const TURCRequest* ARequest) const {
    std::lock_guard lock(FShared->Lock);
    for (auto it = FShared->Requests.rbegin(); it != FShared->Requests.rend(); ++it)
        if ((*it)->Kind() == TURCRequestKind::Layout)
            return it->get() == ARequest && !ARequest->IsExitting();
    return false;
}

int TURCRequestList::Count() const {
    std::lock_guard lock(FShared->Lock);
    return static_cast<int>(FShared->Requests.size());
}

bool TURCRequestList::HasPrivilege() const { return FShared->HasPrivilege.load(); }

void TURCRequestList::SetHasPrivilege(bool AValue) { FShared->HasPrivilege = AValue; }

// Counts threads still at work, which can differ from Count(): a layout whose worker has ended
// stays listed until its queued step runs. FWorkers is not guarded by Lock, so the methods using
// it must not run at the same time.
int TURCRequestList::Running() const {
    return static_cast<int>(
        std::count_if(FWorkers.begin(), FWorkers.end(), [](const TWorker& w) { return !*w.Ended; }));
}

void TURCRequestList::JoinEnded() {
    std::erase_if(FWorkers, [](TWorker& w) {
        if (!*w.Ended)
            return false;
        // Ended is the last thing the worker sets, so this join hardly waits. It is required,
        // because destroying a joinable std::thread terminates the program.
        w.Thread.join();
        return true;
    });
}

}  // namespace reportcentre::layout
