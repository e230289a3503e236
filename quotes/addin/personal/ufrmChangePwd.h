#pragma once

#include <QDialog>

#include <map>
#include <memory>
#include <string>

#include "core/contracts/ZrInterface.h"
#include "platform/thread/ThreadAffinity.h"

class IPlovanUser;
class IZrContext;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

// The change of the login password (command 206): three fields, checked in
// order, sent to the login server over HTTPS; the answer comes back on the
// GUI thread. Modal; main thread only.
namespace quotes::addin::personal {

class TZrChangePwdRequest;

class TfrmChangePwd : public QDialog {
public:
    TfrmChangePwd(QWidget* AOwner, IZrContext* AContext);
    ~TfrmChangePwd() override;

    void FormShow();
    void btnSubmitClick();
    void btnCancelClick();
    void lbForgetpwdClick();
    // The answer handler: the server's items, or why there are none.
    void ChangePwdAnswer(bool AOk, const std::map<std::string, std::string>& AAnswer, const std::string& AError);

    TZrChangePwdRequest* Request() { return FRequest.get(); }

    QStackedWidget* pgcMain;
    QLineEdit* edtOldPwd;
    QLineEdit* edtNewPwd;
    QLineEdit* edtValidate;
    QPushButton* btnSubmit;
    QPushButton* btnCancel;
    QLabel* lbForgetpwd;

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    void Warn(const std::string& AText);

    IZrContext* FContext;
    std::string FServerAddr;
    ZrPtr<IPlovanUser> FUser;
    std::string FNewPassword;  // the trimmed new password while a request runs
    std::unique_ptr<TZrChangePwdRequest> FRequest;
    platform::ThreadAffinity FThread;
};

}  // namespace quotes::addin::personal
