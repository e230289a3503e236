#pragma once

// TImageDM: the header's strips and icons, built in and replaceable from the
// folder "UIHead_BMP" of the resources. TZrImgResManager: image lists of
// menu and user-toolbar icons loaded by file path, each file once.
// Main thread only (images load through Qt's image I/O).

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageList.h"
#include "platform/thread/ThreadAffinity.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

class QWidget;
namespace gfx {
class Canvas;
struct Font;
}  // namespace gfx

// Strip indexes of ImageList3.
enum TZrHeaderStrip : int { hsNormal = 0, hsHot = 1, hsMoreSelected = 2, hsMoreNormal = 3, hsNormalS3 = 4 };
// Icon indexes of ImageList1 and ImageList4.
enum TZrHeaderIcon : int {
    hiHome = 0,
    hiBackward = 1,
    hiForward = 2,
    hiMinimize = 3,
    hiMaximize = 4,
    hiClose = 5,
    hiRestore = 6,
    hiMore = 7,
    hiCloseS3 = 8,
    hiMaximizeS3 = 9,
    hiMinimizeS3 = 10,
    hiRestoreS3 = 11,
    hiMonitorBase = 12,
};

class TImageDM {
public:
    static constexpr int kHeaderHeight = 38;

    // The one data module, made on first use with the built-in images.
    static TImageDM& CreateDM();
    static void FreeDM();

    TImageDM();

    // Replaces the lists from AResPath/UIHead_BMP when that folder exists:
    // "ImageList3_<i>.bmp" (i 0..4), "ImageList1_<i>.bmp" and
    // "ImageList4_<i>.bmp" (i 0..19), each appended only when its file
    // exists and loads, so a missing one shifts the following indexes.
    void LoadBmp(const std::filesystem::path& AResPath);

    // A 5-pixel strip of the given height from one column of ImageList3
    // (index 0 becomes 4 for the role "S3"); a blank strip when missing.
    gfx::Bitmap Strip(int AIndex, int AHeight, bool AIsS3 = false) const;

    gfx::ImageList ImageList3{1, kHeaderHeight};
    gfx::ImageList ImageList1{20, 20};
    gfx::ImageList ImageList4{20, 20};

private:
    void LoadBuiltIn();
    platform::ThreadAffinity FThread;
};

// Tiles a strip across a rectangle of a canvas.
void TileStrip(gfx::Canvas& ACanvas, const gfx::Bitmap& AStrip, const gfx::Rect& ARect);

// Reads an image file through Qt's image I/O into a bitmap; false when it
// does not load. Scaled to AWidth x AHeight when both are positive.
bool LoadImageFile(const std::filesystem::path& AFile, gfx::Bitmap& ABitmap, int AWidth = 0, int AHeight = 0);

class TZrImgResManager {
public:
    // Large lists hold images 32 high and AButtonWidth wide, small ones 16 x 16.
    TZrImgResManager(bool AIsLarge, int AButtonWidth = 32);

    // The index recorded for the path (letter case ignored); otherwise loads
    // the file by its extension (".ICO" an icon, ".BMP" a bitmap whose
    // fuchsia pixels are transparent) and records it. -1 for a missing file,
    // one that does not load or any other extension; nothing is recorded
    // then, so the next request tries again.
    std::int32_t GetImageIndex(const std::string& APath);

    gfx::ImageList& ImageList() { return FImageList; }
    // Files loaded so far (tests see that a path loads once).
    int LoadCount() const { return FLoadCount; }

private:
    std::map<std::string, std::int32_t> FList;  // upper-cased path -> index
    gfx::ImageList FImageList;
    int FLoadCount = 0;
    platform::ThreadAffinity FThread;
};

// Paints a widget through a canvas over a bitmap of its size, then copies
// the bitmap to the screen.
void PaintThroughCanvas(QWidget* AWidget, const std::function<void(gfx::Canvas&)>& ADraw);
// "宋体" of the header in points, character set 134.
gfx::Font HeaderFont(int APoints, bool ABold);
