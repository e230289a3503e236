/*
 * Turns clock readings into UTC+8 date fields and texts, appends bytes to log files, and removes
 * files older than a week. Times pass through utc8 first, and the formatters work on the Stamp it
 * returns. Appending opens the main file or else its companion, writes everything and closes, so
 * no descriptor stays open between calls. Deletion turns each stripped name into a real calendar
 * day before comparing it.
 */
#include "core/log/LogFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>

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
    // The day is cut from the shifted time, so 20:30 UTC on 7 March becomes 4:30 on 8 March. floor
    // rounds down, which keeps the time of day non-negative even before 1970.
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

// 2024, 3, 15 gives 20240000 + 300 + 15 = 20240315. These numbers sort like dates, but their
// differences are not days.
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
    // The error is dropped because open fails as well when the folder is absent, and the caller
    // checks that.
    std::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    return ::open(p.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}

// write may accept only part of the bytes, so the loop drops what was taken and goes on with the
// rest. An interrupted call is repeated; a result of 0 counts as failure, which keeps the loop
// from spinning.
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
    // Only a failed open leads to the companion. A write that fails later is reported and not
    // tried again there, since part of the bytes may already be in the main file.
    if (fd < 0) {
        used = companion;
        fd = openAppend(companion);
    }
    if (fd < 0)
        throw EWriteError("Cannot open log file " + main.string());
    bool ok = writeAll(fd, bytes);
    // The file is closed before any throw, so the descriptor is not leaked. A failing close counts
    // as a failed write, because some file systems report write errors only then.
    if (::close(fd) != 0)
        ok = false;
    if (!ok)
        throw EWriteError("Cannot write log file " + used.string());
}

namespace {

// The day a yyyymmdd number names; nullopt for a number that is no date.
std::optional<std::chrono::sys_days> dayOf(long long AYyyymmdd) {
    using namespace std::chrono;
    // Also rejects the -8 of dateNumberOf, and keeps the year at four digits so the casts below
    // cannot overflow.
    if (AYyyymmdd < 10000101 || AYyyymmdd > 99991231)
        return std::nullopt;
    const year_month_day d{year(static_cast<int>(AYyyymmdd / 10000)),
                           month(static_cast<unsigned>(AYyyymmdd / 100 % 100)),
                           day(static_cast<unsigned>(AYyyymmdd % 100))};
    // 20240230 passes the range check but is refused here.
    if (!d.ok())
        return std::nullopt;
    return sys_days(d);
}

// The date number a stripped name holds: the digits alone, or followed by
// the companion's "_2"; -8 for anything else.
long long dateNumberOf(std::string digits) {
    // One suffix is removed: "20240301_2" becomes "20240301", while "20240301_2_2" keeps an
    // underscore and is refused below.
    if (digits.size() > 2 && digits.compare(digits.size() - 2, 2, "_2") == 0)
        digits.resize(digits.size() - 2);
    if (digits.empty() || digits.size() > 10)
        return -8;
    long long v = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return -8;
        v = v * 10 + (c - '0');
    }
    return v;
}

}  // namespace

void deleteOldLogs(const fs::path& folder, std::string_view ext, const std::function<std::string(std::string)>& strip,
                   std::int32_t today) {
    // A week of calendar days: comparing the date numbers themselves would
    // reach across a month's end (on 1 March, 20240301 - 7 lies above every
    // day of February).
    const std::optional<std::chrono::sys_days> now = dayOf(today);
    // Without a valid today there is no cutoff, so nothing is deleted.
    if (!now)
        return;
    const std::chrono::sys_days oldest = *now - std::chrono::days(7);
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (it->is_directory(kind))
            continue;
        std::string name = it->path().filename().string();
        // The size is tested first, as the unsigned subtraction would wrap for a name shorter than
        // the extension.
        if (name.size() < ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
            continue;
        const std::optional<std::chrono::sys_days> day =
            dayOf(dateNumberOf(strip(name.substr(0, name.size() - ext.size()))));
        // A day file and its companion stay for the week; a name that is no
        // day goes.
        if (!day || *day < oldest) {
            std::error_code rm;
            fs::remove(it->path(), rm);
        }
    }
}

}  // namespace core::log
