/*
 * Shows the series of a TZrKovraGridModel as a table view and turns clicks, keys and menu actions
 * into changes of that model. The view keeps no values of its own: a table class and a delegate,
 * both local here, ask the grid for each cell, so a change shows after a reset or a repaint. Code
 * that alters the series, their order or the layout goes through Bind, which has the model bind
 * again, lays the table out, picks a current cell and refreshes statistics and actions. Series
 * stand in columns from 2 in indication mode and in rows from 1 in dates mode.
 */
#include "kovra/ui/ZrKovraDataGrid.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSpinBox>
#include <QStyledItemDelegate>

#include "core/ui/HeapDialog.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/OutsideText.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraDates.h"
#include "kovra/ui/IKovraMainFrame.h"
#include "kovra/ui/ZrKovraChartWidget.h"
#include "kovra/ui/ZrKovraDataLocateDlg.h"
#include "kovra/ui/ZrKovraGraphDialogs.h"
#include "kovra/ui/ZrKovraUi.h"
#include "kovra/ui/uZrKovraExportDlg.h"
#include "kovra/ui/uZrKovraTimeframe.h"
#include "platform/text/Text.h"

namespace kovra {

namespace {

constexpr QRgb kGridFixedColour = 0xC0C0C0;

// The grid's cells as a table: fixed row 0 and columns 0 and 1 included,
// so the view's own headers stay hidden.
class TKovraGridTable : public QAbstractTableModel {
public:
    // AGrid is kept by reference and read on each call, so the table must not outlive the grid;
    // the grid passes itself as AParent too, which ties the two lifetimes.
    TKovraGridTable(TZrKovraDataGrid& AGrid, QObject* AParent) : QAbstractTableModel(AParent), FGrid(AGrid) {}
    // A valid parent has no rows: that is how Qt tells a flat table from a tree.
    int rowCount(const QModelIndex& AParent) const override { return AParent.isValid() ? 0 : FGrid.Model().RowCount(); }
    int columnCount(const QModelIndex& AParent) const override {
        return AParent.isValid() ? 0 : FGrid.Model().ColCount();
    }
    // Serves text only. Colours, fonts and alignment come from the delegate, so other roles get an
    // empty value. The editor starts from the model's edit text, which may differ from the text
    // shown.
    QVariant data(const QModelIndex& AIndex, int ARole) const override {
        if (ARole == Qt::DisplayRole)
            return QString::fromStdString(FGrid.CellText(AIndex.column(), AIndex.row()));
        if (ARole == Qt::EditRole)
            return QString::fromStdString(FGrid.Model().GetEditText(AIndex.column(), AIndex.row()));
        return {};
    }
    // Takes the text an editor commits. The steps run in order: turn the text into a number text,
    // make sure the model has a cell under edit, hand the text over. A false return at any step
    // comes before the reset and leaves the dirty flag alone.
    bool setData(const QModelIndex& AIndex, const QVariant& AValue, int ARole) override {
        if (ARole != Qt::EditRole)
            return false;
        const std::optional<std::string> typed = KovraTypedNumberText(AValue.toString(), &FGrid);
        if (!typed)
            return false;
        // While an observation is being added and the model already has its edit series, that
        // state is kept; otherwise the cell of AIndex is put under edit first, since SetEditText
        // takes no cell of its own.
        if (!FGrid.Model().EditSeries() || !FGrid.Model().IsAdding())
            FGrid.Model().EditCell(AIndex.column(), AIndex.row());
        if (!FGrid.Model().SetEditText(*typed))
            return false;
        // The reset makes the view read each cell it shows again. As any Qt model reset, it also
        // drops the view's current cell and selection.
        beginResetModel();
        endResetModel();
        if (FGrid.MainFrame != nullptr)
            FGrid.MainFrame->SetIsGraphDataDirty(true);
        return true;
    }
    // A cell opens for editing only if it belongs to a series and the model either allows that
    // cell or is adding an observation. The series and std outputs are needed for the call alone;
    // just its result counts here.
    Qt::ItemFlags flags(const QModelIndex& AIndex) const override {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        int series, std;
        if (FGrid.Model().CellSeries(AIndex.column(), AIndex.row(), series, std) &&
            (FGrid.Model().CanEditCell(AIndex.column(), AIndex.row()) || FGrid.Model().IsAdding()))
            f |= Qt::ItemIsEditable;
        return f;
    }
    // Announces a new shape or content to the view. The counts are read from the grid's model, so
    // that model must be up to date before this is called.
    void Reset() {
        beginResetModel();
        endResetModel();
    }

private:
    TZrKovraDataGrid& FGrid;
};

// Tells the grey caption cells from the value cells: row 0 in both modes, then columns 0 and 1 in
// indication mode but column 0 alone in dates mode. Cell (1, 3), column first, is thus fixed in
// the former and not in the latter.
bool isFixedCell(const TZrKovraGridModel& AModel, int ACol, int ARow) {
    if (ARow == 0)
        return true;
    return AModel.DisplayMode == TZrKovraDGDisplayMode::dmIndication ? ACol < 2 : ACol < 1;
}

// Paints every cell as the grid draws it: fixed cells bold on grey, values
// right-aligned, user values blue, brackets of lower frequencies.
class TKovraGridDelegate : public QStyledItemDelegate {
public:
    TKovraGridDelegate(TZrKovraDataGrid& AGrid, QObject* AParent) : QStyledItemDelegate(AParent), FGrid(AGrid) {}
    // Draws the whole cell itself and never calls the base paint, so whatever look a cell needs
    // has to be added here. The text comes from the grid's CellText, the same source the table's
    // display role uses.
    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override {
        const TZrKovraGridModel& m = FGrid.Model();
        const int col = AIndex.column(), row = AIndex.row();
        const QRect r = AOption.rect;
        const QString text = QString::fromStdString(FGrid.CellText(col, row));
        APainter->save();
        QFont font = AOption.font;
        if (isFixedCell(m, col, row)) {
            // Bold everywhere except the series captions of row 0 from column 2 on; these hold
            // longer text, which is wrapped from the top left instead of centred.
            font.setBold(row > 0 || col < 2);
            APainter->fillRect(r, QColor(kGridFixedColour));
            APainter->setFont(font);
            APainter->setPen(Qt::black);
            const int align = row == 0 && col >= 2 ? static_cast<int>(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap)
                                                   : static_cast<int>(Qt::AlignCenter);
            APainter->drawText(r.adjusted(2, 2, -2, -2), align, text);
            // This early way out needs its own restore to match the save above; without it the
            // painter's pen and font would leak into the next cell.
            APainter->restore();
            return;
        }
        TZrKovraDataGridAffix affix;
        // Fills the affix, which carries two things used below: the observation behind the cell
        // (null when there is none) and the cell's place in a bracket.
        m.CellValue(col, row, affix);
        const bool selected = AOption.state & QStyle::State_Selected;
        if (selected) {
            APainter->fillRect(r, AOption.palette.highlight());
            APainter->setPen(AOption.palette.highlightedText().color());
        } else {
            APainter->fillRect(r, Qt::white);
            // A selected cell keeps the highlight's text colour, so the blue of a user's value
            // shows only while the cell is not selected.
            APainter->setPen(affix.Data != nullptr && affix.Data->IsUserObs ? QColor(Qt::blue) : QColor(Qt::black));
        }
        APainter->setFont(font);
        APainter->drawText(r.adjusted(2, 0, -2, 0), Qt::AlignRight | Qt::AlignVCenter, text);
        if (m.DisplayMode == TZrKovraDGDisplayMode::dmIndication &&
            affix.DataSequence != TZrKovraDataSequence::dsNone) {
            APainter->setPen(QPen(Qt::black, 1));
            // The bracket's line runs 10 pixels in from the left edge and its arms are 10 pixels
            // long. In a cell with top 36 and height 18, mid is 45: dsTop draws from the bottom
            // edge up to 45 and then right, dsBottom from the top edge down to 45 and then right,
            // so that stacked cells join into one bracket.
            const int x = r.left() + 10, mid = r.top() + r.height() / 2;
            using DS = TZrKovraDataSequence;
            switch (affix.DataSequence) {
                case DS::dsTop:
                    APainter->drawLine(x, r.bottom(), x, mid);
                    APainter->drawLine(x, mid, x + 10, mid);
                    break;
                case DS::dsMiddle:
                    APainter->drawLine(x, r.top(), x, r.bottom());
                    break;
                case DS::dsBottom:
                    APainter->drawLine(x, r.top(), x, mid);
                    APainter->drawLine(x, mid, x + 10, mid);
                    break;
                // A cell that ends one bracket and begins the next: both halves of the line with a
                // single shared arm.
                case DS::dsTopBottom:
                    APainter->drawLine(x, r.bottom(), x, mid);
                    APainter->drawLine(x, mid, x + 10, mid);
                    APainter->drawLine(x, r.top(), x, mid);
                    break;
                default:
                    break;
            }
        }
        APainter->restore();
    }

private:
    TZrKovraDataGrid& FGrid;
};

}  // namespace

// Builds the table, the delegate, the actions and the menu, then names the actions and binds. The
// actions must exist before UpdateUILanguage and Bind, as both end up in UpdateActions, which
// touches them by number.
TZrKovraDataGrid::TZrKovraDataGrid(QWidget* AParent) : QTableView(AParent) {
    setObjectName(QStringLiteral("dgKovraData"));
    auto* table = new TKovraGridTable(*this, this);
    FTable = table;
    setModel(table);
    setItemDelegate(new TKovraGridDelegate(*this, this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(18);
    horizontalHeader()->setDefaultSectionSize(90);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setFont(QFont(QString::fromUtf8(SelectTextByLanguage("宋体", "Arial")), 9));
    // An action's number is its identity: the captions, the menu order, runAction and
    // UpdateActions all use the same index, so a new action has to be entered in each of them. The
    // lambda copies i, as the loop variable is gone when the action fires.
    for (int i = 0; i < kActionCount; ++i) {
        auto* action = new QAction(this);
        action->setObjectName(QStringLiteral("actKovraGrid%1").arg(i));
        connect(action, &QAction::triggered, this, [this, i] { runAction(i); });
        FActions[static_cast<std::size_t>(i)] = action;
    }
    FActions[10]->setCheckable(true);
    FActions[16]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    // The shortcut works while the focus is in the grid or in a child of it, such as an open cell
    // editor.
    FActions[16]->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // An action's shortcut is only live on a widget that holds the action; being in the popup menu
    // alone would not bind it to the grid.
    addActions({FActions[16]});
    FPopup = new QMenu(this);
    FPopup->setObjectName(QStringLiteral("pmKovraGrid"));
    // The order of the menu by action number; -1 stands for a separator.
    for (int i : {2, 11, 15, -1, 0, 14, -1, 13, 3, 10, -1, 9, 1, 12, -1, 4, 6, 5, 7, -1, 8, 16}) {
        if (i < 0)
            FPopup->addSeparator();
        else
            FPopup->addAction(FActions[static_cast<std::size_t>(i)]);
    }
    // Runs a dialog modally; a run that ends without a result counts as rejected. Being a
    // replaceable function, it lets a host answer the format dialogs in another way.
    ExecDialog = [](QDialog& ADialog) { return core::ui::ExecWatched(&ADialog, true).value_or(QDialog::Rejected); };
    UpdateUILanguage();
    Bind(true);
}

// The table, the delegate, the actions and the menu have the grid as their Qt parent, so they are
// deleted with it.
TZrKovraDataGrid::~TZrKovraDataGrid() = default;

// Resets the table and sets the sizes for the display mode. The reset has to come first: the
// headers learn the new number of rows and columns from it, and sizes can only be set on sections
// they know. The current cell is lost, so callers that need one set it again afterwards.
void TZrKovraDataGrid::relayout() {
    static_cast<TKovraGridTable*>(FTable)->Reset();
    const bool dates = FModel.DisplayMode == TZrKovraDGDisplayMode::dmDates;
    if (dates) {
        setRowHeight(0, 18);
        setColumnWidth(0, 50);
        setColumnWidth(1, 120);
    } else {
        // In indication mode row 0 carries the series captions of several lines and is tall; with
        // no series it shrinks to a plain row.
        setRowHeight(0, FModel.SeriesList.empty() ? 18 : 119);
        setColumnWidth(0, 50);
        setColumnWidth(1, 90);
        for (int c = 2; c < FModel.ColCount(); ++c)
            setColumnWidth(c, SeriesColumnWidth(c));
    }
}

// Brings the grid in line with the model. AIsNeedBuild goes on to the model's Bind: callers here
// pass true after the series list or the timeframe changed, and false when only the order, the
// mode or the hiding of rows did.
void TZrKovraDataGrid::Bind(bool AIsNeedBuild) {
    FModel.Bind(AIsNeedBuild);
    // Forgets whose statistics are shown, so that they are worked out again even if the same
    // series ends up current.
    FStatSeries = nullptr;
    relayout();
    const int row = 1;
    const int col = FModel.DisplayMode == TZrKovraDGDisplayMode::dmIndication ? 2 : FModel.FirstDateColumn();
    // The first value cell becomes current. An empty model has no such cell, and the view then
    // stays without one.
    if (FModel.RowCount() > row && FModel.ColCount() > col)
        setCurrentIndex(FTable->index(row, col));
    // Needed besides currentChanged, which does not fire when no cell was set: the call then
    // clears the old statistics.
    refreshStatistics();
    if (FPopup != nullptr)
        UpdateActions();
}

// Text of a cell for drawing, measuring and display. Captions of row 0 from column 2 on are asked
// for with all title elements; other cells pass null for the title option.
std::string TZrKovraDataGrid::CellText(int ACol, int ARow) const {
    static const TExportTitleOption3 kShownTitle = [] {
        TExportTitleOption3 o{};
        o.AllTitleElements = true;
        return o;
    }();
    return FModel.GridStringValue(ACol, ARow, ARow == 0 && ACol >= 2 ? &kShownTitle : nullptr);
}

// Finds the series of the current cell, by column in indication mode and by row in dates mode:
// column 3 gives index 1, row 3 gives index 2. Null on caption cells, beyond the last series, or
// with no current cell.
TZrKovraWorkfileSeries* TZrKovraDataGrid::CurrentSeries() const {
    const QModelIndex at = currentIndex();
    const int index = FModel.DisplayMode == TZrKovraDGDisplayMode::dmIndication ? at.column() - 2 : at.row() - 1;
    if (!at.isValid() || index < 0 || index >= static_cast<int>(FModel.SeriesList.size()))
        return nullptr;
    return FModel.SeriesList[static_cast<std::size_t>(index)];
}

void TZrKovraDataGrid::Transpose() {
    if (FModel.DisplayMode == TZrKovraDGDisplayMode::dmDates) {
        FModel.DisplayMode = TZrKovraDGDisplayMode::dmIndication;
    } else {
        FModel.DisplayMode = TZrKovraDGDisplayMode::dmDates;
        // Turning to dates switches the properties on each time, even if the user hid them before;
        // turning back leaves the flag as it is.
        FModel.ReserveSeriesInfo = true;
    }
    Bind(false);
}

void TZrKovraDataGrid::ToggleHideBlank() {
    FModel.IsHideBlank = !FModel.IsHideBlank;
    Bind(false);
}

// The model answers with the cell of the new observation. The layout is redone before the index is
// made, as the cell may lie in a row or column the view does not know yet; then the editor opens
// there, and its commit arrives in the table's setData.
bool TZrKovraDataGrid::NewObservation() {
    int col = 0, row = 0;
    if (!FModel.NewObservation(CurrentSeries(), col, row))
        return false;
    relayout();
    const QModelIndex at = FTable->index(row, col);
    setCurrentIndex(at);
    edit(at);
    return true;
}

// The position is read before the layout is redone, because the reset clears the current index.
// Setting it again also brings the statistics up to date through currentChanged, FStatSeries
// having been cleared. An index outside the smaller table is invalid and leaves no current cell.
bool TZrKovraDataGrid::DeleteCell() {
    const QModelIndex at = currentIndex();
    if (!FModel.DeleteCell(at.column(), at.row()))
        return false;
    FStatSeries = nullptr;
    relayout();
    setCurrentIndex(FTable->index(at.row(), at.column()));
    return true;
}

// The table keeps its shape here, so a repaint is enough. The current cell does not move and
// currentChanged will not fire, hence the direct call for the statistics after clearing
// FStatSeries.
bool TZrKovraDataGrid::RestoreData() {
    const QModelIndex at = currentIndex();
    if (!FModel.RestoreData(at.column(), at.row()))
        return false;
    FStatSeries = nullptr;
    viewport()->update();
    refreshStatistics();
    return true;
}

// Edits the model's State in a dialog. The main frame's highest-frequency series, if there is one,
// gives the frequency handed to BindTimeFrameValue; null tells it there is none. AfterSetTimeframe
// runs last, so it finds the grid already bound to the new range.
void TZrKovraDataGrid::ShowTimeframe() {
    core::ui::HeapDialog<TfrmKovraTimeframe> dialog(this);
    dialog->State = FModel.State;
    if (MainFrame != nullptr)
        dialog->UserProfile = MainFrame->UserProfile();
    TZrKovraFreqType workFile{};
    TZrKovraWorkfileSeries* highest = MainFrame != nullptr ? MainFrame->HighestFrequencySeries() : nullptr;
    if (highest != nullptr)
        workFile = KovraFreqOf(highest->SeriesInfo().Props.TimeFrequency);
    BindTimeFrameValue(*this, *dialog->Frame(), highest != nullptr ? &workFile : nullptr);
    if (dialog.Run() != QDialog::Accepted)
        return;
    TimeFrameChanged();
    if (AfterSetTimeframe)
        AfterSetTimeframe();
}

void TZrKovraDataGrid::TimeFrameChanged() {
    Bind(true);
    if (MainFrame != nullptr)
        MainFrame->SetIsGraphDataDirty(true);
}

// Width for a series column, by the values or by the caption. Both ways have a floor: 50 + 15 = 65
// for values, which is also the width with no visible dates, and 120 + 5 = 125 for captions, which
// is also the width of a column that has no series.
int TZrKovraDataGrid::SeriesColumnWidth(int ACol) const {
    const int index = ACol - 2;
    if (index < 0 || index >= static_cast<int>(FModel.SeriesList.size()))
        return 125;
    const QFontMetrics metrics(font());
    const auto width = [&](const std::string& AText) {
        return metrics.horizontalAdvance(QString::fromStdString(AText));
    };
    if (FitColumnWidthMode == TZrKovraFitColumnWidthMode::fmFitValue) {
        if (FModel.VisibleDateCount() == 0)
            return 65;
        int widest = 50;
        // Measures the text of each row below the caption, so the cost grows with the number of
        // rows for every series column.
        for (int r = 1; r < FModel.RowCount(); ++r)
            widest = std::max(widest, width(CellText(ACol, r)));
        return widest + 15;
    }
    TZrKovraWorkfileSeries& s = *FModel.SeriesList[static_cast<std::size_t>(index)];
    const TKovraTreeNodeProps4& p = s.SeriesInfo().Props;
    const TZrKovraFreqType f = KovraFreqOf(p.TimeFrequency);
    // The widest caption line may be the date range, so a sample is built from the begin and end
    // dates in the series' own frequency.
    const std::string sample = FormatDateByFreq(f, p.BeginDate) + ":" + FormatDateByFreq(f, p.EndDate);
    // The series' text fields are stored in code page 936 and have to be converted before they are
    // measured as UTF-8.
    const auto field = [](std::string_view ACp936) { return platform::text::cp936ToUtf8(ACp936); };
    return std::max({120, width(field(FieldText(s.SeriesInfo().TableName))),
                     width(field(FieldText(s.SeriesInfo().Description))), width(sample)}) +
           5;
}

// Only indication mode has series columns to fit. The widths are set in place without a reset, so
// the current cell and the selection stay.
void TZrKovraDataGrid::ToggleColumnWidth() {
    if (FModel.DisplayMode != TZrKovraDGDisplayMode::dmIndication)
        return;
    FitColumnWidthMode = FitColumnWidthMode == TZrKovraFitColumnWidthMode::fmFitDesc
                             ? TZrKovraFitColumnWidthMode::fmFitValue
                             : TZrKovraFitColumnWidthMode::fmFitDesc;
    for (int c = 2; c < FModel.ColCount(); ++c)
        setColumnWidth(c, SeriesColumnWidth(c));
    UpdateActions();
}

// Works on the current series, or on the first one when the current cell belongs to none; with no
// series nothing opens.
void TZrKovraDataGrid::ShowDataFormat() {
    TZrKovraWorkfileSeries* series = CurrentSeries();
    if (series == nullptr && !FModel.SeriesList.empty())
        series = FModel.SeriesList.front();
    if (series == nullptr)
        return;
    core::ui::HeapDialog<TfrmKovraDataFormat> dialog(this);
    const TKovraTreeNodeProps4& props = series->SeriesInfo().Props;
    // Stored values above 2 are shown as 2, the highest type the list offers: a stored 5 selects
    // the same row as a 2.
    dialog->DataFormat = static_cast<TZrKovraDataFormatType>(std::min<int>(props.DataFormat, 2));
    dialog->Decimals = props.Decimals;
    // The dialog handle is tested again after the modal run, before its controls are read.
    if (ExecDialog(*dialog) != QDialog::Accepted || !dialog)
        return;
    const int type = dialog->LBType->currentRow();
    const auto apply = [&](TZrKovraWorkfileSeries& ASeries) {
        TKovraTreeNodeProps4& p = ASeries.SeriesInfo().Props;
        // Row 0 is general, row 2 scientific, and anything else fixed, including the -1 of a list
        // with no row selected. General stores 0 decimals whatever the spin box says.
        p.DataFormat = static_cast<std::uint8_t>(type == 0   ? TZrKovraDataFormatType::dftGeneral
                                                 : type == 2 ? TZrKovraDataFormatType::dftScientific
                                                             : TZrKovraDataFormatType::dftFixed);
        p.Decimals = static_cast<std::uint8_t>(type == 0 ? 0 : dialog->SEDecimals->value());
    };
    if (dialog->CBUFA->isChecked())
        for (TZrKovraWorkfileSeries* s : FModel.SeriesList)
            apply(*s);
    else
        apply(*series);
    relayout();
    viewport()->update();
}

// Borrows the graph's date dialog for the format list alone: the frequency is locked to the
// model's highest one and the graph's own options are hidden. adjustSize follows the hiding so
// that the window shrinks to what is left.
void TZrKovraDataGrid::ShowDateFormat() {
    core::ui::HeapDialog<TfrmKovraGraphDate> dialog(this);
    dialog->OnFormShow = [this](TfrmKovraGraphDate& ADialog) {
        ADialog.FrequencyComboBox->SetSelectType(FreqTypeToChartFreq(FModel.HighestFrequency()));
        ADialog.FrequencyComboBox->setEnabled(false);
        ADialog.LBDFormats->setCurrentRow(FModel.DateFormatIndex);
        for (QWidget* w : {static_cast<QWidget*>(ADialog.CBTwoLine), static_cast<QWidget*>(ADialog.CBBetween),
                           static_cast<QWidget*>(ADialog.CBPad), static_cast<QWidget*>(ADialog.CBUFNG),
                           static_cast<QWidget*>(ADialog.CBHor)})
            w->hide();
        ADialog.adjustSize();
    };
    if (ExecDialog(*dialog) != QDialog::Accepted || !dialog)
        return;
    // With no row selected the list answers -1, and the format in use is kept.
    if (const int row = dialog->LBDFormats->currentRow(); row >= 0)
        FModel.DateFormatIndex = row;
    relayout();
    viewport()->update();
}

// Page 0 of the main frame exports the grid's data, and needs at least one series; any other page
// exports the graph.
void TZrKovraDataGrid::ShowExport() {
    if (MainFrame == nullptr)
        return;
    if (MainFrame->DataGraphPageIndex() != 0) {
        core::ui::ExecWatched(new TfrmKovraGraphExpDlg(*MainFrame, this));
    } else if (!FModel.SeriesList.empty()) {
        core::ui::ExecWatched(new TfrmKovraExportDlg(FModel, *MainFrame, this));
    }
}

// Copies the rectangle around the selected cells, with a source caption after it. With no cell
// selected but series picked, the rectangle stays at its default and the model decides from there.
// With a main frame, true means that the copy was sent on, not that the clipboard has been filled.
bool TZrKovraDataGrid::CopySelected() {
    TKovraCellRect rect;
    const QModelIndexList cells = selectedIndexes();
    if (cells.isEmpty() && FModel.SelectedSeriesList.empty())
        return false;
    if (!cells.isEmpty()) {
        // Starts from the first cell and grows to hold them all: cells (2, 3) and (4, 5), column
        // first, give Left 2, Top 3, Right 4, Bottom 5, so cells between them are covered even if
        // not selected.
        rect = {cells.front().column(), cells.front().row(), cells.front().column(), cells.front().row()};
        for (const QModelIndex& c : cells) {
            rect.Left = std::min(rect.Left, c.column());
            rect.Right = std::max(rect.Right, c.column());
            rect.Top = std::min(rect.Top, c.row());
            rect.Bottom = std::max(rect.Bottom, c.row());
        }
    }
    bool chinaBond = false;
    // One series from that source is enough to change the caption, even if it lies outside the
    // copied cells.
    for (TZrKovraWorkfileSeries* s : FModel.SeriesList)
        chinaBond = chinaBond || IsChinaBondSource(FieldText(s->SeriesInfo().Props.Source));
    const std::string text = FModel.CopyText(rect) + (chinaBond ? GetSourceCaptionChinaBond() : GetSourceCaption());
    if (MainFrame == nullptr) {
        QApplication::clipboard()->setText(QString::fromStdString(text));
        return true;
    }
    // The text goes on the clipboard once the data service accepts the export.
    MainFrame->SendExportInfo(FModel.SeriesList, [text](int ACode) {
        if (ACode == 1)
            QApplication::clipboard()->setText(QString::fromStdString(text));
    });
    return true;
}

// With no current cell the index is (-1, -1), so the search begins at column 0 of row 0. When
// nothing is found the current cell stays where it was.
bool TZrKovraDataGrid::LocateNext(double AValue) {
    const QModelIndex at = currentIndex();
    int col = 0, row = 0;
    // The search goes on after the current cell.
    if (!FModel.Locate(AValue, at.column() + 1, std::max(at.row(), 0), col, row))
        return false;
    setCurrentIndex(FTable->index(row, col));
    return true;
}

void TZrKovraDataGrid::UpdateUILanguage() {
    // Chinese and English captions in the order of the action numbers; the row's position is the
    // only link between a text and its action.
    static const char* const kCaptions[kActionCount][2] = {
        {"设置日期", "Timeframe"},
        {"数据导出", "Export..."},
        {"旋转", "Transpose"},
        {"数据格式", "Data &Format"},
        {"新观察点", "New &Observation"},
        {"删除单元格", "&Delete Cell..."},
        {"编辑单元格", "&Edit Cell..."},
        {"数据还原", "&Restore Data..."},
        {"删除列", "D&elete Column..."},
        {"查看图形", "&View Graph..."},
        {"数据统计", "Statistics"},
        {"隐藏空行", "Hide Blank"},
        {"复制选中", "Copy Selected..."},
        {"收缩列宽", "Collapse Column Width..."},
        {"日期格式", "Date Format"},
        {"显示属性", "Show Properties"},
        {"数据定位", "Locate Data"},
    };
    for (int i = 0; i < kActionCount; ++i) {
        const QString text = QString::fromUtf8(SelectTextByLanguage(kCaptions[i][0], kCaptions[i][1]));
        FActions[static_cast<std::size_t>(i)]->setText(text);
        if (i <= 11)
            FActions[static_cast<std::size_t>(i)]->setToolTip(core::ui::PlainToolTip(text));
    }
    // Must come after the loop: the captions of actions 8, 11, 13 and 15 depend on the state, and
    // UpdateActions replaces the plain ones just set.
    UpdateActions();
}

// Sets what each action offers from the model, the current cell and the cell last right-clicked.
// It computes everything afresh, so it can be called after any change, in any order.
void TZrKovraDataGrid::UpdateActions() {
    const bool data = FModel.CheckHasData();
    const bool dates = FModel.DisplayMode == TZrKovraDGDisplayMode::dmDates;
    const auto text = [](const char* cn, const char* en) { return QString::fromUtf8(SelectTextByLanguage(cn, en)); };
    for (int i : {2, 3, 4, 5, 7, 9, 10, 11, 14, 16})
        FActions[static_cast<std::size_t>(i)]->setEnabled(data);
    FActions[0]->setEnabled(true);
    FActions[1]->setEnabled(data);
    FActions[12]->setEnabled(data);
    FActions[13]->setEnabled(data && !dates);
    const QModelIndex at = currentIndex();
    FActions[6]->setEnabled(at.isValid() && FModel.CanEditCell(at.column(), at.row()));
    // Deletion refers to the cell the menu was opened on, not to the current one. A menu opened
    // outside the cells has -1 for both and leaves the action disabled.
    FActions[8]->setEnabled(dates ? FMenuRow > 0 : FMenuCol > 1);
    FActions[8]->setText(dates ? text("删除行", "D&elete Row...") : text("删除列", "D&elete Column..."));
    // A click on a checkable action flips its mark by itself; this puts the mark back to the real
    // state.
    FActions[10]->setChecked(StatisticsShown);
    FActions[11]->setText(FModel.IsHideBlank ? text("显示空行", "Show Blank") : text("隐藏空行", "Hide Blank"));
    FActions[13]->setText(FitColumnWidthMode == TZrKovraFitColumnWidthMode::fmFitDesc
                              ? text("收缩列宽", "Collapse Column Width...")
                              : text("舒展列宽", "Expand Column Width..."));
    FActions[15]->setText(FModel.ReserveSeriesInfo ? text("隐藏属性", "Hide Properties")
                                                   : text("显示属性", "Show Properties"));
    FActions[15]->setVisible(dates);
}

// Takes series out of the list. Picked series go before the cell given: if there are any, ACol and
// ARow are ignored. The list holds plain pointers, so erasing frees no series.
void TZrKovraDataGrid::deleteSeriesAt(int ACol, int ARow) {
    const int index = FModel.DisplayMode == TZrKovraDGDisplayMode::dmIndication ? ACol - 2 : ARow - 1;
    auto& list = FModel.SeriesList;
    if (!FModel.SelectedSeriesList.empty()) {
        for (TZrKovraWorkfileSeries* s : FModel.SelectedSeriesList)
            std::erase(list, s);
    } else if (index >= 0 && index < static_cast<int>(list.size())) {
        list.erase(list.begin() + index);
    } else {
        return;
    }
    Bind(true);
}

// Carries out an action by number. Actions 0 and 1 need the main frame and otherwise go to the
// host; 9 and 10 have no case of their own and go to the host through the default.
void TZrKovraDataGrid::runAction(int AIndex) {
    const QModelIndex at = currentIndex();
    switch (AIndex) {
        case 2:
            Transpose();
            break;
        case 4:
            NewObservation();
            break;
        case 5:
            DeleteCell();
            break;
        case 6:
            // The editor opens only once the model has accepted the cell for editing.
            if (FModel.EditCell(at.column(), at.row()))
                edit(at);
            break;
        case 7:
            RestoreData();
            break;
        case 8:
            deleteSeriesAt(FMenuCol, FMenuRow);
            break;
        case 11:
            ToggleHideBlank();
            break;
        case 12:
            CopySelected();
            break;
        case 0:
            if (MainFrame != nullptr)
                ShowTimeframe();
            else if (OnHostAction)
                OnHostAction(AIndex);
            break;
        case 1:
            if (MainFrame != nullptr)
                ShowExport();
            else if (OnHostAction)
                OnHostAction(AIndex);
            break;
        case 3:
            ShowDataFormat();
            break;
        case 13:
            ToggleColumnWidth();
            break;
        case 14:
            ShowDateFormat();
            break;
        case 16:
            LocateDialog()->show();
            LocateDialog()->raise();
            break;
        case 15:
            FModel.ReserveSeriesInfo = !FModel.ReserveSeriesInfo;
            Bind(false);
            break;
        default:
            if (OnHostAction)
                OnHostAction(AIndex);
            break;
    }
    // An action may have changed the mode, the data or a flag, so the texts and enabled states are
    // renewed after each one.
    UpdateActions();
}

// Remembers the cell under the pointer before UpdateActions runs, since the delete action depends
// on it; runAction later deletes by the same position.
void TZrKovraDataGrid::contextMenuEvent(QContextMenuEvent* AEvent) {
    const QModelIndex at = indexAt(AEvent->pos());
    FMenuCol = at.isValid() ? at.column() : -1;
    FMenuRow = at.isValid() ? at.row() : -1;
    UpdateActions();
    FPopup->popup(AEvent->globalPos());
}

// Builds the arrow as a mask for an exclusive-or: white where the arrow is and black elsewhere, so
// drawing it inverts the pixels under the arrow and leaves the rest. The image is 11 by 9 pixels
// for left and right, 9 by 11 for up and down, and null for None.
QImage KovraDropArrowImage(TZrKovraDataGrid::TDropArrow AArrow) {
    using A = TZrKovraDataGrid::TDropArrow;
    if (AArrow == A::None)
        return {};
    const bool across = AArrow == A::Left || AArrow == A::Right;
    QImage image(across ? 11 : 9, across ? 9 : 11, QImage::Format_RGB32);
    // The bitmap: a grey ground (the colour of pixel (1, 1)) and a black arrow.
    image.fill(QColor(0xC0C0C0));
    for (int i = 0; i < 5; ++i)  // the head, five pixels deep
        for (int j = -i; j <= i; ++j) {
            const int x = AArrow == A::Left ? i : AArrow == A::Right ? 10 - i : 4 + j;
            const int y = AArrow == A::Up ? i : AArrow == A::Down ? 10 - i : 4 + j;
            image.setPixel(x, y, 0);
        }
    for (int k = 5; k < 11; ++k)  // the shaft
        for (int w = 3; w <= 5; ++w)
            image.setPixel(across ? (AArrow == A::Left ? k : 10 - k) : w, across ? w : (AArrow == A::Up ? k : 10 - k),
                           0);
    // No arrow covers pixel (1, 1): at that depth the head spans 3 to 5 only, and so does the
    // shaft. It can therefore stand for the ground colour.
    const QRgb ground = image.pixel(1, 1);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, image.pixel(x, y) == ground ? 0 : 0xFFFFFF);
    return image;
}

// Draws the arrow into an image at AAt, dropping the pixels that fall outside. Drawing it twice at
// the same place brings an opaque image back to what it was.
void KovraXorDropArrow(QImage& AImage, TZrKovraDataGrid::TDropArrow AArrow, QPoint AAt) {
    const QImage arrow = KovraDropArrowImage(AArrow);
    for (int y = 0; y < arrow.height(); ++y)
        for (int x = 0; x < arrow.width(); ++x) {
            const int tx = AAt.x() + x, ty = AAt.y() + y;
            if (tx >= 0 && ty >= 0 && tx < AImage.width() && ty < AImage.height())
                AImage.setPixel(tx, ty, (AImage.pixel(tx, ty) ^ arrow.pixel(x, y)) | 0xFF000000);
        }
}

// Sorts out what a left press means: picking a series, changing the sort order, starting a drag,
// or a plain click. Other buttons, presses outside the cells and an empty grid go straight to the
// base class.
void TZrKovraDataGrid::mousePressEvent(QMouseEvent* AEvent) {
    const QModelIndex at = indexAt(AEvent->pos());
    const bool indication = FModel.DisplayMode == TZrKovraDGDisplayMode::dmIndication;
    if (AEvent->button() != Qt::LeftButton || !at.isValid() || FModel.SeriesList.empty()) {
        QTableView::mousePressEvent(AEvent);
        return;
    }
    const int col = at.column(), row = at.row();
    const int index = indication ? col - 2 : row - 1;
    const bool inSeries = index >= 0 && index < static_cast<int>(FModel.SeriesList.size());
    if ((AEvent->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) != 0) {
        // Shift or Ctrl picks a series or drops it from the picked ones.
        if (inSeries) {
            TZrKovraWorkfileSeries* s = FModel.SeriesList[static_cast<std::size_t>(index)];
            auto& picked = FModel.SelectedSeriesList;
            // erase answers how many it removed: 0 means that the series was not picked yet, so it
            // is added. The list keeps the order of picking.
            if (std::erase(picked, s) == 0)
                picked.push_back(s);
            if (MainFrame != nullptr)
                MainFrame->SetIsGraphDataDirty(true);
            viewport()->update();
        }
        // The base class does not see a press with Shift or Ctrl, even off the series, so Qt's own
        // range selection never starts from it.
        return;
    }
    // The caption cell above column 1 switches between ascending and descending. The picks are
    // dropped and the base class is not called.
    if (col == 1 && row == 0) {
        FModel.SortMode =
            FModel.SortMode == TZrKovraSortMode::smAsc ? TZrKovraSortMode::smDesc : TZrKovraSortMode::smAsc;
        FModel.SelectedSeriesList.clear();
        Bind(false);
        return;
    }
    const QRect cell = visualRect(at);
    // The first and last three pixels of a caption count as its border: in a cell from x = 90 to
    // 179 these are 90 to 92 and 177 to 179. A press there does not begin a drag.
    const bool sizing =
        indication && row == 0 && (AEvent->pos().x() - cell.left() <= 2 || cell.right() - AEvent->pos().x() <= 2);
    const bool header = indication ? row == 0 && col > 1 : col == 1 && row > 0;
    if (!sizing && header && inSeries) {
        FDragging = true;
        FDragCol = col;
        FDragRow = row;
    }
    if (!FModel.SelectedSeriesList.empty()) {
        FModel.SelectedSeriesList.clear();
        viewport()->update();
    }
    // The base class still gets the press that starts a drag, so the pressed cell becomes current
    // as with a plain click.
    QTableView::mousePressEvent(AEvent);
}

// During a drag the base class gets no moves, so no cells are selected along the way. Over the
// dragged cell itself, or off the series, the arrow is None, and a release there moves nothing.
void TZrKovraDataGrid::mouseMoveEvent(QMouseEvent* AEvent) {
    if (!FDragging) {
        QTableView::mouseMoveEvent(AEvent);
        return;
    }
    const QModelIndex at = indexAt(AEvent->pos());
    const bool indication = FModel.DisplayMode == TZrKovraDGDisplayMode::dmIndication;
    TDropArrow arrow = TDropArrow::None;
    QPoint where;
    if (at.isValid() && (at.column() != FDragCol || at.row() != FDragRow)) {
        const QRect cell = visualRect(at);
        if (indication && at.column() >= 2 && at.column() - 2 < static_cast<int>(FModel.SeriesList.size())) {
            // The arrow lies against the edge of the target that faces away from the dragged
            // series. Going right, with a cell that ends at x = 179, the 11 pixels start at 179 +
            // 1 - 11 = 169.
            arrow = at.column() < FDragCol ? TDropArrow::Left : TDropArrow::Right;
            where = arrow == TDropArrow::Left ? QPoint(cell.left(), AEvent->pos().y())
                                              : QPoint(cell.right() + 1 - 11, AEvent->pos().y());
        } else if (!indication && at.row() >= 1 && at.row() - 1 < static_cast<int>(FModel.SeriesList.size())) {
            arrow = at.row() > FDragRow ? TDropArrow::Down : TDropArrow::Up;
            where = arrow == TDropArrow::Down ? QPoint(AEvent->pos().x() - 9, cell.bottom() + 1 - 11)
                                              : QPoint(AEvent->pos().x() - 9, cell.top());
        }
    }
    // The old arrow goes before the new one shows.
    if (arrow != FArrow || where != FArrowAt) {
        FArrow = arrow;
        FArrowAt = where;
        viewport()->update();
    }
}

// Ends the drag. Whether an arrow was showing is read before it is cleared, because that alone
// tells if the place is a valid target. The drag state is reset before any way out, so a failed
// drop leaves none behind.
void TZrKovraDataGrid::mouseReleaseEvent(QMouseEvent* AEvent) {
    if (!FDragging) {
        QTableView::mouseReleaseEvent(AEvent);
        return;
    }
    FDragging = false;
    const bool shown = FArrow != TDropArrow::None;
    FArrow = TDropArrow::None;
    viewport()->update();
    const QModelIndex at = indexAt(AEvent->pos());
    if (!shown || !at.isValid())
        return;
    const bool indication = FModel.DisplayMode == TZrKovraDGDisplayMode::dmIndication;
    // Cell positions become series indexes: in indication mode a drag from column 2 to column 4 is
    // MoveSeries(0, 2). The lower bounds keep caption cells from giving a negative index.
    const bool moved = indication ? at.column() >= 2 && FModel.MoveSeries(FDragCol - 2, at.column() - 2)
                                  : at.row() >= 1 && FModel.MoveSeries(FDragRow - 1, at.row() - 1);
    if (moved) {
        if (MainFrame != nullptr)
            MainFrame->SetIsGraphDataDirty(true);
        Bind(false);
    }
}

// The arrow goes over the finished cells, as the exclusive-or needs their pixels. Nothing has to
// be undone later: the next full repaint draws the cells without it.
void TZrKovraDataGrid::paintEvent(QPaintEvent* AEvent) {
    QTableView::paintEvent(AEvent);
    if (FArrow == TDropArrow::None)
        return;
    QPainter painter(viewport());
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.drawImage(FArrowAt, KovraDropArrowImage(FArrow));
}

// Takes the column first, as the model does, while Qt's index takes the row first.
void TZrKovraDataGrid::SetCurrentCell(int ACol, int ARow) { setCurrentIndex(FTable->index(ARow, ACol)); }

// The dialog is made on first use and kept, so later calls bring up the same window.
TfrmKovraDataLocateDlg* TZrKovraDataGrid::LocateDialog() {
    if (FLocate == nullptr)
        FLocate = new TfrmKovraDataLocateDlg(*this);
    return FLocate;
}

// Works the statistics out only when another series becomes current, so moving within one series
// costs nothing. The test compares pointers and does not notice changed values: Bind, DeleteCell
// and RestoreData clear FStatSeries to get past it. With no series, or none the model can give
// figures for, empty texts go out.
void TZrKovraDataGrid::refreshStatistics() {
    const TZrKovraWorkfileSeries* series = CurrentSeries();
    if (series == FStatSeries && series != nullptr)
        return;
    FStatSeries = series;
    if (series == nullptr || !FModel.StatisticsTexts(*series, FStatDesc, FStatText)) {
        FStatDesc.clear();
        FStatText.clear();
    }
    if (MainFrame != nullptr)
        MainFrame->SetStatisticsLabels(FStatDesc, FStatText);
    if (OnStatisticsChanged)
        OnStatisticsChanged();
}

void TZrKovraDataGrid::currentChanged(const QModelIndex& ACurrent, const QModelIndex& APrevious) {
    QTableView::currentChanged(ACurrent, APrevious);
    refreshStatistics();
}

void TZrKovraDataGrid::keyPressEvent(QKeyEvent* AEvent) {
    // The base class goes first and may open an editor or move the current cell.
    QTableView::keyPressEvent(AEvent);
    // Where the shortcut did not reach (the window not active), the key does.
    if (AEvent->key() == Qt::Key_G && AEvent->modifiers() == Qt::ControlModifier)
        runAction(16);
}

}  // namespace kovra
