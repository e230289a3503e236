#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Geometry.h"

class QIcon;
class QImage;
class QPainter;
class QString;
class QWidget;

// The small drawing functions of the IM windows. The pixel ones work on
// gfx::Bitmap (the windows' surfaces); the others ask Qt about widgets,
// keys and files. GUI thread.
namespace im::ui {

// Blends one colour onto the bitmap with a constant alpha (0-255), clipped
// to it; nothing unless both extents exceed one pixel.
void AlphaFillRect(gfx::Bitmap& ABitmap, const gfx::Rect& ARect, gfx::Color AColor, std::uint8_t AAlpha);
// Both extents exceed one pixel.
bool IsRectDrawable(const gfx::Rect& ARect);
// The rectangles touch or overlap.
bool RectsOverlap(const gfx::Rect& A, const gfx::Rect& B);
gfx::Rect MakeBoundsRect(int ALeft, int ATop, int AWidth, int AHeight);
// ATarget gets ASource's size and each pixel the grey (30 red + 70 green) / 100.
void MakeGrayBitmap(const gfx::Bitmap& ASource, gfx::Bitmap& ATarget);

// Paints what lies under the control (its parent's background and the
// visible siblings before it that overlap it) into the painter, whose
// origin is the control's top-left corner, so the control looks transparent.
void DrawParentBackground(QWidget& AControl, QPainter& APainter);
// The key (a virtual-key code) is held down now; Qt tells this for the
// modifier keys only, others answer false.
bool IsKeyDown(std::uint16_t AVirtualKey);
// The window is hidden or nothing of it can be seen.
bool IsWindowCovered(const QWidget& AWindow);

// A 24 x 24 icon of the bitmap stretched, its transparent colour masked;
// an empty icon for a null bitmap.
QIcon BitmapToIcon(const gfx::Bitmap& ABitmap, gfx::Color ATransparent);
QIcon MakeBlankIcon();
// JPEG of quality 100, when the target folder exists.
bool SaveBitmapAsJpeg(const gfx::Bitmap& ABitmap, const std::filesystem::path& AFile);
bool SaveBitmapAsJpeg(const QImage& AImage, const std::filesystem::path& AFile);
// Opens a file or folder the way the desktop opens it.
bool OpenWithShell(const std::filesystem::path& APath);

// Conversions at the Qt edge.
QImage ToQImage(const gfx::Bitmap& ABitmap);
gfx::Bitmap FromQImage(const QImage& AImage);
// A menu item's text as it stands: names the server sent may hold "&",
// which must not become an access key.
QString PlainMenuText(const std::string& AText);

}  // namespace im::ui
