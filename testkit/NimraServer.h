#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// A loopback messaging server that speaks nimraclient/PROTOCOL.md: key
// agreement signed with a long-term Ed25519 key, login, heartbeat,
// subscribe and cancel, publish fan-out, persistent subscriptions, network
// test, scripted pushes, and stalls, drops and damaged frames on cue.
// It has its own frame encoder and decoder and never links the client.
//
// Relaying, as the messaging service passes users' messages on: a request
// of transmission mode 2 among the push service's commands (NIMRA+256 and
// up; no other service's) goes to the
// logged-in connections of its DestUserId as a push, sealed anew for each
// receiver's link, with SourceUserId set to the sender's login (whatever
// the sender wrote there, so no user speaks for another), SrcAddress the
// sender's application address (its connection handle) and DstAddress the
// receiver's. Mode-1 NIMRA+1910 and +1912 go to the connection whose
// application address is their DstAddress. When no such receiver is logged
// in, the request goes to the application handler instead.
//
// One thread accepts, one thread per connection reads and answers; pushes
// may be sent from any thread. The destructor stops and joins everything.
namespace testkit {

struct NimraTopicCondition {
    uint16_t id = 0;
    std::vector<std::string> values;
};
using NimraTopic = std::vector<NimraTopicCondition>;

// A request the server does not handle itself (outside NIMRA+1..+255) and
// does not relay to a logged-in user.
struct NimraRequest {
    uint32_t userId = 0;  // the sender's login
    uint32_t commandTag = 0;
    uint8_t prop = 0;
    uint16_t serial = 0;
    std::string body;      // deciphered and expanded
    uint8_t version = 16;  // CommandVersion
    uint8_t mode = 0;      // TransmissionMode
    uint32_t srcAddress = 0;
    uint32_t dstAddress = 0;
    uint32_t destUserId = 0;  // the extension header's DestUserId
};
struct NimraReply {
    NimraReply(uint8_t AProp = 2, std::string ABody = {}, std::optional<uint8_t> AVersion = std::nullopt)
        : prop(AProp), body(std::move(ABody)), version(AVersion) {}
    uint8_t prop;  // 2 mpResponse
    std::string body;
    // The reply's CommandVersion; the request's when not given.
    std::optional<uint8_t> version;
};

// Header fields of a message the server sends: the command version, the
// transmission mode, the sender's login (SourceUserId) and the base
// header's addresses.
struct NimraHeader {
    uint8_t version = 16;
    uint8_t mode = 1;
    uint32_t sourceUser = 0;
    uint32_t srcAddress = 0;
    uint32_t dstAddress = 0;
};

// How a scripted message is damaged on its way out.
enum class NimraDamage { None, FlipCiphertext, Plain, BadExtCrc, BadHeaderCrc, ReplayCounter, Oversized };

// A header changed in transit: after sealing, byte `offset` (0..47) of the
// frame is XORed with `mask` and both checksums are made right again.
struct NimraAlteration {
    size_t offset = 0;
    uint8_t mask = 0;
};

class NimraServer {
public:
    // signingKey: the 32-byte Ed25519 private key that proves the server.
    explicit NimraServer(std::string signingKey);
    ~NimraServer();
    NimraServer(const NimraServer&) = delete;
    NimraServer& operator=(const NimraServer&) = delete;

    uint16_t port() const { return port_; }

    // Accepted logins. With no user added, any non-empty user name and
    // session id are accepted and numbered from 1000 on.
    void addUser(const std::string& name, const std::string& sessionId, uint32_t userId);
    // Installed on every login of the user; numbers above 10000.
    void addPersistentSubscription(uint32_t userId, uint16_t subNo, uint8_t kind, NimraTopic topic,
                                   std::vector<uint16_t> content);
    // Answers requests outside the server's own range; nullopt = no answer.
    // Without a handler they get error 404.
    void setAppHandler(std::function<std::optional<NimraReply>(const NimraRequest&)> handler);

    // A message to every logged-in connection of the user; false when there
    // is none. serial is the extension header's NimraSerialNum.
    bool sendTo(uint32_t userId, uint32_t commandTag, uint8_t prop, uint16_t serial, const std::string& body,
                NimraDamage damage = NimraDamage::None);
    // The same with the header fields given.
    bool sendTo(uint32_t userId, uint32_t commandTag, uint8_t prop, uint16_t serial, const std::string& body,
                const NimraHeader& header);
    // The application address (connection handle) of the user's first
    // logged-in connection; 0 when none.
    uint32_t addressOf(uint32_t userId) const;
    // Requests relayed to another user so far.
    int relayedCount() const { return relayed_.load(); }
    // The same message with its header altered on the way (compressed first
    // when asked).
    bool sendAltered(uint32_t userId, uint32_t commandTag, uint8_t prop, uint16_t serial, const std::string& body,
                     NimraAlteration alter, bool compress = false);
    // NIMRA+18 with the given subscription number and content.
    bool push(uint32_t userId, uint16_t subNo, const std::string& content) {
        return sendTo(userId, 0x00A00012, 1, 0, wordBytes(subNo) + content);
    }

    // A server-side publish: the record goes to every subscription of the
    // kind whose conditions the topic meets, as a client's publish would.
    void publishToSubscribers(uint8_t kind, const NimraTopic& topic, const std::string& record) {
        publish(kind, topic, record);
    }

    // Stops reading and answering on every connection (new ones too) until
    // resumed; connections stay open.
    void stall(bool on);
    // Closes every connection (the server keeps accepting).
    void dropAll();

    int connectionCount() const { return connections_.load(); }
    // The kernel ids of the threads serving connections (a connection's thread
    // ends on its own time after the peer closes: tests counting their own
    // threads leave these out).
    std::vector<int> servingThreadIds() const;
    int loginCount() const { return logins_.load(); }
    int heartbeatCount() const { return heartbeats_.load(); }
    int rejectedFrames() const { return rejected_.load(); }
    // Subscriptions currently installed for the user (all its connections).
    std::vector<uint16_t> subscriptionsOf(uint32_t userId) const;
    bool isLoggedIn(uint32_t userId) const;
    // Commands received and handled (after login or before), in order, for tests.
    std::vector<uint32_t> commandsReceived() const;

    static std::string wordBytes(uint16_t v) {
        return std::string{static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
    }
    // Alters a whole frame's header as NimraAlteration says, both checksums
    // made right again, so that only the cipher can tell.
    static void alterHeader(std::string& frame, NimraAlteration alter);
    // A publish record: Word count, per item Word id, Word n, n texts.
    static std::string publishRecord(const std::vector<std::pair<uint16_t, std::vector<std::string>>>& items);

    struct Connection;

private:
    struct Subscription {
        uint8_t kind = 0;
        NimraTopic topic;
        std::vector<uint16_t> content;
        bool contentActive = true;
    };
    struct PersistentSub {
        uint32_t userId;
        uint16_t subNo;
        Subscription sub;
    };
    friend struct Connection;

    void acceptLoop();
    void serve(std::shared_ptr<Connection> c);
    struct Received;
    bool handle(Connection& c, const Received& in, std::string body);
    // Passes a user's request on; false when no receiver is logged in.
    bool relay(Connection& from, const Received& in, const std::string& body);
    void publish(uint8_t kind, const NimraTopic& topic, const std::string& record);
    bool sendToAll(uint32_t userId, uint32_t commandTag, uint8_t prop, uint16_t serial, const std::string& body,
                   bool compress, NimraDamage damage, std::optional<NimraAlteration> alter, const NimraHeader& header);
    bool waitWhileStalled();

    std::string signingKey_;
    int listenFd_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptThread_;

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Connection>> conns_;
    std::vector<std::thread> threads_;
    std::vector<int> servingTids_;  // under mutex_
    std::map<std::string, std::pair<std::string, uint32_t>> users_;
    std::vector<PersistentSub> persistent_;
    std::function<std::optional<NimraReply>(const NimraRequest&)> appHandler_;
    std::vector<uint32_t> commands_;
    uint32_t nextUserId_ = 1000;
    uint32_t nextHandle_ = 1;

    std::mutex stallMutex_;
    std::condition_variable stallCv_;
    bool stalled_ = false;

    std::atomic<int> connections_{0};
    std::atomic<int> logins_{0};
    std::atomic<int> heartbeats_{0};
    std::atomic<int> rejected_{0};
    std::atomic<int> relayed_{0};
};

}  // namespace testkit
