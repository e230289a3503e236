#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/auth/ZrAuthImpl.h"
#include "core/http/WininetConnection.h"
#include "session/ZrSessionObjects.h"

// The login and user-sector web services as the session library calls them
// (formats in PROTOCOL.md). Requests go through core's request object, with
// the program's host policy and CA file; https is always verified.
namespace session {

inline constexpr const char* kLoginAction = "/AuthServer/login.aspx?";
inline constexpr const char* kUserSectorAction = "/UserSectorServer/UserSector.aspx?";
inline constexpr const char* kCodeFileAction = "/AuthServer/CodeFile.aspx?";
inline constexpr const char* kSessionIni = "Session.ini";
// The answer cap of the session's services unless Session.ini sets one
// ([Login] MaxAnswerKB).
inline constexpr std::size_t kMaxSessionAnswerBytes = std::size_t{8} << 20;

struct TZrSessionSettings {
    // Alias of the login server in Servers.
    std::string LoginServerAlias = "AuthServer";
    // Alias of the user-sector service; the login server when the list lacks it.
    std::string UserSectorServerAlias = "UserSectorServer";
    // Alias of the code-file service; the login server when the list lacks it.
    std::string CodeFileServerAlias = "CodeFileServer";
    // The servers known before login (the login answer brings the rest).
    std::vector<TZrServerItem> Servers;
    // Seconds a request may take, for each step and in all (core keeps it
    // within 1..30).
    std::int32_t TimeoutSeconds = 15;
    // Own hosts, authorities to trust (empty: the system's) and the answer
    // cap: login, sector and code-file answers are small.
    core::THttpSettings Http{nullptr, "", kMaxSessionAnswerBytes};
    // The terminal's own version, sent at login and compared with the
    // answer's minimum version.
    std::string LocalVersion = "1.0.0";
    // The update path segment the updater puts into its URLs.
    std::string RunimagePath;

    // Reads Session.ini from etc (the user's copy first); missing keys keep
    // the defaults above.
    static TZrSessionSettings Load();
    const TZrServerItem* Server(const std::string& AAlias) const;
};

struct TZrLoginRequest {
    std::string UserName;
    // The password, or empty when a remembered token stands for it.
    std::string Password;
    std::string Token;
    // Ask the service for a token for the next automatic login.
    bool Remember = false;
};

struct TZrLoginOutcome {
    TZrLoginStatus Status = lsFailed;
    // Why the login failed, for the user (never holds the password).
    std::string Message;
    TZrLoginResult Result;
    // Address the login connected to.
    std::string LoginServer;
};

// Posts the login and reads the answer. Never throws.
TZrLoginOutcome RunLogin(const TZrSessionSettings& ASettings, const TZrLoginRequest& ARequest);

// Reads a login answer body (exposed for tests and the fuzz replay).
TZrLoginOutcome ReadLoginAnswer(const std::string& ABody);

// One request to a server address ("host[:port]" or an http(s) URL base).
// False with AError set on failure. The session header line
// (core::SessionHeaderLine) goes to own hosts only.
bool PostTo(const std::string& AAddress, const std::string& AScript, const std::string& ABody,
            const TZrSessionSettings& ASettings, const std::string& ASessionHeader, std::string& AAnswer,
            std::string& AError);
bool GetFrom(const std::string& AAddress, const std::string& AScript, const TZrSessionSettings& ASettings,
             const std::string& ASessionHeader, std::string& AAnswer, std::string& AError);

// Compares dotted versions numerically ("1.10" > "1.9"); <0, 0, >0.
int CompareVersions(const std::string& A, const std::string& B);

}  // namespace session
