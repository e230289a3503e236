#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "testkit/HttpServer.h"

// A loopback login and user-sector service speaking the formats of
// session/PROTOCOL.md. It never links the session library: answers are built
// from literal text here.
namespace testkit {

struct ServiceUser {
    std::string password;
    std::string userId;
    std::string role = "S2";
    std::string loginType = "5";  // digits
    bool expired = false;
    // Raw answer items added to a successful login, e.g. "right=F_BASE,20200101,20991231".
    std::vector<std::string> items;
    std::string sectors;  // the stored sector rows
};

class LoginService {
public:
    explicit LoginService(testkit::HttpServer& server);

    void addUser(const std::string& name, ServiceUser user);
    // A token for the automatic login of that user.
    void addToken(const std::string& token, const std::string& name);
    // Sector rows the service holds for a user id (as saved or set).
    std::string sectors(const std::string& userId);
    void setSectors(const std::string& userId, const std::string& rows);
    void setAnswerSectorsWithError(bool on);
    int sectorSaves() const;
    // The server time every login answer carries; empty: the machine's
    // clock on the servers' clock (UTC+8) at each login.
    std::string serverTime = "20260115093000";
    // What the machine's clock is moved by for an empty serverTime (a
    // market whose clock runs apart from the wall clock).
    std::chrono::system_clock::duration clockShift{};
    std::string minVersion;
    // The whole answer bodies of the code file (file=securities) and of the
    // system sectors (file=sectors), literal bytes; a 404 when empty.
    std::string codeFileAnswer;
    std::string sectorFileAnswer;
    // Told of every successful login (user id, session id), outside the
    // service's lock; set it before the server starts.
    std::function<void(const std::string& userId, const std::string& sessionId)> onLogin;

    // The session key every login hands out (hex), which the services that
    // encipher their answers use.
    static constexpr const char* kSessionKeyHex = "000102030405060708090A0B0C0D0E0F";
    static std::array<std::uint8_t, 16> sessionKey();

    static std::string marked(const std::string& payload);
    // One answer item whose value is a row: the fields joined by ",", a ","
    // or "%" inside a field written "%2C" or "%25", the whole percent-encoded.
    static std::string item(std::string_view name, const std::vector<std::string>& fields);

private:
    testkit::HttpAnswer login(const testkit::HttpRequest& req);
    // The login under the lock; a success names its user and session.
    testkit::HttpAnswer loginLocked(const testkit::HttpRequest& req, std::string& userId, std::string& sessionId);
    testkit::HttpAnswer sector(const testkit::HttpRequest& req);
    testkit::HttpAnswer codeFile(const testkit::HttpRequest& req);

    testkit::HttpServer& server_;
    mutable std::mutex mutex_;
    std::map<std::string, ServiceUser> users_;     // by name
    std::map<std::string, std::string> tokens_;    // token -> name
    std::map<std::string, std::string> sessions_;  // session id -> user id
    std::map<std::string, std::string> sectors_;   // user id -> rows
    bool sectorError_ = false;
    int saves_ = 0;
    int next_ = 1;
};

}  // namespace testkit
