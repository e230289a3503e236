#include "im/data/IMFileCache.h"

#include <memory>
#include <mutex>
#include <system_error>

#include "im/common/IMCommon.h"
#include "im/common/IMGlobals.h"
#include "im/common/uZrIMLog.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"

namespace fs = std::filesystem;

namespace im {
namespace {

// Far above any user's lists (65535 entries of each kind and their texts).
constexpr std::size_t kMaxCacheFileBytes = 64u << 20;

struct Failure {
    const char* what;
};

class LeReader {
public:
    explicit LeReader(std::string_view bytes) : s_(bytes) {}
    std::size_t left() const { return s_.size() - pos_; }

    std::uint32_t u(int n) {
        if (left() < static_cast<std::size_t>(n))
            throw Failure{"the file ends inside a field"};
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= std::uint32_t{static_cast<unsigned char>(s_[pos_ + i])} << (8 * i);
        pos_ += n;
        return v;
    }
    std::uint8_t u8() { return static_cast<std::uint8_t>(u(1)); }
    std::uint16_t u16() { return static_cast<std::uint16_t>(u(2)); }
    std::uint32_t u32() { return u(4); }
    std::string text() {
        const std::uint32_t n = u32();
        if (n > left())
            throw Failure{"a text is longer than the rest of the file"};
        std::string t(s_.substr(pos_, n));
        pos_ += n;
        return platform::text::cp936ToUtf8(t);
    }
    // A list count whose entries (of at least `least` bytes) fit what is left.
    std::uint16_t count(std::size_t least) {
        const std::uint16_t n = u16();
        if (std::size_t{n} * least > left())
            throw Failure{"a count promises more entries than the file holds"};
        return n;
    }

private:
    std::string_view s_;
    std::size_t pos_ = 0;
};

class LeWriter {
public:
    std::string bytes;
    void u(std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            bytes.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
    }
    void u8(std::uint8_t v) { u(v, 1); }
    void u16(std::uint16_t v) { u(v, 2); }
    void u32(std::uint32_t v) { u(v, 4); }
    void text(const std::string& t) {
        const std::string b = platform::text::utf8ToCp936(t);
        u32(static_cast<std::uint32_t>(b.size()));
        bytes += b;
    }
    void count(std::size_t n) {
        if (n > 0xFFFF)
            throw Failure{"a list holds more than 65535 entries"};
        u16(static_cast<std::uint16_t>(n));
    }
};

// Minimal sizes of the entries: with every text empty.
constexpr std::size_t kTeamLeast = 1 + 4 + 2;
constexpr std::size_t kMemberLeast = 4 + 4 + 4;
constexpr std::size_t kGroupLeast = 4 + 4 + 4 + 4 + 4 + 2 + 4;
constexpr std::size_t kSettingLeast = 4 + 2;

template <class F>
bool section(const char* APrefix, F AStep) {
    try {
        AStep();
        return true;
    } catch (const Failure& f) {
        WriteIMLog(std::string(APrefix) + f.what);
        return false;
    }
}

void readMembers(LeReader& r, TArrayGrpMembers& members) {
    members.assign(r.count(kMemberLeast), TIMGrpMember{});
    for (TIMGrpMember& m : members) {
        m.CRMUserID = r.u32();
        m.IMUserName = r.text();
        m.IMUserMailAlias = r.text();
    }
}

void writeMembers(LeWriter& w, const TArrayGrpMembers& members) {
    w.count(members.size());
    for (const TIMGrpMember& m : members) {
        w.u32(m.CRMUserID);
        w.text(m.IMUserName);
        w.text(m.IMUserMailAlias);
    }
}

void readSettings(LeReader& r, TFriendMsgSetList& list) {
    list.assign(r.count(kSettingLeast), TFriendMsgSetStruct{});
    for (TFriendMsgSetStruct& e : list) {
        e.UserId = r.u32();
        e.MsgSetFlag = r.u16();
    }
}

void writeSettings(LeWriter& w, const TFriendMsgSetList& list) {
    w.count(list.size());
    for (const TFriendMsgSetStruct& e : list) {
        w.u32(e.UserId);
        w.u16(e.MsgSetFlag);
    }
}

}  // namespace

std::optional<TIMCacheContent> ReadIMCacheBytes(std::string_view ABytes, std::uint32_t* AVersion) {
    LeReader r(ABytes);
    TIMCacheContent c;
    std::uint32_t version = 0;
    if (!section("ReadUserInfo: ", [&] { version = r.u32(); }))
        return std::nullopt;
    if (AVersion)
        *AVersion = version;
    auto versioned = [&](auto step) {
        return [&, step] {
            if (version != kIMFileCacheVersion)
                throw Failure{"the file's version is not 1"};
            step();
        };
    };
    const bool ok = section("ReadUserInfo: ", versioned([&] {
                                TIMSelfInfo& s = c.IMSelfInfo;
                                s.CRMUserID = r.u32();
                                s.IMUserName = r.text();
                                s.IMUserMail = r.text();
                                s.IMUserMailAlias = r.text();
                                s.UserStatus = r.u8();
                                s.HeadPotraitId = r.u16();
                                s.HeadPortrait = r.text();
                                s.Signature = r.text();
                                s.IMInfoVerID = r.u32();
                                s.IMFrdGrpVerID = r.u32();
                                s.IMContactGrpVerID = r.u32();
                                s.IMBlackVerID = r.u32();
                                s.IMGrpVerID = r.u32();
                            })) &&
                    section("ReadArrayGrpInfo: ", versioned([&] {
                                c.FrdListInfo.assign(r.count(kTeamLeast), TGrpInfo{});
                                for (TGrpInfo& team : c.FrdListInfo) {
                                    team.GrpID = r.u8();
                                    team.GrpName = r.text();
                                    readMembers(r, team.GrpMemberlist);
                                }
                            })) &&
                    section("ReadBlackMembers: ", versioned([&] { readMembers(r, c.BlackMembers); })) &&
                    section("ReadGrpList: ", versioned([&] {
                                c.GrpList.assign(r.count(kGroupLeast), TGrpDetailInfo{});
                                for (TGrpDetailInfo& g : c.GrpList) {
                                    g.CreateUser = r.u32();
                                    g.CreateTime = r.text();
                                    g.GrpID = r.u32();
                                    g.GrpName = r.text();
                                    g.GrpDesc = r.text();
                                    g.HeadPicID = r.u16();
                                    g.GrpBulletin = r.text();
                                }
                            })) &&
                    section("ReadFrdMsgSetList: ", versioned([&] { readSettings(r, c.FriendMsgSetList); })) &&
                    section("ReadGrpMsgSetList: ", versioned([&] { readSettings(r, c.GroupMsgSetList); }));
    if (!ok)
        return std::nullopt;
    return c;
}

std::optional<std::string> WriteIMCacheBytes(const TIMCacheContent& AContent) {
    LeWriter w;
    w.u32(kIMFileCacheVersion);
    const bool ok = section("WriteUserInfo: ",
                            [&] {
                                const TIMSelfInfo& s = AContent.IMSelfInfo;
                                w.u32(s.CRMUserID);
                                w.text(s.IMUserName);
                                w.text(s.IMUserMail);
                                w.text(s.IMUserMailAlias);
                                w.u8(s.UserStatus);
                                w.u16(s.HeadPotraitId);
                                w.text(s.HeadPortrait);
                                w.text(s.Signature);
                                w.u32(s.IMInfoVerID);
                                w.u32(s.IMFrdGrpVerID);
                                w.u32(s.IMContactGrpVerID);
                                w.u32(s.IMBlackVerID);
                                w.u32(s.IMGrpVerID);
                            }) &&
                    section("WriteArrayGrpInfo: ",
                            [&] {
                                w.count(AContent.FrdListInfo.size());
                                for (const TGrpInfo& team : AContent.FrdListInfo) {
                                    w.u8(team.GrpID);
                                    w.text(team.GrpName);
                                    writeMembers(w, team.GrpMemberlist);
                                }
                            }) &&
                    section("WriteBlackMembers: ", [&] { writeMembers(w, AContent.BlackMembers); }) &&
                    section("WriteGrpList: ",
                            [&] {
                                w.count(AContent.GrpList.size());
                                for (const TGrpDetailInfo& g : AContent.GrpList) {
                                    w.u32(g.CreateUser);
                                    w.text(g.CreateTime);
                                    w.u32(g.GrpID);
                                    w.text(g.GrpName);
                                    w.text(g.GrpDesc);
                                    w.u16(g.HeadPicID);
                                    w.text(g.GrpBulletin);
                                }
                            }) &&
                    section("WriteFrdMsgSetList: ", [&] { writeSettings(w, AContent.FriendMsgSetList); }) &&
                    section("WriteGrpMsgSetList: ", [&] { writeSettings(w, AContent.GroupMsgSetList); });
    if (!ok)
        return std::nullopt;
    return std::move(w.bytes);
}

TIMFileCache& TIMFileCache::CreateIMFileCache() {
    return *TIMSingleton<TIMFileCache>::Slot().GetOrMake(
        [] { return std::make_unique<TIMFileCache>(IMUserDir() / "FileCache.dat"); });
}

void TIMFileCache::FreeIMFileCache() { TIMSingleton<TIMFileCache>::Slot().Free(); }

bool TIMFileCache::ReadFromFile() {
    std::error_code ec;
    if (!fs::exists(FFile, ec))
        return false;
    std::optional<std::string> bytes = platform::file::readFile(FFile, kMaxCacheFileBytes);
    if (!bytes) {
        WriteIMLog("ReadFromFile: cannot read " + FFile.string());
        return false;
    }
    std::uint32_t version = 0;
    std::optional<TIMCacheContent> content = ReadIMCacheBytes(*bytes, &version);
    FVersion = version;
    if (!content)
        return false;
    FContent = std::move(*content);
    return true;
}

bool TIMFileCache::SaveToFile() {
    std::optional<std::string> bytes = WriteIMCacheBytes(FContent);
    if (!bytes)
        return false;
    try {
        std::error_code ec;
        fs::create_directories(FFile.parent_path(), ec);
        platform::file::writeFileAtomic(FFile, {*bytes});
        return true;
    } catch (const std::system_error& e) {
        WriteIMLog(std::string("SaveToFile: ") + e.what());
        return false;
    }
}

void TIMFileCache::DoDeleteFile() {
    std::error_code ec;
    fs::remove(FFile, ec);
}

}  // namespace im
