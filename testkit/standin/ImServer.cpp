#include "testkit/standin/ImServer.h"
#include "testkit/standin/ImServerPersonScenario.h"

#include <openssl/evp.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>

#include "testkit/ServerClock.h"
#include "testkit/standin/ImWire.h"

namespace testkit::standin {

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
        exec(
            "CREATE TABLE IF NOT EXISTS strangers (user_id INTEGER PRIMARY KEY, name TEXT, alias TEXT, portrait "
            "INTEGER, signature TEXT, sex INTEGER, age INTEGER, state INTEGER, region TEXT, company TEXT)");
        exec(
            "CREATE TABLE IF NOT EXISTS group_info (group_id INTEGER PRIMARY KEY, description TEXT, bulletin TEXT, "
            "portrait INTEGER)");
        exec(
            "CREATE TABLE IF NOT EXISTS profiles (user_id INTEGER PRIMARY KEY, sex INTEGER, age INTEGER, texts "
            "BLOB)");
        exec(
            "CREATE TABLE IF NOT EXISTS open_groups (group_id INTEGER PRIMARY KEY, name TEXT, portrait INTEGER, "
            "description TEXT, members TEXT)");
    }

    struct Stranger {
        uint32_t id = 0;
        std::string name, alias;
        uint16_t portrait = 0;
        std::string signature;
        uint8_t sex = 0, age = 0, state = 0;
        std::string region, company;
    };
    struct OpenGroup {
        uint32_t id = 0;
        std::string name;
        uint16_t portrait = 0;
        std::string description, members;
    };

    void putStranger(const Stranger& s) {
        sqlite3_stmt* st = prepare(
            "INSERT OR REPLACE INTO strangers (user_id, name, alias, portrait, signature, sex, age, state, region, "
            "company) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
        sqlite3_bind_int64(st, 1, s.id);
        bindText(st, 2, s.name);
        bindText(st, 3, s.alias);
        sqlite3_bind_int(st, 4, s.portrait);
        bindText(st, 5, s.signature);
        sqlite3_bind_int(st, 6, s.sex);
        sqlite3_bind_int(st, 7, s.age);
        sqlite3_bind_int(st, 8, s.state);
        bindText(st, 9, s.region);
        bindText(st, 10, s.company);
        step(st);
    }
    void putGroup(const OpenGroup& g) {
        sqlite3_stmt* st = prepare(
            "INSERT OR REPLACE INTO open_groups (group_id, name, portrait, description, members) VALUES (?1, ?2, ?3, "
            "?4, ?5)");
        sqlite3_bind_int64(st, 1, g.id);
        bindText(st, 2, g.name);
        sqlite3_bind_int(st, 3, g.portrait);
        bindText(st, 4, g.description);
        bindText(st, 5, g.members);
        step(st);
    }
    // By the exact alias, a name holding the text, or the id the text spells.
    std::vector<Stranger> findStrangers(const std::string& alias, const std::string& name) {
        sqlite3_stmt* st = prepare(
            "SELECT user_id, name, alias, portrait, signature, sex, age, state, region, company FROM strangers "
            "WHERE (?1 <> '' AND alias = ?1) OR (?2 <> '' AND instr(name, ?2) > 0) OR (?3 IS NOT NULL AND user_id = "
            "?3) ORDER BY user_id");
        bindText(st, 1, alias);
        bindText(st, 2, name);
        bindId(st, 3, name);
        std::vector<Stranger> out;
        while (sqlite3_step(st) == SQLITE_ROW && out.size() < 100)
            out.push_back({static_cast<uint32_t>(sqlite3_column_int64(st, 0)), column(st, 1), column(st, 2),
                           static_cast<uint16_t>(sqlite3_column_int(st, 3)), column(st, 4),
                           static_cast<uint8_t>(sqlite3_column_int(st, 5)),
                           static_cast<uint8_t>(sqlite3_column_int(st, 6)),
                           static_cast<uint8_t>(sqlite3_column_int(st, 7)), column(st, 8), column(st, 9)});
        sqlite3_finalize(st);
        return out;
    }
    // The highest group id kept (groups made before stay across starts).
    uint32_t maxGroup() {
        sqlite3_stmt* st = prepare("SELECT MAX(group_id) FROM open_groups");
        uint32_t out = 0;
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL)
            out = static_cast<uint32_t>(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
        return out;
    }
    std::optional<Stranger> stranger(uint32_t id) {
        for (const Stranger& s : findStrangers("", std::to_string(id)))
            if (s.id == id)
                return s;
        return std::nullopt;
    }
    std::vector<OpenGroup> findGroups(uint32_t id, const std::string& name) {
        sqlite3_stmt* st = prepare(
            "SELECT group_id, name, portrait, description, members FROM open_groups WHERE (?1 <> 0 AND group_id = "
            "?1) OR (?2 <> '' AND instr(name, ?2) > 0) ORDER BY group_id");
        sqlite3_bind_int64(st, 1, id);
        bindText(st, 2, name);
        std::vector<OpenGroup> out;
        while (sqlite3_step(st) == SQLITE_ROW && out.size() < 100)
            out.push_back({static_cast<uint32_t>(sqlite3_column_int64(st, 0)), column(st, 1),
                           static_cast<uint16_t>(sqlite3_column_int(st, 2)), column(st, 3), column(st, 4)});
        sqlite3_finalize(st);
        return out;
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
    // A user's profile: sex, age and the thirteen profile texts in wire form.
    struct Profile {
        uint8_t sex = 0, age = 0;
        std::string texts;
    };
    void putProfile(uint32_t user, const Profile& p) {
        sqlite3_stmt* st = prepare(
            "INSERT INTO profiles (user_id, sex, age, texts) VALUES (?1, ?2, ?3, ?4) ON CONFLICT(user_id) DO UPDATE "
            "SET sex = ?2, age = ?3, texts = ?4");
        sqlite3_bind_int64(st, 1, user);
        sqlite3_bind_int(st, 2, p.sex);
        sqlite3_bind_int(st, 3, p.age);
        sqlite3_bind_blob(st, 4, p.texts.data(), static_cast<int>(p.texts.size()), SQLITE_TRANSIENT);
        step(st);
    }
    std::optional<Profile> profile(uint32_t user) {
        sqlite3_stmt* st = prepare("SELECT sex, age, texts FROM profiles WHERE user_id = ?1");
        sqlite3_bind_int64(st, 1, user);
        std::optional<Profile> out;
        if (sqlite3_step(st) == SQLITE_ROW)
            out = Profile{static_cast<uint8_t>(sqlite3_column_int(st, 0)),
                          static_cast<uint8_t>(sqlite3_column_int(st, 1)),
                          std::string(static_cast<const char*>(sqlite3_column_blob(st, 2)),
                                      static_cast<size_t>(sqlite3_column_bytes(st, 2)))};
        sqlite3_finalize(st);
        return out;
    }
    // A permanent group's changed description, bulletin and portrait.
    struct GroupInfo {
        std::string description, bulletin;
        uint16_t portrait = 0;
    };
    void putGroupInfo(uint32_t group, const GroupInfo& g) {
        sqlite3_stmt* st = prepare(
            "INSERT INTO group_info (group_id, description, bulletin, portrait) VALUES (?1, ?2, ?3, ?4) "
            "ON CONFLICT(group_id) DO UPDATE SET description = ?2, bulletin = ?3, portrait = ?4");
        sqlite3_bind_int64(st, 1, group);
        bindText(st, 2, g.description);
        bindText(st, 3, g.bulletin);
        sqlite3_bind_int(st, 4, g.portrait);
        step(st);
    }
    std::optional<GroupInfo> groupInfo(uint32_t group) {
        sqlite3_stmt* st = prepare("SELECT description, bulletin, portrait FROM group_info WHERE group_id = ?1");
        sqlite3_bind_int64(st, 1, group);
        std::optional<GroupInfo> out;
        if (sqlite3_step(st) == SQLITE_ROW)
            out = GroupInfo{column(st, 0), column(st, 1), static_cast<uint16_t>(sqlite3_column_int(st, 2))};
        sqlite3_finalize(st);
        return out;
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
    static void bindText(sqlite3_stmt* st, int at, const std::string& v) {
        sqlite3_bind_text(st, at, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    // The number a text spells (up to 10 digits), else null.
    static void bindId(sqlite3_stmt* st, int at, const std::string& v) {
        const bool digits = !v.empty() && v.size() <= 10 && v.find_first_not_of("0123456789") == std::string::npos;
        digits ? sqlite3_bind_int64(st, at, std::stoll(v)) : sqlite3_bind_null(st, at);
    }
    static std::string column(sqlite3_stmt* st, int at) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, at));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(st, at))) : std::string();
    }
    void step(sqlite3_stmt* st) {
        const int rc = sqlite3_step(st);
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            throw std::runtime_error(std::string("the IM store refused a row: ") + sqlite3_errmsg(db_));
    }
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

namespace imwire {
extern const char* const kFriendNames[ImServer::kFriendCount];
extern const char* const kTeams[3];
uint32_t friendId(uint32_t user, int i);
}  // namespace imwire

// The user's teams (id -> name and members in order) and black list, with
// every person's name; its own lock, so that a command journals after it.
struct ImServer::Roster {
    struct Team {
        std::string name;
        std::vector<uint32_t> members;
    };
    std::mutex lock;
    std::map<uint8_t, Team> teams;
    std::vector<uint32_t> black;
    std::map<uint32_t, std::string> names;

    // Twenty friends over 我的好友, 同事 and 客户 by turns; 推销员 black-listed.
    explicit Roster(uint32_t user) {
        for (int t = 0; t < 3; ++t)
            teams[static_cast<uint8_t>(t)].name = imwire::kTeams[t];
        for (int i = 0; i < ImServer::kFriendCount; ++i) {
            const uint32_t id = imwire::friendId(user, i);
            teams[static_cast<uint8_t>(i % 3)].members.push_back(id);
            names[id] = imwire::kFriendNames[i];
        }
        black.push_back(user + 900);
        names[user + 900] = "推销员";
    }
    // Takes the person out of every team and the black list; false when he was in none.
    bool take(uint32_t id) {
        bool found = false;
        for (auto& [key, team] : teams) {
            auto it = std::find(team.members.begin(), team.members.end(), id);
            if (it != team.members.end()) {
                team.members.erase(it);
                found = true;
            }
        }
        auto it = std::find(black.begin(), black.end(), id);
        if (it != black.end()) {
            black.erase(it);
            found = true;
        }
        return found;
    }
};

ImServer::ImServer(Account account, std::filesystem::path journal, NimraServer* publisher,
                   const std::filesystem::path& store)
    : account_(std::move(account)),
      journal_(std::move(journal)),
      publisher_(publisher),
      store_(std::make_unique<Store>(store)) {
    std::ofstream(journal_, std::ios::trunc);
    // Ten strangers (three named 张) and three open groups.
    const struct {
        const char* name;
        uint8_t sex, age, state;
        const char* region;
        const char* company;
        const char* signature;
    } strangers[kStrangerCount] = {
        {"张伟", 1, 34, 1, "上海", "华信证券", "专注成长股"},
        {"张敏", 2, 29, 5, "北京", "远景基金", "稳健为先"},
        {"张涛", 1, 41, 2, "深圳", "", ""},
        {"陈静", 2, 26, 1, "杭州", "钱塘资管", "<img src=\"x.png\">看好消费"},
        {"王磊", 1, 38, 4, "广州", "南方期货", "期货套利"},
        {"李娜", 2, 31, 5, "成都", "天府证券", "价值发现"},
        {"刘畅", 1, 27, 1, "武汉", "江城投资", "量化研究"},
        {"赵雪", 2, 33, 3, "南京", "金陵银行", "固收"},
        {"孙浩", 1, 45, 5, "天津", "渤海信托", "宏观策略"},
        {"周琳", 2, 24, 1, "西安", "长安证券", "新人报到"},
    };
    for (int i = 0; i < kStrangerCount; ++i) {
        const uint32_t id = account_.userId + kStrangerOffset + static_cast<uint32_t>(i);
        const auto& s = strangers[i];
        store_->putStranger({id, s.name, "u" + std::to_string(id), static_cast<uint16_t>((i * 5 + 3) % 24), s.signature,
                             s.sex, s.age, s.state, s.region, s.company});
    }
    store_->putGroup({300101, "价值投资俱乐部", 4, "长期持有，分享研究", "张伟,陈静,刘畅"});
    store_->putGroup({300102, "量化交易研究", 9, "策略与回测", "刘畅,孙浩"});
    store_->putGroup({300103, "宏观策略讨论", 14, "每周宏观点评", "王磊,赵雪,周琳"});
    nextGroup_ = std::max<uint32_t>(nextGroup_, store_->maxGroup() + 1);
    // 价值投资交流群's members other than the user: 李静 and the next six friends.
    std::vector<ImGroupMember> members, people{{account_.userId, account_.name}};
    for (int i = 0; i < kFriendCount; ++i) {
        people.push_back({imwire::friendId(account_.userId, i), imwire::kFriendNames[i]});
        if (i < 7)
            members.push_back(people.back());
    }
    group_ = std::make_unique<ImGroupScenario>(
        std::move(members), std::move(people), publisher_, [this](const std::string& line) { record(line); },
        serverClockOf(std::chrono::system_clock::now()).date);
    roster_ = std::make_unique<Roster>(account_.userId);
}

ImServer::~ImServer() { stop(); }

void ImServer::stop() {
    std::vector<std::thread> running;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        running.swap(answers_);
    }
    stopped_.notify_all();
    for (std::thread& t : running)
        if (t.joinable())
            t.join();
    if (scenario_.joinable() && scenario_.get_id() != std::this_thread::get_id())
        scenario_.join();
}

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
    record("1651 " + std::to_string(r.userId) + (change.state ? " state=" + std::to_string(*change.state) : "") +
           (change.signature ? " signature=" + *change.signature : "") +
           (change.portrait ? " portrait=" + std::to_string(*change.portrait) : ""));
    publishState(r.userId, change);
}

void ImServer::publishState(uint32_t userId, const StoredState& change) {
    {
        std::lock_guard lock(mutex_);
        store_->put(userId, change);
    }
    if (!publisher_)
        return;
    const std::string id = std::to_string(userId);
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

const char* const kFriendNames[ImServer::kFriendCount] = {"李静", "张伟", "王芳", "刘洋", "李四", "杨帆", "赵磊",
                                                          "黄敏", "周杰", "吴昊", "徐丽", "孙强", "胡军", "朱琳",
                                                          "高峰", "林涛", "何静", "郭鹏", "马超", "罗兰"};
const char* const kTeams[3] = {"我的好友", "同事", "客户"};

std::string byte(uint8_t v) { return std::string(1, static_cast<char>(v)); }

uint32_t friendId(uint32_t user, int i) { return user + 1 + static_cast<uint32_t>(i); }

std::string selfInfo(const ImServer::Account& a) {
    return be32(a.userId) + text(a.name) + text(a.mailAlias + "@izelm.invalid") + text(a.mailAlias) + byte(1) +
           be16(3) + text("") + text("专注价值投资") + be32(1) + be32(1) + be32(1) + be32(1) + be32(1);
}

// A member as the lists carry him: id, name, mail alias.
std::string person(uint32_t id, const std::string& name) {
    return be32(id) + text(name) + text("u" + std::to_string(id));
}

// States change with the minute for every third friend; the first is
// online; what a friend changed itself comes from the store.
std::string states(const ImServer::Account& a, int minute, const std::function<ImServer::StoredState(uint32_t)>& stored,
                   std::string& available) {
    static const uint8_t cycle[] = {1, 2, 4, 5, 6};
    std::string body = be16(ImServer::kFriendCount);
    for (int i = 0; i < ImServer::kFriendCount; ++i) {
        const uint32_t id = friendId(a.userId, i);
        const ImServer::StoredState own = stored(id);
        // 李四 is online until the scenario sends him away.
        const uint8_t state = own.state                                          ? *own.state
                              : i == 0 || id == a.userId + ImServer::kLiSiOffset ? 1
                              : i % 3 == 0                                       ? cycle[(minute + i) % 5]
                                                                                 : (i % 2 ? 1 : 5);
        if (state >= 1 && state <= 4)
            available += (available.empty() ? "" : ",") + std::to_string(id);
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
    if (std::optional<NimraReply> reply = groupAnswer(r))
        return reply;
    switch (r.commandTag) {
        case kIM + 1500:
            record("1500 " + std::to_string(r.userId));
            if (r.userId == u)
                startScenario();
            return own(selfInfo(account_));
        case kIM + 1504: {
            record("1504 " + std::to_string(r.userId));
            std::lock_guard lock(roster_->lock);
            std::string body = be16(static_cast<uint16_t>(roster_->teams.size()));
            for (const auto& [key, team] : roster_->teams) {
                body += byte(key) + text(team.name) + be16(static_cast<uint16_t>(team.members.size()));
                for (uint32_t id : team.members)
                    body += person(id, roster_->names[id]) + byte(1);
            }
            return own(body);
        }
        case kIM + 1505: {
            const auto minute =
                std::chrono::duration_cast<std::chrono::minutes>(std::chrono::system_clock::now().time_since_epoch())
                    .count();
            // The journal says who is available (states 1 to 4): the states turn with the minute.
            std::string available;
            std::string body = states(
                account_, static_cast<int>(minute % 60), [this](uint32_t id) { return storedState(id); }, available);
            record("1505 " + std::to_string(r.userId) + " online=" + available);
            return own(body);
        }
        case kIM + 1510: {
            record("1510 " + std::to_string(r.userId));
            std::lock_guard lock(roster_->lock);
            std::string body = be16(static_cast<uint16_t>(roster_->black.size()));
            for (uint32_t id : roster_->black)
                body += person(id, roster_->names[id]);
            return own(body);
        }
        case kIM + 1502:
            record("1502 " + std::to_string(r.userId));
            return own(be16(3) + group(u, 300001, "价值投资交流群", 1, "每周五收盘后复盘") +
                       group(friendId(u, 0), 300002, "港股研究", 1, "欢迎加入") +
                       group(1, 300003, "系统公告", 0, "系统群"));
        case kIM + 1501:
            record("1501 " + std::to_string(r.userId));
            return own(pendingList(r.version));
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
    if (r.commandTag == kIM + 1508 || (r.commandTag >= kIM + 1511 && r.commandTag <= kIM + 1516))
        return friendCommand(r);
    if (r.commandTag == kIM + 1533 || r.commandTag == kIM + 1534)
        return search(r);
    if (r.commandTag == kIM + 1507)
        return addFriend(r);
    if (r.commandTag == kIM + 1525)
        return createGroup(r);
    if (r.commandTag == kIM + 1506)
        return detail(r);
    if (r.commandTag == kIM + 1509)
        return confirmFriend(r);
    if (r.commandTag == kIM + 1529)
        return setMailAlias(r);
    if (r.commandTag == kIM + 1536)
        return editProfile(r);
    if (r.commandTag == kIM + 1519 || r.commandTag == kIM + 1503 || r.commandTag == kIM + 1535)
        return groupRequest(r);
    if (r.commandTag == kIM + 1554) {
        // An invitation into a permanent group: journaled, nothing answers it.
        imwire::Reader in{r.body};
        const uint32_t group = in.u32();
        std::string ids;
        for (uint16_t n = in.u16(); in.ok && n > 0; --n)
            ids += (ids.empty() ? "" : ",") + std::to_string(in.u32());
        record("1554 " + std::to_string(r.userId) + " group=" + std::to_string(group) + " ids=" + ids);
        return std::nullopt;
    }
    if (r.commandTag == kIM + 1520 || r.commandTag == kIM + 1522 || r.commandTag == kIM + 1526 ||
        r.commandTag == kIM + 1555 || r.commandTag == kIM + 1556)
        return sysMessageAnswer(r);
    if (r.commandTag == kSTATE + 1651) {
        // Nothing answers a state change; a store that fails loses it, not the server.
        try {
            stateChange(r);
        } catch (const std::exception& e) {
            record(std::string("1651 ") + std::to_string(r.userId) + " failed: " + e.what());
        }
        return std::nullopt;
    }
    if (r.commandTag == kMQS + 8001 || r.commandTag == kMQS + 8004)
        return eventRequest(r);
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

std::optional<NimraReply> ImServer::search(const NimraRequest& r) {
    using namespace imwire;
    imwire::Reader in{r.body};
    std::lock_guard lock(mutex_);
    if (r.commandTag == kIM + 1533) {
        const std::string alias = in.str(), name = in.str();
        if (!in.ok)
            return std::nullopt;
        std::vector<Store::Stranger> found = store_->findStrangers(alias, name);
        // The user finds himself too, as a real server answers.
        if ((!name.empty() && account_.name.find(name) != std::string::npos) ||
            (!alias.empty() && alias == account_.mailAlias))
            found.insert(found.begin(), {account_.userId, account_.name, account_.mailAlias, 3, "专注价值投资", 1, 35,
                                         1, "上海", "上海 本公司"});
        std::ofstream(journal_, std::ios::app)
            << "1533 " << r.userId << " alias=" << alias << " name=" << name << " rows=" << found.size() << '\n';
        std::string body = be16(static_cast<uint16_t>(found.size()));
        for (const Store::Stranger& s : found) {
            body += text(s.alias) + text(s.name) + be16(s.portrait) + text(s.signature) + byte(s.sex) + byte(s.age) +
                    be32(s.id);
            if (r.version == 17)
                body += byte(s.state) + text(s.region) + text(s.company.empty() ? "" : s.region + " " + s.company);
        }
        return NimraReply{2, body};
    }
    const uint32_t id = in.u32();
    const std::string name = in.str();
    if (!in.ok)
        return std::nullopt;
    const std::vector<Store::OpenGroup> found = store_->findGroups(id, name);
    std::ofstream(journal_, std::ios::app)
        << "1534 " << r.userId << " id=" << id << " name=" << name << " rows=" << found.size() << '\n';
    std::string body = be16(static_cast<uint16_t>(found.size()));
    for (const Store::OpenGroup& g : found)
        body += be32(g.id) + text(g.name) + be16(g.portrait) + text(g.description);
    return NimraReply{2, body};
}

std::optional<NimraReply> ImServer::groupAnswer(const NimraRequest& r) { return group_->answer(r); }

std::optional<NimraReply> ImServer::groupRequest(const NimraRequest& r) {
    using namespace imwire;
    const uint32_t u = account_.userId;
    // The user chairs 价值投资交流群 (300001: 李静 an administrator, eight
    // members); 港股研究 (300002) is 李静's, the user a member.
    struct Known {
        uint32_t id, creator;
        const char* name;
        const char* bulletin;
        int members;
    };
    const Known known[] = {{300001, u, "价值投资交流群", "每周五收盘后复盘", 8},
                           {300002, friendId(u, 0), "港股研究", "欢迎加入", 3}};
    imwire::Reader in{r.body};
    const uint32_t id = in.u32();
    const Known* g = nullptr;
    for (const Known& k : known)
        if (k.id == id)
            g = &k;
    const std::string tag = std::to_string((r.commandTag - kIM) & 0xFFFF);
    if (!in.ok || !g) {
        record(tag + " " + std::to_string(r.userId) + " unknown group");
        return NimraReply{2, be16(1) + text("群不存在")};
    }
    const bool v17 = r.version >= 17;
    if (r.commandTag == kIM + 1503) {
        record("1503 " + std::to_string(r.userId) + " group=" + std::to_string(id));
        std::string body = be32(id) + be16(static_cast<uint16_t>(g->members));
        for (int i = 0; i < g->members; ++i) {
            const uint32_t member = i == 0   ? g->creator
                                    : i == 1 ? (g->creator == u ? friendId(u, 0) : u)
                                             : friendId(u, i - 1);
            const std::string name = member == u ? account_.name : kFriendNames[member - u - 1];
            body += be32(member) + text(name) + text("u" + std::to_string(member)) + byte(i < 3 ? 1 : 5) +
                    be16(static_cast<uint16_t>(i % 8)) + text("") + byte(1);
            if (v17)
                body += be32(id) +
                        byte(static_cast<uint8_t>(i == 0                      ? 0
                                                  : i == 1 && g->creator == u ? 1
                                                                              : 2)) +
                        text("") + text("20240102 093000");
        }
        return NimraReply{2, body};
    }
    std::optional<Store::GroupInfo> stored;
    if (r.commandTag == kIM + 1535) {
        const std::string name = in.str();
        Store::GroupInfo change;
        change.description = in.str();
        change.portrait = in.u16();
        change.bulletin = in.str();
        // Only the chair changes a group's information here.
        if (!in.ok || g->creator != r.userId) {
            record("1535 " + std::to_string(r.userId) + " refused group=" + std::to_string(id));
            return NimraReply{2, be32(id) + be16(1)};
        }
        {
            std::lock_guard lock(mutex_);
            store_->putGroupInfo(id, change);
        }
        record("1535 " + std::to_string(r.userId) + " TModifyGroupInfo group=" + std::to_string(id) + " name=" + name +
               " portrait=" + std::to_string(change.portrait) + " description=" + change.description +
               " bulletin=" + change.bulletin);
        return NimraReply{2, be32(id) + be16(0)};
    }
    {
        std::lock_guard lock(mutex_);
        stored = store_->groupInfo(id);
    }
    record("1519 " + std::to_string(r.userId) + " group=" + std::to_string(id));
    const std::string creatorName = g->creator == u ? account_.name : kFriendNames[g->creator - u - 1];
    std::string body = be32(id) + text(g->name);
    if (v17)
        body += be32(g->creator);
    body += text(creatorName) + text("u" + std::to_string(g->creator));
    if (v17)
        body += be32(1);
    body += text("20240102 093000") + text(stored ? stored->description : std::string(g->name) + "的群") +
            be16(stored ? stored->portrait : static_cast<uint16_t>(id % 8)) +
            text(stored ? stored->bulletin : g->bulletin) + byte(1);
    return NimraReply{2, body};
}

std::optional<NimraReply> ImServer::ownDetail() {
    using namespace imwire;
    std::optional<Store::Profile> p;
    StoredState state;
    {
        std::lock_guard lock(mutex_);
        p = store_->profile(account_.userId);
        state = store_->get(account_.userId);
    }
    if (!p) {
        // As the account starts: a man of 35 at no company yet, from 上海.
        p = Store::Profile{1, 35, {}};
        for (int i = 0; i < 13; ++i)
            p->texts += text(i == 0 ? "中国" : i == 1 ? "上海" : i == 4 ? "投资经理" : "");
    }
    const auto u = account_.userId;
    return NimraReply{2, be32(u) + text(account_.name) + text(account_.mailAlias) + byte(state.state.value_or(1)) +
                             be16(state.portrait.value_or(3)) + text("") +
                             text(state.signature.value_or("专注价值投资")) + text(account_.name) + byte(p->sex) +
                             byte(p->age) + p->texts};
}

std::optional<NimraReply> ImServer::editProfile(const NimraRequest& r) {
    using namespace imwire;
    imwire::Reader in{r.body};
    const uint32_t user = in.u32();
    const std::string signature = in.str();
    const uint16_t portrait = in.u16();
    in.str();  // the portrait's file: not kept
    Store::Profile p;
    p.sex = in.at < r.body.size() ? static_cast<uint8_t>(r.body[in.at++]) : (in.ok = false, 0);
    p.age = in.at < r.body.size() ? static_cast<uint8_t>(r.body[in.at++]) : (in.ok = false, 0);
    std::string company;
    for (int i = 0; i < 13 && in.ok; ++i) {
        const std::string t = in.str();
        if (i == 6)
            company = t;
        p.texts += text(t);
    }
    // Only the user changes his own profile.
    if (!in.ok || user != r.userId) {
        record("1536 " + std::to_string(r.userId) + " refused");
        return NimraReply{2, be16(1) + text("请求无效")};
    }
    {
        std::lock_guard lock(mutex_);
        store_->putProfile(user, p);
        StoredState change;
        change.signature = signature;
        change.portrait = portrait;
        store_->put(user, change);
    }
    record("1536 " + std::to_string(r.userId) + " sex=" + std::to_string(p.sex) + " age=" + std::to_string(p.age) +
           " company=" + company + " signature=" + signature);
    return NimraReply{2, be16(0) + text("")};
}

std::optional<NimraReply> ImServer::confirmFriend(const NimraRequest& r) {
    using namespace imwire;
    imwire::Reader in{r.body};
    const uint32_t msg = in.u32();
    const uint32_t confirmer = in.u32();
    const int approval = in.at < r.body.size() ? static_cast<uint8_t>(r.body[in.at++]) : (in.ok = false, 0);
    const std::string reply = in.str();
    // Only the user answers for himself.
    if (!in.ok || confirmer != r.userId) {
        record("1509 " + std::to_string(r.userId) + " refused");
        return NimraReply{2, be16(1) + text("请求无效")};
    }
    record("1509 " + std::to_string(r.userId) + " TAddFrdConfirm msg=" + std::to_string(msg) + " Approval " +
           std::to_string(approval) + " text=" + reply);
    return NimraReply{2, be16(0) + text("")};
}

std::optional<NimraReply> ImServer::setMailAlias(const NimraRequest& r) {
    using namespace imwire;
    imwire::Reader in{r.body};
    const uint32_t user = in.u32();
    const std::string alias = in.str();
    if (!in.ok || user != r.userId) {
        record("1529 " + std::to_string(r.userId) + " refused");
        return NimraReply{2, be16(2) + text("请求无效")};
    }
    const std::string name = alias.substr(0, alias.find('@'));
    const bool taken = name == account_.mailAlias;
    record("1529 " + std::to_string(r.userId) + " alias=" + alias + (taken ? " taken" : " set"));
    return NimraReply{2, taken ? be16(1) + text("别名已存在") : be16(0) + text("")};
}

std::optional<NimraReply> ImServer::addFriend(const NimraRequest& r) {
    using namespace imwire;
    imwire::Reader in{r.body};
    const std::string alias = in.str();
    const std::string type = in.ok && in.at < r.body.size() ? std::to_string(static_cast<uint8_t>(r.body[in.at++]))
                                                            : (in.ok = false, std::string());
    const std::string content = in.str();
    if (!in.ok)
        return NimraReply{2, be16(1) + text("请求无效")};
    record("1507 " + std::to_string(r.userId) + " alias=" + alias + " type=" + type + " text=" + content);
    // 张伟 agrees at once (well within a second); the others leave it pending.
    const uint32_t zhangwei = account_.userId + kStrangerOffset;
    std::optional<Store::Stranger> target;
    {
        std::lock_guard lock(mutex_);
        target = store_->stranger(zhangwei);
    }
    if (publisher_ && target && target->alias == alias && r.userId == account_.userId) {
        const std::string body = be32(6001) + text("20240102 103000") + be32(target->id) + text(target->name) +
                                 text(target->alias) + byte(0) + text("同意");
        NimraServer* server = publisher_;
        const uint32_t to = r.userId;
        std::lock_guard lock(mutex_);
        if (!stopping_)
            answers_.emplace_back([this, server, to, body] {
                {
                    std::unique_lock wait(mutex_);
                    if (stopped_.wait_for(wait, std::chrono::milliseconds(300), [this] { return stopping_; }))
                        return;
                }
                server->sendTo(to, kNIMRA + 1522, 1, 0, body);
            });
    }
    return NimraReply{2, be16(0) + text("请求已发送")};
}

std::optional<NimraReply> ImServer::createGroup(const NimraRequest& r) {
    using namespace imwire;
    imwire::Reader in{r.body};
    in.u32();
    const std::string name = in.str(), desc = in.str();
    const uint16_t portrait = in.u16();
    const std::string bulletin = in.str();
    if (!in.ok || name.empty() || name.size() > 90)
        return NimraReply{
            2, be32(0) + text(name) + text(desc) + be16(portrait) + text(bulletin) + be16(1) + text("群名称无效")};
    uint32_t id = 0;
    {
        std::lock_guard lock(mutex_);
        id = nextGroup_++;
        store_->putGroup({id, name, portrait, desc, account_.name});
    }
    record("1525 " + std::to_string(r.userId) + " id=" + std::to_string(id) + " name=" + name +
           " portrait=" + std::to_string(portrait));
    return NimraReply{
        2, be32(id) + text(name) + text(desc) + be16(portrait) + text(bulletin) + be16(0) + text("创建成功")};
}

std::optional<NimraReply> ImServer::detail(const NimraRequest& r) {
    using namespace imwire;
    imwire::Reader in{r.body};
    const uint32_t id = in.u32();
    if (!in.ok)
        return std::nullopt;
    std::optional<Store::Stranger> s;
    {
        std::lock_guard lock(mutex_);
        s = store_->stranger(id);
    }
    record("1506 " + std::to_string(r.userId) + " id=" + std::to_string(id));
    if (id == account_.userId)
        return ownDetail();
    if (!s && id == account_.userId + kSunYueOffset)
        return NimraReply{2, SunYueDetailBody(id)};
    if (!s && id == account_.userId + kZhaoMinOffset)
        s = Store::Stranger{id, "赵敏", "zhaomin", 7, "新人，多多指教", 2, 28, 1, "北京", "燕京证券"};
    if (!s)
        return std::nullopt;
    std::string profile;
    for (int i = 0; i < 13; ++i)
        profile += text(i == 0 ? "中国" : i == 1 ? s->region : i == 6 ? s->company : "");
    return NimraReply{2, be32(s->id) + text(s->name) + text(s->alias) + byte(s->state) + be16(s->portrait) + text("") +
                             text(s->signature) + text(s->name) + byte(s->sex) + byte(s->age) + profile};
}

std::optional<NimraReply> ImServer::friendCommand(const NimraRequest& r) {
    using namespace imwire;
    if (r.userId != account_.userId)
        return std::nullopt;
    const uint32_t command = r.commandTag - kIM;
    const auto done = [](uint16_t code, const std::string& msg) { return NimraReply{2, be16(code) + text(msg)}; };
    imwire::Reader in{r.body};
    std::string line = std::to_string(command) + " " + std::to_string(r.userId);
    std::optional<NimraReply> reply;
    {
        std::lock_guard lock(roster_->lock);
        auto& teams = roster_->teams;
        switch (command) {
            case 1508: {  // a friend deleted
                const uint32_t id = in.u32();
                line += " id=" + std::to_string(id);
                const bool friendOf =
                    in.ok && std::find(roster_->black.begin(), roster_->black.end(), id) == roster_->black.end() &&
                    roster_->take(id);
                reply = friendOf ? done(0, "删除成功") : done(1, "好友不存在");
                break;
            }
            case 1511:    // onto the black list
            case 1512: {  // off it, into 我的好友
                const uint32_t id = in.u32();
                line += " id=" + std::to_string(id);
                if (!in.ok || !roster_->names.count(id) || (command == 1512 && !teams.count(0))) {
                    reply = done(1, "用户不存在");
                    break;
                }
                roster_->take(id);
                if (command == 1511)
                    roster_->black.push_back(id);
                else
                    teams[0].members.push_back(id);
                reply = done(0, "操作成功");
                break;
            }
            case 1513: {  // a team made: the lowest free id of 1 to 254
                in.u8();
                const std::string name = in.str();
                in.u8();
                line += " name=" + name;
                uint8_t id = 1;
                while (id < 255 && teams.count(id))
                    ++id;
                if (!in.ok || name.empty() || id == 255) {
                    reply = NimraReply{2, byte(0) + text(name) + be16(1) + text("创建分组失败")};
                    break;
                }
                teams[id].name = name;
                line += " team=" + std::to_string(id);
                reply = NimraReply{2, byte(id) + text(name) + be16(0) + text("创建成功")};
                break;
            }
            case 1514: {  // renamed
                const uint8_t id = in.u8();
                const std::string name = in.str();
                in.u8();
                line += " team=" + std::to_string(id) + " name=" + name;
                const bool known = in.ok && !name.empty() && teams.count(id);
                if (known)
                    teams[id].name = name;
                reply = known ? done(0, "重命名成功") : done(1, "分组不存在");
                break;
            }
            case 1515: {  // deleted: who is still in it goes to 我的好友
                const uint8_t id = in.u8();
                in.u8();
                line += " team=" + std::to_string(id);
                if (!in.ok || id == 0 || !teams.count(id)) {
                    reply = done(1, "分组不存在");
                    break;
                }
                for (uint32_t m : teams[id].members)
                    teams[0].members.push_back(m);
                teams.erase(id);
                reply = done(0, "删除成功");
                break;
            }
            case 1516: {  // friends moved from one team to another
                std::vector<uint32_t> ids;
                for (uint16_t n = in.u16(); n > 0 && in.ok && ids.size() < 10000; --n)
                    ids.push_back(in.u32());
                const uint8_t from = in.u8(), to = in.u8();
                line += " ids=";
                for (std::size_t i = 0; i < ids.size(); ++i)
                    line += (i ? "," : "") + std::to_string(ids[i]);
                line += " from=" + std::to_string(from) + " to=" + std::to_string(to);
                if (!in.ok || !teams.count(to) || !teams.count(from)) {
                    reply = done(1, "分组不存在");
                    break;
                }
                auto& source = teams[from].members;
                for (uint32_t id : ids) {
                    auto it = std::find(source.begin(), source.end(), id);
                    if (it == source.end())
                        continue;
                    source.erase(it);
                    teams[to].members.push_back(id);
                }
                reply = done(0, "移动成功");
                break;
            }
            default:
                return std::nullopt;
        }
    }
    record(line);
    return reply;
}

void ImServer::record(const std::string& line) {
    std::lock_guard lock(mutex_);
    std::ofstream(journal_, std::ios::app) << line << '\n';
}

// --- the timed scenario -------------------------------------------------------------------

namespace imwire {

constexpr uint32_t kJoinRequestMsg = 5101, kFriendAnswerMsg = 5102, kZhaoMinRequestMsg = 7101;

// Now on the servers' clock as the IM service stamps it: "yyyymmdd hhnnss".
std::string stampNow() {
    const ServerClock c = serverClockOf(std::chrono::system_clock::now());
    char out[16];
    std::snprintf(out, sizeof out, "%08d %06d", c.date, c.time);
    return out;
}

}  // namespace imwire

std::string ImServer::pendingList(uint16_t version) {
    using namespace imwire;
    const uint32_t u = account_.userId;
    const std::string self = text(account_.name) + text(account_.mailAlias);
    const auto stranger = [u](uint32_t offset, const char* name) {
        return be32(u + offset) + text(name) + text("u" + std::to_string(u + offset));
    };
    const bool v17 = version >= 17;
    struct Row {
        uint32_t msg;
        std::string body;
    };
    // 周琳 asks to join the group the user chairs; 孙浩 agreed to be his friend.
    const Row rows[] = {
        {kJoinRequestMsg, be32(kJoinRequestMsg) + text("20240102 100000") + text("") +
                              stranger(kStrangerOffset + 9, "周琳") + be32(u) + self + byte(0) +
                              text("我是周琳，想加入交流群一起学习") + text("") + byte(0) + byte(0) +
                              (v17 ? be32(300001) + text("价值投资交流群") : std::string())},
        {kFriendAnswerMsg, be32(kFriendAnswerMsg) + text("20240102 090000") + text("20240102 110000") + be32(u) + self +
                               stranger(kStrangerOffset + 8, "孙浩") + byte(5) + text("你好，我是王明") +
                               text("很高兴认识你") + byte(1) + byte(0) + (v17 ? be32(0) + text("") : std::string())},
    };
    std::lock_guard lock(mutex_);
    std::string body;
    uint16_t n = 0;
    for (const Row& row : rows)
        if (!handled_.count(row.msg)) {
            body += row.body;
            ++n;
        }
    return be16(n) + body;
}

std::optional<NimraReply> ImServer::sysMessageAnswer(const NimraRequest& r) {
    using namespace imwire;
    imwire::Reader in{r.body};
    const uint32_t u = account_.userId;
    const uint32_t command = (r.commandTag - kIM) & 0xFFFF;
    const std::string head = std::to_string(command) + " " + std::to_string(r.userId);
    // Each message is answered by its addressee: the user of this account.
    const bool fromUser = r.userId == u;
    const auto handled = [this](uint32_t msg) {
        std::lock_guard lock(mutex_);
        handled_.insert(msg);
    };
    if (command == 1520) {
        const uint32_t msg = in.u32();
        const uint8_t approval = in.u8();
        const uint32_t asker = in.u32();
        in.str();  // the asker's alias, name and time as the request had them
        in.str();
        in.str();
        const uint32_t group = in.u32();
        const std::string name = in.str(), reply = in.str();
        // Only the chair of 价值投资交流群 answers for it.
        if (!in.ok || !fromUser || group != 300001) {
            record(head + " refused");
            return NimraReply{2, be16(1) + text("请求无效")};
        }
        handled(msg);
        record(head + " TApprovalJoinGrp msg=" + std::to_string(msg) + " user=" + std::to_string(asker) +
               " group=" + std::to_string(group) + " Approval " + std::to_string(approval) + " text=" + reply);
        return NimraReply{2, be16(0) + text("")};
    }
    if (command == 1555) {
        const uint32_t msg = in.u32();
        const uint8_t approval = in.u8();
        const uint32_t inviter = in.u32();
        in.str();  // the inviter's alias and name and the time of the invitation
        in.str();
        in.str();
        const uint32_t group = in.u32();
        in.str();
        const std::string reply = in.str();
        record(!in.ok || !fromUser ? head + " refused"
                                   : head + " TDealInvitFormalGroupInfo msg=" + std::to_string(msg) +
                                         " inviter=" + std::to_string(inviter) + " group=" + std::to_string(group) +
                                         " Approval " + std::to_string(approval) + " text=" + reply);
        if (in.ok && fromUser)
            handled(msg);
        return std::nullopt;
    }
    // 1522, 1526, 1556: a result seen; nothing answers them.
    const uint32_t msg = in.u32();
    record(!in.ok || !fromUser ? head + " refused" : head + " seen msg=" + std::to_string(msg));
    if (in.ok && fromUser)
        handled(msg);
    return std::nullopt;
}

void ImServer::setScenarioClock(const platform::Clock* clock, ScenarioTimes times) {
    std::lock_guard lock(mutex_);
    scenarioClock_ = clock ? clock : &platform::systemClock();
    scenarioTimes_ = times;
}

void ImServer::startScenario() {
    {
        std::lock_guard lock(mutex_);
        if (logOnMs_)
            return;
        logOnMs_ = scenarioClock_->nowMs();
        liSiOff_ = false;
        strangerMessageSent_ = false;
    }
    // A store kept from an earlier run may have left him away.
    StoredState online;
    online.state = 1;
    publishState(account_.userId + kLiSiOffset, online);
}

void ImServer::stepScenario() {
    using namespace imwire;
    std::optional<std::string> request;
    std::optional<bool> liSiOff;
    std::optional<std::string> strangerLine;
    std::chrono::milliseconds elapsed{0}, groupEvery{0};
    {
        std::lock_guard lock(mutex_);
        if (!logOnMs_ || stopping_)
            return;
        elapsed = std::chrono::milliseconds(scenarioClock_->nowMs() - *logOnMs_);
        groupEvery = scenarioTimes_.groupPostEvery;
        if (!friendRequestSent_ && elapsed >= scenarioTimes_.friendRequestAfter) {
            friendRequestSent_ = true;
            const uint32_t id = account_.userId + kZhaoMinOffset;
            request = be32(kZhaoMinRequestMsg) + text(stampNow()) + be32(id) + text("赵敏") + text("zhaomin") +
                      text("你好，我是赵敏");
        }
        if (!strangerMessageSent_ && elapsed >= scenarioTimes_.strangerMessageAfter) {
            strangerMessageSent_ = true;
            strangerLine = SunYueMessageBody(stampNow());
        }
        // Away from each multiple of the period for flapOffFor, from the first one on.
        const auto every = std::max(scenarioTimes_.flapEvery, std::chrono::milliseconds(1));
        const bool off = elapsed >= every && elapsed % every < scenarioTimes_.flapOffFor;
        if (off != liSiOff_) {
            liSiOff_ = off;
            liSiOff = off;
        }
    }
    if (request) {
        record("1532 " + std::to_string(account_.userId) + " from=" + std::to_string(account_.userId + kZhaoMinOffset) +
               " 赵敏");
        if (publisher_)
            publisher_->sendTo(account_.userId, kNIMRA + 1532, 1, 0, *request);
    }
    if (strangerLine) {
        const uint32_t from = account_.userId + kSunYueOffset;
        record("1517 " + std::to_string(from) + " to=" + std::to_string(account_.userId) + " 孙悦");
        if (publisher_) {
            NimraHeader header;
            header.mode = 2;
            header.sourceUser = from;
            header.dstAddress = publisher_->addressOf(account_.userId);
            publisher_->sendTo(account_.userId, kNIMRA + 1517, 1, 0, *strangerLine, header);
        }
    }
    if (liSiOff) {
        StoredState change;
        change.state = static_cast<uint8_t>(*liSiOff ? 5 : 1);
        record(std::string("scenario 李四 ") + (*liSiOff ? "off line" : "on line"));
        publishState(account_.userId + kLiSiOffset, change);
    }
    group_->step(elapsed, groupEvery);
    stepEventReminder(elapsed);
}

void ImServer::runScenario(std::chrono::milliseconds tick) {
    std::lock_guard lock(mutex_);
    if (scenario_.joinable() || stopping_)
        return;
    scenario_ = std::thread([this, tick] {
        for (;;) {
            {
                std::unique_lock wait(mutex_);
                if (stopped_.wait_for(wait, tick, [this] { return stopping_; }))
                    return;
            }
            // A store that fails loses the step, not the server.
            try {
                stepScenario();
            } catch (const std::exception& e) {
                record(std::string("scenario failed: ") + e.what());
            }
        }
    });
}

// --- event reminders ---------------------------------------------------------

namespace {

// 王明's reminders: topic, begin, end, place, participants, the day's
// calendar and the event's detail page.
struct EventReminder {
    const char* topic;
    const char* begin;
    const char* end;
    const char* place;
    const char* participant;
    const char* day;
};
constexpr EventReminder kEventReminders[3] = {
    {"季度策略会议", "09:30", "11:00", "上海 本部 3楼会议室", "王明,李静,张伟", "1"},
    {"客户拜访：华东电力", "14:00", "15:30", "南京 华东电力总部", "王明,李四", "2"},
    {"研究例会", "16:00", "17:00", "上海 本部 5楼", "王明,研究部", "3"},
};

std::string EventDate(const char* day) {
    // The servers' clock is UTC+8.
    const auto now = std::chrono::system_clock::now() + std::chrono::hours(8);
    const std::time_t t = std::chrono::system_clock::to_time_t(now + std::chrono::hours(24) * (std::atoi(day) - 1));
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return text;
}

// One reminder's indicators (4503 to 4511, 60001, 60002) as pairs.
std::vector<std::pair<uint16_t, std::string>> EventIndicators(int index) {
    const EventReminder& e = kEventReminders[index];
    const std::string date = EventDate(e.day);
    const std::string id = std::to_string(ImServer::kEventMsgIds[index]);
    return {{4503, e.topic},
            {4504, date + " " + e.begin},
            {4505, date + " " + e.end},
            {4506, e.place},
            {4507, e.participant},
            {4508, "日程"},
            {4509, std::string(e.topic) + "，请准时参加"},
            {4510, "iZelm/EventsManager/CalendarList.aspx?date=" + date},
            {4511, "iZelm/EventsManager/EventDetail.aspx?id=" + id},
            {60001, id},
            {60002, "6"}};
}

uint64_t EventU64(imwire::Reader& in) {
    const uint64_t hi = in.u32();
    return hi << 32 | in.u32();
}

std::string EventBe64(uint64_t v) {
    return imwire::be32(static_cast<uint32_t>(v >> 32)) + imwire::be32(static_cast<uint32_t>(v));
}

}  // namespace

std::optional<NimraReply> ImServer::eventRequest(const NimraRequest& r) {
    using namespace imwire;
    Reader in{r.body};
    if (r.commandTag == kMQS + 8004) {
        // Word count, then per id a presence byte, Word application, the message id.
        const uint16_t n = in.u16();
        std::string ids;
        for (uint16_t i = 0; i < n && in.ok && i < 100; ++i) {
            in.u8();
            const uint16_t app = in.u16();
            const uint64_t msg = EventU64(in);
            if (in.ok)
                ids += " app=" + std::to_string(app) + " msg=" + std::to_string(msg);
        }
        record("8004 " + std::to_string(r.userId) + ids);
        return NimraReply{2, be16(in.ok ? 0 : 1) + text(in.ok ? "确认成功" : "格式错误")};
    }
    // Presence, Word query type, a condition group (Word 1, presence, the
    // conditions, Word 0) when its presence byte is set, Word page size,
    // Word page index.
    in.u8();
    const uint16_t type = in.u16();
    std::string conditions;
    if (in.u8() == 1) {
        in.u16();
        in.u8();
        const uint16_t n = in.u16();
        for (uint16_t i = 0; i < n && in.ok && i < 100; ++i) {
            in.u8();
            const uint16_t id = in.u16();
            const uint16_t values = in.u16();
            conditions.append(" ").append(std::to_string(id)).append("=");
            for (uint16_t v = 0; v < values && in.ok && v < 100; ++v)
                conditions.append(v ? "," : "").append(in.str());
        }
        in.u16();
    }
    const uint16_t size = in.u16(), index = in.u16();
    record("8001 " + std::to_string(r.userId) + " type=" + std::to_string(type) + " size=" + std::to_string(size) +
           " index=" + std::to_string(index) + conditions);
    if (!in.ok || r.userId != account_.userId)
        return NimraReply{2, be16(0)};
    std::string body = be16(2);
    for (int i = 0; i < 2; ++i) {
        const auto indicators = EventIndicators(i);
        body += std::string(1, '\x01') + be16(6) + EventBe64(kEventMsgIds[i]) +
                be16(static_cast<uint16_t>(indicators.size()));
        for (const auto& [id, value] : indicators)
            body += std::string(1, '\x01') + be16(id) + be16(1) + text(value);
    }
    return NimraReply{2, body};
}

void ImServer::stepEventReminder(std::chrono::milliseconds elapsed) {
    {
        std::lock_guard lock(mutex_);
        if (eventReminderSent_ || elapsed < scenarioTimes_.eventReminderAfter)
            return;
        eventReminderSent_ = true;
    }
    std::vector<std::pair<uint16_t, std::vector<std::string>>> items;
    for (const auto& [id, value] : EventIndicators(2))
        items.push_back({id, {value}});
    record("event " + std::to_string(account_.userId) + " msg=" + std::to_string(kEventMsgIds[2]) + " " +
           kEventReminders[2].topic);
    if (publisher_)
        publisher_->push(account_.userId, kEventSubscription, NimraServer::publishRecord(items));
}

}  // namespace testkit::standin
