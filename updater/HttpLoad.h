#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/time/Clock.h"
#include "updater/UpdateContext.h"

// The updater's resumable downloader: a task fetches one URL into a file on a
// thread of its own, directly or through an HTTP or SOCKS4 proxy, over
// platform/http (TLS always verified). When a probe tells the size, the file
// is cut into byte ranges fetched by part threads into part files, which the
// state file (HttpLoadConfig.h) remembers, so a later run continues each
// range from the bytes on disk; the parts are then joined in order. Progress
// and the outcome go to the owner's callback; every step goes to the owner's
// log HttpLoad_cZelmUpdate.log.
//
// What a server answers is checked before its bytes count: a 206 must carry a
// Content-Range starting at the byte asked for, no write passes the end of a
// part, and a 200 to a range request counts only for a single part, whose
// file it then replaces from byte 0. A task's file may not be larger than its
// largest size.
//
// Threads: the caller's (every operation below; one lock serializes them),
// one thread per running task and its part threads. The callback runs on a
// task or part thread with that task's lock held: it must not call back
// into the downloader (post to your own thread instead).
namespace updater {

class LevelLog;
class COwner;

struct TaskProgress {
    std::int32_t taskId = -1;
    std::uint8_t reported = 0;
    std::int64_t fileSize = 0;       // progress total: the file size * 110 / 100
    std::int64_t completedSize = 0;  // received bytes, then a tenth more while joining
    std::int32_t status = -1;
    std::int32_t errorCode = 0;  // -1 none; else an HTTP status or a system error code
};
using TaskCallback = std::function<void(std::int32_t taskId, const TaskProgress& progress)>;

enum TaskStatus : std::int32_t { kTaskRunning = 0, kTaskFailed = 2, kTaskDone = 3, kTaskCreated = 4 };

inline constexpr const char* kHttpLoadOwnerName = "cZelmUpdate";
// Files above this fail before any body is fetched unless a task says less.
inline constexpr std::int64_t kDefaultMaxFileSize = 2147483648;
inline constexpr const char* kHttpLoadUserAgent =
    "Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 5.2; Trident/4.0; .NET CLR 1.1.4322; .NET CLR 2.0.50727; CIBA; "
    ".NET CLR 3.0.4506.2152; .NET CLR 3.5.30729; .NET4.0C; .NET4.0E)";

struct HttpLoadSettings {
    std::chrono::milliseconds connectTimeout{5000};
    // A request fails when no byte moves for this long.
    std::chrono::milliseconds idleTimeout{25000};
    // Authorities to trust instead of the system's (empty: the system's).
    std::string caFile;
    // The clock of the waits between fruitless requests; must outlive the
    // downloader.
    const platform::Clock* clock = &platform::systemClock();
    // Starts the task and part threads (tests make it fail); empty: std::thread.
    std::function<std::thread(std::function<void()>)> startThread;
};

// A task as the caller may look at it.
struct TaskState {
    std::int32_t status = kTaskCreated;
    std::int32_t errorCode = -1;
    std::int64_t completedSize = 0;
    std::int64_t fileSize = 0;
    std::int32_t threadCount = 1;
    std::int32_t threadFlow = 8;
    int waiting = 0;  // threads of the task in a wait between requests
};

class HttpLoad {
public:
    explicit HttpLoad(LevelLog& log, HttpLoadSettings settings = {});
    // Stops and joins every task of every owner; part files and the state
    // file stay for a later run.
    ~HttpLoad();
    HttpLoad(const HttpLoad&) = delete;
    HttpLoad& operator=(const HttpLoad&) = delete;

    // The owner id, or -1 when an owner exists already. savePath holds the
    // log, the state file, the switch file and the part files; it is made
    // when missing ("." when it cannot be).
    std::int32_t CreateOwner(std::int32_t maxFlow, bool isUseProxy, const ProxySettings* proxy,
                             const std::filesystem::path& savePath, TaskCallback callback);
    // 1, or -1 when unknown. The state is forgotten in memory first, so the
    // part files and the state file stay on disk.
    std::int32_t DeleteOwner(std::int32_t ownerId);
    COwner* FindOwner(std::int32_t ownerId);

    // The task id, or -1. fileName empty: the URL's last segment; it must
    // be a plain file name. startMode 1 starts the task at once.
    std::int32_t AddTask(std::int32_t ownerId, const std::string& url, const std::filesystem::path& path, bool isReload,
                         const std::string& fileName, std::int32_t startMode, std::int32_t threadCount,
                         std::int32_t failedRetryCount, std::int32_t failedRetryInterval,
                         std::int64_t maxFileSize = kDefaultMaxFileSize);
    // Stops and joins the task, deletes its part files and drops it: 1, or
    // -1 when unknown.
    std::int32_t DeleteOneTask(std::int32_t ownerId, std::int32_t taskId);
    // Runs a failed task again from the bytes on disk: 1, or -1 when the
    // task is unknown, not failed or cannot start.
    std::int32_t ResumeOneTask(std::int32_t ownerId, std::int32_t taskId);

    std::optional<TaskState> GetTaskState(std::int32_t ownerId, std::int32_t taskId) const;
    // The owner's last report.
    std::optional<TaskProgress> GetProgress(std::int32_t ownerId) const;

private:
    COwner* findLocked(std::int32_t ownerId) const;

    LevelLog& log_;
    const HttpLoadSettings settings_;
    mutable std::recursive_mutex lock_;  // the owners and every task operation
    std::int32_t nextOwnerId_ = 0;
    std::vector<std::unique_ptr<COwner>> owners_;
};

}  // namespace updater
