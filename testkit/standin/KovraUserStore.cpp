#include "testkit/standin/KovraUserStore.h"

#include <cmath>
#include <cstring>

#include "platform/text/Text.h"

namespace testkit::standin {

namespace {

// Big-endian reading of a request body; a short body fails the request.
struct StoreBodyReader {
    // A reference, so the request body must outlive the reader.
    const std::string& b;
    size_t at = 0;
    // Once false it stays false, so a caller can read several fields and check once after the
    // last.
    bool ok = true;
    uint64_t take(size_t n) {
        if (at + n > b.size()) {
            ok = false;
            return 0;
        }
        uint64_t v = 0;
        // The cast to unsigned char matters where char is signed: a byte of 0xFF would otherwise
        // widen to all ones and overwrite the higher bytes.
        for (size_t i = 0; i < n; ++i)
            v = v << 8 | static_cast<unsigned char>(b[at + i]);
        at += n;
        return v;
    }
    int64_t id64() { return static_cast<int64_t>(take(8)); }
    uint8_t byte() { return static_cast<uint8_t>(take(1)); }
    // Text has a 2-byte length in front, value below a 4-byte one; mixing them up shifts the
    // fields that follow.
    std::string text() {
        const size_t n = take(2);
        if (!ok || at + n > b.size())
            return ok = false, std::string();
        std::string s = b.substr(at, n);
        at += n;
        return s;
    }
    std::string value() {
        const size_t n = take(4);
        if (!ok || at + n > b.size())
            return ok = false, std::string();
        std::string s = b.substr(at, n);
        at += n;
        return s;
    }
};

// Appends the low n bytes of v, highest first: 403 in 2 bytes becomes 01 93.
void storeBe(std::string& out, uint64_t v, int n) {
    for (int i = n - 1; i >= 0; --i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
std::string storeId64(int64_t v) {
    std::string s;
    storeBe(s, static_cast<uint64_t>(v), 8);
    return s;
}
std::string storeValue(const std::string& v) {
    std::string s;
    storeBe(s, v.size(), 4);
    return s + v;
}
// A refusal carries 3 where an answer carries 2, and its body is a 2-byte code, a 2-byte length
// and the text.
NimraReply storeRefused(uint16_t code, const std::string& text) {
    std::string body;
    storeBe(body, code, 2);
    storeBe(body, text.size(), 2);
    return {3, body + text};
}

}  // namespace

// An unknown id gives the single byte 0. Otherwise the layout is 1, a 2-byte child count, the
// child ids, the node's own id, its parent and its value, so a node with two children and no value
// takes 1 + 2 + 16 + 16 + 4 = 39 bytes.
std::string KovraUserStore::entity(int64_t AId, bool AWithValue) const {
    const auto it = nodes_.find(AId);
    if (it == nodes_.end())
        return std::string(1, '\0');
    std::vector<int64_t> children;
    for (const auto& [id, n] : nodes_)
        if (n.parent == AId)
            children.push_back(id);
    std::string s(1, '\1');
    storeBe(s, children.size(), 2);
    for (int64_t c : children)
        s += storeId64(c);
    s += storeId64(AId) + storeId64(it->second.parent);
    // Without values a zero length is still written, which keeps entities readable one after
    // another.
    return s + storeValue(AWithValue ? it->second.value : std::string());
}

void KovraUserStore::erase(int64_t AId) {
    // The ids are collected first because the recursive calls remove entries from the map this
    // loop walks.
    std::vector<int64_t> children;
    for (const auto& [id, n] : nodes_)
        if (n.parent == AId)
            children.push_back(id);
    for (int64_t c : children)
        erase(c);
    nodes_.erase(AId);
}

int64_t KovraUserStore::rootOf(uint32_t AUser, uint8_t AKind, bool ACreate) {
    std::lock_guard lock(mutex_);
    const auto it = roots_.find({AUser, AKind});
    if (it != roots_.end())
        return it->second;
    // 0 stands for no root, and is also the parent id a root carries.
    if (!ACreate)
        return 0;
    const int64_t id = next_++;
    nodes_[id] = {AUser, AKind, 0, std::string()};
    roots_[{AUser, AKind}] = id;
    return id;
}

// AParent is stored unchecked, so callers pass an id obtained from rootOf or addNode.
int64_t KovraUserStore::addNode(uint32_t AUser, uint8_t AKind, int64_t AParent, std::string AValue) {
    std::lock_guard lock(mutex_);
    const int64_t id = next_++;
    nodes_[id] = {AUser, AKind, AParent, std::move(AValue)};
    return id;
}

size_t KovraUserStore::nodeCount(uint32_t AUser) const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    // Roots and folders count too, over all kinds: a user holding only the seeded data has 1 root,
    // 2 folders and 3 series, so 6.
    for (const auto& [id, node] : nodes_)
        n += node.user == AUser;
    return n;
}

void KovraUserStore::setNextId(int64_t AId) {
    std::lock_guard lock(mutex_);
    // Should lie above the ids in use, since adding a node assigns to its id's entry and would
    // replace one already there.
    next_ = AId;
}

void KovraUserStore::setSilent(bool ASilent) {
    std::lock_guard lock(mutex_);
    silent_ = ASilent;
}

std::vector<std::pair<int32_t, std::string>> KovraUserStore::received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

void KovraUserStore::scriptAnswer(int32_t AFunc, std::string ABody) {
    std::lock_guard lock(mutex_);
    // One body is held per function; a second call before the first is used replaces it.
    scripted_[AFunc] = std::move(ABody);
}

std::optional<NimraReply> KovraUserStore::answer(const NimraRequest& r) {
    const int32_t func = static_cast<int32_t>(r.commandTag - kTagBase);
    // A tag is the base plus the function id, so 1311 arrives as 0x3EF0051F.
    if (r.commandTag < kTagBase || !((func >= 1311 && func <= 1318) || func == 1496 || func == 1497))
        return std::nullopt;
    {
        // The lock ends with this block because rootOf, called further down, locks the same mutex.
        std::lock_guard lock(mutex_);
        // Logged before the silent check, so unanswered requests show up in received as well.
        received_.emplace_back(func, r.body);
        if (silent_)
            return std::nullopt;
        if (const auto it = scripted_.find(func); it != scripted_.end()) {
            NimraReply reply{2, it->second};
            // Used once; the next request of the function gets a computed answer. A scripted body
            // is sent without the request body being parsed.
            scripted_.erase(it);
            return reply;
        }
    }
    StoreBodyReader in{r.body};
    const int64_t user = in.id64();
    // The store serves the login's user only.
    if (!in.ok || user != static_cast<int64_t>(r.userId))
        return storeRefused(403, "user mismatch");
    if (func == 1496 || func == 1497) {
        const std::string key = in.text();
        std::string value = func == 1497 ? in.value() : std::string();
        if (!in.ok)
            return storeRefused(400, "bad body");
        std::lock_guard lock(mutex_);
        if (func == 1497) {
            blobs_[{r.userId, key}] = std::move(value);
            return NimraReply{2, std::string(1, '\1')};
        }
        const auto it = blobs_.find({r.userId, key});
        // A key never written reads the same as one holding an empty value.
        return NimraReply{2, storeValue(it == blobs_.end() ? std::string() : it->second)};
    }
    const uint8_t kind = in.byte();
    if (func == 1316) {
        const bool create = in.byte() != 0;
        if (!in.ok)
            return storeRefused(400, "bad body");
        // Must come before the lock below, as rootOf takes the mutex itself.
        const int64_t root = rootOf(r.userId, kind, create);
        std::lock_guard lock(mutex_);
        return NimraReply{2, root == 0 ? std::string(1, '\0') : entity(root, true)};
    }
    std::lock_guard lock(mutex_);
    // True only for an existing node of this user and kind. The cases test it before using
    // nodes_[id], which would otherwise insert an empty node.
    const auto mine = [&](int64_t id) {
        const auto it = nodes_.find(id);
        return it != nodes_.end() && it->second.user == r.userId && it->second.kind == kind;
    };
    switch (func) {
        case 1311:
        case 1314: {
            const int64_t parent = in.id64();
            std::string value = in.value();
            if (!in.ok)
                return storeRefused(400, "bad body");
            // An id of 0 tells the caller that nothing was added.
            if (!mine(parent))
                return NimraReply{2, storeId64(0)};
            const int64_t id = next_++;
            nodes_[id] = {r.userId, kind, parent, std::move(value)};
            return NimraReply{2, storeId64(id)};
        }
        case 1312: {
            const int64_t id = in.id64(), parent = in.id64();
            if (!in.ok)
                return storeRefused(400, "bad body");
            // The parent named must be the stored one, or nothing is erased.
            const bool ok = mine(id) && nodes_[id].parent == parent;
            if (ok)
                erase(id);
            return NimraReply{2, std::string(1, ok ? '\1' : '\0')};
        }
        case 1313: {
            const int64_t id = in.id64(), parent = in.id64();
            std::string value = in.value();
            if (!in.ok)
                return storeRefused(400, "bad body");
            const bool ok = mine(id) && mine(parent) && id != parent;
            if (ok) {
                // Parent and value are both replaced, so a request changing one must send the
                // other again.
                nodes_[id].parent = parent;
                nodes_[id].value = std::move(value);
            }
            return NimraReply{2, std::string(1, ok ? '\1' : '\0')};
        }
        case 1315: {
            const int64_t id = in.id64();
            // A short body gets the plain negative answer here, not a refusal.
            return NimraReply{2, std::string(1, in.ok && mine(id) ? '\1' : '\0')};
        }
        case 1317: {
            const int64_t id = in.id64();
            return NimraReply{2, storeValue(in.ok && mine(id) ? nodes_[id].value : std::string())};
        }
        case 1318: {
            const int64_t id = in.id64();
            const bool withValues = in.byte() != 0, allLevels = in.byte() != 0;
            if (!in.ok)
                return storeRefused(400, "bad body");
            std::vector<int64_t> out;
            // Used as a stack, so the last child's subtree comes first: with 2 and 3 under 1, 4
            // under 2 and 5 under 3, asking for all levels of 1 lists 2, 3, 5, 4. The starting
            // node is not listed.
            std::vector<int64_t> parents{id};
            while (!parents.empty()) {
                const int64_t p = parents.back();
                parents.pop_back();
                for (const auto& [nid, n] : nodes_)
                    if (n.parent == p && n.user == r.userId && n.kind == kind) {
                        out.push_back(nid);
                        if (allLevels)
                            parents.push_back(nid);
                    }
            }
            std::string body;
            storeBe(body, out.size(), 2);
            for (int64_t nid : out)
                body += entity(nid, withValues);
            return NimraReply{2, body};
        }
        default:
            return storeRefused(400, "unknown function");
    }
}

// --- records ----------------------------------------------------------------------

namespace {

// Records are little-endian, unlike the wire around them: 403 in 2 bytes becomes 93 01.
void recordLe(std::string& out, uint64_t v, int n) {
    for (int i = 0; i < n; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void userRecordText(std::string& out, const std::string& utf8) {
    // Converted before measuring, since the length counts CP936 bytes: 中国 takes 4 there and 6 in
    // UTF-8.
    const std::string s = platform::text::utf8ToCp936(utf8);
    recordLe(out, s.size(), 4);
    out += s;
}

}  // namespace

std::string kovraUserRecord(const KovraUserIndicator& x) {
    std::string out(1, '\2');
    recordLe(out, 0, 8);  // id: the store's node id stands for it
    recordLe(out, 0, 8);  // parent
    userRecordText(out, "");
    // Taken from the ends of the list, so observations must be in date order; an empty list gives
    // 0 for both.
    const int32_t first = x.obs.empty() ? 0 : x.obs.front().first, last = x.obs.empty() ? 0 : x.obs.back().first;
    recordLe(out, static_cast<uint32_t>(first), 4);
    recordLe(out, static_cast<uint32_t>(last), 4);
    recordLe(out, static_cast<uint32_t>(last), 4);
    out += static_cast<char>(x.folder ? 0 : x.frequency);
    userRecordText(out, x.country);
    userRecordText(out, x.source);
    userRecordText(out, "");
    userRecordText(out, x.unit);
    out += static_cast<char>(x.decimals);
    out += '\0';  // data format
    out += static_cast<char>(!x.note.empty() && !x.folder ? 1 : 0);
    userRecordText(out, x.name);
    out += static_cast<char>(x.folder ? 1 : 0);
    userRecordText(out, x.note);
    // A folder writes a count of 0 and no observations, even if some were set.
    recordLe(out, x.folder ? 0 : x.obs.size(), 2);
    if (!x.folder)
        for (const auto& [date, value] : x.obs) {
            recordLe(out, static_cast<uint32_t>(date), 4);
            uint64_t bits;
            // Copies the double's bit pattern, so 1.0 ends up as six zero bytes, then F0 3F.
            std::memcpy(&bits, &value, 8);
            recordLe(out, bits, 8);
        }
    return out;
}

void seedKovraUserData(KovraUserStore& AStore, uint32_t AUser, int32_t AMonth) {
    constexpr uint8_t kKind = 8;
    const int64_t root = AStore.rootOf(AUser, kKind, true);
    // Month ends from January 2015 to the month before AMonth.
    const auto monthly = [AMonth](double base, double step, double wave) {
        static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        std::vector<std::pair<int32_t, double>> obs;
        // Runs on across years, so trend and wave do not restart each January.
        int i = 0;
        // AMonth itself is excluded: 201503 gives 20150131 and 20150228, and 201501 gives nothing.
        for (int y = 2015; y * 100 + 1 < AMonth; ++y)
            for (int m = 1; m <= 12 && y * 100 + m < AMonth; ++m, ++i) {
                const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
                const int d = kDays[m - 1] + (m == 2 && leap ? 1 : 0);
                // For the first series, i = 1 gives 820 + 3.5 + 40 * sin(0.5), stored as 842.68.
                const double v = base + step * i + wave * std::sin(i * 0.5);
                obs.emplace_back(y * 10000 + m * 100 + d, std::round(v * 100) / 100);
            }
        return obs;
    };
    const auto folder = [](const char* AName) {
        KovraUserIndicator x;
        x.name = AName;
        x.folder = true;
        return kovraUserRecord(x);
    };
    const auto series = [](const char* AName, const char* AUnit, const char* ASource, uint8_t ADecimals,
                           std::vector<std::pair<int32_t, double>> AObs) {
        KovraUserIndicator x;
        x.name = AName;
        x.unit = AUnit;
        x.country = "中国";
        x.source = ASource;
        x.decimals = ADecimals;
        x.obs = std::move(AObs);
        return kovraUserRecord(x);
    };
    // Folders are added before their series, which need the returned id as parent.
    const int64_t sales = AStore.addNode(AUser, kKind, root, folder("我的门店数据"));
    AStore.addNode(AUser, kKind, sales, series("华东门店销售额", "万元", "自有", 2, monthly(820, 3.5, 40)));
    AStore.addNode(AUser, kKind, sales, series("华南门店销售额", "万元", "自有", 2, monthly(640, 2.8, 35)));
    const int64_t survey = AStore.addNode(AUser, kKind, root, folder("调研指标"));
    AStore.addNode(AUser, kKind, survey, series("客户满意度指数", "点", "问卷", 1, monthly(78, 0.02, 2.5)));
}

}  // namespace testkit::standin
