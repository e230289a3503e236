#include "Components/tzmchart/ui/ZrWater.h"

#include <filesystem>

#include <QFont>
#include <QImage>
#include <QPainter>

namespace tzmchart {

namespace {

bool fileExists(const std::string& file) {
    std::error_code ec;
    return !file.empty() && std::filesystem::is_regular_file(file, ec);
}

}  // namespace

bool TWater::SetWaterFile(const std::string& file) {
    FWaterFile = file;
    if (fileExists(file)) {
        LoadWater(file);
        return true;
    }
    if (!file.empty() && Notify)
        Notify(Language == TLanguage::English ? "This File Is Not Exist" : "文件不存在");
    FWaterFile.clear();
    return file.empty();
}

void TWater::Init() {
    if (FComposedWidth == 0)
        LoadWater(FWaterFile);
}

void TWater::Draw(bool panZoom) {
    if (ShowWater && fileExists(FWaterFile)) {
        if (panZoom || !Composed())
            LoadWater(FWaterFile);
        Shown = true;
    } else {
        Shown = false;
    }
}

void TWater::LoadWater(const std::string& file) {
    if (!ImgWater || ImgWater->width() == 0 || file.empty())
        return;
    if (!fileExists(file)) {
        FWaterFile.clear();
        return;
    }
    const int w = ImgWater->width(), h = ImgWater->height();
    QImage base(w, h, QImage::Format_ARGB32);
    base.fill(Qt::white);
    QImage mark(QString::fromStdString(file));
    if (!mark.isNull()) {
        mark = mark.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < mark.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(mark.scanLine(y));
            for (int x = 0; x < mark.width(); ++x) {
                // Pure green is the colour key; the rest at 30 % alpha.
                const QRgb p = row[x];
                row[x] =
                    (p | 0xFF000000u) == 0xFF00FF00u ? 0u : qRgba(qRed(p), qGreen(p), qBlue(p), qAlpha(p) * 3 / 10);
            }
        }
    }
    {
        QPainter painter(&base);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        if (!mark.isNull())
            painter.drawImage(10, 10, mark);
        QFont font(QStringLiteral("Arial"));
        font.setPointSize(16);
        font.setBold(true);
        painter.setFont(font);
        const QString caption = QString::fromUtf8(kCaption);
        const QRect line(0, h - 26 - painter.fontMetrics().height(), w, painter.fontMetrics().height());
        painter.setPen(QColor(0, 0, 0, 0x99));
        painter.drawText(line.translated(1, 1), Qt::AlignHCenter | Qt::AlignBottom, caption);
        painter.setPen(QColor(255, 255, 255, 0x99));
        painter.drawText(line, Qt::AlignHCenter | Qt::AlignBottom, caption);
    }
    ImgWater->fill(0xFFFFFF);
    if (ShowWater) {
        const QImage rgb = base.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < h; ++y) {
            const auto* src = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            std::copy(src, src + w, ImgWater->bits() + std::size_t(y) * std::size_t(w));
        }
    }
    FComposedWidth = w;
}

}  // namespace tzmchart
