#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "nimraclient/include/NimraClient.h"
#include "nimraclient/tests/NimraTestSupport.h"
#include "outside/NimraAlgorithm/NimraAlgorithm.h"
#include "testkit/Paths.h"
#include "testkit/WaitFor.h"

namespace {

using CreateFn = void (*)(std::int32_t, std::int32_t, IBaseNimraClient**);

}  // namespace

// The library as the shell and the IM library load it: by file name, through
// its one export, with the server key found in the user's etc folder.
TEST(NimraExport, LoadedLibraryConnectsAndExchanges) {
    NimraFixture f;
    // The library finds the pinned key in the user's etc folder. Its user
    // folder is fixed at first use and the library stays loaded, so the
    // folder lives as long as the process.
    static testkit::TempDir xdg("nimra-xdg");
    setenv("XDG_DATA_HOME", xdg.path().c_str(), 1);
    xdg.write("Tarsk/etc/NimraServerKey.pem", NimraAlgorithm::ed25519PublicKeyToPem(f.publicKey));
    f.server->setAppHandler([](const testkit::NimraRequest& r) -> std::optional<testkit::NimraReply> {
        return testkit::NimraReply{2, r.body};
    });

    void* lib = dlopen((testkit::binDir() / "libNimraClient.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    auto create = reinterpret_cast<CreateFn>(dlsym(lib, "CreateBaseNimraClient"));
    ASSERT_NE(create, nullptr);
    create(0, 3, nullptr);  // no out argument: nothing happens

    IBaseNimraClient* raw = nullptr;
    create(0, 3, &raw);
    ASSERT_NE(raw, nullptr);
    ZrPtr<IBaseNimraClient> c = ZrPtr<IBaseNimraClient>::adopt(raw);
    EXPECT_TRUE(c->GetAutoReConnect());
    EXPECT_EQ(c->GetReconnectRounds(), 3);
    c->SetReconnectInterval(15);
    EXPECT_EQ(c->GetReconnectInterval(), 15);
    c->SetProxyVersion("Socks5");
    EXPECT_EQ(c->GetProxyVersion(), "Socks5");
    c->SetNimraAddress("127.0.0.1");
    c->SetNimraPort(f.server->port());
    c->SetUserID("alice");
    c->SetSessionId("s-1");
    std::vector<int32_t> errors;
    std::mutex m;
    c->SetOnSocketError([&](IBaseNimraClient*, int32_t& code) {
        std::lock_guard<std::mutex> lock(m);
        errors.push_back(code);
    });
    ASSERT_TRUE(c->Connect(false)) << (errors.empty() ? 0 : errors[0]);

    {
        // Messages that the client gave its functions hold code of the
        // library: they go before the library is unloaded.
        TAppRequest req(0x3EF00001, "through the export");
        req.MakeEmptyRequest();
        msgframe::TBaseNimraMessage resp;
        EXPECT_EQ(c->SendMessage(req, 2000, resp), 0);
        EXPECT_EQ(resp.MessageBody().Bytes().substr(2), "through the export");
    }

    const int32_t s = c->CreateSubscriber(2);
    ISubscriber* sub = c->GetSubscriber(s);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->AddItem(), 0);
    ASSERT_NE(sub->GetTopic(0), nullptr);

    c->Free();
    EXPECT_FALSE(c->GetConnected());
    c.reset();
    // Like its hosts, the process keeps the library loaded to the end.
}
