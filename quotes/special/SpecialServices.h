#pragma once

// What the special report servers take from the application beyond the
// report engine's services: the research-view manager, the cloud store, the
// recommended-stock and F7 managers, the HTTP object, the URL templates,
// server addresses, named logs and the quote colours. The quotes add-in
// fills one set at start-up; tests hand their own. Empty members mean the
// service is missing. Not synchronised: set before the servers read them.

#include "core/contracts/ZrInterface.h"
#include "core/http/UHttpCommIntf.h"
#include "quotedata/IF7DataMgr.h"
#include "quotedata/IOrvaneManager.h"
#include "quotedata/uZrRecommendStock.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class IZrSector;

namespace core {
class TURLMgr;
}

namespace quotedata::cloud {
class ICloudDataMgr;
}

namespace quotes::special {

// The research view's data centre and its items.
using quotedata::IOrvaneManager;
using quotedata::TZrReportItem;

struct TQuoteColors {
    std::uint32_t Rise = 0, Fall = 0, Level = 0;
};

struct TSpecialServices {
    std::shared_ptr<IOrvaneManager> OrvaneManager;
    std::shared_ptr<quotedata::cloud::ICloudDataMgr> CloudDataMgr;
    ZrPtr<quotedata::IRecommendStockMgr> RecommendStockMgr;
    ZrPtr<quotedata::IF7DataMgr> F7DataMgr;
    // The frame's asynchronous HTTP object.
    ZrPtr<core::IComm> Comm;
    const core::TURLMgr* UrlMgr = nullptr;
    // "host[:port]" of a server alias of the login; throws for an alias
    // the login does not know.
    std::function<std::string(const std::string& AAlias)> ServerAddress;
    // The context's sector of a name (null when none).
    std::function<ZrPtr<IZrSector>(const std::string& AName)> ContextSector;
    // The trading calendar's latest date, yyyymmdd ("ITradeDate"); 0 without one.
    std::function<std::int32_t()> LatestTradeDate;
    // Publishes a list as the context's sector of that name, replacing its
    // members (the sector is made under the F7 sectors' root when missing).
    std::function<void(const std::string& AName, const std::vector<std::string>& ACodes)> PublishSector;
    // The whole rectangle of the monitor nearest the frame's window, and a
    // browser page opened there on an address (the browser library's host).
    std::function<void(int& ALeft, int& ATop, int& AWidth, int& AHeight)> FrameMonitor;
    std::function<void(const std::string& AUrl, int ALeft, int ATop, int AWidth, int AHeight)> OpenPage;
    // Writes a line to the log of that name.
    std::function<void(const std::string& ALogName, const std::string& AText)> Log;
    // The framework's global quote colours.
    std::function<TQuoteColors()> Colors;
    // Runs a callable on the main thread, in order; callable from any thread.
    std::function<void(std::function<void()>)> PostToMain;
};

// The process's services (the quote add-in's, set once); tests replace them.
TSpecialServices& SpecialServices();

// Writes to the named log when there is one.
void SpecialLog(const TSpecialServices& AServices, const std::string& ALogName, const std::string& AText);
TQuoteColors SpecialColors(const TSpecialServices& AServices);

// A value in the shortest general decimal form (12.5, 3, -0.25).
std::string ShortDecimal(double AValue);
// printf-style "%.2f" with the house rounding (half away from zero).
std::string Fixed2(double AValue);
// A text read as a number; 0 when it is not one.
double TextToNumber(const std::string& AText);

// A repeating main-loop timer that starts disabled; enabling starts the
// report engine's timer service, disabling drops it.
class TSpecialTimer {
public:
    TSpecialTimer(std::function<std::shared_ptr<void>(std::uint32_t, std::function<void()>)> AStart,
                  std::uint32_t AInterval, std::function<void()> ATick);
    void SetEnabled(bool Value);
    bool Enabled() const { return m_enabled; }
    void SetInterval(std::uint32_t Value);
    std::uint32_t Interval() const { return m_interval; }
    // Whether a timer runs now (enabled, an interval and the service).
    bool Running() const { return m_handle != nullptr; }

private:
    void Update();

    std::function<std::shared_ptr<void>(std::uint32_t, std::function<void()>)> m_start;
    std::uint32_t m_interval;
    std::function<void()> m_tick;
    bool m_enabled = false;
    std::shared_ptr<void> m_handle;
};

}  // namespace quotes::special
