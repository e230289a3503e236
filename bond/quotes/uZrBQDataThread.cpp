#include "bond/quotes/uZrBQDataThread.h"

#include <algorithm>

#include "bond/base/uZrB1Common.h"
#include "bond/quotes/uZrBQGridInfo.h"
#include "screener/broker/PelmoResponse.h"

namespace bond::quotes {

namespace broker = screener::broker;

TZrBQDataThread::TZrBQDataThread(const base::TZrB1ThreadEnv& AEnv, bool ABackground)
    : TZrB1ModuleDataThread(AEnv, kBQModule, ABackground) {
    OnDecodeData = [this](base::TZrB1DownloadDataThread&, const TStringList&, broker::TPelmoResponse& AResponse) {
        // A failed decode leaves the grid as it was.
        if (OnFill && AResponse.Report)
            OnFill(*this, AResponse);
    };
}

TZrBQHintThread::TZrBQHintThread(const base::TZrB1ThreadEnv& AEnv, std::int64_t APollMs)
    : TZrB1QueryThread(*AEnv.Manager, true, base::cttGridHint, AEnv.Transport), FPollMs(APollMs) {
    ModuleName = kBQModule.DataModuleName;
    DataSource = base::kB1DataSourceGrid;
    RequestURL = AEnv.RequestURL;
    Log = AEnv.Log;
    OnSendMessage = [log = AEnv.Log](const std::string& AMessage) { SendBQDebugMessage(log, AMessage); };
}

bool TZrBQHintThread::SetCMD(const std::string& ACMD) {
    std::lock_guard lock(FStateLock);
    if (FDone || IsExitting())
        return false;
    FCMD = ACMD;
    FReload = true;
    return true;
}

std::string TZrBQHintThread::CMD() const {
    std::lock_guard lock(FStateLock);
    return FCMD;
}

bool TZrBQHintThread::Execute() {
    if (!TZrB1QueryThread::Execute())
        return false;
    {
        std::lock_guard lock(FStateLock);
        FOldCMD = FCMD;
    }
    for (;;) {
        if (!Pause(FPollMs) || IsExit() || IsExitting())
            return false;
        std::string command;
        {
            std::lock_guard lock(FStateLock);
            command = FCMD;
            // The command changed during the last poll: wait one more.
            if (command != FOldCMD) {
                FOldCMD = command;
                continue;
            }
            FReload = false;
        }
        Client().OnSendMessage = OnSendMessage;
        Client().Post(RequestURL, ModuleName, command, Handle(), 1, DataSource);
        {
            std::lock_guard lock(FStateLock);
            if (FReload)
                continue;
            FDone = true;
        }
        if (IsExitting() || IsExit())
            return false;
        if (!Client().DecodeToPelmoReport())
            return true;
        const std::string text = GetBQHintText(Client().Response());
        Synchronize([this, text] {
            if (OnResponse && !IsExit())
                OnResponse(*this, text);
        });
        return true;
    }
}

void TZrBQHintThread::ReportError(const std::string& AError) {
    {
        std::lock_guard lock(FStateLock);
        FDone = true;
    }
    Send("Query Hint Data Error : " + AError);
}

TZrBQGridInfoThread::TZrBQGridInfoThread(const base::TZrB1ThreadEnv& AEnv, std::filesystem::path AGridXMLFile)
    : TZrB1QueryThread(*AEnv.Manager, true, base::cttGridConfig, AEnv.Transport),
      FEnv(AEnv),
      FGridXMLFile(std::move(AGridXMLFile)) {
    ModuleName = kBQModule.DataModuleName;
    RequestURL = AEnv.RequestURL;
    Log = AEnv.Log;
}

bool TZrBQGridInfoThread::Execute() {
    if (!TZrB1QueryThread::Execute())
        return false;
    TZrBQGridInfo info(FEnv.Transport, FEnv.RequestURL, FGridXMLFile, FEnv.Log);
    info.Client().Stop = &ExitFlag();
    const bool done = info.DownLoad();
    Synchronize([this, done] {
        if (OnDone)
            OnDone(done);
    });
    return true;
}

std::string GetBQHintText(broker::TPelmoResponse& AResponse) {
    const broker::TPelmoReport* report = AResponse.Report.get();
    if (!report || report->Columns.empty() || report->Columns[0]->DataValues.empty())
        return {};
    const broker::TPelmoReportColumn& first = *report->Columns[0];
    base::TZrB1CellValue cell;
    if (!base::NewB1NullCellValue(first.DataType, cell))
        return {};
    base::CopyB1CellValue(first.DataValues[0], cell);
    return base::FormatB1CellValue(first.DataType, &cell, "");
}

TZrBQThreadManager& TZrBQThreadManager::CreateManager() {
    static std::unique_ptr<TZrBQThreadManager> manager;
    // The family's manager goes with the add-in; a later one starts afresh.
    if (!manager || manager->FAlive.expired())
        manager = std::make_unique<TZrBQThreadManager>(base::B1ModuleManager(kBQModule));
    return *manager;
}

void TZrBQThreadManager::Add(const std::shared_ptr<base::TZrB1QueryThread>& AThread, TZrBQThreadType AType) {
    std::erase_if(FThreads, [](const TEntry& e) { return e.Thread.expired(); });
    FThreads.push_back({AThread, AType});
}

std::shared_ptr<base::TZrB1QueryThread> TZrBQThreadManager::FindThread(const void* AMainForm, const void* ATarget,
                                                                       TZrBQThreadType AType) {
    if (!AMainForm && !ATarget)
        return nullptr;
    for (const TEntry& e : FThreads) {
        std::shared_ptr<base::TZrB1QueryThread> t = e.Thread.lock();
        if (!t || t->IsExitting() || e.Type != AType)
            continue;
        if ((!AMainForm || t->MainFrame() == AMainForm) && ATarget && t->Target() == ATarget)
            return t;
    }
    return nullptr;
}

void TZrBQThreadManager::ExitThreadsOf(const void* AOwner) {
    if (!AOwner)
        return;
    if (!FAlive.expired())
        FBase->ExitThreadsOf(AOwner);
    // A worker that finished has left the base's lists but may still hold its
    // answer's post: it is told too, so nothing found afterwards works for
    // the owner that went.
    for (const TEntry& e : FThreads)
        if (const std::shared_ptr<base::TZrB1QueryThread> t = e.Thread.lock();
            t && !t->IsExitting() && (t->Target() == AOwner || t->MainFrame() == AOwner))
            t->SetIsExitting();
}

std::shared_ptr<TZrBQDataThread> StartBQQuery(TZrBQThreadManager& AManager, const base::TZrB1ThreadEnv& AEnv,
                                              const TBQQuery& Q) {
    auto found = Q.Foreground
                     ? nullptr
                     : std::dynamic_pointer_cast<TZrBQDataThread>(AManager.FindThread(Q.MainForm, Q.Target, ttData));
    // The source is read by the running post, so a new source takes a new thread.
    if (found && found->DataSource == Q.DataSource && found->TryReload(Q.CMD)) {
        if (Q.MainForm)
            found->SetMainFrame(Q.MainForm);
        found->HasBandTime = Q.HasBandTime;
        found->IsLastAlwaysBottom = Q.IsLastAlwaysBottom;
        found->OnFill = Q.OnFill;
        return found;
    }
    if (found)
        found->SetIsExitting();
    auto thread = base::TZrB1BaseThread::CreateEx<TZrBQDataThread>(true, AEnv, !Q.Foreground);
    thread->SetMainFrame(Q.MainForm);
    thread->SetTarget(Q.Target);
    thread->DataSource = Q.DataSource;
    thread->SetCommand(Q.CMD);
    thread->HasBandTime = Q.HasBandTime;
    thread->IsLastAlwaysBottom = Q.IsLastAlwaysBottom;
    thread->OnFill = Q.OnFill;
    AManager.Add(thread, ttData);
    thread->Start();
    return thread;
}

}  // namespace bond::quotes
