#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "im/protocol/uIMCommonType.h"

// The user's IM cache file "FileCache.dat" (version 1): the own details with
// the server's version numbers, the friend teams, the black list, the
// groups and the per-friend and per-group message settings. Integers are
// little-endian; a text is a 4-byte length and that many code page 936
// bytes; a list starts with a 2-byte count. Members' levels and groups'
// types are not stored. The file is replaced whole by each save; a failed
// save leaves the old one.
namespace im {

struct TFriendMsgSetStruct {
    std::uint32_t UserId = 0;      // a user id, or a group id in the group list
    std::uint16_t MsgSetFlag = 0;  // 0 receive, 1 without notice, 2 refuse
};
using TFriendMsgSetList = std::vector<TFriendMsgSetStruct>;
using TGrpMsgSetList = std::vector<TFriendMsgSetStruct>;

// The six sections of the file, in order.
struct TIMCacheContent {
    TIMSelfInfo IMSelfInfo;
    TArrayGrpInfo FrdListInfo;
    TArrayGrpMembers BlackMembers;
    TGrpDetailInfoList GrpList;
    TFriendMsgSetList FriendMsgSetList;
    TGrpMsgSetList GroupMsgSetList;
};

inline constexpr std::uint32_t kIMFileCacheVersion = 1;

// The content of file bytes; nullopt (the failing section logged) for
// another version, a short file or a length or count beyond the bytes left.
std::optional<TIMCacheContent> ReadIMCacheBytes(std::string_view ABytes, std::uint32_t* AVersion = nullptr);
// The file bytes of a content; nullopt (logged) when a list holds more
// than 65535 entries, so a file that is written always reads back whole.
std::optional<std::string> WriteIMCacheBytes(const TIMCacheContent& AContent);

class TIMFileCache {
public:
    // The library's cache object over the IM user's "FileCache.dat".
    static TIMFileCache& CreateIMFileCache();
    static void FreeIMFileCache();

    explicit TIMFileCache(std::filesystem::path AFile) : FFile(std::move(AFile)) {}

    // False without a file or when it is not read whole; the fields then
    // keep their values.
    bool ReadFromFile();
    bool SaveToFile();
    void DoDeleteFile();

    const std::filesystem::path& FileName() const { return FFile; }
    std::uint32_t Version() const { return FVersion; }

    const TIMSelfInfo& IMSelfInfo() const { return FContent.IMSelfInfo; }
    void SetIMSelfInfo(const TIMSelfInfo& v) { FContent.IMSelfInfo = v; }
    const TArrayGrpInfo& FrdListInfo() const { return FContent.FrdListInfo; }
    void SetFrdListInfo(const TArrayGrpInfo& v) { FContent.FrdListInfo = v; }
    const TArrayGrpMembers& BlackMembers() const { return FContent.BlackMembers; }
    void SetBlackMembers(const TArrayGrpMembers& v) { FContent.BlackMembers = v; }
    const TGrpDetailInfoList& GrpList() const { return FContent.GrpList; }
    void SetGrpList(const TGrpDetailInfoList& v) { FContent.GrpList = v; }
    const TFriendMsgSetList& FriendMsgSetList() const { return FContent.FriendMsgSetList; }
    void SetFriendMsgSetList(const TFriendMsgSetList& v) { FContent.FriendMsgSetList = v; }
    const TGrpMsgSetList& GroupMsgSetList() const { return FContent.GroupMsgSetList; }
    void SetGroupMsgSetList(const TGrpMsgSetList& v) { FContent.GroupMsgSetList = v; }

private:
    std::filesystem::path FFile;
    TIMCacheContent FContent;
    std::uint32_t FVersion = 0;
};

}  // namespace im
