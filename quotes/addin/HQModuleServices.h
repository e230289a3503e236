#pragma once

// The services the quotes add-in lends to the quote modules below it: the
// content panels' quote values, the report engine's and the special report
// servers' services, and the index bar's cell opener. They are filled from
// the add-in's own objects once its services exist and withdrawn before
// those objects go, so no module reads a freed service. A plain record of
// pointers: it synchronises nothing itself.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/contracts/IContext.h"
#include "core/contracts/ZrInterface.h"
#include "quotes/addin/HQAddinHost.h"
#include "quotes/content/ContentText.h"

class IZrSector;

namespace core {
class TURLMgr;
class IComm;
}  // namespace core
namespace widgets {
class TColorMgrEx;
}
namespace quotedata {
class TZrHQRequestDataImpl;
class IGlobalRealTimeData;
class TZrHQDictionaryImpl;
class TZrHQExpressionsImpl;
class TZrHQFormatManager;
class IZrHQSecurityManager;
class IZrWorldClock;
class TZrContentLoader;
class IRecommendStockMgr;
class IF7DataMgr;
class IOrvaneManager;
}  // namespace quotedata
namespace quotedata::cloud {
class ICloudDataMgr;
}

namespace quotes::addin {

// The add-in's objects the services are made of; none is owned here. The
// reference services (related symbols, index sectors, trade dates, fund
// companies, the session's sector services) are looked up in the context's
// cache when asked, so they may be registered after the install.
struct THQModuleParts {
    IZrContext* Context = nullptr;
    quotedata::TZrHQRequestDataImpl* RequestData = nullptr;
    quotedata::IGlobalRealTimeData* Store = nullptr;
    const quotedata::TZrHQDictionaryImpl* Dictionary = nullptr;
    const quotedata::TZrHQExpressionsImpl* Expressions = nullptr;
    const quotedata::TZrHQFormatManager* Formats = nullptr;
    quotedata::IZrHQSecurityManager* SecurityManager = nullptr;
    quotedata::IZrWorldClock* WorldClock = nullptr;
    const quotedata::TZrContentLoader* ContentLoader = nullptr;
    ::widgets::TColorMgrEx* Colors = nullptr;
    const core::TURLMgr* UrlMgr = nullptr;
    std::shared_ptr<quotedata::cloud::ICloudDataMgr> CloudDataMgr;
    ZrPtr<quotedata::IRecommendStockMgr> RecommendStockMgr;
    ZrPtr<quotedata::IF7DataMgr> F7DataMgr;
    // The research view's data centre (null: no research server).
    std::shared_ptr<quotedata::IOrvaneManager> OrvaneManager;
    // The sector the F7 lists are published under (null: none).
    ZrPtr<IZrSector> F7Root;
    ZrPtr<core::IComm> Comm;
    // A repeating main-loop timer (null: lists are ranked once).
    std::function<std::shared_ptr<void>(std::uint32_t, std::function<void()>)> StartTimer;
    // Runs a callable on the main thread (null: at once).
    std::function<void(std::function<void()>)> PostToMain;
    // Opens an http(s) address in a browser page of the terminal at the
    // place given (null: nothing).
    std::function<void(const std::string&, const THQRect&)> OpenPage;
    // The work area of the screen the pages open on (null: none known).
    std::function<THQRect()> WorkArea;
};

// A security's quote fields as the content panels read them: its real-time
// item in the global store, the column formats of its market and the
// reference services. Null when the parts have no store.
std::unique_ptr<content::IContentValues> MakeContentValues(const THQModuleParts& AParts, const std::string& ACode);

// Makes the quotes page active on the code's technical-analysis page in the
// view ("Minute", "KLine"), creating the page first when there is none.
void GotoQuotesPage(IZrContext* AContext, const std::string& ACode, const std::string& AView);

// Fills the content host, the report and special services and the index
// cell opener for AOwner; members another module filled (the column
// chooser) stay. A later install replaces an earlier one.
void InstallModuleServices(const THQModuleParts& AParts, const void* AOwner);
// Withdraws what AOwner installed; nothing when another owner's are in place.
void ClearModuleServices(const void* AOwner);

}  // namespace quotes::addin
