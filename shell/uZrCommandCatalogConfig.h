#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/commands/ZrCommand.h"

struct TZrCatalogConfigItem {
    std::string FStockType;
    std::string FSuffix;  // with its leading point
    TZrCommandCatalog FCatalog = wccFunction;
};

// Tells a security command from other commands: the security's stock type
// for a security command, nothing otherwise. The session library's security
// command class is not visible from here, so the application object hands
// in the probe.
using TZrStockTypeProbe = std::function<std::optional<std::string>(const TZrCommand*)>;

// The catalog rules of CommandCatalogs.xml, in file order. A missing or
// broken file gives no rules.
class TZrCommandCatalogConfig {
public:
    TZrCommandCatalogConfig() = default;
    explicit TZrCommandCatalogConfig(const std::filesystem::path& AFile);

    void Load(const std::filesystem::path& AFile);
    // Gives the command its catalog; null is ignored.
    void FillCatalog(TZrCommand* ACommand) const;

    void SetStockTypeProbe(TZrStockTypeProbe AProbe) { FStockTypeProbe = std::move(AProbe); }
    const std::vector<TZrCatalogConfigItem>& Items() const { return FList; }

private:
    std::vector<TZrCatalogConfigItem> FList;
    TZrStockTypeProbe FStockTypeProbe;
};
