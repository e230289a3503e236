#include "core/soap/ZrHTTPRIO.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <cstring>

#include "core/contracts/ICache.h"
#include "core/contracts/IConfiguration.h"
#include "core/contracts/IContext.h"
#include "core/contracts/IPublisher.h"
#include "core/contracts/ISession.h"
#include "core/http/HostPolicy.h"
#include "core/http/UHttpCommIntf.h"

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

bool RijndaelDecodeStreamWithKey(std::string_view in, const TKey128& key, std::string& out) {
    if (in.size() < 32 || in.size() % 16 != 0)
        return false;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx)
        return false;
    const auto* iv = reinterpret_cast<const unsigned char*>(in.data());
    if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.Bytes, iv) != 1)
        return false;
    std::string plain(in.size(), '\0');
    int n1 = 0, n2 = 0;
    if (EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &n1,
                          reinterpret_cast<const unsigned char*>(in.data() + 16),
                          static_cast<int>(in.size() - 16)) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()) + n1, &n2) != 1)
        return false;
    plain.resize(static_cast<std::size_t>(n1 + n2));
    out = std::move(plain);
    return true;
}

bool UnZipStream(std::string_view in, std::string& out) {
    z_stream z{};
    if (inflateInit2(&z, 32 + MAX_WBITS) != Z_OK)  // zlib or gzip header
        return false;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    std::string result;
    char buf[16384];
    int rc;
    do {
        z.next_out = reinterpret_cast<Bytef*>(buf);
        z.avail_out = sizeof buf;
        rc = inflate(&z, Z_NO_FLUSH);
        result.append(buf, sizeof buf - z.avail_out);
    } while (rc == Z_OK);
    inflateEnd(&z);
    if (rc != Z_STREAM_END)
        return false;
    out = std::move(result);
    return true;
}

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
    return {"zelm.sessionid: " + FZelmSessionID, "mid: " + ModuleID};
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
    if (!Decipher || !Decipher(response, FKey, deciphered))
        throw ESOAPError("secured answer could not be deciphered");
    if (!UnZipStream(deciphered, unzipped))
        throw ESOAPError("secured answer could not be unzipped");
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
    if (auto policy = HttpSettings.hostPolicy)
        req.isOwnHost = [policy](std::string_view host) { return policy->IsOwnHost(host); };
    req.caFile = HttpSettings.caFile;
    req.proxy = Proxy;
    req.connectTimeout = Timeout;
    req.idleTimeout = Timeout;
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
    if (!answer.load_buffer(body.data(), body.size()))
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
