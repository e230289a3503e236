#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/msgwin/MsgTarget.h"

// The numbered notices the IM core's managers send to the main IM window
// and the chat windows: a number, two integer parameters and, where the
// notice carries a record, the record itself, owned by the message (freed
// with it when the window is gone).
namespace im {

struct TIMPayload {
    virtual ~TIMPayload() = default;
};

template <class T>
struct TIMPayloadOf : TIMPayload {
    explicit TIMPayloadOf(T AValue) : Value(std::move(AValue)) {}
    T Value;
};

struct TIMWindowMessage {
    std::uint32_t Msg = 0;
    std::int64_t WParam = 0;
    std::int64_t LParam = 0;
    std::unique_ptr<TIMPayload> Data;

    // The record of the notice, null when it carries none of that type.
    template <class T>
    T* DataAs() const {
        auto* p = dynamic_cast<TIMPayloadOf<T>*>(Data.get());
        return p ? &p->Value : nullptr;
    }
};

template <class T>
TIMWindowMessage MakeIMMessage(std::uint32_t AMsg, std::int64_t AWParam, std::int64_t ALParam, T AData) {
    TIMWindowMessage m{AMsg, AWParam, ALParam, std::make_unique<TIMPayloadOf<T>>(std::move(AData))};
    return m;
}
inline TIMWindowMessage MakeIMMessage(std::uint32_t AMsg, std::int64_t AWParam = 0, std::int64_t ALParam = 0) {
    return TIMWindowMessage{AMsg, AWParam, ALParam, nullptr};
}

// Where a manager's notices go (the main window). Empty: nowhere.
using TIMWindowSink = std::function<void(TIMWindowMessage)>;

// A sink that posts to a window's target, where the handler runs in order;
// what is posted to a window that is gone is dropped with its record.
inline TIMWindowSink MakeTargetSink(platform::MsgTarget::Handle ATarget,
                                    std::function<void(TIMWindowMessage&)> AHandler) {
    return [ATarget, handler = std::make_shared<std::function<void(TIMWindowMessage&)>>(std::move(AHandler))](
               TIMWindowMessage AMessage) {
        ATarget.post([handler, m = std::make_shared<TIMWindowMessage>(std::move(AMessage))] { (*handler)(*m); });
    };
}

// --- records the notices carry --------------------------------------------------

enum TIMChatType : std::uint8_t { ctGroup = 0, ctPerson = 1, ctTemp = 2, ctNone = 3 };

// One chat line, notice or offer as it travels between the IM modules.
struct TIMSendMsgInfoRec {
    std::string MsgSendTime;  // "yyyymmdd hhnnss"
    std::string MsgInfo;
    std::uint32_t MsgSendId = 0;
    std::string MsgSendName;
    std::uint16_t MsgSetInfo = 0;   // TFriendMsgRecSet of the sender
    std::uint32_t MsgAtraInfo = 0;  // 0, 2038 notice, 2057 offline, 2073 tray flash, 3124.. member notices
    std::int64_t MsgAtraData = 0;
    // A window's stamp on a record it follows while the record travels
    // through other hands (0: none); the window matches stamps, never addresses.
    std::uint64_t MsgSeq = 0;
};

// A pop-up notice: the system message it belongs to (a copy), its tag, its text.
struct TSysRiserStruct {
    std::shared_ptr<TIMPayload> Msg;
    std::uint32_t MsgType = 0;
    std::string Text;
};

// What 2065 carries: the record of a system message to queue under its tag
// (wParam), shared with the pop-up notice made of it.
struct TIMSysQueueEntryData {
    std::shared_ptr<TIMPayload> Record;
};

// The notices' numbers.
enum TIMNotice : std::uint32_t {
    WM_IM_SELFINFO = 2025,
    WM_IM_FRIENDLIST = 2027,
    WM_IM_FRIENDNODE = 2028,
    WM_IM_GROUPNODE = 2030,
    WM_IM_BLACKLIST = 2031,
    WM_IM_TEMPGROUP_CREATED = 2032,
    WM_IM_CHAT_SHOW = 2035,
    WM_IM_GROUP_GONE = 2039,
    WM_IM_FRIENDSTATES = 2043,
    WM_IM_AUTOANSWER = 2044,
    WM_IM_TEMPGROUP_MSG = 2045,
    WM_IM_RECENT_LOADED = 2046,
    WM_IM_RECENT_DROPPED = 2047,
    WM_IM_RECENT_ADDED = 2048,
    WM_IM_STRANGER_DETAIL = 2049,
    WM_IM_MEMBER_CHAT = 2050,
    WM_IM_TEMPGROUP_INVITED = 2052,
    WM_IM_FRIENDDETAIL = 2053,
    WM_IM_POPUP = 2064,
    WM_IM_SYSMSG = 2065,
    WM_IM_CHAT_ABOUT_TO_SHOW = 2072,
    WM_IM_FRONT_CHAT_MSG = 2074,
    WM_IM_SYSMSG_STORED = 2525,
    WM_IM_GROUPLIST = 2526,
    WM_IM_TEAM_CREATED = 2537,
    WM_IM_PERSON_CHAT = 2541,
    WM_IM_CREATEGROUP_RESULT = 2549,
    WM_IM_GROUP_CHAT = 2674,
    WM_IM_OWNSTATE = 3024,
    WM_IM_LOGGED_ON = 3030,
    WM_IM_TRAY = 3033,
    WM_IM_IDCHANGE = 3043,
    WM_IM_USERSTATE = 3127,
    WM_IM_GROUPINFO = 3128,
};

// System-message tags.
enum TIMSysMsgTag : std::uint32_t {
    SYS_JOINGROUP_ASK = 2545,
    SYS_ADDFRIEND_ANSWER = 2546,
    SYS_JOINGROUP_ANSWER = 2550,
    SYS_ADDFRIEND_ASK = 2556,
    SYS_GROUPINVITE_ANSWER = 2580,
    SYS_GROUPINVITE = 2581,
};

// Markers of a message record.
enum TIMMsgMarker : std::uint32_t {
    MARK_NOTICE = 2038,
    MARK_OFFLINE = 2057,
    MARK_TRAYFLASH = 2073,
    MARK_JOINED = 3124,
    MARK_LEFT = 3125,
    MARK_DISMISSED = 3126,
    MARK_REMOVED = 3129,
    MARK_ADMIN = 3130,
    MARK_ADMIN_REVOKED = 3131,
    MARK_CHAIR = 3132,
};

}  // namespace im
