#pragma once

#include <functional>
#include <memory>

#include <QComboBox>
#include <QPointer>
#include <QWidget>

#include "kovra/chart/ZrKovraChartControl.h"
#include "platform/gfx/WindowSurface.h"

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QScrollBar;
class QTimer;

// The economic database's chart on screen: the chart control (a widget over
// a window surface that the model paints into, drawing objects in XOR), its
// work space sized to the screen, the series bar and the frequency box.
namespace kovra {

// The chart model's dialogs, one call per dialog, true on OK; the dialogs'
// own code implements them.
class IKovraChartDialogs {
public:
    virtual ~IKovraChartDialogs() = default;
    virtual bool SelectGraphType(TZrKovraChartControl& AControl) = 0;
    virtual bool GraphTitle(TZrKovraChartControl& AControl) = 0;
    virtual bool GraphFont(TZrKovraChartControl& AControl) = 0;
    virtual bool GraphSeries(TZrKovraChartControl& AControl) = 0;
    virtual bool GraphDate(TZrKovraChartControl& AControl) = 0;
    virtual bool GraphOption(TZrKovraChartControl& AControl) = 0;
    virtual bool GraphAxes(TZrKovraChartControl& AControl) = 0;
    virtual bool FormatObject(TZrKovraChartUserObject& AObject) = 0;
};

class TZrKovraChartControlWidget : public QWidget, public IZrKovraChartHost {
public:
    // The parent is the work space: editors go on it, and its size limits
    // the tracked pointer.
    TZrKovraChartControlWidget(TZrKovraState* AState, const TZrKovraProfile* AUserProfile,
                               const TZrKovraProfile* ADefaultProfile, QWidget* AParent);
    ~TZrKovraChartControlWidget() override;

    TZrKovraChartControl& Control() { return *FControl; }
    // The 48 actions in index order; their state follows the model's after
    // every UpdateActions.
    QAction* Action(int AIndex) const { return FActions[AIndex]; }
    QMenu* ChartMenu() const { return FChartMenu; }
    QMenu* ObjectMenu() const { return FObjectMenu; }
    QMenu* GraphSchemeMenu() const { return FSchemeMenu; }
    // Builds the chart menu when it has no items yet.
    void BuildChartMenu();
    void SetGraphSettingVisible(bool AValue);
    QWidget* HintWindow() const { return FHint; }
    void SetHintTimeout(int AMs);
    // Paints the chart and its objects into the surface and shows them.
    void RepaintChart();
    const gfx::WindowSurface& Surface() const { return FSurface; }
    // Updates the actions from the model.
    void SyncActions();

    IKovraChartDialogs* Dialogs = nullptr;
    // A text object's editor took the keyboard (true) or gave it up: while
    // it types, the page's keys must not open the smart input.
    std::function<void(bool AEditing)> OnTextEditing;

    // IZrKovraChartHost
    void SetCursor(TZrKovraCursor ACursor) override;
    std::unique_ptr<IZrKovraTextEditor> CreateEditor() override;
    gfx::Size HostClientSize() const override;
    void FocusHost() override;
    void PopupChartMenu(int X, int Y) override;
    void PopupObjectMenu(int X, int Y) override;
    void ShowHint(const std::string& AText, int X, int Y) override;
    void HideHint() override;
    bool ShowChartDialog(int AAction) override;
    bool ShowObjectDialog(TZrKovraChartUserObject& AObject) override;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    // A hint is a window of its own: it goes with the chart's page.
    void hideEvent(QHideEvent* AEvent) override;
    void moveEvent(QMoveEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;

private:
    void makeActions();
    void showDirty();

    std::unique_ptr<TZrKovraChartControl> FControl;
    gfx::WindowSurface FSurface;
    std::unique_ptr<gfx::Canvas> FCanvas;
    QAction* FActions[kKovraActionCount] = {};
    QMenu* FChartMenu = nullptr;
    QMenu* FObjectMenu = nullptr;
    QMenu* FSchemeMenu = nullptr;
    QLabel* FHint = nullptr;
    QTimer* FHintTimer = nullptr;
};

// The time-axis steps; it only shows a step.
class TZrKovraChartFrequencyComboBox : public QComboBox {
public:
    explicit TZrKovraChartFrequencyComboBox(QWidget* AParent = nullptr);
    void FillItems();
    void SetSelectType(TZrKovraChartFreqType AType);
    int SelectType() const { return currentIndex(); }
};

// The chart's series with a check box each; checking shows a series.
class TZrKovraChartSeriesBar : public QWidget {
public:
    explicit TZrKovraChartSeriesBar(QWidget* AParent = nullptr);
    void Initialize();
    void UpdateSeriesListBox();
    void UpdateUILanguage();
    void SetChartControl(TZrKovraChartControlWidget* AControl);
    TZrKovraChartControlWidget* ChartControl() const { return FChartControl; }
    void SetAllChecked(bool AValue);
    QListWidget* SeriesListBox() const { return FList; }
    QPushButton* SelAllBtn() const { return FSelAll; }
    QPushButton* UnSelAllBtn() const { return FUnSelAll; }
    std::function<void()> OnListBoxCheckChanged;

private:
    void itemChanged(int ARow);

    QLabel* FCaption = nullptr;
    QListWidget* FList = nullptr;
    QWidget* FButtons = nullptr;
    QPushButton* FSelAll = nullptr;
    QPushButton* FUnSelAll = nullptr;
    TZrKovraChartControlWidget* FChartControl = nullptr;
    bool FFilling = false;
};

// The chart action that picks a drawing tool, and whether an action is one
// of the tools (a tool bar presses the current tool's button).
int KovraToolAction(TZrKovraToolBoxType AType);
bool IsKovraToolAction(int AIndex);

// The chart control's size in a work space of AWidth x AHeight on a screen
// of AScreen: the screen's aspect ratio, within 97 % both ways.
gfx::Size KovraChartSizeForScreen(int AWidth, int AHeight, gfx::Size AScreen);

// The window a chart shows in: the chart control centred at a size from the
// screen (or the full-chart size), and on demand the series bar on its right.
class TZrKovraChartWorkSpace : public QWidget {
public:
    TZrKovraChartWorkSpace(TZrKovraState* AState, const TZrKovraProfile* AUserProfile,
                           const TZrKovraProfile* ADefaultProfile, QWidget* AParent = nullptr);

    TZrKovraChartControlWidget* ChartControl() const { return FChart; }
    TZrKovraChartSeriesBar* SeriesBar() const { return FSeriesBar; }
    bool IsShowSeriesBar() const { return FShowSeriesBar; }
    void SetIsShowSeriesBar(bool AValue);
    bool IsFullChart = false;
    // The screen's size (the primary screen's by default).
    std::function<gfx::Size()> ScreenSize;
    // "Layout" Width and Height of the full-chart settings; null gives 800 x 400.
    const platform::IniFile* FullChartIni = nullptr;

    void SetControlSizeBaseResolution();
    void CenterChartControl();
    void LayoutSeriesBar();
    // Shown while the chart is wider (higher) than the work space; the
    // chart moves with them.
    QScrollBar* HorzScrollBar() const { return FHorz; }
    QScrollBar* VertScrollBar() const { return FVert; }

protected:
    void resizeEvent(QResizeEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void wheelEvent(QWheelEvent* AEvent) override;

private:
    // Sets the bars' ranges; true for each direction the chart overflows.
    void layoutScrollBars(bool& AHorz, bool& AVert);

    TZrKovraChartControlWidget* FChart = nullptr;
    QScrollBar* FHorz = nullptr;
    QScrollBar* FVert = nullptr;
    TZrKovraChartSeriesBar* FSeriesBar = nullptr;
    bool FShowSeriesBar = false;
};

}  // namespace kovra
