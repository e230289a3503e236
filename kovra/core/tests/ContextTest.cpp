#include <gtest/gtest.h>

#include "core/contracts/tests/ContractFakes.h"
#include "kovra/core/ZrKovraContext.h"
#include "outside/tools/Tools.h"
#include "testkit/TempDir.h"

using namespace kovra;
namespace fs = std::filesystem;

namespace {

class ProxyConfiguration : public zrfakes::Configuration {
public:
    TZrProxySetting proxy;
    TZrProxySetting GetProxySetting() override { return proxy; }
};

using Context = zrfakes::BasicContext<IZrCache, zrfakes::Session, IZrUser, ProxyConfiguration>;

ZrPtr<Context> contextWith(std::vector<TZrServerItem> servers) {
    auto c = zrMake<Context>();
    c->session = zrMake<zrfakes::Session>("S-9");
    c->session->servers = std::move(servers);
    c->configuration = zrMake<ProxyConfiguration>();
    return c;
}

}  // namespace

TEST(ContextTest, AddressesLosePlainHttpOnly) {
    auto c = contextWith({{"KovraServer", "1.2.3.4:8080"}, {"netserver", "n.example"}});
    EXPECT_EQ(GetKovraServerAddress(*c), "1.2.3.4:8080");  // the session gives "http://1.2.3.4:8080"
    EXPECT_EQ(KovraHelpPageUrl(*c, "kovra.htm"), "http://n.example/zelmnet/Bulletin/help/kovra.htm");
    EXPECT_EQ(GetKovraServerAddress(*contextWith({})), "");
}

TEST(ContextTest, TheClientCarriesTheProxyOnlyWhenItIsOn) {
    auto c = contextWith({});
    c->configuration->proxy = {false, false, ptSockV, "proxy", 1080, "u", "p", "D"};
    auto off = CreateKovraHTTPClient(*c);
    EXPECT_EQ(off->UserId, "u1");
    EXPECT_EQ(off->SessionID, "S-9");
    EXPECT_FALSE(off->ProxyEnable);
    EXPECT_EQ(off->ProxyHost, "");
    EXPECT_EQ(off->SocksVersion, core::svNoSocks);
    c->configuration->proxy.FEnabled = true;
    auto on = CreateKovraHTTPClient(*c);
    EXPECT_TRUE(on->ProxyEnable);
    EXPECT_EQ(on->SocksVersion, core::svSocks5);
    EXPECT_EQ(on->ProxyHost, "proxy");
    EXPECT_EQ(on->ProxyPort, 1080);
    EXPECT_EQ(on->AuthDomain, "D");
    EXPECT_EQ(on->AuthUserName, "u");
    c->configuration->proxy.FProxyType = ptSockIV;
    EXPECT_EQ(CreateKovraHTTPClient(*c)->SocksVersion, core::svSocks4);
}

TEST(ContextTest, FoldersAreCreatedInOneCall) {
    testkit::TempDir tmp;
    tools::Paths saved = tools::CurrentPaths();
    tools::Configure({tmp / "inst", tmp / "user"});
    const fs::path folder = GetKovraUserFolder("42");
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(folder.filename(), "kovra");
    EXPECT_TRUE(fs::is_directory(GetKovraExportFolder("42")));
    EXPECT_EQ(GetKovraEtcFolder(), tmp / "user/etc/kovra");
    EXPECT_TRUE(fs::is_directory(tmp / "user/etc/kovra"));
    EXPECT_EQ(GetKovraInstalledEtcFolder(), tmp / "inst/etc/kovra");
    tools::Configure(saved);
}
