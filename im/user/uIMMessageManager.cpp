/*
 * Keeps the queues of unread system and chat messages and the ranked list of recent contacts. Both
 * queues hold the newest entry at the front; storing trims them to the configured limits and posts
 * a tray notice, while taking an entry out posts none. The recent list is ordered by a number on
 * each member, its wage, where the highest is the latest contact. Both AddRecent and the server's
 * reply go through Insert, which keeps those numbers consecutive.
 */
#include "im/user/uIMMessageManager.h"

#include <algorithm>

#include "im/common/uZrIMLog.h"
#include "im/data/uIMPerson.h"
#include "im/protocol/uIMClient.h"
#include "im/user/uIMFriendManager.h"

namespace im {

// --- TIMMessageManager ---------------------------------------------------------------

TIMMessageManager::TIMMessageManager(TIMWindowSink AMain, TIMQueueSettings ASettings)
    : FMain(std::move(AMain)), FSettings(ASettings) {}

// The limit is checked after the push, so with a limit of 3 the fourth message makes the size 4
// and the one at the back goes.
void TIMMessageManager::StoreASysMsg(TIMSysQueueEntry AEntry) {
    FSysMsgList.push_front(std::move(AEntry));
    if (FSysMsgList.size() > FSettings.MaxSysMsgs) {
        WriteIMLog("系统消息超出上限,丢弃最早一条:" + std::to_string(FSysMsgList.back().Tag));
        FSysMsgList.pop_back();
    }
    RefreshTray();
}

void TIMMessageManager::StoreAChatMsg(TIMChatQueueEntry AEntry) {
    // The id is copied first because the entry is moved into the queue on the next line.
    const std::uint32_t chat = AEntry.ChatId;
    FChatMsgList.push_front(std::move(AEntry));
    // The limit applies to each chat separately, so a busy chat cannot push out another chat's
    // messages.
    const auto count =
        std::count_if(FChatMsgList.begin(), FChatMsgList.end(), [&](const auto& e) { return e.ChatId == chat; });
    if (static_cast<std::size_t>(count) > FSettings.MaxChatMsgsPerChat) {
        // The oldest of that chat lies nearest the back.
        const auto oldest =
            std::find_if(FChatMsgList.rbegin(), FChatMsgList.rend(), [&](const auto& e) { return e.ChatId == chat; });
        WriteIMLog("聊天消息超出上限,丢弃最早一条:" + std::to_string(chat));
        // A reverse iterator's base() lies one past its element, hence the std::next. If the
        // oldest match is at index 2 of 3, oldest.base() is the end, while
        // std::next(oldest).base() is index 2.
        FChatMsgList.erase(std::next(oldest).base());
    }
    RefreshTray();
}

// Takes the newest system message first, unlike AttainAChatMsg, which starts from the oldest.
std::optional<TIMSysQueueEntry> TIMMessageManager::AttainASysMsg() {
    if (FSysMsgList.empty())
        return std::nullopt;
    TIMSysQueueEntry e = std::move(FSysMsgList.front());
    FSysMsgList.pop_front();
    return e;
}

// Walks from APos towards the front, so a chat's messages come out oldest first. A negative or too
// large APos starts at the back, and without a match APos is left unchanged. For chats 7, 9, 7 and
// APos -1, the first call takes index 2 and sets APos to 2; the next finds 2 beyond the new last
// index 1, starts there, skips 9 and takes index 0.
std::optional<TIMChatQueueEntry> TIMMessageManager::AttainAChatMsg(std::uint32_t AChatId, int& APos) {
    const int last = static_cast<int>(FChatMsgList.size()) - 1;
    for (int i = (APos < 0 || APos > last) ? last : APos; i >= 0; --i)
        if (FChatMsgList[static_cast<std::size_t>(i)].ChatId == AChatId) {
            TIMChatQueueEntry e = std::move(FChatMsgList[static_cast<std::size_t>(i)]);
            FChatMsgList.erase(FChatMsgList.begin() + i);
            APos = i;
            return e;
        }
    return std::nullopt;
}

// The pointer refers into the queue and must not be kept once that entry may be taken or dropped.
const TIMChatQueueEntry* TIMMessageManager::GetRecentChatMsg() const {
    return FChatMsgList.empty() ? nullptr : &FChatMsgList.front();
}

const TIMSysQueueEntry* TIMMessageManager::GetRecentSysMsg() const {
    return FSysMsgList.empty() ? nullptr : &FSysMsgList.front();
}

// Swaps the two ids rather than merging them. The else keeps an entry just changed from old to new
// from being changed straight back.
void TIMMessageManager::CheckIdChange(std::uint32_t AOldId, std::uint32_t ANewId) {
    for (TIMChatQueueEntry& e : FChatMsgList) {
        if (e.ChatId == AOldId)
            e.ChatId = ANewId;
        else if (e.ChatId == ANewId)
            e.ChatId = AOldId;
    }
}

void TIMMessageManager::RefreshTray() {
    if (FMain)
        FMain(MakeIMMessage(WM_IM_TRAY));
}

// --- TIMRecentManager --------------------------------------------------------------------

TIMRecentManager::TIMRecentManager(TIMWindowSink AMain, TIMFriendManager& AFriendManager)
    : FMain(std::move(AMain)), FriendManager(AFriendManager) {}

// Pending replies hold their own copy of this flag, so they can still read it after the manager is
// gone and return before touching it.
TIMRecentManager::~TIMRecentManager() { *FAlive = false; }

// Wages fill the range FLowRecent + 1 to FHighRecent without gaps, one per member. Returns false
// when the person was already listed; the existing member is then kept and AMember discarded.
bool TIMRecentManager::Insert(std::unique_ptr<TIMRecentMember> AMember) {
    std::lock_guard lock(FRecentAddLocker);
    const std::uint32_t id = AMember->PersonBaseInfo().CRMUserID;
    for (auto& e : FRecentList)
        if (e->PersonBaseInfo().CRMUserID == id) {
            // Moves the known person to the top and closes the gap left behind. With wages A1, B2,
            // C3, inserting B again gives B 4, lifts A from 1 to 2 and leaves C at 3, so the range
            // becomes 2 to 4.
            const int w = e->Wage();
            ++FHighRecent;
            ++FLowRecent;
            e->SetWage(FHighRecent);
            for (auto& o : FRecentList)
                if (o.get() != e.get() && o->Wage() < w)
                    o->SetWage(o->Wage() + 1);
            return false;
        }
    // Makes room before adding. If kMaxRecent were 3, wages 1 to 3 give 3 - 0 > 2, so wage 1 is
    // dropped and the newcomer gets 4. The window is told the dropped wage, not a person id, and
    // the sink runs with the lock held.
    while (FHighRecent - FLowRecent > kMaxRecent - 1) {
        const int dropped = FLowRecent + 1;
        std::erase_if(FRecentList, [&](const auto& e) { return e->Wage() == dropped; });
        if (FMain)
            FMain(MakeIMMessage(WM_IM_RECENT_DROPPED, dropped));
        ++FLowRecent;
    }
    ++FHighRecent;
    AMember->SetWage(FHighRecent);
    FRecentList.push_back(std::move(AMember));
    return true;
}

void TIMRecentManager::AddRecent(const TIMPerson* APerson) {
    if (!APerson)
        return;
    auto member = std::make_unique<TIMRecentMember>(APerson->PersonBaseInfo().CRMUserID, ptRecent);
    member->PersonBaseInfo() = APerson->PersonBaseInfo();
    member->PersonStateInfo() = APerson->PersonStateInfo();
    const bool added = Insert(std::move(member));
    // Posted after Insert has released the lock; the last argument is 0 for a new member and 1 for
    // one that only moved up.
    if (FMain)
        FMain(MakeIMMessage(WM_IM_RECENT_ADDED, 0, added ? 0 : 1));
}

void TIMRecentManager::SearchRecentList() {
    TIMClient* client = GetIMClient();
    if (!client)
        return;
    client->QryRecentInfo([this, alive = FAlive](std::uint32_t, std::unique_ptr<TRecentPersonList> AList) {
        if (!*alive)
            return;
        WriteIMLog("查询最近联系人列表返回(1806)");
        if (AList->empty())
            return;
        // Keeps just the tail of a long reply: with a limit of 20, 25 items start at index 5.
        // Inserting in list order gives the last item the highest wage.
        const std::size_t from = AList->size() > kMaxRecent ? AList->size() - kMaxRecent : 0;
        for (std::size_t i = from; i < AList->size(); ++i) {
            const TRecentItem& item = (*AList)[i];
            auto member = std::make_unique<TIMRecentMember>(item.PersonId, ptRecent);
            member->SetRecentInfo(item);
            // Only friends have a known state to copy; anyone else keeps the state the new member
            // was built with.
            if (const TIMFriendMember* f = FriendManager.SearchFriend(item.PersonId))
                member->PersonStateInfo() = f->PersonStateInfo();
            Insert(std::move(member));
        }
        if (FMain)
            FMain(MakeIMMessage(WM_IM_RECENT_LOADED));
    });
}

// Exchanges the ids in place under the same lock as Insert, leaving the wages and so the order
// untouched.
void TIMRecentManager::CheckIdChange(std::uint32_t AOldId, std::uint32_t ANewId) {
    std::lock_guard lock(FRecentAddLocker);
    for (auto& e : FRecentList) {
        const std::uint32_t id = e->PersonBaseInfo().CRMUserID;
        if (id == AOldId)
            e->UpdateUserId(ANewId);
        else if (id == ANewId)
            e->UpdateUserId(AOldId);
    }
}

}  // namespace im
