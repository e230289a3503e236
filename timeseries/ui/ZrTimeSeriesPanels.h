#pragma once

#include <QFrame>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QToolButton>

#include <functional>
#include <string>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

// The two drop-down panels of the page's tool bar: the analysis options
// and the report periods. Each edits the query context and writes it back
// when its panel closes (the mouse has left both the tool button and the
// panel), so an unchanged panel never overwrites the context.
namespace timeseries {

class TQueryContext;

// The earliest report year the panels offer.
inline constexpr int kFirstReportYear = 1988;
// The year a period tree node stands for when its text is no number.
inline constexpr int kFallbackReportYear = 2008;

class TfrmTimeSeriesOption : public QFrame {
public:
    explicit TfrmTimeSeriesOption(QWidget* AParent = nullptr);

    // Loads the controls from the context and clears isChanged.
    void SetQueryContext(TQueryContext* AContext);
    TQueryContext* QueryContext() const { return FQueryContext; }
    // Writes the controls into the context when changed; fires
    // OnDisplayChange only when a comparison option differs.
    void ContextChanged();
    void AfterVisibleChanged(bool AVisible);
    void UpdateUILanguage();

    bool isChanged = false;
    std::function<void()> OnDisplayChange;

    QCheckBox *cbbAvg = nullptr, *cbbSum = nullptr;
    QCheckBox *cbbAbs = nullptr, *cbbPercent = nullptr;
    QCheckBox *cbbCompareAbs = nullptr, *cbbComparePercent = nullptr;
    QCheckBox *cbbBaseAbs = nullptr, *cbbBasePercent = nullptr;
    QSpinBox* edBaseYear = nullptr;
    QComboBox* edBaseQuarter = nullptr;
    QLabel* LBBasePeriod = nullptr;

private:
    void cbbAbsClick();
    void FillQuarters();

    QGroupBox *GBOverAYear = nullptr, *GBPOP = nullptr, *GBFBR = nullptr;
    TQueryContext* FQueryContext = nullptr;
    bool FLoading = false;
};

class TfrmTimeSeriesSelRpt : public QFrame {
public:
    // ALatestYear: the latest report year (the default rule's when 0).
    explicit TfrmTimeSeriesSelRpt(QWidget* AParent = nullptr, int ALatestYear = 0);

    // Loads the range, quarter boxes, tree, sort and report type; clears
    // IsChanged.
    void SetQueryContext(TQueryContext* AContext);
    TQueryContext* QueryContext() const { return FQueryContext; }
    // Writes the checked periods (newest first), sort and type when changed.
    void ContextChanged();
    void AfterVisibleChanged(bool AVisible);
    void UpdateUILanguage();
    // Rebuilds the tree from the range and the quarter boxes.
    void edBeginYearChange();

    // The child of a year node for a quarter (1 to 4), or null.
    QTreeWidgetItem* PeriodItem(int AYear, int AQuarter) const;
    int SortModeIndex() const;
    int RptTypeIndex() const;

    bool IsChanged = false;

    QRadioButton *rbAllyear = nullptr, *RzRadioButton2 = nullptr;
    QSpinBox *edBeginYear = nullptr, *edEndYear = nullptr;
    QLabel* Label1 = nullptr;
    QCheckBox* Q[4] = {};
    QTreeWidget* RptTree = nullptr;

private:
    void Q1Click(int AQuarter);
    void BuildTree(int AFrom, int ATo);
    void SetSortModeIndex(int AIndex);
    void SetRptTypeIndex(int AIndex);

    QGroupBox *GroupBox1 = nullptr, *GroupBox2 = nullptr, *rgSortMode = nullptr, *rgRptType = nullptr;
    QRadioButton *FAscend = nullptr, *FDescend = nullptr, *FConsolidated = nullptr, *FParent = nullptr;
    TQueryContext* FQueryContext = nullptr;
    bool FLoading = false;
};

// The hover control of a tool button: the panel opens under the button
// while the mouse is over the button or the panel and closes one tick
// (50 ms) after it has left both.
class TZrTimeSeriesControl : public QObject {
public:
    // AContainerParent holds the panel's container (the page).
    explicit TZrTimeSeriesControl(QWidget* AContainerParent);
    ~TZrTimeSeriesControl() override;

    QFrame* Dlg() const { return FDlg; }
    QFrame* Container() const { return FContainer; }
    QPointer<QToolButton> ToolButton;
    // Hooks the tool button's mouse enter and leave.
    void UpdateControl();
    bool ControlFocused() const { return FDlgEntered || FControlEntered; }
    bool IsShowing() const;
    void MouseEnter();
    void MouseLeave();
    // One tick of the timer: hides the panel when the mouse is outside both.
    void TimerTick();
    virtual void ShowDlg();
    virtual void HideDlg();
    virtual void UpdateUILanguage() = 0;
    void SetCaption(const std::string& AText);
    const std::string& Caption() const { return FCaption; }

    // Where the pointer is, in global coordinates (the cursor's unless a test replaces it).
    std::function<QPoint()> CursorPos;
    std::function<void(QFrame* ADlg)> OnFocused;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void SetDlg(QFrame* ADlg);

private:
    QWidget* FContainerParent;
    QFrame* FContainer = nullptr;
    QFrame* FDlg = nullptr;
    QTimer* FTimer = nullptr;
    bool FDlgEntered = false, FControlEntered = false;
    std::string FCaption;
};

class TZrTimeSeriesOptionControl : public TZrTimeSeriesControl {
public:
    explicit TZrTimeSeriesOptionControl(QWidget* AContainerParent);
    TfrmTimeSeriesOption* Frame() const { return FFrame; }
    void ShowDlg() override;
    void HideDlg() override;
    void UpdateUILanguage() override;

private:
    TfrmTimeSeriesOption* FFrame;
};

class TZrTimeSeriesReportControl : public TZrTimeSeriesControl {
public:
    explicit TZrTimeSeriesReportControl(QWidget* AContainerParent, int ALatestYear = 0);
    TfrmTimeSeriesSelRpt* Frame() const { return FFrame; }
    void ShowDlg() override;
    void HideDlg() override;
    void UpdateUILanguage() override;

private:
    TfrmTimeSeriesSelRpt* FFrame;
};

}  // namespace timeseries
