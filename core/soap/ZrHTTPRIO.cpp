#include "core/soap/ZrHTTPRIO.h"

#include <span>

#include "core/contracts/ICache.h"
#include "core/contracts/IConfiguration.h"
#include "core/contracts/IContext.h"
#include "core/contracts/IPublisher.h"
#include "core/contracts/ISession.h"
#include "core/http/SessionHeader.h"
#include "core/http/UHttpCommIntf.h"
#include "core/xml/XmlHelpers.h"
#include "outside/tools/Tools.h"

namespace core {
namespace {

std::string_view localName(const char* name) {
    std::string_view n(name);
    const auto colon = n.find(':');
    return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

pugi::xml_node childByLocalName(pugi::xml_node parent, std::string_view name) {
    for (pugi::xml_node c : parent.children())
        if (c.type() == pugi::node_element && localName(c.name()) == name)
            return c;
    return {};
}

std::string childText(pugi::xml_node parent, std::string_view name) {
    return childByLocalName(parent, name).text().get();
}

}  // namespace

std::unique_ptr<TZrHTTPRIO> TZrHTTPRIO::CreateEx(const std::string& ASessionID) {
    std::unique_ptr<TZrHTTPRIO> rio(new TZrHTTPRIO());
    rio->FZelmSessionID = ASessionID;
    return rio;
}

std::unique_ptr<TZrHTTPRIO> TZrHTTPRIO::CreateSecure(const std::string& ASessionID, const std::string& AFuncID,
                                                     const std::string& AModuleID, const TKey128& AKey) {
    std::unique_ptr<TZrHTTPRIO> rio(new TZrHTTPRIO());
    rio->FIsSecured = true;
    rio->FZelmSessionID = ASessionID;
    rio->FuncID = AFuncID;
    rio->ModuleID = AModuleID;
    rio->FKey = AKey;
    return rio;
}

std::vector<std::string> TZrHTTPRIO::HeaderLines() const {
    std::vector<std::string> lines;
    if (std::string session = SessionHeaderLine(FZelmSessionID); !session.empty())
        lines.push_back(std::move(session));
    // A module id with a line break would add a header of its own.
    if (ModuleID.find_first_of("\r\n") == std::string::npos)
        lines.push_back("mid: " + ModuleID);
    return lines;
}

std::string TZrHTTPRIO::Envelope(const std::string& bodyXml) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><soap:Body>" +
           bodyXml + "</soap:Body></soap:Envelope>";
}

void TZrHTTPRIO::DoBeforeExecute(std::string&) {}

void TZrHTTPRIO::DoAfterExecute(std::string& response) {
    if (!FIsSecured)
        return;
    std::string deciphered;
    std::string unzipped;
    if (!tools::RijndaelDecodeStreamWithKey(response, deciphered, std::span<const std::uint8_t, 16>(FKey.Bytes)))
        throw ESOAPError("secured answer could not be deciphered");
    std::string why;
    if (!tools::UnZipToStream(deciphered, unzipped, &why, HttpSettings.maxAnswerBytes))
        throw ESOAPError("secured answer could not be unzipped: " + why);
    response = std::move(unzipped);
}

pugi::xml_node TZrHTTPRIO::Call(const std::string& soapAction, const std::string& bodyXml, pugi::xml_document& answer) {
    std::string request = Envelope(bodyXml);
    DoBeforeExecute(request);

    platform::http::Request req;
    req.method = "POST";
    req.url = URL;
    req.body = std::move(request);
    req.headerLines = {"Content-Type: text/xml; charset=\"utf-8\"", "SOAPAction: \"" + soapAction + "\""};
    req.ownHostHeaderLines = HeaderLines();
    ApplyHttpSettings(HttpSettings, req);
    req.proxy = Proxy;
    req.connectTimeout = ConnectTimeout.value_or(Timeout);
    req.idleTimeout = Timeout;
    req.totalTimeout = Timeout;
    req.maxRedirects = 5;
    const platform::http::Response resp = platform::http::perform(req);
    if (!resp.completed())
        throw ESOAPError(resp.errorText);

    std::string body = resp.body;
    // A fault comes back with status 500; other error statuses carry no SOAP.
    if (resp.status != 200 && resp.status != 500)
        throw ESOAPError("HTTP Error:" + std::to_string(resp.status));
    DoAfterExecute(body);

    answer.reset();
    if (!core::loadXmlText(answer, body))
        throw ESOAPError("answer is not XML");
    const pugi::xml_node envelope = answer.document_element();
    if (localName(envelope.name()) != "Envelope")
        throw ESOAPError("answer is not a SOAP envelope");
    const pugi::xml_node soapBody = childByLocalName(envelope, "Body");
    pugi::xml_node first;
    for (pugi::xml_node c : soapBody.children())
        if (c.type() == pugi::node_element) {
            first = c;
            break;
        }
    if (first && localName(first.name()) == "Fault")
        throw ESOAPFault(childText(first, "faultcode"), childText(first, "faultstring"));
    if (resp.status != 200)
        throw ESOAPError("HTTP Error:" + std::to_string(resp.status));
    if (!first)
        throw ESOAPError("SOAP body is empty");
    return first;
}

std::unique_ptr<TZrHTTPRIO> TZrHTTPRIOHelper::CreateHTTPRIO(IZrContext* AContext, const TZrDataReq* ADataReq,
                                                            bool AIsSecure) {
    ZrPtr<IZrSession> session = AContext ? AContext->GetSession() : nullptr;
    ZrPtr<IZrConfiguration> config = AContext ? AContext->GetConfiguration() : nullptr;
    TZrProxySetting proxy;
    if (config)
        proxy = config->GetProxySetting();
    return CreateHTTPRIO(session.get(), config ? &proxy : nullptr,
                         AContext ? SharedHttpSettings(AContext->GetCache().get()) : THttpSettings{}, ADataReq,
                         AIsSecure);
}

std::unique_ptr<TZrHTTPRIO> TZrHTTPRIOHelper::CreateHTTPRIO(IZrSession* ASession, const TZrProxySetting* AProxy,
                                                            THttpSettings ASettings, const TZrDataReq* ADataReq,
                                                            bool AIsSecure) {
    const std::string sessionId = ASession ? ASession->GetSessionID() : std::string();
    std::unique_ptr<TZrHTTPRIO> rio = AIsSecure && ASession
                                          ? TZrHTTPRIO::CreateSecure(sessionId, "", ADataReq->FMid, ASession->GetKey())
                                          : TZrHTTPRIO::CreateEx(sessionId);
    if (ASession)
        rio->URL = ASession->GetQualifiedServerByAlias(ADataReq->FServerAlias) + ADataReq->FAction;
    rio->HttpSettings = std::move(ASettings);
    if (AProxy && AProxy->FEnabled) {
        const TZrProxySetting& p = *AProxy;
        using platform::http::ProxyKind;
        rio->Proxy.kind = p.FProxyType == ptSockIV  ? ProxyKind::Socks4
                          : p.FProxyType == ptSockV ? ProxyKind::Socks5
                                                    : ProxyKind::Http;
        rio->Proxy.host = p.FProxyServerAddress;
        rio->Proxy.port = p.FProxyServerPort;
        rio->Proxy.user = p.FDomain.empty() ? p.FUserName : p.FDomain + "\\" + p.FUserName;
        rio->Proxy.password = p.FPassword;
    }
    return rio;
}

}  // namespace core
