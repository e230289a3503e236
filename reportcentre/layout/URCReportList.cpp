#include "reportcentre/layout/URCReportList.h"

#include <pugixml.hpp>

#include "core/xml/XmlHelpers.h"
#include "platform/text/Text.h"
#include "reportcentre/common/URCCommon.h"

namespace reportcentre::layout {

namespace {

bool LoadCp936Xml(pugi::xml_document& ADoc, std::string_view ABytes) {
    const std::string text = platform::text::cp936ToUtf8(ABytes);
    // Decoded already: a declaration's encoding must not decode it again.
    return ADoc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
}

struct TListBuilder {
    TURCFrameType ListType = tfStock;
    std::string_view ReportID;
    TURCReportList* List = nullptr;
    bool HasSelection = false;

    void AddChildren(const pugi::xml_node& AElement, std::vector<TURCReportNode>& ANodes, std::vector<int>& APath,
                     bool ATopLevel) {
        for (const pugi::xml_node& child : AElement.children()) {
            if (child.type() != pugi::node_element)
                continue;
            const std::string n = core::GetXMLDOMAttrDef(child, "n", "");
            if (n.empty())
                continue;
            const std::string en = core::GetXMLDOMAttrDef(child, "en", n);
            const bool category = platform::text::asciiEqualNoCase(child.name(), "c");
            if (!category && !platform::text::asciiEqualNoCase(child.name(), "t"))
                continue;
            TURCReportNode node;
            node.Caption = URCLangText(n, en);
            APath.push_back(static_cast<int>(ANodes.size()));
            if (category) {
                node.Image = 1;
                node.Expanded = ATopLevel;
                AddChildren(child, node.Children, APath, false);
            } else {
                node.Info = std::make_unique<TURCFormInfo>();
                node.Info->LoadFromXmlNode(child);
                if (!child.attribute("f"))
                    node.Info->FrameType = ListType;
                node.Image = node.Info->HotType ? 4 : 3;
                if (node.Info->ID == ReportID || !HasSelection) {
                    List->Selected = APath;
                    HasSelection = true;
                }
            }
            APath.pop_back();
            ANodes.push_back(std::move(node));
        }
    }
};

void AddAreaNodes(const pugi::xml_node& AElement, std::vector<TURCAreaNode>& ANodes) {
    for (const pugi::xml_node& child : AElement.children()) {
        if (child.type() != pugi::node_element)
            continue;
        TURCAreaNode node;
        node.Caption = core::GetXMLDOMAttrDef(child, "n", "");
        node.Code = core::GetXMLDOMAttrDef(child, "code", "");
        // The code's buffer holds 50 characters (UTF-16 units).
        if (platform::text::utf16Length(node.Code) > 50) {
            std::string cut;
            for (std::size_t i = 0; i < node.Code.size();) {
                const auto lead = static_cast<unsigned char>(node.Code[i]);
                const std::size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
                const std::string next = cut + node.Code.substr(i, len);
                if (platform::text::utf16Length(next) > 50)
                    break;
                cut = next;
                i += len;
            }
            node.Code = cut;
        }
        AddAreaNodes(child, node.Children);
        ANodes.push_back(std::move(node));
    }
}

}  // namespace

std::string URCReportListPath(std::string_view AID) { return std::string(kURCListFolder) + std::string(AID) + ".xml"; }

TURCReportList ParseReportList(std::string_view ABytes, std::string_view AReportID) {
    TURCReportList list;
    pugi::xml_document doc;
    if (!LoadCp936Xml(doc, ABytes))
        return list;
    const pugi::xml_node root = doc.child("r");
    if (!root)
        return list;
    if (core::XmlDeeperThan(root, core::ServerTreeDepth())) {
        URCWriteLog("Report list refused: nested deeper than " + std::to_string(core::ServerTreeDepth()) + " levels");
        return list;
    }
    TListBuilder builder;
    const std::string f = core::GetXMLDOMAttrDef(root, "f", "-1");
    if (f != "-1") {
        builder.ListType = FrameTypeOfCatalogCode(f);
        list.FrameType = builder.ListType;
    }
    builder.ReportID = AReportID;
    builder.List = &list;
    std::vector<int> path;
    builder.AddChildren(root, list.Nodes, path, true);
    return list;
}

std::vector<TURCAreaNode> ParseFinanceAreaTree(std::string_view ABytes) {
    std::vector<TURCAreaNode> nodes;
    pugi::xml_document doc;
    if (!LoadCp936Xml(doc, ABytes))
        return nodes;
    if (core::XmlDeeperThan(doc.child("r"), core::ServerTreeDepth())) {
        URCWriteLog("Finance area tree refused: nested deeper than " + std::to_string(core::ServerTreeDepth()) +
                    " levels");
        return nodes;
    }
    AddAreaNodes(doc.child("r"), nodes);
    return nodes;
}

}  // namespace reportcentre::layout
