#pragma once

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/nimra/uIBaseNimraClient.h"
#include "outside/NimraAlgorithm/NimraAlgorithm.h"
#include "testkit/NimraServer.h"
#include "testkit/Paths.h"
#include "testkit/TempDir.h"

// The real messaging client library, loaded once as the shell loads it; it
// pins the server key it finds in the user's etc folder at its first use.
namespace kovratest {

using CreateNimraFn = void (*)(std::int32_t, std::int32_t, IBaseNimraClient**);

struct KovraNimraLibrary {
    std::string privateKey, publicKey;
    CreateNimraFn create = nullptr;
    static KovraNimraLibrary& get() {
        static KovraNimraLibrary lib;
        return lib;
    }

private:
    KovraNimraLibrary() {
        static testkit::TempDir xdg("kovra-xdg");
        if (!NimraAlgorithm::ed25519Generate(privateKey, publicKey))
            ADD_FAILURE() << "no Ed25519 key pair";
        setenv("XDG_DATA_HOME", xdg.path().c_str(), 1);
        xdg.write("Tarsk/etc/NimraServerKey.pem", NimraAlgorithm::ed25519PublicKeyToPem(publicKey));
        void* handle = dlopen((testkit::binDir() / "libNimraClient.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            ADD_FAILURE() << dlerror();
        else
            create = reinterpret_cast<CreateNimraFn>(dlsym(handle, "CreateBaseNimraClient"));
    }
};

// A server knowing "alice" (session "s-1") as user 42 and a client for her, not yet connected.
struct KovraNimraPair {
    std::unique_ptr<testkit::NimraServer> server;
    ZrPtr<IBaseNimraClient> client;

    bool start() {
        KovraNimraLibrary& lib = KovraNimraLibrary::get();
        if (!lib.create)
            return false;
        server = std::make_unique<testkit::NimraServer>(lib.privateKey);
        server->addUser("alice", "s-1", 42);
        IBaseNimraClient* raw = nullptr;
        lib.create(2, 0, &raw);
        if (!raw)
            return false;
        client = ZrPtr<IBaseNimraClient>::adopt(raw);
        client->SetNimraAddress("127.0.0.1");
        client->SetNimraPort(server->port());
        client->SetUserID("alice");
        client->SetSessionId("s-1");
        client->SetAutoReConnect(false);
        return true;
    }
    void stop() {
        if (client)
            client->Free();
        client.reset();
        server.reset();
    }
};

}  // namespace kovratest
