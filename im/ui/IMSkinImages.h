#pragma once

#include <optional>
#include <string_view>

#include "platform/gfx/Bitmap.h"

class QCursor;

// The pictures and cursors of the skin document (im/common/uIMConfiger.h),
// loaded through Qt's image readers. GUI thread.
namespace im {
class TConfigerData;
}

namespace im::ui {

// A skin picture with the size its element gives (the picture itself is
// not stretched to it).
struct TIMSkinImage {
    gfx::Bitmap Picture;
    int Width = 0;
    int Height = 0;
};

// nullopt when the document has no such picture, its file is missing, or
// the file is no picture Qt reads.
std::optional<TIMSkinImage> GetConfigImage(const TConfigerData& ADocument, std::string_view APathNodeName,
                                           std::string_view AImgNodeName);
// The library's document.
std::optional<TIMSkinImage> GetConfigImage(std::string_view APathNodeName, std::string_view AImgNodeName);
// The cursor of that name, its hot spot in the picture's centre; nullopt
// when there is none.
std::optional<QCursor> GetCursor(const TConfigerData& ADocument, std::string_view ACursorName);
std::optional<QCursor> GetCursor(std::string_view ACursorName);

}  // namespace im::ui
