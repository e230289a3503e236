#include "testkit/standin/ImServerPersonScenario.h"

#include <cstdio>

#include "testkit/standin/ImWire.h"

namespace testkit::standin {

std::vector<std::chrono::milliseconds> TypingNoticeTimes(std::chrono::milliseconds answerDelay) {
    std::vector<std::chrono::milliseconds> at;
    // A delay of 1200 ms gives 0, 500 and 1000, and one of 500 ms gives 0 alone. The empty check
    // guarantees one notice even for a delay of zero.
    for (std::chrono::milliseconds t{0}; t < answerDelay || at.empty(); t += kTypingEvery)
        at.push_back(t);
    return at;
}

std::string TypingNoticeBody() { return std::string(1, '\x01'); }

std::vector<PersonHistoryLine> WeekOfPersonHistory(uint32_t user, uint32_t peer, int today) {
    // Seven earlier days (calendar days, on the servers' date).
    const std::chrono::year_month_day t{std::chrono::year(today / 10000),
                                        std::chrono::month(unsigned(today / 100 % 100)),
                                        std::chrono::day(unsigned(today % 100))};
    struct Talk {
        const char* time;
        bool hers;
        const char* text;
    };
    static const Talk kTalks[7][3] = {
        {{"093000", true, "周一例会改到十点。"},
         {"093130", false, "收到。"},
         {"163000", true, "本周策略会材料已共享。"}},
        {{"101500", false, "昨天的路演纪要有吗？"},
         {"102010", true, "有，稍后发你。"},
         {"145000", true, "纪要已发邮箱。"}},
        {{"090500", true, "早盘关注一下券商板块。"},
         {"091000", false, "好的，我盯着。"},
         {"150500", false, "券商收涨两个点。"}},
        {{"110000", true, "新能源的调研报告写完了吗？"},
         {"111500", false, "还差估值部分。"},
         {"170000", false, "已经写完，请查收。"}},
        {{"094500", false, "港股通额度今天用了多少？"},
         {"095200", true, "大约四成。"},
         {"135000", true, "午后又流入了一些。"}},
        {{"100000", true, "下周一起去拜访公司？"},
         {"100800", false, "可以，周二上午方便。"},
         {"101000", true, "那就周二。"}},
        {{"092000", false, "周报模板有更新吗？"},
         {"093500", true, "加了行业涨幅一栏。"},
         {"160000", false, "明白了，谢谢！"}},
    };
    std::vector<PersonHistoryLine> lines;
    // Row 0 belongs to the day seven days back. Rows follow the distance from today, not the
    // weekday, and each row's times ascend, so the result is in time order.
    for (int back = 7; back >= 1; --back) {
        // Day arithmetic crosses month and year ends: seven days before 20240103 is 20231227.
        const std::chrono::year_month_day d{std::chrono::sys_days(t) - std::chrono::days(back)};
        char day[16];
        std::snprintf(day, sizeof day, "%04d%02u%02u", int(d.year()), unsigned(d.month()), unsigned(d.day()));
        for (const Talk& k : kTalks[7 - back])
            lines.push_back({k.hers ? peer : user, k.hers ? user : peer, std::string(day) + " " + k.time, k.text});
    }
    return lines;
}

std::string SunYueMessageBody(const std::string& stamp) {
    using imwire::be32;
    using imwire::text;
    return text(stamp) +
           text(
               "<DIV style=\"WORD-BREAK: break-all; WORD-WRAP: break-word\">&nbsp;&nbsp;&nbsp;<FONT face=宋体 "
               "color=#000000 size=3>你好，我是南方基金的孙悦，想请教一下港股研究的事。</FONT></DIV>") +
           be32(0);
}

std::string SunYueDetailBody(uint32_t id) {
    using imwire::be16;
    using imwire::be32;
    using imwire::text;
    const auto u8 = [](uint8_t v) { return std::string(1, static_cast<char>(v)); };
    std::string profile;
    // All thirteen texts are written, since an empty one still takes its two length bytes and
    // keeps the later ones in place.
    for (int i = 0; i < 13; ++i)
        profile += text(i == 0 ? "中国" : i == 1 ? "深圳" : i == 6 ? "南方基金" : "");
    return be32(id) + text("孙悦") + text("sunyue") + u8(1) + be16(4) + text("") + text("专注港股") + text("孙悦") +
           u8(2) + u8(31) + profile;
}

}  // namespace testkit::standin
