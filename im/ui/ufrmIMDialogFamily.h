#pragma once

#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>

#include <cstdint>
#include <string>

#include "im/protocol/uIMCommonType.h"
#include "im/ui/ufrmIMBaseForm.h"

class QVBoxLayout;

class QLabel;
class QLineEdit;

// The small modal dialogs through which the user answers friend requests,
// learns the outcome of his own requests and of a new group, names friend
// teams and sets his mail alias; and the framed pop-up panel of the chat
// windows. Every text another user wrote is shown as plain text. Main
// thread only.
namespace im::ui {

// The headline of a request or result: a blank, the stamp with hyphens
// and colons, a line break, then the rest.
std::string RequestHeadline(const std::string& AStamp, const std::string& AText);

// A reply memo that holds at most a number of UTF-16 units: what the user
// types, commits through an input method or enters would pass them is
// refused; a paste or drop is cut to what still fits.
class TIMLimitedMemo : public QPlainTextEdit {
public:
    explicit TIMLimitedMemo(int AMaxLength, QWidget* AParent = nullptr);
    int MaxLength() const { return FMax; }

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;
    void inputMethodEvent(QInputMethodEvent* AEvent) override;
    void insertFromMimeData(const QMimeData* ASource) override;

private:
    // Whether AUnits more in place of the selection still fit.
    bool Fits(qsizetype AUnits) const;
    int FMax;
};

// "收到添加好友请求": agree or refuse, with a reply of up to 100 characters.
class TIMFrdConfirmForm : public TIMDialogBaseForm {
public:
    explicit TIMFrdConfirmForm(const TInviteFrdMsgInfo& AInfo);
    // The answer sent (ShowOut true after "同意").
    bool Approval() const { return FApproval; }
    std::uint32_t SendUserID() const { return FInfo.SendCUserID; }
    void btnOKClick() override;
    void btnCancelClick() override;

    QPlainTextEdit* lblInfo() const { return FHead; }
    QPlainTextEdit* edtReqInfo() const { return FReq; }
    TIMLimitedMemo* edtRespInfo() const { return FResp; }

protected:
    void InitForm() override { SetFormCaption("收到添加好友请求"); }

private:
    void Answer(std::uint8_t AApproval);
    TInviteFrdMsgInfo FInfo;
    bool FApproval = false;
    QPlainTextEdit* FHead = nullptr;
    QPlainTextEdit* FReq = nullptr;
    TIMLimitedMemo* FResp = nullptr;
};

// "添加好友确认窗口": the answer to the user's own friend request; OK acknowledges it.
class TfrmIMDOAddFrdApply : public TIMDialogBaseForm {
public:
    explicit TfrmIMDOAddFrdApply(const TDoAddFrdApplyInfo& AInfo);
    bool Approval() const { return FApproval; }
    void btnOKClick() override;
    QPlainTextEdit* edtInfo() const { return FHead; }
    QPlainTextEdit* edtReturnInfo() const { return FReturn; }

protected:
    void InitForm() override { SetFormCaption("添加好友确认窗口"); }

private:
    TDoAddFrdApplyInfo FInfo;
    bool FApproval = false;
    QPlainTextEdit* FHead = nullptr;
    QPlainTextEdit* FReturn = nullptr;
};

// The outcome of creating a permanent group.
class TfrmIMCreateFormalGrpRet : public TIMDialogBaseForm {
public:
    explicit TfrmIMCreateFormalGrpRet(const TCreateGrpRetInfo& AInfo);
    bool CreateSuccess() const { return FSuccess; }
    QLabel* lblGrpInfo() const { return FInfo; }
    QWidget* pnlGrpInfo() const { return FPanel; }
    QLabel* lblGrpId() const { return FId; }
    QLabel* lblGrpName() const { return FName; }

private:
    bool FSuccess = false;
    QLabel* FInfo = nullptr;
    QWidget* FPanel = nullptr;
    QLabel* FId = nullptr;
    QLabel* FName = nullptr;
};

// A friend team's name (at most 30 characters); single instances.
class TIMTeamNameForm : public TIMDialogBaseForm {
public:
    TIMTeamNameForm();
    QLineEdit* edtTeamName() const { return FName; }

protected:
    QLineEdit* FName = nullptr;
};

class TIMCreateTeamForm : public TIMTeamNameForm {
public:
    static TIMCreateTeamForm& CreateTeamForm();
    // True only after "确定"; the name comes back and the field is emptied.
    bool ShowOut(std::string& ATeamName);
};

class TIMRenameTeamForm : public TIMTeamNameForm {
public:
    static TIMRenameTeamForm& CreateIMRenameTeamForm();
    // The field starts with the current name; a name over 30 characters is refused.
    bool ShowOut(std::string& ACaption);
    void btnOKClick() override;
};

// The mail alias ("<alias>@<domain>"): letters, digits, "-", ".", "/" and "_".
class TIMSetEmailAlisForm : public TIMDialogBaseForm {
public:
    TIMSetEmailAlisForm();
    void btnOKClick() override;
    QLineEdit* edtEmail() const { return FEmail; }
    QLabel* lblEmail() const { return FDomain; }
    QLabel* lblHint() const { return FHint; }
    // The reply to 1529: not 0 keeps the dialog open for another alias.
    void ApplyReply(std::uint16_t ARetCode);

private:
    QLineEdit* FEmail = nullptr;
    QLabel* FDomain = nullptr;
    QLabel* FHint = nullptr;
};

// The mail service's domain the alias is completed with (an IM setting).
std::string IMMailDomain();
void SetIMMailDomain(const std::string& ADomain);

// The framed panel that pops one control up inside a chat window.
class TTagPopPanel : public QWidget {
public:
    explicit TTagPopPanel(QWidget* AParent = nullptr);
    // The panel's rectangle in its parent for a control of that size popped
    // at (AX, AY) in a parent of that width (0: no parent); the control sits at
    // (6, 20) inside.
    static QRect Layout(int AX, int AY, QSize AControl, int AParentWidth);
    void PopUp(int AX, int AY, QWidget* AControl);
    void EndPopUp() { hide(); }
    void Collapse() { EndPopUp(); }

protected:
    void paintEvent(QPaintEvent* AEvent) override;

private:
    platform::ThreadAffinity FThread;
};

// The scrolling white list of controls a tag pop-up holds (a person chat's
// transfer frames in place): its width fixed, as high as its controls up to
// a cap, then scrolling.
class TTagPopFrame : public QScrollArea {
public:
    static constexpr int kMaxHeight = 320;
    explicit TTagPopFrame(int AWidth, QWidget* AParent = nullptr);
    void AddControl(QWidget* AControl);
    // False when it was not in the list.
    bool RemoveControl(QWidget* AControl);
    int ControlCount() const;

private:
    void Fit();
    QWidget* FBody = nullptr;
    QVBoxLayout* FList = nullptr;
};

// Registers the team-name dialogs with the form manager.
void RegisterIMDialogFamilyFactories();

}  // namespace im::ui

namespace im::ui {

// A join request for a group the user manages: agree or refuse, with a reply.
class TfrmIMApplyJoinGrpConfirm : public TIMDialogBaseForm {
public:
    explicit TfrmIMApplyJoinGrpConfirm(const TAskForJoinGrpMsgInfo& AInfo);
    void btnOKClick() override;
    void btnCancelClick() override;
    QPlainTextEdit* lblInfo() const { return FHead; }
    QPlainTextEdit* edtReqInfo() const { return FReq; }
    TIMLimitedMemo* edtRespInfo() const { return FResp; }

private:
    void Answer(std::uint8_t AApproval);
    TAskForJoinGrpMsgInfo FInfo;
    QPlainTextEdit* FHead = nullptr;
    QPlainTextEdit* FReq = nullptr;
    TIMLimitedMemo* FResp = nullptr;
};

// The administrator's answer to the user's own join request; OK acknowledges it.
class TfrmIMApplyJoinGrpRet : public TIMDialogBaseForm {
public:
    explicit TfrmIMApplyJoinGrpRet(const TDoJoinGrpApplyInfo& AInfo);
    bool Approval() const { return FApproval; }
    void btnOKClick() override;
    QPlainTextEdit* edtInfo() const { return FHead; }
    QPlainTextEdit* edtReturnInfo() const { return FReturn; }

private:
    TDoJoinGrpApplyInfo FInfo;
    bool FApproval = false;
    QPlainTextEdit* FHead = nullptr;
    QPlainTextEdit* FReturn = nullptr;
};

// "提示": an invitation into a permanent group, agreed or refused with a reply.
class TIMGroupInvitForm : public TIMDialogBaseForm {
public:
    explicit TIMGroupInvitForm(const TRecvGroupInvitInfo& AInfo);
    // The answer sent (the caller joins the group when true).
    bool Approved() const { return FApproved; }
    void btnOKClick() override;
    void btnCancelClick() override;
    QPlainTextEdit* mmoGrpBulletInfo() const { return FHead; }
    QPlainTextEdit* mmoGrpBulletReqInfo() const { return FReq; }
    TIMLimitedMemo* mmoGrpBulletRespInfo() const { return FResp; }

protected:
    void InitForm() override { SetFormCaption("提示"); }

private:
    void Answer(std::uint8_t AApproval);
    TRecvGroupInvitInfo FInfo;
    bool FApproved = false;
    QPlainTextEdit* FHead = nullptr;
    QPlainTextEdit* FReq = nullptr;
    TIMLimitedMemo* FResp = nullptr;
};

// "邀请加入群确认窗口": the answer to the user's invitation of another; OK acknowledges it.
class TIMGroupInvitResultForm : public TIMDialogBaseForm {
public:
    explicit TIMGroupInvitResultForm(const TRecvGroupInvitResultInfo& AInfo);
    void btnOKClick() override;
    QPlainTextEdit* mmoGrpBulletInfo() const { return FHead; }
    QPlainTextEdit* mmoGrpBulletReturnInfo() const { return FReturn; }

protected:
    void InitForm() override { SetFormCaption("邀请加入群确认窗口"); }

private:
    TRecvGroupInvitResultInfo FInfo;
    QPlainTextEdit* FHead = nullptr;
    QPlainTextEdit* FReturn = nullptr;
};

}  // namespace im::ui
