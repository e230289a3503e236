/*
 * Lets the user pick the scale of indicator values and shift whole indicators up or down, writing
 * straight into the frame's query, grid and graph tree. SetMainFrame must come first, as the work
 * methods return at once without a frame. A list entry stands for a block of GroupSize consecutive
 * query rows, so entry numbers and row numbers are converted by that factor throughout. A
 * selection change rebuilds the radio buttons, a button click goes to ChooseUnit, and Up and Down
 * go to MoveSelected. FFilling mutes the selection handler while code itself changes the list.
 */
#include "timeseries/ui/ZrTimeSeriesChgUnit.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "core/format/UILanguage.h"
#include "core/format/ZrFormat.h"
#include "core/ui/ZrQtBoundary.h"
#include "screener/broker/PelmoReport.h"
#include "timeseries/core/ZrTimeSeriesChartAdapter.h"
#include "timeseries/core/ZrTimeSeriesGrid.h"
#include "timeseries/core/uZrTimeSeriesCommon.h"
#include "timeseries/ui/ZrTimeSeriesFrame.h"
#include "timeseries/ui/ZrTimeSeriesGridView.h"

namespace timeseries {

namespace {

// Days, counts and percentages keep their unit.
bool canScaleUnit(const std::string& AUnit) {
    static const std::string fixed = "天,次,%,day,time";
    // An empty text is found at position 0 of any string, so the extra empty() test is what lets
    // an indicator without a unit be scaled.
    return fixed.find(AUnit) == std::string::npos || AUnit.empty();
}

}  // namespace

// Builds the widgets and wires them up; the list and the unit buttons stay empty until
// SetMainFrame supplies a frame. Qt parents own the widgets, so no destructor has to free them.
TfrmTimeSeriesChgUnit::TfrmTimeSeriesChgUnit(QWidget* AParent) : QDialog(AParent) {
    setObjectName(QStringLiteral("frmTimeSeriesChgUnit"));
    setWindowTitle(QString::fromStdString(PickByLanguage("修改单位", "Change unit")));
    FList = new QListWidget(this);
    FList->setObjectName(QStringLiteral("RzListBoxSelFields"));
    FList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FUnits = new QGroupBox(QString::fromStdString(PickByLanguage("单位", "Unit")), this);
    FUnits->setObjectName(QStringLiteral("rgUnitGrid"));
    FUnitLayout = new QVBoxLayout(FUnits);
    // The group gives the buttons their ids, which are the unit codes, and keeps one checked at a
    // time; the layout above merely places them.
    FUnitGroup = new QButtonGroup(this);
    FUp = new QPushButton(QStringLiteral("Up"), this);
    FUp->setObjectName(QStringLiteral("btnUp"));
    FDown = new QPushButton(QStringLiteral("Down"), this);
    FDown->setObjectName(QStringLiteral("btnDown"));
    auto* all = new QPushButton(QString::fromStdString(PickByLanguage("全选", "Select All")), this);
    auto* ok = new QPushButton(QString::fromStdString(PickByLanguage("确定(&O)", "&OK")), this);
    auto* cancel = new QPushButton(QString::fromStdString(PickByLanguage("取消(&C)", "&Cancel")), this);
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(FList, 1);
    auto* moves = new QHBoxLayout;
    moves->addWidget(FUp);
    moves->addWidget(FDown);
    moves->addWidget(all);
    left->addLayout(moves);
    auto* right = new QVBoxLayout;
    right->addWidget(FUnits, 1);
    right->addWidget(ok);
    right->addWidget(cancel);
    layout->addLayout(left, 1);
    layout->addLayout(right);
    connect(FList, &QListWidget::itemSelectionChanged, this,
            [this] { core::Guarded(this, [&] { SelectionChanged(); }); });
    // idClicked comes from clicks and not from setChecked, so RebuildChoices can mark the current
    // unit without applying it again.
    connect(FUnitGroup, &QButtonGroup::idClicked, this,
            [this](int ACode) { core::Guarded(this, [&] { ChooseUnit(ACode); }); });
    connect(FUp, &QPushButton::clicked, this, [this] { core::Guarded(this, [&] { MoveSelected(-1); }); });
    connect(FDown, &QPushButton::clicked, this, [this] { core::Guarded(this, [&] { MoveSelected(1); }); });
    connect(all, &QPushButton::clicked, this, [this] { FList->selectAll(); });
    // Both buttons merely close the dialog here: units and moves have already been written to the
    // query when they were made.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(420, 300);
}

// An indicator takes one row of its own plus one for each analysis method. With 2 methods the size
// is 3, and entry 2 covers rows 6 to 8. Without a frame the answer is 1, which keeps the index
// arithmetic usable.
int TfrmTimeSeriesChgUnit::GroupSize() const { return FFrame ? FFrame->QueryContext().AnalysisMethodCount() + 1 : 1; }

// A null frame is ignored and an earlier one stays. The list gets one entry per original series,
// in query order, which is what makes entry i start at row i * GroupSize().
void TfrmTimeSeriesChgUnit::SetMainFrame(TframeTimeSeries* AFrame) {
    if (!AFrame)
        return;
    FFrame = AFrame;
    // Clearing the list may raise selection signals; the flag keeps SelectionChanged from working
    // on a half-filled list.
    FFilling = true;
    FList->clear();
    for (const auto& row : FFrame->QueryContext().IndicationList())
        if (row->SeriesType == TZrSeriesType::stOrig)
            FList->addItem(QString::fromStdString(FieldText(row->Name)));
    // The grid's selected row picks its indicator, else the first.
    const TZrTimeSeriesGrid& grid = FFrame->GridView()->grid();
    // Integer division takes any row of a block to its entry: with first data row 2, selected row
    // 7 and blocks of 3, (7 - 2) / 3 gives entry 1.
    const int entry = (grid.SelectedRow - grid.FirstDataRow()) / GroupSize();
    const int pick = grid.SelectedRow >= grid.FirstDataRow() && entry < FList->count() ? entry : 0;
    FFilling = false;
    if (FList->count() > 0) {
        FList->setCurrentRow(pick);
        FList->item(pick)->setSelected(true);
    }
    // An empty list raises no selection signal, so this direct call is what brings Up and Down up
    // to date in that case.
    SelectionChanged();
}

// The current entry supplies the unit to offer, while RebuildChoices checks the whole selection
// against it. The two can differ, since a row can be current in an extended selection without
// being selected.
void TfrmTimeSeriesChgUnit::SelectionChanged() {
    if (FFilling || !FFrame)
        return;
    const int i = FList->currentRow();
    if (i >= 0)
        RebuildChoices(i * GroupSize());
    UpdateButtons();
}

// Removes the old buttons first, then adds new ones only if all checks pass. Each early return
// therefore leaves the group empty, which means that no unit can be chosen for this selection.
void TfrmTimeSeriesChgUnit::RebuildChoices(int ARow) {
    // buttons() returns a list of its own, so taking buttons out of the group does not disturb the
    // loop. Deleting a button also takes it out of the layout.
    for (QAbstractButton* b : FUnitGroup->buttons()) {
        FUnitGroup->removeButton(b);
        delete b;
    }
    const auto& rows = FFrame->QueryContext().IndicationList();
    if (ARow < 0 || ARow >= static_cast<int>(rows.size()))
        return;
    const TZrSeriesItem& row = *rows[static_cast<std::size_t>(ARow)];
    const std::string cn = FieldText(row.FProps.cnUnit), en = FieldText(row.FProps.enUnit);
    // Every selected indicator in one unit, and a unit that scales.
    for (int i = 0; i < FList->count(); ++i) {
        if (!FList->item(i)->isSelected())
            continue;
        // The first row of each selected block speaks for the indicator. A block past the end of
        // the rows counts as a mismatch, and both language texts must agree.
        const std::size_t k = static_cast<std::size_t>(i * GroupSize());
        if (k >= rows.size() || FieldText(rows[k]->FProps.cnUnit) != cn || FieldText(rows[k]->FProps.enUnit) != en)
            return;
    }
    // The test uses the text of the language on screen, as the list of fixed units holds words of
    // both languages.
    if (!canScaleUnit(core::format::IsChineseUILanguage() ? cn : en))
        return;
    // Remembered for ChooseUnit, which uses the pair to tell rows in the indicator's own unit from
    // rows in another one.
    FcnEditUnit = cn;
    FenEditUnit = en;
    // The code doubles as button id and as the CoEfficient stored in a row, so the three must keep
    // the same numbering.
    for (int code = 0; code <= 5; ++code) {
        std::string caption = core::format::FormatFloat("0", GetUnitDivisor(static_cast<std::uint8_t>(code)));
        // The brackets are left out when the unit has no caption, and the divisor then stands
        // alone.
        if (const std::string unit = GetUnitCaption(static_cast<std::uint8_t>(code), cn, en); !unit.empty())
            caption += "(" + unit + ")";
        auto* b = new QRadioButton(QString::fromStdString(caption), FUnits);
        FUnitLayout->addWidget(b);
        FUnitGroup->addButton(b, code);
        b->setChecked(code == row.CoEfficient);
    }
}

// The captions come in the order the buttons were added, so the position in the result equals the
// unit code.
std::vector<std::string> TfrmTimeSeriesChgUnit::UnitChoices() const {
    std::vector<std::string> out;
    for (QAbstractButton* b : FUnitGroup->buttons())
        out.push_back(b->text().toStdString());
    return out;
}

// Walks every row of every selected block and stores the code where it applies. The grid is bound
// again once at the end, not per row.
void TfrmTimeSeriesChgUnit::ChooseUnit(int ACode) {
    if (!FFrame)
        return;
    TQueryContext& q = FFrame->QueryContext();
    auto& rows = q.MutableIndicationList();
    const int m = GroupSize();
    for (int i = 0; i < FList->count(); ++i) {
        if (!FList->item(i)->isSelected())
            continue;
        for (int n = 0; n < m; ++n) {
            // Entry 1 with blocks of 3 covers rows 3, 4 and 5; the bound check ends a block that
            // runs past the rows.
            const int j = i * m + n;
            if (j >= static_cast<int>(rows.size()))
                break;
            TZrSeriesItem& row = *rows[static_cast<std::size_t>(j)];
            // A row is passed over only when both texts differ; agreement in one language is
            // enough to scale it.
            if (FieldText(row.FProps.cnUnit) != FcnEditUnit && FieldText(row.FProps.enUnit) != FenEditUnit)
                continue;
            if (row.CoEfficient == ACode)
                continue;
            // Growth rates are ratios: no unit to scale.
            if (row.SeriesType == TZrSeriesType::stYOYGU || row.SeriesType == TZrSeriesType::stPOPGU ||
                row.SeriesType == TZrSeriesType::stFBRGU)
                continue;
            // Has to be stored before the node text is made, because GetGraphTreeNodeText derives
            // the unit caption from it.
            row.CoEfficient = static_cast<std::uint8_t>(ACode);
            // Graph nodes stand in row order, so j serves both. The tree may not be filled yet,
            // and then neither text nor chart needs a change.
            if (QTreeWidgetItem* node = FFrame->GraphTree()->topLevelItem(j)) {
                // Setting the text raises itemChanged in the frame, which finds the check mark and
                // its own list in agreement and just repaints the chart.
                node->setText(0, QString::fromStdString(FFrame->GetGraphTreeNodeText(&row)));
                FFrame->ChartAdapter()->ChangeOneSeriesUnit(j);
            }
        }
    }
    FFrame->GridView()->Rebind();
    q.isChanged = true;
}

// Takes one row out and puts it back at ATo, so the rows between shift by one. Places outside the
// list change nothing. Query rows, answer values and graph nodes share one index and must all be
// moved, or figures would show under the wrong indicator.
void TfrmTimeSeriesChgUnit::MoveRow(int AFrom, int ATo) {
    auto& rows = FFrame->QueryContext().MutableIndicationList();
    const int count = static_cast<int>(rows.size());
    if (AFrom < 0 || AFrom >= count || ATo < 0 || ATo >= count)
        return;
    // Moving place 0 to place 2 turns A, B, C, D into B, C, A, D. The value is moved rather than
    // copied, and the lambda is generic because rows and column values have different types.
    const auto move = [AFrom, ATo](auto& AList) {
        auto value = std::move(AList[static_cast<std::size_t>(AFrom)]);
        AList.erase(AList.begin() + AFrom);
        AList.insert(AList.begin() + ATo, std::move(value));
    };
    move(rows);
    // Every answer column that holds both places moves its value the same way.
    if (screener::broker::TPelmoReport* report = FFrame->GridView()->grid().Report())
        for (const auto& column : report->Columns)
            if (static_cast<int>(column->DataValues.size()) > std::max(AFrom, ATo))
                move(column->DataValues);
    FFrame->MoveGraphTreeNode(AFrom, ATo);
}

// Does nothing if a selected entry already stands at the edge it would cross, so a multiple
// selection moves as a whole or not at all.
void TfrmTimeSeriesChgUnit::MoveSelected(int ADelta) {
    if (!FFrame)
        return;
    const int n = FList->count();
    if (n < 2 || (ADelta < 0 && FList->item(0)->isSelected()) || (ADelta > 0 && FList->item(n - 1)->isSelected()))
        return;
    const int m = GroupSize();
    // Taking an entry out changes the selection, and SelectionChanged would otherwise run while
    // list and query rows are out of step.
    FFilling = true;
    // From the top when moving up, from the bottom when moving down, so no
    // selected entry passes another.
    for (int k = 0; k < n; ++k) {
        const int i = ADelta < 0 ? k : n - 1 - k;
        if (!FList->item(i)->isSelected())
            continue;
        const int to = i + ADelta;
        // takeItem hands the entry over and insertItem gives it back to the list; the selection is
        // lost on the way and has to be set again.
        QListWidgetItem* entry = FList->takeItem(i);
        FList->insertItem(to, entry);
        entry->setSelected(true);
        // Rows leave in an order that keeps the places of those still to move. Moving entry 2 up
        // with blocks of 3 runs 6 to 3, 7 to 4, 8 to 5; moving entry 1 down runs 5 to 8, 4 to 7, 3
        // to 6.
        for (int step = 0; step < m; ++step) {
            const int r = ADelta < 0 ? step : m - 1 - step;
            const int j = i * m + r;
            MoveRow(j, j + ADelta * m);
        }
    }
    FFilling = false;
    FFrame->QueryContext().isChanged = true;
    FFrame->GridView()->Rebind();
    // Needed here because the selection handler, which normally does this, was muted during the
    // move.
    UpdateButtons();
}

void TfrmTimeSeriesChgUnit::UpdateButtons() {
    const int n = FList->count();
    // The same edge rule as in MoveSelected. Testing n first matters: item(0) is null in an empty
    // list.
    FUp->setEnabled(n > 1 && !FList->item(0)->isSelected());
    FDown->setEnabled(n > 1 && !FList->item(n - 1)->isSelected());
}

}  // namespace timeseries
