#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "im/user/IMMessages.h"

class QWidget;

// What the IM engine window asks of the panes it hosts: the main frame
// with the friend, group and recent lists, and the log-on frame shown
// until the log-on completes. The window routes the core's notices here;
// the panes own their widgets (parented to the host control they were
// built in). Every call does nothing when the part it names is missing
// (no group list without the right to query groups). Called by the engine
// window on its thread, which it checks.
namespace im {
class TIMFileManager;
struct TFRDDetail;
}  // namespace im

namespace im::ui {

class IIMMainFormPanes {
public:
    virtual ~IIMMainFormPanes() = default;

    // The main frame.
    virtual QWidget* MainFrame() const = 0;
    virtual void Disconnect() = 0;
    virtual void AutoReConnected() = 0;
    virtual void AutoReConnectFailed() = 0;
    virtual void HideSearchForm() = 0;
    // The smart-search window, null while there is none.
    virtual QWidget* SearchForm() const = 0;
    // 3032: the visible list takes the focus.
    virtual void FocusList() = 0;

    // The log-on frame; null once it is gone.
    virtual QWidget* LogOnFrame() const = 0;
    virtual void StartLog() = 0;
    // Hides the log-on frame, ends and frees it, shows the main frame.
    virtual void EndLog() = 0;

    // The friend list.
    virtual void InitFrdList() = 0;
    virtual void AddFriend(std::uint32_t AUserId, std::uint16_t ATeamId) = 0;
    virtual void InitBlackList() = 0;
    virtual void UpdateAllTeam() = 0;
    virtual void UpdateFriendState(std::uint32_t AUserId) = 0;
    virtual void AddTeam(std::uint16_t ATeamId) = 0;
    virtual void DeleteTeam(std::uint8_t ATeamId) = 0;
    // 3029: the friend came on line (a notice when "LogOnHint" asks).
    virtual void FriendLoggedOn(std::uint32_t AUserId) = 0;
    // 2058: the friend is selected and shown.
    virtual void LocateFriend(std::uint32_t AUserId) = 0;
    // The person's display (portrait, signature) in the friend and recent lists.
    virtual void UpdateFriendPersonInfo(std::uint32_t AUserId) = 0;

    // The group list (absent without F_IM_GROUP_QUERY).
    virtual bool HasGroupList() const = 0;
    virtual void AddAGroup(std::uint32_t AGrpId) = 0;
    virtual void RemoveGroup(std::uint32_t AGrpId) = 0;
    virtual void InitGroups() = 0;
    virtual void UpdateGroupInfo(std::uint32_t AGrpId) = 0;

    // The recent list.
    virtual void InitRecent() = 0;
    virtual void DelRecentMember(std::uint32_t ARank) = 0;
    virtual void AddRecentMember() = 0;
    virtual void UpdateRecentMembers() = 0;
    virtual void UpdateRecentDetail(const TFRDDetail& ADetail) = 0;
};

struct TIMMainFormPanesHooks {
    // Where the panes post their notices (the engine window).
    std::function<void(TIMWindowMessage)> Main;
    // The user's transfers (the main frame ends them when the link goes).
    std::function<TIMFileManager*()> FileManager;
    // The main frame's connection changes (its OnConnectChanged).
    std::function<void(bool AValue)> OnConnectChanged;
    // The log-on frame's log-on request (its LogEvent).
    std::function<void()> OnLogEvent;
};

// Builds the panes inside AFunParent (the main frame hidden, the log-on
// frame shown).
using TIMMainFormPanesFactory =
    std::function<std::unique_ptr<IIMMainFormPanes>(QWidget* AFunParent, TIMMainFormPanesHooks AHooks)>;

// The factory of the real panes.
TIMMainFormPanesFactory DefaultMainFormPanesFactory();

}  // namespace im::ui
