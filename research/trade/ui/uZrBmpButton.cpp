#include "research/trade/ui/uZrBmpButton.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

#include "core/ui/ZrQtBoundary.h"

namespace research::trade::ui {

namespace {

std::uint32_t toValue(const QColor& AColor) {
    return static_cast<std::uint32_t>(AColor.red()) | static_cast<std::uint32_t>(AColor.green()) << 8 |
           static_cast<std::uint32_t>(AColor.blue()) << 16;
}

}  // namespace

QColor TAColor(std::uint32_t AValue) {
    return QColor(static_cast<int>(AValue & 0xFF), static_cast<int>((AValue >> 8) & 0xFF),
                  static_cast<int>((AValue >> 16) & 0xFF));
}

TZrBmpButton::TZrBmpButton(QWidget* AOwner) : QWidget(AOwner) {
    const std::uint32_t face = toValue(palette().color(QPalette::Button));
    FGradientColorTo = face;
    FColor = face;
    setMouseTracking(true);
    resize(200, 22);
    UpdateImageRect();
}

void TZrBmpButton::SetCaption(const std::string& AValue) {
    FCaption = AValue;
    update();
}

void TZrBmpButton::SetImages(std::vector<QPixmap> AImages) {
    FImageList = std::move(AImages);
    UpdateImageRect();
    update();
}

void TZrBmpButton::SetImageIndex(int AValue) {
    FImageIndex = AValue;
    UpdateImageRect();
    update();
}

void TZrBmpButton::SetImageIndexMouseOver(int AValue) {
    FImageIndex_MouseOver = AValue;
    UpdateImageRect();
    update();
}

void TZrBmpButton::SetBorderWidth(int AValue) {
    FBorderWidth = AValue;
    UpdateImageRect();
    update();
}

void TZrBmpButton::SetShowBorder(bool AValue) {
    FShowBorder = AValue;
    update();
}

void TZrBmpButton::SetBorderColor(std::uint32_t AValue) {
    FBorderColor = AValue;
    update();
}

void TZrBmpButton::SetAlignment(TZrAlignment AValue) {
    FAlignment = AValue;
    update();
}

void TZrBmpButton::SetGradientColorFrom(std::uint32_t AValue) {
    FGradientColorFrom = AValue;
    update();
}

void TZrBmpButton::SetGradientColorTo(std::uint32_t AValue) {
    FGradientColorTo = AValue;
    update();
}

void TZrBmpButton::SetUseGradientColor(bool AValue) {
    FUseGradientColor = AValue;
    update();
}

void TZrBmpButton::SetColor(std::uint32_t AValue) {
    FColor = AValue;
    update();
}

void TZrBmpButton::UpdateImageRect() {
    const int w = FImageList.empty() ? 16 : FImageList.front().width();
    const int h = FImageList.empty() ? 16 : FImageList.front().height();
    FImageRect = BmpButtonImageRect(width(), height(), FBorderWidth, w, h);
}

void TZrBmpButton::paintEvent(QPaintEvent*) {
    core::Guarded(this, [&] {
        // Drawn off screen first, then copied in one go.
        QImage image(size(), QImage::Format_RGB32);
        QPainter p(&image);
        p.setFont(font());
        const TZrRect client{0, 0, width(), height()};
        if (FUseGradientColor) {
            for (const TZrGradientBand& band : GradientBands(FGradientColorFrom, FGradientColorTo, false, client, 64))
                p.fillRect(QRect(band.Rect.Left, band.Rect.Top, band.Rect.Width(), band.Rect.Height()),
                           TAColor(band.Color));
        } else {
            p.fillRect(rect(), TAColor(FColor));
        }
        const int b = FBorderWidth;
        if (FShowBorder && b > 0) {
            QPen pen(TAColor(FBorderColor));
            pen.setWidth(b);
            pen.setJoinStyle(Qt::MiterJoin);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            // A frame inside the client area, as wide as the border.
            p.drawRect(QRectF(b / 2.0, b / 2.0, width() - b, height() - b));
        }
        const QFontMetrics fm(font());
        const int th = fm.height();
        const int tw = fm.horizontalAdvance(QString::fromStdString(FCaption));
        const int x = BmpButtonCaptionX(FAlignment, width(), FImageRect.Width(), b, tw);
        const int y = BmpButtonCaptionY(height(), b, th);
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(x, y + fm.ascent(), QString::fromStdString(FCaption));
        if (!FImageList.empty()) {
            const int index = FImageIndex_MouseOver != -1 && FMouseInImage ? FImageIndex_MouseOver : FImageIndex;
            if (index >= 0 && index < static_cast<int>(FImageList.size()))
                p.drawPixmap(FImageRect.Left, FImageRect.Top, FImageList[static_cast<std::size_t>(index)]);
        }
        p.end();
        QPainter(this).drawImage(0, 0, image);
    });
}

void TZrBmpButton::resizeEvent(QResizeEvent* AEvent) {
    QWidget::resizeEvent(AEvent);
    UpdateImageRect();
    update();
}

void TZrBmpButton::mouseMoveEvent(QMouseEvent* AEvent) {
    QWidget::mouseMoveEvent(AEvent);
    const QPoint at = AEvent->position().toPoint();
    const bool in = FImageRect.Contains(at.x(), at.y());
    if (in != FMouseInImage) {
        FMouseInImage = in;
        update();
    }
}

void TZrBmpButton::mousePressEvent(QMouseEvent* AEvent) {
    QWidget::mousePressEvent(AEvent);
    if (AEvent->button() == Qt::LeftButton && OnClick)
        core::Guarded(this, [&] { OnClick(this); });
}

void TZrBmpButton::enterEvent(QEnterEvent* AEvent) {
    QWidget::enterEvent(AEvent);
    if (OnMouseEnter)
        core::Guarded(this, [&] { OnMouseEnter(this); });
}

void TZrBmpButton::leaveEvent(QEvent* AEvent) {
    QWidget::leaveEvent(AEvent);
    if (FMouseInImage) {
        FMouseInImage = false;
        update();
    }
    if (OnMouseLeave)
        core::Guarded(this, [&] { OnMouseLeave(this); });
}

}  // namespace research::trade::ui
