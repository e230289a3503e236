/*
 * Keeps a person's data in separate base, state and detail parts and copies shared fields between
 * them whenever a new record arrives. Group members and recent contacts store their own record
 * first and then sync it into the common parts, so code that knows only the base class sees the
 * same values. State changes pushed later touch the state part alone. Each person also remembers
 * whether it holds a subscription with the subscription manager.
 */
#include "im/data/uIMPerson.h"

#include "im/data/IMSubscribeManagement.h"

namespace im {
namespace {

// Anything outside 1 to 6 is stored as 0, which State reads back as STUNKNOWN.
std::uint8_t storedState(int AOrdinal) {
    return AOrdinal >= 1 && AOrdinal <= 6 ? static_cast<std::uint8_t>(AOrdinal) : std::uint8_t{0};
}

}  // namespace

TIMPerson::TIMPerson(std::uint32_t APersonId, TPersonType APersonType)
    : FPersonType(APersonType), FPersonUiInfo(std::make_unique<TPersonUIInfo>()) {
    FPersonBaseInfo.CRMUserID = APersonId;
}

void TIMPerson::SetPersonDetailInfo(const TFRDDetail& ADetail) {
    // The detail record is kept whole, and the fields it shares with the base and state parts are
    // copied there. A later UpdateState changes only the state part, so the detail keeps the older
    // status and signature.
    FPersonDetailInfo = ADetail;
    FPersonBaseInfo.CRMUserID = ADetail.CRMUserID;
    FPersonBaseInfo.IMUserName = ADetail.IMUserName;
    FPersonBaseInfo.IMUserMailAlias = ADetail.IMUserMailAlias;
    FPersonStateInfo.CRMUserID = ADetail.CRMUserID;
    FPersonStateInfo.UserStatus = ADetail.UserStatus;
    FPersonStateInfo.HeadPicID = ADetail.HeadPicId;
    FPersonStateInfo.Signature = ADetail.Signature;
}

TIMUserState TIMPerson::State() const {
    const std::uint8_t s = FPersonStateInfo.UserStatus;
    // Checked again on reading, because the sync methods and SetPersonDetailInfo store the
    // received byte unchecked.
    return s >= 1 && s <= 6 ? static_cast<TIMUserState>(s) : STUNKNOWN;
}

void TIMPerson::SetState(TIMUserState AState) { FPersonStateInfo.UserStatus = storedState(AState); }

bool TIMPerson::IsPersonAvailable() const {
    const TIMUserState s = State();
    return s == STONLINE || s == STBUSY || s == STINTERRUPT || s == STAWAY;
}

void TIMPerson::Subcribe() {
    if (TIMSubscribeManagement* m = GetIMSubscribeManagement())
        Subcribe(*m);
}

void TIMPerson::UnSubcribe() {
    if (TIMSubscribeManagement* m = GetIMSubscribeManagement())
        UnSubcribe(*m);
}

void TIMPerson::Subcribe(TIMSubscribeManagement& AManager) {
    // The flag lets one person add at most one to the manager's count, however often this is
    // called; UnSubcribe then takes back exactly that one.
    if (!FIsSubcribe && AManager.SubscribeItems({FPersonBaseInfo.CRMUserID}, SUBTYPE_FRD))
        FIsSubcribe = true;
}

void TIMPerson::UnSubcribe(TIMSubscribeManagement& AManager) {
    if (FIsSubcribe && AManager.UnSubscribeItems({FPersonBaseInfo.CRMUserID}, SUBTYPE_FRD))
        FIsSubcribe = false;
}

void TIMPerson::UpdateState(const TSubPersonStateValue& AStateValue) {
    // Only flagged fields are taken over; the others hold defaults, and copying them would wipe a
    // signature when just the picture changed.
    if (AStateValue.IsUserStateChange)
        FPersonStateInfo.UserStatus = storedState(AStateValue.UserState);
    if (AStateValue.IsSignChange)
        FPersonStateInfo.Signature = AStateValue.Sign;
    if (AStateValue.IsPicChange)
        FPersonStateInfo.HeadPicID = AStateValue.Pic;
}

void TIMPerson::UpdateUserId(std::uint32_t ANewUserId) {
    // The id is held in three parts, which have to agree.
    FPersonBaseInfo.CRMUserID = ANewUserId;
    FPersonStateInfo.CRMUserID = ANewUserId;
    FPersonDetailInfo.CRMUserID = ANewUserId;
}

TIMFriendMember::TIMFriendMember(std::uint32_t APersonId, TPersonType APersonType)
    : TIMPerson(APersonId, APersonType), FRecMsgFlag(APersonType == ptBlack ? trfNotRec : trfRec) {}

void TIMGroupMember::SetGrpMemberStateInfo(const TGrpMemberItem& AInfo) {
    FGrpMemberStateInfo = AInfo;
    SyncPersonInfo();
}

void TIMGroupMember::SyncPersonInfo() {
    const TGrpMemberItem& m = FGrpMemberStateInfo;
    FPersonStateInfo.CRMUserID = m.CRMUserID;
    FPersonStateInfo.UserStatus = m.UserStatus;
    FPersonStateInfo.HeadPicID = m.HeadPicID;
    FPersonStateInfo.Signature = m.Signature;
    FPersonBaseInfo.CRMUserID = m.CRMUserID;
    FPersonBaseInfo.IMUserName = m.IMUserName;
    FPersonBaseInfo.IMUserMailAlias = m.IMUserMailAlias;
    FPersonBaseInfo.UserLevel = m.UserLevel;
}

// The stored byte is 0 for the chair and 1 for an admin; every other value reads as normal.
// UpdateMemberType writes 255 for normal, so a stored 7 that is set to gmNormal becomes 255.
TGroupMemberType TIMGroupMember::MemberType() const {
    switch (FGrpMemberStateInfo.MemberType) {
        case 0:
            return gmChair;
        case 1:
            return gmAdmin;
        default:
            return gmNormal;
    }
}

void TIMGroupMember::UpdateMemberType(TGroupMemberType AMemberType) {
    FGrpMemberStateInfo.MemberType = AMemberType == gmChair ? 0 : AMemberType == gmAdmin ? 1 : 255;
}

std::string TIMGroupMember::GetMemberFlag() const {
    switch (MemberType()) {
        case gmChair:
            return "群主";
        case gmAdmin:
            return "管理员";
        default:
            return {};
    }
}

void TIMRecentMember::SetRecentInfo(const TRecentItem& AInfo) {
    FRecentInfo = AInfo;
    SyncPersonInfo();
}

void TIMRecentMember::SyncPersonInfo() {
    // The status is not set from the recent item, so UserStatus keeps its earlier value.
    FPersonBaseInfo.CRMUserID = FRecentInfo.PersonId;
    FPersonStateInfo.CRMUserID = FRecentInfo.PersonId;
    FPersonStateInfo.HeadPicID = FRecentInfo.HeadId;
    FPersonStateInfo.Signature = FRecentInfo.Sign;
    FPersonBaseInfo.IMUserName = FRecentInfo.PersonName;
}

}  // namespace im
