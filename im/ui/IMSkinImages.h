#pragma once

#include <initializer_list>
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

// The picture at a path of elements below the document element
// ("TIMChatContainer", "imgtab", "img_sel"), with the size its element gives
// (the picture's own where it gives none); nullopt when an element or its
// file is missing or the file is no picture Qt reads. Every look-up of the
// skin's pictures comes here.
std::optional<TIMSkinImage> SkinImage(const TConfigerData& ADocument, std::initializer_list<std::string_view> APath);
// Its picture alone.
std::optional<gfx::Bitmap> SkinPicture(const TConfigerData& ADocument, std::initializer_list<std::string_view> APath);
// The picture APathNodeName/AImgNodeName.
std::optional<TIMSkinImage> GetConfigImage(const TConfigerData& ADocument, std::string_view APathNodeName,
                                           std::string_view AImgNodeName);
// The library's document.
std::optional<TIMSkinImage> GetConfigImage(std::string_view APathNodeName, std::string_view AImgNodeName);
// The cursor of that name, its hot spot in the picture's centre; nullopt
// when there is none.
std::optional<QCursor> GetCursor(const TConfigerData& ADocument, std::string_view ACursorName);
std::optional<QCursor> GetCursor(std::string_view ACursorName);

}  // namespace im::ui
