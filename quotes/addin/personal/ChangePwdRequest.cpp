#include "quotes/addin/personal/ChangePwdRequest.h"

#include <cstring>
#include <ctime>

#include "core/des/uZrEncrypt.h"
#include "core/functions/uZrFunctions.h"
#include "core/http/UHttpCommIntf.h"
#include "platform/msgwin/MsgTarget.h"
#include "platform/text/Text.h"

namespace quotes::addin::personal {

namespace text = platform::text;

TZrPwdCheck CheckChangePwdInput(const std::string& AOld, const std::string& ANew, const std::string& AConfirm) {
    if (AOld.empty())
        return {TZrPwdField::Old, "请输入原密码。", false};
    if (ANew.empty())
        return {TZrPwdField::New, "请输入新密码。", false};
    const std::size_t length = text::utf16Length(ANew);
    if (length < 4 || length > 20)
        return {TZrPwdField::New, "密码长度应在4～20为字符之间。", false};
    if (AConfirm.empty())
        return {TZrPwdField::Confirm, "请输入确认密码。", false};
    if (AConfirm != ANew)
        return {TZrPwdField::New, "新密码与确认密码不符，请重新输入。", true};
    return {};
}

std::string ChangePwdKey() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[16];
    std::strftime(buf, sizeof buf, "%d%H%M%S", &local);
    return buf;
}

std::string BuildChangePwdBody(const TZrChangePwdInput& AInput) {
    auto md5 = [](const std::string& APassword) {
        return core::TZrEncrypt::MD5Encode(text::utf8ToCp936(text::trim(APassword)));
    };
    auto item = [](const char* AName, const std::string& AValue) {
        return std::string(AName) + "=" + core::TZrEncrypt::HTTPEncode(AValue);
    };
    return item("type", "16") + "&" + item("u", AInput.UserID) + "&" + item("k", AInput.Key) + "&" + item("x", "1") +
           "&" + item("usertype", AInput.LoginUserType) + "&" + item("opwd", md5(AInput.OldPassword)) + "&" +
           item("npwd", md5(AInput.NewPassword));
}

std::optional<std::map<std::string, std::string>> ReadChangePwdAnswer(std::string_view ABody) {
    const std::int32_t at = core::TZrFunctions::FindMSPosition(ABody);
    if (at <= 0 || ABody.size() - static_cast<std::size_t>(at) < 4)
        return std::nullopt;
    std::int32_t n = 0;
    std::memcpy(&n, ABody.data() + at, 4);
    if (n < 0 || static_cast<std::size_t>(n) > ABody.size() - static_cast<std::size_t>(at) - 4)
        return std::nullopt;
    const std::string_view payload = ABody.substr(static_cast<std::size_t>(at) + 4, static_cast<std::size_t>(n));
    std::map<std::string, std::string> items;
    std::size_t start = 0;
    while (start <= payload.size() && !payload.empty()) {
        std::size_t end = payload.find('&', start);
        if (end == std::string_view::npos)
            end = payload.size();
        const std::string_view pair = payload.substr(start, end - start);
        const std::size_t eq = pair.find('=');
        if (eq == std::string_view::npos || eq == 0)
            return std::nullopt;
        try {
            items[std::string(pair.substr(0, eq))] = core::TZrEncrypt::HTTPDecode(pair.substr(eq + 1));
        } catch (const std::exception&) {
            return std::nullopt;
        }
        start = end + 1;
    }
    return items;
}

bool SplitLoginServer(const std::string& AAddress, std::string& AHost, std::int32_t& APort) {
    std::string_view rest = text::trim(AAddress);
    for (std::string_view scheme : {"https://", "http://"})
        if (rest.size() >= scheme.size() && text::asciiEqualNoCase(rest.substr(0, scheme.size()), scheme)) {
            rest.remove_prefix(scheme.size());
            break;
        }
    rest = rest.substr(0, rest.find('/'));
    APort = 443;
    const std::size_t colon = rest.rfind(':');
    if (colon != std::string_view::npos) {
        const std::optional<std::int32_t> port = text::parseInt32(rest.substr(colon + 1));
        if (!port || *port < 1 || *port > 65535)
            return false;
        APort = *port;
        rest = rest.substr(0, colon);
    }
    AHost = std::string(rest);
    return !AHost.empty();
}

// What travels with the request to the worker and back: the window's weak
// address and the serial of the request. Freed by the completion callback.
struct TZrChangePwdRequest::Context {
    platform::MsgTarget::Handle window;
    TZrChangePwdRequest* owner;  // touched only by messages `window` runs
    std::uint64_t serial;
};

TZrChangePwdRequest::TZrChangePwdRequest(ZrPtr<core::IComm> AComm)
    : FWindow(std::make_unique<platform::MsgTarget>()), FComm(std::move(AComm)) {}

TZrChangePwdRequest::~TZrChangePwdRequest() {
    // The window goes first: a late answer finds it gone.
    FWindow.reset();
    if (FRequestID != 0 && FComm && FComm->IsJobBlocked(FRequestID))
        FComm->Abort(FRequestID);
}

bool TZrChangePwdRequest::Send(const std::string& ALoginServer, const std::string& ABody, std::string& AError) {
    std::string host;
    std::int32_t port = 0;
    if (!SplitLoginServer(ALoginServer, host, port)) {
        AError = "the login server's address does not read";
        return false;
    }
    if (!FComm) {
        AError = "there is no communication object";
        return false;
    }
    if (FRequestID != 0 && FComm->IsJobBlocked(FRequestID))
        FComm->Abort(FRequestID);
    FHost = host;
    auto* ctx = new Context{FWindow->handle(), this, ++FSerial};
    auto callback = [](bool AOk, void* AUser, std::unique_ptr<std::string>& AStream, bool&, const std::string& AErr,
                       const std::string&) {
        std::unique_ptr<Context> c(static_cast<Context*>(AUser));
        std::string body = AStream ? *AStream : std::string();
        c->window.post(platform::Message(
            [o = c->owner, s = c->serial, AOk, body = std::move(body), err = AErr] { o->Done(s, AOk, body, err); }));
    };
    FRequestID =
        FComm->ExecuteByPostAsync(host, port, kChangePwdScript, TimeoutSeconds, ctx, ABody, callback, {}, {}, true);
    if (FRequestID == 0) {
        delete ctx;
        AError = "the request could not be sent";
        return false;
    }
    return true;
}

void TZrChangePwdRequest::Done(std::uint64_t ASerial, bool AOk, const std::string& ABody, const std::string& AError) {
    if (ASerial != FSerial)
        return;
    FRequestID = 0;
    std::map<std::string, std::string> answer;
    std::string error;
    if (!AOk) {
        // The transport's own text, unless it names where the request went.
        const bool namesAddress = (!FHost.empty() && AError.find(FHost) != std::string::npos) ||
                                  AError.find(kChangePwdScript) != std::string::npos;
        error = AError.empty() || namesAddress ? std::string("the request failed") : AError;
    } else if (auto items = ReadChangePwdAnswer(ABody)) {
        answer = std::move(*items);
    } else {
        AOk = false;
        error = "the server's answer does not read";
    }
    if (OnAnswer)
        OnAnswer(AOk, answer, error);
}

}  // namespace quotes::addin::personal
