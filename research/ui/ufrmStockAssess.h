#pragma once

// The research assessment window: a grid of institutions' views (one
// security's latest views, the views behind a rating marker, the
// target-price distribution, or the radar's views of the day) over a detail
// pane with the chosen view's full text. One instance at a time; the data
// centre opens it through the research windows hook. Texts from the research
// server are shown as plain text. Main thread only (checked).

#include "platform/thread/ThreadAffinity.h"
#include "quotedata/IOrvaneManager.h"
#include "research/data/uZrAssessRules.h"
#include "research/data/uZrIQVDataCenterImpl.h"
#include "research/ui/uZrOrvaneUi.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QStaticText>
#include <QStyledItemDelegate>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QFrame;
class QPlainTextEdit;
class QScrollArea;
class QTreeWidget;
class IZrContext;

namespace research::ui {

// The pane with one view in full: title, institution and date, ratings and
// prices, the abstract. It keeps the last views it showed.
class TfrmStockAssessAbstract : public QWidget {
public:
    explicit TfrmStockAssessAbstract(QWidget* AParent = nullptr);
    // Shows the held view of the item's id and returns true; false (the
    // pane cleared) when the view is to be asked for.
    bool DownloadReport(const quotedata::TZrReportItem& AItem);
    // The summary reply of the item's view.
    void SetReportReturnValue(const std::string& ADetail, const quotedata::TZrReportItem& AItem);
    void CleanAbstractText();

    const TZrRPDetailList& Held() const { return FReportList; }
    QString TitleText() const;
    QString OrgText() const;
    QString AssessText() const;
    QString AbstractText() const;
    QPlainTextEdit* TextView() const { return FText; }

protected:
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    void ShowView(const TZrRPDetail& AView);
    void Relayout();

    platform::ThreadAffinity FThread;
    TZrRPDetailList FReportList;
    std::string FGUID;
    QScrollArea* FScroll = nullptr;
    QLabel *FTitle = nullptr, *FOrg = nullptr, *FAssess = nullptr;
    QFrame* FLine = nullptr;
    QPlainTextEdit* FText = nullptr;
};

// Paints the marks and stars of the grids' change and influence columns.
class TAssessDelegate : public QStyledItemDelegate {
public:
    // AChange or AForce -1: no such column; ANumbers: column 0 shows the
    // row's number as it stands.
    TAssessDelegate(int AChange, int AForce, bool AAssessGrid, QObject* AParent, bool ANumbers = true);
    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override;

private:
    // A cell's text elided to the width and laid out, kept for the next
    // paint; at most kShapedCap are held.
    const QStaticText& Shaped(const QString& AText, const QFont& AFont, int AWidth) const;
    void DrawShaped(QPainter* APainter, const QRect& ARect, const QString& AText, const QFont& AFont,
                    Qt::Alignment AAlign) const;
    static constexpr int kShapedCap = 4096;
    int FChange, FForce;
    bool FAssessGrid, FNumbers;
    mutable QHash<QString, QStaticText> FShaped;
};

class TfrmStockAssess : public QDialog {
public:
    struct TDeps {
        std::shared_ptr<quotedata::IOrvaneManager> Manager;
        std::function<bool()> HasRight;                         // "F_ORVANE"
        std::function<bool()> IsPlovan;                         // the user's role
        std::function<std::string(const std::string&)> NameOf;  // a code's short name
        std::function<std::chrono::system_clock::time_point()> Now = [] { return std::chrono::system_clock::now(); };
        // A double click on a radar view: the quote module's chart of it.
        std::function<void(const std::string&)> OpenChart;
    };
    explicit TfrmStockAssess(TDeps ADeps, QWidget* AParent = nullptr);
    ~TfrmStockAssess() override;

    // In the data centre's order: mode, date, security, institution, list.
    void SetShowQuoteData(quotedata::TQVDataType AMode);
    void SetCurrentDate(std::int32_t ADate) { FCurrentDate = ADate; }
    void SetSecurityID(const std::string& ACode);
    void SetOrgStr(const std::string& AOrg) { FOrgStr = AOrg; }
    void SetDataList(std::vector<quotedata::TZrReportItem> AList);
    void SetCurrentReportID(const std::string& AID);
    // The item a handed-in list came from: its list is read again when the
    // window hears that the share's own list is in.
    void SetListItem(std::shared_ptr<quotedata::IOrvaneItem> AItem) { FListItem = std::move(AItem); }
    // Starts the window's work: one security's views are asked for, the
    // chosen view's text too.
    void Refresh();

    // The reply of a queued request (505 or 506).
    void HandleDataMessage(std::uint32_t ARequestID);

    quotedata::TQVDataType Mode() const { return FMode; }
    const std::string& CurrentReportID() const { return FCurrentRepID; }
    const std::vector<quotedata::TZrReportItem>& Rows() const { return FRows; }
    QTreeWidget* Grid() const;
    TfrmStockAssessAbstract* Abstract() const { return FAbstract; }
    quotedata::TOrvaneWindowHandle Handle() const;

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;

private:
    struct TReceiver;
    void LoadAssessList();
    void FillGrid(std::vector<quotedata::TZrReportItem> AList);
    const quotedata::TZrReportItem* FindReportItem(const std::string& AID) const;
    void ShowReportDetail(const std::string& AText);
    void RowClicked();

    platform::ThreadAffinity FThread;
    TDeps FDeps;
    std::shared_ptr<TReceiver> FReceiver;
    quotedata::TQVDataType FMode = quotedata::dtAssess;
    std::int32_t FCurrentDate = 0;
    std::string FSecurityID, FOrgStr, FCurrentRepID, FBaseCaption;
    std::vector<quotedata::TZrReportItem> FList;  // as handed in or replied
    std::vector<quotedata::TZrReportItem> FRows;  // the rows shown
    // The items asked last, for the security's list and for the chosen
    // report's summary: the manager keeps an item only while someone holds
    // it, and each reply is read from the item that asked.
    std::shared_ptr<quotedata::IOrvaneItem> FListItem, FSummaryItem;
    QTreeWidget* FGrid1 = nullptr;  // one security's views
    QTreeWidget* FGrid2 = nullptr;  // the radar's views
    TfrmStockAssessAbstract* FAbstract = nullptr;
    bool FFilling = false;  // rows going in: no choice by the grid's signals
};

// The research windows the data centre opens (the add-in registers them):
// the assessment window, one at a time, window-modal without a nested loop.
// The data centre holds the hook, so the hook holds it weakly (ADeps'
// Manager is the one the windows get).
class TOrvaneWindowsQt : public IOrvaneWindows {
public:
    explicit TOrvaneWindowsQt(TfrmStockAssess::TDeps ADeps);
    quotedata::TOrvaneWindowHandle AssessWindow() override;
    void ShowAssess(const TAssess& AAssess) override;
    void ShowRadarHint(const std::string& AZelmCode, const std::string& AText) override;
    // Modal, as the research menu opens them.
    void ShowRadarSettings() override;
    void ShowMobileSettings() override;
    // What the research pages and dialogs need of the program.
    void SetUiDeps(std::function<TOrvaneUiDeps()> AMake) { FUiDeps = std::move(AMake); }

private:
    // The one assessment window, made when there is none; null without a
    // data centre.
    TfrmStockAssess* Assess();

    std::weak_ptr<quotedata::IOrvaneManager> FManager;
    TfrmStockAssess::TDeps FDeps;
    std::function<TOrvaneUiDeps()> FUiDeps;
};
// The hook of the program: rights, names and the chart from the context.
std::shared_ptr<TOrvaneWindowsQt> MakeOrvaneWindows(IZrContext* AContext,
                                                    std::shared_ptr<quotedata::IOrvaneManager> AManager);
// The assessment window showing now, or null.
TfrmStockAssess* ShowingStockAssess();

}  // namespace research::ui
