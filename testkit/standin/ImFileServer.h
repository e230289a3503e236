#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "testkit/TcpServer.h"

// The stand-in relay of the IM file transfers, on a TCP port of its own:
// each peer sends a 46-byte identity block (0x77, length 46, function 1001,
// its 38-character tag); the IM server pairs a sender's and a receiver's tag
// with the file's size (Pair), before or after they connect. The relay forwards the data bytes of the
// sender's blocks (84-byte headers: 0x77, length 84 + n, 1002, both tags),
// without their headers, to the receiver, and answers the sender with an
// 85-byte end header after the last byte. A wrong tag, length or function
// ends both connections. It never links the IM library.
namespace testkit::standin {

class ImFileServer {
public:
    ImFileServer();
    ~ImFileServer();

    std::uint16_t port() const { return FServer->port(); }
    void Pair(const std::string& ASenderTag, const std::string& AReceiverTag, std::uint64_t ASize);
    // Extra bytes sent to the receiver after the file (a misbehaving relay).
    void SetTrailingGarbage(std::size_t ABytes) { FGarbage = ABytes; }
    // Files relayed whole so far.
    int Relayed() const;
    // The identity blocks seen, as raw bytes, in arrival order.
    std::vector<std::string> Identities() const;
    // The data headers seen, as raw bytes.
    std::vector<std::string> DataHeaders() const;

private:
    struct Peer;
    void handle(TcpConnection& AConnection);
    void relayFile(TcpConnection& ASender, const std::string& ATag, TcpConnection& AReceiver, std::uint64_t ASize);

    mutable std::mutex FLock;
    std::condition_variable FChanged;
    struct Pairing {
        std::string receiverTag;
        std::uint64_t size = 0;
    };
    std::map<std::string, Pairing> FPairs;             // by sender tag
    std::map<std::string, TcpConnection*> FReceivers;  // connected, by tag
    std::map<std::string, bool> FReceiverDone;         // by tag
    std::vector<std::string> FIdentities, FHeaders;
    int FRelayed = 0;
    std::size_t FGarbage = 0;
    bool FStopping = false;
    std::unique_ptr<TcpServer> FServer;
};

}  // namespace testkit::standin
