#pragma once

// What the bond tests share: an installation and a user folder in a
// temporary folder, the stand-in bond service on a loopback server under
// the alias "urcserver", the shell's communication pool over the real HTTP
// object, a context with a cache of bonds, and a manager on a clock the
// test moves.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bond/base/uZrB1Module.h"
#include "core/context/tests/ContextFakes.h"
#include "core/http/HostPolicy.h"
#include "core/http/UHttpCommIntf.h"
#include "outside/tools/Tools.h"
#include "platform/time/Clock.h"
#include "shell/uZrVaskoComm.h"
#include "testkit/HttpServer.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"
#include "testkit/standin/BondService.h"
#include "testkit/standin/Universe.h"

namespace bond::test {

// A cache that also finds sectors by their id.
class Cache : public fakes::Cache {
public:
    ZrPtr<IZrSector> GetSectorByID(const std::string& AID) override {
        const auto it = byId.find(AID);
        return it == byId.end() ? nullptr : it->second;
    }
    std::map<std::string, ZrPtr<IZrSector>> byId;
};

class Context : public fakes::Context {
public:
    ZrPtr<IZrCommPool> pool;
    ZrPtr<Cache> bonds{new Cache};
    ZrPtr<IZrCommPool> GetCommPool() override { return pool; }
    ZrPtr<IZrCache> GetCache() override { return bonds; }
};

// The stand-in's universe of seed 1.
inline const std::vector<testkit::standin::Security>& BondUniverse() {
    static const std::vector<testkit::standin::Security> all = testkit::standin::makeUniverse(1);
    return all;
}

struct BondServiceFixture : ::testing::Test {
    testkit::TempDir dir{"bond"};
    testkit::HttpServer server;
    testkit::standin::BondService service{BondUniverse(), 1, {}};
    ZrPtr<Context> context{new Context};
    ZrPtr<core::TGlobeCommIntfC> comm = zrMake<core::TGlobeCommIntfC>();
    platform::ManualClock clock;
    std::unique_ptr<base::TZrB1ThreadManager> manager;

    void SetUp() override {
        tools::Configure({dir / "inst", dir / "user"});
        service.serveOn(server);
        server.start();
        context->session->servers.push_back(
            {"urcserver", "127.0.0.1:" + std::to_string(server.port()), 14, server.port()});
        auto policy = std::make_shared<core::THostPolicy>();
        policy->SetHosts({"127.0.0.1"});
        comm->SetHttpSettings({policy, ""});
        context->bonds->SetObject("vasko", comm);
        auto pool = zrMake<TZrVaskoComm>(context.get());
        pool->SetSession(context->session.get());
        pool->SetTimeoutSeconds(10);
        context->pool = pool;
        manager = std::make_unique<base::TZrB1ThreadManager>(clock);
        manager->Settings().HintDelayMs = 2000;
    }
    void TearDown() override {
        manager.reset();
        context->pool = nullptr;
        comm->CleanUp();
        server.stop();
        tools::Configure({});
    }
    // The threads' environment over the context, on the test's manager.
    base::TZrB1ThreadEnv Env(std::shared_ptr<base::TZrB1Log> ALog = nullptr) {
        base::TZrB1ThreadEnv env = base::B1ContextEnv(context.get());
        env.Manager = manager.get();
        env.Log = std::move(ALog);
        return env;
    }
    // Pumps the manager's window until the condition holds.
    bool PumpUntil(const std::function<bool()>& ACondition) {
        return testkit::waitFor([&] {
            manager->Window().pump();
            return ACondition();
        });
    }
};

}  // namespace bond::test
