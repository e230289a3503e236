/*
 * Builds the shared body of a quote-depth page: a strip of query inputs on top, a resizable grid
 * panel under it and the map frame in the remaining space. The Add methods append inputs to the
 * strip from left to right in the order they are called. A tick in a watched list first meets the
 * selection limit, then its row's key enters FSelectedList, which is the record that the rows'
 * ticks are rewritten from. Two free functions turn grid rows into chart points. Zooming folds the
 * grid panel and the map's parameter panel together, and handlers set on the page are passed on to
 * the map frame as well.
 */
#include "bond/analytics/ui/ufrmQMAQueryFrame.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <limits>

#include "bond/analytics/ui/uZrCBAUiText.h"
#include "bond/analytics/ui/ufrmQMABondDetailInfo.h"
#include "bond/base/ui/uZrB1GridView.h"
#include "bond/base/ui/uZrB1SizePanel.h"
#include "bond/base/ui/uZrB1UiHooks.h"
#include "core/ui/ZrQtBoundary.h"
#include "export/zmcombo/uZrZMComboBox.h"
#include "platform/text/Text.h"

namespace bond::analytics::ui {

using base::ui::TZrB1Grid;
using base::ui::TZrB1GridView;
using base::ui::TZrB1NodeState;
using base::ui::TZrF9DataGridColumn;
using base::ui::TZrF9DataGridNode;

// Gives the row's chart point: X is the remaining years, Y the yield for the data type. Use X and
// Y only when the result is true, since a null number is found after both have been written.
bool QMARowPoint(TZrB1Grid& AGrid, const TZrF9DataGridNode* ANode, TZrQMADataType ADataType, double& X, double& Y) {
    // Indexed by the enum's value, so the order must follow TZrQMADataType: qdtPrice is 2 and
    // reads recentlyYield. A new data type needs its column here, or the index runs past the end.
    static constexpr const char* kColumns[] = {"avgBuyYield", "avgSellYield", "recentlyYield", "CBYield"};
    const TZrF9DataGridColumn* value = AGrid.GetColumn(kColumns[static_cast<int>(ADataType)]);
    const TZrF9DataGridColumn* remain = AGrid.GetColumn("remainYear");
    if (!ANode || !value || !remain)
        return false;
    // An empty cell reads as 0 and a null one shows "－": neither is a point.
    const auto given = [&](const TZrF9DataGridColumn* AColumn) {
        // The test is on the shown text, not the number, so a cell that displays a real zero still
        // counts as a point.
        const std::string shown = AGrid.GetCellDisplayStr(AColumn, ANode);
        return !shown.empty() && shown != "－";
    };
    if (!given(value) || !given(remain))
        return false;
    Y = AGrid.GetCellAsFloat(value, ANode);
    X = AGrid.GetCellAsFloat(remain, ANode);
    // The largest double is taken as the mark of a null number, a second guard behind the text
    // test.
    constexpr double kNull = std::numeric_limits<double>::max();
    return X != kNull && Y != kNull;
}

// Searches all rows, hidden ones too, and stops at the first whose key text equals the code. If
// that row has no point the answer is false, even when a later row repeats the code.
bool QMACodePoint(TZrB1Grid& AGrid, const TZrF9DataGridColumn* AKey, const std::string& AZelmCode,
                  TZrQMADataType ADataType, double& X, double& Y) {
    for (int i = 0; i < AGrid.Nodes().Count(); ++i)
        if (const TZrF9DataGridNode* n = AGrid.Nodes().GetNode(i); AGrid.GetCellDisplayStr(AKey, n) == AZelmCode)
            return QMARowPoint(AGrid, n, ADataType, X, Y);
    return false;
}

TfrmQMAQueryFrame::TfrmQMAQueryFrame(TCBAEnv AEnv, QWidget* AParent) : TfrmQMABaseFrame(std::move(AEnv), AParent) {
    FThread.check();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    pnlTop = new QWidget(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    auto* top = new QHBoxLayout(pnlTop);
    top->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(pnlTop);
    pnlMain = new QWidget(this);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    auto* main = new QVBoxLayout(pnlMain);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    layout->addWidget(pnlMain, 1);
    pnlGrid = new base::ui::TZrB1SizePanel(base::ui::TZrB1SizePanel::Edge::Top, pnlMain);
    pnlGrid->setObjectName(QStringLiteral("pnlGrid"));
    (new QVBoxLayout(pnlGrid->Content()))->setContentsMargins(0, 0, 0, 0);
    main->addWidget(pnlGrid);
    // The panel passes itself on as the sender, which tells ToggleZoom to refresh the button
    // without folding anything.
    pnlGrid->OnHotSpotClick = [this](base::ui::TZrB1SizePanel&) { pnlGridHotSpotClick(); };
    pnlMap = new QWidget(pnlMain);
    pnlMap->setObjectName(QStringLiteral("pnlMap"));
    (new QVBoxLayout(pnlMap))->setContentsMargins(0, 0, 0, 0);
    // The stretch of 1 gives the map whatever height the grid panel leaves, so it grows when the
    // panel is folded.
    main->addWidget(pnlMap, 1);
    FMapFrame = new TfrmQMAMapFrame(Env(), pnlMap);
    pnlMap->layout()->addWidget(FMapFrame);
    FMapFrame->SetOnChartChange([this](QObject* ASender) { ToggleZoom(ASender); });
    // OnZelmCodeDblClick is read at the time of the click, so a handler set after construction is
    // still used.
    FMapFrame->SetOnNodeDataDblClick([this](const std::string& ACode) {
        if (!ACode.empty() && OnZelmCodeDblClick)
            OnZelmCodeDblClick(this, ACode);
    });
    // Pages that never call AddAnalysisDate still start with a date, the server's.
    FAnalysisDate = CBAServerDate(Env());
}

TfrmQMAQueryFrame::~TfrmQMAQueryFrame() { delete FFrmBondInfo.data(); }

// The detail window is made on first use and kept for later calls; the destructor deletes it
// explicitly, though it also has this frame as parent.
TfrmQMABondDetailInfo* TfrmQMAQueryFrame::FrmBondInfo() {
    FThread.check();
    if (!FFrmBondInfo)
        FFrmBondInfo = new TfrmQMABondDetailInfo(Env(), this);
    return FFrmBondInfo;
}

// The picker's focus events come through this frame's eventFilter, which reacts only to the widget
// held in dtpAnalysisDate, so the caller has to store the result there.
QDateEdit* TfrmQMAQueryFrame::MakeDatePicker() {
    auto* picker = new QDateEdit(pnlTop);
    picker->setObjectName(QStringLiteral("dtpAnalysisDate"));
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    picker->setDate(CBAServerDate(Env()));
    picker->installEventFilter(this);
    return picker;
}

void TfrmQMAQueryFrame::AddAnalysisDate() {
    auto* top = static_cast<QHBoxLayout*>(pnlTop->layout());
    top->addWidget(new QLabel(q("分析日期"), pnlTop));
    dtpAnalysisDate = MakeDatePicker();
    top->addWidget(dtpAnalysisDate);
    SetAnalysisDate(dtpAnalysisDate->date());
}

void TfrmQMAQueryFrame::AddBondTypeBox() {
    auto* top = static_cast<QHBoxLayout*>(pnlTop->layout());
    top->addWidget(new QLabel(q("债券类型"), pnlTop));
    cbbBondType = new zmcombo::TZMComboBox(pnlTop);
    cbbBondType->setObjectName(QStringLiteral("cbbBondType"));
    cbbBondType->SetItems(QMABondTypes());
    cbbBondType->SetText(kQMABondTypePrompt);
    cbbBondType->SetChkList("0");
    cbbBondType->setMinimumWidth(140);
    // Hooked after the prompt and the first choice are set, so filling the box can't run
    // cbbBondTypeChange.
    cbbBondType->OnChange = [this] { cbbBondTypeChange(*cbbBondType); };
    top->addWidget(cbbBondType);
}

// The box belongs to pnlTop and starts on its first item; with an empty list Qt leaves nothing
// selected. Signals the caller connects afterwards don't see this initial choice.
QComboBox* TfrmQMAQueryFrame::AddDropDown(const char* ACaption, const char* AName,
                                          const std::vector<std::string>& AItems) {
    auto* top = static_cast<QHBoxLayout*>(pnlTop->layout());
    top->addWidget(new QLabel(q(ACaption), pnlTop));
    auto* box = new QComboBox(pnlTop);
    box->setObjectName(QString::fromUtf8(AName));
    for (const std::string& item : AItems)
        box->addItem(QString::fromStdString(item));
    box->setCurrentIndex(0);
    top->addWidget(box);
    return box;
}

void TfrmQMAQueryFrame::AddLoadButton(std::function<void()> AClick) {
    auto* top = static_cast<QHBoxLayout*>(pnlTop->layout());
    btnLoadData = new QPushButton(q("提取数据"), pnlTop);
    btnLoadData->setObjectName(QStringLiteral("btnLoadData"));
    top->addWidget(btnLoadData);
    // The stretch pushes everything so far to the left; an input added after this call would land
    // at the right edge, so the button goes last.
    top->addStretch();
    connect(btnLoadData, &QPushButton::clicked, this,
            [this, AClick = std::move(AClick)] { core::Guarded(this, [&] { AClick(); }); });
}

// Routes both of the list's tick events here: OnNodeChecking may refuse a tick through AAllow,
// OnNodeChecked records it. Both hooks capture this frame, so the list must not raise them once
// the frame is gone.
void TfrmQMAQueryFrame::WatchSelection(TZrB1Grid& AList) {
    AList.OnNodeChecked = [this](TZrB1Grid& AGrid, TZrF9DataGridColumn* AColumn, TZrF9DataGridNode* ANode,
                                 TZrB1NodeState AState) { NodeChecked(AGrid, AColumn, ANode, AState); };
    AList.OnNodeChecking = [this](TZrB1Grid& AGrid, TZrF9DataGridColumn* AColumn, TZrF9DataGridNode* ANode,
                                  TZrB1NodeState AState,
                                  bool& AAllow) { CheckSelectionLimit(AGrid, AColumn, ANode, AState, AAllow); };
}

QAction* TfrmQMAQueryFrame::AddMenuItem(QMenu& AMenu, const char* ACaption, std::function<void()> AClick) {
    QAction* item = AMenu.addAction(q(ACaption));
    connect(item, &QAction::triggered, this,
            [this, AClick = std::move(AClick)] { core::Guarded(this, [&] { AClick(); }); });
    return item;
}

// The lambda keeps plain pointers to the view and the menu. Qt drops the connection when the view
// or this frame dies, but not when the menu does, so the menu must live as long as the view can
// ask for it.
void TfrmQMAQueryFrame::SetPopupMenu(QWidget& AView, QMenu& AMenu) {
    AView.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&AView, &QWidget::customContextMenuRequested, this,
            [view = &AView, menu = &AMenu](const QPoint& APos) { menu->popup(view->mapToGlobal(APos)); });
}

// Ticks the first visible row only when nothing is selected, so a selection the user already has
// is left alone. A list without a "CBB" column or without visible rows is skipped.
void TfrmQMAQueryFrame::TickFirstRow(TZrB1Grid& AList) {
    TZrF9DataGridColumn* check = AList.GetColumn("CBB");
    if (check && FSelectedList.Empty())
        if (TZrF9DataGridNode* first = AList.GetVisibleNode(0))
            AList.ChangeNodeChecked(check, first, base::ui::b1nsChecked);
}

// Returns whether there was anything to clear, so an untouched list is not redrawn.
bool TfrmQMAQueryFrame::ClearSelection(TZrB1GridView& AList) {
    FThread.check();
    if (FSelectedList.Empty())
        return false;
    // Must come before the sync, which works out the rows' ticks from this list.
    FSelectedList.Clear();
    SyncCheckedRows(AList.b1Grid(), "CBB");
    AList.refresh();
    return true;
}

// Replaces the whole selection, so keys ticked so far are dropped while the rows keep their ticks.
// Set the limit before any row is ticked, or sync the rows afterwards.
void TfrmQMAQueryFrame::SetCheckedCount(int AValue) { FSelectedList = TQMASelection(AValue); }

// The key is the displayed text of the key column, and is empty when the grid has no such column
// or the node is null.
std::string TfrmQMAQueryFrame::KeyOf(TZrB1Grid& AGrid, const TZrF9DataGridNode* ANode) {
    const TZrF9DataGridColumn* key = GetKeyColumn(AGrid);
    return key && ANode ? AGrid.GetCellDisplayStr(key, ANode) : std::string();
}

void TfrmQMAQueryFrame::NodeChecked(TZrB1Grid& AGrid, TZrF9DataGridColumn*, TZrF9DataGridNode* ANode,
                                    TZrB1NodeState AState) {
    FThread.check();
    if (AState == base::ui::b1nsChecked)
        AddSelectedNode(AGrid, ANode);
    else
        RemoveSelectedNode(AGrid, ANode);
}

// The selection holds key text rather than node pointers, so it doesn't depend on the grid keeping
// the same nodes across a reload.
void TfrmQMAQueryFrame::AddSelectedNode(TZrB1Grid& AGrid, TZrF9DataGridNode* ANode) {
    FSelectedList.Add(KeyOf(AGrid, ANode));
}

void TfrmQMAQueryFrame::RemoveSelectedNode(TZrB1Grid& AGrid, TZrF9DataGridNode* ANode) {
    const std::string key = KeyOf(AGrid, ANode);
    if (!key.empty())
        FSelectedList.Remove(key);
}

void TfrmQMAQueryFrame::CheckSelectionLimit(TZrB1Grid&, TZrF9DataGridColumn* AColumn, TZrF9DataGridNode* ANode,
                                            TZrB1NodeState AState, bool& AAllowChange) {
    FThread.check();
    // Unticking is always allowed; only a tick on a full selection is refused.
    if (AState != base::ui::b1nsChecked || !FSelectedList.Full())
        return;
    AAllowChange = false;
    // Writes the cell back to unticked, so the refused row doesn't look selected.
    if (AColumn && ANode)
        ANode->SetValue(AColumn->Tag(), "False");
    // The hook is optional: without one the tick is still refused, just with no message.
    if (auto& box = base::ui::B1UiHooks().MessageBox)
        box(this, QMALimitText(CheckedCount()), "提示", base::ui::TZrB1BoxKind::Information);
}

// Makes the visible rows' ticks agree with FSelectedList. Without a check column nothing could
// show the selection, so it is emptied instead.
void TfrmQMAQueryFrame::SyncCheckedRows(TZrB1Grid& AGrid, const std::string& ACheckColumn) {
    FThread.check();
    TZrF9DataGridColumn* check = AGrid.GetColumn(ACheckColumn);
    if (!check) {
        FSelectedList.Clear();
        return;
    }
    std::vector<TZrF9DataGridNode*> rows;
    std::vector<std::string> keys;
    for (int i = 0; i < AGrid.Nodes().Count(); ++i)
        if (TZrF9DataGridNode* n = AGrid.Nodes().GetNode(i); n->Visible()) {
            rows.push_back(n);
            keys.push_back(KeyOf(AGrid, n));
        }
    // Rows, keys and results are matched by position, which is why a row and its key are always
    // pushed together.
    const std::vector<bool> ticked = FSelectedList.Sync(keys);
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i]->SetValue(check->Tag(), ticked[i] ? "True" : "False");
    AGrid.invalidateAll();
}

void TfrmQMAQueryFrame::NodeDataDblClick(TZrB1Grid& AGrid, TZrF9DataGridNode* ANode) {
    const std::string code = AGrid.GetZelmCode(ANode);
    if (!code.empty() && OnZelmCodeDblClick)
        OnZelmCodeDblClick(this, code);
}

void TfrmQMAQueryFrame::cbbBondTypeChange(zmcombo::TZMComboBox& ABox) {
    FThread.check();
    // Combines the previous choice with the new one, both as delimited index lists, and keeps the
    // result for the next change. The box is then set to it, so it may end up showing something
    // other than what was just clicked.
    FPrevSelectIndex = QMABondTypeSelection(FPrevSelectIndex, platform::text::joinDelimited(ABox.SelectedItemsIndex()));
    ABox.SetChkList(FPrevSelectIndex);
}

// Reading the text can change the box: with nothing selected it falls back to index "0".
// FPrevSelectIndex is set to match, so the next change is compared with what the box really holds.
// The items are read again afterwards to pick up the fallback.
std::string TfrmQMAQueryFrame::GetBondTypeText(zmcombo::TZMComboBox& ABox) {
    if (ABox.SelectedItems().empty()) {
        ABox.SetChkList("0");
        FPrevSelectIndex = "0";
    }
    return QMABondTypeText(ABox.SelectedItems());
}

void TfrmQMAQueryFrame::ToggleZoom(QObject* ASender) {
    FThread.check();
    base::ui::TZrB1SizePanel* param = FMapFrame->pnlParam;
    // A size panel as sender means neither panel is moved here, only the button is brought up to
    // date. Any other sender folds or opens both panels, by what QMAZoomOpens makes of which ones
    // are open now.
    if (!dynamic_cast<base::ui::TZrB1SizePanel*>(ASender)) {
        if (QMAZoomOpens(!pnlGrid->IsHotSpotClosed(), !param->IsHotSpotClosed())) {
            pnlGrid->RestoreHotSpot();
            param->RestoreHotSpot();
        } else {
            pnlGrid->CloseHotSpot();
            param->CloseHotSpot();
        }
    }
    // The button shows the closed state only when both panels are closed. With the grid folded and
    // the parameters open, closed is false, giving image 0 and "⇔".
    const bool closed = pnlGrid->IsHotSpotClosed() && param->IsHotSpotClosed();
    FMapFrame->btnZoomInOut->setProperty("imageIndex", closed ? 1 : 0);
    FMapFrame->btnZoomInOut->setText(q(closed ? "⇕" : "⇔"));
}

void TfrmQMAQueryFrame::pnlGridHotSpotClick() { ToggleZoom(pnlGrid); }

// Uses the strip's size hint rather than its current height, so the result doesn't depend on the
// layout having placed the strip yet.
void TfrmQMAQueryFrame::FrameResize() { pnlGrid->SetPanelSize(QMAGridHeight(height(), pnlTop->sizeHint().height())); }

void TfrmQMAQueryFrame::resizeEvent(QResizeEvent* AEvent) {
    TfrmQMABaseFrame::resizeEvent(AEvent);
    core::Guarded(this, [this] { FrameResize(); });
}

bool TfrmQMAQueryFrame::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AWatched == dtpAnalysisDate) {
        if (AEvent->type() == QEvent::FocusIn && OnEditEnter)
            core::Guarded(this, [this] { OnEditEnter(*this); });
        else if (AEvent->type() == QEvent::FocusOut && OnEditExit)
            core::Guarded(this, [this] { OnEditExit(*this); });
    }
    // The focus events are only observed, never swallowed: the picker still gets them unless the
    // base class filters them out.
    return TfrmQMABaseFrame::eventFilter(AWatched, AEvent);
}

// The base takes a copy first and the map frame gets the moved original. Swapping the two calls
// would hand the base a moved-from handler. The setters below follow the same order.
void TfrmQMAQueryFrame::SetOnEditEnter(TNotify AValue) {
    TfrmQMABaseFrame::SetOnEditEnter(AValue);
    FMapFrame->SetOnEditEnter(std::move(AValue));
}

void TfrmQMAQueryFrame::SetOnEditExit(TNotify AValue) {
    TfrmQMABaseFrame::SetOnEditExit(AValue);
    FMapFrame->SetOnEditExit(std::move(AValue));
}

// Both must be set: the grid's double click uses this frame's handler, while the map frame is
// given its own copy.
void TfrmQMAQueryFrame::SetOnZelmCodeDblClick(TCodeEvent AValue) {
    TfrmQMABaseFrame::SetOnZelmCodeDblClick(AValue);
    FMapFrame->SetOnZelmCodeDblClick(std::move(AValue));
}

void TfrmQMAQueryFrame::SetOnZelmCodeChanged(TCodeEvent AValue) {
    TfrmQMABaseFrame::SetOnZelmCodeChanged(AValue);
    FMapFrame->SetOnZelmCodeChanged(std::move(AValue));
}

}  // namespace bond::analytics::ui
