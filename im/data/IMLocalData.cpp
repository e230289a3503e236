/*
 * Moves the user's own details, lists and message settings between the members here and a cache
 * object that reads and writes the file. Loading copies cache to members only after a successful
 * read; saving hands the members back to the cache first and then asks it to write. The server's
 * copy of the details stands beside the local one, so that their version numbers can be compared.
 */
#include "im/data/IMLocalData.h"

#include "im/common/IMGlobals.h"

namespace im {
namespace {

std::string withoutLineBreaks(std::string s) {
    // The search starts again from the front after each erase, so a pair formed by the erase goes
    // too: "\r\r\n\n" becomes "\r\n", then empty. A lone CR or LF stays.
    for (std::size_t at; (at = s.find("\r\n")) != std::string::npos;)
        s.erase(at, 2);
    return s;
}

// The first entry with the id decides. Any flag other than 1 or 2, like an id that is not listed,
// gives trfRec.
TFriendMsgRecSet setOf(const TFriendMsgSetList& AList, std::uint32_t AId) {
    for (const TFriendMsgSetStruct& e : AList)
        if (e.UserId == AId)
            return e.MsgSetFlag == 1 ? trfNoHint : e.MsgSetFlag == 2 ? trfNotRec : trfRec;
    return trfRec;
}

}  // namespace

TIMLocalData& TIMLocalData::CreateInstance() {
    return *TIMSingleton<TIMLocalData>::Slot().GetOrMake(
        [] { return std::make_unique<TIMLocalData>(TIMFileCache::CreateIMFileCache()); });
}

void TIMLocalData::FreeInstance() { TIMSingleton<TIMLocalData>::Slot().Free(); }

bool TIMLocalData::ReadLocalInfo() {
    // After a failed read the members keep what they held before.
    FHasLoaclData = FCache.ReadFromFile();
    if (FHasLoaclData) {
        FIMLocalUserInfo = FCache.IMSelfInfo();
        FFrdListInfo = FCache.FrdListInfo();
        FBlackListInfo = FCache.BlackMembers();
        FGrpListInfo = FCache.GrpList();
        FFriendMsgSetList = FCache.FriendMsgSetList();
        FGroupMsgSetList = FCache.GroupMsgSetList();
    }
    return FHasLoaclData;
}

void TIMLocalData::UpdateSelfInfo() {
    TIMSelfInfo& l = FIMLocalUserInfo;
    const TIMSelfInfo& s = FServerUserInfo;
    // Copied field by field, because the list version numbers must stay those of the lists held
    // locally. Assigning the whole struct would make old lists look current.
    l.CRMUserID = s.CRMUserID;
    l.IMUserName = s.IMUserName;
    l.IMUserMail = s.IMUserMail;
    l.IMUserMailAlias = s.IMUserMailAlias;
    l.UserStatus = s.UserStatus;
    l.HeadPotraitId = s.HeadPotraitId;
    l.Signature = withoutLineBreaks(s.Signature);
    l.HeadPortrait = s.HeadPortrait;
    // Only the own details go to the cache here; changed lists reach it through SaveDataToLocal.
    FCache.SetIMSelfInfo(l);
    // A failed save keeps the last whole file (logged by the cache).
    FCache.SaveToFile();
}

void TIMLocalData::SaveDataToLocal() {
    FCache.SetIMSelfInfo(FIMLocalUserInfo);
    FCache.SetBlackMembers(FBlackListInfo);
    FCache.SetGrpList(FGrpListInfo);
    FCache.SetFrdListInfo(FFrdListInfo);
    FCache.SetFriendMsgSetList(FFriendMsgSetList);
    FCache.SetGroupMsgSetList(FGroupMsgSetList);
    FCache.SaveToFile();
}

TFriendMsgRecSet TIMLocalData::GetFriendMsgSet(std::uint32_t AUserId) const {
    return setOf(FFriendMsgSetList, AUserId);
}

TFriendMsgRecSet TIMLocalData::GetGrpMsgSet(std::uint32_t AGrpId) const { return setOf(FGroupMsgSetList, AGrpId); }

bool TIMLocalData::NeedUpdateFriendLstByLocal() const {
    // Equal versions mean the file's list matches the server's: 7 and 7 pass, 7 and 8 do not.
    return FNeedLoadLocalList && FHasLoaclData && FServerUserInfo.IMFrdGrpVerID == FIMLocalUserInfo.IMFrdGrpVerID;
}

bool TIMLocalData::NeedUpdateBlackLstByLocal() const {
    return FNeedLoadLocalList && FHasLoaclData && FServerUserInfo.IMBlackVerID == FIMLocalUserInfo.IMBlackVerID;
}

bool TIMLocalData::NeedUpdateGroupLstByLocal() const {
    return FNeedLoadLocalList && FHasLoaclData && FServerUserInfo.IMGrpVerID == FIMLocalUserInfo.IMGrpVerID;
}

bool TIMLocalData::NeedUpdateInfoByLocal() const { return FNeedLoadLocalList && FHasLoaclData; }

}  // namespace im
