/*
 * Writes numbered log lines to per-name files in one day folder and keeps their on/off switches in
 * an XML file. The manager scans the folder for the highest number, then hands its counter to each
 * logger it opens, so numbers run on across files. A logger writes only while both its own switch
 * and its copy of the master switch are on; the manager pushes changes to both. The manager's lock
 * guards its list and switches, while each logger has its own lock for writing.
 */
#include "core/log/uZrlog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include <pugixml.hpp>

#include "core/xml/XmlHelpers.h"
#include "outside/tools/Tools.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kConfigRel = "HQ/LogConfig.xml";

// The number after the last "@#" of the file, searched from its end; 0 when none.
std::int64_t lastLineNumber(const fs::path& file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    std::int64_t result = 0;
    off_t end = ::lseek(fd, 0, SEEK_END);
    constexpr off_t kChunk = 64 * 1024;
    std::string tail;  // bytes from `pos` to the end that were read so far (capped)
    off_t pos = end;
    // Reads backwards in 64 KiB steps, so a marker near the end is found without reading the whole
    // file. For 100000 bytes the first pass starts at 34464 and the second at 0.
    while (pos > 0) {
        off_t start = pos > kChunk ? pos - kChunk : 0;
        std::string chunk(static_cast<std::size_t>(pos - start), '\0');
        if (::pread(fd, chunk.data(), chunk.size(), start) != static_cast<ssize_t>(chunk.size()))
            break;
        // Keep a few bytes of the later chunk so a marker and its digits
        // that straddle the boundary are seen whole.
        std::string window = chunk + tail.substr(0, 32);
        // The last marker wins: "@#57 2024-03-05" yields 57, as the digits stop at the space.
        std::size_t at = window.rfind("@#");
        if (at != std::string::npos) {
            std::int64_t v = 0;
            // The bound on v is tested before each multiplication; below 2^58, ten times v plus 9
            // still fits in 64 bits.
            for (std::size_t i = at + 2; i < window.size() && window[i] >= '0' && window[i] <= '9' && v < (1LL << 58);
                 ++i)
                v = v * 10 + (window[i] - '0');
            result = v;
            break;
        }
        tail = chunk.substr(0, 32);
        pos = start;
    }
    ::close(fd);
    return result;
}

bool endsWithNoCase(const std::string& s, std::string_view suffix) {
    return s.size() >= suffix.size() &&
           platform::text::asciiEqualNoCase(std::string_view(s).substr(s.size() - suffix.size()), suffix);
}

std::string logTrim(std::string s) {
    const char* ws = " \t\r\n";
    std::size_t b = s.find_first_not_of(ws);
    if (b == std::string::npos)
        return {};
    // A non-blank character exists at b, so the search from the end finds one too.
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

// "the number 1": an integer text whose value is 1.
bool isOne(const char* text) {
    std::string t = logTrim(text ? text : "");
    if (t.empty())
        return false;
    std::size_t i = (t[0] == '+' || t[0] == '-') ? 1 : 0;
    if (i == t.size())
        return false;
    long long v = 0;
    for (; i < t.size(); ++i) {
        // Checked before the multiplication, so v cannot exceed 10000009 and long input cannot
        // overflow. "+01" gives 1 and passes; "-1" and "1x" fail.
        if (t[i] < '0' || t[i] > '9' || v > 1000000)
            return false;
        v = v * 10 + (t[i] - '0');
    }
    return t[0] != '-' && v == 1;
}

// A log name is a file name inside the day folder.
std::string safeFileName(std::string name) {
    // "a/b" becomes "a_b", and the names "." and ".." become "_", so the result cannot point
    // outside the day folder.
    for (char& c : name)
        if (c == '/' || c == '\\' || c == '\0')
            c = '_';
    if (name == "." || name == "..")
        name = "_";
    return name;
}

std::mutex& instanceLock() {
    static std::mutex m;
    return m;
}
ZrPtr<TZrLogMgr>& instance() {
    static ZrPtr<TZrLogMgr> p;
    return p;
}

}  // namespace

// --- logger -------------------------------------------------------------------

TZrLogger::TZrLogger(int AHandle, std::shared_ptr<std::atomic<std::int64_t>> ACounter, core::log::WallClock AClock)
    : m_iHandle(AHandle), counter_(std::move(ACounter)), clock_(std::move(AClock)) {}

// Closes the descriptor that Open passed in; the logger is its only owner.
TZrLogger::~TZrLogger() { ::close(m_iHandle); }

ZrPtr<TZrLogger> TZrLogger::Open(const fs::path& AFile, std::shared_ptr<std::atomic<std::int64_t>> ACounter,
                                 core::log::WallClock AClock) {
    // Appending keeps every line at the file's end whoever else writes to it.
    int fd = ::open(AFile.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return nullptr;
    return ZrPtr<TZrLogger>(new TZrLogger(fd, std::move(ACounter), std::move(AClock)));
}

bool TZrLogger::AppLine(const std::string& AFormat, std::initializer_list<core::format::FormatArg> AArgs) {
    // Both switches are atomics read without the lock, so a switched-off log costs neither
    // formatting nor waiting.
    if (!GetIsOpen())
        return false;
    std::string text;
    if (AArgs.size() == 0) {
        text = AFormat;  // a plain text: a '%' in it is no specifier
    } else {
        try {
            text = core::format::Format(AFormat, AArgs);
        } catch (...) {
            // A format that does not fit its arguments: the caller learns through false.
            return false;
        }
    }
    // Returning before the counter is touched keeps an empty text from using up a number.
    if (text.empty())
        return false;
    core::log::Stamp s = core::log::utc8(clock_());
    char stamp[64];
    // Only the date and the milliseconds are zero-padded: three seconds and 45 ms past 9:07 gives
    // " 2024-03-05 9:7:3:045 ".
    std::snprintf(stamp, sizeof stamp, " %04d-%02d-%02d %d:%d:%d:%03d ", s.year, s.month, s.day, s.hour, s.minute,
                  s.second, s.ms);
    std::string body = platform::text::utf8ToCp936(stamp + text + "\r\n");
    bool ok = true;
    {
        // The number is drawn under this log's lock so its lines stay in
        // order; the counter itself is shared safely by all logs.
        std::lock_guard<std::mutex> g(m_rtlCriticalSection);
        // Incremented first, so a counter resumed at 57 makes this line "@#58". A write that fails
        // afterwards leaves a gap in the numbers.
        std::string line = "@#" + std::to_string(++*counter_) + body;
        std::string_view rest(line);
        // One write may take only part of the line; the loop sends the remainder and repeats a
        // call interrupted by a signal.
        while (!rest.empty()) {
            ssize_t n = ::write(m_iHandle, rest.data(), rest.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                ok = false;
                break;
            }
            rest.remove_prefix(static_cast<std::size_t>(n));
        }
    }
    // Flushed to disk outside the lock: other writers of this log need not
    // wait for the disk.
    if (ok && ::fdatasync(m_iHandle) != 0 && errno != EINVAL)
        ok = false;
    // False can also mean that the line was written but its sync failed.
    return ok;
}

// --- manager ------------------------------------------------------------------

TZrLogMgr::TZrLogMgr(core::log::WallClock AClock)
    : counter_(std::make_shared<std::atomic<std::int64_t>>(0)), clock_(std::move(AClock)) {
    core::log::Stamp s = core::log::utc8(clock_());
    // Set once here: a manager that lives past midnight goes on writing to the folder of the day
    // it was made.
    m_strFilePath = fs::path(tools::GetLogPath()) / core::log::dashedDate(s);
    std::error_code ec;
    std::int64_t highest = 0;
    if (fs::is_directory(m_strFilePath, ec)) {
        for (fs::directory_iterator it(m_strFilePath, ec), end; !ec && it != end; it.increment(ec)) {
            // A separate code, because the loop ends when ec is set and one entry that cannot be
            // queried must not stop the scan.
            std::error_code ec2;
            if (!it->is_regular_file(ec2))
                continue;
            if (!endsWithNoCase(it->path().filename().string(), ".Log"))
                continue;
            highest = std::max(highest, lastLineNumber(it->path()));
        }
    } else {
        fs::create_directories(m_strFilePath, ec);
    }
    counter_->store(highest);
    // Must be set before LoadAttribute, which looks there first; SaveLocked writes there too.
    m_strConfigFileName = fs::path(tools::GetUserEtcPath()) / kConfigRel;
    LoadAttribute();
}

TZrLogMgr::~TZrLogMgr() {
    std::lock_guard<std::mutex> g(lock_);
    SaveLocked();
}

ZrPtr<TZrLogMgr> TZrLogMgr::GetInstance() {
    std::lock_guard<std::mutex> g(instanceLock());
    if (!instance())
        instance() = zrMake<TZrLogMgr>();
    return instance();
}

void TZrLogMgr::FreeInstance() {
    // Declared outside the block so that, if this is the last reference, the manager is destroyed
    // and its configuration saved after the instance lock is released.
    ZrPtr<TZrLogMgr> p;
    {
        std::lock_guard<std::mutex> g(instanceLock());
        p = std::move(instance());
    }
}

// The caller holds lock_. Names are compared with case, and the pointer holds only until
// m_lsHandle grows or shrinks.
TZrLogMgr::TMyFile* TZrLogMgr::FindLocked(const std::string& AName) {
    for (auto& f : m_lsHandle)
        if (f.m_strName == AName)
            return &f;
    return nullptr;
}

ZrPtr<ILogger> TZrLogMgr::MakeLogger(const std::string& AName) {
    return TZrLogger::Open(m_strFilePath / (safeFileName(AName) + ".Log"), counter_, clock_);
}

ZrPtr<ILogger> TZrLogMgr::GetLogInterface(const std::string& AFileName) {
    std::lock_guard<std::mutex> g(lock_);
    // A known entry may have no logger yet, as LoadAttribute and ChangeList add just a name and a
    // switch; the file is opened at the first request and the logger then reused.
    if (TMyFile* f = FindLocked(AFileName)) {
        if (f->m_iLogger)
            return f->m_iLogger;
        ZrPtr<ILogger> l = MakeLogger(AFileName);
        if (!l)
            return nullptr;
        l->SetOpen(f->m_bIsOpen);
        l->SetLogOpen(m_bIsOpen);
        f->m_iLogger = l;
        return l;
    }
    ZrPtr<ILogger> l = MakeLogger(AFileName);
    if (!l)
        return nullptr;
    l->SetOpen(false);
    l->SetLogOpen(m_bIsOpen);
    // Added only after the file opened, so a failed open leaves no entry behind.
    m_lsHandle.push_back(TMyFile{AFileName, l, false});
    return l;
}

bool TZrLogMgr::LoadAttribute() {
    // The user's copy replaces the installed one; the two are not merged.
    std::optional<fs::path> file = platform::paths::findNoCase(m_strConfigFileName);
    if (!file)
        file = platform::paths::findNoCase(fs::path(tools::GetEtcPath()) / kConfigRel);
    if (!file)
        return false;
    pugi::xml_document doc;
    if (!core::loadXmlFile(doc, *file))  // an installation's copy may be declared GB2312
        return false;
    pugi::xml_node root = doc.document_element();
    if (!root)
        return false;
    // Taken after the file is parsed, so other callers do not wait for the read and a failed read
    // changes no switch.
    std::lock_guard<std::mutex> g(lock_);
    // A missing attribute reads as an empty text, which counts as off.
    m_bIsOpen = isOne(root.attribute("IsOpen").value());
    for (auto& f : m_lsHandle)
        if (f.m_iLogger)
            f.m_iLogger->SetLogOpen(m_bIsOpen);
    for (pugi::xml_node n : root.children()) {
        if (n.type() != pugi::node_element)
            continue;
        std::string name = logTrim(n.attribute("FileName").value());
        if (name.empty())
            continue;
        bool open = isOne(n.attribute("IsOpen").value());
        // A name listed twice ends up with its later switch. Logs absent from the file keep their
        // entry and switch.
        if (TMyFile* f = FindLocked(name)) {
            f->m_bIsOpen = open;
            if (f->m_iLogger)
                f->m_iLogger->SetOpen(open);
        } else {
            m_lsHandle.push_back(TMyFile{name, nullptr, open});
        }
    }
    return true;
}

void TZrLogMgr::SetOpen(bool AOpen) { ChangeList({}, AOpen, false); }

void TZrLogMgr::ChangeList(const std::string& AFileName, bool AIsOpen, bool ADele) {
    std::lock_guard<std::mutex> g(lock_);
    if (AFileName.empty()) {
        m_bIsOpen = AIsOpen;
        SaveLocked();
        for (auto& f : m_lsHandle)
            if (f.m_iLogger)
                f.m_iLogger->SetLogOpen(AIsOpen);
        return;
    }
    if (TMyFile* f = FindLocked(AFileName)) {
        if (ADele) {
            // The distance from the first element turns the pointer into the iterator that erase
            // needs. Afterwards the manager no longer updates that logger's switches, even if a
            // caller still holds it.
            m_lsHandle.erase(m_lsHandle.begin() + (f - m_lsHandle.data()));
        } else {
            f->m_bIsOpen = AIsOpen;
            if (f->m_iLogger)
                f->m_iLogger->SetOpen(AIsOpen);
        }
    } else {
        m_lsHandle.push_back(TMyFile{AFileName, nullptr, AIsOpen});
    }
    SaveLocked();
}

std::vector<TLogState> TZrLogMgr::GetLogState() {
    std::lock_guard<std::mutex> g(lock_);
    std::vector<TLogState> r;
    // The master record comes first, so log i of the list is at index i + 1.
    r.push_back({m_strConfigFileName.string(), m_bIsOpen});
    for (auto& f : m_lsHandle)
        r.push_back({f.m_strName, f.m_bIsOpen});
    return r;
}

// The caller holds lock_. The file is rebuilt from the list alone, so other content in it is not
// kept, and it goes to the user's path even when the installed copy was the one read.
void TZrLogMgr::SaveLocked() {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = doc.append_child("Groups");
    root.append_attribute("IsOpen") = m_bIsOpen ? "1" : "0";
    for (auto& f : m_lsHandle) {
        pugi::xml_node n = root.append_child("Group");
        n.append_attribute("FileName") = f.m_strName.c_str();
        n.append_attribute("IsOpen") = f.m_bIsOpen ? "1" : "0";
    }
    std::error_code ec;
    fs::create_directories(m_strConfigFileName.parent_path(), ec);
    doc.save_file(m_strConfigFileName.c_str(), "  ", pugi::format_default, pugi::encoding_utf8);
}
