#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "quotedata/IReferenceData.h"

namespace quotedata {

// Variables per quote type ("IZrStockTypeVariable") from
// "HQ\StockTypeVariables.xml": each group element names its quote types in
// a list text (platform::text::splitText at ","; pieces as written, blanks
// included), each of its elements a variable; the key is QUOTETYPE_NAME in
// upper case. Attribute names are matched ignoring case. Filled once, read
// only afterwards.
class TStockTypeVariable : public TZrRefCounted, public IZrStockTypeVariable {
public:
    // Where a repeated key or a broken file is reported; empty means the
    // application log.
    using TLog = std::function<void(const std::string& AText)>;
    explicit TStockTypeVariable(TLog ALog = {});

    // A document that does not load leaves the table empty. A key met a
    // second time keeps its first value and is logged.
    void LoadData(const std::filesystem::path& AFileName);

    // The variable of a quote type (both texts matched ignoring ASCII case);
    // nullptr when there is none.
    const std::string* FindVariable(std::string_view AHQType, std::string_view AName) const;

    std::string GetVaiableByStockType(const std::string& strZelmCode, const std::string& strVarName) override;
    ZrPtr<IZrHQSecurityManager> GetHQSecurityManager() override { return FHQSecurityManager; }
    void SetHQSecurityManager(ZrPtr<IZrHQSecurityManager> AValue) override { FHQSecurityManager = std::move(AValue); }

    std::size_t Count() const { return m_diValueAndName.size(); }

private:
    TLog FLog;
    std::map<std::string, std::string> m_diValueAndName;
    ZrPtr<IZrHQSecurityManager> FHQSecurityManager;
};

}  // namespace quotedata
