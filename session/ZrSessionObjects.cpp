/*
 * Holds the results of a login as session, user and rights objects, with the date and address
 * helpers they need. ParseServerTime turns the server's time text into a day number,
 * ServerDateSince carries it forward, and DateOf turns it back into a yyyymmdd number that
 * TZrPrincipal compares with the period of each right. The session answers server lookups from its
 * own copy of the list, and only its publisher is guarded by a lock.
 */
#include "session/ZrSessionObjects.h"

#include <cmath>

#include "platform/text/Text.h"

namespace session {

namespace {

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count as the end of the year before, which puts the leap day last. For
    // 1970-01-01 this gives year 1969, era 4 and day 135080 of the era; 4 * 146097 + 135080 -
    // 719468 is 0.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted by 399 to round down.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of daysFromCivil: day 0 gives era 4, year 369 of the era and day 306 counted from 1
// March, which is 1970-01-01.
void civilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0, so 10 and 11 are January and February, and the last line moves
    // those into the next year.
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp + (mp < 10 ? 3 : -9);
    y += m <= 2;
}

constexpr std::int64_t kUnixEpochInDateTimeDays = 25569;  // 1970-01-01

// Checks nothing itself: the caller makes sure the range lies within s and holds digits only.
int digits(const std::string& s, std::size_t at, std::size_t n) {
    int v = 0;
    for (std::size_t i = at; i < at + n; ++i)
        v = v * 10 + (s[i] - '0');
    return v;
}

}  // namespace

// 0 stands for a text that is not 14 digits or has a field out of range. "19700102120000" gives
// day 1 plus 25569 plus half a day, 25570.5.
TDateTime ParseServerTime(const std::string& AText) {
    if (AText.size() != 14)
        return 0;
    for (char c : AText)
        if (c < '0' || c > '9')
            return 0;
    const int y = digits(AText, 0, 4), mo = digits(AText, 4, 2), d = digits(AText, 6, 2);
    const int h = digits(AText, 8, 2), mi = digits(AText, 10, 2), s = digits(AText, 12, 2);
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59)
        return 0;
    const std::int64_t days = daysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
    return static_cast<double>(days + kUnixEpochInDateTimeDays) + (h * 3600 + mi * 60 + s) / 86400.0;
}

std::int32_t DateOf(TDateTime AValue) {
    std::int64_t y;
    unsigned m, d;
    // floor drops the time of day, so 25570.5 becomes day 1 and the result 19700102.
    civilFromDays(static_cast<std::int64_t>(std::floor(AValue)) - kUnixEpochInDateTimeDays, y, m, d);
    return static_cast<std::int32_t>(y * 10000 + m * 100 + d);
}

TZrHostPort SplitAddress(const std::string& AAddress) {
    TZrHostPort r;
    std::string rest = AAddress;
    // Used for comparing only; the host is cut from the original text and keeps its case.
    const std::string lower = platform::text::asciiLower(rest);
    if (lower.rfind("https://", 0) == 0) {
        r.Secure = true;
        rest = rest.substr(8);
    } else if (lower.rfind("http://", 0) == 0) {
        rest = rest.substr(7);
    }
    // The path goes before the port is looked for, as a colon in it would be taken for the port's.
    if (const auto slash = rest.find('/'); slash != std::string::npos)
        rest.resize(slash);
    const auto colon = rest.rfind(':');
    // A colon with a bracket after it belongs to an IPv6 address: "[::1]" stays whole, while
    // "[::1]:8080" splits at the last colon.
    if (colon != std::string::npos && rest.find(']', colon) == std::string::npos) {
        const std::string port = rest.substr(colon + 1);
        rest.resize(colon);
        // At most five digits: a longer "port" is no port (and its digits
        // are never summed).
        int p = 0;
        bool ok = !port.empty() && port.size() <= 5;
        for (std::size_t i = 0; ok && i < port.size(); ++i) {
            if (port[i] < '0' || port[i] > '9')
                ok = false;
            else
                p = p * 10 + (port[i] - '0');
        }
        // 0 marks a port that is empty, not numeric or above 65535, such as 70000; the host is cut
        // at the colon all the same.
        r.Port = ok && p <= 65535 ? p : 0;
    }
    r.Host = rest;
    return r;
}

TZrSession::TZrSession(const TZrLoginResult& AResult, std::string ALoginServer)
    : FSessionID(AResult.SessionID),
      FKey(AResult.Key),
      FLastUpdateTime(ParseServerTime(AResult.ServerTime)),
      FLoginServer(std::move(ALoginServer)),
      FAgent(AResult.Agent),
      FMinVersion(AResult.MinVersion),
      FServers(AResult.Servers) {}

// The first match wins, so list order matters. The pointer leads into FServers and is valid no
// longer than the session.
const TZrServerItem* TZrSession::GetServerByAlias(const std::string& AServerAlias) {
    for (const auto& s : FServers)
        if (platform::text::asciiEqualNoCase(s.FServerAlias, AServerAlias))
            return &s;
    return nullptr;
}

// An empty result means no usable server, which callers test to choose another one.
std::string TZrSession::GetQualifiedServerByAlias(const std::string& AServerAlias) {
    const TZrServerItem* s = GetServerByAlias(AServerAlias);
    if (!s || s->FServerAddress.empty())
        return {};
    // An address that names its scheme keeps it (an https server stays one).
    const std::string lower = platform::text::asciiLower(s->FServerAddress);
    if (lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0)
        return s->FServerAddress;
    return "http://" + s->FServerAddress;
}

const TZrServerItem* TZrSession::GetServer(std::int32_t AIndex) {
    // Checked before the cast, which would turn a negative index into a huge one.
    if (AIndex < 0 || AIndex >= GetServerCount())
        return nullptr;
    return &FServers[static_cast<std::size_t>(AIndex)];
}

void TZrSession::SetPublisher(IZrPublisher* APublisher) {
    std::lock_guard lock(FLock);
    FPublisher = APublisher;
}

// The returned pointer is made under the lock, so SetPublisher cannot replace the member halfway
// through.
ZrPtr<IZrPublisher> TZrSession::Publisher() {
    std::lock_guard lock(FLock);
    return FPublisher;
}

TZrUser::TZrUser(const TZrLoginResult& AResult)
    : FUserID(AResult.UserID),
      FUserName(AResult.UserName),
      FCompany(AResult.Company),
      FEmail(AResult.Email),
      FPhone(AResult.Phone),
      FRole(AResult.Role) {}

TZrPrincipal::TZrPrincipal(std::vector<TZrUserFunction> ARights, ZrPtr<IZrUser> AUser, TServerDate AServerDate)
    : FRights(std::move(ARights)), FUser(std::move(AUser)), FServerDate(std::move(AServerDate)) {}

// Both ends of a period are inclusive and a date of 0 leaves that end open. The same function may
// be listed several times; an entry out of its period is skipped, and one valid entry is enough.
bool TZrPrincipal::IsAuthorized(const std::string& AFunctionID) {
    if (AFunctionID.empty())
        return false;
    const std::int32_t today = FServerDate ? FServerDate() : 0;
    for (const auto& r : FRights) {
        if (!platform::text::asciiEqualNoCase(r.FFunctionCode, AFunctionID))
            continue;
        if (r.FStartDate != 0 && today < r.FStartDate)
            continue;
        if (r.FEndDate != 0 && today > r.FEndDate)
            continue;
        return true;
    }
    return false;
}

TZrUserFunction TZrPrincipal::GetUserFunction(std::int32_t AIndex) {
    if (AIndex < 0 || AIndex >= GetUserFunctionCount())
        return {};
    return FRights[static_cast<std::size_t>(AIndex)];
}

// The steady clock ignores changes to the computer's time. From 25570.5, thirteen hours later
// gives about 25571.04, so the date moves on at the server's midnight.
TZrPrincipal::TServerDate ServerDateSince(TDateTime AServerTime, std::chrono::steady_clock::time_point at) {
    return [AServerTime, at] {
        const double passed = std::chrono::duration<double>(std::chrono::steady_clock::now() - at).count();
        return DateOf(AServerTime + passed / 86400.0);
    };
}

}  // namespace session
