#include "updater/LevelLog.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <system_error>
#include <vector>

#include "platform/ini/IniFile.h"

namespace fs = std::filesystem;

namespace updater {
namespace {

constexpr std::string_view kLevelNames[] = {"TRACE", "INFO ", "WARN ", "ERROR", "FATAL"};

std::string vformat(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0)
        return {};
    std::vector<char> buffer(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return std::string(buffer.data(), static_cast<std::size_t>(n));
}

// Lines end in CR LF, as in every log file of the installation.
std::string withCrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            out += '\r';
        out += text[i];
    }
    return out;
}

std::string cutBeforeLastDot(const std::string& name) {
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

LevelLog::LevelLog(LocalClock clock) : clock_(std::move(clock)) {}

int LevelLog::LogOpen(const fs::path& folder, bool append, int defaultLevel,
                      const std::optional<std::string>& fileName) {
    if (folder.empty())
        return -1;
    std::lock_guard openGuard(openLock_);
    if (openedCount_ >= kSlots)
        return -2;
    Slot& slot = slots_[openedCount_];
    std::string dir = folder.string();
    if (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    if (!FolderExists(dir) && MakeFolderPath(dir) != 1)
        return -3;
    const std::string name = fileName ? *fileName : ReadProgramPaths().fileName + ".log";
    const std::string configName =
        cutBeforeLastDot(fileName ? *fileName : ReadProgramPaths().fileName) + "_logConfig.ini";

    const fs::path logPath = fs::path(dir) / name;
    std::error_code ec;
    const bool keep = append && fs::exists(logPath, ec);
    if (!keep) {
        std::FILE* f = std::fopen(logPath.c_str(), "wb");
        if (!f)
            return -4;
        std::fwrite("\xEF\xBB\xBF", 1, 3, f);
        std::fclose(f);
    } else {
        std::FILE* f = std::fopen(logPath.c_str(), "ab");
        if (!f)
            return -4;
        std::fclose(f);
    }

    int level = defaultLevel;
    const fs::path levelFile = fs::path(dir) / configName;
    try {
        platform::IniFile ini(levelFile);
        if (!fs::exists(levelFile, ec)) {
            ini.writeInt("LogConfig", "LogLevel", defaultLevel);
            ini.save();
        }
        level = static_cast<int>(ini.readInt("LogConfig", "LogLevel", defaultLevel));
    } catch (const std::exception&) {
        level = defaultLevel;  // a level file that cannot be made or read leaves the default
    }

    slot.folder = dir;
    slot.fileName = name;
    slot.configName = configName;
    slot.level = level;
    slot.opened.store(true, std::memory_order_release);
    return openedCount_++;
}

std::optional<std::string_view> LevelLog::LevelName(int id, int level) const {
    if (id < 0 || id >= kSlots || level < LOG_TRACE || level > LOG_FATAL)
        return std::nullopt;
    const Slot& slot = slots_[id];
    if (!slot.opened.load(std::memory_order_acquire) || level < slot.level)
        return std::nullopt;
    return kLevelNames[level];
}

void LevelLog::writeLine(int level, int id, const std::string& message) {
    const auto name = LevelName(id, level);
    if (!name || message.empty())
        return;
    Slot& slot = slots_[id];
    const LocalTime now = clock_().value_or(LocalTime{});
    char header[96];
    std::snprintf(header, sizeof header, "%02d/%02d %02d:%02d:%02d %.*s [%d/%ld] ", now.month, now.day, now.hour,
                  now.minute, now.second, static_cast<int>(name->size()), name->data(), static_cast<int>(::getpid()),
                  static_cast<long>(::syscall(SYS_gettid)));
    std::string line = header + message;
    if (line.back() != '\n')
        line += '\n';
    line = withCrLf(line);
    std::lock_guard guard(slot.lock);
    std::FILE* f = std::fopen((slot.folder / slot.fileName).c_str(), "ab");
    if (!f)
        return;  // a log that cannot be opened drops the line
    std::fwrite(line.data(), 1, line.size(), f);
    std::fclose(f);
}

void LevelLog::vwrite(int level, int id, const char* tag, const char* format, va_list args) {
    if (!format || !LevelName(id, level))
        return;
    const std::string message = vformat(format, args);
    if (message.empty())
        return;
    if (!tag) {
        writeLine(level, id, message);
        return;
    }
    std::string line = "[";
    line.append(tag).append("] ").append(message);
    writeLine(level, id, line);
}

void LevelLog::LogWrite(int level, int id, const char* format, ...) {
    va_list args;
    va_start(args, format);
    vwrite(level, id, nullptr, format, args);
    va_end(args);
}

void LevelLog::LogMessage(int level, const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    vwrite(level, runLogId_.load(), tag, format, args);
    va_end(args);
}

std::int32_t LevelLog::TodayNumber() const {
    const auto now = clock_();
    return now ? dateNumber(*now) : 0;
}

std::int32_t LevelLog::DateNumberDaysAgo() const {
    const auto now = clock_();
    return now ? dateNumber(daysBefore(*now, 29)) : 0;
}

fs::path LevelLog::FilePath(int id) const {
    if (id < 0 || id >= kSlots || !slots_[id].opened.load(std::memory_order_acquire))
        return {};
    return slots_[id].folder / slots_[id].fileName;
}

int LevelLog::CleanOldRunLogs() {
    const int id = runLogId_.load();
    if (id < 0 || id >= kSlots || !slots_[id].opened.load(std::memory_order_acquire))
        return -1;
    Slot& slot = slots_[id];
    std::lock_guard guard(slot.lock);
    const std::int64_t cutoff = DateNumberDaysAgo();
    const std::string base = cutBeforeLastDot(slot.fileName);
    std::error_code ec;
    fs::directory_iterator it(slot.folder, ec);
    if (ec)
        return -1;
    for (const auto& entry : it) {
        std::error_code e;
        const std::string name = entry.path().filename().string();
        if (entry.is_directory(e) || name.empty() || name.front() == '.')
            continue;
        const auto dot = name.rfind('.');
        if (dot == std::string::npos || name.substr(0, dot) != base)
            continue;
        const std::string ext = name.substr(dot + 1);
        std::int64_t date = 0;
        bool digits = !ext.empty() && ext.size() <= 18;
        for (char c : ext) {
            if (c < '0' || c > '9') {
                digits = false;
                break;
            }
            date = date * 10 + (c - '0');
        }
        if (digits && date < cutoff) {
            fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, e);
            fs::remove(entry.path(), e);
        }
    }
    return 1;
}

}  // namespace updater
