/*
 * Turns a resource name into a bitmap and cuts a strip bitmap into an image list. A name passes
 * the character check first, then a search of the pictures' folder, then Qt's decoder, and a
 * failure at any stage ends in a null bitmap with its own reason. The two functions share no
 * state, so a strip from any source can be cut.
 */
#include "outside/PlovanRes/PlovanRes.h"

#include "platform/paths/Paths.h"

#include <QImage>
#include <QString>

#include <algorithm>

namespace plovanres {

namespace {

// Resource names are identifiers ("IDB_HQ_TOOLBAR"): nothing else reaches
// the file system, so no name leaves the pictures' folder.
bool plainName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

}  // namespace

std::filesystem::path PictureDir() { return platform::paths::binDir() / "PlovanRes"; }

gfx::Bitmap LoadResourceBitmap(std::string_view name, std::string* error) {
    const auto fail = [error](std::string why) {
        if (error)
            *error = std::move(why);
        return gfx::Bitmap();
    };
    if (!plainName(name))
        return fail("not a resource name: \"" + std::string(name) + "\"");
    const std::filesystem::path wanted = PictureDir() / (std::string(name) + ".png");
    const std::optional<std::filesystem::path> file = platform::paths::findNoCase(wanted);
    if (!file)
        return fail("no picture file " + wanted.string());
    QImage image;
    if (!image.load(QString::fromStdString(file->string())) || image.isNull())
        return fail("unreadable picture file " + file->string());
    image = image.convertToFormat(QImage::Format_ARGB32);
    gfx::Bitmap out(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // QRgb keeps red above blue while gfx::Color keeps blue above red, so the channels are
        // taken apart and packed anew. Alpha only decides: 127 gives colour 0, 128 the full
        // colour.
        for (int x = 0; x < image.width(); ++x)
            out.setPixel(x, y,
                         qAlpha(row[x]) < 128 ? gfx::Color(0)
                                              : gfx::rgb(std::uint8_t(qRed(row[x])), std::uint8_t(qGreen(row[x])),
                                                         std::uint8_t(qBlue(row[x]))));
    }
    return out;
}

gfx::ImageList ImageListFromStrip(const gfx::Bitmap& strip, int w, int h, gfx::Color mask) {
    gfx::ImageList list(w, h, mask);
    // A width of 0 would leave x standing still in the loop below.
    if (w <= 0 || h <= 0)
        return list;
    for (int x = 0; x + w <= strip.width(); x += w) {
        // Prefilled with the mask, so that a strip lower than h leaves transparent rows at the
        // bottom.
        gfx::Bitmap image(w, h, mask);
        image.blit(0, 0, w, std::min(h, strip.height()), strip, x, 0);
        list.add(image);
    }
    return list;
}

}  // namespace plovanres
