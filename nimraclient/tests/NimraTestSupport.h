#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "core/contracts/ZrInterface.h"
#include "nimraclient/NimraClientImpl.h"
#include "nimraclient/NimraProtocol.h"
#include "testkit/NimraServer.h"
#include "testkit/TempDir.h"

// A loopback server with its own key pair, and clients with short intervals
// that pin the server's public key.
struct NimraFixture {
    NimraFixture();
    nimra::TNimraClientSettings settings() const;
    // A configured, unconnected client.
    ZrPtr<nimra::TNimraClient> makeClient(const std::string& user = "alice", const std::string& session = "s-1",
                                          int threads = 2);
    ZrPtr<nimra::TNimraClient> connected(const std::string& user = "alice", const std::string& session = "s-1");
    // A server that proves itself with a key of its own instead of the pinned
    // one, knowing alice ("s-1") as userId; its public key in impostorKey.
    std::unique_ptr<testkit::NimraServer> makeImpostor(uint32_t userId);

    testkit::TempDir dir{"nimra"};
    std::string privateKey, publicKey;
    std::string impostorKey;
    std::string keyFile;
    std::unique_ptr<testkit::NimraServer> server;
};

// A request of an application command (outside the client's own range).
class TAppRequest : public nimra::TNimraRequest {
public:
    explicit TAppRequest(uint32_t cmd = 0x3EF00001, std::string text = {})
        : TNimraRequest(cmd), Text(std::move(text)) {}
    std::string Text;
    void SerializeBody() override;
};

uint32_t userIdOf(IBaseNimraClient& client);
