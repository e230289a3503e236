#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "testkit/NimraServer.h"

// The stand-in's side of the user's chats with his first friend, "李静"
// (user id + 1), and the IM file server: her answers (NIMRA+1517 to her:
// journaled "1517 <sender> <text>", answered after a moment with a line of
// chat text, typing notices (NIMRA+1538) going every half second until
// then; her first answer of a run brings a picture and a 100 KB file,
// "行业周报.pdf", which she offers (NIMRA+1900) and sends through the file
// relay when the user takes them: 1910, 1902, 1912, the relay, 1904); the
// message log (LOG+1800 stores a line, LOG+1804 answers a chat's lines
// between two stamps, seeded with a week of earlier days and a
// conversation of today); the
// file server's part (FILE+1901 the relay's address, FILE+1903 pairs the
// two identities on the relay, FILE+1905 confirms). Bodies as the test
// kit's IM server writes them. Pushes run on threads of its own, joined by
// stop().
namespace testkit::standin {

class ImFileServer;

class ImChatPeer {
public:
    static constexpr uint32_t kLOG = 0x45700000;
    static constexpr uint32_t kFILE = 0x45800000;
    static constexpr uint32_t kNIMRA = 0x00A00000;
    // The application address her offers come from.
    static constexpr uint32_t kPeerAddress = 0x4C4A0001;

    // user: the stand-in's user; today: yyyymmdd on the servers' clock;
    // relay: where files go (its port is announced as 127.0.0.1).
    ImChatPeer(uint32_t user, NimraServer& server, ImFileServer& relay, std::filesystem::path journal, int today,
               std::chrono::milliseconds answerDelay = std::chrono::milliseconds(1500));
    ~ImChatPeer();
    ImChatPeer(const ImChatPeer&) = delete;
    ImChatPeer& operator=(const ImChatPeer&) = delete;

    uint32_t peerId() const { return user_ + 1; }
    std::optional<NimraReply> answer(const NimraRequest& request);
    void stop();

    // Her picture and file, as sent.
    static std::string pictureBytes();
    static std::string fileBytes();
    // Files she sent whole through the relay.
    int sentWhole() const;

private:
    struct Offer {
        std::string tag, name, bytes;
        uint8_t type = 1;
    };
    struct Line {
        uint32_t from = 0, to = 0;
        std::string stamp, html;
    };
    void record(const std::string& line);
    void later(std::function<void()> task, std::chrono::milliseconds delay);
    void reply(uint32_t to, const std::string& body, uint32_t command);
    void chat(const NimraRequest& request);
    void offerAnswered(const NimraRequest& request);
    void identityCame(const NimraRequest& request);
    std::string history(const NimraRequest& request);

    const uint32_t user_;
    NimraServer& server_;
    ImFileServer& relay_;
    const std::filesystem::path journal_;
    const std::chrono::milliseconds delay_;
    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    bool firstDone_ = false;
    int answers_ = 0;
    int sentWhole_ = 0;
    std::map<std::string, Offer> offers_;
    std::vector<Line> lines_;
    std::vector<std::thread> threads_;
};

}  // namespace testkit::standin
