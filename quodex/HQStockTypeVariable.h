#pragma once

#include <cstdint>
#include <filesystem>

#include "quodex/QuodexObject.h"
#include "quodex/include/Quodex.h"
#include "quotedata/StockTypeVariable.h"

// The variables by quote type (IStockTypeVariables): the quote layer's
// reader of "HQ/StockTypeVariables.xml", and a map manager asked of the
// outside factory (libCorvex.so) for the quote type of a code. Filled once,
// read only afterwards; used by one thread at a time.
namespace quodex {

class HQStockTypeVariable : public IStockTypeVariables, public QuodexObject {
public:
    // Asks the outside factory for a map manager; without one every look-up
    // answers -1.
    HQStockTypeVariable();
    ~HQStockTypeVariable() override;

    // A missing file loads nothing, silently; a broken one is logged.
    void LoadVariables(const std::filesystem::path& path);

    HRESULT QueryInterface(const GUID* iid, void** out);
    int32_t GetVariable(const char16_t* code, const char16_t* name, char16_t* buffer, int32_t length);

private:
    ZrPtr<quotedata::TStockTypeVariable> variables_;
    IStockTypeMapManager* manager_ = nullptr;  // one reference, or none
};

}  // namespace quodex
