#include "widgets/frame/WidgetPictures.h"

#include "core/base/ZrTrace.h"
#include "outside/PlovanRes/PlovanRes.h"

#include <string>

namespace widgets {

gfx::Bitmap LoadWidgetPicture(std::string_view name) {
    std::string why;
    gfx::Bitmap picture = plovanres::LoadResourceBitmap(name, &why);
    if (picture.isNull())
        core::ZrTrace("[PlovanRes] " + std::string(name) + ": " + why);
    return picture;
}

}  // namespace widgets
