/*
 * Helpers for pixels, widgets and files that share no state. Some work directly on the pixels of a
 * gfx::Bitmap; ToQImage and FromQImage carry pixels to and from Qt, and the icon and JPEG
 * functions build on ToQImage. The rest ask Qt about keys and windows, paint what lies behind a
 * widget, or prepare text and paths for it.
 */
#include "im/ui/IMDrawing.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <algorithm>

#include "core/ui/QtKeys.h"

namespace im::ui {

void AlphaFillRect(gfx::Bitmap& ABitmap, const gfx::Rect& ARect, gfx::Color AColor, std::uint8_t AAlpha) {
    // Tested before clipping, so a rectangle one pixel wide or high draws nothing.
    if (!IsRectDrawable(ARect))
        return;
    // Clipped to the bitmap, since the rectangle may reach beyond it; one wholly outside leaves
    // the loops empty.
    const int left = std::max(ARect.left, 0), top = std::max(ARect.top, 0);
    const int right = std::min(ARect.right, ABitmap.width()), bottom = std::min(ARect.bottom, ABitmap.height());
    auto mix = [AAlpha](int under, int over) {
        // A weighted mean rounded down: 200 over 100 with alpha 64 gives (12800 + 19100) / 255 =
        // 125. Alpha 0 keeps the old pixel, 255 replaces it.
        return static_cast<std::uint8_t>((over * AAlpha + under * (255 - AAlpha)) / 255);
    };
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const gfx::Color p = ABitmap.pixel(x, y);
            ABitmap.setPixel(
                x, y,
                gfx::rgb(mix(gfx::redOf(p), gfx::redOf(AColor)), mix(gfx::greenOf(p), gfx::greenOf(AColor)),
                         mix(gfx::blueOf(p), gfx::blueOf(AColor))));
        }
}

bool IsRectDrawable(const gfx::Rect& ARect) { return ARect.right - ARect.left > 1 && ARect.bottom - ARect.top > 1; }

// The comparisons include equality, so rectangles that merely touch, such as 0 to 10 and 10 to 20,
// count as overlapping.
bool RectsOverlap(const gfx::Rect& A, const gfx::Rect& B) {
    return A.left <= B.right && B.left <= A.right && A.top <= B.bottom && B.top <= A.bottom;
}

gfx::Rect MakeBoundsRect(int ALeft, int ATop, int AWidth, int AHeight) {
    return {ALeft, ATop, ALeft + AWidth, ATop + AHeight};
}

void MakeGrayBitmap(const gfx::Bitmap& ASource, gfx::Bitmap& ATarget) {
    // The target is replaced before the source is read, so the two must be different bitmaps.
    ATarget = gfx::Bitmap(ASource.width(), ASource.height());
    for (int y = 0; y < ASource.height(); ++y)
        for (int x = 0; x < ASource.width(); ++x) {
            const gfx::Color p = ASource.pixel(x, y);
            // Blue adds nothing to the gray: pure red gives 76, pure green 178, pure blue 0, and
            // white stays 255.
            const auto g = static_cast<std::uint8_t>((30 * gfx::redOf(p) + 70 * gfx::greenOf(p)) / 100);
            ATarget.setPixel(x, y, gfx::rgb(g, g, g));
        }
}

void DrawParentBackground(QWidget& AControl, QPainter& APainter) {
    QWidget* parent = AControl.parentWidget();
    if (!parent)
        return;
    const QRect area = AControl.geometry();
    // The parent's own background only: its children draw themselves below.
    parent->render(&APainter, QPoint(0, 0), QRegion(area), QWidget::DrawWindowBackground);
    for (QObject* child : parent->children()) {
        // Qt keeps child widgets in stacking order, bottom first, so the siblings from here on lie
        // above the control and are not part of its background.
        if (child == &AControl)
            break;
        auto* sibling = qobject_cast<QWidget*>(child);
        if (!sibling || !sibling->isVisible() || !sibling->geometry().intersects(area))
            continue;
        const QRect overlap = sibling->geometry().intersected(area);
        // The overlap is in the parent's co-ordinates and is needed in two others. For a control
        // at (100, 50) and a 60 by 30 sibling at (80, 40), the target point is (0, 0) and the
        // sibling's region starts at (20, 10).
        sibling->render(&APainter, overlap.topLeft() - area.topLeft(), QRegion(overlap.translated(-sibling->pos())),
                        QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
}

bool IsKeyDown(std::uint16_t AVirtualKey) {
    const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
    switch (AVirtualKey) {
        case core::vk::Shift:
            return m.testFlag(Qt::ShiftModifier);
        case core::vk::Control:
            return m.testFlag(Qt::ControlModifier);
        case core::vk::Menu:
            return m.testFlag(Qt::AltModifier);
        default:
            return false;
    }
}

bool IsWindowCovered(const QWidget& AWindow) { return !AWindow.isVisible() || AWindow.visibleRegion().isEmpty(); }

QImage ToQImage(const gfx::Bitmap& ABitmap) {
    if (ABitmap.isNull())
        return {};
    // This QImage merely borrows the bitmap's memory; the copy gives the result its own pixels, so
    // it may outlive the bitmap.
    return QImage(reinterpret_cast<const uchar*>(ABitmap.bits()), ABitmap.width(), ABitmap.height(),
                  ABitmap.bytesPerLine(), QImage::Format_RGB32)
        .copy();
}

gfx::Bitmap FromQImage(const QImage& AImage) {
    if (AImage.isNull())
        return {};
    const QImage rgb = AImage.convertToFormat(QImage::Format_RGB32);
    gfx::Bitmap b(rgb.width(), rgb.height());
    // Copied line by line, because the source address of a line comes from Qt while the bitmap's
    // rows follow each other at width words.
    for (int y = 0; y < rgb.height(); ++y)
        std::copy_n(reinterpret_cast<const std::uint32_t*>(rgb.constScanLine(y)), rgb.width(),
                    b.bits() + static_cast<std::ptrdiff_t>(y) * rgb.width());
    return b;
}

QIcon BitmapToIcon(const gfx::Bitmap& ABitmap, gfx::Color ATransparent) {
    if (ABitmap.isNull())
        return {};
    QImage image = ToQImage(ABitmap).convertToFormat(QImage::Format_ARGB32);
    const QRgb key = qRgb(gfx::redOf(ATransparent), gfx::greenOf(ATransparent), gfx::blueOf(ATransparent));
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((row[x] & 0xFFFFFF) == (key & 0xFFFFFF))
                row[x] = 0;
    }
    return QIcon(QPixmap::fromImage(image.scaled(24, 24, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

QIcon MakeBlankIcon() {
    QPixmap white(24, 24);
    white.fill(Qt::white);
    return QIcon(white);
}

bool SaveBitmapAsJpeg(const gfx::Bitmap& ABitmap, const std::filesystem::path& AFile) {
    return SaveBitmapAsJpeg(ToQImage(ABitmap), AFile);
}

bool SaveBitmapAsJpeg(const QImage& AImage, const std::filesystem::path& AFile) {
    std::error_code ec;
    // A bare file name has an empty parent path and is refused too. The error code keeps a failed
    // lookup from throwing.
    if (AImage.isNull() || !std::filesystem::is_directory(AFile.parent_path(), ec))
        return false;
    return AImage.save(QString::fromStdString(AFile.string()), "JPEG", 100);
}

bool OpenWithShell(const std::filesystem::path& APath) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(APath.string())));
}

QString PlainMenuText(const std::string& AText) {
    // Qt menus read a single ampersand as a shortcut mark, so "A&B" becomes "A&&B" and shows as
    // "A&B".
    return QString::fromStdString(AText).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace im::ui
