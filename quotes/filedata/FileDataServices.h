#pragma once

// What the file-data and subject widgets reach outside the widget
// framework: the application context, the URL templates, the progress
// window, the subject detail form and the stock chooser. Hints go through
// the frame's own hint window (WidgetHint.h).
// The program's start-up sets them (the Qt parts and the quotes add-in sit
// above these widgets); tests set their own. Not synchronised: set before the
// widgets read them.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/contracts/ZrInterface.h"
#include "quotes/filedata/ZrDownLoader.h"

class IZrContext;
namespace core {
class IURLItem;
}

namespace quotes::filedata {

class IStaticDataManager;
class IStockRatingManager;

// The detail form's arguments (a subject, or one tracking comment).
struct TSubjectDetailRequest {
    std::string SubjectID;
    std::string ZelmCode;
    std::string Host;
    std::int32_t Port = 80;
    std::string Title;
    std::string FollowID;
};

struct TFileDataServices {
    std::function<ZrPtr<IZrContext>()> Context;
    // A fresh item of the URL template; null when there is none.
    std::function<ZrPtr<core::IURLItem>(const std::string&)> UrlItem;
    // Runs a download job (the modal progress window); null: pumped headless.
    TJobRunner JobRunner;
    // Shows the subject detail form modally.
    std::function<void(const TSubjectDetailRequest&)> OpenSubjectDetail;
    // The stock chooser ("选择品种") with the current codes; the chosen
    // codes on OK, nullopt on cancel.
    std::function<std::optional<std::vector<std::string>>(const std::vector<std::string>&)> ChooseStocks;
};
TFileDataServices& FileDataServices();

ZrPtr<IZrContext> FileDataContext();
// The address the session holds under the alias; nullopt when none.
std::optional<std::string> FileDataServerAddress(const std::string& AAlias);
ZrPtr<core::IURLItem> FileDataUrlItem(const std::string& AName);
// The shared cache's managers, made there by the first widget.
ZrPtr<IStaticDataManager> SharedStaticDataManager();
ZrPtr<IStockRatingManager> SharedStockRatingManager();

}  // namespace quotes::filedata
