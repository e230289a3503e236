#pragma once

#include <cstdint>
#include <memory>

#include "im/data/IMFileCache.h"
#include "im/data/uIMPerson.h"

// The process-wide holder of the IM user's local data: the copy of the own
// details that the cache file keeps, the server's copy, the lists read from
// the file, the message settings and the pending system messages. Main
// thread.
namespace im {

class TIMLocalData {
public:
    // The library's instance, over the library's cache object.
    static TIMLocalData& CreateInstance();
    static void FreeInstance();

    explicit TIMLocalData(TIMFileCache& ACache) : FCache(ACache) {}

    // Reads the cache file: on success the local copy of the own details
    // and the five lists come from it. Returns whether it was read whole.
    bool ReadLocalInfo();
    // Hands the local copy, the lists and the settings to the cache and
    // saves the file.
    void SaveDataToLocal();
    // Copies the server's own details into the local copy (the signature
    // without its CR LF pairs; the version numbers as the file had them)
    // and saves the file.
    void UpdateSelfInfo();
    TFriendMsgRecSet GetFriendMsgSet(std::uint32_t AUserId) const;
    TFriendMsgRecSet GetGrpMsgSet(std::uint32_t AGrpId) const;

    bool HasLocalData() const { return FHasLoaclData; }
    TIMSelfInfo& ServerUserInfo() { return FServerUserInfo; }
    TIMSelfInfo& LocalUserInfo() { return FIMLocalUserInfo; }
    TArrayGrpInfo& FrdListInfo() { return FFrdListInfo; }
    TArrayGrpMembers& BlackListInfo() { return FBlackListInfo; }
    TGrpDetailInfoList& GrpListInfo() { return FGrpListInfo; }
    TFriendMsgSetList& FriendMsgSetList() { return FFriendMsgSetList; }
    TGrpMsgSetList& GroupMsgSetList() { return FGroupMsgSetList; }
    TSysInfoItemList& SysMsgList() { return FSysMsgList; }

    // Whether a list may be taken from the file instead of the server. The
    // library always asks the server, so these stay false.
    bool NeedUpdateFriendLstByLocal() const;
    bool NeedUpdateBlackLstByLocal() const;
    bool NeedUpdateGroupLstByLocal() const;
    bool NeedUpdateInfoByLocal() const;

private:
    TIMFileCache& FCache;
    bool FHasLoaclData = false;
    TIMSelfInfo FServerUserInfo;
    TIMSelfInfo FIMLocalUserInfo;
    TArrayGrpInfo FFrdListInfo;
    TArrayGrpMembers FBlackListInfo;
    TGrpDetailInfoList FGrpListInfo;
    TFriendMsgSetList FFriendMsgSetList;
    TGrpMsgSetList FGroupMsgSetList;
    TSysInfoItemList FSysMsgList;
    bool FNeedLoadLocalList = false;
};

}  // namespace im
