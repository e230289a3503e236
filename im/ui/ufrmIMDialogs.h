/*
 * Declares windows that keep plain pointers to their Qt widgets and expose many of them through
 * read accessors. The static Create functions return references, so callers get no ownership from
 * them. In the add-friend window, commands such as the search clicks and the arrival of results
 * are separate calls, because the answer comes later as a message. The settings form tells the
 * outside about changes through assignable callbacks, while the create-group form leaves its
 * result in a record to be read back.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "im/protocol/uIMCommonType.h"
#include "im/ui/uIMGrid.h"
#include "im/ui/ufrmIMBaseForm.h"

// The Qt widget types appear here only as pointers, so their headers stay out of whatever includes
// this one. Code that calls through an accessor, such as edtName()->text(), has to include the
// widget's own header.
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;

namespace widgets {
class TZrF9DataGridView;
}

namespace im {
class TIMAddFrd;
class TIMJoinGrp;
}  // namespace im

// The add-friend and join-group dialog, the create-group dialog and the
// settings dialog. Names, signatures and group texts from the server are
// shown as plain text. Main thread only.
namespace im::ui {

using TIMSearchPersonGrid = TIMSearchGrid<TQryUserInfo>;
using TIMSearchGroupGrid = TIMSearchGrid<TQryGrpInfo>;

class TIMAddFriendForm : public TIMBaseForm {
public:
    static TIMAddFriendForm& CreateAddFriendForm();
    TIMAddFriendForm();
    // Declared without a body because the unique_ptr members hold types that are only forward
    // declared here. Defaulting it inside the class would fail to compile wherever those types are
    // incomplete.
    ~TIMAddFriendForm() override;

    void SetPageIndex(int AIndex);
    void ClearSearch();
    // Every showing starts the wizard again.
    void FormShow();

    // 2557 and 2558: the search results arrived.
    void OnPersonList();
    void OnGroupList();
    void btnPersonNextClick();
    void btnAddFrdClick();
    void btnSearchGrpClick();
    void btnJoinClick();
    void btnForwardClick();
    void btnGrpForwardClick();

    QTabWidget* PgcMain() const { return FPgcMain; }
    // Typed by the row record, TQryUserInfo, whereas PersonGridView returns the untyped view
    // pointer.
    TIMSearchPersonGrid& PersonGrid();
    TIMSearchGroupGrid& GroupGrid();
    widgets::TZrF9DataGridView* PersonGridView() const { return FPersonView; }
    QLineEdit* edtName() const { return FName; }
    QLineEdit* edtGrpID() const { return FGrpID; }
    QLineEdit* edtGrpName() const { return FGrpName; }
    QPlainTextEdit* memAddFrd() const { return FAddMemo; }
    QPlainTextEdit* memJoinGrp() const { return FJoinMemo; }
    QStackedWidget* PgFriend() const { return FPgFriend; }
    QStackedWidget* pgGrp() const { return FPgGrp; }
    QLabel* lblsearchInfo() const { return FSearchInfo; }
    QPushButton* btnPersonNext() const { return FPersonNext; }
    QPushButton* btnAddFrd() const { return FAddFrd; }

protected:
    void InitForm() override;
    void ApplyPrincipals() override;
    void showEvent(QShowEvent* AEvent) override;

private:
    void BuildPersonGrid();
    void BuildGroupGrid();

    // The widget pointers are null until the widgets are built, and the accessors above return
    // them unchecked.
    QTabWidget* FPgcMain = nullptr;
    QWidget* FTabPerson = nullptr;
    QWidget* FTabGroup = nullptr;
    QStackedWidget* FPgFriend = nullptr;
    QStackedWidget* FPgGrp = nullptr;
    QLineEdit* FName = nullptr;
    QLineEdit* FMailAlias = nullptr;
    QLabel* FSearchInfo = nullptr;
    QPushButton* FPersonNext = nullptr;
    QPushButton* FAddFrd = nullptr;
    QPlainTextEdit* FAddMemo = nullptr;
    QLineEdit* FGrpID = nullptr;
    QLineEdit* FGrpName = nullptr;
    QLabel* FSearchGrp = nullptr;
    QPushButton* FSearchGrpButton = nullptr;
    QPlainTextEdit* FJoinMemo = nullptr;
    widgets::TZrF9DataGridView* FPersonView = nullptr;
    widgets::TZrF9DataGridView* FGroupView = nullptr;
    // Both helper objects belong to this form and end with it, so a pointer taken from them must
    // not outlive the form.
    std::unique_ptr<TIMAddFrd> FIMAddFrd;
    std::unique_ptr<TIMJoinGrp> FIMJoinGrp;
};

// Overrides the base dialog's OK handler; what the user entered is read afterwards through
// CreateGrpInfo.
class TIMCreateGroupForm : public TIMDialogBaseForm {
public:
    static TIMCreateGroupForm& CreateAddGroupForm();
    TIMCreateGroupForm();

    void FormShow();
    void btnOKClick() override;
    // Refers to the form's own member: it follows later changes and ends with the form. A caller
    // that needs the values for longer has to copy them.
    const TCreateGrpInfo& CreateGrpInfo() const { return FCreateGrpInfo; }
    QLineEdit* edtName() const { return FName; }
    QLineEdit* edtDesc() const { return FDesc; }
    QPlainTextEdit* edtBulletin() const { return FBulletin; }

protected:
    void InitForm() override { SetFormCaption("新建群"); }
    void showEvent(QShowEvent* AEvent) override;

private:
    QLineEdit* FName = nullptr;
    QLineEdit* FDesc = nullptr;
    QPlainTextEdit* FBulletin = nullptr;
    TCreateGrpInfo FCreateGrpInfo;
};

// The release notes beside the settings.
class TIMUpdateInfoForm : public TIMBaseForm {
public:
    // Takes a parent, unlike the other windows declared here, whose constructors take no
    // arguments.
    explicit TIMUpdateInfoForm(QWidget* AParent);
    QPlainTextEdit* Memo() const { return FUpdateInfo; }

protected:
    void InitForm() override { SetFormCaption("版本更新信息"); }

private:
    QPlainTextEdit* FUpdateInfo = nullptr;
};

// The broadcast window: its layout only (it has no actions of its own).
class TIMBroadcastForm : public TIMBaseForm {
public:
    // Has the same name as the factory in TIMAddFriendForm but returns the broadcast window, so
    // the class in front of the call decides which one opens.
    static TIMBroadcastForm& CreateAddFriendForm();
    TIMBroadcastForm();

protected:
    void InitForm() override { SetFormCaption("广播"); }
};

// The service's addresses the information tab shows and mails to.
inline constexpr const char* kIMServiceMail = "service@izelm.invalid";
// Two addresses in one string, separated by a semicolon; code that needs single addresses has to
// split it.
inline constexpr const char* kIMServiceCopies = "support@izelm.invalid;feedback@izelm.invalid";
inline constexpr const char* kIMServiceSubject = "iZelm意见反馈";
inline constexpr const char* kIMServiceSite = "https://www.izelm.invalid";

// The dialog can be saved in two ways. btnOKClick overrides the base handler and reports nothing
// back, while btnApplyClick returns whether anything was saved.
class TIMSetForm : public TIMDialogBaseForm {
public:
    static TIMSetForm& CreateIMSetForm();
    TIMSetForm();

    void InitFrm();
    void SetSortModeIndex(int AIndex);
    // The information tab's links: a mail to the service, the release notes.
    bool urlEmailClick();
    void urlUpdateClick();
    TIMUpdateInfoForm* UpdateInfoWnd() const { return FUpdateInfoWnd; }
    // "保存" and "应用"; false when nothing was saved.
    void btnOKClick() override;
    bool btnApplyClick();

    // These callbacks are empty until someone assigns them. Calling an empty std::function throws
    // std::bad_function_call, so each one must be tested before use.
    std::function<void()> OnSetInfoEvent;
    std::function<void()> OnListModeChange;
    std::function<void()> OnMsgKeyChange;
    std::function<void()> OnScreenCutKeyChange;

    QTabWidget* PgcSet() const { return FPages; }
    QComboBox* cbbMsgKey() const { return FMsgKey; }
    QComboBox* cbbScreenCutKey() const { return FScreenCutKey; }
    QComboBox* edtAutoAwayTime() const { return FAwayTime; }
    QLineEdit* edtPath() const { return FPath; }
    QLineEdit* edtAutoResponseString() const { return FResponse; }
    QCheckBox* chkAutoAway() const { return FAutoAway; }
    QCheckBox* chkAutoResponse() const { return FAutoResponse; }
    // The index is not checked: 0 to 2 are valid, and 3 would already read past the array.
    QCheckBox* CGCommon(int AIndex) const { return FCommon[AIndex]; }
    QWidget* pnlInfoModify() const { return FInfoModify; }
    int SortModeIndex() const;
    QPushButton* btnApply() const { return FApply; }

protected:
    void InitForm() override { SetFormCaption("系统设置"); }
    void ApplyPrincipals() override;
    void showEvent(QShowEvent* AEvent) override;

private:
    bool Validate();
    bool SaveOption();

    QTabWidget* FPages = nullptr;
    // The empty braces set every entry of the array to null, as in the radio button arrays below.
    QCheckBox* FCommon[3] = {};
    QWidget* FInfoModify = nullptr;
    QCheckBox* FCurStatus = nullptr;
    QCheckBox* FLogOnHint = nullptr;
    // Qt radio buttons with the same parent exclude one another. The list-mode, broadcast and file
    // choices therefore need separate containers or button groups, or picking one would clear
    // another.
    QRadioButton* FListMode[2] = {};
    QCheckBox* FAutoMsg = nullptr;
    QComboBox* FMsgKey = nullptr;
    QComboBox* FScreenCutKey = nullptr;
    QRadioButton* FBroadCast[3] = {};
    QLineEdit* FPath = nullptr;
    QRadioButton* FFile[3] = {};
    QCheckBox* FAutoAway = nullptr;
    QComboBox* FAwayTime = nullptr;
    QCheckBox* FAutoResponse = nullptr;
    QLineEdit* FResponse = nullptr;
    QPushButton* FApply = nullptr;
    int FFileTab = 0;
    // Null until the release notes window exists, so UpdateInfoWnd can return null and its caller
    // has to check.
    TIMUpdateInfoForm* FUpdateInfoWnd = nullptr;
};

}  // namespace im::ui
