#pragma once

#include <array>
#include <functional>
#include <string>

#include <QImage>
#include <QTableView>

#include "kovra/calc/uZrKovraGridModel.h"

class QAbstractTableModel;
class QAction;
class QDialog;
class QMenu;

// The data grid on the economic database page: paints what its grid model
// answers (fixed cells grey, user values blue, the brackets of lower
// frequencies), edits observations in place, copies, locates and keeps the
// statistics line of the current series.
namespace kovra {

class IKovraMainFrame;
class TfrmKovraDataLocateDlg;

// How wide the series columns of the indicators layout are: as their
// description or as their widest value.
enum class TZrKovraFitColumnWidthMode : std::uint8_t { fmFitDesc, fmFitValue };

class TZrKovraDataGrid : public QTableView {
public:
    explicit TZrKovraDataGrid(QWidget* AParent = nullptr);
    ~TZrKovraDataGrid() override;

    TZrKovraGridModel& Model() { return FModel; }
    const TZrKovraGridModel& Model() const { return FModel; }

    // Lays the grid out again; AIsNeedBuild rebuilds the dates as well.
    void Bind(bool AIsNeedBuild);
    // The text a cell shows.
    std::string CellText(int ACol, int ARow) const;
    // The series of the current cell, or null.
    TZrKovraWorkfileSeries* CurrentSeries() const;

    // Actions.
    void Transpose();
    void ToggleHideBlank();
    bool NewObservation();
    bool DeleteCell();
    bool RestoreData();
    // The clipboard text of the selection (or the selected series) and the
    // source footnote; false when there is nothing.
    bool CopySelected();
    // Makes the next cell showing AValue current; wraps.
    bool LocateNext(double AValue);
    void SetCurrentCell(int ACol, int ARow);
    // The locate dialog, made on first use and kept with the grid.
    TfrmKovraDataLocateDlg* LocateDialog();
    // The statistics lines of the current series, refreshed on every move.
    const std::string& StatisticsDescription() const { return FStatDesc; }
    const std::string& StatisticsText() const { return FStatText; }
    // Told whenever the statistics lines change.
    std::function<void()> OnStatisticsChanged;

    // The grid's 17 actions by index: 0 Timeframe, 1 Export, 2 Transpose,
    // 3 Data Format, 4 New Observation, 5 Delete Cell, 6 Edit Cell,
    // 7 Restore Data, 8 Delete Column or Row, 9 View Graph, 10 Statistics,
    // 11 Hide or Show Blank, 12 Copy Selected, 13 column width, 14 Date
    // Format, 15 Show or Hide Properties, 16 Locate Data (Ctrl+G).
    static constexpr int kActionCount = 17;
    QAction* Action(int AIndex) const { return FActions[static_cast<std::size_t>(AIndex)]; }
    // The popup menu, in its fixed order.
    QMenu* PopupMenu() const { return FPopup; }
    // Enabled, checked and visible states and the switching captions.
    void UpdateActions();
    void UpdateUILanguage();
    // The host's part of an action the grid cannot do alone (the dialogs,
    // the graph page, the statistics panel, the export).
    std::function<void(int)> OnHostAction;
    // Whether the host shows the statistics panel (action 10 is checked).
    bool StatisticsShown = false;
    // The main frame the grid's dialogs and the export reach; none: the
    // host's action handler gets actions 0 and 1 too.
    IKovraMainFrame* MainFrame = nullptr;
    // After the user set a new time frame.
    std::function<void()> AfterSetTimeframe;
    // Action 0: the time frame dialog; on OK the grid rebuilds.
    void ShowTimeframe();
    // Action 1: the graph export dialog while a graph page shows, else the
    // export dialog when the grid holds series.
    void ShowExport();
    // Rebuilds with the new time frame; the chart's data are out of date.
    void TimeFrameChanged();
    // Action 3: the number format of the current series (or of all).
    void ShowDataFormat();
    // Action 14: the label style of the dates.
    void ShowDateFormat();
    // Action 13 switches it; the series columns follow.
    TZrKovraFitColumnWidthMode FitColumnWidthMode = TZrKovraFitColumnWidthMode::fmFitDesc;
    void ToggleColumnWidth();
    // The width of a series column of the indicators layout by the mode.
    int SeriesColumnWidth(int ACol) const;
    // Runs the grid's modal dialogs (exec by default); tests answer them.
    std::function<int(QDialog&)> ExecDialog;

    // Dragging a series header onto another series moves it there; while
    // the drag goes on a drop arrow points at the place.
    enum class TDropArrow : std::uint8_t { None, Left, Right, Up, Down };
    TDropArrow DropArrow() const { return FArrow; }
    QPoint DropArrowAt() const { return FArrowAt; }

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;
    void currentChanged(const QModelIndex& ACurrent, const QModelIndex& APrevious) override;
    void contextMenuEvent(QContextMenuEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    void paintEvent(QPaintEvent* AEvent) override;

private:
    void refreshStatistics();
    void runAction(int AIndex);
    void deleteSeriesAt(int ACol, int ARow);
    void relayout();

    TZrKovraGridModel FModel;
    QAbstractTableModel* FTable = nullptr;
    std::string FStatDesc, FStatText;
    const TZrKovraWorkfileSeries* FStatSeries = nullptr;
    std::array<QAction*, kActionCount> FActions{};
    QMenu* FPopup = nullptr;
    TfrmKovraDataLocateDlg* FLocate = nullptr;
    int FMenuCol = -1, FMenuRow = -1;  // the cell under the mouse when the menu opened
    // The drag of a series header: its start cell and the arrow shown.
    bool FDragging = false;
    int FDragCol = -1, FDragRow = -1;
    TDropArrow FArrow = TDropArrow::None;
    QPoint FArrowAt;
};

// The drop arrows as the grid draws them with exclusive or: the pixels of
// the colour of pixel (1, 1) are 0 (what is under them stays), the arrow's
// pixels white (what is under them is inverted), so drawing one twice at a
// place leaves the place as it was. Left and right are 11 x 9, up and down
// 9 x 11.
QImage KovraDropArrowImage(TZrKovraDataGrid::TDropArrow AArrow);
// Combines the arrow into the image at a place by exclusive or.
void KovraXorDropArrow(QImage& AImage, TZrKovraDataGrid::TDropArrow AArrow, QPoint AAt);

}  // namespace kovra
