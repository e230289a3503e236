#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QListWidget;
class QPushButton;
class QVBoxLayout;

// Shows the values of the page's indicators in a larger unit: each entry
// of the list is an indicator with its analysis rows; a unit chosen applies
// at once to the rows in the indicator's own unit, never to growth rates.
namespace timeseries {

class TframeTimeSeries;

class TfrmTimeSeriesChgUnit : public QDialog {
public:
    explicit TfrmTimeSeriesChgUnit(QWidget* AParent = nullptr);

    // Lists the frame's indicators and preselects the grid's rows.
    void SetMainFrame(TframeTimeSeries* AFrame);
    // The unit captions offered for the selected entries (empty: none may be chosen).
    std::vector<std::string> UnitChoices() const;
    // Scales the selected entries' rows to the unit of that code (0 to 5).
    void ChooseUnit(int ACode);
    void SelectionChanged();
    // The selected entries move one place up (-1) or down (1) with their
    // rows: in the query, in the grid's answer and in the graph tree.
    void MoveSelected(int ADelta);

    QListWidget* Indicators() const { return FList; }
    QPushButton* UpButton() const { return FUp; }
    QPushButton* DownButton() const { return FDown; }

private:
    int GroupSize() const;
    void RebuildChoices(int ARow);
    void UpdateButtons();
    // Row AFrom of the query goes to ATo, its figures and graph node with it.
    void MoveRow(int AFrom, int ATo);

    TframeTimeSeries* FFrame = nullptr;
    QListWidget* FList = nullptr;
    QGroupBox* FUnits = nullptr;
    QVBoxLayout* FUnitLayout = nullptr;
    QButtonGroup* FUnitGroup = nullptr;
    QPushButton* FUp = nullptr;
    QPushButton* FDown = nullptr;
    std::string FcnEditUnit, FenEditUnit;
    bool FFilling = false;
};

}  // namespace timeseries
