/*
 * Builds the loopback server and the clients for the tests. The constructor makes a key pair,
 * writes the public half to a PEM file and gives the private half to the server; settings() names
 * that file, so each client expects the server to hold the matching key. makeImpostor leaves the
 * file alone, so its server does not match it.
 */
#include "nimraclient/tests/NimraTestSupport.h"

#include <gtest/gtest.h>

#include "outside/NimraAlgorithm/NimraAlgorithm.h"

NimraFixture::NimraFixture() {
    if (!NimraAlgorithm::ed25519Generate(privateKey, publicKey))
        ADD_FAILURE() << "no Ed25519 key pair";  // every connection then fails
    keyFile = dir.write("etc/NimraServerKey.pem", NimraAlgorithm::ed25519PublicKeyToPem(publicKey)).string();
    server = std::make_unique<testkit::NimraServer>(privateKey);
}

nimra::TNimraClientSettings NimraFixture::settings() const {
    nimra::TNimraClientSettings s;
    s.connectTimeoutMs = 2000;
    s.answerTimeoutMs = 2000;
    s.heartbeatIntervalMs = 500;
    s.reconnectIntervalMs = 50;
    s.reconnectRounds = 3;
    s.serverKeyFile = keyFile;
    return s;
}

ZrPtr<nimra::TNimraClient> NimraFixture::makeClient(const std::string& user, const std::string& session, int threads) {
    ZrPtr<nimra::TNimraClient> c = zrMake<nimra::TNimraClient>(threads, settings());
    c->SetNimraAddress("127.0.0.1");
    c->SetNimraPort(server->port());
    c->SetUserID(user);
    c->SetSessionId(session);
    return c;
}

ZrPtr<nimra::TNimraClient> NimraFixture::connected(const std::string& user, const std::string& session) {
    auto c = makeClient(user, session);
    // EXPECT rather than ASSERT: gtest's fatal checks need a void function, so a failed connection
    // is reported and the client is returned all the same.
    EXPECT_TRUE(c->Connect(false));
    return c;
}

std::unique_ptr<testkit::NimraServer> NimraFixture::makeImpostor(uint32_t userId) {
    std::string otherPrivate;
    if (!NimraAlgorithm::ed25519Generate(otherPrivate, impostorKey))
        ADD_FAILURE() << "no Ed25519 key pair";
    auto impostor = std::make_unique<testkit::NimraServer>(otherPrivate);
    impostor->addUser("alice", "s-1", userId);
    return impostor;
}

void TAppRequest::SerializeBody() {
    // Emptied first, so a request serialized a second time does not begin with its old text.
    FMessageBody.Clear();
    FSerializer.AnsiStringToStream(Text);
}

// std::stoul throws std::invalid_argument when the user ID does not start with a number.
uint32_t userIdOf(IBaseNimraClient& client) { return static_cast<uint32_t>(std::stoul(client.GetUserID())); }
