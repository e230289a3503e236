#pragma once

#include <functional>
#include <string>

#include <QTableView>

#include "kovra/calc/uZrKovraGridModel.h"

class QAbstractTableModel;

// The data grid on the economic database page: paints what its grid model
// answers (fixed cells grey, user values blue, the brackets of lower
// frequencies), edits observations in place, copies, locates and keeps the
// statistics line of the current series.
namespace kovra {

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
    // The statistics lines of the current series, refreshed on every move.
    const std::string& StatisticsDescription() const { return FStatDesc; }
    const std::string& StatisticsText() const { return FStatText; }
    // Told whenever the statistics lines change.
    std::function<void()> OnStatisticsChanged;

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;
    void currentChanged(const QModelIndex& ACurrent, const QModelIndex& APrevious) override;

private:
    void refreshStatistics();
    void relayout();

    TZrKovraGridModel FModel;
    QAbstractTableModel* FTable = nullptr;
    std::string FStatDesc, FStatText;
    const TZrKovraWorkfileSeries* FStatSeries = nullptr;
};

}  // namespace kovra
