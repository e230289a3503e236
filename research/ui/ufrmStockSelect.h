#pragma once

// The main-force stock selection: a page of a master page that asks the
// research server for the securities meeting the ticked indicators in a
// period among the chosen institutions, lists them with their rating counts
// and target-price figures, and for the chosen one shows its rating details
// and its daily K-line picture; beside it the small window explaining an
// indicator. Main thread only (checked).

#include "research/ui/uZrOrvaneUi.h"
#include "widgets/pages/ufrmChildPageBase.h"

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace research::ui {

class TfrmStockAssessWriter;

class TfrmIndexExplain : public QDialog {
public:
    explicit TfrmIndexExplain(QWidget* AParent = nullptr);
    // Fills and places the window (kept on the screen); does not show it.
    void ShowIndexExplain(const std::string& AIndexName, int AIndexValue, int ATop, int ALeft);
    QString Text() const;

private:
    QPlainTextEdit* FMemo = nullptr;
};

class TfrmStockSelect : public widgets::TfrmChildPageBase {
public:
    explicit TfrmStockSelect(TOrvaneUiDeps ADeps, QWidget* AParent = nullptr);
    ~TfrmStockSelect() override;

    // "查看选股结果".
    void Query();
    // After a tick in the indicator tree.
    void IndicatorsChanged();
    // A right click on an indicator at a screen point.
    void IndicatorMenuAt(QTreeWidgetItem* ANode, const QPoint& AGlobal);
    void ShowExplanation();
    void ShowStockDetails(const std::string& ACode);
    void HandleDataMessage(std::uint32_t ARequestID);

    QTreeWidget* Indicators() const { return FIndicators; }
    QTreeWidget* Results() const { return FResults; }
    QTreeWidget* Details() const { return FDetails; }
    QComboBox* Period() const { return FPeriod; }
    TfrmStockAssessWriter* Writers() const { return FWriter; }
    TKLinePicture* Picture() const { return FPicture; }
    TfrmIndexExplain* Explain() const { return FExplain; }
    QTabWidget* LowerTabs() const { return FLowerTabs; }
    const std::string& StockID() const { return FStockID; }
    // The ticked indicators' ids, in tree order.
    std::vector<int> TickedIndicators() const;

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    void ShowSelectionResult();
    void ShowRatingDetails();
    void RowChosen();

    platform::ThreadAffinity FThread;
    TOrvaneUiDeps FDeps;
    std::shared_ptr<quotedata::IOrvaneItem> FOrvaneItem;
    std::shared_ptr<TOrvaneReceiver> FReceiver;
    std::vector<quotedata::TZrStockSelectItem> FList;
    std::string FStockID;
    TfrmStockAssessWriter* FWriter = nullptr;
    bool FQueryWhenLoaded = false;  // a query waits for the institutions
    QTreeWidget *FIndicators = nullptr, *FResults = nullptr, *FDetails = nullptr;
    QComboBox* FPeriod = nullptr;
    QTabWidget* FLowerTabs = nullptr;
    TKLinePicture* FPicture = nullptr;
    TfrmIndexExplain* FExplain = nullptr;
    QMenu* FMenu = nullptr;
    bool FFilling = false;
    bool FPlaced = false;
};

}  // namespace research::ui
