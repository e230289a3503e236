#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/time/Clock.h"
#include "testkit/NimraServer.h"
#include "testkit/standin/ImServerGroupScenario.h"

// The stand-in of the instant-messaging server over the messaging server:
// the mail and social service's log-in (IM+1571: user id, mail alias, user
// name, result code and text; IM+1570: the mail alias and the password's
// digest, upper-case MD5 hex, checked against the stand-in password's) and
// the user's log-on lists: own details (IM+1500), three teams of twenty
// friends (IM+1504) and their states (IM+1505, journaled with the available
// ones), a black list (IM+1510), two
// permanent groups and a system group (IM+1502), ten recent contacts
// (LOG+1806), the pending system messages (IM+1501, below) and two offline messages
// (LOG+1801); his friend commands change his lists: a friend moved
// between teams (IM+1516), a team made, renamed or deleted (1513 to 1515),
// a friend deleted (1508), put on or taken off the black list (1511,
// 1512), each journaled with its fields. Searches (IM+1533 users by alias, by a name holding the
// text or by id, among ten strangers; IM+1534 open groups by id or name)
// run bound SQL over the store; an add-friend request (IM+1507) is
// answered, and the stranger "张伟" agrees within a second (NIMRA+1522,
// his details on IM+1506); IM+1525 creates a group the sender owns;
// IM+1509 journals the sender's own answer to a friend request; IM+1529
// sets a mail alias, refusing the account's own as taken; IM+1536 keeps
// the sender's own profile, which IM+1506 of his id then answers; IM+1519,
// 1503 and 1535 serve the two permanent groups' information and members,
// and IM+1554 (friends invited into one) is journaled with their ids. A
// user's state change (STATE+1651: state, signature,
// portrait) is kept in the store (SQLite, bound parameters only) and
// published on the user's state topic, so that the friends' clients see
// it; the friends' states at a log-on come from the store where it has
// them. Event reminders of application 6 (MQS+8001, MQS+8004, and one pushed
// 10 s after the log-on on subscription 10001). Bodies are the test kit's own: big-endian integers, texts as a Word
// byte count and UTF-8, lists after a Word count. Each request is a journal
// line "<command> <sender> <key fields>"; the digest is never written.
//
// The timed scenario (started by the user's first IM+1500): the stranger
// "赵敏" asks to become his friend 10 s after it (NIMRA+1532, "你好，我是赵敏"),
// and "李四" of 同事 goes off line every 20 s and comes back 10 s later
// (stored and published as a state change of his own); the stranger "孙悦"
// writes to him once, 30 s after it. A valid STATE+1651 is journaled a
// second time with the state, signature and portrait it sets. The pending list
// (IM+1501) holds 周琳's join request for 价值投资交流群 and 孙浩's answer
// to the user's friend request; the answers to them and to invitations
// (IM+1520, 1522, 1526, 1555, 1556) are journaled, each from its addressee
// only. The group chat of 价值投资交流群 is ImGroupScenario's: a member's
// line every few minutes after the log-on (groupPostEvery), the members'
// own lines, leaving and dismissing, and a week of its message log.
namespace testkit::standin {

// The timed scenario's intervals.
struct ImScenarioTimes {
    std::chrono::milliseconds friendRequestAfter{10000};
    std::chrono::milliseconds flapEvery{20000};
    std::chrono::milliseconds flapOffFor{10000};
    // The stranger 孙悦 writes once (ImServerPersonScenario.h).
    std::chrono::milliseconds strangerMessageAfter{30000};
    // A member of 价值投资交流群 posts a line this often.
    std::chrono::milliseconds groupPostEvery{180000};
    // A third event reminder (application 6) is pushed once.
    std::chrono::milliseconds eventReminderAfter{10000};
};

class ImServer {
public:
    static constexpr uint32_t kIM = 0x45400000;
    static constexpr uint32_t kLOG = 0x45700000;
    static constexpr uint32_t kSTATE = 0x06D00000;
    // The publish kind and indicator ids of the users' state topics.
    static constexpr uint8_t kStateKind = 3;
    static constexpr uint16_t kSubUserId = 3001, kSubPortrait = 3002, kSubState = 3003, kSubSignature = 3004;
    // The friends' ids follow the user's; the first, "李静", is online.
    static constexpr int kFriendCount = 20;
    // The strangers' ids follow the user's by 500 to 509; the first is "张伟".
    static constexpr uint32_t kStrangerOffset = 500;
    static constexpr int kStrangerCount = 10;
    static constexpr uint32_t kNIMRA = 0x00A00000;
    // The event reminders' server: MQS+8001 answers two reminders of
    // application 6, MQS+8004 confirmations are journaled; the third
    // reminder goes out on this persistent subscription.
    static constexpr uint32_t kMQS = 0x3F400000;
    static constexpr uint16_t kEventSubscription = 10001;
    // The reminders' message ids: the two waiting ones and the pushed one.
    static constexpr uint64_t kEventMsgIds[3] = {900001, 900002, 900003};

    struct Account {
        uint32_t userId = 0;
        std::string mailAlias;
        std::string name;
        std::string password;
    };

    // A user's stored state; a field not yet changed is absent.
    struct StoredState {
        std::optional<uint8_t> state;
        std::optional<std::string> signature;
        std::optional<uint16_t> portrait;
    };

    // publisher: where state changes are published (none: they are only
    // stored); store: the SQLite file (empty: in memory).
    ImServer(Account account, std::filesystem::path journal, NimraServer* publisher = nullptr,
             const std::filesystem::path& store = {});
    ~ImServer();

    // Drops the agreements still on their way; the owner calls it before the
    // messaging server goes (the destructor does too).
    void stop();

    // The answer to one request; nullopt for what it does not serve.
    std::optional<NimraReply> answer(const NimraRequest& request);
    // Its part of the group chat (1650, 1656, 1661, a group's message log
    // 1804), for a handler that asks the person chat's peer before it.
    std::optional<NimraReply> groupAnswer(const NimraRequest& request);

    // The bodies it answers with (tests compare with them).
    static std::string mailBody(uint32_t userId, const std::string& alias, const std::string& name, uint16_t code,
                                const std::string& text);
    static std::string loginBody(uint32_t userId, uint16_t code, const std::string& text);
    static std::string digestOf(const std::string& password);
    // What the store holds for the user.
    StoredState storedState(uint32_t userId);

    // --- the timed scenario ---
    // 李四's and 赵敏's ids follow the user's by these.
    static constexpr uint32_t kLiSiOffset = 5;
    static constexpr uint32_t kZhaoMinOffset = 510;
    using ScenarioTimes = ImScenarioTimes;
    // The clock the scenario runs on (tests pass a manual one; the server
    // keeps the pointer) and its intervals.
    void setScenarioClock(const platform::Clock* clock, ScenarioTimes times = {});
    // Runs what is due by the clock's time: tests call it after moving
    // their clock; runScenario's thread calls it every tick.
    void stepScenario();
    // Steps the scenario on its own thread until stop().
    void runScenario(std::chrono::milliseconds tick = std::chrono::milliseconds(250));

private:
    class Store;
    void record(const std::string& line);
    // STATE+1651 of the sender: stored, then published.
    void stateChange(const NimraRequest& request);
    std::optional<NimraReply> search(const NimraRequest& request);
    std::optional<NimraReply> addFriend(const NimraRequest& request);
    std::optional<NimraReply> createGroup(const NimraRequest& request);
    std::optional<NimraReply> detail(const NimraRequest& request);
    // IM+1509: the user's answer to a friend request (his own only).
    std::optional<NimraReply> confirmFriend(const NimraRequest& request);
    // IM+1529: the own mail alias; the account's own alias counts as taken.
    std::optional<NimraReply> setMailAlias(const NimraRequest& request);
    // IM+1536: the sender's own profile, kept; IM+1506 of the own id answers it.
    std::optional<NimraReply> editProfile(const NimraRequest& request);
    std::optional<NimraReply> ownDetail();
    // IM+1519 a permanent group's information, IM+1503 its members, IM+1535
    // its information changed by the chair (kept).
    std::optional<NimraReply> groupRequest(const NimraRequest& request);

    // --- the timed scenario ---
    // A state change of a user, stored and published on his state topic.
    void publishState(uint32_t userId, const StoredState& change);
    // IM+1520, 1522, 1526, 1555 and 1556: the answers and acknowledgements of system messages.
    std::optional<NimraReply> sysMessageAnswer(const NimraRequest& request);
    void startScenario();
    // IM+1501: the messages still waiting for the user.
    std::string pendingList(uint16_t version);
    // --- event reminders ---
    // MQS+8001 and MQS+8004.
    std::optional<NimraReply> eventRequest(const NimraRequest& request);
    // The pushed reminder, once its time after the log-on has come.
    void stepEventReminder(std::chrono::milliseconds elapsed);
    bool eventReminderSent_ = false;

    const platform::Clock* scenarioClock_ = &platform::systemClock();
    ScenarioTimes scenarioTimes_;
    std::optional<int64_t> logOnMs_;
    bool friendRequestSent_ = false;
    bool liSiOff_ = false;
    bool strangerMessageSent_ = false;
    std::set<uint32_t> handled_;  // system messages answered or seen
    std::thread scenario_;

    Account account_;
    std::filesystem::path journal_;
    NimraServer* publisher_;
    std::mutex mutex_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<ImGroupScenario> group_;
    // The user's teams and black list, changed by his team, move and
    // black-list commands (IM+1508, 1511 to 1516); 1504 and 1510 answer from it.
    struct Roster;
    std::unique_ptr<Roster> roster_;
    std::optional<NimraReply> friendCommand(const NimraRequest& request);
    uint32_t nextGroup_ = 310001;
    // The agreements on their way; joined before the server goes.
    std::vector<std::thread> answers_;
    std::condition_variable stopped_;
    bool stopping_ = false;
};

}  // namespace testkit::standin
