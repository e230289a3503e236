#include "testkit/standin/ImFileServer.h"

#include <chrono>
#include <stdexcept>

namespace testkit::standin {

namespace imfile {

constexpr std::size_t kIdentify = 46, kHeader = 84, kBlock = 8192;

std::uint32_t be32(const std::string& s, std::size_t at) {
    return std::uint32_t(std::uint8_t(s[at])) << 24 | std::uint32_t(std::uint8_t(s[at + 1])) << 16 |
           std::uint32_t(std::uint8_t(s[at + 2])) << 8 | std::uint8_t(s[at + 3]);
}

std::uint16_t be16(const std::string& s, std::size_t at) {
    return static_cast<std::uint16_t>(std::uint8_t(s[at]) << 8 | std::uint8_t(s[at + 1]));
}

std::string endHeader(const std::string& tag) {
    std::string h(85, '\0');
    h[0] = '\x77';
    h[4] = 85;
    h[5] = 0x03;
    h[6] = static_cast<char>(0xEA);
    h.replace(7, 38, tag);
    h.replace(46, 38, tag);
    h[84] = 100;
    return h;
}

}  // namespace imfile

ImFileServer::ImFileServer() : FServer(std::make_unique<TcpServer>([this](TcpConnection& c) { handle(c); })) {}

ImFileServer::~ImFileServer() {
    {
        std::lock_guard<std::mutex> g(FLock);
        FStopping = true;
    }
    FChanged.notify_all();
    FServer.reset();
}

void ImFileServer::Pair(const std::string& ASenderTag, const std::string& AReceiverTag, std::uint64_t ASize) {
    std::lock_guard<std::mutex> g(FLock);
    FPairs[ASenderTag] = {AReceiverTag, ASize};
    FChanged.notify_all();
}

int ImFileServer::Relayed() const {
    std::lock_guard<std::mutex> g(FLock);
    return FRelayed;
}

std::vector<std::string> ImFileServer::Identities() const {
    std::lock_guard<std::mutex> g(FLock);
    return FIdentities;
}

std::vector<std::string> ImFileServer::DataHeaders() const {
    std::lock_guard<std::mutex> g(FLock);
    return FHeaders;
}

void ImFileServer::handle(TcpConnection& c) {
    const std::string id = c.readExactly(imfile::kIdentify, std::chrono::seconds(30));
    if (id[0] != '\x77' || imfile::be32(id, 1) != imfile::kIdentify || imfile::be16(id, 5) != 1001)
        return;
    const std::string tag = id.substr(7, 38);
    std::unique_lock<std::mutex> lock(FLock);
    FIdentities.push_back(id);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Peers connect before the IM server pairs them (1903): wait until this
    // tag is one side of a pairing.
    const auto paired = [&] {
        if (FPairs.count(tag))
            return true;
        for (const auto& [sender, pairing] : FPairs)
            if (pairing.receiverTag == tag)
                return true;
        return false;
    };
    if (!FChanged.wait_until(lock, deadline, [&] { return FStopping || paired(); }) || FStopping)
        return;
    if (FPairs.count(tag)) {  // a sender: wait for its receiver
        const Pairing pairing = FPairs[tag];
        if (!FChanged.wait_until(lock, deadline, [&] { return FStopping || FReceivers.count(pairing.receiverTag); }) ||
            FStopping)
            return;
        TcpConnection* receiver = FReceivers[pairing.receiverTag];
        lock.unlock();
        bool whole = false;
        try {
            relayFile(c, tag, *receiver, pairing.size);
            whole = true;
        } catch (const std::exception&) {}
        lock.lock();
        if (whole)
            ++FRelayed;
        FReceiverDone[pairing.receiverTag] = true;
        FChanged.notify_all();
        return;
    }
    // A receiver (or a peer nobody paired): held open until its sender is through.
    FReceivers[tag] = &c;
    FChanged.notify_all();
    FChanged.wait_until(lock, deadline, [&] { return FStopping || FReceiverDone[tag]; });
    FReceivers.erase(tag);
}

void ImFileServer::relayFile(TcpConnection& s, const std::string& tag, TcpConnection& r, std::uint64_t size) {
    std::uint64_t sent = 0;
    bool first = true;
    while (first || sent < size) {
        first = false;
        const std::string h = s.readExactly(imfile::kHeader, std::chrono::seconds(30));
        {
            std::lock_guard<std::mutex> g(FLock);
            FHeaders.push_back(h);
        }
        const std::uint32_t length = imfile::be32(h, 1);
        if (h[0] != '\x77' || imfile::be16(h, 5) != 1002 || h.substr(7, 38) != tag || h.substr(46, 38) != tag ||
            length < imfile::kHeader || length > imfile::kHeader + imfile::kBlock ||
            sent + (length - imfile::kHeader) > size)
            throw std::runtime_error("bad data header");
        const std::size_t n = length - imfile::kHeader;
        if (n)
            r.write(s.readExactly(n, std::chrono::seconds(30)));
        sent += n;
    }
    if (FGarbage)
        r.write(std::string(FGarbage, 'G'));
    s.write(imfile::endHeader(tag));
    r.shutdownWrite();
}

}  // namespace testkit::standin
