#include "session/ZrLoginClient.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "core/datetime/ServerClock.h"
#include "core/http/SessionHeader.h"
#include "platform/ini/IniFile.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "session/WebFormat.h"

namespace session {

namespace {

bool parseKey(const std::string& hex, TKey128& key) {
    if (hex.size() != 32)
        return false;
    for (int i = 0; i < 16; ++i) {
        const int hi = platform::text::hexDigitValue(hex[2 * i]), lo = platform::text::hexDigitValue(hex[2 * i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        key.Bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return true;
}

std::int32_t toInt(const std::string& s) {
    if (s.empty() || s.size() > 9)
        return 0;
    std::int32_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return 0;
        v = v * 10 + (c - '0');
    }
    return v;
}

// The machine's clock as the servers' (UTC+8), yyyymmddHHMMSS.
std::string serverClockNow() {
    const auto now = core::ServerNow();
    const auto days = std::chrono::floor<std::chrono::days>(now);
    const std::chrono::year_month_day ymd{days};
    const std::chrono::hh_mm_ss hms{std::chrono::floor<std::chrono::seconds>(now - days)};
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02u%02u%02d%02d%02d", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                  static_cast<int>(hms.seconds().count()));
    return text;
}

bool setupComm(core::THttpComm& comm, const std::string& address, const TZrSessionSettings& settings,
               const std::string& sessionHeader) {
    const TZrHostPort hp = SplitAddress(address);
    comm.ServerName = hp.Host;
    comm.ServerPort = hp.Port;
    comm.HttpHeader = sessionHeader;
    comm.SetSettings(settings.Http);
    return hp.Secure;
}

}  // namespace

TZrSessionSettings TZrSessionSettings::Load() {
    TZrSessionSettings s;
    const auto path = platform::paths::findTrustedEtcFile(kSessionIni);
    if (!path)
        return s;
    platform::IniFile ini(*path);
    ini.load();
    s.LoginServerAlias = ini.readString("Login", "Server", s.LoginServerAlias);
    s.UserSectorServerAlias = ini.readString("Login", "UserSectorServer", s.UserSectorServerAlias);
    s.CodeFileServerAlias = ini.readString("Login", "CodeFileServer", s.CodeFileServerAlias);
    s.TimeoutSeconds = static_cast<std::int32_t>(ini.readInt("Login", "Timeout", s.TimeoutSeconds));
    s.Http.caFile = ini.readString("Login", "CAFile", "");
    const std::int64_t capKB = ini.readInt("Login", "MaxAnswerKB", 0);
    if (capKB > 0)
        s.Http.maxAnswerBytes = static_cast<std::size_t>(std::min<std::int64_t>(capKB, std::int64_t{1} << 32)) * 1024;
    s.LocalVersion = ini.readString("Login", "Version", s.LocalVersion);
    s.RunimagePath = ini.readString("Upgrade", "RunimagePath", "");
    for (const auto& [alias, address] : ini.values("Servers")) {
        TZrServerItem e;
        e.FServerAlias = alias;
        e.FServerAddress = address;
        e.FServerPort = SplitAddress(address).Port;
        s.Servers.push_back(e);
    }
    return s;
}

const TZrServerItem* TZrSessionSettings::Server(const std::string& AAlias) const {
    for (const auto& e : Servers)
        if (platform::text::asciiEqualNoCase(e.FServerAlias, AAlias))
            return &e;
    return nullptr;
}

bool PostTo(const std::string& AAddress, const std::string& AScript, const std::string& ABody,
            const TZrSessionSettings& ASettings, const std::string& ASessionHeader, std::string& AAnswer,
            std::string& AError) {
    core::THttpComm comm;
    const bool secure = setupComm(comm, AAddress, ASettings, ASessionHeader);
    std::string content;
    return comm.HttpPost(AScript, ABody, ASettings.TimeoutSeconds, AAnswer, AError, content, secure);
}

bool GetFrom(const std::string& AAddress, const std::string& AScript, const TZrSessionSettings& ASettings,
             const std::string& ASessionHeader, std::string& AAnswer, std::string& AError) {
    core::THttpComm comm;
    const bool secure = setupComm(comm, AAddress, ASettings, ASessionHeader);
    std::string content;
    return comm.HttpGet(AScript, ASettings.TimeoutSeconds, AAnswer, AError, content, secure);
}

TZrLoginOutcome ReadLoginAnswer(const std::string& ABody) {
    TZrLoginOutcome out;
    const auto payload = ReadMarkedAnswer(ABody);
    if (!payload) {
        out.Message = "登录服务的应答无法识别";
        return out;
    }
    try {
        const TNameValueText answer = TNameValueText::Parse(*payload);
        if (answer.Value("flag") != "1") {
            const std::string status = platform::text::asciiLower(answer.Value("status"));
            out.Status = status == "wrongpassword" ? lsWrongPassword
                         : status == "nosuchuser"  ? lsNoSuchUser
                         : status == "expired"     ? lsExpired
                                                   : lsFailed;
            out.Message = answer.Value("error");
            return out;
        }
        TZrLoginResult& r = out.Result;
        r.SessionID = answer.Value("sessionid");
        r.UserID = answer.Value("userid");
        // The id travels as a header afterwards: one that cannot (a control
        // byte in it, or too long to be one) makes no session.
        if (!r.SessionID.empty() && !core::IsValidSessionId(r.SessionID)) {
            out.Message =
                "登录服务的应答中会话号无效（含控制字符或超过" + std::to_string(core::kMaxSessionIdBytes) + "字节）";
            return out;
        }
        if (r.SessionID.empty() || r.UserID.empty() || !parseKey(answer.Value("key"), r.Key)) {
            out.Message = "登录服务的应答不完整";
            return out;
        }
        r.ServerTime = answer.Value("servertime");
        if (ParseServerTime(r.ServerTime) == 0)
            r.ServerTime = serverClockNow();
        r.UserName = answer.Value("username");
        r.Company = answer.Value("company");
        r.Phone = answer.Value("phone");
        r.Email = answer.Value("email");
        r.Role = answer.Value("role");
        r.LoginUserType = answer.Value("logintype");
        r.ServerID = answer.Value("serverid");
        r.OemSessionID = answer.Value("oemsessionid");
        r.MinVersion = answer.Value("minversion");
        r.AutoLoginToken = answer.Value("token");
        if (answer.Has("agent")) {
            auto f = SplitRow(answer.Value("agent"));
            f.resize(3);
            r.Agent = {f[0], f[1], f[2]};
        }
        for (const auto& row : answer.Values("server")) {
            auto f = SplitRow(row);
            f.resize(5);
            if (f[0].empty())
                continue;
            TZrServerItem e;
            e.FServerAlias = f[0];
            e.FServerID = toInt(f[1]);
            e.FServerAddress = f[2];
            e.FServerPort = toInt(f[3]);
            if (e.FServerPort == 0)
                e.FServerPort = SplitAddress(e.FServerAddress).Port;
            e.FDescription = f[4];
            r.Servers.push_back(std::move(e));
        }
        for (const auto& row : answer.Values("right")) {
            auto f = SplitRow(row);
            f.resize(3);
            const auto start = ParseDate(f[1].empty() ? "0" : f[1]);
            const auto end = ParseDate(f[2].empty() ? "0" : f[2]);
            // A right whose dates do not read is not granted.
            if (f[0].empty() || !start || !end)
                continue;
            r.Rights.push_back({f[0], *start, *end});
        }
        for (const auto& row : answer.Values("oem")) {
            auto f = SplitRow(row);
            f.resize(2);
            if (!f[0].empty())
                r.OemInfo.emplace_back(f[0], f[1]);
        }
        out.Status = lsSuccess;
    } catch (const EReadError&) {
        out.Status = lsFailed;
        out.Result = {};
        out.Message = "登录服务的应答无法识别";
    }
    return out;
}

TZrLoginOutcome RunLogin(const TZrSessionSettings& ASettings, const TZrLoginRequest& ARequest) {
    TZrLoginOutcome out;
    const TZrServerItem* server = ASettings.Server(ASettings.LoginServerAlias);
    if (!server || server->FServerAddress.empty()) {
        out.Message = "没有配置登录服务器";
        return out;
    }
    TNameValueText body;
    body.Add("username", ARequest.UserName);
    if (!ARequest.Token.empty())
        body.Add("token", ARequest.Token);
    else
        body.Add("password", ARequest.Password);
    body.Add("remember", ARequest.Remember ? "1" : "0");
    body.Add("version", ASettings.LocalVersion);

    std::string answer, error;
    try {
        if (!PostTo(server->FServerAddress, kLoginAction, body.Text(), ASettings, {}, answer, error)) {
            out.Message = "无法连接登录服务器: " + error;
            return out;
        }
    } catch (const std::exception& e) {
        out.Message = std::string("无法连接登录服务器: ") + e.what();
        return out;
    }
    TZrLoginOutcome read = ReadLoginAnswer(answer);
    read.LoginServer = server->FServerAddress;
    return read;
}

int CompareVersions(const std::string& A, const std::string& B) {
    std::size_t i = 0, j = 0;
    while (i < A.size() || j < B.size()) {
        long a = 0, b = 0;
        while (i < A.size() && A[i] != '.') {
            if (A[i] >= '0' && A[i] <= '9' && a < 100000000)
                a = a * 10 + (A[i] - '0');
            ++i;
        }
        while (j < B.size() && B[j] != '.') {
            if (B[j] >= '0' && B[j] <= '9' && b < 100000000)
                b = b * 10 + (B[j] - '0');
            ++j;
        }
        if (a != b)
            return a < b ? -1 : 1;
        ++i;
        ++j;
    }
    return 0;
}

}  // namespace session
