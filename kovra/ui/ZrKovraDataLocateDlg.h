#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

// The locate dialog of the data grid: finds the next cell that shows a
// typed number, row by row from the current cell, and starts again at the
// top after the last match. Modeless; the grid keeps one.
namespace kovra {

class TZrKovraDataGrid;

class TfrmKovraDataLocateDlg : public QDialog {
public:
    explicit TfrmKovraDataLocateDlg(TZrKovraDataGrid& AGrid);

    QComboBox* Key() const { return FKey; }
    QPushButton* NextButton() const { return FNext; }
    void UpdateUILanguage();
    // Searches start at the grid's current cell when the dialog shows.
    void showEvent(QShowEvent* AEvent) override;
    // One search; false (after telling the user) when no cell shows it.
    bool FindNext();

private:
    void keyChanged();

    TZrKovraDataGrid& FGrid;
    QLabel* FLabel = nullptr;
    QComboBox* FKey = nullptr;
    QPushButton* FNext = nullptr;
    QPushButton* FCancel = nullptr;
    int FInitCol = 0, FInitRow = 0;  // where the next search starts
};

}  // namespace kovra
