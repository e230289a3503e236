#pragma once

// Opening a free-standing browser page of the application: the context's
// browser factory makes one for its session and active master page, with
// the application's caption, placed where the caller says, shown and sent
// to the address. One place for the steps every page opener shares.

#include "core/contracts/IPagr.h"
#include "core/contracts/ZrInterface.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class IZrContext;

namespace core {

struct TZrPagrPageBounds {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};

struct TZrPagrPageOptions {
    // None: where the browser factory puts a new page.
    std::optional<TZrPagrPageBounds> Bounds;
    bool AddressBar = false;
    // Runs on the page before it shows (its events, its options).
    std::function<void(IZrPagrPage&)> Prepare;
};

// The new page, shown and, for a non-empty address, navigated; null when the
// context has no browser factory or the factory made no page.
ZrPtr<IZrPagrPage> OpenPagrPageOf(IZrContext* AContext, const std::string& AURL,
                                  const TZrPagrPageOptions& AOptions = {});

}  // namespace core
