#pragma once

// The small dialog that sets a grid's visible columns: a check list of the
// captions with "全选" and "全不选". GUI thread only.

#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace reportcentre::ui {

class TfrmFundColumn : public QDialog {
public:
    explicit TfrmFundColumn(QWidget* AParent = nullptr);

    QLabel* lbl1() const { return FLabel; }
    QListWidget* List() const { return FList; }
    QPushButton* btn1() const { return FOk; }
    QPushButton* btn2() const { return FCancel; }
    QPushButton* btn3() const { return FAll; }
    QPushButton* btn4() const { return FNone; }

    // One item per caption, ticked when it is in AChecked.
    void SetItems(const std::vector<std::string>& AAll, const std::vector<std::string>& AChecked);
    std::vector<std::string> CheckedItems() const;

private:
    QLabel* FLabel;
    QListWidget* FList;
    QPushButton *FOk, *FCancel, *FAll, *FNone;
};

// Shows the dialog; on OK AChecked holds the ticked captions in list order.
bool ChooseVisibleColumns(QWidget* AParent, std::vector<std::string>& AChecked, const std::vector<std::string>& AAll);

}  // namespace reportcentre::ui
