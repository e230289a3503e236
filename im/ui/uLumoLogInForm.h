#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "im/addin/IMForms.h"
#include "platform/thread/ThreadAffinity.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

// The log-in window of the mail and social service ("iZelm登录"): the
// account and password, the welcome line, the activation and
// forgotten-password pages of the event service, and the outcome of the
// log-in. The IM core's log-in flow creates it (TIMFormManager), feeds it
// through 2069 and 2070 and listens to its two events. Main thread only.
namespace im::ui {

class TCommonWebBrowser;

inline constexpr const char* kLumoActivationPage = "iZelm/Activation/Activation.aspx";
inline constexpr const char* kLumoForgetPassPage = "iZelm/Activation/ForgetPass.aspx?UserEmail=";

// The text shown for a failed log-in's result code.
std::string LumoLogInErrorText(std::uint16_t ACode);
// "尊敬的用户 <name>，欢迎使用iZelm".
std::string LumoWelcomeText(const std::string& AName);

class TLumoLogInForm : public QWidget {
public:
    using TLoginEvent = ILumoLogInForm::TLogEvent;

    explicit TLumoLogInForm(QWidget* AParent = nullptr);
    ~TLumoLogInForm() override;

    void SetLogEvent(TLoginEvent AEvent) { FLogEvent = std::move(AEvent); }
    void SetSuccessEvent(std::function<void()> AEvent) { FSuccessEvent = std::move(AEvent); }
    std::string Email() const { return FEmail; }
    void SetEmail(const std::string& AValue) { FEmail = AValue; }
    std::string LogName() const { return FLogName; }
    void SetLogName(const std::string& AValue) { FLogName = AValue; }
    std::string LogText() const { return FLogText; }
    void SetLogText(const std::string& AValue) { FLogText = AValue; }
    bool IsSuccess() const { return FIsSuccess; }
    void SetIsSuccess(bool AValue) { FIsSuccess = AValue; }
    // The user asked for the log-on: the window takes the activation when
    // it comes up (ShowUp).
    bool UserAsked() const { return FUserAsked; }
    void SetUserAsked(bool AValue) { FUserAsked = AValue; }

    // The two messages, handled from the event loop.
    void PostFormMessage(std::uint32_t AMessage, std::int64_t AWParam);
    void WMMailAnswer(std::int64_t ACode);
    void WMLoginAnswer(std::int64_t AWParam);

    void ShowLogInPage();
    void ShowActivationPage();
    // Shown over the other windows; activated when the user asked for it or
    // no other window of the program has the activation (the user typing
    // there keeps it while the log-on started by itself).
    void ShowUp();
    // Asked for again: in front with the activation, the password box
    // focused unless the user went to another box of the window.
    void ShowFront();
    void LogIn();
    void ForgetPassword();
    // Closes the window; a close by any means ends the log-on.
    void btnCloseClick();

    // The controls (tests and the screen dump read them).
    QStackedWidget* pcMain() const { return FpcMain; }
    QWidget* tsLogin() const { return FtsLogin; }
    QWidget* tsReg() const { return FtsReg; }
    QLabel* lblUserName() const { return FlblUserName; }
    QLabel* lblNoactive() const { return FlblNoactive; }
    QLabel* lblLogText() const { return FlblLogText; }
    QLineEdit* edtAccount() const { return FedtAccount; }
    QLineEdit* edtPassword() const { return FedtPassword; }
    QPushButton* imgbtnlogin() const { return Fimgbtnlogin; }
    QPushButton* btnClose() const { return FbtnClose; }
    // Null until the activation or forgotten-password page is first shown.
    TCommonWebBrowser* RegBrowser() const { return FRegBrowser; }

protected:
    void closeEvent(QCloseEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void paintEvent(QPaintEvent* AEvent) override;

private:
    void SetLoginEnabled(bool AValue);
    void FireCancel();
    TCommonWebBrowser& RegPage();

    platform::ThreadAffinity FThread;
    QWidget* FpnlBase = nullptr;
    QPushButton* FbtnClose = nullptr;
    QPushButton* FbtnRestoreMin = nullptr;
    QStackedWidget* FpcMain = nullptr;
    QWidget* FtsLogin = nullptr;
    QWidget* FtsReg = nullptr;
    QLabel* FlblUserName = nullptr;
    QLabel* FlblNoactive = nullptr;
    QLabel* FlblLogText = nullptr;
    QLineEdit* FedtAccount = nullptr;
    QLineEdit* FedtPassword = nullptr;
    QPushButton* Fimgbtnlogin = nullptr;
    QLabel* FshpRemember = nullptr;
    TCommonWebBrowser* FRegBrowser = nullptr;
    QPoint FDragFrom;
    bool FDragging = false;

    TLoginEvent FLogEvent;
    std::string FEmail;
    std::string FLogName;
    std::function<void()> FSuccessEvent;
    bool FIsSuccess = false;
    bool FUserAsked = false;
    std::string FLogText;
};

// The core's handle of the window: what it frees goes with deleteLater,
// so a handler of the window may let go of it.
std::unique_ptr<ILumoLogInForm> CreateLumoLogInForm();
// Registers CreateLumoLogInForm with the form manager.
void RegisterLumoLogInForm();

}  // namespace im::ui
