#include "im/user/uIMMsgLog.h"

#include <cstdio>

#include "im/common/IMCommon.h"
#include "im/common/uIMChatMsgEncrypt.h"

namespace im {

namespace msglog {

std::string day(int y, int m, int d) {
    char b[16];
    std::snprintf(b, sizeof b, "%04d%02d%02d", y, m, d);
    return b;
}

}  // namespace msglog

std::string QueryBeginTime(int AYear, int AMonth, int ADay) { return msglog::day(AYear, AMonth, ADay) + " 000000"; }

std::string QueryEndTime(int AYear, int AMonth, int ADay) { return msglog::day(AYear, AMonth, ADay) + " 235959"; }

std::string HistoryTimeText(const std::string& ASendTime) {
    if (ASendTime.size() != 15)
        return ASendTime;
    const std::string& s = ASendTime;
    return s.substr(0, 4) + "-" + s.substr(4, 2) + "-" + s.substr(6, 2) + " " + s.substr(9, 2) + ":" + s.substr(11, 2) +
           ":" + s.substr(13, 2);
}

TMsgLogDisplayer::TMsgLogDisplayer(std::uint32_t AChatId, TIMChatType AChatType, IMsgLogDisplayer& ADisplayer)
    : FChatID(AChatId), FChatType(AChatType), FLogDisplayer(ADisplayer) {}

void TMsgLogDisplayer::switchTimer(bool AOn) {
    FTimerOn = AOn;
    if (OnTimerSwitch)
        OnTimerSwitch(AOn);
}

void TMsgLogDisplayer::Query() {
    if (!OnQryMsg || FChatType == ctTemp)
        return;
    const std::uint32_t tag = FChatType == ctGroup ? 2 : 1;
    std::string begin, end;
    FLogDisplayer.GetQueryCondition(begin, end);
    FLogDisplayer.ResetQuery(false);
    switchTimer(true);
    ++FQueryCount;
    OnQryMsg(FChatID, begin, end, tag);
}

void TMsgLogDisplayer::OpenLog() {
    FLogDisplayer.OpenLog();
    if (FQueryCount == 0)
        Query();
    FIsOpen = true;
}

void TMsgLogDisplayer::CloseLog() {
    FLogDisplayer.CloseLog();
    FIsOpen = false;
}

void TMsgLogDisplayer::ReceiveHisMsg(std::unique_ptr<THistoryMsgStruct> AMsgData) {
    std::string html;
    if (AMsgData && !AMsgData->MsgList.empty()) {
        for (const THistoryMsg& m : AMsgData->MsgList) {
            const std::string name = OnQueryUserName ? OnQueryUserName(m.SendUserId) : std::string{};
            if (name.empty())
                continue;
            // The stored texts came from other users: filtered as any received one.
            html += ColorFontText(EscapeChatText(HistoryTimeText(m.SendTime)), "#c0c0c0") + " " +
                    ColorFontText(EscapeChatText(name), "#ff0000") + FilterChatHtml(m.msgInfo);
        }
    }
    FLogDisplayer.DispalyMsg(html);
    switchTimer(false);
    FLogDisplayer.ResetQuery(true);
}

void TMsgLogDisplayer::TimerFired() {
    if (!FTimerOn)
        return;
    FLogDisplayer.ResetQuery(true);
    switchTimer(false);
}

}  // namespace im
