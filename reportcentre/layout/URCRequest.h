#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/http/Http.h"
#include "screener/broker/PelmoRequest.h"

class IZrContext;

// The report centre's own HTTP exchanges with its data server
// ("pelmodataserver"): zipped layouts, the report list and the data broker.
// Qt-free; any thread.
namespace reportcentre::layout {

inline constexpr const char* kURCServerAlias = "pelmodataserver";
inline constexpr const char* kURCLayoutFolder = "/pelmo/URC110519/dfm/";
inline constexpr const char* kURCReportListPath = "/pelmo/urc/dfm/reports.xml.zip";
inline constexpr const char* kURCDataBrokerPath = "/Pelmo/DataBroker.aspx?groupname=stock";

// Runs a callable on the main thread, in posting order.
using TURCPoster = std::function<void(std::function<void()>)>;

struct TURCRequestSettings {
    // The session's qualified address of the server ("http://h:p",
    // "https://h:p"); a bare "h:p" is reached over http.
    std::string ServerAddress;
    // Session headers, sent to that server only.
    std::vector<std::string> SessionHeaders;
    std::string CaFile;
    platform::http::ProxySettings Proxy;
    std::chrono::milliseconds Timeout{30000};
    std::size_t MaxZipBytes = std::size_t{4} << 20;      // a zipped layout or report list
    std::size_t MaxLayoutBytes = std::size_t{8} << 20;   // its unzipped text
    std::size_t MaxAnswerBytes = std::size_t{64} << 20;  // a data-broker answer
    int MaxRedirects = 3;                                // on the server's own origin only
    // Set from another thread to stop a running exchange.
    const std::atomic<bool>* Abort = nullptr;
};

// The settings of the page's context: the session's qualified address of the
// report server and its session header, the user's name header (left out
// when asked, or when the name holds a line break), the shared CA file.
// Defaults without a context or a session.
TURCRequestSettings URCRequestSettingsOf(IZrContext* AContext, bool AWithUserName = true);

// The address's scheme (http when it names none), host and port, then APath.
std::string URCServerUrl(const TURCRequestSettings& ASettings, std::string_view APath);

// One exchange with the server; a redirect is followed only on the server's
// own origin. Throws Exception on a failure, a refused redirect or a
// status other than 200, with the reason.
std::string URCHttpGet(const TURCRequestSettings& ASettings, const std::string& AUrl, std::size_t AMaxBytes);
std::string URCHttpPost(const TURCRequestSettings& ASettings, const std::string& AUrl, std::string ABody,
                        std::size_t AMaxBytes);

// The first entry of a zip archive, at most AMaxBytes; throws EReadError.
std::string URCUnzipFirstEntry(std::string_view AArchive, std::size_t AMaxBytes);

// The language folder of the layouts: "chinese" for 2052, "english" for
// 1033, empty otherwise.
std::string URCLayoutLanguageFolder(int ALanguage);
// The address of a zipped layout: ".../dfm/<language>/<name>.dfm.zip".
std::string URCLayoutUrl(const TURCRequestSettings& ASettings, int ALanguage, std::string_view AName);

// The body of a data-broker command (the broker's one builder).
using screener::broker::PelmoRequestBody;

}  // namespace reportcentre::layout
