/*
 * Builds the modal dialogs in which the user answers requests, reads the outcome of his own, names
 * friend teams and sets a mail alias, along with the pop-up panel and its list. A request or
 * result dialog copies the incoming record, fills its panel from it and, on a button click, sends
 * an answer or acknowledgement through the client or the user's group manager. The approval codes
 * run the same way throughout: 0 means agreed and anything else refused. The team-name dialogs are
 * single instances fetched from the form manager, so their fields are reset at each showing. The
 * alias dialog alone waits for the server's reply before it closes.
 */
#include "im/ui/ufrmIMDialogFamily.h"

#include <algorithm>

#include <QGridLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "im/common/IMCommon.h"
#include "im/common/uZrIMLog.h"
#include "im/protocol/uIMClient.h"
#include "im/ui/ufrmIMQrySysInfo.h"
#include "im/user/uIMUser.h"

namespace im::ui {

namespace {

// These limits count UTF-16 units, and the captions repeat them as text ("100个字符", "30个字符"). A
// change here needs the same change in those captions.
constexpr int kReplyLength = 100;
constexpr int kTeamNameLength = 30;
constexpr int kAliasLength = 30;

// Getter and setter share this one string through the reference. Being local to the function, it
// is built at the first call, so it can be used whatever the order in which other statics are set
// up.
std::string& MailDomain() {
    static std::string domain = "izelm.cn";
    return domain;
}

QFont RequestFont(bool ABold = false) {
    QFont f("宋体");
    f.setPixelSize(12);
    f.setBold(ABold);
    return f;
}

// Shows text from other users unchanged, since QPlainTextEdit does not interpret markup. A
// headline gets no frame, no scroll bars and a fixed 44 pixels, enough for the two lines
// RequestHeadline makes at 12 pixels; the other memos keep their vertical scroll bar for long
// messages.
QPlainTextEdit* InfoMemo(QWidget* AParent, const char* AName, bool AHeadline) {
    auto* m = new QPlainTextEdit(AParent);
    m->setObjectName(AName);
    m->setReadOnly(true);
    m->setFont(RequestFont(AHeadline));
    QPalette p = m->palette();
    p.setColor(QPalette::Base, QColor(255, 255, 225));
    m->setPalette(p);
    m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (AHeadline) {
        m->setFrameShape(QFrame::NoFrame);
        m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m->setFixedHeight(44);
    }
    return m;
}

// QLabel guesses the format of its text by default. Fixing it to plain text makes a group named
// "<b>x</b>" appear with its tags instead of in bold.
QLabel* PlainLabel(QWidget* AParent, const QString& AText, const char* AName = nullptr) {
    auto* l = new QLabel(AText, AParent);
    l->setTextFormat(Qt::PlainText);
    if (AName)
        l->setObjectName(AName);
    return l;
}

// A null first lookup is answered by registering this family's factories and asking again, so
// callers need no set-up of their own. T must be the type that the factory for AKind makes. The
// reference should not be kept, because the single dialog goes with the IM's end.
template <class T>
T& SingleFamilyForm(TIMDialogKind AKind) {
    T* form = IMDialogs().DialogAs<T>(AKind);
    if (!form) {
        RegisterIMDialogFamilyFactories();
        IMDialogs().BeforeDestruction();
        form = IMDialogs().DialogAs<T>(AKind);
    }
    return *form;
}

// Turns the size of the inner area into that of the whole form, adding 4 to the width and 29 to
// the height: 420 x 299 becomes 424 x 328.
void SetClientSize(QWidget* AForm, int AWidth, int AHeight) { AForm->resize(AWidth + 4, AHeight + 25 + 4); }

}  // namespace

std::string RequestHeadline(const std::string& AStamp, const std::string& AText) {
    return " " + FormatStampText(AStamp) + "\n" + AText;
}

std::string IMMailDomain() { return MailDomain(); }
void SetIMMailDomain(const std::string& ADomain) { MailDomain() = ADomain; }

// --- the limited memo -----------------------------------------------------------------------

TIMLimitedMemo::TIMLimitedMemo(int AMaxLength, QWidget* AParent) : QPlainTextEdit(AParent), FMax(AMaxLength) {
    setFont(RequestFont());
    // Text the program sets past the limit is cut to it (the user's ways
    // in are refused before they change anything).
    QObject::connect(this, &QPlainTextEdit::textChanged, this, [this] {
        // Runs after every change, including those made by setPlainText, which pass by the three
        // overridden handlers.
        const QString t = toPlainText();
        if (t.size() <= FMax)
            return;
        // Setting the text raises textChanged again. The nested call finds exactly FMax units and
        // returns, so the recursion ends after one step. The cursor is then put at the end because
        // setPlainText moves it to the start.
        setPlainText(t.left(FMax));
        moveCursor(QTextCursor::End);
    });
}

// The selection is subtracted because an insertion replaces it. With a limit of 100, 98 units
// present, 3 of them selected and 5 to insert, 98 - 3 + 5 = 100 still fits; 6 would not. A
// paragraph break counts as one unit both in the text and in the selection.
bool TIMLimitedMemo::Fits(qsizetype AUnits) const {
    return toPlainText().size() - textCursor().selectedText().size() + AUnits <= FMax;
}

void TIMLimitedMemo::keyPressEvent(QKeyEvent* AEvent) {
    const QString text = AEvent->text();
    // Return carries a control character as its text, which isPrint rejects, so a line break has
    // to be recognised by its key and counted as one unit.
    const bool breaks = (AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter) &&
                        !(AEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    // Keys that insert nothing, such as Backspace, the arrows or Ctrl+C, count as 0 and go on to
    // the base class, so a full memo can still be edited and copied from.
    const qsizetype inserted = breaks ? 1 : !text.isEmpty() && text.at(0).isPrint() ? text.size() : 0;
    if (inserted > 0 && !Fits(inserted)) {
        // Accepting the refused key keeps it from travelling on to the parent widget, where a
        // Return could act on the dialog.
        AEvent->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(AEvent);
}

void TIMLimitedMemo::inputMethodEvent(QInputMethodEvent* AEvent) {
    // Only committed text is measured. Text still being composed is not yet part of the document
    // and may pass the limit until it is committed.
    if (!AEvent->commitString().isEmpty() && !Fits(AEvent->commitString().size())) {
        // The composition ends without its text.
        QInputMethodEvent refused(QString(), {});
        // The base class gets an empty event in place of the real one, which clears the
        // composition shown in the memo; simply returning would leave it on screen.
        QPlainTextEdit::inputMethodEvent(&refused);
        AEvent->accept();
        return;
    }
    QPlainTextEdit::inputMethodEvent(AEvent);
}

void TIMLimitedMemo::insertFromMimeData(const QMimeData* ASource) {
    if (!ASource || !ASource->hasText())
        return;
    // Room is the limit less what remains once the selection is replaced. With 95 of 100 units
    // used and nothing selected, a paste of 20 inserts its first 5. At 0 the method returns before
    // touching the document.
    const qsizetype room = FMax - (toPlainText().size() - textCursor().selectedText().size());
    if (room <= 0)
        return;
    // Pasted text is always plain, cut to what still fits.
    textCursor().insertText(ASource->text().left(room));
}

// --- friend request ---------------------------------------------------------------------------

TIMFrdConfirmForm::TIMFrdConfirmForm(const TInviteFrdMsgInfo& AInfo) : FInfo(AInfo) {
    setObjectName("TIMFrdConfirmForm");
    SetClientSize(this, 420, 299);
    setFont(RequestFont());
    auto* l = new QVBoxLayout(pnlMiddle());
    l->setContentsMargins(9, 6, 9, 6);
    FHead = InfoMemo(pnlMiddle(), "lblInfo", true);
    FHead->setPlainText(QString::fromStdString(RequestHeadline(
        AInfo.SendTime, "【" + AInfo.SendUserName + "】" + AInfo.SendUserMailAlias + " 想添加你为好友，请回复。")));
    l->addWidget(FHead);
    l->addWidget(PlainLabel(pnlMiddle(), "对方附加信息："));
    FReq = InfoMemo(pnlMiddle(), "edtReqInfo", false);
    FReq->setPlainText(QString::fromStdString(AInfo.MsgInfo));
    l->addWidget(FReq);
    l->addWidget(PlainLabel(pnlMiddle(), "回复：(不超过100个字符)"));
    FResp = new TIMLimitedMemo(kReplyLength, pnlMiddle());
    FResp->setObjectName("edtRespInfo");
    l->addWidget(FResp);
    // Neither default nor auto-default, so that a Return key pressed elsewhere in the dialog does
    // not count as agreeing.
    btnOK()->setText("同意");
    btnOK()->setDefault(false);
    btnOK()->setAutoDefault(false);
    btnCancel()->setText("拒绝");
    // FinishCreate comes once the panel is filled, as in the other constructors here, so new
    // widgets belong above it. The focus is set last and puts the cursor in the reply.
    FinishCreate();
    FResp->setFocus();
}

// Sends the reply under the request's MsgID and addresses it to the requester, SendCUserID.
// AApproval is 0 for agreed and 1 for refused, the reverse of the bool FApproval.
void TIMFrdConfirmForm::Answer(std::uint8_t AApproval) {
    TAddFrdConfirm answer;
    answer.MsgID = FInfo.MsgID;
    if (TIMUser* user = GetIMUser())
        answer.ConfirmUserID = user->CRMUserId();
    answer.Approval = AApproval;
    answer.MsgInfo = FResp->toPlainText().toStdString();
    if (TIMClient* client = GetIMClient())
        client->AddFrdComfirmInfo(answer, FInfo.SendCUserID, nullptr);
}

void TIMFrdConfirmForm::btnOKClick() {
    // The flag is set and the answer sent before the base class handles the click, so Approval()
    // is already settled for whoever goes on once the dialog closes.
    FApproval = true;
    Answer(0);
    TIMDialogBaseForm::btnOKClick();
}

void TIMFrdConfirmForm::btnCancelClick() {
    // Refusing is an answer too: the requester gets code 1 together with whatever was typed in the
    // reply field.
    FApproval = false;
    Answer(1);
    TIMDialogBaseForm::btnCancelClick();
}

// --- join request -----------------------------------------------------------------------------

TfrmIMApplyJoinGrpConfirm::TfrmIMApplyJoinGrpConfirm(const TAskForJoinGrpMsgInfo& AInfo) : FInfo(AInfo) {
    setObjectName("TfrmIMApplyJoinGrpConfirm");
    SetClientSize(this, 420, 299);
    setFont(RequestFont());
    auto* l = new QVBoxLayout(pnlMiddle());
    l->setContentsMargins(9, 6, 9, 6);
    FHead = InfoMemo(pnlMiddle(), "lblInfo", true);
    // The headline joins name, mail alias and group name around fixed text; the stamp goes through
    // RequestHeadline, which puts it on a line of its own.
    FHead->setPlainText(
        QString::fromStdString(RequestHeadline(AInfo.SendTime, "【" + AInfo.IMUserName + "】" + AInfo.MailAlias +
                                                                   " 申请加入群 【" + AInfo.GrpName + "】，请批复。")));
    l->addWidget(FHead);
    l->addWidget(PlainLabel(pnlMiddle(), "对方附加信息："));
    FReq = InfoMemo(pnlMiddle(), "edtReqInfo", false);
    FReq->setPlainText(QString::fromStdString(AInfo.MsgInfo));
    l->addWidget(FReq);
    l->addWidget(PlainLabel(pnlMiddle(), "回复(不超过100个字符)："));
    FResp = new TIMLimitedMemo(kReplyLength, pnlMiddle());
    FResp->setObjectName("edtRespInfo");
    l->addWidget(FResp);
    btnOK()->setText("同意");
    btnCancel()->setText("不同意");
    FinishCreate();
    FResp->setFocus();
}

// Hands the request's own fields back with the decision, so the group manager gets applicant and
// group in one record. Only Approval and MsgInfo are new; MsgInfo here is the user's reply, not
// the applicant's message held in FInfo. Without a user there is no group manager and nothing is
// sent.
void TfrmIMApplyJoinGrpConfirm::Answer(std::uint8_t AApproval) {
    TIMUser* user = GetIMUser();
    if (!user)
        return;
    TApprovalJoinGrp answer;
    answer.MsgID = FInfo.MsgID;
    answer.Approval = AApproval;
    answer.CUserID = FInfo.CUserID;
    answer.MailAlias = FInfo.MailAlias;
    answer.IMUserName = FInfo.IMUserName;
    answer.SendTime = FInfo.SendTime;
    answer.GrpID = FInfo.GrpID;
    answer.GrpName = FInfo.GrpName;
    answer.MsgInfo = FResp->toPlainText().toStdString();
    user->GroupManager().ApprovlGrpJoin(answer);
}

void TfrmIMApplyJoinGrpConfirm::btnOKClick() {
    // 0 agrees and 1 refuses, as in the friend request. The answer goes out before the base class
    // handles the click.
    Answer(0);
    TIMDialogBaseForm::btnOKClick();
}

void TfrmIMApplyJoinGrpConfirm::btnCancelClick() {
    Answer(1);
    TIMDialogBaseForm::btnCancelClick();
}

// --- result of the own friend request --------------------------------------------------------

TfrmIMDOAddFrdApply::TfrmIMDOAddFrdApply(const TDoAddFrdApplyInfo& AInfo) : FInfo(AInfo) {
    setObjectName("TfrmIMDOAddFrdApply");
    SetClientSize(this, 379, 228);
    setFont(RequestFont());
    // Must be set before the headline is built, which picks its wording by it. Code 0 gives true
    // and "同意了"; any other code gives false and "拒绝了".
    FApproval = AInfo.Approval == 0;
    auto* l = new QVBoxLayout(pnlMiddle());
    l->setContentsMargins(9, 6, 9, 6);
    FHead = InfoMemo(pnlMiddle(), "edtInfo", true);
    FHead->setPlainText(QString::fromStdString(RequestHeadline(
        AInfo.ConfirmTime, "【" + AInfo.ConfirmUserName + "】" + AInfo.ConfirmMailAlias +
                               (FApproval ? " 同意了你添加好友的请求。" : " 拒绝了你添加好友的请求。"))));
    l->addWidget(FHead);
    l->addWidget(PlainLabel(pnlMiddle(), "对方附加信息："));
    FReturn = InfoMemo(pnlMiddle(), "edtReturnInfo", false);
    FReturn->setPlainText(QString::fromStdString(AInfo.MsgInfo));
    l->addWidget(FReturn);
    btnOK()->setText("确认");
    // A result can only be noted, so OK is the one button left.
    btnCancel()->hide();
    FinishCreate();
}

// Acknowledges the result by its MsgID, and only on OK. The base class handles the click first,
// which the request dialogs do last.
void TfrmIMDOAddFrdApply::btnOKClick() {
    TIMDialogBaseForm::btnOKClick();
    if (TIMClient* client = GetIMClient())
        client->SendAddFrdRetResp(FInfo.MsgID);
}

// --- result of the own join request ---------------------------------------------------------

TfrmIMApplyJoinGrpRet::TfrmIMApplyJoinGrpRet(const TDoJoinGrpApplyInfo& AInfo) : FInfo(AInfo) {
    setObjectName("TfrmIMApplyJoinGrpRet");
    SetClientSize(this, 379, 200);
    setFont(RequestFont());
    // Same code as in the friend result: 0 is agreed. The headline below depends on it.
    FApproval = AInfo.Approval == 0;
    auto* l = new QVBoxLayout(pnlMiddle());
    l->setContentsMargins(9, 6, 9, 6);
    FHead = InfoMemo(pnlMiddle(), "edtInfo", true);
    FHead->setPlainText(QString::fromStdString(
        RequestHeadline(AInfo.ConfirmTime,
                        "【" + std::to_string(AInfo.GrpID) + "】" + AInfo.GrpName +
                            (FApproval ? " 的群管理员同意了你加入群的请求。" : " 的群管理员拒绝了你加入群的请求。"))));
    l->addWidget(FHead);
    l->addWidget(PlainLabel(pnlMiddle(), "群管理员附加信息："));
    FReturn = InfoMemo(pnlMiddle(), "edtReturnInfo", false);
    FReturn->setPlainText(QString::fromStdString(AInfo.MsgInfo));
    l->addWidget(FReturn);
    btnCancel()->hide();
    FinishCreate();
}

// The counterpart of the friend result's acknowledgement, sent through the client and not the
// group manager.
void TfrmIMApplyJoinGrpRet::btnOKClick() {
    TIMDialogBaseForm::btnOKClick();
    if (TIMClient* client = GetIMClient())
        client->SendJoinGrpRetResp(FInfo.MsgID);
}

// --- invitation into a permanent group ---------------------------------------------------------

TIMGroupInvitForm::TIMGroupInvitForm(const TRecvGroupInvitInfo& AInfo) : FInfo(AInfo) {
    setObjectName("TIMGroupInvitForm");
    SetClientSize(this, 420, 299);
    setFont(RequestFont());
    auto* l = new QVBoxLayout(pnlMiddle());
    l->setContentsMargins(9, 6, 9, 6);
    // This headline bypasses RequestHeadline, so it has neither the leading blank nor the line
    // break after the stamp.
    FHead = InfoMemo(pnlMiddle(), "mmoGrpBulletInfo", true);
    // The stamp as it came and the names run together, as the service writes them.
    FHead->setPlainText(
        QString::fromStdString(AInfo.SendTime + AInfo.InvitPersonName + "邀请你加入群" + AInfo.GroupName));
    l->addWidget(FHead);
    l->addWidget(PlainLabel(pnlMiddle(), "对方附加信息："));
    FReq = InfoMemo(pnlMiddle(), "mmoGrpBulletReqInfo", false);
    FReq->setPlainText(QString::fromStdString(AInfo.InvitMessage));
    l->addWidget(FReq);
    l->addWidget(PlainLabel(pnlMiddle(), "回复：(不超过100个字符)"));
    FResp = new TIMLimitedMemo(kReplyLength, pnlMiddle());
    FResp->setObjectName("mmoGrpBulletRespInfo");
    l->addWidget(FResp);
    btnOK()->setText("同意");
    btnCancel()->setText("拒绝");
    FinishCreate();
    FResp->setFocus();
}

// The answer is directed at the inviter: DesUserId, Email and Name take the inviter's data, not
// that of the user who answers. MessageId ties it to the invitation, and MsgInfo carries the typed
// reply.
void TIMGroupInvitForm::Answer(std::uint8_t AApproval) {
    TIMUser* user = GetIMUser();
    if (!user)
        return;
    TDealInvitFormalGroupInfo answer;
    answer.MessageId = FInfo.MessageId;
    answer.Approval = AApproval;
    answer.DesUserId = FInfo.InvitPersonId;
    answer.Email = FInfo.InvitPersonEmail;
    answer.Name = FInfo.InvitPersonName;
    answer.Time = FInfo.SendTime;
    answer.GroupId = FInfo.GroupId;
    answer.GroupName = FInfo.GroupName;
    answer.MsgInfo = FResp->toPlainText().toStdString();
    user->GroupManager().ApprovlGrpInvit(answer);
}

void TIMGroupInvitForm::btnOKClick() {
    // Approved() is settled before the base class handles the click, since the caller decides by
    // it whether to join the group.
    FApproved = true;
    Answer(0);
    TIMDialogBaseForm::btnOKClick();
}

void TIMGroupInvitForm::btnCancelClick() {
    FApproved = false;
    Answer(1);
    TIMDialogBaseForm::btnCancelClick();
}

// --- result of the own invitation ---------------------------------------------------------------

TIMGroupInvitResultForm::TIMGroupInvitResultForm(const TRecvGroupInvitResultInfo& AInfo) : FInfo(AInfo) {
    setObjectName("TIMGroupInvitResultForm");
    SetClientSize(this, 379, 228);
    setFont(RequestFont());
    auto* l = new QVBoxLayout(pnlMiddle());
    l->setContentsMargins(9, 6, 9, 6);
    FHead = InfoMemo(pnlMiddle(), "mmoGrpBulletInfo", true);
    // Approval is tested as a number, so a nonzero code reads "拒绝" and 0 reads "同意". A value of 1
    // gives "...拒绝了你邀请加入群-" followed by the group name.
    FHead->setPlainText(QString::fromStdString(AInfo.ConfirmTime + AInfo.ConfirmUserName +
                                               (AInfo.Approval ? "拒绝" : "同意") + "了你邀请加入群-" +
                                               AInfo.GroupName));
    l->addWidget(FHead);
    l->addWidget(PlainLabel(pnlMiddle(), "对方附加信息："));
    FReturn = InfoMemo(pnlMiddle(), "mmoGrpBulletReturnInfo", false);
    FReturn->setPlainText(QString::fromStdString(AInfo.MsgInfo));
    l->addWidget(FReturn);
    btnOK()->setText("确认");
    btnCancel()->hide();
    FinishCreate();
}

void TIMGroupInvitResultForm::btnOKClick() {
    // Without the user's group manager there is nobody to acknowledge it for.
    if (TIMUser* user = GetIMUser())
        user->GroupManager().SendGrpInvitResultConfirm(FInfo.MessageId);
    TIMDialogBaseForm::btnOKClick();
}

// --- new permanent group ----------------------------------------------------------------------

TfrmIMCreateFormalGrpRet::TfrmIMCreateFormalGrpRet(const TCreateGrpRetInfo& AInfo) {
    setObjectName("TfrmIMCreateFormalGrpRet");
    SetClientSize(this, 379, 228);
    auto* l = new QVBoxLayout(pnlMiddle());
    l->setContentsMargins(9, 12, 9, 6);
    // FInfo is a label in this class, not a copy of the incoming record as in the dialogs above;
    // nothing of AInfo is kept but FSuccess and the texts.
    FInfo = PlainLabel(pnlMiddle(), "群创建成功！", "lblGrpInfo");
    l->addWidget(FInfo);
    FPanel = new QWidget(pnlMiddle());
    FPanel->setObjectName("pnlGrpInfo");
    auto* p = new QVBoxLayout(FPanel);
    FId = PlainLabel(FPanel, "群ID：", "lblGrpId");
    FName = PlainLabel(FPanel, "群名称：", "lblGrpName");
    p->addWidget(FId);
    p->addWidget(FName);
    l->addWidget(FPanel);
    l->addStretch(1);
    btnCancel()->hide();
    // RetCode 0 means the group exists and GrpInfo describes it. With any other code the panel for
    // ID and name is hidden, as there is no group to show, and the message is centred.
    if (AInfo.RetInfo.RetCode != 0) {
        FSuccess = false;
        FInfo->setAlignment(Qt::AlignCenter);
        FInfo->setText("群创建失败！(可能超出了创建群数目的上限)");
        FPanel->hide();
    } else {
        FSuccess = true;
        FId->setText(QString::fromStdString("群ID号：" + std::to_string(AInfo.GrpInfo.GrpID)));
        FName->setText(QString::fromStdString("群名称：" + AInfo.GrpInfo.GrpName));
        FInfo->setText(QString::fromStdString("【" + AInfo.GrpInfo.GrpName + "】 恭喜，群创建成功！"));
    }
    FinishCreate();
}

// --- team names -------------------------------------------------------------------------------

TIMTeamNameForm::TIMTeamNameForm() {
    SetClientSize(this, 299, 115);
    auto* l = new QVBoxLayout(pnlMiddle());
    l->setContentsMargins(12, 10, 12, 6);
    l->addWidget(PlainLabel(pnlMiddle(), "请输入分组名称(不超过30个字符)："));
    FName = new QLineEdit(pnlMiddle());
    FName->setObjectName("edtTeamName");
    // QLineEdit applies the maximum to typed, pasted and program-set text alike.
    FName->setMaxLength(kTeamNameLength);
    l->addWidget(FName);
    FinishCreate();
}

TIMCreateTeamForm& TIMCreateTeamForm::CreateTeamForm() {
    return SingleFamilyForm<TIMCreateTeamForm>(TIMDialogKind::CreateTeam);
}

bool TIMCreateTeamForm::ShowOut(std::string& ATeamName) {
    // The instance is reused, so the field is emptied before it is shown as well as after.
    FName->clear();
    FName->setFocus();
    // The single dialog goes with the IM's end, which may come during the loop.
    const QPointer<TIMCreateTeamForm> self(this);
    const bool ok = TIMDialogBaseForm::ShowOut();
    // Once the dialog has been destroyed, touching FName would read freed memory. The method then
    // returns false and leaves ATeamName as it was.
    if (!self)
        return false;
    ATeamName = FName->text().toStdString();
    FName->clear();
    return ok;
}

TIMRenameTeamForm& TIMRenameTeamForm::CreateIMRenameTeamForm() {
    return SingleFamilyForm<TIMRenameTeamForm>(TIMDialogKind::RenameTeam);
}

bool TIMRenameTeamForm::ShowOut(std::string& ACaption) {
    // A caption of more than 30 units is cut to the field's maximum at this point.
    FName->setText(QString::fromStdString(ACaption));
    const QPointer<TIMRenameTeamForm> self(this);
    const bool ok = TIMDialogBaseForm::ShowOut();
    if (!self)
        return false;
    // Written back whichever button ended the dialog, so the caller should use ACaption only when
    // the result is true.
    ACaption = FName->text().toStdString();
    return ok;
}

void TIMRenameTeamForm::btnOKClick() {
    TIMDialogBaseForm::btnOKClick();
    if (FName->text().size() > kTeamNameLength) {
        TIMFormManager::Instance().ShowMessage("分组命名超过最大长度!");
        FIsOK = false;
    }
}

// --- mail alias -------------------------------------------------------------------------------

TIMSetEmailAlisForm::TIMSetEmailAlisForm() {
    setObjectName("TIMSetEmailAlisForm");
    SetClientSize(this, 389, 135);
    auto* l = new QGridLayout(pnlMiddle());
    l->setContentsMargins(12, 10, 12, 6);
    l->addWidget(PlainLabel(pnlMiddle(), "请输入邮箱别名(30个字符以内)：", "lblCap"), 0, 0, 1, 2);
    FEmail = new QLineEdit(pnlMiddle());
    FEmail->setObjectName("edtEmail");
    QFont f("Tahoma");
    f.setPixelSize(15);
    FEmail->setFont(f);
    FEmail->setMaxLength(kAliasLength);
    // Typed and pasted text alike: hyphen, full stop, slash, digits, letters, underscore.
    FEmail->setValidator(new QRegularExpressionValidator(QRegularExpression("[-./0-9A-Za-z_]*"), FEmail));
    l->addWidget(FEmail, 1, 0);
    FDomain = PlainLabel(pnlMiddle(), QString::fromStdString("@" + IMMailDomain()), "lblEmail");
    l->addWidget(FDomain, 1, 1);
    FHint = PlainLabel(pnlMiddle(), "", "lblHint");
    l->addWidget(FHint, 2, 0, 1, 2);
    FinishCreate();
}

// Does not call the base class, so the dialog stays open while the request is under way;
// ApplyReply closes it on success. An empty alias, or a missing client or user, ends the click
// with nothing sent.
void TIMSetEmailAlisForm::btnOKClick() {
    const std::string alias = FEmail->text().toStdString();
    if (alias.empty()) {
        TIMFormManager::Instance().ShowMessage("邮箱别名为空");
        return;
    }
    WriteIMLog("发送邮箱别名修改(1529)");
    TIMClient* client = GetIMClient();
    TIMUser* user = GetIMUser();
    if (!client || !user)
        return;
    // The reply may arrive after the dialog is gone. The callback captures this guarded pointer,
    // which turns null with the dialog, and then only writes the log. A null reply is likewise
    // logged and leaves the hint unchanged.
    QPointer<TIMSetEmailAlisForm> self(this);
    client->SetMailAlias(user->CRMUserId(), alias + "@" + IMMailDomain(),
                         [self](std::uint32_t, std::unique_ptr<TReturnMsg> AReply) {
                             WriteIMLog("设定邮箱别名(1529)返回");
                             if (self && AReply)
                                 self->ApplyReply(AReply->RetCode);
                         });
}

void TIMSetEmailAlisForm::ApplyReply(std::uint16_t ARetCode) {
    FThread.check();
    QPalette p = FHint->palette();
    // Any nonzero code is shown as an alias already taken, in red, and the user can try another.
    if (ARetCode != 0) {
        p.setColor(QPalette::WindowText, Qt::red);
        FHint->setPalette(p);
        FHint->setText("(别名已存在!)");
        return;
    }
    p.setColor(QPalette::WindowText, Qt::blue);
    FHint->setPalette(p);
    FHint->setText("(成功!)");
    // The qualified call reaches the base class directly. A plain btnOKClick() would run this
    // class's override and send the alias again.
    TIMDialogBaseForm::btnOKClick();
}

// --- tag pop-up panel -------------------------------------------------------------------------

TTagPopPanel::TTagPopPanel(QWidget* AParent) : QWidget(AParent) { hide(); }

// Leaves 6 pixels left, right and below the control and 20 above it. A panel that would cross the
// parent's right edge is moved to end 10 pixels before it: a 200 x 100 control at (350, 40) in a
// parent 500 wide needs 212 x 126, and as 562 exceeds 500, AX becomes 500 - 212 - 10 = 278. AY is
// used as given.
QRect TTagPopPanel::Layout(int AX, int AY, QSize AControl, int AParentWidth) {
    const int w = AControl.width() + 12;
    const int h = AControl.height() + 26;
    if (AParentWidth > 0 && AX + w > AParentWidth)
        AX = AParentWidth - w - 10;
    return {AX, AY, w, h};
}

void TTagPopPanel::PopUp(int AX, int AY, QWidget* AControl) {
    FThread.check();
    if (!AControl)
        return;
    // The panel becomes the control's parent and so its owner. setParent also hides a widget,
    // which is why show is called on the control below. EndPopUp hides the panel but does not give
    // the control back.
    AControl->setParent(this);
    setGeometry(Layout(AX, AY, AControl->size(), parentWidget() ? parentWidget()->width() : 0));
    // The offset must agree with the margins that Layout adds.
    AControl->move(6, 20);
    AControl->show();
    raise();
    show();
}

void TTagPopPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(QPen(QColor(111, 112, 114), 2));
    p.setBrush(QColor(238, 242, 247));
    // The 2-pixel pen is centred on the outline, so the rectangle is drawn in by 1 pixel on each
    // side to keep the whole frame inside the widget.
    p.drawRect(rect().adjusted(1, 1, -1, -1));
}

TTagPopFrame::TTagPopFrame(int AWidth, QWidget* AParent) : QScrollArea(AParent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    FBody = new QWidget;
    QPalette white = FBody->palette();
    white.setColor(QPalette::Window, Qt::white);
    FBody->setPalette(white);
    FBody->setAutoFillBackground(true);
    FList = new QVBoxLayout(FBody);
    FList->setContentsMargins(0, 0, 0, 0);
    FList->setSpacing(2);
    // The stretch stays the last item for the life of the list. It keeps the controls at the top,
    // and insertion, counting and Fit all rely on it.
    FList->addStretch(1);
    setWidget(FBody);
    // 2 is also the height Fit gives an empty list. Only the height changes later.
    setFixedSize(AWidth, 2);
}

void TTagPopFrame::AddControl(QWidget* AControl) {
    if (!AControl)
        return;
    // The index count() - 1 lies just before the stretch, so controls stack in the order they are
    // added. Insertion makes the list's body their parent.
    FList->insertWidget(FList->count() - 1, AControl);
    Fit();
}

bool TTagPopFrame::RemoveControl(QWidget* AControl) {
    if (!AControl || FList->indexOf(AControl) < 0)
        return false;
    // Taking a control out of the layout does not change its parent: it remains a child of the
    // body until the caller reparents or deletes it.
    FList->removeWidget(AControl);
    Fit();
    return true;
}

// Leaves out the stretch item.
int TTagPopFrame::ControlCount() const { return FList->count() - 1; }

// Adds up the wanted heights plus 2 pixels of spacing per control; the stretch has no widget and
// is skipped. Two controls of 60 give 124, six give 372 and are held at kMaxHeight, 320, beyond
// which the area scrolls. An empty list gets 2.
void TTagPopFrame::Fit() {
    int h = 0;
    for (int i = 0; i < FList->count(); ++i)
        if (QWidget* w = FList->itemAt(i)->widget())
            h += std::max(w->sizeHint().height(), w->minimumHeight()) + FList->spacing();
    setFixedHeight(std::clamp(h, 2, kMaxHeight));
}

// Also runs from SingleFamilyForm when a lookup fails, so it must stay fit to be called more than
// once. Besides the two team-name dialogs it registers the system message dialog.
void RegisterIMDialogFamilyFactories() {
    TIMFormManager& m = TIMFormManager::Instance();
    m.SetDialogFactory(TIMDialogKind::CreateTeam, [] { return std::make_unique<TIMCreateTeamForm>(); });
    m.SetDialogFactory(TIMDialogKind::RenameTeam, [] { return std::make_unique<TIMRenameTeamForm>(); });
    m.SetDialogFactory(TIMDialogKind::SysMsg, [] { return std::make_unique<TfrmIMQrySysInfo>(); });
}

}  // namespace im::ui
