#pragma once

// The deep-information page of one master page: the subject tree of the
// current security's kind on the left, a toolbar and the data view on the
// right. A data subject's file is asked of the data service and laid out
// by the data view. Main thread only.

#include <QDate>
#include <QPointer>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "deepinfo/data/uZrF9Subject.h"
#include "platform/thread/ThreadAffinity.h"
#include "widgets/pages/EmbeddedPagrPage.h"
#include "widgets/pages/ufrmChildPageBase.h"

class QAction;
class TZrParamInfo;
class QComboBox;
class QLabel;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class TZrCurrencyTable;

namespace deepinfo::ui {

class TdlgSecConditions;
class TfrmF9SubjectView;

class TfrmF9SecInfo : public widgets::TfrmChildPageBase {
public:
    explicit TfrmF9SecInfo(QWidget* AParent = nullptr);
    ~TfrmF9SecInfo() override;

    // Loads the kind's subject tree, or only shows the current subject for
    // the new security when the kind is loaded. Refusals raise
    // EAuthorizationException or ENoDataException, a subject file that does
    // not read EConfigurationError; the tree stays.
    void SetSecType(data::TZrF9SecType AValue);
    data::TZrF9SecType SecType() const { return FSecType; }
    // The subject (by name or path) selected when the tree is next built.
    void SetCurrentSubjectName(const std::string& AValue) { FCurrentSubjectPath = AValue; }
    const data::TZrSubject* RootSubject() const { return FRootSubject.get(); }
    const data::TZrSubject* CurrentSubject() const { return FCurrentSubject; }

    bool DoSecurityCommand(const std::string& AZelmCode) override;
    // A subject's answer is read on a worker (an answer within the caps can
    // take seconds and hundreds of megabytes to read); its finished tables
    // are handed over to the view here, unless another answer came since.
    void DoDataReceive(const TZrDataReq* ADataReq, TZrResponseStatus AStatus, std::string_view AData) override;
    // Whether an answer is still being read or not yet handed over.
    bool IsReading() const { return FReads > 0; }

    TfrmF9SubjectView* View() const { return FSubjectViewer; }
    QTreeWidget* Tree() const { return tvSubject; }
    // A page link about to be opened: "!" links run what they name through
    // the command manager (its rights check) and stay on the page.
    void DoBeforeUserNavigate(std::string& AURL, bool& ACancel);
    // Fetches an attachment of the data service and opens it once saved,
    // when it is a document.
    void ShowAttachment(const std::string& ALink);
    // The browser page of web subjects, null before the first one.
    IZrPagrPage* WebPage() const;
    // The combo boxes' handlers, as a user's choice runs them.
    void SelectUnit(const std::string& AText);
    void SelectCurrency(const std::string& AText);
    // "范围选择": opens the filter dialog of the current subject (window
    // modal, without a loop of its own); OK filters the view.
    void ShowFilterDialog();
    // "全部产品": opens the sector picker; its choice becomes the security
    // shown.
    void ShowSectorPicker();
    // A news text of the data view: the news add-in's command 8510.
    void DoShowNewsContent(TZrParamInfo& AParamInfo);
    // The Hong Kong report-type box's choice, as a user's choice runs it.
    void SelectHKReportType(const std::string& AText);
    // The language button: Chinese names when down is false.
    void SetLanguageChinese(bool AChinese);
    // The clock's date the filter dialog starts from.
    std::function<QDate()> Today;

protected:
    ZrPtr<IZrContext> PageContext() override;

private:
    void buildTree();
    void showCurrentSubject();
    void postBuildTree();
    void postShowSubject();
    void treeChanged(QTreeWidgetItem* AItem);
    void handleLeaf(QTreeWidgetItem* AItem);
    void requestDataFile();
    void setupToolbar();
    void initComboBoxes();
    void fillCurrency(const std::string& ACode);
    void exportToExcel();
    void fillWebContent();
    void showWeb(bool AWeb);
    std::string currentCode();
    void readAnswer(const TZrDataReq& ARequest, std::string_view AData);
    void showAnswer(const TZrDataReq& ARequest, std::unique_ptr<data::TZrDataSet> ASet);
    void joinReaders(bool AAll);

    data::TZrF9SecType FSecType = data::stStock;
    bool FIsChinese = true;
    std::unique_ptr<data::TZrSubject> FRootSubject;
    std::string FCurrentSubjectPath;
    data::TZrSubject* FCurrentSubject = nullptr;
    TZrCurrencyTable* FCurrencyTable = nullptr;
    bool FisWebReset = false;
    bool FBuilding = false;
    bool FShowPending = false;
    QPointer<TdlgSecConditions> FFilterDialog;

    QLabel* FLeftHeader;
    QTreeWidget* tvSubject;
    QLabel* Label1;
    QToolBar* Toolbar1;
    QAction* tbiReset;
    QAction* btnInternet;
    QAction* tbiTurn;
    QAction* tbiSplit;
    QAction* tbiExcel;
    QAction* tbiNotepad;
    QAction* tbiFilter;
    QAction* tbiLangStyle;
    QAction* btnSortByTime;
    QComboBox* cbHKReportType;
    QComboBox* cbHKReportYear;
    QAction* acHKReportType;
    QAction* acHKReportYear;
    QComboBox* cbReportStyle;
    QComboBox* cbCurrency;
    QComboBox* cbUnit;
    QAction* acReportStyle;
    QAction* acCurrency;
    QAction* acUnit;
    TfrmF9SubjectView* FSubjectViewer;
    QWidget* FWebPanel;
    std::unique_ptr<widgets::TEmbeddedPagrPage> FWeb;
    // The answers' readers: joined once done, and all before the page goes
    // (a read is bounded by the answer caps and waits on nothing).
    struct TReader {
        std::thread Thread;
        std::shared_ptr<std::atomic<bool>> Done;
    };
    std::vector<TReader> FReaders;
    int FReads = 0;
    // The latest answer's: a slower earlier read is not shown over it.
    std::uint64_t FReadToken = 0;
    platform::ThreadAffinity FThread;
};

// The unit factor of a unit box text ("万元" 10000), 1 for others.
double F9UnitFactor(const std::string& AText);

}  // namespace deepinfo::ui
