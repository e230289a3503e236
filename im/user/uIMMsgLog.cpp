/*
 * Fetches and renders the history of one chat. Query reads the period from the displayer, turns
 * its query button off and the timer on, then hands the request to OnQryMsg. Control comes back
 * through ReceiveHisMsg with an answer or through TimerFired without one, and both stop the timer
 * and turn the button on again.
 */
#include "im/user/uIMMsgLog.h"

#include <cstdio>
#include <vector>

#include "im/common/IMCommon.h"
#include "im/common/uIMChatMsgEncrypt.h"

namespace im {

namespace msglog {

// Zero padding keeps the eight-digit width: 2024, 3, 5 gives 20240305.
std::string day(int y, int m, int d) {
    char b[16];
    std::snprintf(b, sizeof b, "%04d%02d%02d", y, m, d);
    return b;
}

}  // namespace msglog

std::string QueryBeginTime(int AYear, int AMonth, int ADay) { return msglog::day(AYear, AMonth, ADay) + " 000000"; }

std::string QueryEndTime(int AYear, int AMonth, int ADay) { return msglog::day(AYear, AMonth, ADay) + " 235959"; }

std::string HistoryTimeText(const std::string& ASendTime) {
    // Only the length is checked; 20240305 142530 gives 2024-03-05 14:25:30, index 8 being
    // skipped.
    if (ASendTime.size() != 15)
        return ASendTime;
    const std::string& s = ASendTime;
    return s.substr(0, 4) + "-" + s.substr(4, 2) + "-" + s.substr(6, 2) + " " + s.substr(9, 2) + ":" + s.substr(11, 2) +
           ":" + s.substr(13, 2);
}

TMsgLogDisplayer::TMsgLogDisplayer(std::uint32_t AChatId, TIMChatType AChatType, IMsgLogDisplayer& ADisplayer,
                                   TMsgLogPageLimits ALimits)
    : FChatID(AChatId), FChatType(AChatType), FLogDisplayer(ADisplayer), FLimits(ALimits) {}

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
    // Button and timer change before the request goes out, so a handler that answers at once still
    // leaves the button on and the timer off.
    FLogDisplayer.ResetQuery(false);
    switchTimer(true);
    ++FQueryCount;
    OnQryMsg(FChatID, begin, end, tag);
}

void TMsgLogDisplayer::OpenLog() {
    FLogDisplayer.OpenLog();
    // Only a log that has sent no query yet asks by itself; a reopened one waits for the button.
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
    // A null or empty answer leaves the text empty but still ends the wait below.
    if (AMsgData && !AMsgData->MsgList.empty()) {
        // From the newest back until the page is full; shown oldest first.
        std::vector<std::string> page;
        std::size_t bytes = 0;
        bool older = false;
        const THistoryMsgList& list = AMsgData->MsgList;
        for (auto m = list.rbegin(); m != list.rend(); ++m) {
            // Messages without a sender name are skipped before the caps, so they neither fill the
            // page nor count as older ones.
            const std::string name = OnQueryUserName ? OnQueryUserName(m->SendUserId) : std::string{};
            if (name.empty())
                continue;
            if (page.size() >= FLimits.MaxMessages) {
                older = true;
                break;
            }
            // The stored texts came from other users: filtered as any received one.
            std::string one = ColorFontText(EscapeChatText(HistoryTimeText(m->SendTime)), "#c0c0c0") + " " +
                              ColorFontText(EscapeChatText(name), "#ff0000") + FilterChatHtml(m->msgInfo);
            // The newest named message is taken even if it alone exceeds MaxBytes, so the size cap
            // cannot empty the page.
            if (!page.empty() && bytes + one.size() > FLimits.MaxBytes) {
                older = true;
                break;
            }
            bytes += one.size();
            page.push_back(std::move(one));
        }
        if (older)
            html = WrapInBreakDiv(ColorFontText(
                "[消息记录太多，只显示最近的" + std::to_string(page.size()) + "条，更早的请缩小查询的日期范围]",
                "#02D1EF"));
        for (auto one = page.rbegin(); one != page.rend(); ++one)
            html += *one;
    }
    FLogDisplayer.DispalyMsg(html);
    switchTimer(false);
    FLogDisplayer.ResetQuery(true);
}

void TMsgLogDisplayer::TimerFired() {
    // A firing that comes after the timer was switched off changes nothing.
    if (!FTimerOn)
        return;
    FLogDisplayer.ResetQuery(true);
    switchTimer(false);
}

}  // namespace im
