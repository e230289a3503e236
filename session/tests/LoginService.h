#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "testkit/HttpServer.h"

// A loopback login and user-sector service speaking the formats of
// session/PROTOCOL.md. It never links the session library: answers are built
// from literal text here.
namespace sessiontest {

struct ServiceUser {
    std::string password;
    std::string userId;
    std::string role = "S2";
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
    // The server time every login answer carries.
    std::string serverTime = "20260115093000";
    std::string minVersion;
    // The whole answer body of the code file (literal bytes); a 404 when empty.
    std::string codeFileAnswer;

    static std::string marked(const std::string& payload);

private:
    testkit::HttpAnswer login(const testkit::HttpRequest& req);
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

}  // namespace sessiontest
