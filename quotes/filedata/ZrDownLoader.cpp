#include "quotes/filedata/ZrDownLoader.h"

#include <algorithm>
#include <fstream>
#include <random>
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

void Log(const std::string& AText) {
    try {
        AppLog::AppLine("[FileServer] " + AText);
    } catch (...) {
        // A log that cannot be written never stops a download.
    }
}

// Reads little-endian values and byte runs, never past the end.
class Reader {
public:
    explicit Reader(std::string_view AData) : d_(AData) {}
    std::size_t Left() const { return d_.size() - pos_; }
    bool Int32(std::int32_t& AValue) {
        if (Left() < 4)
            return false;
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | static_cast<unsigned char>(d_[pos_ + i]);
        pos_ += 4;
        AValue = static_cast<std::int32_t>(v);
        return true;
    }
    bool Byte(char& AValue) {
        if (Left() < 1)
            return false;
        AValue = d_[pos_++];
        return true;
    }
    bool Bytes(std::size_t n, std::string_view& AOut) {
        if (Left() < n)
            return false;
        AOut = d_.substr(pos_, n);
        pos_ += n;
        return true;
    }

private:
    std::string_view d_;
    std::size_t pos_ = 0;
};

// The existing file of that path ignoring letter case, else the path itself.
fs::path ExistingOr(const fs::path& APath) {
    if (auto found = platform::paths::findNoCase(APath))
        return *found;
    return APath;
}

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

std::optional<fs::path> SafeTarget(const fs::path& ABase, std::string_view AName) {
    if (AName.empty() || AName.find('\0') != std::string_view::npos)
        return std::nullopt;
    if (AName.size() >= 2 && AName[1] == ':')
        return std::nullopt;  // a drive letter
    if (AName.front() == '\\' || AName.front() == '/')
        return std::nullopt;  // absolute
    fs::path rel;
    std::size_t start = 0;
    while (start <= AName.size()) {
        std::size_t end = AName.find_first_of("\\/", start);
        if (end == std::string_view::npos)
            end = AName.size();
        const std::string_view part = AName.substr(start, end - start);
        if (part == "..")
            return std::nullopt;
        if (!part.empty() && part != ".")
            rel /= std::string(part);
        start = end + 1;
    }
    // Relative, without "..": what is left stays inside the base folder.
    if (rel.empty())
        return std::nullopt;
    return (ABase / rel).lexically_normal();
}

bool ParseDigestList(std::string_view AAnswer, std::vector<TDigestEntry>& AEntries) {
    AEntries.clear();
    const std::int32_t pos = core::FindAnswerMarker(AAnswer);
    if (pos <= 0)
        return false;
    Reader r(AAnswer.substr(static_cast<std::size_t>(pos)));
    std::int32_t len = 0;
    if (!r.Int32(len) || len <= 0)
        return true;
    std::string_view text;
    r.Bytes(std::min<std::size_t>(static_cast<std::size_t>(len), r.Left()), text);
    const std::string utf8 = platform::text::cp936ToUtf8(platform::text::trim(text));
    std::size_t start = 0;
    while (start < utf8.size()) {
        std::size_t end = utf8.find(';', start);
        if (end == std::string::npos)
            end = utf8.size();
        const std::string_view entry(utf8.data() + start, end - start);
        const std::size_t colon = entry.find(':');
        if (colon != std::string_view::npos) {
            const std::string_view name = entry.substr(0, colon);
            const std::string_view digest = platform::text::trim(entry.substr(colon + 1));
            if (!name.empty() && !digest.empty())
                AEntries.push_back({std::string(name), std::string(digest)});
        }
        start = end + 1;
    }
    return true;
}

std::vector<std::string> ChangedFiles(const fs::path& ABase, const std::vector<TDigestEntry>& AEntries) {
    std::vector<std::string> changed;
    for (const auto& e : AEntries) {
        const auto target = SafeTarget(ABase, e.Name);
        if (!target) {
            Log("refused name in digest list: " + e.Name);
            continue;
        }
        bool current = false;
        if (auto found = platform::paths::findNoCase(*target); found && fs::is_regular_file(*found)) {
            std::ifstream in(*found, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            current = !in.bad() && platform::text::asciiEqualNoCase(tools::MD5Encode(bytes), e.Digest);
        }
        if (!current)
            changed.push_back(e.Name);
    }
    return changed;
}

bool WriteFileReplacing(const fs::path& ATarget, std::string_view ABytes) {
    std::error_code ec;
    fs::create_directories(ATarget.parent_path(), ec);
    if (ec)
        return false;
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    const fs::path tmp =
        ATarget.parent_path() / ("." + ATarget.filename().string() + "." + std::to_string(rng()) + ".tmp");
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(ABytes.data(), static_cast<std::streamsize>(ABytes.size()));
        out.close();
        if (!out) {
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, ATarget, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

TSaveResult SaveFileData(std::string_view AAnswer, std::string_view ARequest, const fs::path& AUpdateFolder,
                         const TDownloadLimits& ALimits) {
    TSaveResult result;
    const std::int32_t pos = core::FindAnswerMarker(AAnswer);
    if (pos <= 0)
        return result;
    const auto base = BaseFolderOf(ARequest);
    if (!base) {
        Log("refused file data for the program folder");
        return result;
    }
    Reader r(AAnswer.substr(static_cast<std::size_t>(pos)));
    std::int32_t count = 0;
    if (!r.Int32(count))
        return result;
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t nameLen = 0;
        std::string_view rawName;
        char flag = '0';
        std::int32_t dataLen = 0;
        if (!r.Int32(nameLen) || nameLen < 0 || !r.Bytes(static_cast<std::size_t>(nameLen), rawName) || !r.Byte(flag) ||
            !r.Int32(dataLen)) {
            result.ReadError = true;
            Log("file data ends inside entry " + std::to_string(i));
            return result;
        }
        const std::string name = platform::text::cp936ToUtf8(rawName);
        if (dataLen <= 0) {
            // An empty entry empties an existing file; a missing one is not made.
            const auto target = SafeTarget(*base, name);
            if (!target) {
                ++result.Refused;
                Log("refused name: " + name);
                continue;
            }
            if (auto found = platform::paths::findNoCase(*target); found && fs::is_regular_file(*found)) {
                if (WriteFileReplacing(*found, "\r\n"))
                    ++result.Emptied;
            }
            continue;
        }
        std::string_view data;
        if (!r.Bytes(static_cast<std::size_t>(dataLen), data)) {
            result.ReadError = true;
            Log("file data ends inside entry " + name);
            return result;
        }
        if (static_cast<std::size_t>(dataLen) > ALimits.MaxEntryBytes) {
            ++result.Refused;
            Log("refused entry above the size limit: " + name);
            continue;
        }
        if (flag == '1') {
            const auto target = SafeTarget(*base, platform::text::asciiUpper(name));
            if (!target) {
                ++result.Refused;
                Log("refused name: " + name);
                continue;
            }
            std::string content;
            try {
                if (!core::UnzipFirstEntry(data, content, ALimits.MaxUnzippedBytes))
                    throw EReadError("no zip archive");
            } catch (const std::exception& e) {
                ++result.Refused;
                Log("cannot unpack " + name + ": " + e.what());
                continue;
            }
            if (WriteFileReplacing(ExistingOr(*target), content))
                ++result.Written;
            else
                Log("cannot write " + target->string());
        } else {
            // Flag 0 (and any byte that is no other digit): stored unchanged for the updater.
            if (flag >= '2' && flag <= '9')
                continue;
            const auto target = SafeTarget(AUpdateFolder, name);
            if (!target) {
                ++result.Refused;
                Log("refused name: " + name);
                continue;
            }
            if (WriteFileReplacing(*target, data))
                ++result.Written;
            else
                Log("cannot write " + target->string());
        }
    }
    return result;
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
