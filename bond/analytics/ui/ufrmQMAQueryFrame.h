#pragma once

// TfrmQMAQueryFrame: the common base of the quote-depth page's two tabs.
// The inputs stand at the top (the tabs fill pnlTop), the list in a size
// panel below them and the quote map under it. The base keeps the ticked
// rows of the list (by their key column's text, at most CheckedCount),
// refuses one more with "最多只能选择<n>条记录!", re-attaches them after a
// reload, applies the bond-type box's "全部债券" rule and opens or closes
// the list together with the map's parameters. Main thread only (checked).

#include <QDate>
#include <QPointer>
#include <functional>
#include <string>
#include <vector>

#include "bond/analytics/uZrQMAQuery.h"
#include "bond/analytics/ui/ufrmQMAMapFrame.h"
#include "bond/base/ui/uZrB1Grid.h"

class QAction;
class QComboBox;
class QDateEdit;
class QMenu;
class QPushButton;
namespace zmcombo {
class TZMComboBox;
}

namespace bond::analytics::ui {

class TfrmQMABondDetailInfo;

// A row's point on the map: its yield of the kind ("avgBuyYield",
// "avgSellYield", "recentlyYield", "CBYield") against "remainYear"; false
// when a column is missing or a value empty or null.
bool QMARowPoint(base::ui::TZrB1Grid& AGrid, const base::ui::TZrF9DataGridNode* ANode, TZrQMADataType ADataType,
                 double& X, double& Y);
// The point of the first row whose AKey column shows AZelmCode; false when
// no row does or its point is not given.
bool QMACodePoint(base::ui::TZrB1Grid& AGrid, const base::ui::TZrF9DataGridColumn* AKey, const std::string& AZelmCode,
                  TZrQMADataType ADataType, double& X, double& Y);

class TfrmQMAQueryFrame : public TfrmQMABaseFrame {
public:
    TfrmQMAQueryFrame(TCBAEnv AEnv, QWidget* AParent);
    ~TfrmQMAQueryFrame() override;

    TfrmQMAMapFrame* MapFrame() const { return FMapFrame; }
    TQMASelection& SelectedList() { return FSelectedList; }
    // The bond detail dialog, made on first use.
    TfrmQMABondDetailInfo* FrmBondInfo();
    TfrmQMABondDetailInfo* FrmBondInfoIfMade() const { return FFrmBondInfo.data(); }
    bool IsZelmcodeList() const { return FIsZelmcodeList; }
    int CheckedCount() const { return FSelectedList.Limit(); }
    QDate AnalysisDate() const { return FAnalysisDate; }

    // The list's OnNodeChecked: a ticked row joins the selection, an
    // unticked one leaves it.
    virtual void NodeChecked(base::ui::TZrB1Grid& AGrid, base::ui::TZrF9DataGridColumn* AColumn,
                             base::ui::TZrF9DataGridNode* ANode, base::ui::TZrB1NodeState AState);
    virtual void AddSelectedNode(base::ui::TZrB1Grid& AGrid, base::ui::TZrF9DataGridNode* ANode);
    virtual void RemoveSelectedNode(base::ui::TZrB1Grid& AGrid, base::ui::TZrF9DataGridNode* ANode);
    // The column whose text keys the selection; null for a grid without.
    virtual base::ui::TZrF9DataGridColumn* GetKeyColumn(base::ui::TZrB1Grid& AGrid) = 0;

    // The list's OnNodeChecking: one more row than CheckedCount is refused
    // with the message.
    void CheckSelectionLimit(base::ui::TZrB1Grid& AGrid, base::ui::TZrF9DataGridColumn* AColumn,
                             base::ui::TZrF9DataGridNode* ANode, base::ui::TZrB1NodeState AState, bool& AAllowChange);
    // After new rows: the visible rows whose key is selected are ticked,
    // the others not; keys no row carries are dropped. A grid without the
    // check column empties the selection.
    void SyncCheckedRows(base::ui::TZrB1Grid& AGrid, const std::string& ACheckColumn);
    void NodeDataDblClick(base::ui::TZrB1Grid& AGrid, base::ui::TZrF9DataGridNode* ANode);
    // The bond-type box changed: its "全部债券" rule applied.
    void cbbBondTypeChange(zmcombo::TZMComboBox& ABox);
    // The types a request carries; with none ticked the box ticks "全部债券".
    std::string GetBondTypeText(zmcombo::TZMComboBox& ABox);
    // The list and the map's parameters open or close together (a size
    // panel's own hot spot only updates the zoom button).
    void ToggleZoom(QObject* ASender);
    void pnlGridHotSpotClick();
    void FrameResize();

    void SetOnEditEnter(TNotify AValue) override;
    void SetOnEditExit(TNotify AValue) override;
    void SetOnZelmCodeDblClick(TCodeEvent AValue) override;
    void SetOnZelmCodeChanged(TCodeEvent AValue) override;

    QWidget *pnlTop, *pnlMain, *pnlMap;
    base::ui::TZrB1SizePanel* pnlGrid;
    // Each tab adds its own inputs, these among them.
    QDateEdit* dtpAnalysisDate = nullptr;
    zmcombo::TZMComboBox* cbbBondType = nullptr;
    QPushButton* btnLoadData = nullptr;

protected:
    // The date picker of the tab, today on the servers' clock; its focus
    // fires OnEditEnter and OnEditExit.
    QDateEdit* MakeDatePicker();
    // The tab's inputs, each put in the top row after those before it.
    // "分析日期" and the date picker (dtpAnalysisDate), the analysis day
    // taken from it.
    void AddAnalysisDate();
    // "债券类型" and the bond-type box (cbbBondType), its "全部债券" rule
    // applied on each change.
    void AddBondTypeBox();
    // ACaption and a drop-down list of AItems, the first chosen.
    QComboBox* AddDropDown(const char* ACaption, const char* AName, const std::vector<std::string>& AItems);
    // "提取数据" (btnLoadData), running AClick; the row's rest stays empty.
    void AddLoadButton(std::function<void()> AClick);
    // The list whose ticked rows make the selection: NodeChecked on a tick,
    // CheckSelectionLimit before one.
    void WatchSelection(base::ui::TZrB1Grid& AList);
    // A menu item running AClick.
    QAction* AddMenuItem(QMenu& AMenu, const char* ACaption, std::function<void()> AClick);
    // AMenu pops up where AView is right-clicked.
    void SetPopupMenu(QWidget& AView, QMenu& AMenu);
    // With nothing selected: the list's first visible row ticked (through
    // the list's tick events).
    void TickFirstRow(base::ui::TZrB1Grid& AList);
    // Empties the selection and takes the list's ticks away; false when
    // nothing was selected (and nothing done).
    bool ClearSelection(base::ui::TZrB1GridView& AList);
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void SetIsZelmcodeList(bool AValue) { FIsZelmcodeList = AValue; }
    void SetCheckedCount(int AValue);
    void SetAnalysisDate(const QDate& AValue) { FAnalysisDate = AValue; }
    // The row's key; empty without a key column.
    std::string KeyOf(base::ui::TZrB1Grid& AGrid, const base::ui::TZrF9DataGridNode* ANode);

    platform::ThreadAffinity FThread;

private:
    TfrmQMAMapFrame* FMapFrame;
    QPointer<TfrmQMABondDetailInfo> FFrmBondInfo;
    TQMASelection FSelectedList{10};
    bool FIsZelmcodeList = false;
    std::string FPrevSelectIndex = "0";
    QDate FAnalysisDate;
};

}  // namespace bond::analytics::ui
