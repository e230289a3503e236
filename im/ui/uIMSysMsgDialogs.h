#pragma once

#include <cstdint>

#include "im/protocol/uIMCommonType.h"
#include "im/user/IMMessages.h"

// Which dialog answers which system message, and what follows the user's
// answer: the one routing behind the IM main window's notices 2545 to 2581,
// Alt+Q and the tray (the newest queued message) and the pending list's
// rows. Each dialog is shown modally and freed when it ends; the record is
// the caller's. Main thread only.
namespace im::ui {

// A friend request; true when agreed (the sender then joins team 0 unless
// he is known already).
bool RunSysMsgDialog(const TInviteFrdMsgInfo& AInfo);
// The answer to the user's own friend request.
void RunSysMsgDialog(const TDoAddFrdApplyInfo& AInfo);
// A join request for a group the user manages; true when agreed.
bool RunSysMsgDialog(const TAskForJoinGrpMsgInfo& AInfo);
// The administrator's answer to the user's own join request.
void RunSysMsgDialog(const TDoJoinGrpApplyInfo& AInfo);
// An invitation into a permanent group; true when agreed (the group is then added).
bool RunSysMsgDialog(const TRecvGroupInvitInfo& AInfo);
// The answer to the user's invitation of another.
void RunSysMsgDialog(const TRecvGroupInvitResultInfo& AInfo);
// The outcome of creating a permanent group.
void RunSysMsgDialog(const TCreateGrpRetInfo& AInfo);

// The dialog of a message under its tag (2545, 2546, 2549, 2550, 2556, 2580,
// 2581) over its record; false, showing nothing, for another tag or a
// record of another kind.
bool ShowSysMsgDialog(std::uint32_t ATag, const TIMPayload* ARecord);
// The IM main window's notice of that number carrying its record; false
// when it is none of these.
bool HandleSysMsgDialogNotice(const TIMWindowMessage& AMessage);
// The newest queued system message taken out of the queue and its dialog
// shown; false when none waits or no user is logged on.
bool ShowNextPendingSysMsg();

}  // namespace im::ui
