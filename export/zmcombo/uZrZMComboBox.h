#pragma once

#include "platform/thread/ThreadAffinity.h"

#include <QPointer>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAbstractButton;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

// The drop-down selector of the filter bars: a read-only edit showing the
// choice, a drop button, and a panel on the top-level window holding a check
// list (with an optional "全部" item that ticks or clears all), a tree, a
// check tree or a control of the caller's. The panel closes when the user
// clicks elsewhere in the application or presses Escape. Main thread only: the
// window keeps a platform::ThreadAffinity and checks it at its entry points.
namespace zmcombo {

enum TListType { LtCheckList, LtTreeView, LtCheckTreeView, LtCustom };

// A node of TreeItems.
struct TZMTreeNode {
    std::string Text;
    std::vector<TZMTreeNode> Children;
};

using TNotifyEvent = std::function<void()>;
using TKeyUp = std::function<void(const std::string& AText)>;

// The check list's automatic panel height: the text height times the item
// count and a half, rounded, at most 340 pixels.
int PanListAutoHeight(int ATextHeight, int AItemCount);

// The panel and the caller's control for LtCustom: the panel takes the set
// sizes (the combo's width and 100 when 0); a control narrower than the combo
// takes the panel's width, else the panel the control's; a control lower
// than the panel takes the panel's height, else the panel the control's.
struct TCustomPanelSize {
    int PanelWidth;
    int PanelHeight;
    int ControlWidth;
    int ControlHeight;
};
TCustomPanelSize CustomPanelSize(int AComboWidth, int APanListWidth, int APanListHeight, int AControlWidth,
                                 int AControlHeight);

// What an exception thrown by a handler (OnChange and the others) becomes:
// Qt's event loop must never see one. The host sets the application's
// exception handler at start-up; until then such exceptions are dropped.
void SetExceptionHandler(std::function<void(const std::exception&)> AHandler);

class TZMComboBox : public QWidget {
public:
    explicit TZMComboBox(QWidget* AParent = nullptr);
    ~TZMComboBox() override;

    // The check list's items, unticked.
    std::vector<std::string> Items() const;
    void SetItems(const std::vector<std::string>& AItems);
    std::string Text() const;
    // The edit is read-only unless the list type is LtTreeView.
    void SetText(const std::string& AText);
    QFont TextFont() const;
    void SetTextFont(const QFont& AFont);
    // Texts and indexes (decimal texts) of the ticked items or nodes.
    const std::vector<std::string>& SelectedItems() const { return FSelectedItems; }
    const std::vector<std::string>& SelectedItemsIndex() const { return FSelectedItemsIndex; }
    // Copies the indexes and ticks those items (SetChkList).
    void SetSelectedItemsIndex(const std::vector<std::string>& AIndexes);
    TListType ListType() const { return FListType; }
    void SetListType(TListType AValue);
    // The tree's nodes after a layout; the setter fills the tree and the
    // check tree.
    QTreeWidget* TreeItems();
    void SetTreeItems(const std::vector<TZMTreeNode>& ANodes);
    // The caller's control for LtCustom; it becomes a child of the panel.
    QWidget* ListControl() const { return FListControl.data(); }
    void SetListControl(QWidget* AControl);
    QTreeWidget* TreeView() const { return FTreeView; }
    QListWidget* CheckList() const { return ChkList; }
    QTreeWidget* CheckTreeView() const { return FCheckTreeView; }
    // 0: automatic.
    int PanListWidth() const { return FPanListWidth; }
    void SetPanListWidth(int AValue) { FPanListWidth = AValue; }
    int PanListHeight() const { return FPanListHeight; }
    void SetPanListHeight(int AValue) { FPanListHeight = AValue; }
    bool SingleSelect() const { return FSingleSelect; }
    void SetSingleSelect(bool AValue) { FSingleSelect = AValue; }

    TNotifyEvent OnChange;
    TNotifyEvent OnCloseUp;
    TNotifyEvent OnDropDown;
    TKeyUp OnKeyUp;

    // The comma text of item indexes: every item is unticked, then each
    // entry (a non-number reads as 0) ticks the item of that index when it
    // exists. SelectedItemsIndex keeps every entry; SelectedItems gets the
    // texts of the items ticked, in entry order. The edit and OnChange are
    // left alone.
    void SetChkList(const std::string& ASelectIndex);
    // Hides the panels of every combo of this window, without OnCloseUp.
    void HideAllPanList();
    // The style's scroll-bar width: the drop button's.
    int GetSysDropButtonWidth() const;
    // Closes the panel (OnCloseUp when it was shown).
    void CloseUp();

    QLineEdit* EdtSelect() const { return FEdtSelect; }
    QAbstractButton* BtnDown() const { return FBtnDown; }
    QWidget* PanList() const { return FPanList; }
    bool IsDroppedDown() const;

protected:
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    class TPanelFilter;
    friend class TPanelFilter;

    void Layout();
    void ShowListControl();
    void BtnDownClick();
    void DropDown();
    // Hides the panel and withdraws its filter, without OnCloseUp.
    void HidePanList();
    void InstallFilter();
    void RemoveFilter();
    // A widget of the combo (edit and button included) or of its panel.
    bool Owns(const QWidget* AWidget) const;
    bool InPanel(const QWidget* AWidget) const;
    void ChkListClickCheck(QListWidgetItem* AItem);
    void CheckTreeStateChanged(QTreeWidgetItem* AItem);
    void TakeTreeNode(QTreeWidgetItem* AItem);
    void Changed();

    QListWidget* ChkList;
    // On the top-level window, which may free it first.
    QPointer<QWidget> FPanList;
    QLineEdit* FEdtSelect;
    QWidget* PanDown;
    QAbstractButton* FBtnDown;
    std::vector<std::string> FSelectedItems;
    std::vector<std::string> FSelectedItemsIndex;
    TListType FListType = LtCheckList;
    QTreeWidget* FTreeView;
    QTreeWidget* FCheckTreeView;
    bool CanChangeTreeItem = false;
    bool ShowList = false;
    // The caller's control, which the caller may free.
    QPointer<QWidget> FListControl;
    QTimer* FTimer;
    int FPanListWidth = 0;
    int FPanListHeight = 0;
    bool CanChange = false;
    bool FSingleSelect = false;
    // Changes made here, not by the user (the check tree's Tag 1).
    bool FUpdating = false;
    bool FInLayout = false;
    std::unique_ptr<TPanelFilter> FFilter;
    QMetaObject::Connection FFocusWatch;
    platform::ThreadAffinity FThread;
};

}  // namespace zmcombo
