#pragma once

#include <QTableView>

#include <functional>
#include <memory>
#include <string>

#include "kovra/calc/uZrKovraCustomDataGrid.h"

// The editing grid of one user indicator's observations: a tall header row
// of the indicator's properties, then one row per period (number, date,
// value); only values are edited. It shows and forwards to the Qt-free
// model, which decides. Main thread.
namespace kovra {

class TZrKovraState;
class TZrKovraProfile;
class TKovraCustomGridItems;

class TZrKovraCustomDataGrid : public QTableView {
public:
    explicit TZrKovraCustomDataGrid(QWidget* AParent);

    TZrKovraCustomDataGridModel& Model() { return FModel; }
    const TZrKovraCustomDataGridModel& Model() const { return FModel; }
    void SetIndicate(TZrKovraCustomIndicate* AIndicate) { FModel.Indicate = AIndicate; }
    void SetTableName(const std::string& AName) { FModel.TableName = AName; }
    std::function<void()> OnGridEditEvent;
    // The expansion dialog's settings (the session's and the user's).
    TZrKovraState* State = nullptr;
    TZrKovraProfile* UserProfile = nullptr;
    // Runs the expansion dialog; tests answer it themselves.
    std::function<bool(class TfrmKovraCustomNewObsDlg&)> RunNewObsDialog;

    void Bind();
    void InitGrid();
    void DoNewObs();
    void DoDelete();
    void DoShowBlank() { SetIsShowBlank(true); }
    void DoHideBlank() { SetIsShowBlank(false); }
    void DoSortColumn(int ACol, TZrKovraDataGridSortType ASortType);
    bool IsShowBlank() const { return FModel.IsShowBlank(); }
    void SetIsShowBlank(bool AValue);
    // The shown row of a grid row (row 0 is the header), -1 for none.
    int ShownRowOf(int AGridRow) const { return AGridRow >= 1 ? AGridRow - 1 : -1; }
    void Refill();

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;
    // A click on the properties row sorts by its date or value column.
    void mousePressEvent(QMouseEvent* AEvent) override;

private:
    void adjustColumnSize();

    TZrKovraCustomDataGridModel FModel;
    // The rows as Qt sees them; a child of the grid, freed with it.
    TKovraCustomGridItems* FItems = nullptr;
};

}  // namespace kovra
