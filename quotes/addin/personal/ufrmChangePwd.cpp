/*
 * This dialog checks the three password fields, sends the change request and turns the server's
 * flag into a message, a log line or the success page. btnSubmitClick validates and sends, and the
 * answer arrives later in ChangePwdAnswer through the request's OnAnswer callback. Between the
 * two, the new password waits in FNewPassword and the submit button is disabled. The context, the
 * session and the user may each be absent, and the code then falls back to empty strings.
 */
#include "quotes/addin/personal/ufrmChangePwd.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/http/UHttpCommIntf.h"
#include "core/infofiles/uZrZelmInfo.h"
#include "core/ui/QtLoop.h"
#include "core/ui/ZrQtBoundary.h"
#include "platform/msgwin/MsgTarget.h"
#include "platform/text/Text.h"
#include "quotes/addin/personal/ChangePwdRequest.h"
#include "quotes/addin/personal/PersonalUiHooks.h"
#include "quotes/addin/personal/ZrSessionLog.h"

namespace quotes::addin::personal {
namespace {

// The server's answer as the session log records it.
std::string outcomeText(const std::string& AFlag) {
    if (AFlag == "1")
        return "ChangePassword OK";
    if (AFlag == "0")
        return "ChangePassword failed: the server is busy (flag 0)";
    if (AFlag == "2")
        return "ChangePassword failed: no such user (flag 2)";
    if (AFlag == "3")
        return "ChangePassword failed: wrong old password (flag 3)";
    // The raw flag is quoted, so an answer without one shows up in the log as flag "".
    return "ChangePassword failed: unknown answer (flag \"" + AFlag + "\")";
}

}  // namespace

TfrmChangePwd::TfrmChangePwd(QWidget* AOwner, IZrContext* AContext) : QDialog(AOwner), FContext(AContext) {
    ZrPtr<IZrCache> cache = FContext ? FContext->GetCache() : nullptr;
    ZrPtr<IZrSession> session = FContext ? FContext->GetSession() : nullptr;
    FServerAddr = session ? session->GetLoginServer() : std::string();
    // The result may be null, which is why each later use of FUser tests it first.
    FUser = zrCacheGet<IPlovanUser>(cache.get(), "IPlovanUser");
    FRequest = std::make_unique<TZrChangePwdRequest>(zrCacheGet<core::IComm>(cache.get(), "vasko"));
    // The callback captures this form, which also owns the request through FRequest.
    FRequest->OnAnswer = [this](bool AOk, const std::map<std::string, std::string>& AAnswer,
                                const std::string& AError) { ChangePwdAnswer(AOk, AAnswer, AError); };
    // Answers are posted through the Qt loop, so ChangePwdAnswer can work on widgets and pass its
    // thread check.
    FRequest->Window().setHostExecutor(&core::QtLoopHostPost, nullptr);

    auto* layout = new QVBoxLayout(this);
    pgcMain = new QStackedWidget(this);
    auto* input = new QWidget(pgcMain);
    auto* form = new QFormLayout(input);
    edtOldPwd = new QLineEdit(input);
    edtNewPwd = new QLineEdit(input);
    edtValidate = new QLineEdit(input);
    for (QLineEdit* e : {edtOldPwd, edtNewPwd, edtValidate})
        e->setEchoMode(QLineEdit::Password);
    form->addRow("原密码：", edtOldPwd);
    form->addRow("新密码：", edtNewPwd);
    form->addRow("确认密码：", edtValidate);
    lbForgetpwd = new QLabel("<a href=\"#\">忘了原密码</a>", input);
    form->addRow(QString(), lbForgetpwd);
    // The order of the two addWidget calls fixes the page numbers: 0 is the input page that
    // FormShow selects, 1 the success page that ChangePwdAnswer selects.
    pgcMain->addWidget(input);
    auto* done = new QWidget(pgcMain);
    auto* doneLayout = new QVBoxLayout(done);
    doneLayout->addWidget(new QLabel("密码修改成功，下次登录请使用新密码。", done));
    pgcMain->addWidget(done);
    layout->addWidget(pgcMain);
    auto* buttons = new QHBoxLayout;
    btnSubmit = new QPushButton("修改密码", this);
    btnCancel = new QPushButton("取消", this);
    for (QPushButton* b : {btnSubmit, btnCancel}) {
        // In a dialog, Qt makes push buttons auto-default, and Enter in a field would click one.
        // Here Enter is meant to step from field to field and submit only from the last.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    connect(btnSubmit, &QPushButton::clicked, this, [this] { core::Guarded(this, [this] { btnSubmitClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { core::Guarded(this, [this] { btnCancelClick(); }); });
    connect(lbForgetpwd, &QLabel::linkActivated, this,
            [this](const QString&) { core::Guarded(this, [this] { lbForgetpwdClick(); }); });
    connect(edtOldPwd, &QLineEdit::returnPressed, this, [this] { edtNewPwd->setFocus(); });
    connect(edtNewPwd, &QLineEdit::returnPressed, this, [this] { edtValidate->setFocus(); });
    connect(edtValidate, &QLineEdit::returnPressed, this,
            [this] { core::Guarded(this, [this] { btnSubmitClick(); }); });
    // This comes last because it works on the pages, fields and buttons created above.
    FormShow();
}

TfrmChangePwd::~TfrmChangePwd() = default;

// FormShow asked for the focus while the dialog was still hidden, so it is requested again on
// showing. The fields are not cleared here.
void TfrmChangePwd::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    edtOldPwd->setFocus();
}

void TfrmChangePwd::FormShow() {
    pgcMain->setCurrentIndex(0);
    for (QLineEdit* e : {edtOldPwd, edtNewPwd, edtValidate})
        e->clear();
    setWindowTitle("修改用户密码");
    btnSubmit->setVisible(true);
    btnSubmit->setEnabled(true);
    edtOldPwd->setFocus();
}

void TfrmChangePwd::Warn(const std::string& AText) {
    // With the title "Tarsk" the box is headed "Tarsk提示"; without a user only "提示" remains.
    const std::string title = (FUser ? FUser->GetApplicationTitle() : std::string()) + "提示";
    PersonalMessage(this, AText, title, TZrBoxKind::Warning);
}

void TfrmChangePwd::btnSubmitClick() {
    FThread.check();
    // The disabled button alone would not be enough, since Enter in the confirmation field also
    // leads here.
    if (FRequest->Pending())
        return;  // one change at a time
    const std::string oldPwd = edtOldPwd->text().toStdString();
    const std::string newPwd = edtNewPwd->text().toStdString();
    const TZrPwdCheck check = CheckChangePwdInput(oldPwd, newPwd, edtValidate->text().toStdString());
    // Focus carries the verdict: None means the input passed, any other value names the field to
    // return to.
    if (check.Focus != TZrPwdField::None) {
        Warn(check.Message);
        if (check.ClearNewAndConfirm) {
            edtNewPwd->clear();
            edtValidate->clear();
        }
        QLineEdit* focus = check.Focus == TZrPwdField::Old   ? edtOldPwd
                           : check.Focus == TZrPwdField::New ? edtNewPwd
                                                             : edtValidate;
        focus->setFocus();
        return;
    }
    TZrChangePwdInput input;
    // The user object is asked first, then the context, and with neither the ID is empty.
    input.UserID = FUser ? FUser->GetUserID() : (FContext ? FContext->GetUserID() : std::string());
    input.LoginUserType = FUser ? FUser->GetLoginUserType() : std::string();
    input.Key = ChangePwdKey();
    input.OldPassword = oldPwd;
    input.NewPassword = newPwd;
    std::string error;
    // A false result means no request is running, so the button stays enabled and the user can
    // submit again.
    if (!FRequest->Send(FServerAddr, BuildChangePwdBody(input), error)) {
        AddSessionLog("ChangePassword failed: " + error, IsDebug);
        Warn("ChangePassword error " + error);
        return;
    }
    // Stored only once the request is on its way, for SetPassword after a successful answer.
    // Typing " abc " leaves "abc" here.
    FNewPassword = std::string(platform::text::trim(newPwd));
    btnSubmit->setEnabled(false);
}

void TfrmChangePwd::ChangePwdAnswer(bool AOk, const std::map<std::string, std::string>& AAnswer,
                                    const std::string& AError) {
    FThread.check();
    // Enabled before the outcome is examined, so every failure allows another try. Success hides
    // the button instead.
    btnSubmit->setEnabled(true);
    if (!AOk) {
        AddSessionLog("ChangePassword failed: " + AError, IsDebug);
        Warn("ChangePassword error " + AError);
        return;
    }
    const auto it = AAnswer.find("flag");
    // A missing flag becomes an empty string, which matches none of the branches below and is only
    // logged.
    const std::string flag = it == AAnswer.end() ? std::string() : it->second;
    AddSessionLog(outcomeText(flag), IsDebug);
    if (flag == "1") {
        pgcMain->setCurrentIndex(1);
        btnSubmit->setVisible(false);
        setWindowTitle("修改用户密码成功");
        // The user object takes over the new password only after the server confirmed it with flag
        // 1.
        if (FUser)
            FUser->SetPassword(FNewPassword);
    } else if (flag == "0") {
        Warn("服务器繁忙，请稍后操作。");
    } else if (flag == "2") {
        Warn("用户不存在: " + (FUser ? FUser->GetUserID() : std::string()));
    } else if (flag == "3") {
        Warn("原密码不对，请重新输入");
        edtOldPwd->setFocus();
    }
    FNewPassword.clear();
}

void TfrmChangePwd::btnCancelClick() { reject(); }

void TfrmChangePwd::lbForgetpwdClick() {
    FThread.check();
    // The two hosts of the recovery page are settings of the maker's file.
    const bool isPublic = FUser && FUser->GetServerid() == "2";
    const std::string host = core::GetZelmInfo(isPublic ? "PasswordHostPublic" : "PasswordHostInternal");
    // Without a configured host there is no address to build, so the click does nothing.
    if (host.empty())
        return;
    PersonalOpenUrl("https://" + host + "/login/Base.aspx?op=ConformUser&type=plovan");
}

}  // namespace quotes::addin::personal
