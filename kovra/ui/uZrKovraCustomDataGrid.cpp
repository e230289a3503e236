/*
 * Shows one indicator's observations as a three-column Qt table and turns mouse, keyboard and
 * editor input into calls on FModel. Reads run from the view through TKovraCustomGridItems::data
 * to FModel; typed values go back through setData to SetEditText. The item model stores no rows
 * itself, so after FModel changes which rows it shows, or their order, Refill must reset it. Grid
 * rows are one higher than FModel's shown rows because row 0 holds the properties.
 */
#include "kovra/ui/uZrKovraCustomDataGrid.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>

#include "core/format/ZrFormat.h"
#include "core/ui/HeapDialog.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/ZrQtBoundary.h"
#include "kovra/core/ZrKovraDates.h"
#include "kovra/core/uZrKovraCustomCommon.h"
#include "kovra/ui/ZrKovraUi.h"
#include "kovra/ui/ufrmKovraCustomNewObsDlg.h"
#include "platform/text/Text.h"

namespace kovra {

namespace {

QString gridText(const char* ACn, const char* AEn) { return QString::fromUtf8(SelectTextByLanguage(ACn, AEn)); }

}  // namespace

// The grid's rows as Qt sees them: row 0 the properties, then the shown rows.
class TKovraCustomGridItems : public QAbstractTableModel {
public:
    explicit TKovraCustomGridItems(TZrKovraCustomDataGrid& AGrid) : QAbstractTableModel(&AGrid), FGrid(AGrid) {}

    // FModel changes its rows without telling Qt, so the reset makes the view ask for everything
    // again. It also clears the current cell, which is why callers set that only after Refill.
    void Reset() {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex& AParent) const override {
        // An empty grid still reports one row below the properties: DisplayCount 0 gives 2 rows, 5
        // gives 6.
        return AParent.isValid() ? 0 : 1 + std::max(1, FGrid.Model().DisplayCount());
    }
    int columnCount(const QModelIndex& AParent) const override { return AParent.isValid() ? 0 : 3; }

    Qt::ItemFlags flags(const QModelIndex& AIndex) const override {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // The DisplayCount test keeps the placeholder row of an empty grid from counting as
        // editable.
        if (AIndex.row() >= 1 && AIndex.column() == 2 && FGrid.Model().DisplayCount() > 0)
            f |= Qt::ItemIsEditable;
        return f;
    }

    QVariant data(const QModelIndex& AIndex, int ARole) const override {
        const TZrKovraCustomDataGridModel& m = FGrid.Model();
        const int row = AIndex.row(), col = AIndex.column();
        if (ARole == Qt::FontRole && (row == 0 || col < 2)) {
            QFont bold = FGrid.font();
            bold.setBold(true);
            return row == 0 && col == 2 ? QVariant() : QVariant(bold);
        }
        // The sort glyph on the column the rows are sorted by.
        if (ARole == Qt::DecorationRole && row == 0 && col == m.SortCol() && m.DisplayCount() > 0 &&
            m.SortType() != TZrKovraDataGridSortType::dgsNone)
            return FGrid.style()->standardIcon(m.SortType() == TZrKovraDataGridSortType::dgsDesc ? QStyle::SP_ArrowDown
                                                                                                 : QStyle::SP_ArrowUp);
        if (ARole == Qt::BackgroundRole && (row == 0 || col < 2))
            return QColor(Qt::lightGray);
        if (ARole == Qt::TextAlignmentRole) {
            if (row == 0)
                return int(col == 0 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
            return int(col == 2 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignCenter);
        }
        if (ARole != Qt::DisplayRole && ARole != Qt::EditRole)
            return {};
        if (row == 0)
            return headerText(col);
        // Catches the placeholder row, and keeps EditText and ShownRow from being asked for a row
        // past the end.
        if (m.DisplayCount() == 0 || row - 1 >= m.DisplayCount())
            return {};
        // The editor starts from the model's edit text, not from the display text, which is shaped
        // by the indicator's format and decimals.
        if (ARole == Qt::EditRole && col == 2)
            return QString::fromStdString(m.EditText(row - 1));
        const TZrKovraDisplayRow& r = m.ShownRow(row - 1);
        switch (col) {
            case 0:
                return QString::number(row);
            case 1:
                return QString::fromStdString(
                    FormatDateByFreq(m.Indicate ? m.Indicate->IndicateFreq() : TZrKovraFreqType::ftEveryday, r.Date));
            default:
                if (r.IsBlank || !m.Indicate)
                    return QString();
                return QString::fromStdString(
                    FormatNumberText(static_cast<TZrKovraDataFormatType>(m.Indicate->Props.DataFormat),
                                     m.Indicate->IndicateDecimals(), r.Value));
        }
    }

    bool setData(const QModelIndex& AIndex, const QVariant& AValue, int ARole) override {
        if (ARole != Qt::EditRole || AIndex.row() < 1 || AIndex.column() != 2 ||
            AIndex.row() - 1 >= FGrid.Model().DisplayCount())
            return false;
        // Text that yields no number ends here, before FModel is touched.
        const std::optional<std::string> typed = KovraTypedNumberText(AValue.toString(), &FGrid);
        if (!typed)
            return false;
        // Set only by the model's answer, so if SetEditText does not run to its end, no change is
        // signalled to the view.
        bool changed = false;
        core::Guarded(&FGrid, [&] { changed = FGrid.Model().SetEditText(AIndex.row() - 1, *typed); });
        if (changed)
            Q_EMIT dataChanged(AIndex, AIndex);
        return changed;
    }

private:
    QString headerText(int ACol) const {
        const TZrKovraCustomDataGridModel& m = FGrid.Model();
        if (ACol == 0)
            return gridText("序号", "SN");
        if (ACol == 1)
            // The name's label stands beside the three lines of country,
            // table and name.
            return QStringList{gridText("指标名称", "Description"),
                               QString(),
                               QString(),
                               gridText("频率", "Frequency"),
                               gridText("单位", "Units"),
                               gridText("指标ID", "Identifier"),
                               gridText("时间区间", "Sample"),
                               gridText("更新时间", "Update Time")}
                .join(QLatin1Char('\n'));
        const TZrKovraCustomIndicate* i = m.Indicate;
        if (!i)
            return {};
        const TZrKovraFreqType freq = i->IndicateFreq();
        const std::string sample =
            m.HasSample() ? FormatDateByFreq(freq, m.StartDate()) + ":" + FormatDateByFreq(freq, m.EndDate()) : "";
        return QStringList{QString::fromStdString(i->IndicateCountry()),
                           QString::fromStdString(m.TableName),
                           QString::fromStdString(i->IndicateName()),
                           QString::fromStdString(GetFrequencyName(freq)),
                           QString::fromStdString(i->IndicateUnit()),
                           QString::fromStdString(i->IndicateCode()),
                           QString::fromStdString(sample),
                           QString::fromStdString(FormatDateByFreq(TZrKovraFreqType::ftEveryday, i->Props.UpdateDate))}
            .join(QLatin1Char('\n'));
    }

    TZrKovraCustomDataGrid& FGrid;
};

TZrKovraCustomDataGrid::TZrKovraCustomDataGrid(QWidget* AParent) : QTableView(AParent) {
    setObjectName(QStringLiteral("TZrKovraCustomDataGrid"));
    FItems = new TKovraCustomGridItems(*this);
    setModel(FItems);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    // These triggers include a change of the current cell, so moving to a value cell with
    // setCurrentIndex also opens its editor.
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    // The handler is looked up at each call, so OnGridEditEvent may be set or replaced after
    // construction.
    FModel.OnGridEditEvent = [this] {
        if (OnGridEditEvent)
            OnGridEditEvent();
    };
    RunNewObsDialog = [](TfrmKovraCustomNewObsDlg& ADialog) {
        return core::ui::ExecWatched(&ADialog, true) == QDialog::Accepted;
    };
    InitGrid();
}

void TZrKovraCustomDataGrid::InitGrid() {
    FItems->Reset();
    adjustColumnSize();
    setEnabled(FModel.DisplayCount() > 0);
}

// Measures in bold because labels, numbers and dates are drawn bold. The value column takes what
// the other two leave, but at least 120: a viewport of 600 with columns of 60 and 110 gives 600 -
// 60 - 110 - 25 = 405.
void TZrKovraCustomDataGrid::adjustColumnSize() {
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    const int h = fm.height();
    verticalHeader()->setDefaultSectionSize(h + 6);
    setColumnWidth(0, fm.horizontalAdvance(QStringLiteral("1000000")));
    int widest = 0;
    for (const char* label : {"指标名称", "频率", "单位", "指标ID", "时间区间", "更新时间"})
        widest = std::max(widest, fm.horizontalAdvance(QString::fromUtf8(label)));
    setColumnWidth(1, std::max(widest, fm.horizontalAdvance(QStringLiteral("2000-12-31"))) + 24);
    setColumnWidth(2, std::max(120, viewport()->width() - columnWidth(0) - columnWidth(1) - 25));
    // Room for the eight lines that headerText joins; a line height of 16 gives 8 * 16 + 20 = 148.
    setRowHeight(0, 8 * h + 20);
}

// The closing step after FModel has changed its rows. The tall first row is set again after the
// reset, and a grid left without rows is disabled; column widths are not touched.
void TZrKovraCustomDataGrid::Refill() {
    FItems->Reset();
    setRowHeight(0, 8 * QFontMetrics(font()).height() + 20);
    setEnabled(FModel.DisplayCount() > 0);
    viewport()->update();
}

void TZrKovraCustomDataGrid::Bind() {
    FModel.Bind();
    adjustColumnSize();
    Refill();
}

void TZrKovraCustomDataGrid::SetIsShowBlank(bool AValue) {
    FModel.SetIsShowBlank(AValue);
    Refill();
}

void TZrKovraCustomDataGrid::DoSortColumn(int ACol, TZrKovraDataGridSortType ASortType) {
    FModel.DoSortColumn(ACol, ASortType);
    Refill();
}

void TZrKovraCustomDataGrid::DoDelete() {
    if (FModel.DisplayCount() == 0)
        return;
    // The properties row and a missing current cell (row -1) both give -1, so only an observation
    // can be deleted.
    const int row = ShownRowOf(currentIndex().row());
    if (row < 0)
        return;
    const bool blanked = FModel.DoDelete(row);
    if (!FModel.IsShowBlank()) {
        // Hidden blanks: the row goes.
        if (blanked) {
            FModel.SetIsShowBlank(false);
            Refill();
        }
        return;
    }
    Refill();
    // Moves to the row after the deleted one: shown row 3 is grid row 4, so row + 2 gives 5. On
    // the last of 10 rows, 9 + 2 = 11 is capped to 10.
    setCurrentIndex(FItems->index(std::min(row + 2, FModel.DisplayCount()), 2));
}

void TZrKovraCustomDataGrid::DoNewObs() {
    if (!FModel.Indicate)
        return;
    core::ui::HeapDialog<TfrmKovraCustomNewObsDlg> dialog(this);
    dialog->State = State;
    dialog->UserProfile = UserProfile;
    dialog->IsInit = FModel.HasSample();
    dialog->HighestFreqType = FModel.Indicate->IndicateFreq();
    const auto today = static_cast<std::uint16_t>(KovraToday());
    // Without observations both ends of the range start at today.
    dialog->ObsFrom = FModel.HasSample() ? FModel.StartDate() : today;
    dialog->ObsTo = FModel.HasSample() ? FModel.EndDate() : today;
    // The dialog is tested again after the run and before its answers are read, since it can be
    // destroyed while its own event loop runs.
    if (!RunNewObsDialog || !RunNewObsDialog(*dialog) || !dialog)
        return;
    const int goTo = FModel.Widen(dialog->NewObsTFType, dialog->NewObsTFLast, dialog->NewObsTFBefore,
                                  dialog->NewObsTFFrom, dialog->NewObsTFTo);
    Refill();
    // A negative answer from Widen names no row to go to; otherwise the + 1 steps over the
    // properties row.
    if (goTo >= 0)
        setCurrentIndex(FItems->index(goTo + 1, 2));
    setFocus();
}

void TZrKovraCustomDataGrid::mousePressEvent(QMouseEvent* AEvent) {
    const QModelIndex at = indexAt(AEvent->position().toPoint());
    // The base class does not see a press handled here, so it neither selects the header cell nor
    // starts an edit. Presses on column 0 or with other buttons take the usual way.
    if (AEvent->button() == Qt::LeftButton && at.isValid() && at.row() == 0 && at.column() >= 1 &&
        FModel.DisplayCount() > 0) {
        core::Guarded(this, [&] {
            FModel.HeaderClick(at.column());
            Refill();
        });
        AEvent->accept();
        return;
    }
    QTableView::mousePressEvent(AEvent);
}

void TZrKovraCustomDataGrid::keyPressEvent(QKeyEvent* AEvent) {
    // Enter goes one row down and to the value column, whatever column is current. On the last row
    // the key is swallowed without effect; while an editor is open the base class gets it.
    if ((AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter) && state() != EditingState) {
        const QModelIndex at = currentIndex();
        if (at.isValid() && at.row() + 1 < FItems->rowCount({}))
            setCurrentIndex(FItems->index(at.row() + 1, 2));
        return;
    }
    QTableView::keyPressEvent(AEvent);
}

}  // namespace kovra
