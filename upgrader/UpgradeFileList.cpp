#include "upgrader/UpgradeFileList.h"

#include <pugixml.hpp>

#include "platform/text/Text.h"
#include "platform/xml/XmlLoad.h"
#include "updater/ListTrust.h"
#include "upgrader/UpgradeHelpers.h"

namespace upgrader {

void TZrUpgradeFileItem::ReadFromXml(const pugi::xml_node& node) {
    size = ParseIntOr(node.attribute("size").value(), 0);
    hash = node.attribute("hash").value();
    sha256 = platform::text::asciiLower(node.attribute("sha256").value());
    dateText = node.attribute("date").value();
    const pugi::xml_node first = node.first_child();
    path = first ? first.value() : "";
    if (dateText.size() != 19)
        throw EFileListError("bad date format:" + dateText);
    const auto when = ParseListDate(dateText);
    if (!when)
        throw EFileListError("bad date format:" + dateText);
    date = *when;
    if (!updater::SplitListPath(path))
        throw EFileListError("bad file path:" + path);
}

void TZrUpgradeFileCollection::ReadFromXml(const pugi::xml_node& node) {
    Clear();
    const std::string serial = node.attribute("serial").value();
    if (serial.empty()) {
        serial_ = 0;
    } else if (const auto s = updater::ParseSerial(serial)) {
        serial_ = *s;
    } else {
        throw EFileListError("bad serial:" + serial);
    }
    for (const pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element || std::string_view(child.name()) == "module")
            continue;
        TZrUpgradeFileItem item;
        item.ReadFromXml(child);
        items_.push_back(std::move(item));
    }
}

const TZrUpgradeFileItem* TZrUpgradeFileCollection::FindByPath(std::string_view path) const {
    for (const auto& item : items_)
        if (platform::text::asciiEqualNoCase(item.path, path))
            return &item;
    return nullptr;
}

pugi::xml_node LoadFileListRoot(pugi::xml_document& doc, std::string_view bytes, std::string& error) {
    std::string why;
    if (!platform::xml::loadXmlText(doc, bytes, &why, pugi::parse_default)) {
        error = "the list is no XML: " + why;
        return {};
    }
    const pugi::xml_node root = doc.child("filelist");
    if (!root)
        error = "the list has no filelist element";
    return root;
}

TZrUpgradeFileCollection ParseFileList(std::string_view bytes) {
    pugi::xml_document doc;
    std::string error;
    const pugi::xml_node root = LoadFileListRoot(doc, bytes, error);
    if (!root)
        throw EFileListError(error);
    TZrUpgradeFileCollection list;
    list.ReadFromXml(root);
    return list;
}

}  // namespace upgrader
