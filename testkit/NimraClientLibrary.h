#pragma once

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/nimra/uIBaseNimraClient.h"
#include "outside/NimraAlgorithm/NimraAlgorithm.h"
#include "testkit/Paths.h"
#include "testkit/TempDir.h"

// The real messaging client library for tests that talk to a testkit::NimraServer,
// loaded once as the shell loads it. The client pins the server key it finds in
// the user's etc folder at its first use, so every server of the process proves
// itself with this one key pair. Header only: the tests link the client by name
// at run time, never at build time. Link NimraAlgorithm and the dl library.
namespace testkit {

class NimraClientLibrary {
public:
    using CreateFn = void (*)(std::int32_t, std::int32_t, IBaseNimraClient**);

    std::string privateKey, publicKey;
    CreateFn create = nullptr;

    // The first call points XDG_DATA_HOME at a folder of the process's own.
    static NimraClientLibrary& get() {
        static NimraClientLibrary lib;
        return lib;
    }
    const std::filesystem::path& userFolder() const { return FXdg.path(); }

    // A client for AUser with session ASession at 127.0.0.1:APort, not yet
    // connected and not reconnecting; null when the library is missing.
    ZrPtr<IBaseNimraClient> makeClient(std::uint16_t APort, const std::string& AUser,
                                       const std::string& ASession) const {
        if (!create)
            return nullptr;
        IBaseNimraClient* raw = nullptr;
        create(2, 0, &raw);
        if (!raw)
            return nullptr;
        auto client = ZrPtr<IBaseNimraClient>::adopt(raw);
        client->SetNimraAddress("127.0.0.1");
        client->SetNimraPort(APort);
        client->SetUserID(AUser);
        client->SetSessionId(ASession);
        client->SetAutoReConnect(false);
        return client;
    }

private:
    NimraClientLibrary() : FXdg("nimra-xdg") {
        if (!NimraAlgorithm::ed25519Generate(privateKey, publicKey))
            ADD_FAILURE() << "no Ed25519 key pair";
        setenv("XDG_DATA_HOME", FXdg.path().c_str(), 1);
        FXdg.write("Tarsk/etc/NimraServerKey.pem", NimraAlgorithm::ed25519PublicKeyToPem(publicKey));
        void* handle = dlopen((binDir() / "libNimraClient.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            ADD_FAILURE() << dlerror();
        else
            create = reinterpret_cast<CreateFn>(dlsym(handle, "CreateBaseNimraClient"));
    }

    TempDir FXdg;
};

}  // namespace testkit
