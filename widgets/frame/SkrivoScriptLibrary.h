#pragma once

// The quote data layer's script library over the outside script engine:
// HQEvalStr evaluates on the engine the library keeps for the process. The
// binary-document half (DeSpt) belongs to the layout-document library and
// answers no script here yet.

#include "quotedata/QuoteDataHost.h"

namespace widgets {

class TSkrivoScriptLibrary final : public quotedata::IQuoteScriptLibrary {
public:
    std::string HQEvalStr(const std::string& AUtf8Script) override;
    const char* DeSpt(const std::string& AFileName) override;
    void FreeSpt(const char* AScript) override;
};

}  // namespace widgets
