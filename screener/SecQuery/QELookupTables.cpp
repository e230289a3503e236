/*
 * Loads named tables of name and value items from one XML file and searches them in both
 * directions. The manager finds the file in the etc folders, refuses it when the root element is
 * absent, and fills a table completely before handing it to the collection. Values are converted
 * once, at load, to the data type of their table, so later searches compare typed values and not
 * texts. Items are allocated one by one, which keeps a pointer to an item valid while its table
 * grows.
 */
#include "screener/SecQuery/QELookupTables.h"

#include <cassert>

#include "core/contracts/ZrExceptions.h"
#include "core/xml/XmlHelpers.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "screener/engine/VariantOps.h"

namespace screener::secquery {

using platform::text::asciiEqualNoCase;
using platform::text::asciiLower;

void RaiseBadConfigFile(const std::filesystem::path& AFile) {
    throw EConfigurationError("Config file is bad: " + AFile.string());
}

std::filesystem::path ScreenerEtcFile(std::string_view ARelative) {
    if (auto found = platform::paths::findEtcFile(ARelative))
        return *found;
    // Neither copy exists here; a path is still returned, so that the load that follows fails with
    // a file name in its message.
    return platform::paths::etcDir() / std::filesystem::path(std::string(ARelative));
}

TQELookupTableItem& TQELookupTable::Add() {
    items_.push_back(std::make_unique<TQELookupTableItem>());
    return *items_.back();
}

TQELookupTableItem* TQELookupTable::IndexOf(std::int32_t AIndex) const {
    if (AIndex < 0 || AIndex >= Count())
        return nullptr;
    return items_[static_cast<std::size_t>(AIndex)].get();
}

TQELookupTableItem* TQELookupTable::ItemByName(std::string_view AName) const {
    for (const auto& item : items_)
        if (asciiEqualNoCase(item->Name, AName))
            return item.get();
    return nullptr;
}

Variant TQELookupTable::NameOfValue(std::string_view AName) const {
    if (const TQELookupTableItem* item = ItemByName(AName))
        return item->Value;
    // An item may itself hold an empty text, so a caller that must tell "absent" from "empty" has
    // to ask ItemByName.
    return Variant(u"");
}

std::string TQELookupTable::ValueOfName(const Variant& AValue) const {
    for (const auto& item : items_) {
        // The try stands inside the loop: a comparison that throws passes over one item only, and
        // the search goes on.
        try {
            if (screener::engine::StandardEquals(item->Value, AValue))
                return item->Name;
        } catch (const std::exception&) {
            // A value of another kind (a text against a number) is no match.
        }
    }
    return {};
}

TQELookupTable& TQELookupTables::Add(std::unique_ptr<TQELookupTable> ATable) {
    // The reference is taken before the move, because ATable is null afterwards while the table
    // itself stays where it is.
    TQELookupTable& table = *ATable;
    TQEHashCollection::Add(std::move(ATable));
    return table;
}

TQELookupTable* TQELookupTables::Get(std::string_view AName) const { return static_cast<TQELookupTable*>(Find(AName)); }

TQELookupTable& TQELookupTables::CheckGet(std::string_view AName) const {
    TQELookupTable* table = Get(AName);
    // A build with asserts stops here; with NDEBUG the throw below reports the missing table.
    assert(table != nullptr);
    if (!table)
        throw Exception("lookup table is missing: " + std::string(AName));
    return *table;
}

TQELookupTableManager::TQELookupTableManager() { Load(); }

TQELookupTableManager::TQELookupTableManager(const std::filesystem::path& AFile) { LoadFromFile(AFile); }

TQELookupTableManager* TQELookupTableManager::CreateInstance() {
    return TZrSingletonFactory::CreateInstance<TQELookupTableManager>();
}

TQELookupTableManager* LookupTableManager() { return TQELookupTableManager::CreateInstance(); }

void TQELookupTableManager::Load() { LoadFromFile(ScreenerEtcFile("EquityQuery/LookUpTables.xml")); }

void TQELookupTableManager::LoadFromFile(const std::filesystem::path& AFile) {
    pugi::xml_document doc;
    if (!core::loadXmlFile(doc, AFile))
        RaiseBadConfigFile(AFile);
    pugi::xml_node root = doc.child("lookupTables");
    if (!root)
        RaiseBadConfigFile(AFile);
    // The old tables are cleared only in LoadFromXML, so a file refused above leaves them as they
    // were.
    LoadFromXML(root);
}

namespace {

// The default stands in for an absent attribute only; one that is present but empty gives an empty
// text.
std::string QELookupTablesAttr(pugi::xml_node ANode, const char* AName, std::string_view ADefault = {}) {
    pugi::xml_attribute a = ANode.attribute(AName);
    return a ? std::string(a.value()) : std::string(ADefault);
}

}  // namespace

void TQELookupTableManager::LoadFromXML(pugi::xml_node ARoot) {
    tables_.Clear();
    for (pugi::xml_node tableNode : ARoot.children("lookupTable")) {
        auto table = std::make_unique<TQELookupTable>();
        table->Name = QELookupTablesAttr(tableNode, "name");
        table->DefaultItem = QELookupTablesAttr(tableNode, "defaultItem");
        table->DisplayName = QELookupTablesAttr(tableNode, "displayName", table->Name);
        table->IsUnitMacro = asciiLower(QELookupTablesAttr(tableNode, "unitMacro", "false")) == "true";
        table->DisplayMode = QELookupTablesAttr(tableNode, "displayMode", "1") == "FuncItem" ? ltdFuncItem : ltdItem;
        // Must be set before the items are read, since each value text is converted by this type.
        table->DataType = FuncTypeFromName(QELookupTablesAttr(tableNode, "dataType", "String"));
        for (pugi::xml_node itemNode : tableNode.children("item")) {
            TQELookupTableItem& item = table->Add();
            item.Name = QELookupTablesAttr(itemNode, "name");
            item.EnName = QELookupTablesAttr(itemNode, "enEame");
            item.Country = QELookupTablesAttr(itemNode, "country");
            // An item without a country, or with an empty one, takes its own name instead.
            if (item.Country.empty())
                item.Country = item.Name;
            item.Value = StrToFuncValue(QELookupTablesAttr(itemNode, "value"), table->DataType);
            item.Catalog = QELookupTablesAttr(itemNode, "catalog");
            item.Field = QELookupTablesAttr(itemNode, "field");
            item.ZelmNet = QELookupTablesAttr(itemNode, "zelmnet");
            item.DataBrowse = QELookupTablesAttr(itemNode, "databrowse");
            item.Finance = QELookupTablesAttr(itemNode, "finance");
            item.NonFinance = QELookupTablesAttr(itemNode, "nonfinance");
        }
        // Added last, when the name is set, because the collection finds a table by its name.
        tables_.Add(std::move(table));
    }
}

}  // namespace screener::secquery
