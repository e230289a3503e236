#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "core/contracts/ZrExceptions.h"
#include "core/contracts/ZrTypes.h"
#include "core/http/WininetConnection.h"
#include "platform/http/Http.h"

class IZrContext;
class IZrSession;
struct TZrDataReq;
struct TZrProxySetting;

// Calls of the news and data-broker SOAP services: small document/literal
// envelopes of our own over platform/http. Every call carries the session id
// and the module id as headers (to the system's own hosts only). A secured
// object deciphers (session key) and unzips each answer before reading it,
// with the tools library's stream format (SecuredAnswers.md); an answer that
// does not decipher is rejected, never read as plain.
namespace core {

// A failed call: no answer, an unreadable answer, an error status.
class ZR_EXPORTED_EXCEPTION ESOAPError : public Exception {
public:
    using Exception::Exception;
};

// The service answered with a SOAP fault.
class ZR_EXPORTED_EXCEPTION ESOAPFault : public ESOAPError {
public:
    ESOAPFault(std::string code, std::string text)
        : ESOAPError(text), FaultCode(std::move(code)), FaultString(std::move(text)) {}
    std::string FaultCode;
    std::string FaultString;
};

class TZrHTTPRIO {
public:
    static std::unique_ptr<TZrHTTPRIO> CreateEx(const std::string& ASessionID);
    static std::unique_ptr<TZrHTTPRIO> CreateSecure(const std::string& ASessionID, const std::string& AFuncID,
                                                    const std::string& AModuleID, const TKey128& AKey);
    virtual ~TZrHTTPRIO() = default;

    bool IsSecured() const { return FIsSecured; }
    const std::string& ZelmSessionID() const { return FZelmSessionID; }
    std::string FuncID;
    std::string ModuleID;

    // The transport's settings. Timeout bounds each step and the whole call,
    // and the connection too unless ConnectTimeout is set; HttpSettings'
    // answer cap bounds the answer as sent and as unzipped.
    std::string URL;
    platform::http::ProxySettings Proxy;  // System unless set
    THttpSettings HttpSettings;
    std::chrono::milliseconds Timeout{30000};
    std::optional<std::chrono::milliseconds> ConnectTimeout;

    // Calls one operation: `bodyXml` is the request element (document/
    // literal); returns the answer's element under the SOAP body, which
    // lives in `answer`. Throws ESOAPFault for a fault, ESOAPError otherwise.
    pugi::xml_node Call(const std::string& soapAction, const std::string& bodyXml, pugi::xml_document& answer);

    // The header lines every call carries.
    std::vector<std::string> HeaderLines() const;
    // The envelope sent for a request element.
    static std::string Envelope(const std::string& bodyXml);

protected:
    TZrHTTPRIO() = default;
    // Run on a request before it is sent: nothing (requests go plain).
    virtual void DoBeforeExecute(std::string& request);
    // Run on an answer before it is read: a secured object turns it into
    // plain SOAP or throws ESOAPError.
    virtual void DoAfterExecute(std::string& response);

private:
    bool FIsSecured = false;
    std::string FZelmSessionID;
    TKey128 FKey;
};

class TZrHTTPRIOHelper {
public:
    // An object for the data request: URL = the session's address of the
    // request's server alias + its action, the session's id (and key when
    // secure), the module id, and the user's proxy settings.
    static std::unique_ptr<TZrHTTPRIO> CreateHTTPRIO(IZrContext* AContext, const TZrDataReq* ADataReq, bool AIsSecure);
    // The same from the parts the context hands out.
    static std::unique_ptr<TZrHTTPRIO> CreateHTTPRIO(IZrSession* ASession, const TZrProxySetting* AProxy,
                                                     THttpSettings ASettings, const TZrDataReq* ADataReq,
                                                     bool AIsSecure);
};

}  // namespace core
