#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "core/base/ZrSingleton.h"
#include "screener/SecQuery/QEBaseCollections.h"
#include "screener/SecQuery/QEValueKinds.h"

// Lookup tables: named lists of (name, value) items that editors offer for
// parameters, date macros and result scales. One manager, loaded once from
// the etc folder's EquityQuery/LookUpTables.xml.
namespace screener::secquery {

enum TQELookupTableDisplayMode : std::uint8_t { ltdFuncItem, ltdItem };

struct TQELookupTableItem {
    std::string Name;
    Variant Value;
    std::string ZelmNet;
    std::string Field;
    std::string Finance;
    std::string DataBrowse;
    std::string NonFinance;
    std::string Catalog;
    std::string EnName;
    std::string Country;
};

class TQELookupTable : public TQEHashItem {
public:
    TQEFuncType DataType = ftString;
    std::string DisplayName;
    std::string DefaultItem;
    std::string Code;
    TQELookupTableDisplayMode DisplayMode = ltdItem;
    bool IsUnitMacro = false;

    TQELookupTableItem& Add();
    std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
    // The item at a position (the given name reads as a search, it is not).
    TQELookupTableItem* IndexOf(std::int32_t AIndex) const;
    // The first item of that name, ASCII case ignored; null when none.
    TQELookupTableItem* ItemByName(std::string_view AName) const;
    // Name -> value: the value of the first item of that name; an empty text when none.
    Variant NameOfValue(std::string_view AName) const;
    // Value -> name: the name of the first item holding the value; "" when none.
    std::string ValueOfName(const Variant& AValue) const;

private:
    std::vector<std::unique_ptr<TQELookupTableItem>> items_;
};

class TQELookupTables : public TQEHashCollection {
public:
    TQELookupTables() : TQEHashCollection(1000) {}
    // A table of the same name (any letter case) is replaced.
    TQELookupTable& Add(std::unique_ptr<TQELookupTable> ATable);
    TQELookupTable* Get(std::string_view AName) const;
    // The table must exist.
    TQELookupTable& CheckGet(std::string_view AName) const;
    TQELookupTable& At(std::int32_t AIndex) const { return static_cast<TQELookupTable&>((*this)[AIndex]); }
};

class TQELookupTableManager : public TZrBaseSingleton {
public:
    // Loads the installed tables; throws when they cannot be read, leaving no instance.
    TQELookupTableManager();
    explicit TQELookupTableManager(const std::filesystem::path& AFile);
    static TQELookupTableManager* CreateInstance();

    void Load();
    // "Config file is bad: <file>" when there is no lookupTables root.
    void LoadFromFile(const std::filesystem::path& AFile);
    void LoadFromXML(pugi::xml_node ARoot);
    TQELookupTables& LookupTables() { return tables_; }

private:
    struct NoLoad {};
    explicit TQELookupTableManager(NoLoad) {}
    TQELookupTables tables_;
};

TQELookupTableManager* LookupTableManager();

// EConfigurationError "Config file is bad: " + the file name.
[[noreturn]] void RaiseBadConfigFile(const std::filesystem::path& AFile);
// The etc file (relative, '/'-separated): the user's copy first, then the
// installation's; the installation's path when neither exists.
std::filesystem::path ScreenerEtcFile(std::string_view ARelative);

}  // namespace screener::secquery
