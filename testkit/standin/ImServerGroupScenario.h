#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "testkit/NimraServer.h"

// The life of the user's group "价值投资交流群" (300001) on the stand-in IM
// server: its members other than the user post a line every few minutes
// after the log-on, published on the group's topic as the IM service pushes
// group chat; a member's own line (STATE+1650, journaled "1650 <sender>
// group=<id> <text>") goes out the same way to the group's other members;
// leaving (STATE+1656) and dismissing (STATE+1661) are journaled and
// answered; the message log of a group (LOG+1804 of kind 2) answers its
// lines between two stamps, seeded with a week of the group's talk before
// today. Temporary chat groups: STATE+1654 makes one the sender owns (ids
// from 900001), STATE+1655 invites users into it (each one's joining is
// published on its topic), IM+1503 lists its members, and the owner's
// 1656 ends it. Thread-safe: requests come on the server's threads, the posts on
// the scenario's.
namespace testkit::standin {

struct ImGroupMember {
    uint32_t id = 0;
    std::string name;
};

class ImGroupScenario {
public:
    static constexpr uint32_t kSTATE = 0x06D00000;
    static constexpr uint32_t kLOG = 0x45700000;
    static constexpr uint32_t kIM = 0x45400000;
    static constexpr uint32_t kFirstTempGroup = 900001;
    static constexpr uint32_t kGroupId = 300001;
    // The publish kind and indicator ids of the groups' topics.
    static constexpr uint8_t kKind = 3;
    static constexpr uint16_t kSubUserId = 3001, kSubGroupId = 3005, kSubGroupAction = 3006, kSubGroupChat = 3007,
                              kSubGroupTime = 3010;

    // members: the group's members who post (not the user); people: whom
    // a temporary group may hold (the user and his friends); publisher:
    // where the lines go (none: only kept); record: the journal's writer;
    // today: yyyymmdd on the servers' clock.
    ImGroupScenario(std::vector<ImGroupMember> members, std::vector<ImGroupMember> people, NimraServer* publisher,
                    std::function<void(const std::string&)> record, int today);

    // The answer to what it serves (1650, 1656, 1661, a group's 1804); nullopt otherwise.
    std::optional<NimraReply> answer(const NimraRequest& request);
    // Posts what is due `elapsed` after the log-on: one member's line per `every`.
    void step(std::chrono::milliseconds elapsed, std::chrono::milliseconds every);
    // The lines kept for the message log.
    std::size_t lineCount();
    // The chat text of a posted line as the group's members send it.
    static std::string lineHtml(const std::string& inner);

private:
    struct Line {
        uint32_t from = 0, group = 0;
        std::string stamp, html;
    };
    struct TempGroup {
        uint32_t owner = 0;
        std::vector<uint32_t> members;
    };
    void publish(const Line& line);
    void publishJoin(uint32_t group, uint32_t user);
    std::string history(const NimraRequest& request);
    std::optional<NimraReply> tempGroup(const NimraRequest& request);
    std::string nameOf(uint32_t user) const;

    std::vector<ImGroupMember> members_;
    std::vector<ImGroupMember> people_;
    NimraServer* publisher_;
    std::function<void(const std::string&)> record_;
    std::mutex mutex_;
    std::vector<Line> lines_;
    int posted_ = 0;
    std::map<uint32_t, TempGroup> temp_;
    uint32_t nextTemp_ = kFirstTempGroup;
};

}  // namespace testkit::standin
