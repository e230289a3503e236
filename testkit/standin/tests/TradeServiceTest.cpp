#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <memory>

#include "platform/http/Http.h"
#include "testkit/HttpServer.h"
#include "testkit/TempDir.h"
#include "testkit/standin/TradeService.h"

namespace testkit::standin {
namespace {

TEST(TradeService, AnIconIsAPngOfItsOwnEncoder) {
    const std::string png = tradePng(56, 56, 0x123456);
    // Signature, then IHDR: length 13, 56 x 56, 8 bits, RGB, no interlace.
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(png.substr(8, 21), std::string("\0\0\0\x0dIHDR\0\0\0\x38\0\0\0\x38\x08\x02\0\0\0", 21));
    // IEND with its fixed CRC.
    EXPECT_EQ(png.substr(png.size() - 12), std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12));
}

TEST(TradeService, PackagesAreSignedAndEveryPathJournaled) {
    const std::string privateKey(32, '\x07');  // a raw Ed25519 key
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr,
                                     reinterpret_cast<const unsigned char*>(privateKey.data()), 32),
        &EVP_PKEY_free);
    ASSERT_TRUE(key);
    TempDir dir("trade-service");
    HttpServer server;
    ServeTradeFiles(server, privateKey, dir / "trade-requests.txt");
    server.start();
    const auto get = [&](const std::string& APath) {
        platform::http::Request r;
        r.url = server.url(APath);
        return platform::http::perform(r);
    };
    const auto package = get("/trade/packages/b1/5.zip");
    const auto signature = get("/trade/packages/b1/5.zip.sig");
    const auto icon = get("/trade/icons/b1.png");
    EXPECT_EQ(get("/trade/other").status, 404);
    server.stop();
    ASSERT_EQ(package.status, 200);
    EXPECT_EQ(package.body, tradePackage("b1", "5"));
    EXPECT_NE(package.body.find("bin/trade.sh"), std::string::npos);
    ASSERT_EQ(signature.body.size(), 64u);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    ASSERT_EQ(EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()), 1);
    EXPECT_EQ(EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.body.data()), 64,
                               reinterpret_cast<const unsigned char*>(package.body.data()), package.body.size()),
              1);
    EXPECT_EQ(icon.body.substr(1, 3), "PNG");
    EXPECT_EQ(dir.read("trade-requests.txt"),
              "/trade/packages/b1/5.zip\n/trade/packages/b1/5.zip.sig\n/trade/icons/b1.png\n/trade/other\n");
}

}  // namespace
}  // namespace testkit::standin
