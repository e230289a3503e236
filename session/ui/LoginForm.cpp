/*
 * Asks for a user name and password until a login succeeds or the user cancels. The dialog only
 * collects input; the prompter turns it into a request, passes that to the caller's attempt
 * function and writes a failure into the same dialog before showing it again. The name and the
 * check box thus keep their values between rounds.
 */
#include "session/ui/LoginForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/HeapDialog.h"
#include "core/ui/OutsideText.h"
#include "session/ZrSessionLibrary.h"

namespace session {

namespace {

const char* statusText(TZrLoginStatus status) {
    switch (status) {
        case lsWrongPassword:
            return "密码错误，请重新输入";
        case lsNoSuchUser:
            return "用户不存在";
        case lsExpired:
            return "帐户已过期";
        // Any status without its own text ends here; Run() appends the outcome's message, if there
        // is one. The texts are UTF-8, so callers convert them with fromUtf8.
        default:
            return "登录失败";
    }
}

class TfrmLogin : public QDialog {
public:
    TfrmLogin() {
        setObjectName("frmLogin");
        setWindowTitle(QString::fromUtf8("Zelm资讯"));
        edtUser = new QLineEdit(this);
        edtUser->setObjectName("edtUser");
        edtPassword = new QLineEdit(this);
        edtPassword->setObjectName("edtPassword");
        edtPassword->setEchoMode(QLineEdit::Password);
        chkRemember = new QCheckBox(QString::fromUtf8("自动登录"), this);
        chkRemember->setObjectName("chkRemember");
        lblMessage = new QLabel(this);
        lblMessage->setObjectName("lblMessage");
        btnOK = new QPushButton(QString::fromUtf8("登录"), this);
        btnOK->setObjectName("btnOK");
        // Enter in either field presses this button.
        btnOK->setDefault(true);
        btnCancel = new QPushButton(QString::fromUtf8("取消"), this);
        btnCancel->setObjectName("btnCancel");

        auto* form = new QFormLayout;
        form->addRow(QString::fromUtf8("用户名:"), edtUser);
        form->addRow(QString::fromUtf8("密码:"), edtPassword);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(btnOK);
        buttons->addWidget(btnCancel);
        // Constructed with this, the layout becomes the dialog's own and takes over the two
        // parentless layouts added below.
        auto* main = new QVBoxLayout(this);
        main->addLayout(form);
        main->addWidget(chkRemember);
        main->addWidget(lblMessage);
        main->addLayout(buttons);

        connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
        connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    }

    void btnOKClick() {
        // An empty name keeps the dialog open, since only accept() lets Run() go on to an attempt.
        // An empty password is let through.
        if (edtUser->text().trimmed().isEmpty()) {
            lblMessage->setText(QString::fromUtf8("请输入用户名"));
            return;
        }
        accept();
    }

    QLineEdit* edtUser;
    QLineEdit* edtPassword;
    QCheckBox* chkRemember;
    QLabel* lblMessage;
    QPushButton* btnOK;
    QPushButton* btnCancel;
};

class TLoginFormPrompter : public ILoginPrompter {
public:
    TZrLoginStatus Run(const std::string& ALastUser, const TAttempt& AAttempt) override {
        // Widgets need a QApplication. With a plain QCoreApplication, or none, the cast gives null
        // and the prompt fails without calling AAttempt.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return lsFailed;
        // Cancelling returns the status of the last attempt: lsWrongPassword after a wrong
        // password, lsFailed if nothing was tried.
        TZrLoginStatus last = lsFailed;
        core::ui::HeapDialog<TfrmLogin> form;
        form->edtUser->setText(QString::fromStdString(ALastUser));
        if (!ALastUser.empty())
            form->edtPassword->setFocus();
        for (;;) {
            if (form.Run() != QDialog::Accepted)
                return last;
            TZrLoginRequest request;
            request.UserName = form->edtUser->text().trimmed().toStdString();
            // Unlike the name, the password is not trimmed, as spaces may belong to it.
            request.Password = form->edtPassword->text().toStdString();
            request.Remember = form->chkRemember->isChecked();
            TZrLoginOutcome outcome;
            try {
                outcome = AAttempt(request);
            } catch (const std::exception& e) {
                // An attempt that throws leaves outcome with its initial status; the exception's
                // text becomes the message shown.
                outcome.Message = e.what();
            }
            last = outcome.Status;
            // form is tested again because the dialog may be gone once the attempt returns, and
            // the lines below dereference it.
            if (last == lsSuccess || !form)
                return last;
            QString text = QString::fromUtf8(statusText(last));
            if (!outcome.Message.empty())
                text += QString::fromUtf8("：") + QString::fromStdString(outcome.Message);
            core::ui::SetOutsideText(form->lblMessage, text);
            form->edtPassword->clear();
            form->edtPassword->setFocus();
        }
    }
};

}  // namespace

std::unique_ptr<ILoginPrompter> MakeLoginFormPrompter() { return std::make_unique<TLoginFormPrompter>(); }

}  // namespace session
