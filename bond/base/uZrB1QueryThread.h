#pragma once

// The bond service's worker kinds: the grid configuration download (a zip
// cached in the module's folder of the user's folder and checked by its MD5
// at every load), the data request of a grid, and the hint of a grid cell.
// Each owns its request client; results reach the main thread owned, on the
// manager's window.

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "bond/base/uZrB1Client.h"
#include "bond/base/uZrB1Common.h"
#include "bond/base/uZrB1Log.h"
#include "bond/base/uZrB1Thread.h"

namespace bond::base {

class TZrB1QueryThread : public TZrB1BaseThread {
public:
    TZrB1ThreadType ThreadType() const { return FThreadType; }
    // The frame or form that made the worker: a key, compared and never
    // followed. Set before Start.
    const void* MainFrame() const { return FMainFrame.load(); }
    void SetMainFrame(const void* AValue) { FMainFrame.store(AValue); }

    // Every step and failure of its requests, on the worker thread (the
    // module threads write them to their module log).
    TZrB1MessageEvent OnSendMessage;
    // The module log for the failures that go there directly; may be null.
    std::shared_ptr<TZrB1Log> Log;

protected:
    TZrB1QueryThread(TZrB1ThreadManager& AManager, bool ABackground, TZrB1ThreadType AType, TZrB1Transport ATransport);

    TZrB1Client& Client() { return FClient; }
    void Send(const std::string& AMessage) const;
    void WriteLog(const std::string& AMessage) const;
    std::string Tid() const { return "TID:" + std::to_string(Handle()); }
    void ReportUIError(const std::string& AError) override;

private:
    const TZrB1ThreadType FThreadType;
    std::atomic<const void*> FMainFrame{nullptr};
    TZrB1Client FClient;
};

// The grid configuration download: the cached zip is handed over at once,
// then the service is asked with its MD5 and a newer configuration replaces
// the cache and is handed over too. Up to ConfigRetries further attempts
// when the answer is empty or the post fails.
class TZrB1DownloadFileThread : public TZrB1QueryThread {
public:
    TZrB1DownloadFileThread(TZrB1ThreadManager& AManager, bool ABackground, TZrB1Transport ATransport);

    std::string ConfigFolder;        // "CBAUI"; empty: none
    std::filesystem::path DataPath;  // the folder of the cached file
    std::string ConfigFileName;      // the grid's configuration name
    // Main thread: the unzipped configuration.
    std::function<void(const std::string& AStream)> OnAfterLoad;
    // The attempts made after the first.
    int Retry() const { return FRetry.load(); }
    // The command of one attempt: "report name=" [folder "."] name " MD5Value=" [MD5].
    std::string ConfigCommand(const std::string& AMD5) const;

protected:
    bool Execute() override;
    void ReportError(const std::string& AError) override;

private:
    // One attempt; true when it ended the download.
    bool Attempt(const std::filesystem::path& AFile);
    void Load(const std::filesystem::path& AFile);
    // Unzips a configuration and hands it over.
    void Deliver(const std::string& AZip);

    std::atomic<int> FRetry{0};
};

// The data request of a grid: posts its command, posting again when the
// owner re-aims it meanwhile, and hands the decoded answer over.
class TZrB1DownloadDataThread : public TZrB1QueryThread {
public:
    TZrB1DownloadDataThread(TZrB1ThreadManager& AManager, bool ABackground, TZrB1Transport ATransport);

    // Main thread, whether or not the answer decoded (the response tells).
    using TDecode = std::function<void(const TStringList& AColumnList, screener::broker::TPelmoResponse& AResponse)>;
    using TDecodeData = std::function<void(TZrB1DownloadDataThread& ASender, const TStringList& AColumnList,
                                           screener::broker::TPelmoResponse& AResponse)>;
    TDecode OnDecode;
    TDecodeData OnDecodeData;
    // For the owner's use.
    std::string ZelmCode;

    void SetCommand(const std::string& ACommand);
    std::string Command() const;
    // Re-aims the worker at a new command when its answer is not in yet: it
    // posts that one (again) before handing anything over. False when it is
    // exiting or past its post: the owner starts another worker.
    bool TryReload(const std::string& ACommand);
    bool IsReloadData() const;

protected:
    bool Execute() override;
    void ReportError(const std::string& AError) override;

private:
    mutable std::mutex FStateLock;
    std::string FCommand;
    bool FReload = false;
    bool FIsPostData = false;
};

// The hint of a grid cell: waits until the mouse rested HintDelayMs, asks
// "report name=CBA.Hint zelmCode=" + the code and hands over the first cell
// of the answer; a code given meanwhile is asked again and only its hint
// handed over.
class TZrB1GridHintThread : public TZrB1QueryThread {
public:
    TZrB1GridHintThread(TZrB1ThreadManager& AManager, bool ABackground, TZrB1Transport ATransport);

    TZrB1HintType HintType = chtBase;
    // Main thread: the hint (empty after a failure).
    std::function<void(TZrB1GridHintThread& ASender, const std::string& AHint)> OnDecode;

    void SetZelmCode(const std::string& ACode);
    std::string ZelmCode() const;
    // A new code for a worker whose hint is not handed over yet; false once
    // it is past that (the owner starts another worker).
    bool TryReload(const std::string& ACode);
    // The command of a code ("report name=CBA.Hint zelmCode=" + code); empty
    // for a code that may not stand in a command.
    static std::string HintCommand(const std::string& ACode);

protected:
    bool Execute() override;
    void ReportError(const std::string& AError) override;

private:
    mutable std::mutex FStateLock;
    std::string FZelmCode;
    bool FReLoad = false;
    bool FDone = false;
};

}  // namespace bond::base
