#pragma once

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

#include "core/contracts/ICache.h"

class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The time-series page's stock picker: the members of a sector, or codes
// through the smart input, moved into the list of chosen stocks.
namespace timeseries {

class TfrmTimeSeriesSector : public QDialog {
public:
    explicit TfrmTimeSeriesSector(IZrCache* ACache, QWidget* AParent = nullptr);
    ~TfrmTimeSeriesSector() override;

    // The chosen entries, code[short name], in order.
    std::vector<std::string> Selected() const;
    // Lists the shares among the members of the sector of that name.
    void ShowSector(const std::string& AName);
    // Adds the security of a code to the chosen ones when it is a share;
    // unknown codes and other securities are refused with an error.
    void AddCode(const std::string& ACode);
    void MoveRight(bool AAll);
    void MoveLeft(bool AAll);

    QTreeWidget* SectorTree() const { return FTree; }
    QListWidget* Available() const { return FAvailable; }
    QListWidget* Chosen() const { return FChosen; }
    QLineEdit* CodeEdit() const { return FCode; }
    QLabel* AvailableCount() const { return FAvailableCount; }
    QLabel* ChosenCount() const { return FChosenCount; }

    std::function<void(const std::string& AText)> Error;
    // The smart input's pick for a key typed into the code edit: a code, or
    // empty when none was picked.
    std::function<std::string(QKeyEvent& AKey)> PickCode;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void UpdateCounts();
    static void Move(QListWidget& AFrom, QListWidget& ATo, bool AAll);

    ZrPtr<IZrCache> FCache;
    QTreeWidget* FTree = nullptr;
    QListWidget* FAvailable = nullptr;
    QListWidget* FChosen = nullptr;
    QLineEdit* FCode = nullptr;
    QLabel* FAvailableCount = nullptr;
    QLabel* FChosenCount = nullptr;
};

}  // namespace timeseries
