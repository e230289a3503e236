#include "quotes/filedata/ZrDownLoader.h"

#include <algorithm>
#include <system_error>

#include "core/contracts/ZrExceptions.h"
#include "core/functions/uZrFunctions.h"
#include "core/http/UHttpCommIntf.h"
#include "core/log/AppLogs.h"
#include "outside/tools/Tools.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "quotes/filedata/ProgressJob.h"

namespace fs = std::filesystem;

namespace quotes::filedata {

namespace {

void Log(const std::string& AText) { AppLog::TryLine("[FileServer] " + AText); }

}  // namespace

const char* DataTypeName(TDataType AType) {
    switch (AType) {
        case rsFileData:
            return "rsFileData";
        case rsFileList:
            return "rsFileList";
        case rsFileCheck:
            return "rsFileCheck";
        case rsNone:
            return "rsNone";
    }
    return "rsNone";
}

std::string EscapeRequestUrl(std::string_view AText) {
    static constexpr std::string_view kEscaped = "^`{}|[]\"<>\\ ";
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(AText.size());
    auto escapeByte = [&](unsigned char c) {
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 15];
    };
    for (std::size_t i = 0; i < AText.size();) {
        const auto c = static_cast<unsigned char>(AText[i]);
        std::size_t len = 1;
        if (c >= 0xF0)
            len = 4;
        else if (c >= 0xE0)
            len = 3;
        else if (c >= 0xC0)
            len = 2;
        len = std::min(len, AText.size() - i);
        if (len == 1) {
            if (kEscaped.find(static_cast<char>(c)) != std::string_view::npos)
                escapeByte(c);
            else
                out += static_cast<char>(c);
        } else if (len == 2 && c <= 0xC3) {
            // U+0080..U+00FF pass unchanged.
            out.append(AText.substr(i, len));
        } else {
            for (std::size_t k = 0; k < len; ++k)
                escapeByte(static_cast<unsigned char>(AText[i + k]));
        }
        i += len;
    }
    return out;
}

std::string BuildRequestText(const std::string& ADomain, TDataType AType, const std::vector<std::string>& ANames) {
    std::string joined;
    for (std::size_t i = 0; i < ANames.size(); ++i)
        joined += (i ? ";" : "") + ANames[i];
    switch (AType) {
        case rsFileList:
            return ADomain;
        case rsFileCheck:
            return ADomain + "&files=" + joined;
        case rsFileData:
            return ADomain + "&type=1&files=" + joined;
        case rsNone:
            return ADomain + joined;
    }
    return ADomain;
}

std::optional<fs::path> BaseFolderOf(std::string_view ARequest) {
    // The first of the texts that occurs decides, as the server reads it.
    struct Choice {
        std::string_view text;
        int kind;
    };
    static constexpr Choice kChoices[] = {{"cfg=data", 0}, {"cfg=bin", 1}, {"cfg=etc", 2}, {"cfg=orvane", 3}};
    for (const auto& c : kChoices) {
        if (ARequest.find(c.text) == std::string_view::npos)
            continue;
        switch (c.kind) {
            case 1:
                return std::nullopt;
            case 2:
                // Apart from the user's etc: what a server sends never
                // shadows a trust anchor or the login server there.
                return platform::paths::pushedDir();
            case 3:
                return platform::paths::dataDir() / "orvane";
            default:
                return platform::paths::dataDir();
        }
    }
    return platform::paths::dataDir();
}

TSaveResult SaveFileData(std::string_view AAnswer, std::string_view ARequest, const fs::path& AUpdateFolder,
                         const TDownloadLimits& ALimits) {
    if (core::FindAnswerMarker(AAnswer) <= 0)
        return {};
    const auto base = BaseFolderOf(ARequest);
    if (!base) {
        Log("refused file data for the program folder");
        return {};
    }
    // The file server's names are upper-cased; its plain files go to the
    // updater's folder.
    return core::SaveBundle(AAnswer, *base, AUpdateFolder, ALimits, true);
}

// ---- the downloader ----

TzrDownLoader::TzrDownLoader(ZrPtr<core::IComm> AComm, TJobRunner ARunner)
    : UpdateFolder(platform::paths::userDir() / "Update"), FComm(std::move(AComm)), FRunner(std::move(ARunner)) {
    if (!FRunner)
        FRunner = [](TProgressJob& job) { RunJobPumping(job); };
}

TzrDownLoader::~TzrDownLoader() = default;

void TzrDownLoader::DownLoadbyPB(const std::string& AServer, const std::string& ADomain, TDataType ADataType,
                                 const std::vector<std::string>& AParamsList) {
    FThread.check();
    m_bUseProgressBar = true;
    FServerURl = ADomain;
    FPort = 80;
    core::TZrFunctions::SplitServerPort(AServer, FHost, FPort);
    if (FPort <= 0)
        FPort = 80;
    const std::string request = BuildRequestText(ADomain, ADataType, AParamsList);
    auto stream = std::make_shared<std::string>();
    bool ok = false;
    {
        TProgressJob job(FComm);
        job.AddItem({FHost, FPort, EscapeRequestUrl(request), stream, false});
        FRunner(job);
        ProgressItem item;
        ok = job.Finished() && job.GetItemByOrder(0, item) && item.bSuccess;
    }
    if (ok)
        HandleAnswer(ADataType, request, *stream);
}

void TzrDownLoader::DownLoad(const std::string& AServer, const std::string& ADomain, TDataType ADataType,
                             const std::vector<std::string>& AParamsList) {
    FThread.check();
    m_bUseProgressBar = false;
    FServerURl = ADomain;
    FPort = 80;
    core::TZrFunctions::SplitServerPort(AServer, FHost, FPort);
    if (FPort <= 0)
        FPort = 80;
    if (!FComm)
        return;
    const std::string request = BuildRequestText(ADomain, ADataType, AParamsList);
    std::string answer;
    std::string err;
    if (FComm->ExecuteByGet(FHost, FPort, EscapeRequestUrl(request), kBlockingTimeout, answer, err, false))
        HandleAnswer(ADataType, request, answer);
}

void TzrDownLoader::HandleAnswer(TDataType ADataType, const std::string& ARequest, std::string_view AAnswer) {
    FThread.check();
    if (ADataType == rsFileList || ADataType == rsFileCheck)
        CheckStep(ARequest, AAnswer);
    else if (ADataType == rsFileData)
        LastSave = SaveFileData(AAnswer, ARequest, UpdateFolder, Limits);
}

void TzrDownLoader::CheckStep(const std::string& ARequest, std::string_view AAnswer) {
    std::vector<TDigestEntry> entries;
    if (!ParseDigestList(AAnswer, entries))
        return;
    const auto base = BaseFolderOf(ARequest);
    if (!base) {
        Log("refused digest list for the program folder");
        return;
    }
    const std::vector<std::string> changed = ChangedFiles(*base, entries);
    const std::string server = FHost + ":" + std::to_string(FPort);
    const std::string domain = FServerURl;
    for (std::size_t i = 0; i < changed.size(); i += kBatchSize) {
        const std::vector<std::string> batch(
            changed.begin() + static_cast<std::ptrdiff_t>(i),
            changed.begin() + static_cast<std::ptrdiff_t>(std::min(changed.size(), i + kBatchSize)));
        if (m_bUseProgressBar)
            DownLoadbyPB(server, domain, rsFileData, batch);
        else
            DownLoad(server, domain, rsFileData, batch);
    }
}

}  // namespace quotes::filedata
