/*
 * Supplies the header's pictures and the helpers that paint them. One shared data module is
 * created on first request and fills its three image lists from code; LoadBmp may then swap them
 * for files. Strip widens a stored column into a small bitmap, and TileStrip repeats that across
 * an area. LoadImageFile serves both LoadBmp and the path-keyed icon cache, and PaintThroughCanvas
 * gives widgets an off-screen canvas to draw on.
 */
#include "shell/uihead/ui/uZrDM.h"

#include "platform/gfx/Canvas.h"
#include "platform/gfx/ImageCanvas.h"
#include "platform/text/Text.h"

#include <QImage>
#include <QPainter>
#include <QString>
#include <QWidget>

#include <memory>
#include <system_error>

namespace {

// LoadImageFile writes this colour for see-through pixels and TZrImgResManager gives the same one
// to its list, so the two uses must stay equal.
constexpr gfx::Color kFuchsia = gfx::rgb(255, 0, 255);

// Returns the pointer itself by reference, so that CreateDM can fill it and FreeDM can empty it.
std::unique_ptr<TImageDM>& Instance() {
    static std::unique_ptr<TImageDM> instance;
    return instance;
}

// The built-in artwork: plain glyphs in light grey (hot: white) on the
// header's dark background.
void DrawIcon(gfx::Canvas& c, int AIndex, gfx::Color AInk) {
    gfx::ScopedPen pen(c, gfx::Pen{gfx::PenStyle::Solid, 2, AInk});
    auto line = [&](int x1, int y1, int x2, int y2) {
        c.moveTo({x1, y1});
        c.lineTo({x2, y2});
    };
    auto box = [&](int l, int t, int r, int b) {
        line(l, t, r, t);
        line(r, t, r, b);
        line(r, b, l, b);
        line(l, b, l, t);
    };
    switch (AIndex) {
        case hiHome:
            line(4, 10, 10, 4);
            line(10, 4, 16, 10);
            box(6, 10, 14, 16);
            break;
        case hiBackward:
            line(12, 4, 6, 10);
            line(6, 10, 12, 16);
            break;
        case hiForward:
            line(8, 4, 14, 10);
            line(14, 10, 8, 16);
            break;
        case hiMinimize:
        case hiMinimizeS3:
            line(5, 14, 15, 14);
            break;
        case hiMaximize:
        case hiMaximizeS3:
            box(5, 5, 15, 15);
            break;
        case hiClose:
        case hiCloseS3:
            line(5, 5, 15, 15);
            line(15, 5, 5, 15);
            break;
        case hiRestore:
        case hiRestoreS3:
            box(5, 8, 12, 15);
            line(8, 5, 15, 5);
            line(15, 5, 15, 12);
            break;
        case hiMore:
            line(5, 5, 10, 10);
            line(10, 10, 5, 15);
            line(10, 5, 15, 10);
            line(15, 10, 10, 15);
            break;
        // Indexes 0 to 11 have cases above, so 12 to 19 (hiMonitorBase plus a monitor id) all get
        // this picture.
        default:  // the create-monitor button: a screen
            box(4, 5, 16, 13);
            line(8, 16, 12, 16);
            break;
    }
}

}  // namespace

// The reference holds until FreeDM; a call after that builds a new module with the built-in images
// again.
TImageDM& TImageDM::CreateDM() {
    auto& instance = Instance();
    if (!instance)
        instance = std::make_unique<TImageDM>();
    return *instance;
}

void TImageDM::FreeDM() { Instance().reset(); }

TImageDM::TImageDM() { LoadBuiltIn(); }

void TImageDM::LoadBuiltIn() {
    // The order must follow TZrHeaderStrip, because the position in the list is the index.
    const gfx::Color strips[5] = {gfx::rgb(53, 53, 53), gfx::rgb(80, 80, 80), gfx::rgb(168, 201, 236),
                                  gfx::rgb(45, 45, 45), gfx::rgb(36, 48, 66)};
    ImageList3.clear();
    for (gfx::Color s : strips)
        ImageList3.add(gfx::Bitmap(1, kHeaderHeight, s));
    ImageList1.clear();
    ImageList4.clear();
    for (int i = 0; i < 20; ++i) {
        // Both lists get glyph i at index i, so a hot icon is the white twin of the normal one.
        for (auto [list, ink] :
             {std::pair{&ImageList1, gfx::rgb(190, 190, 190)}, {&ImageList4, gfx::rgb(255, 255, 255)}}) {
            gfx::Bitmap icon(20, 20, strips[0]);
            {
                gfx::ImageCanvas c(icon);
                DrawIcon(c, i, ink);
            }
            list->add(icon);
        }
    }
}

void TImageDM::LoadBmp(const std::filesystem::path& AResPath) {
    FThread.check();
    const std::filesystem::path folder = AResPath / "UIHead_BMP";
    std::error_code ec;
    // The error_code overload does not throw; any failure counts as "no folder" and the present
    // images stay.
    if (!std::filesystem::is_directory(folder, ec))
        return;
    auto fill = [&](gfx::ImageList& AList, const char* APrefix, int ACount) {
        AList.clear();
        for (int i = 0; i < ACount; ++i) {
            gfx::Bitmap bmp;
            const auto file = folder / (std::string(APrefix) + std::to_string(i) + ".bmp");
            if (std::filesystem::exists(file, ec) && LoadImageFile(file, bmp, AList.width(), AList.height()))
                AList.add(bmp);
        }
    };
    fill(ImageList3, "ImageList3_", 5);
    fill(ImageList1, "ImageList1_", 20);
    fill(ImageList4, "ImageList4_", 20);
}

gfx::Bitmap TImageDM::Strip(int AIndex, int AHeight, bool AIsS3) const {
    FThread.check();
    // Only the normal strip has an S3 twin; the other indexes pass through unchanged.
    if (AIsS3 && AIndex == hsNormal)
        AIndex = hsNormalS3;
    gfx::Bitmap strip(5, AHeight, 0);
    const gfx::Bitmap* column = ImageList3.image(AIndex);
    if (!column)
        return strip;
    // Rows past the end repeat the last one: with a column 38 high, row 40 reads row 37.
    for (int y = 0; y < AHeight; ++y)
        for (int x = 0; x < 5; ++x)
            strip.setPixel(x, y, column->pixel(0, std::min(y, column->height() - 1)));
    return strip;
}

void TileStrip(gfx::Canvas& ACanvas, const gfx::Bitmap& AStrip, const gfx::Rect& ARect) {
    if (AStrip.isNull())
        return;
    // The last tile is cut to fit: a width of 12 with a 5-wide strip gives tiles of 5, 5 and 2.
    for (int x = ARect.left; x < ARect.right; x += AStrip.width()) {
        const int w = std::min(AStrip.width(), ARect.right - x);
        ACanvas.blit({x, ARect.top, x + w, ARect.bottom}, AStrip, {0, 0});
    }
}

bool LoadImageFile(const std::filesystem::path& AFile, gfx::Bitmap& ABitmap, int AWidth, int AHeight) {
    QImage image;
    if (!image.load(QString::fromStdString(AFile.string())) || image.isNull())
        return false;
    // Scaling ignores the aspect ratio, so the result has exactly the requested size.
    if (AWidth > 0 && AHeight > 0 && (image.width() != AWidth || image.height() != AHeight))
        image = image.scaled(AWidth, AHeight);
    // In this format a scan line is an array of QRgb, which the cast below relies on.
    image = image.convertToFormat(QImage::Format_ARGB32);
    ABitmap = gfx::Bitmap(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = row[x];
            // See-through pixels of an icon become the mask colour.
            ABitmap.setPixel(x, y, qAlpha(p) < 128 ? kFuchsia : gfx::rgb(qRed(p), qGreen(p), qBlue(p)));
        }
    }
    return true;
}

TZrImgResManager::TZrImgResManager(bool AIsLarge, int AButtonWidth)
    : FImageList(AIsLarge ? AButtonWidth : 16, AIsLarge ? 32 : 16, kFuchsia) {}

std::int32_t TZrImgResManager::GetImageIndex(const std::string& APath) {
    FThread.check();
    const std::string key = platform::text::asciiUpper(APath);
    // Looked up before the disk is touched, so a recorded path keeps its index even if the file
    // changes or goes away.
    if (auto it = FList.find(key); it != FList.end())
        return it->second;
    std::error_code ec;
    if (APath.empty() || !std::filesystem::is_regular_file(APath, ec))
        return -1;
    const std::string ext = platform::text::asciiUpper(std::filesystem::path(APath).extension().string());
    if (ext != ".ICO" && ext != ".BMP")
        return -1;
    gfx::Bitmap bmp;
    // Counted before the read, so a failed attempt counts too.
    ++FLoadCount;
    if (!LoadImageFile(APath, bmp, FImageList.width(), FImageList.height()))
        return -1;
    const std::int32_t index = FImageList.add(bmp);
    if (index >= 0)
        FList[key] = index;
    return index;
}

void PaintThroughCanvas(QWidget* AWidget, const std::function<void(gfx::Canvas&)>& ADraw) {
    if (AWidget->width() <= 0 || AWidget->height() <= 0)
        return;
    gfx::Bitmap bmp(AWidget->width(), AWidget->height());
    {
        gfx::ImageCanvas c(bmp);
        ADraw(c);
    }
    // The QImage only wraps the pixels of bmp without copying them, so bmp must live until
    // drawImage is done.
    const QImage image(reinterpret_cast<const uchar*>(bmp.bits()), bmp.width(), bmp.height(), bmp.bytesPerLine(),
                       QImage::Format_RGB32);
    QPainter p(AWidget);
    p.drawImage(0, 0, image);
}

gfx::Font HeaderFont(int APoints, bool ABold) {
    gfx::Font f;
    f.face = "宋体";
    f.height = gfx::Font::heightFromPoints(APoints);
    f.weight = ABold ? 700 : 400;
    f.charset = 134;
    return f;
}
