/*
 * Keeps a map from each URL to the part files fetched for it, guarded by one lock, and mirrors it
 * in an XML file. LoadConfig fills the map from that file but takes sizes from the disk; a run
 * then reads records by position, takes numbers for new names and adds records as it creates
 * parts. AddTempFile, RemoveUrl and KeepOnlyIfNamedFor save while still holding the lock, so it
 * has to be re-entrant. PartFileName and IsPartFilePath are two halves of one naming rule and must
 * change together.
 */
#include "updater/HttpLoadConfig.h"

#include <cerrno>
#include <system_error>

#include "platform/text/Text.h"
#include "updater/LevelLog.h"
#include "updater/UpdaterUtils.h"
#include "updater/UpgradeIni.h"
#include "updater/XmlDocument.h"

namespace fs = std::filesystem;

namespace updater {
namespace {

// Checked only against the value read from the file: a stored 10005 becomes 0, while counting in
// memory has no such limit.
constexpr std::int32_t kMaxCounter = 10000;

// An empty string fails, so a name with nothing between two underscores is refused.
bool allDigits(std::string_view s) {
    if (s.empty())
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

}  // namespace

// UTF-16 order differs from byte order: U+10000 begins with unit D800 and sorts before U+E000,
// though its UTF-8 bytes sort after it. This decides the order in which SaveConfig writes the url
// elements.
bool CConfig::Utf16Less::operator()(const std::string& a, const std::string& b) const {
    return platform::text::utf8ToUtf16(a) < platform::text::utf8ToUtf16(b);
}

// path_ is built from folder_ and owner_, so both must stay declared before it in the class.
CConfig::CConfig(fs::path saveFolder, std::string ownerName)
    : folder_(std::move(saveFolder)),
      owner_(std::move(ownerName)),
      path_(folder_ / ("HttpLoadConfig_" + owner_ + ".xml")) {}

void CConfig::SetLog(LevelLog* log, int logId) {
    std::lock_guard guard(lock_);
    log_ = log;
    logId_ = logId;
}

// The number is passed to each format; one that holds only %s ignores it.
void CConfig::logLine(int level, const char* format, const std::string& a, int n) const {
    if (log_)
        log_->LogWrite(level, logId_, format, a.c_str(), n);
}

std::string CConfig::PartFileName(std::string_view fileName, std::uint64_t threadId, std::int32_t number) const {
    return std::string(fileName) + "_" + std::to_string(threadId) + "_" + std::to_string(number) + "_" + owner_;
}

// Parses from the right, so underscores in the file name do no harm. With owner "Own",
// "a_b.zip_4120_7_Own" loses "_Own", then gives number 7, thread 4120 and stem "a_b.zip".
bool CConfig::IsPartFilePath(const fs::path& path, std::string_view fileName) const {
    // Compared as text after normalising, without touching the disk; the second test refuses a
    // last component that normalising changes, such as "..".
    if (path.lexically_normal().parent_path() != folder_.lexically_normal() ||
        path.filename() != path.lexically_normal().filename())
        return false;
    const std::string name = path.filename().string();
    const std::string tail = "_" + owner_;
    if (name.size() <= tail.size() || !name.ends_with(tail))
        return false;
    std::string_view rest(name.data(), name.size() - tail.size());
    // <fileName>_<thread>_<number>
    const auto second = rest.rfind('_');
    if (second == std::string_view::npos || !allDigits(rest.substr(second + 1)))
        return false;
    rest = rest.substr(0, second);
    const auto first = rest.rfind('_');
    if (first == std::string_view::npos || !allDigits(rest.substr(first + 1)))
        return false;
    const std::string_view stem = rest.substr(0, first);
    if (stem.empty() || stem == "." || stem == "..")
        return false;
    if (!fileName.empty() && stem != fileName)
        return false;
    // A link would send appends and deletions elsewhere.
    std::error_code ec;
    // symlink_status looks at the link itself. A path with no file behind it passes, so a record
    // whose part file is gone stays usable.
    return !fs::is_symlink(fs::symlink_status(path, ec));
}

void CConfig::refresh(CTempFileStruct& r) {
    std::error_code ec;
    r.exists = fs::exists(r.path, ec);
    // A missing file or an unreadable size counts as 0 bytes.
    r.size = r.exists ? GetFileSize64(r.path).value_or(0) : 0;
}

int CConfig::LoadConfig() {
    std::lock_guard guard(lock_);
    std::error_code ec;
    if (!fs::exists(path_, ec))
        return -1;
    std::string text, report;
    std::uint32_t flags = 0;
    CXmlDocument doc;
    if (!CXmlDocument::LoadFile(path_, text, report, flags) || !doc.SetText(text)) {
        logLine(LOG_ERROR, "Load the config file: %s faied!", path_.string());
        urls_.clear();
        return -1;
    }
    doc.ResetPos();
    if (doc.FindChildElement("incrementalFileBeginNum")) {
        counter_ = ProfileInt(doc.GetAttribute(doc.ChildPos(), "num"), 0);
        if (counter_ > kMaxCounter || counter_ < 0)
            counter_ = 0;
    } else {
        logLine(LOG_WARN, "Can't find the incrementalFileBeginNum label!", {});
        counter_ = 0;
    }
    while (doc.FindChildElement("url")) {
        const std::string url = doc.GetAttribute(doc.ChildPos(), "urlName");
        std::vector<CTempFileStruct> records;
        bool usable = !url.empty();
        doc.EnterElement();
        while (doc.FindChildElement("file")) {
            CTempFileStruct r;
            // The XML holds no index; the order of the file elements is the part order.
            r.index = static_cast<std::int32_t>(records.size());
            r.path = doc.GetChildData();
            if (!IsPartFilePath(r.path)) {
                logLine(LOG_WARN, "The url(%s) names a file that is no part file of this folder; it is dropped", url);
                // One bad path spoils the whole entry: the remaining file elements are skipped,
                // and the erase below also removes an earlier entry of the same URL.
                usable = false;
                break;
            }
            refresh(r);
            records.push_back(std::move(r));
        }
        // Needed after the break as well, so that the next search for a url element runs one level
        // up.
        doc.LeaveElement();
        if (usable)
            urls_[url] = std::move(records);  // a later element of the same URL replaces an earlier one
        else
            urls_.erase(url);
    }
    return 1;
}

int CConfig::SaveConfig() {
    std::lock_guard guard(lock_);
    CXmlDocument doc;
    doc.SetText("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
    doc.AddElement("httpDownLoad");
    doc.AddElement("incrementalFileBeginNum", {}, CXmlDocument::kAddChild);
    // Only the written value is raised: at counter 7 the file says 17, so numbers 7 to 16 can
    // still be taken before the next save without a later run repeating them.
    doc.SetAttribute(doc.ChildPos(), "num", counter_ + 10);
    for (const auto& [url, records] : urls_) {
        doc.AddElement("url", {}, CXmlDocument::kAddChild);
        doc.SetAttribute(doc.ChildPos(), "urlName", url);
        doc.EnterElement();
        // Only the path is stored; LoadConfig works out index, size and existence anew.
        for (const auto& r : records)
            doc.AddElement("file", r.path.string(), CXmlDocument::kAddChild);
        doc.LeaveElement();
    }
    std::string report;
    std::uint32_t flags = 0;
    if (!CXmlDocument::SaveFile(path_, doc.GetText(), report, flags)) {
        logLine(LOG_ERROR, "Can't write the config file: %s", path_.string());
        return -1;
    }
    return 1;
}

int CConfig::AddTempFile(const std::string& url, std::int32_t index, const fs::path& path) {
    std::lock_guard guard(lock_);
    CTempFileStruct r;
    // GetTempFile looks records up by position, not by this index, so callers must add parts in
    // order.
    r.index = index;
    r.path = path;
    urls_[url].push_back(std::move(r));
    SaveConfig();
    return 1;
}

int CConfig::RemoveUrl(const std::string& url) {
    std::lock_guard guard(lock_);
    const auto it = urls_.find(url);
    if (it == urls_.end())
        return -1;
    for (const auto& r : it->second) {
        std::error_code ec;
        // remove reports a missing file by returning false without an error, hence ENOENT. A
        // failed deletion is only logged, and the entry goes all the same.
        if (!fs::remove(r.path, ec))
            logLine(LOG_ERROR, "Can't delete the file %s, errorCode=%d", r.path.string(), ec ? ec.value() : ENOENT);
    }
    urls_.erase(it);
    SaveConfig();
    return 1;
}

int CConfig::ClearConfig() {
    std::lock_guard guard(lock_);
    urls_.clear();
    return 1;
}

int CConfig::GetTempFileCount(const std::string& url) const {
    std::lock_guard guard(lock_);
    const auto it = urls_.find(url);
    return it == urls_.end() ? -1 : static_cast<int>(it->second.size());
}

std::optional<CTempFileStruct> CConfig::GetTempFile(const std::string& url, std::size_t i) const {
    std::lock_guard guard(lock_);
    const auto it = urls_.find(url);
    if (it == urls_.end() || i >= it->second.size())
        return std::nullopt;
    return it->second[i];
}

int CConfig::HasUrl(const std::string& url) const {
    std::lock_guard guard(lock_);
    return urls_.count(url) ? 1 : -1;
}

int CConfig::RefreshTempFileSizes(const std::string& url) {
    std::lock_guard guard(lock_);
    const auto it = urls_.find(url);
    if (it == urls_.end())
        return -1;
    for (auto& r : it->second)
        refresh(r);
    return 1;
}

std::int32_t CConfig::TakeFileNumber() {
    std::lock_guard guard(lock_);
    // The raised counter reaches the file with the next save, which AddTempFile does once the new
    // name is recorded.
    return counter_++;
}

std::int32_t CConfig::Counter() const {
    std::lock_guard guard(lock_);
    return counter_;
}

bool CConfig::KeepOnlyIfNamedFor(const std::string& url, std::string_view fileName) {
    std::lock_guard guard(lock_);
    const auto it = urls_.find(url);
    if (it == urls_.end())
        return true;
    for (const auto& r : it->second) {
        if (!IsPartFilePath(r.path, fileName)) {
            logLine(LOG_WARN, "The url(%s) names part files of another file; its entry is dropped", url);
            // Erasing ends the life of the vector being walked, so the loop has to be left here.
            urls_.erase(it);
            SaveConfig();
            return false;
        }
    }
    return true;
}

}  // namespace updater
