#include "testkit/standin/ImChatPeer.h"

#include <chrono>
#include <cstdio>
#include <fstream>

#include "platform/net/TcpSocket.h"
#include "testkit/standin/ImFileServer.h"
#include "testkit/standin/ImServerPersonScenario.h"
#include "testkit/standin/ImWire.h"

namespace testkit::standin {

// Named: the stand-ins build as one unit, where other files have readers too.
using imwire::be16;
using imwire::be32;
using imwire::Reader;
using imwire::text;

namespace imchat {

// "yyyymmdd hhnnss" now on the servers' clock (UTC+8).
std::string stampNow() {
    const auto t = std::chrono::system_clock::now() + std::chrono::hours(8);
    const auto day = std::chrono::floor<std::chrono::days>(t);
    const std::chrono::year_month_day d{day};
    const std::chrono::hh_mm_ss<std::chrono::seconds> s{std::chrono::floor<std::chrono::seconds>(t - day)};
    char b[32];
    std::snprintf(b, sizeof b, "%04d%02u%02u %02d%02d%02d", int(d.year()), unsigned(d.month()), unsigned(d.day()),
                  int(s.hours().count()), int(s.minutes().count()), int(s.seconds().count()));
    return b;
}

// A task tag or identity in the clients' form, "{8-4-4-4-12}".
std::string guid(uint32_t a, uint32_t b) {
    char s[40];
    std::snprintf(s, sizeof s, "{%08X-4C4A-4A49-4E47-%04X%08X}", a, b >> 16 & 0xFFFF, b * 2654435761u);
    return s;
}

std::string lineHtml(const std::string& inner, const char* colour = "#008000") {
    return std::string(
               "<DIV style=\"WORD-BREAK: break-all; WORD-WRAP: break-word\">&nbsp;&nbsp;&nbsp;<FONT "
               "face=宋体 color=") +
           colour + " size=3>" + inner + "</FONT></DIV>";
}

// The block header of the file relay: start tag, length, function, tags.
std::string blockHeader(const std::string& tag, uint32_t length, uint16_t function, uint8_t crc, bool data) {
    std::string h = "\x77" + be32(length) + be16(function) + tag + std::string(1, static_cast<char>(crc));
    if (data)
        h += tag;
    return h;
}

const char* const kAnswers[] = {"收到，我看一下。", "好的，稍后回复你。", "明白了，谢谢！", "这个我再确认一下。"};

}  // namespace imchat

ImChatPeer::ImChatPeer(uint32_t user, NimraServer& server, ImFileServer& relay, std::filesystem::path journal,
                       int today, std::chrono::milliseconds answerDelay)
    : user_(user), server_(server), relay_(relay), journal_(std::move(journal)), delay_(answerDelay) {
    using namespace imchat;
    // An earlier conversation of today, for the history.
    char day[16];
    std::snprintf(day, sizeof day, "%08d", today);
    const std::string d = day;
    // A week of earlier days first.
    for (const PersonHistoryLine& l : WeekOfPersonHistory(user_, peerId(), today))
        lines_.push_back({l.from, l.to, l.stamp, lineHtml(l.text, l.from == user_ ? "#000000" : "#008000")});
    lines_.push_back({peerId(), user_, d + " 091500", lineHtml("早，今天的晨会纪要发你邮箱了。")});
    lines_.push_back({user_, peerId(), d + " 091620", lineHtml("好的，我先看看新能源那段。", "#000000")});
    lines_.push_back({peerId(), user_, d + " 091705", lineHtml("周报下午出，到时发你。")});
}

ImChatPeer::~ImChatPeer() { stop(); }

void ImChatPeer::stop() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        threads.swap(threads_);
    }
    stopped_.notify_all();
    for (std::thread& t : threads)
        if (t.joinable())
            t.join();
}

int ImChatPeer::sentWhole() const {
    std::lock_guard lock(mutex_);
    return sentWhole_;
}

void ImChatPeer::record(const std::string& line) {
    std::lock_guard lock(mutex_);
    std::ofstream(journal_, std::ios::app) << line << '\n';
}

void ImChatPeer::later(std::function<void()> task, std::chrono::milliseconds delay) {
    std::lock_guard lock(mutex_);
    if (stopping_)
        return;
    threads_.emplace_back([this, task = std::move(task), delay] {
        {
            std::unique_lock wait(mutex_);
            if (stopped_.wait_for(wait, delay, [this] { return stopping_; }))
                return;
        }
        task();
    });
}

void ImChatPeer::reply(uint32_t to, const std::string& body, uint32_t command) {
    NimraHeader header;
    header.mode = 2;
    header.sourceUser = peerId();
    header.srcAddress = kPeerAddress;
    header.dstAddress = server_.addressOf(to);
    server_.sendTo(to, command, 1, 0, body, header);
}

std::string ImChatPeer::pictureBytes() {
    // A 120 x 80 bar chart as a 24-bit BMP (rows bottom up, 4-byte aligned).
    constexpr int w = 120, h = 80, row = (w * 3 + 3) & ~3;
    std::string data;
    for (int y = h - 1; y >= 0; --y) {
        std::string line;
        for (int x = 0; x < w; ++x) {
            const int bar = x / 20, top = 70 - (bar * 37 % 50) - 10;
            const bool inBar = x % 20 >= 4 && x % 20 < 16 && y >= top && y < 76;
            const uint8_t r = inBar ? (bar % 2 ? 220 : 40) : 250, g = inBar ? (bar % 2 ? 60 : 140) : 250,
                          b = inBar ? (bar % 2 ? 50 : 220) : 250;
            line += std::string{static_cast<char>(b), static_cast<char>(g), static_cast<char>(r)};
        }
        line.resize(row, '\0');
        data += line;
    }
    auto le32 = [](uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
    };
    auto le16 = [](uint16_t v) { return std::string{static_cast<char>(v), static_cast<char>(v >> 8)}; };
    return "BM" + le32(54 + uint32_t(data.size())) + le32(0) + le32(54) + le32(40) + le32(w) + le32(h) + le16(1) +
           le16(24) + le32(0) + le32(uint32_t(data.size())) + le32(2835) + le32(2835) + le32(0) + le32(0) + data;
}

std::string ImChatPeer::fileBytes() {
    std::string pdf = "%PDF-1.4\n% 行业周报\n";
    for (uint32_t i = 0; pdf.size() < 100 * 1024; ++i)
        pdf += static_cast<char>('A' + (i * 7 + i / 13) % 26);
    pdf.resize(100 * 1024);
    return pdf;
}

std::optional<NimraReply> ImChatPeer::answer(const NimraRequest& r) {
    using namespace imchat;
    Reader in{r.body};
    switch (r.commandTag) {
        case kNIMRA + 1517:
            if (r.destUserId != peerId())
                return std::nullopt;
            chat(r);
            return std::nullopt;  // a chat line has no answer
        case kNIMRA + 1910:
            offerAnswered(r);
            return std::nullopt;
        case kNIMRA + 1912:
            identityCame(r);
            return std::nullopt;
        case kLOG + 1800: {
            const uint32_t to = in.u32();
            const std::string stamp = in.str(), html = in.str();
            if (!in.ok)
                return NimraReply{2, be16(1) + text("请求无效")};
            record("1800 " + std::to_string(r.userId) + " " + std::to_string(to) + " " + html);
            std::lock_guard lock(mutex_);
            if (lines_.size() < 10000)
                lines_.push_back({r.userId, to, stamp, html});
            return NimraReply{2, be16(0) + text("")};
        }
        case kLOG + 1804:
            return NimraReply{2, history(r)};
        case kFILE + 1901: {
            const std::string tag = in.str();
            record("1901 " + std::to_string(r.userId) + " " + tag);
            return NimraReply{2, text(tag) + text("127.0.0.1") + be16(relay_.port()) + be32(kPeerAddress + 1)};
        }
        case kFILE + 1903: {
            const std::string tag = in.str();
            in.u32();
            in.u32();
            const std::string name = in.str();
            const uint32_t size = in.u32();
            in.str();
            const std::string sender = in.str(), receiver = in.str();
            if (!in.ok)
                return NimraReply{2, text(tag) + be16(1) + text("请求无效")};
            record("1903 " + std::to_string(r.userId) + " " + tag + " " + name + " " + std::to_string(size));
            relay_.Pair(sender, receiver, size);
            return NimraReply{2, text(tag) + be16(0) + text("")};
        }
        case kFILE + 1905: {
            const std::string tag = in.str();
            const uint8_t result = in.u8();
            record("1905 " + std::to_string(r.userId) + " " + tag + " " + std::to_string(result));
            return NimraReply{2, text(tag) + be16(0) + text("")};
        }
        default:
            return std::nullopt;
    }
}

void ImChatPeer::chat(const NimraRequest& r) {
    using namespace imchat;
    Reader in{r.body};
    const std::string stamp = in.str(), html = in.str();
    record("1517 " + std::to_string(r.userId) + " " + html);
    if (r.userId != user_)
        return;
    bool first = false;
    std::string answer;
    {
        std::lock_guard lock(mutex_);
        first = !firstDone_;
        firstDone_ = true;
        answer = kAnswers[answers_++ % 4];
    }
    std::string inner = answer;
    Offer picture, file;
    if (first) {
        picture = {guid(1, user_), "", pictureBytes(), 2};
        picture.name = guid(2, user_) + ".bmp";
        file = {guid(3, user_), "行业周报.pdf", fileBytes(), 1};
        inner = "周报在这里，图是本周的行业涨幅：<IMG src=\"IM-TE\\" + picture.name + "\">";
        std::lock_guard lock(mutex_);
        offers_[picture.tag] = picture;
        offers_[file.tag] = file;
    }
    const std::string body = lineHtml(inner);
    const uint32_t to = r.userId;
    // She types before she answers: typing notices until the answer.
    for (const std::chrono::milliseconds at : TypingNoticeTimes(delay_))
        later([this, to] { reply(to, TypingNoticeBody(), kNIMRA + 1538); }, at);
    later(
        [this, to, body, first, picture, file] {
            const std::string now = stampNow();
            reply(to, text(now) + text(body) + be32(0), kNIMRA + 1517);
            {
                std::lock_guard lock(mutex_);
                lines_.push_back({peerId(), to, now, body});
            }
            if (!first)
                return;
            for (const Offer* o : {&picture, &file}) {
                reply(to,
                      text(o->tag) + text(o->name) + be32(uint32_t(o->bytes.size())) + std::string(1, char(o->type)),
                      kNIMRA + 1900);
                record("1900 " + std::to_string(peerId()) + " " + o->tag + " " + o->name);
            }
        },
        delay_);
}

void ImChatPeer::offerAnswered(const NimraRequest& r) {
    using namespace imchat;
    Reader in{r.body};
    const std::string tag = in.str();
    const uint8_t approval = in.u8();
    Offer offer;
    {
        std::lock_guard lock(mutex_);
        const auto it = offers_.find(tag);
        if (!in.ok || it == offers_.end())
            return;
        offer = it->second;
        if (approval != 0)
            offers_.erase(it);
    }
    record("1910 " + std::to_string(r.userId) + " " + tag + " " + std::to_string(approval));
    if (approval == 0)
        later([this, to = r.userId,
               tag] { reply(to, text(tag) + text("127.0.0.1") + be16(relay_.port()), kNIMRA + 1902); },
              std::chrono::milliseconds(10));
}

void ImChatPeer::identityCame(const NimraRequest& r) {
    using namespace imchat;
    Reader in{r.body};
    const std::string tag = in.str(), receiver = in.str();
    Offer offer;
    {
        std::lock_guard lock(mutex_);
        const auto it = offers_.find(tag);
        if (!in.ok || it == offers_.end() || receiver.size() != 38)
            return;
        offer = it->second;
        offers_.erase(it);
    }
    record("1912 " + std::to_string(r.userId) + " " + tag);
    const std::string own = guid(4, static_cast<uint32_t>(offer.bytes.size()) ^ user_);
    relay_.Pair(own, receiver, offer.bytes.size());
    later(
        [this, to = r.userId, tag, own, offer] {
            platform::net::TcpSocket s;
            if (s.connect("127.0.0.1", relay_.port(), std::chrono::seconds(5)) != 0)
                return;
            const uint64_t size = offer.bytes.size();
            bool good = s.sendAll(blockHeader(own, 46, 1001, static_cast<uint8_t>(size & 0xFF), false)) == 0;
            size_t at = 0;
            size_t n = size % 8192;
            for (bool firstBlock = true; good && (firstBlock || at < size); firstBlock = false, n = 8192) {
                good = s.sendAll(blockHeader(own, uint32_t(84 + n), 1002, static_cast<uint8_t>(n & 0xFF), true)) == 0 &&
                       s.sendAll(std::string_view(offer.bytes).substr(at, n)) == 0;
                at += n;
            }
            char end[85];
            size_t got = 0;
            while (good && got < sizeof end) {
                if (s.waitReadable(std::chrono::seconds(30)) != 0)
                    break;
                const platform::net::Received rcv = s.receive(end + got, sizeof end - got);
                if (rcv.error || rcv.bytes == 0)
                    break;
                got += rcv.bytes;
            }
            if (got == sizeof end) {
                {
                    std::lock_guard lock(mutex_);
                    ++sentWhole_;
                }
                reply(to, text(tag) + text(offer.name) + be32(0), kNIMRA + 1904);
                record("1904 " + std::to_string(peerId()) + " " + tag);
            }
        },
        std::chrono::milliseconds(0));
}

std::string ImChatPeer::history(const NimraRequest& r) {
    using namespace imchat;
    Reader in{r.body};
    const uint32_t chat = in.u32();
    const std::string begin = in.str(), end = in.str();
    const uint8_t kind = in.u8();
    record("1804 " + std::to_string(r.userId) + " " + std::to_string(chat) + " " + begin + " " + end + " " +
           std::to_string(kind));
    std::string rows;
    uint16_t count = 0;
    if (in.ok) {
        std::lock_guard lock(mutex_);
        for (const Line& l : lines_) {
            const bool ours =
                kind == 2 ? l.to == chat : (l.from == r.userId && l.to == chat) || (l.from == chat && l.to == r.userId);
            if (!ours || l.stamp < begin || l.stamp > end || count >= 500)
                continue;
            rows += be32(l.from) + be32(l.to) + text(l.stamp) + text(l.html);
            ++count;
        }
    }
    return be32(chat) + be16(count) + rows;
}

}  // namespace testkit::standin
