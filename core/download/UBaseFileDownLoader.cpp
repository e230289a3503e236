#include "core/download/UBaseFileDownLoader.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <system_error>

#include "core/contracts/ZrExceptions.h"
#include "core/functions/uZrFunctions.h"
#include "core/http/UHttpCommIntf.h"
#include "core/log/AppLogs.h"
#include "outside/Ctulo/CtuloZip.h"
#include "outside/tools/Tools.h"
#include "platform/file/AtomicFile.h"
#include "platform/ini/IniFile.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"

namespace fs = std::filesystem;

namespace core {

namespace {

void Log(const std::string& AText) { AppLog::TryLine("[FileList] " + AText); }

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
    const std::int32_t pos = FindAnswerMarker(AAnswer);
    if (pos <= 0)
        return false;
    Reader r(AAnswer.substr(static_cast<std::size_t>(pos)));
    std::int32_t len = 0;
    if (!r.Int32(len) || len <= 0)
        return true;
    std::string_view text;
    r.Bytes(std::min<std::size_t>(static_cast<std::size_t>(len), r.Left()), text);
    // Entries end at ";" or at a blank or control character, a quoted one
    // at its closing quote.
    for (const std::string& entry : platform::text::splitDelimited(platform::text::cp936ToUtf8(text), ';', '"')) {
        const std::size_t colon = entry.find(':');
        if (colon == std::string::npos)
            continue;
        const std::string_view name = std::string_view(entry).substr(0, colon);
        const std::string_view digest = platform::text::trim(std::string_view(entry).substr(colon + 1));
        if (!name.empty() && !digest.empty())
            AEntries.push_back({std::string(name), std::string(digest)});
    }
    return true;
}

namespace {

// Whether the file exists and its MD5 is the digest (letter case ignored).
bool MatchesDigest(const std::optional<fs::path>& AFile, const std::string& ADigest) {
    std::error_code ec;
    if (!AFile || !fs::is_regular_file(*AFile, ec))
        return false;
    std::ifstream in(*AFile, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return !in.bad() && platform::text::asciiEqualNoCase(tools::MD5Encode(bytes), ADigest);
}

}  // namespace

std::vector<std::string> ChangedFiles(const fs::path& ABase, const std::vector<TDigestEntry>& AEntries) {
    std::vector<std::string> changed;
    for (const auto& e : AEntries) {
        const auto target = SafeTarget(ABase, e.Name);
        if (!target) {
            Log("refused name in digest list: " + e.Name);
            continue;
        }
        if (!MatchesDigest(platform::paths::findNoCase(*target), e.Digest))
            changed.push_back(e.Name);
    }
    return changed;
}

bool WriteFileReplacing(const fs::path& ATarget, std::string_view ABytes) {
    std::error_code ec;
    fs::create_directories(ATarget.parent_path(), ec);
    if (ec)
        return false;
    try {
        platform::file::writeFileAtomic(ATarget, {ABytes});
    } catch (const std::system_error& e) {
        Log(std::string("cannot write: ") + e.what());
        return false;
    }
    return true;
}

TSaveResult SaveBundle(std::string_view AAnswer, const fs::path& AZippedBase, const fs::path& APlainBase,
                       const TDownloadLimits& ALimits, bool AUpperCaseZipped) {
    TSaveResult result;
    const std::int32_t pos = FindAnswerMarker(AAnswer);
    if (pos <= 0)
        return result;
    const fs::path* base = &AZippedBase;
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
            const auto target = SafeTarget(*base, AUpperCaseZipped ? platform::text::asciiUpper(name) : name);
            if (!target) {
                ++result.Refused;
                Log("refused name: " + name);
                continue;
            }
            std::string content;
            try {
                if (!UnzipFirstEntry(data, content, ALimits.MaxUnzippedBytes))
                    throw EReadError("no zip archive");
            } catch (const std::exception& e) {
                ++result.Refused;
                Log("cannot unpack " + name + ": " + e.what());
                continue;
            }
            const fs::path placed = ExistingOr(*target);
            if (WriteFileReplacing(placed, content)) {
                ++result.Written;
                result.Files.push_back(placed);
            } else
                Log("cannot write " + target->string());
        } else {
            // Flag 0 (and any byte that is no other digit): stored unchanged for the updater.
            if (flag >= '2' && flag <= '9')
                continue;
            const auto target = SafeTarget(APlainBase, name);
            if (!target) {
                ++result.Refused;
                Log("refused name: " + name);
                continue;
            }
            if (WriteFileReplacing(*target, data)) {
                ++result.Written;
                result.Files.push_back(*target);
            } else
                Log("cannot write " + target->string());
        }
    }
    return result;
}

// ---- the file-list downloader ----

namespace {

constexpr const char* kBuiltInSysFiles =
    "cntradedates.dat;INDEXSECTORS.DAT;RelatedSymbols.dat;currency.dat;secbasicdelt.dat;secbasichis.dat;sysgrp.xml;"
    "SectorElementDelt.dat;SectorElementHis.dat;stocksplit.dat;ZELMHOSTS.ini;base\\CHARDWORD.CONFIG;SysConfig.ini";

// User data of a bundle request: the kind it lands as.
struct TZrDownFile {
    TDownFileType FType = fSysData;
};

// Digest lists and bundles asked for whose completion has not run.
std::atomic<int> gRequestsOut{0};

void OnBundleDownloaded(bool bRet, void* pUserData, std::unique_ptr<std::string>& ocStream, bool&,
                        const std::string& osErrInfo, const std::string& ovContentInfo) {
    const std::unique_ptr<TZrDownFile> info(static_cast<TZrDownFile*>(pUserData));
    struct TOut {
        ~TOut() { --gRequestsOut; }
    } out;
    if (!bRet) {
        Log("下载失败,原因: " + osErrInfo + ovContentInfo);
        return;
    }
    if (!ocStream || ocStream->size() < 10)
        return;
    TBaseFileDownLoader::WriteBundle(*ocStream, info->FType);
}

}  // namespace

TBaseFileDownLoader::TBaseFileDownLoader(ZrPtr<IComm> AComm) : FComm(std::move(AComm)) {}

TBaseFileDownLoader::~TBaseFileDownLoader() = default;

void TBaseFileDownLoader::SetServerAddress(const std::string& AValue) {
    FServerAddress = AValue;
    FPort = 80;
    TZrFunctions::SplitServerPort(AValue, FHostName, FPort);
    if (FPort <= 0)
        FPort = 80;
}

fs::path TBaseFileDownLoader::LandingFolder(TDownFileType AType) {
    return AType == fQVData ? platform::paths::dataDir() / "orvane" : platform::paths::pushedDir();
}

std::string TBaseFileDownLoader::WantedFiles() const {
    if (FDownFileType == fQVData)
        return platform::text::asciiUpper(FDownFiles);
    std::string wanted;
    // The server keeps this list current: its copy is read once it parses.
    const std::optional<fs::path> file = platform::paths::findEtcFile("SysConfig.ini");
    std::int64_t count = -1;
    platform::IniFile ini;
    if (file) {
        try {
            ini = platform::IniFile(*file);
            count = ini.readInt("Number", "FileNum", -1);
        } catch (const std::exception&) {
            count = -1;
        }
    }
    if (count < 0)
        wanted = kBuiltInSysFiles;
    for (std::int64_t i = 1; i <= std::min<std::int64_t>(count, 10000); ++i)
        wanted += ini.readString("FileName", std::to_string(i)) + ";";
    return platform::text::asciiUpper(wanted);
}

std::vector<std::string> TBaseFileDownLoader::ChangedOf(std::string_view ADigestAnswer) const {
    if (ADigestAnswer.size() < 10) {
        Log("下载文件的MD5值小于10，退出");
        return {};
    }
    return ChangedOf(ADigestAnswer, WantedFiles(), FDownFileType);
}

std::vector<std::string> TBaseFileDownLoader::ChangedOf(std::string_view ADigestAnswer, const std::string& AWanted,
                                                        TDownFileType AType) {
    if (ADigestAnswer.size() < 10) {
        Log("下载文件的MD5值小于10，退出");
        return {};
    }
    std::vector<TDigestEntry> entries;
    ParseDigestList(ADigestAnswer, entries);
    std::vector<TDigestEntry> listed;
    for (const TDigestEntry& e : entries)
        // A file whose etc copy (the user's, the installation's) is current
        // is never fetched, for every kind.
        if (AWanted.find(platform::text::asciiUpper(e.Name)) != std::string::npos &&
            !(SafeTarget(platform::paths::etcDir(), e.Name) &&
              MatchesDigest(platform::paths::findEtcFile(e.Name), e.Digest)))
            listed.push_back(e);
    return ChangedFiles(LandingFolder(AType), listed);
}

TSaveResult TBaseFileDownLoader::WriteBundle(std::string_view AAnswer, TDownFileType AType) {
    const fs::path base = LandingFolder(AType);
    TSaveResult result = SaveBundle(AAnswer, base, base, {}, false);
    for (const fs::path& file : result.Files) {
        const std::string name = platform::text::asciiLower(file.filename().string());
        if (name == "etc.bat") {
            Log("etc.bat is kept, never run: " + file.string());
        } else if (name == "etc.zip" && AType != fQVData) {
            // Unpacked beside the other pushed files, never over the user's etc.
            std::vector<std::string> skipped;
            std::string why;
            const int rc = UnZipFile(file.string(), base.string(), &skipped, {}, &why);
            for (const std::string& s : skipped)
                Log("etc.zip: entry refused: " + s);
            if (rc != kCtuloZipOk)
                Log("UnZipFile Error: " + std::to_string(rc) + " " + why);
        }
    }
    return result;
}

namespace {

// One update's settings, copied when it starts.
struct TUpdateJob {
    // Raw: the digest list's completion runs on the communication object's
    // worker, and the object joins its workers before it goes.
    IComm* Comm = nullptr;
    std::string Host;
    std::int32_t Port = 80;
    std::string URL;
    std::int32_t TimeoutSeconds = 6;
    TDownFileType Type = fSysData;
    std::string Wanted;
    CommNotifyHandle Parent;
};

// Asks for the bundle of the changed files; the parent's notice follows it.
bool RequestBundle(const TUpdateJob& AJob, const std::vector<std::string>& AChanged) {
    std::string files;
    for (std::size_t i = 0; i < AChanged.size(); ++i)
        files += (i ? ";" : "") + AChanged[i];
    Log("下载文件: " + files);
    auto* info = new TZrDownFile{AJob.Type};
    ++gRequestsOut;
    // Asked for even when nothing changed: the parent's end notice follows.
    if (AJob.Comm->ExecuteByGetAsync(AJob.Host, AJob.Port, AJob.URL + "&type=1&files=" + files, AJob.TimeoutSeconds,
                                     info, OnBundleDownloaded, AJob.Parent, AJob.Parent, false) == 0) {
        --gRequestsOut;
        delete info;
        return false;
    }
    return true;
}

void OnDigestListed(bool bRet, void* pUserData, std::unique_ptr<std::string>& ocStream, bool&,
                    const std::string& osErrInfo, const std::string&) {
    const std::unique_ptr<TUpdateJob> job(static_cast<TUpdateJob*>(pUserData));
    std::vector<std::string> changed;
    if (bRet && ocStream)
        changed = TBaseFileDownLoader::ChangedOf(*ocStream, job->Wanted, job->Type);
    else
        Log("下载MD5文件出错:" + osErrInfo);
    RequestBundle(*job, changed);
    --gRequestsOut;
}

}  // namespace

bool TBaseFileDownLoader::Execute() {
    if (!FComm)
        return false;
    Log("开始获取改变的文件列表..");
    Log("下载文件MD5地址: " + FHostName + " 端口:" + std::to_string(FPort) + " URL: " + FURL);
    const std::string listScript = FDownFileType == fQVData ? FURL + "&files=" + FDownFiles : FURL;
    std::string answer, error;
    std::vector<std::string> changed;
    if (FComm->ExecuteByGet(FHostName, FPort, listScript, TimeoutSeconds, answer, error, false))
        changed = ChangedOf(answer);
    else
        Log("下载MD5文件出错:" + error);
    return RequestBundle({FComm.get(), FHostName, FPort, FURL, TimeoutSeconds, FDownFileType, {}, FParentHandle},
                         changed);
}

bool TBaseFileDownLoader::ExecuteAsync() {
    if (!FComm)
        return false;
    Log("开始获取改变的文件列表..");
    Log("下载文件MD5地址: " + FHostName + " 端口:" + std::to_string(FPort) + " URL: " + FURL);
    const std::string listScript = FDownFileType == fQVData ? FURL + "&files=" + FDownFiles : FURL;
    auto* job = new TUpdateJob{FComm.get(),    FHostName,     FPort,         FURL,
                               TimeoutSeconds, FDownFileType, WantedFiles(), FParentHandle};
    ++gRequestsOut;
    if (FComm->ExecuteByGetAsync(FHostName, FPort, listScript, TimeoutSeconds, job, OnDigestListed, {}, {}, false) ==
        0) {
        --gRequestsOut;
        delete job;
        return false;
    }
    return true;
}

int TBaseFileDownLoader::RequestsOut() { return gRequestsOut.load(); }

}  // namespace core
