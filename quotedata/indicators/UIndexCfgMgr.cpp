#include "quotedata/indicators/UIndexCfgMgr.h"

#include <system_error>

#include "core/xml/XmlHelpers.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "quotedata/indicators/IndicaNameTables.h"

namespace fs = std::filesystem;

namespace indicators {

namespace {

// Ids are keyed by their unsigned decimal text.
std::string keyOf(int32_t id) { return std::to_string(static_cast<uint32_t>(id)); }

// All text below an element, with the line-break token turned into a
// carriage return.
std::string infoText(const pugi::xml_node& node) {
    std::string text;
    for (pugi::xml_node n = node.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
            text += n.value();
        else if (n.type() == pugi::node_element)
            text += infoText(n);
    }
    static constexpr std::string_view kBreak = "#回车#";
    for (std::size_t at = text.find(kBreak); at != std::string::npos; at = text.find(kBreak, at + 1))
        text.replace(at, kBreak.size(), "\r");
    return text;
}

}  // namespace

TIndexCfgParam::TIndexCfgParam(const pugi::xml_node& AXmlNode) {
    IndexId = intAttribute(AXmlNode, "id");
    const pugi::xml_attribute show = AXmlNode.attribute("showinsetting");
    ShowInSetting = show ? show.value() : "yes";
    if (IndexId <= 50) {
        IndexName = IndicatorShortName(IndexId);
        IndexIntro = IndicatorCaption(IndexId);
    } else {
        IndexName = IndexIntro = IndicatorShortName(IndexId);
    }
    for (pugi::xml_node item = AXmlNode.child("items").first_child(); item; item = item.next_sibling()) {
        if (nameIs(item, "item"))
            ItemList.push_back({item.attribute("title").value(), intAttribute(item, "value")});
    }
    bool summary = false, function = false, rule = false;
    for (pugi::xml_node info = AXmlNode.child("infos").first_child(); info; info = info.next_sibling()) {
        if (nameIs(info, "infosummary") && !summary) {
            InfoSummary = infoText(info);
            summary = true;
        } else if (nameIs(info, "infofunction") && !function) {
            InfoFunction = infoText(info);
            function = true;
        } else if (nameIs(info, "inforule") && !rule) {
            InfoRule = infoText(info);
            rule = true;
        }
    }
}

TIndexCfgMgr::TIndexCfgMgr(std::string_view) : SettingsFiles("IndexParams") {}

void TIndexCfgMgr::addWorking(std::unique_ptr<TIndexCfgParam> item) {
    m_lstIndexCfg.emplace(keyOf(item->IndexId), item.get());
    m_lstIndexCfgByOrder.push_back(std::move(item));
}

bool TIndexCfgMgr::loadInstallFile(const fs::path& configured, pugi::xml_document& doc) const {
    const fs::path file = platform::paths::findNoCase(configured).value_or(fs::path());
    if (file.empty())
        return false;
    std::string error;
    if (core::loadXmlFile(doc, file, &error))
        return true;
    // The installation's file is left as it is: it may be shared and
    // read-only, and a later fixed copy must still be found there.
    log("installation file not used: " + error);
    return false;
}

void TIndexCfgMgr::mergeDefaults(const pugi::xml_document& doc) {
    for (pugi::xml_node p = doc.child("configuration").child("defaultParams").first_child(); p; p = p.next_sibling()) {
        if (!nameIs(p, "param"))
            continue;
        auto def = std::make_unique<TIndexCfgParam>(p);
        FDefaultCfgList[keyOf(def->IndexId)] = std::move(def);  // a later reading wins
        auto item = std::make_unique<TIndexCfgParam>(p);
        if (TIndexCfgParam* working = GetItem(item->IndexId)) {
            working->InfoSummary = item->InfoSummary;
            working->InfoFunction = item->InfoFunction;
            working->InfoRule = item->InfoRule;
            working->ShowInSetting = item->ShowInSetting;
        } else {
            addWorking(std::move(item));
        }
    }
    FCount = static_cast<int32_t>(m_lstIndexCfgByOrder.size());
}

void TIndexCfgMgr::LoadCfg() {
    FThread.check();
    pugi::xml_document def;
    if (!loadInstallFile(FFileDef, def))
        return;
    const fs::path user = userFile();
    bool rewrite = false;
    std::error_code ec;
    if (fs::exists(user, ec)) {
        pugi::xml_document doc;
        std::string error;
        if (core::loadXmlFile(doc, user, &error)) {
            for (pugi::xml_node p = doc.child("configuration").child("userParams").first_child(); p;
                 p = p.next_sibling()) {
                if (p.type() != pugi::node_element)
                    continue;  // comments are not indicators
                auto item = std::make_unique<TIndexCfgParam>(p);
                if (!GetItem(item->IndexId))
                    addWorking(std::move(item));
            }
        } else {
            const fs::path copy = backUpFile(user);
            log("user file rebuilt from the defaults: " + error +
                (copy.empty() ? std::string(" (no copy could be kept)") : " (kept as " + copy.string() + ")"));
            rewrite = true;
        }
    }
    mergeDefaults(def);
    if (rewrite)
        SaveCfg();
}

void TIndexCfgMgr::LoadMinuteCfg() {
    FThread.check();
    pugi::xml_document def;
    if (loadInstallFile(FFileDefMinute, def))
        mergeDefaults(def);
}

bool TIndexCfgMgr::SaveCfg() {
    FThread.check();
    pugi::xml_document doc;
    newConfigurationDocument(doc);
    pugi::xml_node list = doc.child("configuration").append_child("userParams");
    for (const auto& item : m_lstIndexCfgByOrder) {
        pugi::xml_node p = list.append_child("param");
        p.append_attribute("id") = std::to_string(item->IndexId).c_str();
        p.append_attribute("fullname") = item->IndexIntro.c_str();
        pugi::xml_node items = p.append_child("items");
        for (const auto& param : item->ItemList) {
            pugi::xml_node e = items.append_child("item");
            e.append_attribute("title") = param.Title.c_str();
            e.append_attribute("value") = std::to_string(param.Value).c_str();
        }
    }
    std::string error;
    if (core::saveXmlFile(doc, userFile(), error))
        return true;
    log(error);
    return false;
}

TIndexCfgParam* TIndexCfgMgr::GetItem(int32_t AIndexId) const {
    FThread.check();
    const auto it = m_lstIndexCfg.find(keyOf(AIndexId));
    return it == m_lstIndexCfg.end() ? nullptr : it->second;
}

TIndexCfgParam* TIndexCfgMgr::GetItemByOrder(int32_t Position) const {
    FThread.check();
    if (Position < 0 || Position >= FCount || static_cast<std::size_t>(Position) >= m_lstIndexCfgByOrder.size())
        return nullptr;
    return m_lstIndexCfgByOrder[static_cast<std::size_t>(Position)].get();
}

TIndexCfgParam* TIndexCfgMgr::GetDefaultItem(int32_t AIndexId) const {
    FThread.check();
    const auto it = FDefaultCfgList.find(keyOf(AIndexId));
    return it == FDefaultCfgList.end() ? nullptr : it->second.get();
}

}  // namespace indicators
