/*
 * Drives the SOAP client against HTTP servers run inside the test process, so requests, answers
 * and errors travel over real sockets. The fixture registers a plain, a fault and a secured
 * answer. Each test builds a client, points its URL at one of these paths and checks the parsed
 * result, the exception or the request the server recorded. Session headers depend on the host
 * policy set on the client, so tests that look for them set it first. Secured answers are made
 * here by zipping and then enciphering.
 */
#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <zlib.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "core/contracts/IConfiguration.h"
#include "core/contracts/IPublisher.h"
#include "core/contracts/ISession.h"
#include "core/contracts/tests/ContractFakes.h"
#include "core/http/HostPolicy.h"
#include "core/soap/ZrHTTPRIO.h"
#include "platform/http/tests/RawHttpServer.h"
#include "testkit/HttpServer.h"

using namespace core;

namespace {

// The Chinese text lets the tests notice an answer that is decoded with the wrong character set.
const char* const kAnswer =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
    "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
    "<GetNewsResponse xmlns=\"http://news.example/\"><GetNewsResult>头条</GetNewsResult></GetNewsResponse>"
    "</soap:Body></soap:Envelope>";

const char* const kFault =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
    "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
    "<faultcode>soap:Server</faultcode><faultstring>no such news</faultstring>"
    "</soap:Fault></soap:Body></soap:Envelope>";

// The bytes run from 0xA0 to 0xAF, so every byte of the key differs from the others.
TKey128 testKey() {
    TKey128 k;
    for (int i = 0; i < 16; ++i)
        k.Bytes[i] = static_cast<std::uint8_t>(0xA0 + i);
    return k;
}

// The server side of a secured answer: zlib, then AES-128-CBC with a leading IV.
std::string secure(const std::string& plain, const TKey128& key) {
    // compressBound gives the worst-case size for the buffer. compress2 then lowers zlen to the
    // bytes really written, and the resize cuts off the unused tail, which would otherwise be
    // enciphered too.
    uLongf zlen = compressBound(static_cast<uLong>(plain.size()));
    std::string z(zlen, '\0');
    compress2(reinterpret_cast<Bytef*>(z.data()), &zlen, reinterpret_cast<const Bytef*>(plain.data()),
              static_cast<uLong>(plain.size()), 6);
    z.resize(zlen);
    const std::string iv = "0123456789abcdef";
    // CBC padding adds 1 to 16 bytes, so 32 spare bytes are enough for any input length.
    std::string out(z.size() + 32, '\0');
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int n1 = 0, n2 = 0;
    EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, key.Bytes, reinterpret_cast<const unsigned char*>(iv.data()));
    EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &n1,
                      reinterpret_cast<const unsigned char*>(z.data()), static_cast<int>(z.size()));
    // The last block, with its padding, goes right behind the n1 bytes already written. The final
    // length is therefore n1 + n2.
    EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + n1, &n2);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(static_cast<std::size_t>(n1 + n2));
    // The 16 IV bytes go in front unenciphered, because the reader needs them before it can
    // decipher the first block.
    return iv + out;
}

testkit::HttpAnswer ans(int status, std::string body) {
    return testkit::httpAnswer(status, std::move(body), "text/xml; charset=utf-8");
}

struct SoapRioFixture : ::testing::Test {
    testkit::HttpServer server;
    std::shared_ptr<THostPolicy> policy = std::make_shared<THostPolicy>();
    void SetUp() override {
        server.on("POST", "/news.asmx", [](const testkit::HttpRequest&) { return ans(200, kAnswer); });
        server.answer("POST", "/fault.asmx", ans(500, kFault));
        server.answer("POST", "/secure.asmx", ans(200, secure(kAnswer, testKey())));
        server.start();
        // Lists the loopback address as one of the system's own hosts. This has an effect just for
        // clients that are given this policy.
        policy->SetHosts({"127.0.0.1"});
    }
};

}  // namespace

TEST_F(SoapRioFixture, CallCarriesSessionAndModuleHeaders) {
    auto rio = TZrHTTPRIO::CreateEx("SID1");
    rio->URL = server.url("/news.asmx");
    rio->HttpSettings.hostPolicy = policy;
    pugi::xml_document answer;
    const pugi::xml_node result = rio->Call("http://news.example/GetNews",
                                            "<GetNews xmlns=\"http://news.example/\"><id>7</id></GetNews>", answer);
    EXPECT_STREQ(result.name(), "GetNewsResponse");
    EXPECT_STREQ(result.child("GetNewsResult").text().get(), "头条");

    // The fixture makes a new server for each test, so entry 0 is the call made above.
    const testkit::HttpRequest q = server.requests().at(0);
    EXPECT_EQ(q.header("zelm.sessionid"), "SID1");
    EXPECT_EQ(q.header("SOAPAction"), "\"http://news.example/GetNews\"");
    EXPECT_NE(q.header("Content-Type").find("utf-8"), std::string::npos);
    EXPECT_EQ(q.body, TZrHTTPRIO::Envelope("<GetNews xmlns=\"http://news.example/\"><id>7</id></GetNews>"));

    // The module id line goes out even when empty.
    httptest::RawHttpServer raw("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(std::strlen(kAnswer)) +
                                "\r\n\r\n" + kAnswer);
    // The same client is reused, with its ModuleID still unset. The raw server keeps the request
    // head as text, which shows the empty header line exactly as it was sent.
    rio->URL = raw.url("/raw");
    rio->Call("a", "<x/>", answer);
    const std::string head = raw.requests().at(0).head;
    EXPECT_NE(head.find("\r\nzelm.sessionid: SID1\r\n"), std::string::npos);
    EXPECT_NE(head.find("\r\nmid:\r\n"), std::string::npos) << head;

    // Ids with a line break are not sent: they would add headers of their own.
    auto broken = TZrHTTPRIO::CreateEx("S\r\nX-Evil: 1");
    broken->ModuleID = "M\nX-Other: 2";
    broken->URL = server.url("/news.asmx");
    broken->HttpSettings.hostPolicy = policy;
    // The call itself must succeed: a bad id costs its header, not the request.
    broken->Call("a", "<x/>", answer);
    const testkit::HttpRequest sent = server.requests().back();
    for (const char* name : {"X-Evil", "X-Other", "zelm.sessionid", "mid"})
        EXPECT_FALSE(sent.hasHeader(name)) << name;
}

TEST_F(SoapRioFixture, FaultsAndErrorsAreRaised) {
    // No host policy is set on this client, and the header check at the end of the test relies on
    // that.
    auto rio = TZrHTTPRIO::CreateEx("SID1");
    pugi::xml_document answer;
    rio->URL = server.url("/fault.asmx");
    try {
        rio->Call("a", "<x/>", answer);
        // Reached when the call returns without throwing, which must fail the test.
        FAIL();
    } catch (const ESOAPFault& f) {
        EXPECT_EQ(f.FaultCode, "soap:Server");
        EXPECT_EQ(f.FaultString, "no such news");
    }
    // The fixture registers nothing under this path. The call must end in the general error, with
    // no fault to read.
    rio->URL = server.url("/missing.asmx");
    EXPECT_THROW(rio->Call("a", "<x/>", answer), ESOAPError);
    // Session headers go to the system's own hosts only.
    EXPECT_FALSE(server.requests().at(0).hasHeader("zelm.sessionid"));
}

TEST_F(SoapRioFixture, AConnectionLimitDoesNotBoundTheWholeCall) {
    // The server takes longer to answer than the connection may take.
    server.on("POST", "/slow.asmx", [](const testkit::HttpRequest&) {
        // 600 ms lies between the two limits used below, 300 ms and 5000 ms, so the outcome shows
        // which limit was applied to the wait for the answer.
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        return ans(200, kAnswer);
    });
    auto rio = TZrHTTPRIO::CreateEx("SID1");
    rio->URL = server.url("/slow.asmx");
    rio->ConnectTimeout = std::chrono::milliseconds(300);
    rio->Timeout = std::chrono::milliseconds(5000);
    pugi::xml_document answer;
    EXPECT_EQ(std::string(rio->Call("a", "<x/>", answer).child_value("GetNewsResult")), "头条");
    // The whole call still has its limit.
    rio->Timeout = std::chrono::milliseconds(300);
    // The limits are now swapped. The answer still takes 600 ms, so the 300 ms for the whole call
    // runs out although connecting may take 5000 ms.
    rio->ConnectTimeout = std::chrono::milliseconds(5000);
    EXPECT_THROW(rio->Call("a", "<x/>", answer), ESOAPError);
}

TEST_F(SoapRioFixture, SecuredAnswersMustDecipher) {
    auto rio = TZrHTTPRIO::CreateSecure("SID1", "", "M7", testKey());
    rio->URL = server.url("/secure.asmx");
    pugi::xml_document answer;
    EXPECT_STREQ(rio->Call("a", "<x/>", answer).child("GetNewsResult").text().get(), "头条");

    // A plain answer to a secured object is refused, not read as plain.
    rio->URL = server.url("/news.asmx");
    EXPECT_THROW(rio->Call("a", "<x/>", answer), ESOAPError);
    TKey128 wrong = testKey();
    // Flips one bit, turning the first byte from 0xA0 into 0xA1. A key that is almost right must
    // fail like any other wrong key.
    wrong.Bytes[0] ^= 1;
    auto other = TZrHTTPRIO::CreateSecure("SID1", "", "M7", wrong);
    other->URL = server.url("/secure.asmx");
    EXPECT_THROW(other->Call("a", "<x/>", answer), ESOAPError);

    // A few KiB that unzip past the answer cap are refused, not unpacked.
    server.answer("POST", "/inflating.asmx", ans(200, secure(kAnswer + std::string(4 << 20, ' '), testKey())));
    // The body is the valid answer followed by 4 MiB of spaces. White space after the root element
    // is legal XML, so the refusal has to come from the size and not from the parser.
    rio->URL = server.url("/inflating.asmx");
    rio->HttpSettings.maxAnswerBytes = 1 << 20;
    EXPECT_THROW(rio->Call("a", "<x/>", answer), ESOAPError);
    // Within the size cap it is still refused for how far it expands; a
    // large answer that packs as text does passes.
    rio->HttpSettings.maxAnswerBytes = 8 << 20;
    // The cap is now 8 MiB and the text a little over 4 MiB, so the cap cannot be what refuses it.
    EXPECT_THROW(rio->Call("a", "<x/>", answer), ESOAPError);
    std::string digits;
    std::uint32_t x = 1;
    for (int i = 0; i < (2 << 20); ++i) {
        // A fixed linear congruential sequence: unsigned arithmetic wraps at 32 bits by
        // definition, so each run makes the same digits. Ten about equally frequent symbols need
        // some 3.3 of 8 bits each, so the text shrinks to a little under half, far less than a run
        // of spaces does.
        x = x * 1103515245u + 12345u;
        digits += static_cast<char>('0' + (x >> 16) % 10);
    }
    // Digits cannot form a double hyphen, so the 2 MiB of filler remains a legal XML comment.
    server.answer("POST", "/large.asmx", ans(200, secure(std::string(kAnswer) + "<!--" + digits + "-->", testKey())));
    rio->URL = server.url("/large.asmx");
    EXPECT_STREQ(rio->Call("a", "<x/>", answer).child("GetNewsResult").text().get(), "头条");
    rio->HttpSettings.maxAnswerBytes = 1 << 20;
    // The same answer unzips to more than 2 MiB, so a cap of 1 MiB refuses it although its
    // expansion was accepted just before.
    EXPECT_THROW(rio->Call("a", "<x/>", answer), ESOAPError);
}

TEST_F(SoapRioFixture, HelperBuildsFromSessionRequestAndProxy) {
    auto session = zrMake<zrfakes::Session>("SID9");
    session->key = testKey();
    // The session's entry is a bare host and port. The helper has to add the scheme and the action
    // to reach the URL expected below.
    session->servers = {{"NEWS", "127.0.0.1:" + std::to_string(server.port())}};
    TZrDataReq req;
    req.FServerAlias = "NEWS";
    req.FAction = "/news.asmx";
    req.FMid = "M42";
    TZrProxySetting proxy;
    auto rio = TZrHTTPRIOHelper::CreateHTTPRIO(session.get(), &proxy, {policy, ""}, &req, false);
    EXPECT_FALSE(rio->IsSecured());
    EXPECT_EQ(rio->URL, server.url("/news.asmx"));
    // The proxy settings are passed but not enabled, so the client stays with the system's proxy.
    EXPECT_EQ(rio->Proxy.kind, platform::http::ProxyKind::System);
    pugi::xml_document answer;
    rio->Call("a", "<x/>", answer);
    EXPECT_EQ(server.requests().back().header("zelm.sessionid"), "SID9");

    proxy.FEnabled = true;
    proxy.FProxyType = ptSockV;
    proxy.FProxyServerAddress = "10.1.1.1";
    proxy.FUserName = "u";
    proxy.FDomain = "D";
    rio = TZrHTTPRIOHelper::CreateHTTPRIO(session.get(), &proxy, {policy, ""}, &req, true);
    EXPECT_TRUE(rio->IsSecured());
    EXPECT_EQ(rio->ModuleID, "M42");
    EXPECT_EQ(rio->Proxy.kind, platform::http::ProxyKind::Socks5);
    // No port was set in the proxy settings, and the helper passes that on as 0 instead of
    // choosing one.
    EXPECT_EQ(rio->Proxy.port, 0);
    // The domain and the user name are joined with a single backslash.
    EXPECT_EQ(rio->Proxy.user, "D\\u");
}
