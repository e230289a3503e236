#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "im/data/uIMPerson.h"
#include "im/protocol/uIMCommonType.h"
#include "im/ui/ufrmIMBaseForm.h"

class QComboBox;
class QLabel;
class QToolButton;

// "选择联系人": choosing people to invite into a new temporary chat, into
// an open temporary chat (its members fixed) or into a permanent group
// (members cannot be added again). The lists hold the dialog's own copies
// of the people. Main thread only.
namespace im::ui {

class TIMInivtTree;
class TIMTreeView;

enum TInvitType { invCreate, invAdd, invFormal };

class TIMInvitForm : public TIMDialogBaseForm {
public:
    // AParent: the window that opens it (freed with it).
    TIMInvitForm(TInvitType AType, std::uint32_t AParentChatId, QWidget* AParent = nullptr);
    ~TIMInvitForm() override;

    // Prepares the lists and runs the dialog modally; false as well when it
    // went during its loop (with the window that opened it).
    bool Run();
    void SetIsConnect(bool AValue) override;
    void btnOKClick() override;

    // "添加" and "移出" on the current nodes.
    void AddCurrent();
    void RemoveCurrent();
    // The range entry (0 the contacts, else a group id) and its people.
    void SelectRange(std::uint32_t AId);
    // A group's members have arrived (2040): shown when it is still the range.
    void GroupMembersArrived(std::uint32_t AGrpId, const TGrpMemberItemList& AList);
    // Makes the range's person (or the chosen list's) current.
    void SetRangeCurrent(std::uint32_t AUserId);
    void SetSelCurrent(std::uint32_t AUserId);

    std::vector<std::uint32_t> RangeIds() const;
    std::vector<std::uint32_t> ChosenIds() const;
    const std::vector<std::uint32_t>& InvitArray() const { return FInvitArray; }
    QComboBox* cmbSelRange() const { return FRange; }
    QToolButton* btnAdd() const { return FAdd; }
    QToolButton* btnDel() const { return FDel; }
    QLabel* lblHint() const { return FHint; }
    QLabel* lblState() const { return FState; }

protected:
    virtual void SelNodeChanged();
    virtual void RangeNodeChanged() {}
    virtual void DoInvit() {}
    virtual void InitRangeList() {}
    virtual void ResetSelection() {}
    void InitForm() override { SetFormCaption("选择联系人"); }
    void FillContacts();
    void ClearChosen();
    void Choose(const TGrpMemberItem& APerson);
    void Unchoose(std::uint32_t AUserId);
    bool IsFixed(std::uint32_t AUserId) const;
    void Unfix(std::uint32_t AUserId);
    const TIMPerson* RangeCurrent() const;

    TInvitType FInvitType;
    std::uint32_t FParentChatId;
    std::uint32_t FSelIndex = 0;
    bool FNeedOnlineUser = true;
    std::vector<std::uint32_t> FInvitArray;
    QComboBox* FRange = nullptr;
    QLabel* FHint = nullptr;
    QToolButton* FAdd = nullptr;
    QToolButton* FDel = nullptr;
    QLabel* FState = nullptr;

private:
    std::unique_ptr<TIMInivtTree> FSelRangeTree;
    std::unique_ptr<TIMInivtTree> FSelTree;
    TIMTreeView* FRangeView = nullptr;
    TIMTreeView* FSelView = nullptr;
    std::vector<std::unique_ptr<TIMGroupMember>> FRangePeople;
    std::map<std::uint32_t, std::unique_ptr<TIMGroupMember>> FSelKeysList;
};

class TIMInvCreateTmpForm : public TIMInvitForm {
public:
    explicit TIMInvCreateTmpForm(std::uint32_t AParentChatId, TInvitType AType = invCreate, QWidget* AParent = nullptr);

protected:
    void InitRangeList() override;
    void ResetSelection() override;
    void DoInvit() override;
};

class TIMInvAddTmpForm : public TIMInvCreateTmpForm {
public:
    // The temporary group's current members (fixed).
    TIMInvAddTmpForm(std::uint32_t AGrpId, const std::vector<TGrpMemberItem>& AMembers, QWidget* AParent = nullptr);
    // 3124 and 3125: a member joined or left while the dialog is open.
    void MemberJoined(const TGrpMemberItem& AMember);
    void MemberLeft(std::uint32_t AUserId);

protected:
    void ResetSelection() override;
    void DoInvit() override;
};

class TIMInvAddFormlForm : public TIMInvitForm {
public:
    explicit TIMInvAddFormlForm(std::uint32_t AGrpId, QWidget* AParent = nullptr);
    // Whether a user is a member already ("添加" is disabled for one).
    std::function<bool(std::uint32_t AMemberId)> OnCheckIsGroupMember;

protected:
    void InitRangeList() override;
    void RangeNodeChanged() override;
    void ResetSelection() override;
    void DoInvit() override;
};

}  // namespace im::ui
