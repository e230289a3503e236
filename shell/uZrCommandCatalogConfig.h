#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/commands/ZrCommand.h"

struct TZrCatalogConfigItem {
    std::string FStockType;
    std::string FSuffix;  // with its leading point
    TZrCommandCatalog FCatalog = wccFunction;
};

// The catalog rules of CommandCatalogs.xml, in file order. A missing or
// broken file gives no rules.
class TZrCommandCatalogConfig {
public:
    TZrCommandCatalogConfig() = default;
    explicit TZrCommandCatalogConfig(const std::filesystem::path& AFile);

    void Load(const std::filesystem::path& AFile);
    // Gives the command its catalog; null is ignored. A security command
    // (one that implements IZrSecurityCommand, as the session library's do)
    // is placed by its stock type and code suffix, any other by its id.
    void FillCatalog(TZrCommand* ACommand) const;

    const std::vector<TZrCatalogConfigItem>& Items() const { return FList; }

private:
    std::vector<TZrCatalogConfigItem> FList;
};
