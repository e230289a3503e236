#include "timeseries/ui/ZrTimeSeriesGridView.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <exception>

#include "platform/gfx/ImageCanvas.h"
#include "reportcentre/grid/ReportGridPaint.h"
#include "timeseries/core/ZrTimeSeriesGridPaint.h"
#include "timeseries/core/ZrTimeSeriesLog.h"

namespace timeseries {

namespace {

QString qText(const std::string& AText) { return QString::fromUtf8(AText.data(), static_cast<int>(AText.size())); }

constexpr TTimeSeriesAction kMenuOrder[] = {TTimeSeriesAction::NewTemplate, TTimeSeriesAction::SaveTemplate,
                                            TTimeSeriesAction::DeleteSeries, TTimeSeriesAction::LoadData,
                                            TTimeSeriesAction::ExportData};

}  // namespace

TZrTimeSeriesGridView::TZrTimeSeriesGridView(QWidget* AParent)
    : QWidget(AParent), FGrid(std::make_unique<TZrTimeSeriesGrid>()), FSurface(this) {
    setObjectName("TZrTimeSeriesGrid");
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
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
        action->setData(static_cast<int>(kMenuOrder[i]));
        connect(action, &QAction::triggered, this, [this, a = kMenuOrder[i]] {
            Safely("Action", [&] { FGrid->ExecuteAction(a); });
            Redraw();
        });
    }
    UpdateMenuCaptions();
}

TZrTimeSeriesGridView::~TZrTimeSeriesGridView() = default;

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
            a->setText(qText(FGrid->ActionCaption(static_cast<TTimeSeriesAction>(a->data().toInt()))));
}

void TZrTimeSeriesGridView::Rebind() {
    Safely("Bind", [this] { FGrid->Bind(); });
    UpdateMenuCaptions();
    Redraw();
}

void TZrTimeSeriesGridView::Redraw() {
    if (width() <= 0 || height() <= 0)
        return;
    FSurface.resize(width(), height());
    {
        std::unique_ptr<gfx::Canvas> canvas = FSurface.canvas();
        FSurface.bitmap().eraseTexts(gfx::Rect{0, 0, width(), height()});
        PaintTimeSeriesGrid(*canvas, *FGrid);
    }
    FSurface.invalidate(gfx::Rect{0, 0, width(), height()});
}

void TZrTimeSeriesGridView::paintEvent(QPaintEvent* AEvent) {
    QPainter p(this);
    FSurface.paint(p, AEvent->region());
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
    if (cell.Col < 0)
        return;
    const bool left = AEvent->button() == Qt::LeftButton;
    const bool shift = AEvent->modifiers() & Qt::ShiftModifier, ctrl = AEvent->modifiers() & Qt::ControlModifier;
    Safely("MouseDown", [&] {
        if (cell.Row >= g.FixedRows() && left && !shift && !ctrl)
            g.SelectCell(cell.Col, cell.Row);
        g.SelectionClick(cell.Col, cell.Row, shift, ctrl, left);
        // The help glyph of an indicator with a note.
        const reportcentre::TZrGridColumn* name = g.IndicatorNameColumn();
        if (left && name && cell.Col == g.GetVisibleColumnIndex(name) && g.RowHasHelp(cell.Row) && OnShowHelp) {
            const reportcentre::TSpan xs = reportcentre::ColumnSpan(g, cell.Col);
            const reportcentre::TSpan ys = reportcentre::RowSpan(g, cell.Row);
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
    QMessageBox::information(this, qText(ACaption), qText(AText));
}

ITimeSeriesGridDialogs::TAnswer TZrTimeSeriesGridView::AskYesNoCancel(const std::string& AText,
                                                                      const std::string& ACaption) {
    const auto b = QMessageBox::question(this, qText(ACaption), qText(AText),
                                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    return b == QMessageBox::Yes ? TAnswer::Yes : b == QMessageBox::No ? TAnswer::No : TAnswer::Cancel;
}

std::string TZrTimeSeriesGridView::SaveFileName(const std::string& AProposed, const std::string& AFilter) {
    // "Description (*.ext)|*.ext" as the file dialog reads it.
    const std::string filter = AFilter.substr(0, AFilter.find('|'));
    return QFileDialog::getSaveFileName(this, QString(), qText(AProposed), qText(filter)).toStdString();
}

}  // namespace timeseries
