#include "shell/uZrCommandCatalogConfig.h"

#include <pugixml.hpp>

#include "core/contracts/ISession.h"
#include "core/xml/XmlHelpers.h"
#include "platform/text/Text.h"

using platform::text::asciiEqualNoCase;

TZrCommandCatalogConfig::TZrCommandCatalogConfig(const std::filesystem::path& AFile) { Load(AFile); }

void TZrCommandCatalogConfig::Load(const std::filesystem::path& AFile) {
    FList.clear();
    pugi::xml_document doc;
    if (!core::loadXmlFile(doc, AFile))
        return;
    pugi::xml_node root = doc.child("CommandCatalogs");
    for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element)
            continue;
        TZrCatalogConfigItem item;
        item.FStockType = core::GetXMLDOMAttrText(n, "StockType");
        item.FSuffix = core::GetXMLDOMAttrText(n, "Suffix");
        std::int32_t ord = core::GetXMLDOMAttrInt(n, "CatalogOrd", 0);
        // An ordinal outside the enumeration would be no catalog at all.
        if (ord < wccFunction || ord > wccRest)
            ord = wccRest;
        item.FCatalog = static_cast<TZrCommandCatalog>(ord);
        FList.push_back(std::move(item));
    }
}

void TZrCommandCatalogConfig::FillCatalog(TZrCommand* ACommand) const {
    if (!ACommand)
        return;
    if (const auto* security = dynamic_cast<const IZrSecurityCommand*>(ACommand)) {
        const std::string stockType = security->GetStockType();
        ACommand->SetCommandCatalog(wccRest);
        const std::string& name = ACommand->CommandName();
        std::size_t dot = name.find('.');
        std::string suffix = dot == std::string::npos ? std::string() : name.substr(dot);
        for (const TZrCatalogConfigItem& rule : FList) {
            if (asciiEqualNoCase(rule.FStockType, stockType) && asciiEqualNoCase(rule.FSuffix, suffix)) {
                ACommand->SetCommandCatalog(rule.FCatalog);
                break;
            }
        }
        return;
    }
    ACommand->SetCommandCatalog(ACommand->CommandID() >= 100000 ? wccSector : wccFunction);
}
