/*
 * Turns a Qt icon into a one-image list by rendering it at twice the size, smoothing it down and
 * reducing its alpha to a key colour.
 */
#include "platform/gfx/IconImages.h"

#include <QIcon>
#include <QImage>

namespace gfx {

ImageList iconImageList(const QIcon& icon, int size, Color key) {
    ImageList list(size, size, key);
    if (icon.isNull() || size <= 0)
        return list;
    const QImage image = icon.pixmap(size * 2, size * 2)
                             .toImage()
                             .scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_ARGB32);
    Bitmap bmp(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const QRgb p = image.pixel(x, y);
            // Alpha is all or nothing here: 127 becomes `key`, while 128 keeps its colour at full
            // strength.
            bmp.setPixel(x, y, qAlpha(p) < 128 ? key : rgb(qRed(p), qGreen(p), qBlue(p)));
        }
    list.add(bmp);
    return list;
}

}  // namespace gfx
