#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "im/user/IMMessages.h"

// What waits for the user's attention (system messages, chat messages for
// chats that are not open), and the thirty people chatted with last. Main
// thread (the IM core's target).
namespace im {

class TIMFriendManager;
class TIMPerson;
class TIMRecentMember;

enum TIMMessageType { msgSys, msgChat };

struct TIMSysQueueEntry {
    std::uint32_t Tag = 0;
    std::shared_ptr<TIMPayload> Data;  // the record of the tag
};

struct TIMChatQueueEntry {
    std::uint32_t ChatId = 0;
    std::unique_ptr<TIMSendMsgInfoRec> Msg;
    TIMChatType ChatType = ctPerson;
};

struct TIMQueueSettings {
    // A flooding peer cannot grow the queues without bound: past these the
    // oldest entry goes (logged).
    std::size_t MaxChatMsgsPerChat = 1000;
    std::size_t MaxSysMsgs = 200;
};

class TIMMessageManager {
public:
    explicit TIMMessageManager(TIMWindowSink AMain, TIMQueueSettings ASettings = {});

    // At the front (newest first); posts 3033.
    void StoreASysMsg(TIMSysQueueEntry AEntry);
    void StoreAChatMsg(TIMChatQueueEntry AEntry);
    // The newest system message, taken out; none when empty.
    std::optional<TIMSysQueueEntry> AttainASysMsg();
    // The next message of a chat, oldest first: start with APos -1, then
    // pass the position it returns. None when no more.
    std::optional<TIMChatQueueEntry> AttainAChatMsg(std::uint32_t AChatId, int& APos);
    const TIMChatQueueEntry* GetRecentChatMsg() const;
    const TIMSysQueueEntry* GetRecentSysMsg() const;
    std::size_t ChatCount() const { return FChatMsgList.size(); }
    std::size_t SysCount() const { return FSysMsgList.size(); }
    void CheckIdChange(std::uint32_t AOldId, std::uint32_t ANewId);
    void RefreshTray();

private:
    TIMWindowSink FMain;
    TIMQueueSettings FSettings;
    std::deque<TIMChatQueueEntry> FChatMsgList;  // newest first
    std::deque<TIMSysQueueEntry> FSysMsgList;    // newest first
};

inline constexpr int kMaxRecent = 30;

class TIMRecentManager {
public:
    TIMRecentManager(TIMWindowSink AMain, TIMFriendManager& AFriendManager);
    ~TIMRecentManager();

    // Requests the list (1806).
    void SearchRecentList();
    void AddRecent(const TIMPerson* APerson);
    void CheckIdChange(std::uint32_t AOldId, std::uint32_t ANewId);
    const std::vector<std::unique_ptr<TIMRecentMember>>& RecentList() const { return FRecentList; }

private:
    // True when an entry was added (false: an existing one moved to the top).
    bool Insert(std::unique_ptr<TIMRecentMember> AMember);

    int FLowRecent = 0;
    int FHighRecent = 0;
    TIMWindowSink FMain;
    TIMFriendManager& FriendManager;
    std::mutex FRecentAddLocker;
    std::vector<std::unique_ptr<TIMRecentMember>> FRecentList;
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

}  // namespace im
