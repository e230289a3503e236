#include <gtest/gtest.h>

#include "core/commands/ZrCommand.h"
#include "core/context/ZrContextFunctions.h"
#include "core/context/tests/ContextFakes.h"
#include "core/product/uIPlovanUser.h"

namespace {

class PlovanUser : public ::testing::Test {
protected:
    void SetUp() override {
        addIn->SetContext(ctx.get());
        core::SetNewsAddIn(addIn);
    }
    void TearDown() override { core::SetNewsAddIn(nullptr); }
    ZrPtr<fakes::Context> ctx{new fakes::Context};
    ZrPtr<fakes::NewsAddIn> addIn{new fakes::NewsAddIn};
};

struct LoginUser : zrfakes::PlovanUser {
    LoginUser() { loginUserType = "VIP"; }
};

TEST(UrlEncoding, EscapesAndPassThrough) {
    EXPECT_EQ(ByteToUrlEscape(10), "%0a");
    EXPECT_EQ(ByteToUrlEscape(228), "%e4");
    EXPECT_EQ(UrlEncodeText("中"), "%e4%b8%ad");
    EXPECT_EQ(UrlEncodeText(" "), "%20");
    EXPECT_EQ(UrlEncodeText("a&b=c%d"), "a&b=c%d");
    EXPECT_EQ(UrlEncodeText("^`{}|][\"<>\\"), "%5e%60%7b%7d%7c%5d%5b%22%3c%3e%5c");
    EXPECT_EQ(UrlEncodeText("é"), "é");  // up to U+00FF unchanged
}

TEST_F(PlovanUser, SectorParameters) {
    EXPECT_EQ(GetSectorNameParamEncoded(nullptr), "");
    TZrParamInfo p;
    p.SetParam("SectorName", "  ");
    EXPECT_EQ(GetSectorNameParamEncoded(&p), "  ");
    p.SetParam("SectorName", " 我的 ");
    EXPECT_EQ(GetSectorNameParamEncoded(&p), "%20%e6%88%91%e7%9a%84%20");

    ctx->cache->sector("银行", {"600000.SH", "000001.SZ"});
    TZrParamInfo s;
    s.SetParam("SectorName", "银行");
    s.SetParam("IsSector", "True");
    EXPECT_EQ(GetCommandSecurityCodes(&s), "600000.SH,000001.SZ");
    s.SetParam("IsSector", "true");
    EXPECT_EQ(GetCommandSecurityCodes(&s), "600000.SH");  // the current security
    EXPECT_EQ(GetCommandSecurityCodes(nullptr), "600000.SH");
    s.SetParam("IsSector", "True");
    s.SetParam("SectorName", "无");
    EXPECT_EQ(GetCommandSecurityCodes(&s), "");
}

TEST_F(PlovanUser, UserSessionAndWatchList) {
    ctx->session->servers = {{"news", "10.0.0.1"}};
    EXPECT_EQ(ResolveServerAlias("news"), "10.0.0.1");
    EXPECT_EQ(ResolveServerAlias("other"), "other");
    EXPECT_EQ(ResolveServerAlias(""), "");
    EXPECT_EQ(GetCurrentSessionID(), "SID-1");

    ctx->user->role = "S7";
    EXPECT_EQ(GetUserTypeOrRole(), "S7");
    ctx->cache->SetObject("IPLOVANUSER", ZrPtr<IZrUnknown>(new LoginUser));
    EXPECT_EQ(GetUserTypeOrRole(), "VIP");

    EXPECT_EQ(GetMyWatchListCodes(), "");
    ZrPtr<fakes::Sector> root(new fakes::Sector("root"));
    root->add(ZrPtr<fakes::Sector>(new fakes::Sector("我的自选股", {"600000.SH", " ", "", "000001.SZ", "0005.HK"})));
    ctx->cache->userRoot = root;
    EXPECT_EQ(GetMyWatchListCodes(), "600000.SH,000001.SZ,0005.HK");
}

}  // namespace
