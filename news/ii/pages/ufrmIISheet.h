#pragma once

// The news sheet: one configured information command's topic as a row of
// topic buttons over its grid, keyword and time-range search, paging, an
// optional security-code filter and a left panel with the topic tree; by
// default "rolling" (page 1 with pushed items). Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "news/ii/pages/ufrmIIBaseSheet.h"
#include "news/ii/uZrIIPullDataReceiver.h"
#include "platform/msgwin/WeakRef.h"

class QAction;
class QButtonGroup;
class QComboBox;
class QDateEdit;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace news::ii {

struct TZrIICommandInfo;

class TfrmIISheet : public TfrmIIBaseSheet {
public:
    explicit TfrmIISheet(TZrIIPagesEnv& AEnv);
    ~TfrmIISheet() override;

    void Init(const TZrIICommandInfo* ACommand);
    void ApplySubject(const TZrIISubjectInfo& ASubject) override;
    void ApplyTopic(const TZrIITopic& ATopic) override;
    void FloatSheet() override;
    void UpdateUILanguage() override;
    // The code typed into the edit made the security condition (or refused).
    void ProcessInputSecurityID(QLineEdit* AEdit);

    TZrIITopic* Topic() const { return FTopic; }
    TZrIISearchType SearchType() const { return FSearchIsTitle ? seTitle : seFullText; }
    const std::string& SearchText() const { return FSearchText; }
    int TopicButtonCount() const;
    QToolButton* TopicButton(int AIndex) const;

    void StartRolling();
    void StartPush(int APage);
    void actStopRolling();
    void actSearch(bool AFullText);
    void actHomePage();
    void actPerPage();
    void actNextPage();
    void actGotoPage();
    void ApplyKeywords(const std::string& AText);
    void SelectDate(int AIndex);
    // The time panel's check: with the mouse over a control outside the
    // panel, the panel goes and the timer stops.
    void tmrSelectDateTimer();
    void SetDateRange(TDateTime ABegin, TDateTime AEnd);
    void LoadTopicTree(const std::string& AType);
    void FillTopicTree(const TZrIITopic* ARoot);
    // The receiver's answer of a topic type (reached through the weak handle).
    void TopicTreeLoaded(const std::string& AType, std::unique_ptr<TZrIITopic> ATopic);
    // What the receiver calls with a topic answer: the sheet through its
    // weak handle, so that a sheet closed before the answer is not reached.
    TZrTopicReceiveEvent TopicEvent();
    void ApplyUserTopic(const TZrIIUserTopic& ATopic) override;
    void actFavorite();
    // The topic manager on the sheet's list; its buttons again after OK.
    void btnTopicManageClick();
    // The advanced search dialog; its choices become the conditions.
    void btnRptSearchClick();
    // The dialog's choices: dates, the fully checked types' topics, the
    // chosen securities and the title words.
    void ApplyAdvSearch(const class TfrmIIReportAdvSearch& ADialog);
    // The topic among the user's buttons of the command's topic; a name
    // already there shows "该栏目已存在。" and adds nothing.
    void AddBookmark(const TZrIITopic& ATopic);

    QLineEdit* edtSearch;
    QLineEdit* edtPage;
    QLineEdit* edt1;
    QComboBox* cbbSelectDate;
    QDateEdit* dtpBegin;
    QDateEdit* dtpEnd;
    QWidget* pnlDate;
    QTimer* tmrSelectDate;
    QWidget* pnl3;
    QWidget* pnl4;
    QWidget* pnl5;
    QTreeWidget* tvTopicList;
    QLabel* lblCaption;
    QToolButton* btnSearch;
    QToolButton* btnRptSearch;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void BuildTopicButtons(TZrIITopic* ATopic);
    void ClearTopicButtons();
    QToolButton* CreateTopicButton(const std::string& AText);
    void AddSystemTopicButtons(TZrIITopic* ANode);
    void AddUserTopicButtons(class TZrIIUserTopicList& AList);
    void TopicButtonClick(QToolButton* AButton);
    void ShowTopicCaption(const TZrIITopic& ATopic);
    void ResetSearchEdit();
    void ResubscribeFirstPage();
    bool PageKeyDown(int AKey);
    void SetPageText(const std::string& AText);
    void InitIndicator();

    const TZrIICommandInfo* FCommand = nullptr;
    TZrIITopic* FTopic = nullptr;
    std::string FSearchText;
    bool FSearchIsTitle = true;
    QButtonGroup* FTopicGroup;
    QAction* FSearchAction;
    QAction* FFullSearchAction;
    platform::WeakFactory<TfrmIISheet> FWeak{this};
};

}  // namespace news::ii
