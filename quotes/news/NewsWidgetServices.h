#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/contracts/IPagr.h"
#include "core/contracts/ZrInterface.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Geometry.h"

class IPlovanUser;
class IZrCache;

namespace core {
class IURLItem;
}

// What the HTTP news widgets and the page panels reach outside the widget
// framework: the quotes add-in's URL templates (handed in by the program's
// start-up, since the add-in sits above these widgets), the session's
// servers, the user, browser pages, the screen and picture files. Main thread.
namespace widgets {
class TGPReportControl;
}

namespace quotes::news {

// The keys of the news lists: Enter opens the selected row, Home and End
// select the first and the last, Left/Up and Right/Down step.
void NewsListKey(::widgets::TGPReportControl& AGrid, std::uint16_t AKey, const std::function<void(int row)>& AOpen);

struct TNewsWidgetServices {
    // A fresh item of the URL template; null when there is none.
    std::function<ZrPtr<core::IURLItem>(const std::string&)> UrlItem;
    // The work area of the screen nearest to the mouse cursor.
    std::function<gfx::Rect()> WorkArea;
    // The top-left of that screen.
    std::function<gfx::Point()> NearestScreenOrigin;
};
TNewsWidgetServices& NewsWidgetServices();

ZrPtr<core::IURLItem> NewsUrlItem(const std::string& AName);
ZrPtr<IZrCache> NewsCache();
ZrPtr<IPlovanUser> NewsPlovanUser();
// The address the session holds under the alias; nullopt when it has none.
std::optional<std::string> NewsServerAddress(const std::string& AAlias);

// Opens a browser page of the application at ABounds and navigates it to
// AURL. Only http and https addresses open: anything else is logged and
// nothing happens. APrepare runs on the page before it navigates. The page,
// or null when none was opened.
ZrPtr<IZrPagrPage> OpenNewsPage(const std::string& AURL, const gfx::Rect& ABounds, bool AAddressBar,
                                const std::function<void(IZrPagrPage*)>& APrepare = {});

// The page of a news list's item: an address the list already checked,
// opened with an address bar at 150, 150, 770 by 550. Null when none opened.
ZrPtr<IZrPagrPage> OpenNewsItemPage(const std::string& AAddress);

// The work area of the screen nearest to the mouse cursor, and that
// screen's top-left (the services' hooks first, else the screens of the
// application, else a 1024 x 768 screen at the origin).
gfx::Rect NewsWorkArea();
gfx::Point NewsScreenOrigin();

// A picture file (BMP, PNG, JPEG); a null bitmap when the file is missing or
// unreadable.
gfx::Bitmap LoadPictureFile(const std::string& APath);

}  // namespace quotes::news
