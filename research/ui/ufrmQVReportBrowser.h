#pragma once

// The research report browser: a page of a master page that pages through
// institutions' views of every security in a period, filtered by ratings
// and institutions, 15 a page; a chosen view shows its text in the detail
// pane and its security's daily K-line picture. Main thread only (checked).

#include "research/ui/uZrOrvaneUi.h"
#include "widgets/pages/ufrmChildPageBase.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

class QDateEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTreeWidget;

namespace research::ui {

class TfrmStockAssessAbstract;
class TfrmStockAssessWriter;

class TfrmQVReportBrowser : public widgets::TfrmChildPageBase {
public:
    explicit TfrmQVReportBrowser(TOrvaneUiDeps ADeps, QWidget* AParent = nullptr);
    ~TfrmQVReportBrowser() override;

    // "查询" and the paging labels.
    void Query();
    void FirstPage();
    void NextPage();
    void PrevPage();
    // Leaving the date pickers.
    void BeginDateLeft();
    void EndDateLeft();
    void SetCurrentReportID(const std::string& AID);
    void HandleDataMessage(std::uint32_t ARequestID);

    QTreeWidget* Grid() const { return FGrid; }
    QTreeWidget* Ratings() const { return FRatings; }
    TfrmStockAssessWriter* Writers() const { return FWriter; }
    TfrmStockAssessAbstract* Abstract() const { return FAbstract; }
    TKLinePicture* Picture() const { return FPicture; }
    QDateEdit* BeginDate() const { return FBegin; }
    QDateEdit* EndDate() const { return FEnd; }
    QPushButton* FirstButton() const { return FFirst; }
    QPushButton* PrevButton() const { return FPrev; }
    QPushButton* NextButton() const { return FNext; }
    QTabWidget* LowerTabs() const { return FLowerTabs; }
    const TReportPaging& Paging() const { return FPaging; }
    const std::string& CurrentReportID() const { return FCurrentRepID; }

protected:
    void showEvent(QShowEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    void RequestPage();
    void ShowReportList();
    void ShowReportDetail();
    void UpdateLabels();
    void RowChosen();
    std::chrono::sys_days Today() const;

    platform::ThreadAffinity FThread;
    TOrvaneUiDeps FDeps;
    std::shared_ptr<quotedata::IOrvaneItem> FOrvaneItem;
    std::shared_ptr<TOrvaneReceiver> FReceiver;
    TReportPaging FPaging;
    std::string FLevelList, FWriterList, FCurrentRepID;
    std::chrono::sys_days FBeginDate{}, FEndDate{};
    std::vector<quotedata::TZrReportItem> FList;
    QSplitter *FSplit = nullptr, *FLeftSplit = nullptr, *FRightSplit = nullptr;
    QTreeWidget* FRatings = nullptr;
    TfrmStockAssessWriter* FWriter = nullptr;
    bool FQueryWhenLoaded = false;  // a query waits for the institutions
    QDateEdit *FBegin = nullptr, *FEnd = nullptr;
    QPushButton *FFirst = nullptr, *FPrev = nullptr, *FNext = nullptr;
    QTreeWidget* FGrid = nullptr;
    QTabWidget* FLowerTabs = nullptr;
    TfrmStockAssessAbstract* FAbstract = nullptr;
    TKLinePicture* FPicture = nullptr;
    bool FFilling = false;
    bool FFiltering = false;
    bool FPlaced = false;
};

}  // namespace research::ui
