#include "testkit/standin/ImServer.h"

#include <openssl/evp.h>
#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>

namespace testkit::standin {
// Named: the stand-ins build as one unit, where other files have readers too.
namespace imwire {

std::string be16(uint16_t v) { return {static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)}; }
std::string be32(uint32_t v) { return be16(static_cast<uint16_t>(v >> 16)) + be16(static_cast<uint16_t>(v)); }
std::string text(const std::string& s) { return be16(static_cast<uint16_t>(s.size())) + s; }

// Reads the request bodies; a short body leaves ok false.
struct Reader {
    const std::string& body;
    size_t at = 0;
    bool ok = true;
    uint16_t u16() {
        if (at + 2 > body.size()) {
            ok = false;
            return 0;
        }
        const uint16_t v =
            static_cast<uint16_t>(static_cast<uint8_t>(body[at]) << 8 | static_cast<uint8_t>(body[at + 1]));
        at += 2;
        return v;
    }
    uint32_t u32() {
        if (at + 4 > body.size()) {
            ok = false;
            return 0;
        }
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = v << 8 | static_cast<uint8_t>(body[at++]);
        return v;
    }
    std::string str() {
        if (at + 2 > body.size()) {
            ok = false;
            return {};
        }
        const size_t n = static_cast<uint8_t>(body[at]) << 8 | static_cast<uint8_t>(body[at + 1]);
        at += 2;
        if (at + n > body.size()) {
            ok = false;
            return {};
        }
        std::string s = body.substr(at, n);
        at += n;
        return s;
    }
};

}  // namespace imwire

using imwire::be16;
using imwire::be32;
using imwire::text;

// The users' states in SQLite: one row per user, each field null until it
// changed; statements bind every value.
class ImServer::Store {
public:
    explicit Store(const std::filesystem::path& file) {
        if (!file.empty())
            std::filesystem::create_directories(file.parent_path());
        const std::string name = file.empty() ? std::string(":memory:") : file.string();
        if (sqlite3_open(name.c_str(), &db_) != SQLITE_OK)
            throw std::runtime_error("the IM store cannot be opened: " + name);
        exec(
            "CREATE TABLE IF NOT EXISTS states (user_id INTEGER PRIMARY KEY, state INTEGER, signature TEXT, "
            "portrait INTEGER)");
    }
    ~Store() { sqlite3_close(db_); }
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    void put(uint32_t user, const StoredState& change) {
        sqlite3_stmt* st = prepare(
            "INSERT INTO states (user_id, state, signature, portrait) VALUES (?1, ?2, ?3, ?4) "
            "ON CONFLICT(user_id) DO UPDATE SET state = COALESCE(?2, state), signature = COALESCE(?3, signature), "
            "portrait = COALESCE(?4, portrait)");
        sqlite3_bind_int64(st, 1, user);
        change.state ? sqlite3_bind_int(st, 2, *change.state) : sqlite3_bind_null(st, 2);
        change.signature ? sqlite3_bind_text(st, 3, change.signature->data(),
                                             static_cast<int>(change.signature->size()), SQLITE_TRANSIENT)
                         : sqlite3_bind_null(st, 3);
        change.portrait ? sqlite3_bind_int(st, 4, *change.portrait) : sqlite3_bind_null(st, 4);
        const int rc = sqlite3_step(st);
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            throw std::runtime_error(std::string("the IM store refused a state: ") + sqlite3_errmsg(db_));
    }
    StoredState get(uint32_t user) {
        StoredState out;
        sqlite3_stmt* st = prepare("SELECT state, signature, portrait FROM states WHERE user_id = ?1");
        sqlite3_bind_int64(st, 1, user);
        if (sqlite3_step(st) == SQLITE_ROW) {
            if (sqlite3_column_type(st, 0) != SQLITE_NULL)
                out.state = static_cast<uint8_t>(sqlite3_column_int(st, 0));
            if (sqlite3_column_type(st, 1) != SQLITE_NULL)
                out.signature = std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                                            static_cast<size_t>(sqlite3_column_bytes(st, 1)));
            if (sqlite3_column_type(st, 2) != SQLITE_NULL)
                out.portrait = static_cast<uint16_t>(sqlite3_column_int(st, 2));
        }
        sqlite3_finalize(st);
        return out;
    }

private:
    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("the IM store: ") + sqlite3_errmsg(db_));
        return st;
    }
    void exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string text = error ? error : "?";
            sqlite3_free(error);
            throw std::runtime_error("the IM store: " + text);
        }
    }
    sqlite3* db_ = nullptr;
};

ImServer::ImServer(Account account, std::filesystem::path journal, NimraServer* publisher,
                   const std::filesystem::path& store)
    : account_(std::move(account)),
      journal_(std::move(journal)),
      publisher_(publisher),
      store_(std::make_unique<Store>(store)) {
    std::ofstream(journal_, std::ios::trunc);
}

ImServer::~ImServer() = default;

ImServer::StoredState ImServer::storedState(uint32_t userId) {
    std::lock_guard lock(mutex_);
    return store_->get(userId);
}

void ImServer::stateChange(const NimraRequest& r) {
    // A list of (type, value): 1 the state, 2 the signature, 3 the portrait.
    imwire::Reader in{r.body};
    const uint16_t count = in.u16();
    StoredState change;
    std::string types;
    // A client sends at most the three kinds; more is no state change.
    for (uint16_t i = 0; i < count && i < 8 && in.ok; ++i) {
        const uint16_t type = in.u16();
        const std::string value = in.str();
        if (!in.ok)
            break;
        char* end = nullptr;
        const long number = std::strtol(value.c_str(), &end, 10);
        const bool numeric = !value.empty() && end && *end == '\0';
        if (type == 1 && numeric && number >= 1 && number <= 7)
            change.state = static_cast<uint8_t>(number);
        else if (type == 2 && value.size() <= 255)
            change.signature = value;
        else if (type == 3 && numeric && number >= 0 && number <= 0xFFFF)
            change.portrait = static_cast<uint16_t>(number);
        else
            continue;
        types += (types.empty() ? "" : ",") + std::to_string(type);
    }
    record("1651 " + std::to_string(r.userId) + (in.ok && count <= 8 ? " types=" + types : " refused"));
    if (!in.ok || count > 8 || types.empty())
        return;
    {
        std::lock_guard lock(mutex_);
        store_->put(r.userId, change);
    }
    if (!publisher_)
        return;
    const std::string id = std::to_string(r.userId);
    std::vector<std::pair<uint16_t, std::vector<std::string>>> items = {{kSubUserId, {id}}};
    if (change.state)
        items.push_back({kSubState, {std::to_string(*change.state)}});
    if (change.signature)
        items.push_back({kSubSignature, {*change.signature}});
    if (change.portrait)
        items.push_back({kSubPortrait, {std::to_string(*change.portrait)}});
    publisher_->publishToSubscribers(kStateKind, {{kSubUserId, {id}}}, NimraServer::publishRecord(items));
}

std::string ImServer::mailBody(uint32_t userId, const std::string& alias, const std::string& name, uint16_t code,
                               const std::string& msg) {
    return be32(userId) + text(alias) + text(name) + be16(code) + text(msg);
}

std::string ImServer::loginBody(uint32_t userId, uint16_t code, const std::string& msg) {
    return be32(userId) + be16(code) + text(msg);
}

std::string ImServer::digestOf(const std::string& password) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(password.data(), password.size(), md, &n, EVP_md5(), nullptr);
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned int i = 0; i < n; ++i) {
        out += hex[md[i] >> 4];
        out += hex[md[i] & 15];
    }
    return out;
}

namespace imwire {

const char* const kFriendNames[ImServer::kFriendCount] = {"李静", "张伟", "王芳", "刘洋", "陈晨", "杨帆", "赵磊",
                                                          "黄敏", "周杰", "吴昊", "徐丽", "孙强", "胡军", "朱琳",
                                                          "高峰", "林涛", "何静", "郭鹏", "马超", "罗兰"};
const char* const kTeams[3] = {"我的好友", "同事", "客户"};

std::string byte(uint8_t v) { return std::string(1, static_cast<char>(v)); }

uint32_t friendId(uint32_t user, int i) { return user + 1 + static_cast<uint32_t>(i); }

std::string selfInfo(const ImServer::Account& a) {
    return be32(a.userId) + text(a.name) + text(a.mailAlias + "@izelm.invalid") + text(a.mailAlias) + byte(1) +
           be16(3) + text("") + text("专注价值投资") + be32(1) + be32(1) + be32(1) + be32(1) + be32(1);
}

std::string friendList(const ImServer::Account& a) {
    std::string body = be16(3);
    for (int t = 0; t < 3; ++t) {
        body += byte(static_cast<uint8_t>(t)) + text(kTeams[t]);
        std::string members;
        int n = 0;
        for (int i = t; i < ImServer::kFriendCount; i += 3, ++n)
            members += be32(friendId(a.userId, i)) + text(kFriendNames[i]) +
                       text("u" + std::to_string(friendId(a.userId, i))) + byte(1);
        body += be16(static_cast<uint16_t>(n)) + members;
    }
    return body;
}

// States change with the minute for every third friend; the first is
// online; what a friend changed itself comes from the store.
std::string states(const ImServer::Account& a, int minute,
                   const std::function<ImServer::StoredState(uint32_t)>& stored) {
    static const uint8_t cycle[] = {1, 2, 4, 5, 6};
    std::string body = be16(ImServer::kFriendCount);
    for (int i = 0; i < ImServer::kFriendCount; ++i) {
        const uint32_t id = friendId(a.userId, i);
        const ImServer::StoredState own = stored(id);
        const uint8_t state = own.state    ? *own.state
                              : i == 0     ? 1
                              : i % 3 == 0 ? cycle[(minute + i) % 5]
                                           : (i % 2 ? 1 : 5);
        body += be32(id) + byte(state) + be16(own.portrait.value_or(static_cast<uint16_t>(i % 12))) +
                text(own.signature.value_or(std::string(kFriendNames[i]) + "的签名"));
    }
    return body;
}

std::string group(uint32_t creator, uint32_t id, const std::string& name, uint8_t type, const std::string& bulletin) {
    return be32(creator) + text("20240102 093000") + be32(id) + text(name) + byte(type) + text(name + "的群") +
           be16(static_cast<uint16_t>(id % 8)) + text(bulletin);
}

}  // namespace imwire

std::optional<NimraReply> ImServer::answer(const NimraRequest& r) {
    using namespace imwire;
    const uint32_t u = account_.userId;
    const auto own = [&](const std::string& body) -> std::optional<NimraReply> {
        if (r.userId != u)
            return std::nullopt;
        return NimraReply{2, body};
    };
    switch (r.commandTag) {
        case kIM + 1500:
            record("1500 " + std::to_string(r.userId));
            return own(selfInfo(account_));
        case kIM + 1504:
            record("1504 " + std::to_string(r.userId));
            return own(friendList(account_));
        case kIM + 1505: {
            record("1505 " + std::to_string(r.userId));
            const auto minute =
                std::chrono::duration_cast<std::chrono::minutes>(std::chrono::system_clock::now().time_since_epoch())
                    .count();
            return own(
                states(account_, static_cast<int>(minute % 60), [this](uint32_t id) { return storedState(id); }));
        }
        case kIM + 1510:
            record("1510 " + std::to_string(r.userId));
            return own(be16(1) + be32(u + 900) + text("推销员") + text("u" + std::to_string(u + 900)));
        case kIM + 1502:
            record("1502 " + std::to_string(r.userId));
            return own(be16(3) + group(u, 300001, "价值投资交流", 1, "每周五收盘后复盘") +
                       group(friendId(u, 0), 300002, "债券研究", 1, "欢迎加入") +
                       group(1, 300003, "系统公告", 0, "系统群"));
        case kIM + 1501:
            record("1501 " + std::to_string(r.userId));
            // One friend request waiting for an answer (version 17 adds the remark).
            return own(be16(1) + be32(5001) + text("20240102 100000") + text("") + be32(u + 950) + text("新用户") +
                       text("u" + std::to_string(u + 950)) + be32(u) + text(account_.name) + text(account_.mailAlias) +
                       byte(1) + text("请求加你为好友") + text("") + byte(0) + byte(0) +
                       (r.version >= 17 ? be32(0) + text("") : std::string()));
        case kLOG + 1806: {
            record("1806 " + std::to_string(r.userId));
            std::string body = be16(10);
            for (int i = 0; i < 10; ++i)
                body += be32(friendId(u, i)) + text(kFriendNames[i]) + be16(static_cast<uint16_t>(i)) + byte(1) +
                        text("20240102 1" + std::to_string(i) + "0000") + text("");
            return own(body);
        }
        case kLOG + 1801:
            record("1801 " + std::to_string(r.userId));
            return own(be16(2) + be32(0) + be32(friendId(u, 0)) + text("20240101 180000") + text("明天开会吗？") +
                       be32(300001) + be32(friendId(u, 1)) + text("20240101 190000") + text("今天大盘怎么看"));
        default:
            break;
    }
    if (r.commandTag == kSTATE + 1651) {
        // Nothing answers a state change; a store that fails loses it, not the server.
        try {
            stateChange(r);
        } catch (const std::exception& e) {
            record(std::string("1651 ") + std::to_string(r.userId) + " failed: " + e.what());
        }
        return std::nullopt;
    }
    if (r.commandTag == kIM + 1571) {
        imwire::Reader in{r.body};
        const uint32_t type = in.u32();
        record("1571 " + std::to_string(r.userId) + " type=" + std::to_string(type));
        if (!in.ok || r.userId != account_.userId)
            return NimraReply{2, mailBody(r.userId, "", "", 1, "用户不存在")};
        return NimraReply{2, mailBody(account_.userId, account_.mailAlias, account_.name, 0, "查询成功")};
    }
    if (r.commandTag == kIM + 1570) {
        imwire::Reader in{r.body};
        const std::string alias = in.str(), digest = in.str();
        const uint32_t type = in.u32();
        record("1570 " + std::to_string(r.userId) + " alias=" + alias + " type=" + std::to_string(type));
        const bool good = in.ok && r.userId == account_.userId && alias == account_.mailAlias &&
                          digest == digestOf(account_.password);
        return NimraReply{2, good ? loginBody(account_.userId, 0, "登录成功") : loginBody(r.userId, 1, "密码错误")};
    }
    return std::nullopt;
}

void ImServer::record(const std::string& line) {
    std::lock_guard lock(mutex_);
    std::ofstream(journal_, std::ios::app) << line << '\n';
}

}  // namespace testkit::standin
