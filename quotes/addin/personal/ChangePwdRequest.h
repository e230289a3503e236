#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/contracts/ZrInterface.h"

// The change of the login password: the checks of the three fields, the
// request (format in PASSWORD.md beside this file) and the reading of the
// answer. The MD5s travel only in the body of an HTTPS POST. Qt-free; the
// request lives on the thread that pumps its window (the GUI thread).
namespace core {
class IComm;
}
namespace platform {
class MsgTarget;
}

namespace quotes::addin::personal {

inline constexpr const char* kChangePwdScript = "/AuthServer/register.aspx";

enum class TZrPwdField { None, Old, New, Confirm };

struct TZrPwdCheck {
    TZrPwdField Focus = TZrPwdField::None;  // None: the input is fine
    std::string Message;
    bool ClearNewAndConfirm = false;
};

// The checks in their order: old given, new given, new of 4 to 20
// characters, confirmation given, confirmation equal to the new password.
TZrPwdCheck CheckChangePwdInput(const std::string& AOld, const std::string& ANew, const std::string& AConfirm);

struct TZrChangePwdInput {
    std::string UserID;
    std::string LoginUserType;
    std::string Key;  // k: the local time "ddhhmmss"
    std::string OldPassword;
    std::string NewPassword;
};

// "ddhhmmss" of the machine's local time.
std::string ChangePwdKey();
// The form body: type=16, u, k, x=1, usertype, opwd and npwd (the MD5s of
// the trimmed passwords in code page 936), each value percent-encoded.
std::string BuildChangePwdBody(const TZrChangePwdInput& AInput);

// The name=value items of a marked answer (names as sent, values decoded);
// nullopt when the answer is no marked answer or an item does not decode.
std::optional<std::map<std::string, std::string>> ReadChangePwdAnswer(std::string_view ABody);

// "host", port: the login server's address ("host[:port]", "http(s)://
// host[:port]/..."), its port 443 unless written. False for an empty host
// or a port that is no number in 1..65535.
bool SplitLoginServer(const std::string& AAddress, std::string& AHost, std::int32_t& APort);

// One change of password in flight at a time.
class TZrChangePwdRequest {
public:
    // AOk false: AError says why (never the address or the body). Otherwise
    // AAnswer holds the answer's items.
    using TOnAnswer =
        std::function<void(bool AOk, const std::map<std::string, std::string>& AAnswer, const std::string& AError)>;

    explicit TZrChangePwdRequest(ZrPtr<core::IComm> AComm);
    ~TZrChangePwdRequest();
    TZrChangePwdRequest(const TZrChangePwdRequest&) = delete;
    TZrChangePwdRequest& operator=(const TZrChangePwdRequest&) = delete;

    // Posts the body over HTTPS to the login server; the answer comes
    // through OnAnswer on the window's thread. False (OnAnswer not called)
    // when the address does not read or nothing can send.
    bool Send(const std::string& ALoginServer, const std::string& ABody, std::string& AError);
    bool Pending() const { return FRequestID != 0; }

    TOnAnswer OnAnswer;
    std::int32_t TimeoutSeconds = 15;
    platform::MsgTarget& Window() { return *FWindow; }

private:
    struct Context;
    void Done(std::uint64_t ASerial, bool AOk, const std::string& ABody, const std::string& AError);

    std::unique_ptr<platform::MsgTarget> FWindow;
    ZrPtr<core::IComm> FComm;
    std::string FHost;  // of the request in flight
    std::uint32_t FRequestID = 0;
    std::uint64_t FSerial = 0;
};

}  // namespace quotes::addin::personal
