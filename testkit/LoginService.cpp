/*
 * Answers login, user-sector and code-file requests from data in memory, through three routes the
 * constructor registers on an HttpServer. A login checks the user and hands out a session id; the
 * other two routes look that id up from a request header before they answer. Request text is taken
 * apart by form(), and most replies are name=value text that ok() wraps with marked(). The maps,
 * counters and error switch are guarded by mutex_, which is released before onLogin is called.
 */
#include "testkit/LoginService.h"

#include "testkit/ServerClock.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace testkit {

namespace {

// Turns %XX into its byte, so "a%20b" becomes "a b". A "+" stays as it is, and so does a "%" with
// fewer than two characters after it; a pair such as "zz" makes std::stoi throw.
std::string decode(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size()) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::string encode(const std::string& s) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Values are decoded, names are not. Parts without "=" are dropped, and of a repeated name
// emplace() keeps the first value. Empty text passes the loop once and gives an empty map.
std::map<std::string, std::string> form(const std::string& text) {
    std::map<std::string, std::string> f;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t amp = text.find('&', start);
        if (amp == std::string::npos)
            amp = text.size();
        const std::string item = text.substr(start, amp - start);
        const auto eq = item.find('=');
        if (eq != std::string::npos)
            f.emplace(item.substr(0, eq), decode(item.substr(eq + 1)));
        start = amp + 1;
    }
    return f;
}

std::string queryOf(const std::string& target) {
    const auto q = target.find('?');
    return q == std::string::npos ? std::string() : target.substr(q + 1);
}

// The machine's clock, moved by `shift`, on the servers' clock (UTC+8),
// yyyymmddHHMMSS.
std::string serverClockNow(std::chrono::system_clock::duration shift) {
    const ServerClock now = serverClockOf(std::chrono::system_clock::now() + shift);
    char text[32];
    std::snprintf(text, sizeof text, "%08d%06d", static_cast<int>(now.date), static_cast<int>(now.time));
    return text;
}

// Refusals go out through here as well, with HTTP status 200: the flag in the payload tells them
// from successes.
testkit::HttpAnswer ok(const std::string& payload) {
    return {.status = 200, .body = LoginService::marked(payload), .contentType = "application/octet-stream"};
}

}  // namespace

std::array<std::uint8_t, 16> LoginService::sessionKey() {
    std::array<std::uint8_t, 16> key{};
    const std::string hex = kSessionKeyHex;
    for (std::size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<std::uint8_t>(std::stoi(hex.substr(i * 2, 2), nullptr, 16));
    return key;
}

// Puts six marker characters and the payload's length, four bytes with the lowest first, before
// the payload. A length of 300 is 0x12C and is written 2C 01 00 00, and the result is 310 bytes
// long.
std::string LoginService::marked(const std::string& payload) {
    std::string out = "888888";
    const auto n = static_cast<std::uint32_t>(payload.size());
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((n >> (8 * i)) & 0xFF);
    return out + payload;
}

std::string LoginService::item(std::string_view name, const std::vector<std::string>& fields) {
    std::string row;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i)
            row += ',';
        for (char c : fields[i]) {
            if (c == ',')
                row += "%2C";
            else if (c == '%')
                row += "%25";
            else
                row += c;
        }
    }
    // The row is encoded once more as a whole, so that after one decoding the separators still
    // differ from commas inside fields: {"a,b", "c"} becomes the row "a%2Cb,c" and then
    // "a%252Cb%2Cc".
    return std::string(name) + "=" + encode(row);
}

// The routes hold the this pointer, so the service must live until the server has stopped serving.
LoginService::LoginService(testkit::HttpServer& server) : server_(server) {
    server_.on("POST", "/AuthServer/login.aspx", [this](const testkit::HttpRequest& r) { return login(r); });
    server_.on("*", "/UserSectorServer/UserSector.aspx", [this](const testkit::HttpRequest& r) { return sector(r); });
    server_.on("GET", "/AuthServer/CodeFile.aspx", [this](const testkit::HttpRequest& r) { return codeFile(r); });
}

void LoginService::addUser(const std::string& name, ServiceUser user) {
    std::lock_guard lock(mutex_);
    users_[name] = std::move(user);
}

void LoginService::addToken(const std::string& token, const std::string& name) {
    std::lock_guard lock(mutex_);
    tokens_[token] = name;
}

std::string LoginService::sectors(const std::string& userId) {
    std::lock_guard lock(mutex_);
    // operator[] adds an empty entry for an unknown id, so this method cannot be const.
    return sectors_[userId];
}

void LoginService::setSectors(const std::string& userId, const std::string& rows) {
    std::lock_guard lock(mutex_);
    sectors_[userId] = rows;
}

void LoginService::setAnswerSectorsWithError(bool on) {
    std::lock_guard lock(mutex_);
    sectorError_ = on;
}

int LoginService::sectorSaves() const {
    std::lock_guard lock(mutex_);
    return saves_;
}

testkit::HttpAnswer LoginService::login(const testkit::HttpRequest& req) {
    std::string userId, sessionId;
    testkit::HttpAnswer answer = loginLocked(req, userId, sessionId);
    // The session id is filled in for a success alone. loginLocked() has released mutex_ by now,
    // so the callback may call the service's own methods.
    if (!sessionId.empty() && onLogin)
        onLogin(userId, sessionId);
    return answer;
}

testkit::HttpAnswer LoginService::loginLocked(const testkit::HttpRequest& req, std::string& userId,
                                              std::string& sessionId) {
    std::lock_guard lock(mutex_);
    auto f = form(req.body);
    auto it = users_.find(f["username"]);
    if (it == users_.end())
        return ok("flag=0&status=nosuchuser&error=no%20such%20user");
    const ServiceUser& u = it->second;
    // A token field takes the place of the password even when both are sent, and the token must
    // belong to this very user. Expiry is checked after the credentials, so an expired user with a
    // wrong password is told about the password.
    if (f.count("token")) {
        auto t = tokens_.find(f["token"]);
        if (t == tokens_.end() || t->second != it->first)
            return ok("flag=0&status=wrongpassword&error=token%20refused");
    } else if (f["password"] != u.password) {
        return ok("flag=0&status=wrongpassword&error=wrong%20password");
    }
    if (u.expired)
        return ok("flag=0&status=expired&error=account%20expired");
    // One counter numbers sessions and tokens alike: a first login with remember=1 gets S1 and T2,
    // and the next login gets S3.
    const std::string sid = "S" + std::to_string(next_++);
    sessions_[sid] = u.userId;
    userId = u.userId;
    sessionId = sid;
    std::string p = "flag=1&sessionid=" + sid + "&key=" + std::string(kSessionKeyHex) +
                    "&servertime=" + (serverTime.empty() ? serverClockNow(clockShift) : serverTime) +
                    "&userid=" + encode(u.userId) + "&username=" + encode(it->first) + "&role=" + u.role +
                    "&company=Test%20Co&phone=12345&logintype=" + u.loginType + "&serverid=7";
    if (!minVersion.empty())
        p += "&minversion=" + minVersion;
    if (f["remember"] == "1") {
        const std::string token = "T" + std::to_string(next_++);
        tokens_[token] = it->first;
        p += "&token=" + token;
    }
    for (const auto& item : u.items)
        p += "&" + item;
    return ok(p);
}

testkit::HttpAnswer LoginService::sector(const testkit::HttpRequest& req) {
    std::lock_guard lock(mutex_);
    const std::string header = req.header("zelm.sessionid");
    auto s = sessions_.find(header);
    auto q = form(queryOf(req.target));
    // The session must belong to the user id in the query. A missing header reads as an empty
    // string, which is never a session id because those begin with "S".
    if (s == sessions_.end() || s->second != q["userid"])
        return ok("flag=0&error=no%20session");
    if (sectorError_)
        return {.status = 500, .body = "oops"};
    if (q["action"] == "get") {
        const std::string rows = sectors_[s->second];
        return ok(rows.empty() ? "flag=1" : "flag=1&" + rows);
    }
    if (q["action"] == "save" && req.method == "POST") {
        // The body is stored as it came, undecoded, and "get" appends the same text to "flag=1&",
        // so saved rows have to be in the form of answer items already.
        sectors_[s->second] = req.body;
        ++saves_;
        return ok("flag=1");
    }
    return ok("flag=0&error=bad%20action");
}

testkit::HttpAnswer LoginService::codeFile(const testkit::HttpRequest& req) {
    std::lock_guard lock(mutex_);
    if (!sessions_.count(req.header("zelm.sessionid")))
        return ok("flag=0&error=no%20session");
    const std::string file = form(queryOf(req.target))["file"];
    const std::string* answer = file == "securities" ? &codeFileAnswer
                                : file == "sectors"  ? &sectorFileAnswer
                                                     : nullptr;
    if (!answer)
        return ok("flag=0&error=no%20such%20file");
    if (answer->empty())
        return {.status = 404, .body = "none"};
    // These bytes go out without the prefix that marked() adds, so the string has to hold the
    // complete body the client is to read.
    return {.status = 200, .body = *answer};
}

}  // namespace testkit
