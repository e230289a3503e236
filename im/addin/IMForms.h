#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "im/user/uIMChatManager.h"
#include "platform/thread/ThreadAffinity.h"

// The windows the IM core drives, as small interfaces: the mail-service
// log-in window and the event and notice panel's main window. The user
// interface registers their factories with the form manager; until it does,
// the core runs without them (the log-on reports a failure when the mail
// answer finds no window, the logged-on state shows nothing). Main thread.
namespace im {

// The log-in window of the mail and social service ("iZelm登录").
class ILumoLogInForm {
public:
    virtual ~ILumoLogInForm() = default;
    // The user's answer: cancelled, or the password and mail alias to log in with.
    using TLogEvent = std::function<void(bool ACancelled, const std::string& APassword, const std::string& AEmail)>;
    virtual void SetLogEvent(TLogEvent AEvent) = 0;
    virtual void SetSuccessEvent(std::function<void()> AEvent) = 0;
    virtual void SetEmail(const std::string& AEmail) = 0;
    virtual void SetLogName(const std::string& AName) = 0;
    virtual void SetLogText(const std::string& AText) = 0;
    virtual void SetIsSuccess(bool AValue) = 0;
    // 2069 (the mail query's result code) and 2070 (the log-in's): the
    // window decides itself whether to show.
    virtual void PostMessage(std::uint32_t AMessage, std::int64_t AWParam) = 0;
    virtual bool IsVisible() = 0;
    // The user asked for the log-on (its command or menu entry): the window
    // takes the activation when it comes up. One that starts by itself
    // leaves the activation with the window the user is typing into.
    virtual void SetUserAsked(bool AValue) = 0;
    // Asked for again: restores it to normal state, shows it and brings it
    // to the front with the activation.
    virtual void ShowFront() = 0;
};

// The main window of the event and notice panel.
class ILumoMainForm {
public:
    virtual ~ILumoMainForm() = default;
    // Fired when the user closes the window.
    virtual void SetOnFormExit(std::function<void()> AEvent) = 0;
    // Whether the window may close (nothing against it).
    virtual bool TryExit() = 0;
    virtual void ShowFront() = 0;
    // Minimises and hides it; the tray icon stays.
    virtual void HideBack() = 0;
};

enum TIMLogInFormMessage : std::uint32_t {
    WM_IM_MAIL_ANSWER = 2069,
    WM_IM_LOGIN_ANSWER = 2070,
};

// The add-in's dialogs, one instance each, in the order they are freed.
enum class TIMDialogKind : std::uint8_t {
    AddFriend,
    CreateGroup,
    Broadcast,
    Settings,
    Portrait,
    PortraitGray,
    CreateTeam,
    RenameTeam,
    SysMsg,
    Hint,
    ScreenCut,
};
inline constexpr std::size_t kIMDialogKinds = 11;

// A dialog as the holder keeps it; each dialog's own interface derives from it.
class IIMDialog {
public:
    virtual ~IIMDialog() = default;
};

class TIMFormManager {
public:
    using TDialogFactory = std::function<std::unique_ptr<IIMDialog>()>;

    using TLogInFormFactory = std::function<std::unique_ptr<ILumoLogInForm>()>;
    using TMainFormFactory = std::function<std::unique_ptr<ILumoMainForm>()>;

    static TIMFormManager& Instance();

    void SetLogInFormFactory(TLogInFormFactory AFactory) { FLogInForm = std::move(AFactory); }
    void SetLumoMainFormFactory(TMainFormFactory AFactory) { FMainForm = std::move(AFactory); }
    // Null while no factory is registered.
    std::unique_ptr<ILumoLogInForm> CreateLogInForm() const;
    std::unique_ptr<ILumoMainForm> CreateLumoMainForm() const;
    void SetChatFormFactory(TIMChatFormFactory AFactory) { FChatForm = std::move(AFactory); }
    const TIMChatFormFactory& ChatFormFactory() const { return FChatForm; }
    std::unique_ptr<IIMChatForm> CreateChatForm(const TIMChatFormInfo& AInfo) const {
        return FChatForm ? FChatForm(AInfo) : nullptr;
    }
    // The installed font families (the windows' font is chosen among them).
    void SetFontFamilies(std::function<std::vector<std::string>()> AList) { FFonts = std::move(AList); }
    std::vector<std::string> FontFamilies() const;
    // A message box with the caption "提示" and the information icon; the
    // IM log only while none is registered.
    void SetMessageBox(std::function<void(const std::string& AText)> AShow) { FMessageBox = std::move(AShow); }
    void ShowMessage(const std::string& AText) const;
    void SetDialogFactory(TIMDialogKind AKind, TDialogFactory AFactory) {
        FDialogs[static_cast<std::size_t>(AKind)] = std::move(AFactory);
    }
    // Null while no factory is registered for the kind.
    std::unique_ptr<IIMDialog> CreateDialog(TIMDialogKind AKind) const;
    void Clear() { *this = TIMFormManager(); }

private:
    TLogInFormFactory FLogInForm;
    TMainFormFactory FMainForm;
    TIMChatFormFactory FChatForm;
    std::function<std::vector<std::string>()> FFonts;
    std::function<void(const std::string&)> FMessageBox;
    std::array<TDialogFactory, kIMDialogKinds> FDialogs;
};

// The single instance of each dialog, made on first use from the form
// manager's factories, shared by the main IM window and the core while it
// lives; main thread only.
class TIMDialogs {
public:
    TIMDialogs() = default;
    ~TIMDialogs() { BeforeDestruction(); }
    TIMDialogs(const TIMDialogs&) = delete;
    TIMDialogs& operator=(const TIMDialogs&) = delete;

    // The dialog, made now when it does not exist yet; null without a factory.
    IIMDialog* Dialog(TIMDialogKind AKind);
    template <class T>
    T* DialogAs(TIMDialogKind AKind) {
        return dynamic_cast<T*>(Dialog(AKind));
    }
    bool Exists(TIMDialogKind AKind) const { return FDialogs[static_cast<std::size_t>(AKind)] != nullptr; }
    // Frees every dialog that exists, in the kinds' order.
    void BeforeDestruction();

private:
    std::array<std::unique_ptr<IIMDialog>, kIMDialogKinds> FDialogs;
    platform::ThreadAffinity FThread;
};

}  // namespace im
