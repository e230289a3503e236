#pragma once

// The owner and task objects of the downloader (HttpLoad.h); shared by its
// sources only.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "updater/HttpLoad.h"
#include "updater/HttpLoadConfig.h"

namespace updater {

class CTask;

// One byte range of a run and its part file.
struct CHttpInfo {
    std::int64_t start = 0;  // first byte of the range: byte 0 of the part file
    std::int64_t begin = 0;  // next byte to fetch
    std::int64_t end = 0;    // last byte of the range
    std::filesystem::path tempFileName;
    std::int64_t completedSize = 0;  // bytes of the part on disk
};

class COwner {
public:
    COwner(HttpLoad* registry, LevelLog& log, const HttpLoadSettings& settings);
    ~COwner();

    HttpLoad* registry;
    LevelLog& log;
    const HttpLoadSettings& settings;
    std::int32_t ownerId = 0;
    std::int32_t maxFlow = 0;
    bool isUseProxy = false;
    ProxySettings proxy;
    TaskCallback callback;
    std::int32_t nextTaskId = 0;
    std::vector<std::unique_ptr<CTask>> tasks;
    std::string ownerName = kHttpLoadOwnerName;
    std::filesystem::path savePath;
    int logId = -1;
    std::unique_ptr<CConfig> config;

    mutable std::mutex progressLock;  // the last report, written by any task's thread
    TaskProgress progress;

    void DistributeFlow(bool starting);
};

class CTask {
public:
    CTask(COwner& owner, std::int32_t taskId, std::string url, std::filesystem::path path, bool isReload,
          std::string fileName, std::int32_t startMode, std::int32_t threadCount, std::int32_t failedRetryCount,
          std::int32_t failedRetryInterval, std::int64_t maxFileSize);
    ~CTask();

    // Caller's thread.
    int StartTask();
    // Stops the run (waits, requests and part threads end) and joins it.
    void StopAndJoin();
    TaskState State() const;

    COwner& owner;
    const std::int32_t TaskID;
    const std::string URL;
    const std::filesystem::path path;
    const std::string fileName;
    std::atomic<bool> isReload;
    const std::int32_t startMode;
    std::atomic<std::int32_t> threadCount;
    const std::int32_t failedRetryCount;
    const std::int32_t failedRetryInterval;
    const std::int64_t maxFileSize;
    std::atomic<std::int32_t> threadFlow{8};
    std::atomic<bool> isStop{false};
    std::atomic<std::uint64_t> taskThreadId{0};

    // Progress counters, status and reports. Re-entrant, so the callback may
    // read the task's state.
    mutable std::recursive_mutex lock;
    std::int64_t completedSize = 0;
    std::int64_t fileSize = 0;
    std::int32_t status = kTaskCreated;
    std::int32_t errorCode = -1;

    std::int32_t Status() const;
    void SetErrorCode(std::int32_t code);
    void SetFileSize(std::int64_t size);
    // Adds received bytes to the progress and reports; false when stopped.
    bool AddProgress(std::int64_t n);
    void SetCompleted(std::int64_t n);
    // Kinds: 1 progress (delta), 2 failure, 3 success.
    void OnCallBack(int kind, std::int64_t delta);

private:
    void TaskThreadStart();
    bool Probe(std::int64_t& size);
    bool PerformTaskWithResumeBroken(std::int64_t size);
    bool SetThreadDownLoadInfo(std::int64_t size, std::vector<CHttpInfo>& parts, std::vector<std::thread>& threads);
    int StartWithResumeBroken(CHttpInfo& part);
    bool CombineTempFiles(const std::vector<CHttpInfo>& parts);
    bool PerformTaskWithNoResumeBroken();
    int StartWithNoResumeBroken(CHttpInfo& part);
    int CopyTempFile(const CHttpInfo& part);
    // One request for a part; got receives the bytes the part advanced by.
    int RequestRange(CHttpInfo& part, std::int64_t& got);
    int RequestWhole(CHttpInfo& part, std::int64_t& got);
    void report();
    // Waits `ms` on the settings' clock unless the task stops first; false when stopped.
    bool Wait(std::int64_t ms);
    std::thread startThread(std::function<void()> body);
    void logLine(int level, const char* format, ...) const __attribute__((format(printf, 3, 4)));

    std::thread taskThread_;
    std::atomic<bool> abort_{false};  // ends a request in flight
    // The start event of a run's part threads, the wake of the waits.
    mutable std::mutex waitLock_;
    std::condition_variable wake_;
    bool startSignalled_ = false;
    bool partsCancelled_ = false;
    std::atomic<int> waiting_{0};
    int clockWaker_ = 0;
    std::int64_t plainLength_ = 0;  // the Content-Length of the last whole-file answer
};

}  // namespace updater
