#pragma once

#include <QPointer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "im/protocol/uIMCommonType.h"
#include "im/ui/ufrmIMBaseForm.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class QToolButton;

// The personal information dialogs: another user's profile read-only
// ("查看联系人资料"), the own profile to edit ("设置个人信息") and the
// portrait picker ("选择头像"). Profiles come from the server and show as
// plain text. Main thread only.
namespace im::ui {

class TIMControlHost;
class TIMLimitedMemo;

// "-", "男", "女" by index; "-" for any other.
std::string GenderText(std::uint8_t ASex);
// A signature on one line: line breaks go.
std::string OneLine(const std::string& AText);

class TIMLookPersonInfoForm : public TIMDialogBaseForm {
public:
    TIMLookPersonInfoForm();
    // The single viewer, made on first use, showing that user.
    static TIMLookPersonInfoForm& CreateLookInfoForm(std::uint32_t AUserId);
    // Every value "-" until the profile arrives.
    void Init(std::uint32_t AUserId);
    void Fill(const TFRDDetail& ADetail);
    std::uint32_t UserId() const { return FUserId; }
    // The value shown beside a caption such as "公司:".
    std::string Value(const std::string& ACaption) const;

protected:
    void InitForm() override { SetFormCaption("查看联系人资料"); }

private:
    std::uint32_t FUserId = 0;
    std::map<std::string, QLabel*> FValues;
};

class TIMSetPortritForm : public TIMDialogBaseForm {
public:
    explicit TIMSetPortritForm(int AImageIndex, QWidget* AParent = nullptr);
    ~TIMSetPortritForm() override;
    void btnOKClick() override;
    std::function<void(int AImageIndex)> OnUpdatePic;

protected:
    void InitForm() override { SetFormCaption("选择头像"); }

private:
    std::unique_ptr<TIMControlHost> FHost;
};

class TIMSetInfoForm : public TIMDialogBaseForm {
public:
    TIMSetInfoForm();
    ~TIMSetInfoForm() override;
    // The single own-profile dialog: the first page, the own profile asked
    // for again, editable while connected.
    static TIMSetInfoForm& CreateSetInfoForm();
    // The single dialog as it is (made on first use, nothing asked).
    static TIMSetInfoForm& Instance();
    static bool Exists();
    // Shown modally, without a loop of its own: "确定" saves from its slot.
    void ShowOwn();
    // The own state on the state button and its menu (1, 2, 3, 4, 6; any
    // other unchecks them all).
    void UpdateState(TIMUserState AState);
    void Fill(const TFRDDetail& ADetail);
    void SetInfoReadOnly(bool AValue);
    bool InfoReadOnly() const { return FInfoReadOnly; }
    void SetIsConnect(bool AValue) override;
    void btnOKClick() override;
    // The picker's choice (or a test's).
    void PortraitChosen(int AImageIndex);
    const TUserInfoDetail& UserInfo() const { return FUserInfo; }

    std::function<void(int AImageIndex)> OnUpdatePic;
    std::function<void(const std::string& ASignature)> OnUpdateSig;
    // A state chosen on the state button's menu.
    std::function<void(TIMUserState AState)> OnUpdateState;

    QLineEdit* Edit(const std::string& AName) const;
    QToolButton* btnState() const { return FState; }
    QMenu* mnuPopupState() const { return FStateMenu; }
    QComboBox* cbbGender() const { return FGender; }
    QSpinBox* edtAge() const { return FAge; }
    TIMLimitedMemo* mmoSig() const { return FSig; }
    QLabel* imgHead() const { return FHead; }
    QPushButton* lnkChoose() const { return FChoose; }
    QLabel* lblConnectInfo() const { return FConnectInfo; }

private:
    void ShowPortrait(int AImageIndex);
    void ChoosePortrait();
    std::uint32_t FUserId = 0;
    TUserInfoDetail FUserInfo;
    bool FInfoReadOnly = true;
    std::map<std::string, QLineEdit*> FEdits;
    QComboBox* FGender = nullptr;
    QSpinBox* FAge = nullptr;
    TIMLimitedMemo* FSig = nullptr;
    QLabel* FHead = nullptr;
    QPushButton* FChoose = nullptr;
    QLabel* FConnectInfo = nullptr;
    QToolButton* FState = nullptr;
    QMenu* FStateMenu = nullptr;
};

// Frees the single profile dialogs (with the other dialogs).
void FreePersonInfoForms();

// Opens the portrait picker over AOwner without a nested loop: AOwner's
// child, so it goes with AOwner; AChosen gets the chosen portrait, never
// once AOwner is gone.
void OpenPortraitPicker(QWidget* AOwner, int AImageIndex, std::function<void(int AImageIndex)> AChosen);

}  // namespace im::ui
