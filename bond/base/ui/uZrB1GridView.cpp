#include "bond/base/ui/uZrB1GridView.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>

#include "bond/base/ui/uZrB1Hint.h"
#include "core/ui/QtKeys.h"
#include "core/ui/ZrQtBoundary.h"

namespace bond::base::ui {

TZrB1GridView::TZrB1GridView(QWidget* AParent) : TZrB1GridView(AParent, std::make_unique<TZrB1Grid>()) {}

TZrB1GridView::TZrB1GridView(QWidget* AParent, std::unique_ptr<TZrB1Grid> AGrid)
    : widgets::TZrF9DataGridView(AParent, std::move(AGrid)),
      FGrid(static_cast<TZrB1Grid*>(&grid())),
      FHint(new TZrB1HintWindow(this)) {
    setObjectName(QStringLiteral("B1Grid"));
    FHint->SetTarget(this);
    // The header's wrapped captions, measured with the view's font.
    FGrid->MeasureWrapped = [this](const std::string& AText, int AWidth) {
        const QFontMetrics metrics(font());
        return metrics
            .boundingRect(QRect(0, 0, AWidth, 10000), Qt::TextWordWrap | Qt::AlignHCenter,
                          QString::fromUtf8(AText.data(), static_cast<qsizetype>(AText.size())))
            .height();
    };
}

TZrB1GridView::~TZrB1GridView() { FGrid->MeasureWrapped = nullptr; }

void TZrB1GridView::mouseMoveEvent(QMouseEvent* e) {
    widgets::TZrF9DataGridView::mouseMoveEvent(e);
    core::Guarded(this, [&] {
        const QPoint p = e->position().toPoint();
        // Another cell, or none: the grid's own hint goes.
        const gfx::Point cell = FGrid->MouseCoord(p.x(), p.y());
        if (cell != FHovered || cell.y < FGrid->DataOffset()) {
            FHovered = cell;
            FHint->Close();
        }
        if (OnGridMouseMove)
            OnGridMouseMove(*this, p.x(), p.y());
    });
}

void TZrB1GridView::mouseReleaseEvent(QMouseEvent* e) {
    widgets::TZrF9DataGridView::mouseReleaseEvent(e);
    core::Guarded(this, [&] {
        const QPoint p = e->position().toPoint();
        FGrid->AfterMouseUp(p.x(), p.y(), e->button() == Qt::LeftButton, e->modifiers() & Qt::ControlModifier,
                            e->modifiers() & Qt::ShiftModifier);
    });
}

void TZrB1GridView::keyReleaseEvent(QKeyEvent* e) {
    widgets::TZrF9DataGridView::keyReleaseEvent(e);
    core::Guarded(this, [&] {
        FGrid->AfterKeyUp(core::VirtualKeyFromQt(*e), e->modifiers() & Qt::ControlModifier,
                          e->modifiers() & Qt::ShiftModifier);
    });
}

void TZrB1GridMenu::PopupOn(TZrB1GridView& AGrid, const QPoint& AGlobal) {
    FPopupGrid = &AGrid;
    popup(AGlobal);
}

void TZrB1GridView::contextMenuEvent(QContextMenuEvent* e) {
    if (!FPopupMenu)
        return;
    FHint->Close();
    FPopupMenu->PopupOn(*this, e->globalPos());
    e->accept();
}

void TZrB1GridView::leaveEvent(QEvent* e) {
    widgets::TZrF9DataGridView::leaveEvent(e);
    FHovered = {-1, -1};
    FHint->Close();
}

TZrB1GridView* AddB1GridView(QWidget* AParent, const char* AName, const char* AConfig) {
    auto* view = new TZrB1GridView(AParent);
    view->setObjectName(QString::fromUtf8(AName));
    AParent->layout()->addWidget(view);
    view->b1Grid().ConfigName = AConfig;
    return view;
}

}  // namespace bond::base::ui
