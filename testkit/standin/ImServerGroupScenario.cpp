/*
 * Keeps a list of chat lines and a map of temporary groups, and serves them both by request and by
 * time. The constructor seeds the list, step adds the lines that have fallen due, and answer picks
 * the work by command tag, handing temporary groups to tempGroup and a group's log to history.
 * After construction the lines, the post counter and the temporary groups are touched only under
 * mutex_. The journal and the publisher are called outside that lock, so a callback that comes
 * back into this object doesn't deadlock.
 */
#include "testkit/standin/ImServerGroupScenario.h"

#include <algorithm>
#include <cstdio>

#include "testkit/ServerClock.h"
#include "testkit/standin/ImWire.h"

namespace testkit::standin {

using imwire::be16;
using imwire::be32;
using imwire::text;

namespace {

// What the members talk about, in turn.
const char* const kGroupLines[] = {"今天成交量明显放大，银行板块领涨。",
                                   "有人关注白酒的季报吗？",
                                   "北向资金下午又净流入了。",
                                   "这个位置我还是看好消费。",
                                   "周五收盘后记得复盘，老时间。",
                                   "估值修复还没走完，耐心一点。",
                                   "新能源回调到位了吗？",
                                   "分享一篇券商的策略报告，晚上发群里。"};

std::string byteOf(uint8_t v) { return std::string(1, static_cast<char>(v)); }

// Zero padding makes each stamp 15 characters long: 20240105 and 93000 give "20240105 093000".
// Stamps therefore sort by time when compared as strings, which history relies on.
std::string stampOf(int date, int time) {
    char out[32];
    std::snprintf(out, sizeof out, "%08d %06d", date, time);
    return out;
}

// yyyymmdd that many days before the given one.
int daysBefore(int date, int days) {
    using namespace std::chrono;
    const year_month_day d{year(date / 10000), month(static_cast<unsigned>(date / 100 % 100)),
                           day(static_cast<unsigned>(date % 100))};
    // Subtracting on sys_days carries the borrow over month and year ends: 20240302 less 2 days is
    // 20240229.
    const year_month_day back{sys_days(d) - std::chrono::days(days)};
    return static_cast<int>(back.year()) * 10000 + static_cast<int>(static_cast<unsigned>(back.month())) * 100 +
           static_cast<int>(static_cast<unsigned>(back.day()));
}

}  // namespace

// The inner text goes in unescaped, so any markup characters in it act as markup.
std::string ImGroupScenario::lineHtml(const std::string& inner) {
    return "<DIV style=\"WORD-BREAK: break-all; WORD-WRAP: break-word\"><FONT face=宋体 color=#000000 size=3>" + inner +
           "</FONT></DIV>";
}

ImGroupScenario::ImGroupScenario(std::vector<ImGroupMember> members, std::vector<ImGroupMember> people,
                                 NimraServer* publisher, std::function<void(const std::string&)> record, int today)
    : members_(std::move(members)), people_(std::move(people)), publisher_(publisher), record_(std::move(record)) {
    // A week of the group's talk: three lines a day from different members.
    if (members_.empty())
        return;
    // n runs on over the days, giving 21 lines. Members and texts wrap separately, so n = 8 takes
    // the first of the eight texts again, whoever speaks.
    int n = 0;
    for (int back = 7; back >= 1; --back) {
        const int date = daysBefore(today, back);
        for (int i = 0; i < 3; ++i, ++n) {
            const ImGroupMember& m = members_[static_cast<std::size_t>(n) % members_.size()];
            // A day's stamps are 093000, 103200 and 113400. With the days going from oldest to
            // newest, the seed is stored in time order.
            lines_.push_back({m.id, kGroupId, stampOf(date, 93000 + i * 10200),
                              lineHtml(kGroupLines[static_cast<std::size_t>(n) % std::size(kGroupLines)])});
        }
    }
}

std::size_t ImGroupScenario::lineCount() {
    std::lock_guard lock(mutex_);
    return lines_.size();
}

void ImGroupScenario::publish(const Line& line) {
    if (!publisher_)
        return;
    const std::string group = std::to_string(line.group);
    publisher_->publishToSubscribers(kKind, {{kSubGroupId, {group}}},
                                     NimraServer::publishRecord({{kSubUserId, {std::to_string(line.from)}},
                                                                 {kSubGroupId, {group}},
                                                                 {kSubGroupChat, {line.html}},
                                                                 {kSubGroupTime, {line.stamp}}}));
}

void ImGroupScenario::step(std::chrono::milliseconds elapsed, std::chrono::milliseconds every) {
    // With no members the modulo below would divide by zero, and an interval of zero would never
    // let the loop end.
    if (members_.empty() || every.count() <= 0)
        return;
    std::vector<Line> due;
    {
        std::lock_guard lock(mutex_);
        // elapsed is a running total, and posted_ remembers how many lines it has already paid
        // for. With every = 60 s and elapsed = 150 s, a first call posts two lines; the third
        // waits for 180 s.
        while (elapsed >= every * (posted_ + 1)) {
            const ImGroupMember& m = members_[static_cast<std::size_t>(posted_) % members_.size()];
            // Lines caught up in one call are stamped with the present clock, not with the moments
            // they fell due.
            const ServerClock c = serverClockOf(std::chrono::system_clock::now());
            Line l{m.id, kGroupId, stampOf(c.date, c.time),
                   lineHtml(kGroupLines[static_cast<std::size_t>(posted_) % std::size(kGroupLines)])};
            lines_.push_back(l);
            // The copy lets the journal and the publisher work after the lock is released.
            due.push_back(std::move(l));
            ++posted_;
        }
    }
    for (const Line& l : due) {
        if (record_)
            record_("scenario 群聊 " + std::to_string(l.from) + " group=" + std::to_string(l.group));
        publish(l);
    }
}

std::string ImGroupScenario::nameOf(uint32_t user) const {
    for (const ImGroupMember& p : people_)
        if (p.id == user)
            return p.name;
    return "用户" + std::to_string(user);
}

void ImGroupScenario::publishJoin(uint32_t group, uint32_t user) {
    if (!publisher_)
        return;
    const std::string g = std::to_string(group);
    publisher_->publishToSubscribers(
        kKind, {{kSubGroupId, {g}}},
        NimraServer::publishRecord(
            {{kSubUserId, {std::to_string(user)}}, {kSubGroupId, {g}}, {kSubGroupAction, {"1"}}}));
}

// answer passes on three tags only, so whatever is neither 1654 nor 1655 is handled as 1503.
std::optional<NimraReply> ImGroupScenario::tempGroup(const NimraRequest& r) {
    imwire::Reader in{r.body};
    if (r.commandTag == kSTATE + 1654) {
        uint32_t id = 0;
        {
            std::lock_guard lock(mutex_);
            // Ids only count up, so the id of an ended group is not given out again.
            id = nextTemp_++;
            temp_[id] = TempGroup{r.userId, {r.userId}};
        }
        if (record_)
            record_("1654 " + std::to_string(r.userId) + " group=" + std::to_string(id));
        return NimraReply{2, be32(id) + be16(0) + text("成功")};
    }
    if (r.commandTag == kSTATE + 1655) {
        std::vector<uint32_t> users;
        const uint16_t n = in.u16();
        for (uint16_t i = 0; i < n && in.ok && i < 200; ++i)
            users.push_back(in.u32());
        const uint32_t group = in.u32();
        bool ours = false;
        std::vector<uint32_t> joined;
        {
            std::lock_guard lock(mutex_);
            auto it = temp_.find(group);
            // A body cut short, an unknown group and a sender who isn't the owner all count as
            // refusal. The ids read so far are then dropped, including zeros from a short read.
            ours = in.ok && it != temp_.end() && it->second.owner == r.userId;
            if (ours)
                for (uint32_t u : users)
                    if (std::find(it->second.members.begin(), it->second.members.end(), u) ==
                            it->second.members.end() &&
                        it->second.members.size() < 50) {
                        // Since the list grows as the loop runs, an id repeated within one request
                        // is also added once. The limit of 50 includes the owner; users beyond it
                        // are left out while the request still succeeds.
                        it->second.members.push_back(u);
                        joined.push_back(u);
                    }
        }
        std::string list;
        for (uint32_t u : joined)
            list += (list.empty() ? "" : ",") + std::to_string(u);
        if (record_)
            record_("1655 " + std::to_string(r.userId) + " group=" + std::to_string(group) +
                    (ours ? " users=" + list : " refused"));
        if (!ours)
            return NimraReply{2, be32(group) + be16(1) + text("讨论组不存在")};
        // Only users who were really added are announced, before the reply is returned.
        for (uint32_t u : joined)
            publishJoin(group, u);
        return NimraReply{2, be32(group) + be16(0) + text("成功")};
    }
    // IM+1503 of a temporary group: its members, all of them plain members.
    const uint32_t group = in.u32();
    // A copy taken under the lock keeps the count and the rows below in agreement, even if someone
    // joins or leaves meanwhile.
    TempGroup g;
    {
        std::lock_guard lock(mutex_);
        auto it = temp_.find(group);
        if (!in.ok || it == temp_.end())
            return std::nullopt;
        g = it->second;
    }
    if (record_)
        record_("1503 " + std::to_string(r.userId) + " group=" + std::to_string(group));
    std::string body = be32(group) + be16(static_cast<uint16_t>(g.members.size()));
    for (uint32_t m : g.members) {
        body += be32(m) + text(nameOf(m)) + text("u" + std::to_string(m)) + byteOf(1) + be16(0) + text("") + byteOf(1);
        // Four more fields follow in each row from version 17 on, so a reader must know the
        // version to find where the next row starts.
        if (r.version >= 17)
            body += be32(group) + byteOf(2) + text("") + text("20240102 093000");
    }
    return NimraReply{2, body};
}

std::optional<NimraReply> ImGroupScenario::answer(const NimraRequest& r) {
    if (r.commandTag == kSTATE + 1654 || r.commandTag == kSTATE + 1655 || r.commandTag == kIM + 1503)
        return tempGroup(r);
    imwire::Reader in{r.body};
    if (r.commandTag == kSTATE + 1650) {
        const uint32_t group = in.u32();
        // The sender's stamp is read only to reach the text behind it.
        const std::string stamp = in.str(), html = in.str();
        if (!in.ok) {
            if (record_)
                record_("1650 " + std::to_string(r.userId) + " refused");
            return NimraReply{2, be16(1) + text("格式错误")};
        }
        if (record_)
            record_("1650 " + std::to_string(r.userId) + " group=" + std::to_string(group) + " " + html);
        // The service's clock stamps the line, not the sender's.
        const ServerClock c = serverClockOf(std::chrono::system_clock::now());
        Line l{r.userId, group, stampOf(c.date, c.time), html};
        {
            std::lock_guard lock(mutex_);
            // At 5000 kept lines a new one is no longer stored, but it is still published and
            // answered as sent.
            if (lines_.size() < 5000)
                lines_.push_back(l);
        }
        publish(l);
        return NimraReply{2, be16(0) + text("发送成功")};
    }
    if (r.commandTag == kSTATE + 1656 || r.commandTag == kSTATE + 1661) {
        const uint32_t group = in.u32();
        const std::string tag = r.commandTag == kSTATE + 1656 ? "1656 " : "1661 ";
        {
            // The owner leaving ends a temporary group; another member just goes.
            std::lock_guard lock(mutex_);
            // Only temporary groups are in this map. Leaving any other group, 300001 included,
            // changes nothing here and is still answered with success.
            if (auto it = temp_.find(group); in.ok && it != temp_.end()) {
                if (it->second.owner == r.userId)
                    temp_.erase(it);
                else
                    std::erase(it->second.members, r.userId);
            }
        }
        if (record_)
            record_(tag + std::to_string(r.userId) + (in.ok ? " group=" + std::to_string(group) : " refused"));
        return NimraReply{2, be16(in.ok ? 0 : 1) + text(in.ok ? "成功" : "格式错误")};
    }
    if (r.commandTag == kLOG + 1804) {
        // The kind byte stands behind the chat id and both stamps, so these are read past first.
        // history starts again from the front with its own reader.
        in.u32();
        in.str();
        in.str();
        // Only a group's log is ours; a person's goes on to the chat peer.
        if (!in.ok || in.u8() != 2)
            return std::nullopt;
        return NimraReply{2, history(r)};
    }
    return std::nullopt;
}

std::string ImGroupScenario::history(const NimraRequest& r) {
    imwire::Reader in{r.body};
    const uint32_t chat = in.u32();
    const std::string begin = in.str(), end = in.str();
    if (record_)
        record_("1804 " + std::to_string(r.userId) + " " + std::to_string(chat) + " " + begin + " " + end + " 2");
    std::string rows;
    uint16_t count = 0;
    std::lock_guard lock(mutex_);
    for (const Line& l : lines_) {
        // Both bounds are inclusive and compared as text. A bare "20240105" as begin admits that
        // whole day, but as end it shuts the day out. Past 500 matches the later ones are dropped,
        // as lines are walked in stored order.
        if (l.group != chat || l.stamp < begin || l.stamp > end || count >= 500)
            continue;
        rows += be32(l.from) + be32(l.group) + text(l.stamp) + text(l.html);
        ++count;
    }
    // The count goes before the rows, so it can be written only after they are gathered.
    return be32(chat) + be16(count) + rows;
}

}  // namespace testkit::standin
