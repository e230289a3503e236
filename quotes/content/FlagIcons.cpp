/*
 * Loads a PNG from a folder by a checked name and copies it into a bitmap of fixed size, returning
 * an empty bitmap on failure and tracing only names that break the rule and pictures that cannot
 * be used.
 */
#include "quotes/content/FlagIcons.h"

#include "core/base/ZrTrace.h"
#include "platform/paths/Paths.h"

#include <QImage>
#include <QString>

#include <algorithm>
#include <string>

namespace quotes::content {

namespace {

// An icon name comes from a configuration file: only a plain name may
// become a file name, so none leaves the flags folder.
bool plainName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

}  // namespace

gfx::Bitmap LoadFlagIcon(const std::filesystem::path& dir, std::string_view iconName) {
    if (!plainName(iconName)) {
        if (!iconName.empty())
            core::ZrTrace("[CrossCurrency] not an icon name: \"" + std::string(iconName) + "\"");
        return {};
    }
    const std::optional<std::filesystem::path> file =
        platform::paths::findNoCase(dir / (std::string(iconName) + ".png"));
    if (!file)
        return {};  // a currency without a flag shows none
    QImage image;
    if (!image.load(QString::fromStdString(file->string())) || image.width() != kFlagWidth ||
        image.height() != kFlagHeight) {
        core::ZrTrace("[CrossCurrency] unusable flag picture " + file->string());
        return {};
    }
    // constScanLine gives raw bytes, so the picture is brought to 32 bits per pixel first; only
    // then does the cast to QRgb below read one pixel per step.
    image = image.convertToFormat(QImage::Format_ARGB32);
    gfx::Bitmap out(kFlagWidth, kFlagHeight, kFlagMask);
    for (int y = 0; y < kFlagHeight; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // A pixel with alpha 127 or less is skipped and keeps the value the bitmap was built with;
        // nothing is blended.
        for (int x = 0; x < kFlagWidth; ++x)
            if (qAlpha(row[x]) >= 128)
                out.setPixel(
                    x, y,
                    gfx::rgb(std::uint8_t(qRed(row[x])), std::uint8_t(qGreen(row[x])), std::uint8_t(qBlue(row[x]))));
    }
    return out;
}

}  // namespace quotes::content
