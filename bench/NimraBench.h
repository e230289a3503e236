#pragma once

// What the benchmarks over the real messaging client share: one key pair
// that loopback servers sign with and a user folder whose etc pins it, the
// client library loaded as the shell loads it, logged-in clients, and a
// paced run of pushes. Failures stop the program with a message.
#include <dlfcn.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "core/nimra/uIBaseNimraClient.h"
#include "outside/NimraAlgorithm/NimraAlgorithm.h"
#include "testkit/Paths.h"
#include "testkit/TempDir.h"

namespace bench {

[[noreturn]] inline void NimraFail(const char* AWhat) {
    std::fprintf(stderr, "benchmark: %s\n", AWhat);
    std::exit(1);
}

class NimraBench {
public:
    // The first call points XDG_DATA_HOME at a folder of the run's own.
    static NimraBench& get() {
        static NimraBench b;
        return b;
    }

    std::string privateKey, publicKey;
    const testkit::TempDir& userFolder() const { return FXdg; }

    // A client logged in at 127.0.0.1:APort, not reconnecting by itself.
    ZrPtr<IBaseNimraClient> connect(std::uint16_t APort, const std::string& AUser, const std::string& ASession) const {
        IBaseNimraClient* raw = nullptr;
        FCreate(2, 0, &raw);
        if (!raw)
            NimraFail("no messaging client");
        ZrPtr<IBaseNimraClient> client = ZrPtr<IBaseNimraClient>::adopt(raw);
        client->SetNimraAddress("127.0.0.1");
        client->SetNimraPort(APort);
        client->SetUserID(AUser);
        client->SetSessionId(ASession);
        client->SetAutoReConnect(false);
        if (!client->Connect(false))
            NimraFail("no connection to the messaging server");
        return client;
    }

private:
    NimraBench() : FXdg("nimra-bench") {
        if (!NimraAlgorithm::ed25519Generate(privateKey, publicKey))
            NimraFail("no key pair");
        setenv("XDG_DATA_HOME", FXdg.path().c_str(), 1);
        FXdg.write("Tarsk/etc/NimraServerKey.pem", NimraAlgorithm::ed25519PublicKeyToPem(publicKey));
        void* lib = dlopen((testkit::binDir() / "libNimraClient.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        FCreate = lib ? reinterpret_cast<CreateFn>(dlsym(lib, "CreateBaseNimraClient")) : nullptr;
        if (!FCreate)
            NimraFail("no messaging client library");
    }

    using CreateFn = void (*)(std::int32_t, std::int32_t, IBaseNimraClient**);
    testkit::TempDir FXdg;
    CreateFn FCreate = nullptr;
};

// Sends ACount items at APerSecond (item i leaves i / APerSecond seconds
// after the start), pumping the receiver between them, then pumps until
// ADone() holds or 20 s pass. APump() answers how many messages it ran.
// Returns the seconds spent in APump.
template <class Send, class Pump, class Done>
double PacedRun(int ACount, int APerSecond, Send ASend, Pump APump, Done ADone) {
    double pumping = 0;
    const auto pump = [&] {
        const auto t0 = std::chrono::steady_clock::now();
        const std::size_t ran = APump();
        pumping += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        return ran;
    };
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < ACount; ++i) {
        ASend();
        const auto due = start + std::chrono::microseconds(1000000LL * (i + 1) / APerSecond);
        while (std::chrono::steady_clock::now() < due)
            if (pump() == 0)
                std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!ADone() && std::chrono::steady_clock::now() < deadline)
        if (pump() == 0)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
    return pumping;
}

}  // namespace bench
