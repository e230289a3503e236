#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "im/protocol/uIMCommonType.h"
#include "platform/gfx/Geometry.h"

// The in-memory records of the users the library shows: friends,
// black-listed users, group members and recent contacts. Main thread.
namespace im {

class TIMSubscribeManagement;

enum TBaseMemberType { tbsPerson, TbsGroup };
enum TPersonType { ptFrd, ptBlack, ptGrpMember, ptRecent, ptNone };
// Receive messages, receive without notice, refuse.
enum TFriendMsgRecSet { trfRec, trfNoHint, trfNotRec };
enum TGroupMemberType { gmChair, gmAdmin, gmNormal, gmNone };

// The drawing areas the contact trees keep per person.
struct TPersonUIInfo {
    gfx::Rect NodeRect, HeadRect, SignRect, NameRect, FlatRect;
};

// What a state publication changed of a person.
struct TSubPersonStateValue {
    bool IsUserStateChange = false;
    TIMUserState UserState = STLOGING;
    bool IsSignChange = false;
    std::string Sign;
    bool IsPicChange = false;
    std::uint16_t Pic = 0;
};

class TIMMember {
public:
    virtual ~TIMMember() = default;
    virtual TBaseMemberType GetBaseMemberType() const = 0;
};

class TIMPerson : public TIMMember {
public:
    TIMPerson(std::uint32_t APersonId, TPersonType APersonType);

    TBaseMemberType GetBaseMemberType() const override { return tbsPerson; }
    // Copies the subclass's own record into the base and state records.
    virtual void SyncPersonInfo() {}

    TPersonType PersonType() const { return FPersonType; }
    bool IsAddToUI() const { return FIsAddToUI; }
    void SetIsAddToUI(bool v) { FIsAddToUI = v; }
    const TIMGrpMember& PersonBaseInfo() const { return FPersonBaseInfo; }
    TIMGrpMember& PersonBaseInfo() { return FPersonBaseInfo; }
    const TFrdStatus& PersonStateInfo() const { return FPersonStateInfo; }
    TFrdStatus& PersonStateInfo() { return FPersonStateInfo; }
    const TFRDDetail& PersonDetailInfo() const { return FPersonDetailInfo; }
    // Copies the detail and mirrors its ids, names and state.
    void SetPersonDetailInfo(const TFRDDetail& ADetail);
    TPersonUIInfo& PersonUiInfo() { return *FPersonUiInfo; }
    bool IsSubcribe() const { return FIsSubcribe; }
    // What a subscription of the whole list did for this person.
    void MarkSubscribed(bool AValue = true) { FIsSubcribe = AValue; }

    // 1 to 6 as they are, anything else STUNKNOWN.
    TIMUserState State() const;
    // 1 to 6 stored, anything else 0.
    void SetState(TIMUserState AState);
    // Online, busy, interrupted or away.
    bool IsPersonAvailable() const;

    // The person's state topic, through the library's subscriptions.
    void Subcribe();
    void UnSubcribe();
    void Subcribe(TIMSubscribeManagement& AManager);
    void UnSubcribe(TIMSubscribeManagement& AManager);
    void UpdateState(const TSubPersonStateValue& AStateValue);
    void UpdateUserId(std::uint32_t ANewUserId);

protected:
    TPersonType FPersonType;
    bool FIsSubcribe = false;
    TFRDDetail FPersonDetailInfo;
    std::unique_ptr<TPersonUIInfo> FPersonUiInfo;
    TFrdStatus FPersonStateInfo;
    TIMGrpMember FPersonBaseInfo;
    bool FIsAddToUI = false;
};

class TIMFriendMember : public TIMPerson {
public:
    TIMFriendMember(std::uint32_t APersonId, TPersonType APersonType);

    std::uint16_t TeamPos() const { return FTeamPos; }
    void SetTeamPos(std::uint16_t v) { FTeamPos = v; }
    // A black-listed person's messages are always refused.
    TFriendMsgRecSet RecMsgSet() const { return FPersonType == ptBlack ? trfNotRec : FRecMsgFlag; }
    void SetRecMsgSet(TFriendMsgRecSet v) { FRecMsgFlag = v; }
    // Onto or off the black list (a friend taken off it receives again).
    void SetIsBlack(bool AValue) { FPersonType = AValue ? ptBlack : ptFrd; }
    // 0 receive, 1 no notice, 2 refuse.
    std::uint16_t GetMsgSetData() const { return static_cast<std::uint16_t>(RecMsgSet()); }

private:
    std::uint16_t FTeamPos = 0;
    TFriendMsgRecSet FRecMsgFlag;
};

class TIMGroupMember : public TIMPerson {
public:
    using TIMPerson::TIMPerson;

    void SyncPersonInfo() override;
    const TGrpMemberItem& GrpMemberStateInfo() const { return FGrpMemberStateInfo; }
    void SetGrpMemberStateInfo(const TGrpMemberItem& AInfo);
    // Stored 0 chair, 1 administrator, anything else normal.
    TGroupMemberType MemberType() const;
    void UpdateMemberType(TGroupMemberType AMemberType);
    std::uint32_t GroupId() const { return FGroupId; }
    void SetGroupId(std::uint32_t v) { FGroupId = v; }
    // "群主" for the chair, "管理员" for an administrator, else empty.
    std::string GetMemberFlag() const;

private:
    TGrpMemberItem FGrpMemberStateInfo;
    std::uint32_t FGroupId = 0;
};

class TIMRecentMember : public TIMPerson {
public:
    using TIMPerson::TIMPerson;

    void SyncPersonInfo() override;
    int Wage() const { return FWage; }
    void SetWage(int v) { FWage = v; }
    const TRecentItem& RecentInfo() const { return FRecentInfo; }
    void SetRecentInfo(const TRecentItem& AInfo);

private:
    int FWage = 0;
    TRecentItem FRecentInfo;
};

}  // namespace im
