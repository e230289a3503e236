#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "quotedata/IReferenceData.h"
#include "quotes/addin/refdata/RefDataReader.h"

namespace quotes::addin::refdata {

// Variables per quote type ("IZrStockTypeVariable") from
// "HQ\StockTypeVariables.xml": each group element names its quote types in
// a comma list (taken as written, blanks included), each of its elements a
// variable; the key is QUOTETYPE_NAME in upper case.
class TStockTypeVariable : public TZrRefCounted, public quotedata::IZrStockTypeVariable {
public:
    explicit TStockTypeVariable(TRefDataLog ALog = {});

    // A document that does not load leaves the table empty. A key met a
    // second time keeps its first value and is logged.
    void LoadData(const std::filesystem::path& AFileName);

    std::string GetVaiableByStockType(const std::string& strZelmCode, const std::string& strVarName) override;
    ZrPtr<quotedata::IZrHQSecurityManager> GetHQSecurityManager() override { return FHQSecurityManager; }
    void SetHQSecurityManager(ZrPtr<quotedata::IZrHQSecurityManager> AValue) override {
        FHQSecurityManager = std::move(AValue);
    }

    std::size_t Count() const { return m_diValueAndName.size(); }

private:
    TRefDataLog FLog;
    std::map<std::string, std::string> m_diValueAndName;
    ZrPtr<quotedata::IZrHQSecurityManager> FHQSecurityManager;
};

}  // namespace quotes::addin::refdata
