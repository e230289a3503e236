/*
 * Reads the curve settings from an XML file into one object held for the whole process. The first
 * GetBondCurveSysConfig call triggers a reload, which finds the file, reads its bytes and hands
 * the text to LoadFromText. A reload replaces the object, so a reference obtained earlier must not
 * be used after it. Nothing here takes a lock.
 */
#include "bond/yieldcurve/uZrYCConfig.h"

#include <memory>

#include <pugixml.hpp>

#include "bond/yieldcurve/uZrYCDataDefine.h"
#include "core/xml/XmlHelpers.h"
#include "platform/file/AtomicFile.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"

namespace bond::yieldcurve {

namespace {

// The name is spliced into an XPath expression, so it must be a plain element name. A missing
// element, "true" or "1" selects nothing and reads as off.
bool switchOf(const pugi::xml_document& ADoc, const char* AName) {
    return !ADoc.select_node((std::string("/BondCurveConfig/") + AName + "[@Value='True']").c_str()).node().empty();
}

void itemsOf(const pugi::xml_document& ADoc, const char* AName, TStringList& AList) {
    AList.clear();
    for (const pugi::xpath_node& n : ADoc.select_nodes((std::string("/BondCurveConfig/") + AName + "/Item").c_str()))
        AList.push_back(n.node().text().get());
}

bool yearsOf(const pugi::xml_document& ADoc, const char* AName, std::vector<double>& AYears) {
    // The years are gathered aside, so a bad item leaves AYears as it was. A missing list is no
    // failure: it yields an empty one.
    std::vector<double> years;
    for (const pugi::xpath_node& n : ADoc.select_nodes((std::string("/BondCurveConfig/") + AName + "/Item").c_str())) {
        const std::optional<double> v = platform::text::parseDecimal(n.node().text().get());
        if (!v)
            return false;
        years.push_back(*v);
    }
    AYears = std::move(years);
    return true;
}

std::unique_ptr<TZrBondCurveSysConfig>& instance() {
    static std::unique_ptr<TZrBondCurveSysConfig> config;
    return config;
}

}  // namespace

bool TZrBondCurveSysConfig::LoadFromText(std::string_view AText) {
    pugi::xml_document doc;
    if (!core::loadXmlText(doc, AText))
        return false;
    AllowCurveStatusManager = switchOf(doc, "AllowCurveStatusManager");
    AllowSpaceManager = switchOf(doc, "AllowSpaceManager");
    InitUserDefineSpace = switchOf(doc, "InitUserDefineSpace");
    BatchMakeCurveData = switchOf(doc, "BatchMakeCurveData");
    itemsOf(doc, "AllowManagerCurveTypes", AllowManagerCurveTypes);
    itemsOf(doc, "BondTypes", BondTypes);
    itemsOf(doc, "TradeMarkets", TradeMarkets);
    itemsOf(doc, "TermStruKeyYears", TermStruKeyYears);
    // A bad year in the first list also keeps the second from being read, and the addresses and
    // tree version below stay unchanged.
    if (!yearsOf(doc, "BondCurveKeyYears", BondCurveKeyYears) || !yearsOf(doc, "ShortTermKeyYears", ShortTermKeyYears))
        return false;
    const pugi::xml_node root = doc.document_element();
    // In pugixml a missing child or attribute reads as an empty string, so absent settings need no
    // check.
    auto value = [&](const char* AName) { return std::string(root.child(AName).attribute("Value").value()); };
    MatlabServiceUrl = value("MatlabServiceUrl");
    BondDataServiceUrl = value("BondDataServiceUrl");
    ZelmBondCurveSpaceServiceUrl = value("ZelmBondCurveSpaceServiceUrl");
    YCTreeVersion = value("YCTreeVersion");
    return true;
}

bool TZrBondCurveSysConfig::LoadFromFile(const std::filesystem::path& AFile) {
    if (AFile.empty())
        return false;
    // The size limit passed is 4 * 2^20 = 4194304 bytes.
    const std::optional<std::string> bytes = platform::file::readFile(AFile, std::size_t{4} << 20);
    return bytes && LoadFromText(*bytes);
}

const TZrBondCurveSysConfig& GetBondCurveSysConfig() {
    if (!instance())
        ReloadBondCurveSysConfig();
    return *instance();
}

void ReloadBondCurveSysConfig() {
    auto config = std::make_unique<TZrBondCurveSysConfig>();
    // The result is ignored on purpose of the contract: the slot is filled even after a failed
    // load, and GetBondCurveSysConfig dereferences it unchecked.
    config->LoadFromFile(FindYCEtcFile(kYCSysConfigFile));
    instance() = std::move(config);
}

std::filesystem::path FindYCEtcFile(std::string_view AName) {
    const std::optional<std::filesystem::path> found =
        platform::paths::findTrustedEtcFile(std::string(kYCConfigFolder) + "/" + std::string(AName));
    // An empty path stands for "not found", which LoadFromFile turns into false.
    return found ? *found : std::filesystem::path();
}

std::filesystem::path YCUserEtcFile(std::string_view AName) {
    return platform::paths::userEtcDir() / kYCConfigFolder / std::string(AName);
}

}  // namespace bond::yieldcurve
