#include "bond/base/uZrB1Module.h"

#include <map>

#include "bond/base/uZrB1Utils.h"
#include "core/contracts/IContext.h"

namespace bond::base {

namespace {

// The one owner of every module's manager and log.
struct TModules {
    std::map<std::string, std::unique_ptr<TZrB1ThreadManager>> Managers;
    std::map<std::string, std::shared_ptr<TZrB1Log>> Logs;
    platform::HostPostFn Post = nullptr;
    void* PostContext = nullptr;
};

TModules& modules() {
    static TModules m;
    return m;
}

// The module's messages go to its log.
TZrB1MessageEvent toLog(const std::shared_ptr<TZrB1Log>& ALog, const char* ADebugName) {
    if (!ALog)
        return nullptr;
    return [log = ALog, name = std::string(ADebugName)](const std::string& AMessage) {
        log->SendDebugMessage(AMessage, name, true);
    };
}

template <class TThread>
void setUp(TThread& AThread, const TZrB1ThreadEnv& AEnv, const TZrB1Module& AModule, const char* AModuleName) {
    AThread.ModuleName = AModuleName;
    AThread.DataSource = kB1DataSourceGrid;
    AThread.RequestURL = AEnv.RequestURL;
    AThread.Log = AEnv.Log;
    AThread.OnSendMessage = toLog(AEnv.Log, AModule.DebugName);
}

}  // namespace

TZrB1ThreadManager& B1ModuleManager(const TZrB1Module& AModule) {
    TModules& m = modules();
    std::unique_ptr<TZrB1ThreadManager>& manager = m.Managers[AModule.LogFolder];
    if (!manager) {
        manager = std::make_unique<TZrB1ThreadManager>();
        if (m.Post)
            manager->SetHostExecutor(m.Post, m.PostContext);
    }
    return *manager;
}

std::shared_ptr<TZrB1Log> B1ModuleLog(const TZrB1Module& AModule) {
    std::shared_ptr<TZrB1Log>& log = modules().Logs[AModule.LogFolder];
    if (!log)
        log = std::make_shared<TZrB1Log>(B1ModuleLogFolder(AModule.LogFolder));
    return log;
}

TZrB1ThreadEnv B1ModuleEnv(IZrContext* AContext, const TZrB1Module& AModule) {
    TZrB1ThreadEnv env = B1ContextEnv(AContext);
    env.Manager = &B1ModuleManager(AModule);
    env.Log = B1ModuleLog(AModule);
    return env;
}

TZrB1ThreadEnv B1ContextEnv(IZrContext* AContext) {
    TZrB1ThreadEnv env;
    env.Transport = B1PoolTransport(AContext ? AContext->GetCommPool() : nullptr);
    env.RequestURL = GetB1Url(AContext);
    env.UserFolder = GetContextUserPath(AContext);
    return env;
}

void SetB1HostExecutor(platform::HostPostFn APost, void* AContext) {
    TModules& m = modules();
    m.Post = APost;
    m.PostContext = AContext;
    for (auto& [name, manager] : m.Managers)
        manager->SetHostExecutor(APost, AContext);
}

void FreeB1Modules() {
    TModules& m = modules();
    m.Managers.clear();
    // The context goes after the add-in, and a post reads it: the workers
    // whose stopped posts had not returned within their managers' ends are
    // joined here (a post through the pool returns as soon as it is stopped).
    TZrB1ThreadManager::JoinReaped();
    m.Logs.clear();
}

TZrB1ModuleGridConfigThread::TZrB1ModuleGridConfigThread(const TZrB1ThreadEnv& AEnv, const TZrB1Module& AModule,
                                                         bool ABackground)
    : TZrB1DownloadFileThread(*AEnv.Manager, ABackground, AEnv.Transport) {
    setUp(*this, AEnv, AModule, AModule.ConfigModuleName);
    ConfigFolder = AModule.ConfigFolder;
    DataPath = GetB1ModulePath(AEnv.UserFolder, AModule.DataFolder);
}

TZrB1ModuleDataThread::TZrB1ModuleDataThread(const TZrB1ThreadEnv& AEnv, const TZrB1Module& AModule, bool ABackground)
    : TZrB1DownloadDataThread(*AEnv.Manager, ABackground, AEnv.Transport) {
    setUp(*this, AEnv, AModule, AModule.DataModuleName);
}

TZrB1ModuleHintThread::TZrB1ModuleHintThread(const TZrB1ThreadEnv& AEnv, const TZrB1Module& AModule, bool ABackground)
    : TZrB1GridHintThread(*AEnv.Manager, ABackground, AEnv.Transport) {
    setUp(*this, AEnv, AModule, AModule.DataModuleName);
}

}  // namespace bond::base
