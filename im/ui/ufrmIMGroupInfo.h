#pragma once

#include <QPointer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "im/data/uIMPerson.h"
#include "im/protocol/uIMCommonType.h"
#include "im/ui/ufrmIMBaseForm.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// "群资料": a permanent group's number, name, creator, creation time,
// description, bulletin and portrait, and its members. The chair and the
// administrators (and the creator) edit description, bulletin and portrait;
// others only read. One window per group. Main thread only.
namespace im::ui {

class TIMDetailList;
class TIMTreeView;
class TIMInvAddFormlForm;
class TIMLimitedMemo;

class TIMGroupInfoForm : public TIMDialogBaseForm {
public:
    explicit TIMGroupInfoForm(std::uint32_t AGrpId);
    ~TIMGroupInfoForm() override;

    // The group's window, made and registered when there is none.
    static TIMGroupInfoForm& GetGroupInfoForm(std::uint32_t AGrpId);
    static TIMGroupInfoForm* FindGroupInfoForm(std::uint32_t AGrpId);
    static void FreeGroupInfoForm(std::uint32_t AGrpId);
    static void FreeAllGroupInfoForms();

    // The server's answers (also what tests hand in).
    void FormalInfoArrived(const TFormalGrpInfo& AInfo);
    void MembersArrived(const TGrpMemberItemList& AList);
    void ShowMemberPage();

    void btnOKClick() override;
    void btnCancelClick() override;
    void CloseForm() override;
    void PortraitChosen(int APicId);

    bool Editable() const { return FEditable; }
    TGroupMemberType SelfIndentify() const { return FSelfIndentify; }
    std::uint32_t GrpId() const { return FGrpId; }
    QLineEdit* edtGrpName() const { return FName; }
    QLineEdit* edtGrpId() const { return FId; }
    QLineEdit* edtGrpCreator() const { return FCreator; }
    TIMLimitedMemo* mmoGrpDescription() const { return FDescription; }
    TIMLimitedMemo* mmoGrpBulletin() const { return FBulletin; }
    QPushButton* btnAdd() const { return FAdd; }
    QPushButton* btnDel() const { return FDel; }
    std::size_t MemberCount() const { return FGroupMemberList.size(); }
    // "添加成员": friends invited into the group (the dialog made once).
    void btnAddClick();
    TIMInvAddFormlForm* InvitForm() const { return FInvitForm.data(); }

protected:
    void InitForm() override { SetFormCaption("群资料"); }
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void ShowPortrait();
    void SelectionChanged();
    std::uint32_t FGrpId;
    int FPicId = 0;
    bool FEditable = false;
    TGroupMemberType FSelfIndentify = gmNormal;
    std::vector<std::unique_ptr<TIMGroupMember>> FGroupMemberList;
    std::unique_ptr<TIMDetailList> FMemberTree;
    TIMTreeView* FMemberView = nullptr;
    QTabWidget* FPages = nullptr;
    QWidget* FMemberPage = nullptr;
    QLineEdit* FId = nullptr;
    QLineEdit* FName = nullptr;
    QLineEdit* FCreator = nullptr;
    QLineEdit* FCreateTime = nullptr;
    QLabel* FHead = nullptr;
    TIMLimitedMemo* FDescription = nullptr;
    TIMLimitedMemo* FBulletin = nullptr;
    QPushButton* FAdd = nullptr;
    QPushButton* FDel = nullptr;
    // A child of the window: it goes with it.
    QPointer<TIMInvAddFormlForm> FInvitForm;
};

}  // namespace im::ui
