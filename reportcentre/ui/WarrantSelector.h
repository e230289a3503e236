#pragma once

// The selector of securities ("选择权证"): a sector's members or typed codes
// moved into the picked list; the caller takes the first picked entry. GUI
// thread only.

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class IZrContext;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;

namespace reportcentre::ui {

class TfrmWarrantSelectorDialog : public QDialog {
public:
    explicit TfrmWarrantSelectorDialog(QWidget* AParent = nullptr, IZrContext* AContext = nullptr);

    std::function<void(const std::string&)> ShowMessage;

    // The sector's members into LBSec.
    void ChooseSector(const std::string& ASector);
    // The typed code: an A or B share's "code[name]" entry joins the picked.
    void AddCode(const std::string& AText);
    void MoveRight(bool AAll);
    void MoveLeft(bool AAll);
    std::vector<std::string> Picked() const;
    std::vector<std::string> Offered() const;

    QTreeWidget* TreeViewSec() const { return FTree; }
    QListWidget* LBSec() const { return FSec; }
    QListWidget* LBSelected() const { return FSelected; }
    QLineEdit* edCode() const { return FCode; }
    QLabel* Label5() const { return FSecCount; }
    QLabel* Label6() const { return FSelectedCount; }

private:
    void UpdateCounts();
    void Message(const std::string& AText);

    IZrContext* FContext;
    QTreeWidget* FTree;
    QListWidget *FSec, *FSelected;
    QLineEdit* FCode;
    QLabel *FSecCount, *FSelectedCount;
};

// The first picked entry's code (the text before its "["), or empty when
// cancelled or none was picked.
std::string SelectSecurityCode(QWidget* AParent, IZrContext* AContext);

}  // namespace reportcentre::ui
