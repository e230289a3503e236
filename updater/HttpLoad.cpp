#include "updater/HttpLoad.h"

#include <cstdarg>
#include <system_error>

#include "updater/HttpLoadTask.h"
#include "updater/LevelLog.h"
#include "updater/UpdaterUtils.h"

namespace fs = std::filesystem;

namespace updater {

// --- owner -------------------------------------------------------------------

COwner::COwner(HttpLoad* r, LevelLog& l, const HttpLoadSettings& s) : registry(r), log(l), settings(s) {}

COwner::~COwner() {
    // The state is forgotten first, so stopping the tasks deletes no part file.
    if (config)
        config->ClearConfig();
    for (auto& task : tasks)
        task->StopAndJoin();
}

void COwner::DistributeFlow(bool starting) {
    if (tasks.empty())
        return;
    std::int32_t count = starting ? 1 : 0;
    for (const auto& t : tasks)
        if (t->Status() == kTaskRunning)
            ++count;
    if (count <= 0)
        return;
    const std::int32_t share = maxFlow < count ? 1 : maxFlow / count;
    for (auto& t : tasks)
        t->threadFlow = share;
}

// --- task --------------------------------------------------------------------

CTask::CTask(COwner& o, std::int32_t taskId, std::string url, fs::path p, bool reload, std::string name,
             std::int32_t mode, std::int32_t threads, std::int32_t retries, std::int32_t interval, std::int64_t maxSize)
    : owner(o),
      TaskID(taskId),
      URL(std::move(url)),
      path(std::move(p)),
      fileName(std::move(name)),
      isReload(reload),
      startMode(mode),
      threadCount(threads),
      failedRetryCount(retries),
      failedRetryInterval(interval),
      maxFileSize(maxSize) {
    // A manual clock wakes the waits when it moves.
    if (auto* manual = dynamic_cast<const platform::ManualClock*>(owner.settings.clock))
        clockWaker_ = manual->addWaker([this] {
            std::lock_guard guard(waitLock_);
            wake_.notify_all();
        });
}

CTask::~CTask() {
    StopAndJoin();
    if (clockWaker_)
        static_cast<const platform::ManualClock*>(owner.settings.clock)->removeWaker(clockWaker_);
}

void CTask::logLine(int level, const char* format, ...) const {
    va_list args;
    va_start(args, format);
    char buffer[2048];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    owner.log.LogWrite(level, owner.logId, "%s", buffer);
}

std::thread CTask::startThread(std::function<void()> body) {
    if (owner.settings.startThread)
        return owner.settings.startThread(std::move(body));
    return std::thread(std::move(body));
}

std::int32_t CTask::Status() const {
    std::lock_guard guard(lock);
    return status;
}

void CTask::SetErrorCode(std::int32_t code) {
    std::lock_guard guard(lock);
    errorCode = code;
}

void CTask::SetFileSize(std::int64_t size) {
    std::lock_guard guard(lock);
    fileSize = size * 110 / 100;
}

void CTask::SetCompleted(std::int64_t n) {
    std::lock_guard guard(lock);
    completedSize = n;
}

bool CTask::AddProgress(std::int64_t n) {
    std::lock_guard guard(lock);
    if (isStop) {
        logLine(LOG_INFO, "Stop OnCallBack!");
        return false;
    }
    completedSize += n;
    report();
    return true;
}

TaskState CTask::State() const {
    std::lock_guard guard(lock);
    return TaskState{status,         errorCode, completedSize, fileSize, threadCount.load(), threadFlow.load(),
                     waiting_.load()};
}

void CTask::report() {
    TaskProgress p;
    p.taskId = TaskID;
    p.reported = 1;
    p.fileSize = fileSize;
    p.completedSize = completedSize;
    p.status = status;
    p.errorCode = errorCode;
    {
        std::lock_guard guard(owner.progressLock);
        owner.progress = p;
    }
    if (owner.callback)
        owner.callback(TaskID, p);
}

void CTask::OnCallBack(int kind, std::int64_t delta) {
    std::lock_guard guard(lock);
    if (isStop) {
        logLine(LOG_INFO, "Stop OnCallBack!");
        return;
    }
    if (kind == 1) {
        completedSize += delta;
    } else {
        if (kind == 3) {
            logLine(LOG_INFO, "Success to download the URL[%s]", URL.c_str());
            status = kTaskDone;
        } else {
            logLine(LOG_ERROR, "Fail to download the URL[%s]", URL.c_str());
            isStop = true;
            status = kTaskFailed;
        }
        std::lock_guard w(waitLock_);
        startSignalled_ = false;
    }
    report();
}

bool CTask::Wait(std::int64_t ms) {
    const platform::Clock& clock = *owner.settings.clock;
    const std::int64_t deadline = clock.nowMs() + ms;
    std::unique_lock guard(waitLock_);
    ++waiting_;
    while (!isStop) {
        const std::int64_t left = deadline - clock.nowMs();
        if (left <= 0)
            break;
        if (clockWaker_)
            wake_.wait(guard);  // the manual clock wakes us when it moves
        else
            wake_.wait_for(guard, std::chrono::milliseconds(left));
    }
    --waiting_;
    return !isStop;
}

int CTask::StartTask() {
    if (taskThread_.joinable())
        taskThread_.join();  // the previous run has reported its end
    {
        std::lock_guard guard(lock);
        status = kTaskRunning;
    }
    isStop = false;
    abort_ = false;
    {
        std::lock_guard w(waitLock_);
        startSignalled_ = false;
        partsCancelled_ = false;
    }
    owner.DistributeFlow(true);
    try {
        taskThread_ = startThread([this] { TaskThreadStart(); });
    } catch (const std::system_error& e) {
        std::lock_guard guard(lock);
        status = kTaskFailed;
        errorCode = e.code().value();
        logLine(LOG_ERROR, "_beginthreadex: TaskThreadStart failed!");
        return -1;
    }
    return 1;
}

void CTask::StopAndJoin() {
    isStop = true;
    abort_ = true;
    {
        std::lock_guard w(waitLock_);
        wake_.notify_all();
    }
    if (taskThread_.joinable())
        taskThread_.join();
}

// --- registry ----------------------------------------------------------------

HttpLoad::HttpLoad(LevelLog& log, HttpLoadSettings settings) : log_(log), settings_(std::move(settings)) {}

HttpLoad::~HttpLoad() {
    std::lock_guard guard(lock_);
    owners_.clear();
}

COwner* HttpLoad::findLocked(std::int32_t ownerId) const {
    for (const auto& o : owners_)
        if (o->ownerId == ownerId)
            return o.get();
    return nullptr;
}

COwner* HttpLoad::FindOwner(std::int32_t ownerId) {
    std::lock_guard guard(lock_);
    return findLocked(ownerId);
}

std::int32_t HttpLoad::CreateOwner(std::int32_t maxFlow, bool isUseProxy, const ProxySettings* proxy,
                                   const fs::path& savePath, TaskCallback callback) {
    std::lock_guard guard(lock_);
    for (const auto& o : owners_)
        if (o->ownerName == kHttpLoadOwnerName)
            return -1;
    auto owner = std::make_unique<COwner>(this, log_, settings_);
    owner->ownerId = nextOwnerId_;
    owner->maxFlow = maxFlow;
    owner->isUseProxy = isUseProxy;
    if (proxy)
        owner->proxy = *proxy;
    owner->callback = std::move(callback);
    owner->savePath = savePath;
    if (!FolderExists(savePath) && MakeFolderPath(savePath) != 1)
        owner->savePath = ".";
    const std::string logName = "HttpLoad_" + owner->ownerName + ".log";
    owner->logId = log_.LogOpen(owner->savePath, false, LOG_INFO, logName);
    const int id = owner->logId;
    log_.LogWrite(LOG_INFO, id, "ownerName=%s, savePath=%s", owner->ownerName.c_str(), owner->savePath.c_str());
    log_.LogWrite(LOG_INFO, id, "OwnerId=%d, maxFlow=%d, isUseProxy=%d", owner->ownerId, maxFlow, isUseProxy ? 1 : 0);
    log_.LogWrite(LOG_INFO, id, "Log id is(%d) and log level is(%d)", id, LOG_INFO);
    owner->config = std::make_unique<CConfig>(owner->savePath, owner->ownerName);
    owner->config->SetLog(&log_, id);
    owner->config->LoadConfig();
    owners_.push_back(std::move(owner));
    return nextOwnerId_++;
}

std::int32_t HttpLoad::DeleteOwner(std::int32_t ownerId) {
    std::lock_guard guard(lock_);
    for (auto it = owners_.begin(); it != owners_.end(); ++it) {
        if ((*it)->ownerId == ownerId) {
            owners_.erase(it);
            return 1;
        }
    }
    return -1;
}

std::int32_t HttpLoad::AddTask(std::int32_t ownerId, const std::string& url, const fs::path& path, bool isReload,
                               const std::string& fileName, std::int32_t startMode, std::int32_t threadCount,
                               std::int32_t failedRetryCount, std::int32_t failedRetryInterval,
                               std::int64_t maxFileSize) {
    std::lock_guard guard(lock_);
    COwner* owner = findLocked(ownerId);
    if (!owner)
        return -1;
    const int id = owner->logId;
    if (url.empty()) {
        log_.LogWrite(LOG_ERROR, id, "AddTask: the URL is empty");
        return -1;
    }
    if (path.empty()) {
        log_.LogWrite(LOG_ERROR, id, "AddTask: the path is empty");
        return -1;
    }
    if (threadCount < 1)
        threadCount = 1;
    // The name becomes a file in `path` and the stem of part files in the
    // save folder: a plain name only.
    std::string name = fileName;
    if (name.empty()) {
        const auto slash = url.rfind('/');
        name = slash == std::string::npos ? url : url.substr(slash + 1);
    }
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos) {
        log_.LogWrite(LOG_ERROR, id, "AddTask: the file name(%s) is no plain file name", name.c_str());
        return -1;
    }
    for (const auto& t : owner->tasks) {
        if (t->URL == url) {
            log_.LogWrite(LOG_ERROR, id, "Have adding this task(url=%s)", url.c_str());
            return -1;
        }
    }
    log_.LogWrite(LOG_INFO, id, "The owner(%d) gets ready to add one task", ownerId);
    CConfig& config = *owner->config;
    config.KeepOnlyIfNamedFor(url, name);
    if (isReload) {
        config.RemoveUrl(url);
    } else {
        const int count = config.GetTempFileCount(url);
        if (count >= 0 && count != threadCount) {
            log_.LogWrite(LOG_WARN, id,
                          "The url(%s) is in the config, but the count of the temp file not equal to the thread "
                          "count. Delete it",
                          url.c_str());
            config.RemoveUrl(url);
        }
    }

    // AddOneTask
    if (!FolderExists(path) && MakeFolderPath(path) != 1)
        log_.LogWrite(LOG_ERROR, id, "Can't create the dir: %s", path.c_str());
    const std::int32_t taskId = owner->nextTaskId++;
    auto task = std::make_unique<CTask>(*owner, taskId, url, path, isReload, name, startMode, threadCount,
                                        failedRetryCount, failedRetryInterval, maxFileSize);
    log_.LogWrite(LOG_INFO, id, "path=%s, URL=%s", path.c_str(), url.c_str());
    log_.LogWrite(LOG_INFO, id, "fileName=%s", name.c_str());
    log_.LogWrite(LOG_INFO, id,
                  "TaskID=%d, isReload=%d, startMode=%d,\t\tthreadCount=%d, failedRetryCount=%d, "
                  "failedRetryInterval=%d, completedSize=%lld, fileSize=%lld,\t\tstatus=%d, errorCode=%d, "
                  "threadFlow=%d, isStop=%d",
                  taskId, isReload ? 1 : 0, startMode, threadCount, failedRetryCount, failedRetryInterval, 0LL, 0LL,
                  static_cast<int>(kTaskCreated), -1, 8, 0);
    CTask& added = *task;
    owner->tasks.push_back(std::move(task));
    if (startMode == 1) {
        log_.LogWrite(LOG_INFO, id, "-- Start task [AddOneTask]");
        added.StartTask();
    }
    return taskId;
}

std::int32_t HttpLoad::DeleteOneTask(std::int32_t ownerId, std::int32_t taskId) {
    std::lock_guard guard(lock_);
    COwner* owner = findLocked(ownerId);
    if (!owner)
        return -1;
    for (auto it = owner->tasks.begin(); it != owner->tasks.end(); ++it) {
        CTask& task = **it;
        if (task.TaskID != taskId)
            continue;
        task.StopAndJoin();
        {
            std::lock_guard t(task.lock);
            task.status = kTaskFailed;
        }
        owner->config->RemoveUrl(task.URL);
        owner->tasks.erase(it);
        owner->DistributeFlow(false);
        return 1;
    }
    return -1;
}

std::int32_t HttpLoad::ResumeOneTask(std::int32_t ownerId, std::int32_t taskId) {
    std::lock_guard guard(lock_);
    COwner* owner = findLocked(ownerId);
    if (!owner)
        return -1;
    for (auto& t : owner->tasks) {
        if (t->TaskID != taskId)
            continue;
        if (t->Status() != kTaskFailed)
            return -1;
        owner->config->RefreshTempFileSizes(t->URL);
        log_.LogWrite(LOG_INFO, owner->logId, "-- Start task [ResumeOneTask]");
        t->isReload = false;
        return t->StartTask();
    }
    log_.LogWrite(LOG_ERROR, owner->logId, "Can't find the task(%d)", taskId);
    return -1;
}

std::optional<TaskState> HttpLoad::GetTaskState(std::int32_t ownerId, std::int32_t taskId) const {
    std::lock_guard guard(lock_);
    const COwner* owner = findLocked(ownerId);
    if (!owner)
        return std::nullopt;
    for (const auto& t : owner->tasks)
        if (t->TaskID == taskId)
            return t->State();
    return std::nullopt;
}

std::optional<TaskProgress> HttpLoad::GetProgress(std::int32_t ownerId) const {
    std::lock_guard guard(lock_);
    const COwner* owner = findLocked(ownerId);
    if (!owner)
        return std::nullopt;
    std::lock_guard p(owner->progressLock);
    return owner->progress;
}

}  // namespace updater
