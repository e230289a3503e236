/*
 * Shows a time-series grid model in a Qt widget and turns mouse, wheel, key and scroll-bar input
 * into changes of that model. A handler moves the model's first scrolled-in column or row, or its
 * selection, and then calls Redraw, which fits the scroll bars, paints the visible grid into the
 * window surface and invalidates it. paintEvent merely copies that surface to the screen, so a
 * change made straight to the model stays unseen until Redraw or Rebind runs. The view is also the
 * grid's dialog provider, so questions raised by an action come back here.
 */
#include "timeseries/ui/ZrTimeSeriesGridView.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <exception>

#include "core/ui/ModalSteps.h"
#include "platform/gfx/ImageCanvas.h"
#include "reportcentre/grid/ReportGridPaint.h"
#include "timeseries/core/ZrTimeSeriesGridPaint.h"
#include "timeseries/core/ZrTimeSeriesLog.h"

namespace timeseries {

namespace {

// The constructor sets its separators by index into this array, so inserting or moving an entry
// shifts the groups. As it stands, the two template actions share a group and the other three
// stand alone.
constexpr TTimeSeriesAction kMenuOrder[] = {TTimeSeriesAction::NewTemplate, TTimeSeriesAction::SaveTemplate,
                                            TTimeSeriesAction::DeleteSeries, TTimeSeriesAction::LoadData,
                                            TTimeSeriesAction::ExportData};

}  // namespace

TZrTimeSeriesGridView::TZrTimeSeriesGridView(QWidget* AParent)
    : QWidget(AParent), FGrid(std::make_unique<TZrTimeSeriesGrid>()), FSurface(this) {
    setObjectName("TZrTimeSeriesGrid");
    setFocusPolicy(Qt::StrongFocus);
    // Qt does not clear the background before paintEvent now, so the surface, the bars and the
    // corner between them must cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Text is measured on a canvas over a one-pixel bitmap, so the grid can ask for widths while
    // nothing is being painted. The bitmap is declared before the canvas in the class and
    // therefore outlives it.
    FMeasure = std::make_unique<gfx::ImageCanvas>(FMeasureBitmap);
    FGrid->TextWidth = [this](const gfx::Font& AFont, std::string_view AText) {
        FMeasure->setFont(AFont);
        return FMeasure->textExtent(AText).cx;
    };
    FGrid->Dialogs = this;
    // Row captions and analysis rows as the page draws them; an owner may
    // put a rule of its own in their place.
    FGrid->OnModifyEvent = [grid = FGrid.get()](gfx::Canvas& ACanvas, int ACol, int ARow, const gfx::Rect& ARect,
                                                std::string& AText, bool ASelected) {
        TimeSeriesGridModify(*grid, ACanvas, ACol, ARow, ARect, AText, ASelected);
    };
    FMenu = new QMenu(this);
    for (std::size_t i = 0; i < std::size(kMenuOrder); ++i) {
        if (i == 2 || i == 3 || i == 4)
            FMenu->addSeparator();
        QAction* action = FMenu->addAction(QString());
        // UpdateMenuCaptions reads this value back to find which caption the entry needs.
        action->setData(static_cast<int>(kMenuOrder[i]));
        connect(action, &QAction::triggered, this, [this, a = kMenuOrder[i]] {
            // Redraw follows a failed action too, so whatever it changed before throwing is shown.
            Safely("Action", [&] { FGrid->ExecuteAction(a); });
            Redraw();
        });
    }
    UpdateMenuCaptions();
    FHorz = new QScrollBar(Qt::Horizontal, this);
    FVert = new QScrollBar(Qt::Vertical, this);
    FHorz->hide();
    FVert->hide();
    connect(FHorz, &QScrollBar::valueChanged, this, [this](int AValue) {
        // UpdateScrollBars sets ranges and values itself, which emits this signal. Without the
        // flag that would scroll, redraw and enter UpdateScrollBars again.
        if (!FUpdatingBars)
            ScrollToCol(AValue);
    });
    connect(FVert, &QScrollBar::valueChanged, this, [this](int AValue) {
        if (!FUpdatingBars)
            ScrollToRow(AValue);
    });
}

TZrTimeSeriesGridView::~TZrTimeSeriesGridView() = default;

QSize TZrTimeSeriesGridView::GridArea() const {
    return {width() - (FVert->isVisible() ? FVert->sizeHint().width() : 0),
            height() - (FHorz->isVisible() ? FHorz->sizeHint().height() : 0)};
}

void TZrTimeSeriesGridView::UpdateScrollBars() {
    FUpdatingBars = true;
    TZrTimeSeriesGrid& g = *FGrid;
    // A bar shows where the grid does not fit; showing one narrows the other side.
    const int barW = FVert->sizeHint().width(), barH = FHorz->sizeHint().height();
    bool horz = false, vert = false;
    // The second pass allows for the bars the first one found. With bars 16 pixels thick, a width
    // of 400 and columns needing 390, rows that overflow show the vertical bar in pass one; pass
    // two then tests the columns against 384 and shows the horizontal bar as well.
    for (int pass = 0; pass < 2; ++pass) {
        const int w = width() - (vert ? barW : 0), h = height() - (horz ? barH : 0);
        horz = reportcentre::MaxLeftCol(g, w) > g.FixedCols();
        vert = reportcentre::MaxTopRow(g, h) > g.FixedRows();
    }
    FHorz->setVisible(horz);
    FVert->setVisible(vert);
    const QSize area = GridArea();
    const int maxCol = std::max(g.FixedCols(), reportcentre::MaxLeftCol(g, area.width()));
    const int maxRow = std::max(g.FixedRows(), reportcentre::MaxTopRow(g, area.height()));
    // The contents may have shrunk or the view grown since the last scroll, so both first indices
    // are pulled back into range before the bars take them as values.
    g.LeftCol = std::clamp(g.LeftCol, std::min(g.FixedCols(), maxCol), maxCol);
    g.TopRow = std::clamp(g.TopRow, std::min(g.FixedRows(), maxRow), maxRow);
    FHorz->setRange(g.FixedCols(), maxCol);
    // A page is a quarter of the scroll range plus one: a range of 8 columns gives 3, and an empty
    // range still gives 1.
    FHorz->setPageStep(std::max(1, maxCol - g.FixedCols()) / 4 + 1);
    FHorz->setValue(g.LeftCol);
    FVert->setRange(g.FixedRows(), maxRow);
    FVert->setPageStep(reportcentre::VisibleDataRows(g, area.height()));
    FVert->setValue(g.TopRow);
    FHorz->setGeometry(0, height() - barH, area.width(), barH);
    FVert->setGeometry(width() - barW, 0, barW, area.height());
    FUpdatingBars = false;
}

// AFirst refers to the model's own LeftCol or TopRow, so the assignment is what scrolls the grid.
// Callers pass unchecked targets: with AFixed 1 and AMax 20, 0 becomes 1 and 25 becomes 20. An
// AMax below AFixed leaves AFixed as the one possible value.
void TZrTimeSeriesGridView::ScrollFirst(int& AFirst, int AValue, int AFixed, int AMax) {
    const int last = std::max(AFixed, AMax);
    const int v = std::clamp(AValue, std::min(AFixed, last), last);
    if (v == AFirst)
        return;
    AFirst = v;
    Redraw();
}

void TZrTimeSeriesGridView::ScrollToCol(int AValue) {
    TZrTimeSeriesGrid& g = *FGrid;
    ScrollFirst(g.LeftCol, AValue, g.FixedCols(), reportcentre::MaxLeftCol(g, GridArea().width()));
}

void TZrTimeSeriesGridView::ScrollToRow(int AValue) {
    TZrTimeSeriesGrid& g = *FGrid;
    ScrollFirst(g.TopRow, AValue, g.FixedRows(), reportcentre::MaxTopRow(g, GridArea().height()));
}

void TZrTimeSeriesGridView::wheelEvent(QWheelEvent* AEvent) {
    const QPoint delta = AEvent->angleDelta();
    // A notch: three rows, or one column sideways.
    if (delta.x() != 0 || (AEvent->modifiers() & Qt::ShiftModifier)) {
        // Qt reports 120 for a notch, positive when the wheel turns away from the user, hence the
        // subtraction below: 240 moves two columns left. With Shift the turn may still arrive in
        // y, so that axis is read when x is zero.
        const int notches = (delta.x() != 0 ? delta.x() : delta.y()) / 120;
        ScrollToCol(FGrid->LeftCol - notches);
    } else if (delta.y() / 120 != 0) {
        ScrollToRow(FGrid->TopRow - 3 * (delta.y() / 120));
    }
    AEvent->accept();
}

void TZrTimeSeriesGridView::keyPressEvent(QKeyEvent* AEvent) {
    TZrTimeSeriesGrid& g = *FGrid;
    const int page = reportcentre::VisibleDataRows(g, GridArea().height());
    switch (AEvent->key()) {
        case Qt::Key_Left:
            ScrollToCol(g.LeftCol - 1);
            break;
        case Qt::Key_Right:
            ScrollToCol(g.LeftCol + 1);
            break;
        case Qt::Key_Home:
            ScrollToCol(g.FixedCols());
            break;
        case Qt::Key_End:
            // The column count is simply a target far enough to the right; ScrollFirst cuts it to
            // the last useful first column.
            ScrollToCol(g.ColCount());
            break;
        case Qt::Key_Up:
            ScrollToRow(g.TopRow - 1);
            break;
        case Qt::Key_Down:
            ScrollToRow(g.TopRow + 1);
            break;
        case Qt::Key_PageUp:
            ScrollToRow(g.TopRow - page);
            break;
        case Qt::Key_PageDown:
            ScrollToRow(g.TopRow + page);
            break;
        default:
            // The base class ignores the event, which lets Qt offer it to the parent widgets.
            // Space and Delete can reach the main form's key handler this way.
            QWidget::keyPressEvent(AEvent);
            return;
    }
    AEvent->accept();
}

// Keeps a standard exception from leaving a Qt handler by logging it under AWhere. AStep runs
// before this returns, so callers may capture their locals by reference.
void TZrTimeSeriesGridView::Safely(const char* AWhere, const std::function<void()>& AStep) {
    try {
        AStep();
    } catch (const std::exception& e) {
        TimeSeriesLog(std::string(AWhere) + ": " + e.what());
    }
}

void TZrTimeSeriesGridView::UpdateMenuCaptions() {
    for (QAction* a : FMenu->actions())
        if (!a->isSeparator())
            a->setText(QString::fromStdString(FGrid->ActionCaption(static_cast<TTimeSeriesAction>(a->data().toInt()))));
}

// A failed Bind is logged, and the captions and the picture are refreshed all the same.
void TZrTimeSeriesGridView::Rebind() {
    Safely("Bind", [this] { FGrid->Bind(); });
    UpdateMenuCaptions();
    Redraw();
}

void TZrTimeSeriesGridView::Redraw() {
    if (width() <= 0 || height() <= 0)
        return;
    // Must come before the painting: it settles which bars show, hence the area, and corrects the
    // first column and row that the paint starts from.
    UpdateScrollBars();
    const QSize area = GridArea();
    FSurface.resize(area.width(), area.height());
    {
        std::unique_ptr<gfx::Canvas> canvas = FSurface.canvas();
        FSurface.bitmap().eraseTexts(gfx::Rect{0, 0, area.width(), area.height()});
        PaintTimeSeriesGrid(*canvas, *FGrid);
    }
    FSurface.invalidate(gfx::Rect{0, 0, area.width(), area.height()});
}

void TZrTimeSeriesGridView::paintEvent(QPaintEvent* AEvent) {
    QPainter p(this);
    FSurface.paint(p, AEvent->region());
    // The corner between two bars.
    if (FHorz->isVisible() && FVert->isVisible())
        p.fillRect(QRect(FVert->x(), FHorz->y(), FVert->width(), FHorz->height()), palette().window());
}

void TZrTimeSeriesGridView::resizeEvent(QResizeEvent* AEvent) {
    QWidget::resizeEvent(AEvent);
    Redraw();
}

void TZrTimeSeriesGridView::mousePressEvent(QMouseEvent* AEvent) {
    setFocus();
    const QPoint pos = AEvent->position().toPoint();
    TZrTimeSeriesGrid& g = *FGrid;
    const reportcentre::TGridCell cell = reportcentre::CellAt(g, pos.x(), pos.y());
    // A negative column means the point lies on no cell. The focus was taken before this test, so
    // such a click still brings the keys here.
    if (cell.Col < 0)
        return;
    const bool left = AEvent->button() == Qt::LeftButton;
    const bool shift = AEvent->modifiers() & Qt::ShiftModifier, ctrl = AEvent->modifiers() & Qt::ControlModifier;
    Safely("MouseDown", [&] {
        // A plain left click in the rows below the fixed ones moves the current cell. Clicks with
        // Shift, Ctrl or another button leave it alone and go to SelectionClick only, as do clicks
        // in the fixed rows.
        if (cell.Row >= g.FixedRows() && left && !shift && !ctrl)
            g.SelectCell(cell.Col, cell.Row);
        g.SelectionClick(cell.Col, cell.Row, shift, ctrl, left);
        // The help glyph of an indicator with a note.
        const reportcentre::TZrGridColumn* name = g.IndicatorNameColumn();
        if (left && name && cell.Col == g.GetVisibleColumnIndex(name) && g.RowHasHelp(cell.Row) && OnShowHelp) {
            const reportcentre::TSpan xs = reportcentre::ColumnSpan(g, cell.Col);
            const reportcentre::TSpan ys = reportcentre::RowSpan(g, cell.Row);
            // The glyph takes the right end of the name column, with both bounds exclusive: for a
            // column ending at 200, x from 185 to 199 counts. RowHasHelp has to pass before the
            // row, counted from the first data row, serves as an index into the indication list.
            if (ys.From < pos.y() && pos.y() < ys.To && xs.To - 16 < pos.x() && pos.x() < xs.To)
                OnShowHelp(
                    g.QueryContext().IndicationList()[static_cast<std::size_t>(cell.Row - g.FirstDataRow())]->NodeId);
        }
    });
    Redraw();
}

void TZrTimeSeriesGridView::contextMenuEvent(QContextMenuEvent* AEvent) {
    UpdateMenuCaptions();
    FMenu->popup(AEvent->globalPos());
}

void TZrTimeSeriesGridView::Information(const std::string& AText, const std::string& ACaption) {
    core::ui::OpenBox(this, core::ui::BoxKind::Information, QString::fromStdString(ACaption),
                      QString::fromStdString(AText), 0, {});
}

ITimeSeriesGridDialogs::TAnswer TZrTimeSeriesGridView::AskYesNoCancel(const std::string& AText,
                                                                      const std::string& ACaption) {
    // A view that went meanwhile answers Cancel.
    const int b =
        core::ui::AskBox(this, core::ui::BoxKind::Question, QString::fromStdString(ACaption),
                         QString::fromStdString(AText), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // Any result other than Yes or No counts as Cancel.
    return b == QMessageBox::Yes ? TAnswer::Yes : b == QMessageBox::No ? TAnswer::No : TAnswer::Cancel;
}

// The part before the bar is kept, so "Text (*.txt)|*.txt" becomes "Text (*.txt)". A filter
// without a bar is passed on whole, since substr then runs to the end.
std::string TZrTimeSeriesGridView::SaveFileName(const std::string& AProposed, const std::string& AFilter) {
    // "Description (*.ext)|*.ext" as the file dialog reads it.
    const std::string filter = AFilter.substr(0, AFilter.find('|'));
    return core::ui::AskSaveFileName(this, QString(), QString::fromStdString(AProposed), QString::fromStdString(filter))
        .toStdString();
}

}  // namespace timeseries
