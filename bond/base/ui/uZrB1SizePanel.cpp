#include "bond/base/ui/uZrB1SizePanel.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "core/ui/ZrQtBoundary.h"

namespace bond::base::ui {

TZrB1SizePanel::TZrB1SizePanel(Edge AEdge, QWidget* AParent)
    : QWidget(AParent), FEdge(AEdge), FContent(new QWidget(this)) {
    setObjectName(QStringLiteral("B1SizePanel"));
    setMouseTracking(true);
    Apply();
}

void TZrB1SizePanel::SetSizeBarWidth(int APixels) {
    FThread.check();
    FBarWidth = std::max(APixels, 1);
    Apply();
}

void TZrB1SizePanel::SetHotSpotSizePercent(int APercent) {
    FThread.check();
    FHotSpotPercent = std::clamp(APercent, 1, 100);
    update();
}

void TZrB1SizePanel::SetPanelSize(int APixels) {
    FThread.check();
    FSize = std::max(APixels, FBarWidth);
    Apply();
}

void TZrB1SizePanel::CloseHotSpot() {
    FThread.check();
    FClosed = true;
    Apply();
}

void TZrB1SizePanel::RestoreHotSpot() {
    FThread.check();
    FClosed = false;
    Apply();
}

QRect TZrB1SizePanel::SizeBarRect() const {
    switch (FEdge) {
        case Edge::Top:
            return {0, height() - FBarWidth, width(), FBarWidth};
        case Edge::Bottom:
            return {0, 0, width(), FBarWidth};
        case Edge::Left:
            return {width() - FBarWidth, 0, FBarWidth, height()};
        case Edge::Right:
            break;
    }
    return {0, 0, FBarWidth, height()};
}

QRect TZrB1SizePanel::HotSpotRect() const {
    const QRect bar = SizeBarRect();
    if (Vertical()) {
        const int length = bar.width() * FHotSpotPercent / 100;
        return {bar.left() + (bar.width() - length) / 2, bar.top(), length, bar.height()};
    }
    const int length = bar.height() * FHotSpotPercent / 100;
    return {bar.left(), bar.top() + (bar.height() - length) / 2, bar.width(), length};
}

void TZrB1SizePanel::Apply() {
    const int size = FClosed ? FBarWidth : FSize;
    if (Vertical())
        setFixedHeight(size);
    else
        setFixedWidth(size);
    FContent->setVisible(!FClosed);
    resizeEvent(nullptr);
    update();
    if (OnResize)
        OnResize(*this);
}

void TZrB1SizePanel::resizeEvent(QResizeEvent*) {
    const QRect bar = SizeBarRect();
    QRect content = rect();
    switch (FEdge) {
        case Edge::Top:
            content.setBottom(bar.top() - 1);
            break;
        case Edge::Bottom:
            content.setTop(bar.bottom() + 1);
            break;
        case Edge::Left:
            content.setRight(bar.left() - 1);
            break;
        case Edge::Right:
            content.setLeft(bar.right() + 1);
            break;
    }
    FContent->setGeometry(content);
}

void TZrB1SizePanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(SizeBarRect(), palette().color(QPalette::Button));
    // The grip: dots along the hot spot.
    const QRect spot = HotSpotRect();
    p.setPen(palette().color(QPalette::Dark));
    if (Vertical())
        for (int x = spot.left(); x < spot.right(); x += 3)
            p.drawPoint(x, spot.center().y());
    else
        for (int y = spot.top(); y < spot.bottom(); y += 3)
            p.drawPoint(spot.center().x(), y);
}

void TZrB1SizePanel::mousePressEvent(QMouseEvent* e) {
    core::Guarded(this, [&] {
        const QPoint p = e->position().toPoint();
        if (e->button() != Qt::LeftButton || !SizeBarRect().contains(p))
            return;
        if (HotSpotRect().contains(p)) {
            FClosed ? RestoreHotSpot() : CloseHotSpot();
            if (OnHotSpotClick)
                OnHotSpotClick(*this);
            return;
        }
        if (FClosed)
            return;
        FDragging = true;
        FDragStart = Vertical() ? e->globalPosition().toPoint().y() : e->globalPosition().toPoint().x();
        FDragSize = FSize;
    });
}

void TZrB1SizePanel::mouseMoveEvent(QMouseEvent* e) {
    core::Guarded(this, [&] {
        const QPoint p = e->position().toPoint();
        setCursor(SizeBarRect().contains(p) && !HotSpotRect().contains(p)
                      ? (Vertical() ? Qt::SizeVerCursor : Qt::SizeHorCursor)
                      : Qt::ArrowCursor);
        if (!FDragging)
            return;
        const int now = Vertical() ? e->globalPosition().toPoint().y() : e->globalPosition().toPoint().x();
        // A panel at the top or left grows as the bar moves away from it.
        const int delta = FEdge == Edge::Top || FEdge == Edge::Left ? now - FDragStart : FDragStart - now;
        SetPanelSize(FDragSize + delta);
    });
}

void TZrB1SizePanel::mouseReleaseEvent(QMouseEvent*) { FDragging = false; }

}  // namespace bond::base::ui
