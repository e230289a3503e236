#include "core/log/LogFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "core/contracts/ZrExceptions.h"
#include "core/datetime/ServerClock.h"

namespace fs = std::filesystem;

namespace core::log {

WallClock systemWallClock() {
    return [] { return std::chrono::system_clock::now(); };
}

Stamp utc8(std::chrono::system_clock::time_point t) {
    using namespace std::chrono;
    const auto shifted = ServerTime(time_point_cast<milliseconds>(t));
    auto day = floor<days>(shifted);
    year_month_day ymd(day);
    hh_mm_ss<milliseconds> hms(shifted - day);
    return Stamp{static_cast<int>(ymd.year()),
                 static_cast<int>(static_cast<unsigned>(ymd.month())),
                 static_cast<int>(static_cast<unsigned>(ymd.day())),
                 static_cast<int>(hms.hours().count()),
                 static_cast<int>(hms.minutes().count()),
                 static_cast<int>(hms.seconds().count()),
                 static_cast<int>(hms.subseconds().count())};
}

std::int32_t yyyymmdd(const Stamp& s) { return s.year * 10000 + s.month * 100 + s.day; }

std::string dashedDate(const Stamp& s) {
    char b[32];
    std::snprintf(b, sizeof b, "%04d-%02d-%02d", s.year, s.month, s.day);
    return b;
}

std::string dateTimeText(const Stamp& s) {
    char b[48];
    std::snprintf(b, sizeof b, "%04d-%02d-%02d %02d:%02d:%02d", s.year, s.month, s.day, s.hour, s.minute, s.second);
    return b;
}

std::string utc8TimestampText(std::chrono::system_clock::time_point t) {
    Stamp s = utc8(t);
    char b[48];
    std::snprintf(b, sizeof b, "%d-%d-%d %d:%.2d:%.2d %.3d", s.year, s.month, s.day, s.hour, s.minute, s.second, s.ms);
    return b;
}

namespace {

int openAppend(const fs::path& p) {
    std::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    return ::open(p.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

void appendWithCompanion(const fs::path& main, const fs::path& companion, std::string_view bytes) {
    fs::path used = main;
    int fd = openAppend(main);
    if (fd < 0) {
        used = companion;
        fd = openAppend(companion);
    }
    if (fd < 0)
        throw EWriteError("Cannot open log file " + main.string());
    bool ok = writeAll(fd, bytes);
    if (::close(fd) != 0)
        ok = false;
    if (!ok)
        throw EWriteError("Cannot write log file " + used.string());
}

void deleteOldLogs(const fs::path& folder, std::string_view ext, const std::function<std::string(std::string)>& strip,
                   std::int32_t today) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (it->is_directory(kind))
            continue;
        std::string name = it->path().filename().string();
        if (name.size() < ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
            continue;
        std::string stem = name.substr(0, name.size() - ext.size());
        std::string digits = strip(stem);
        long long number = -8;
        if (!digits.empty()) {
            std::size_t i = 0;
            bool neg = digits[0] == '-' || digits[0] == '+';
            if (neg)
                i = 1;
            bool ok = i < digits.size() && digits.size() - i <= 10;
            long long v = 0;
            for (std::size_t k = i; ok && k < digits.size(); ++k) {
                if (digits[k] < '0' || digits[k] > '9')
                    ok = false;
                else
                    v = v * 10 + (digits[k] - '0');
            }
            if (ok && v <= 2147483647LL)
                number = digits[0] == '-' ? -v : v;
        }
        if (number < static_cast<long long>(today) - 7) {
            std::error_code rm;
            fs::remove(it->path(), rm);
        }
    }
}

}  // namespace core::log
