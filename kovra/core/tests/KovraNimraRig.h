#pragma once

#include <memory>

#include "core/nimra/uIBaseNimraClient.h"
#include "testkit/NimraClientLibrary.h"
#include "testkit/NimraServer.h"

namespace kovratest {

// A server knowing "alice" (session "s-1") as user 42 and a client for her, not yet connected.
struct KovraNimraPair {
    std::unique_ptr<testkit::NimraServer> server;
    ZrPtr<IBaseNimraClient> client;

    bool start() {
        testkit::NimraClientLibrary& lib = testkit::NimraClientLibrary::get();
        if (!lib.create)
            return false;
        server = std::make_unique<testkit::NimraServer>(lib.privateKey);
        server->addUser("alice", "s-1", 42);
        client = lib.makeClient(server->port(), "alice", "s-1");
        return client != nullptr;
    }
    void stop() {
        if (client)
            client->Free();
        client.reset();
        server.reset();
    }
};

}  // namespace kovratest
