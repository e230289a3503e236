#pragma once

// TzrDownLoader keeps local copies of the file server's files current: it
// asks for the digests of named files, compares them with the files on disk
// and fetches, in batches of 20, those that differ or are missing, writing
// what comes back into the data folders. Every request runs as a progress
// job (the program shows the progress window over it). Main thread only: the
// downloader keeps a platform::ThreadAffinity and checks it at each request
// and answer.
//
// Answers are untrusted: names are kept inside their base folder, counts
// and lengths never allocate past the bytes received, and entries above a
// size limit are refused. Every file is written to a temporary file that is
// renamed into place. The plain HTTP and the same-server digests are the
// peer's protocol; what it may write is limited to the data folders.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/contracts/ZrInterface.h"
#include "core/download/UBaseFileDownLoader.h"
#include "platform/thread/ThreadAffinity.h"

namespace core {
class IComm;
}

namespace quotes::filedata {

class TProgressJob;

enum TDataType { rsFileData, rsFileList, rsFileCheck, rsNone };

// "rsFileData" ...
const char* DataTypeName(TDataType AType);

// The path and query of a request as sent: characters above U+00FF as their
// UTF-8 bytes, and ^ ` { } | [ ] " < > \ and the blank, as "%" + two
// upper-case hex digits; everything else unchanged.
std::string EscapeRequestUrl(std::string_view AText);

// The unescaped request text of a kind: the path and the parameter text.
std::string BuildRequestText(const std::string& ADomain, TDataType AType, const std::vector<std::string>& ANames);

// The base folder of a request: "cfg=data" the data folder, "cfg=etc" the
// folder of the files servers send for etc (platform::paths::pushedDir,
// which ordinary settings look-ups read and trust anchors never),
// "cfg=orvane" data/orvane, none of them the data folder.
// "cfg=bin" is refused (nullopt): program files change only through the
// updater.
std::optional<std::filesystem::path> BaseFolderOf(std::string_view ARequest);

// The answers' readers, shared with the file-list downloader.
using core::ChangedFiles;
using core::ParseDigestList;
using core::SafeTarget;
using core::TDigestEntry;
using core::TDownloadLimits;
using core::TSaveResult;
using core::WriteFileReplacing;

// The save step of a file-data answer for the request text (which chooses
// the base folder). Flag-0 files go to AUpdateFolder. No marker: nothing.
TSaveResult SaveFileData(std::string_view AAnswer, std::string_view ARequest,
                         const std::filesystem::path& AUpdateFolder, const TDownloadLimits& ALimits);

// Runs a job to its end: the program shows the progress window modally over
// it; headless callers pump it (RunJobPumping).
using TJobRunner = std::function<void(TProgressJob&)>;

class TzrDownLoader {
public:
    // The names of one data request.
    static constexpr int kBatchSize = 20;
    // The blocking request's time-out, in the communication object's seconds.
    static constexpr std::int32_t kBlockingTimeout = 30;

    TzrDownLoader(ZrPtr<core::IComm> AComm, TJobRunner ARunner);
    ~TzrDownLoader();

    // One request through a progress job, and all its follow-ups; AServer is
    // "host" or "host:port" (port 80 when none).
    void DownLoadbyPB(const std::string& AServer, const std::string& ADomain, TDataType ADataType,
                      const std::vector<std::string>& AParamsList);
    // The same through a blocking request, without a window.
    void DownLoad(const std::string& AServer, const std::string& ADomain, TDataType ADataType,
                  const std::vector<std::string>& AParamsList);

    TDownloadLimits Limits;
    // Where flag-0 files go (the user's "Update" folder by default).
    std::filesystem::path UpdateFolder;
    // The outcome of the last save step.
    TSaveResult LastSave;

private:
    void HandleAnswer(TDataType ADataType, const std::string& ARequest, std::string_view AAnswer);
    void CheckStep(const std::string& ARequest, std::string_view AAnswer);

    ZrPtr<core::IComm> FComm;
    TJobRunner FRunner;
    std::string FHost;
    std::int32_t FPort = 80;
    std::string FServerURl;
    bool m_bUseProgressBar = false;
    platform::ThreadAffinity FThread;
};

}  // namespace quotes::filedata
