/*
 * Runs three modal dialogs from core::ui and converts between Qt's fonts, colours and strings and
 * the chart's own values. A cancelled dialog becomes an ordinary return value: the unchanged font,
 * the unchanged colour or an empty path.
 */
#include "Components/tzmchart/ui/ChartPickers.h"

#include "core/ui/ModalSteps.h"
#include "platform/gfx/ImageCanvas.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <filesystem>

namespace tzmchart {

TFont& PickFont(TFont& font, QWidget* parent) {
    QFont initial(QString::fromStdString(gfx::resolvedFamily(font.gdi())));
    // QFont wants a positive point size, so a Size of 0 or less opens the dialog at 9.
    initial.setPointSize(font.Size > 0 ? font.Size : 9);
    initial.setBold(font.Bold);
    bool ok = false;
    const QFont chosen = core::ui::AskFont(parent, initial, &ok);
    if (ok) {
        font.Name = chosen.family().toStdString();
        if (chosen.pointSize() > 0)
            font.Size = chosen.pointSize();
        font.Bold = chosen.bold();
    }
    return font;
}

gfx::Color PickColor(gfx::Color colour, QWidget* parent) {
    const QColor chosen =
        core::ui::AskColor(parent, QColor(gfx::redOf(colour), gfx::greenOf(colour), gfx::blueOf(colour)));
    if (!chosen.isValid())
        return colour;
    return gfx::rgb(std::uint8_t(chosen.red()), std::uint8_t(chosen.green()), std::uint8_t(chosen.blue()));
}

std::string PickPictureFile(QWidget* parent) {
    const QString path =
        core::ui::AskOpenFileName(parent, {}, {}, QStringLiteral("Bitmaps (*.bmp);;JPEG Image File (*.jpg)"));
    if (path.isEmpty())
        return {};
    const std::string p = path.toStdString();
    std::error_code ec;
    // With an error_code a failed lookup counts as "no file" instead of throwing.
    return std::filesystem::is_regular_file(p, ec) ? p : std::string();
}

}  // namespace tzmchart
