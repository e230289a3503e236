#pragma once

// The calculators' pickers: the stock selector ("选择股票": sector members or
// typed codes into a chosen list) and the index-or-sector picker ("更多指数
// 选择", one modal tree placed at a screen point), and the column chooser
// ("设置可见栏目") of the bank-product and valuation pages. Main thread only.

#include <QDialog>
#include <QPoint>
#include <functional>
#include <string>
#include <vector>

#include "platform/thread/ThreadAffinity.h"

class IZrContext;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace reportcentre::calc::ui {

class TfrmStockSelectorDialog;

// The stock picker run over AOwner, watched through its loop: the first
// entry chosen, empty when cancelled or when the picker went during its loop.
std::string SelectOneStock(IZrContext* AContext, QWidget* AOwner);

class TfrmStockSelectorDialog : public QDialog {
public:
    // AUserConfig: the "user.config" whose last login names the user
    // ("testuser" when it is missing).
    TfrmStockSelectorDialog(IZrContext* AContext, QWidget* AParent = nullptr, const std::string& AUserConfig = {});

    QTreeWidget* TreeViewSec() const { return FTree; }
    QListWidget* LBSec() const { return FSec; }
    QListWidget* LBSelected() const { return FSelected; }
    QLineEdit* edCode() const { return FCode; }
    QLabel* Label5() const { return FSecCount; }
    QLabel* Label6() const { return FSelectedCount; }
    const std::string& UserName() const { return FUserName; }
    // The chosen entries ("code[name]").
    std::vector<std::string> Selected() const;

    // Smart input at a screen point: the picked command's name, empty when
    // cancelled (the master page's by default).
    std::function<std::string(int AX, int AY, char32_t AFirst)> PickFromSmartInput;
    // The error box (a message box by default).
    std::function<void(const std::string&)> ShowError;

    void TreeViewSecChange();
    // LBSec holds the sector's members.
    void ShowSectorMembers(const std::string& ASector);
    void BtRightClick();
    void BtRightAllClick();
    void BtLeftClick();
    void BtLeftAllClick();
    // The typed code's check (trimmed, upper case) and its adding.
    void CheckTypedCode();

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;
    platform::ThreadAffinity FThread;

private:
    void UpdateCounts();
    // False when the dialog went while the box was up.
    bool Error(const std::string& AText);

    IZrContext* FContext;
    std::string FUserName;
    QTreeWidget* FTree;
    QListWidget* FSec;
    QListWidget* FSelected;
    QLineEdit* FCode;
    QLabel* FSecCount;
    QLabel* FSelectedCount;
};

enum class TLoadType { tIndex, tSector };

class TViewSelForm : public QDialog {
public:
    explicit TViewSelForm(IZrContext* AContext, QWidget* AParent = nullptr);

    // Lets the user choose an index at APoint; a chosen name not yet in the
    // combo box goes in before its last item and is selected. False when
    // nothing was chosen.
    bool IndexVeiwSel(QComboBox& ARzComBox, QPoint APoint);
    // Lets the user choose a selectable sector; ASectorName changes only
    // when one was chosen.
    bool SectorViewSel(std::string& ASectorName, QPoint APoint);

    QTreeWidget* tvIndexs() const { return FIndexes; }
    QTreeWidget* tvSectors() const { return FSectors; }
    TLoadType LoadType() const { return FLoadType; }
    // The modal run (exec by default; tests choose without one).
    std::function<int(TViewSelForm&)> RunModal;
    // Double clicks of the trees.
    void tvIndexsDblClick(QTreeWidgetItem* AItem);
    void tvSectorsDblClick(QTreeWidgetItem* AItem);
    const std::string& ChosenName() const { return FName; }

private:
    int Run();

    IZrContext* FContext;
    QTreeWidget* FIndexes;
    QTreeWidget* FSectors;
    std::string FName;
    TLoadType FLoadType = TLoadType::tIndex;
    platform::ThreadAffinity FThread;
};

// The column chooser "设置可见栏目": a check list of captions with OK,
// cancel, "全选" and "全不选".
class TfrmFundColumn : public QDialog {
public:
    explicit TfrmFundColumn(QWidget* AParent = nullptr);
    QLabel* lbl1() const { return FLabel; }
    QListWidget* List() const { return FList; }
    QPushButton* btn1() const { return FOk; }
    QPushButton* btn2() const { return FCancel; }
    QPushButton* btn3() const { return FAll; }
    QPushButton* btn4() const { return FNone; }
    // Fills the list with captions, ticking the visible ones.
    void SetColumns(const std::vector<std::pair<std::string, bool>>& AColumns);
    // Whether each item is ticked, in order.
    std::vector<bool> Ticked() const;
    void btn3Click();  // 全选
    void btn4Click();  // 全不选

private:
    QLabel* FLabel;
    QListWidget* FList;
    QPushButton *FOk, *FCancel, *FAll, *FNone;
    platform::ThreadAffinity FThread;
};

// Shows the column chooser over AAll, ticking AChecked; on OK AChecked
// holds the ticked captions in list order.
bool ChooseVisibleColumns(QWidget* AParent, std::vector<std::string>& AChecked, const std::vector<std::string>& AAll);

// Fills a tree with the calculators' sectors of a kind (1 user sectors and
// funds, 2 user sectors and indexes, 3 commodities, 4 user sectors,
// warrants, Hong Kong and stocks, 5 user sectors, else user sectors and
// stocks); the tree is emptied first.
void FillCalculatorSectorTree(IZrContext* AContext, QTreeWidget& ATree, int AKind);

}  // namespace reportcentre::calc::ui
