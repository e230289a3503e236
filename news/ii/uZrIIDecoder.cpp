#include "news/ii/uZrIIDecoder.h"

#include <fstream>

#include <pugixml.hpp>

#include "core/context/ZrContextFunctions.h"
#include "core/contracts/ZrExceptions.h"
#include "core/log/AppLogs.h"
#include "news/ii/uZrIITopic.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "platform/xml/XmlLoad.h"

namespace news::ii {

namespace {

bool ParseDocument(std::string_view ABody, const char* ASaveName, pugi::xml_document& ADoc) {
    const std::string_view xml = IIAnswerDocument(ABody, ASaveName);
    return !xml.empty() && platform::xml::loadXmlText(ADoc, xml, nullptr, pugi::parse_default);
}

// The element holding the items: the document element when it is "result",
// else its child "result" (null when there is none).
pugi::xml_node ResultNode(const pugi::xml_document& ADoc) {
    const pugi::xml_node root = ADoc.document_element();
    return std::string_view(root.name()) == "result" ? root : root.child("result");
}

bool HasValue(pugi::xml_node n) { return n && *n.text().get(); }

}  // namespace

std::string_view IIAnswerDocument(std::string_view ABody, const char* ASaveName) {
    if (ABody.size() <= 4)
        return {};
    const std::string_view xml = ABody.substr(4);
    std::error_code ec;
    if (ASaveName && std::filesystem::exists(platform::paths::binDir() / "Quolt.SAVTEMP", ec)) {
        // A diagnosis copy only: a folder that cannot be written loses it quietly.
        try {
            std::ofstream out(std::filesystem::path(GetIILogPathForced()) / ASaveName,
                              std::ios::binary | std::ios::trunc);
            out.write(xml.data(), static_cast<std::streamsize>(xml.size()));
        } catch (const std::exception& e) {
            AppLog::Caught("information: the diagnosis copy", e);
        }
    }
    return xml;
}

bool TZrIINewsXMLDecoder::Deserialize() {
    if (Buffer.size() > IIMaxAnswerBytes)
        return false;
    pugi::xml_document doc;
    if (!ParseDocument(Buffer, "tempnews.xml", doc))
        return true;
    std::lock_guard lock(Lock);
    for (pugi::xml_node e : ResultNode(doc).children()) {
        if (e.type() != pugi::node_element)
            continue;
        auto item = std::make_unique<TZrIINewsInfo>();
        try {
            for (pugi::xml_node f : e.children())
                if (f.type() == pugi::node_element && HasValue(f))
                    SetIINewsFieldByName(*item, f.name(), f.text().get());
            NewsLst.push_back(std::move(item));
        } catch (const Exception&) {
            // An item with a bad date is dropped; the others stay.
        }
    }
    return true;
}

bool TZrIITopNewsXMLDecoder::Deserialize() {
    if (Buffer.size() > IIMaxAnswerBytes)
        return false;
    pugi::xml_document doc;
    if (!ParseDocument(Buffer, "temptopnews.xml", doc))
        return true;
    std::lock_guard lock(Lock);
    for (pugi::xml_node e : ResultNode(doc).children()) {
        if (e.type() != pugi::node_element)
            continue;
        const pugi::xml_node stat = e.child("statcode");
        const pugi::xml_node type = e.child("codetype");
        if (!HasValue(stat) || !HasValue(type))
            continue;
        const pugi::xml_node nameNode = e.child("name");
        const std::string code = stat.text().get();
        const std::string_view t = type.text().get();
        const std::string name = HasValue(nameNode) ? nameNode.text().get() : code;
        auto item = std::make_unique<TZrIINewsInfo>();
        if (t == "1" || t == "2" || t == "3" || t == "4") {
            item->FID = code;
        } else if (t == "501") {
            item->FID = code;
            item->FTagCode = name;
        } else if (t == "502") {
            item->FID = code;
            item->FSectionCode = code;
        } else if (t == "503" || t == "50301") {
            item->FID = code;
            item->FZelmCode = code;
        } else if (t == "504") {
            item->FID = code;
            item->FIndustryCode = name;
        } else if (t == "505") {
            item->FID = code;
            item->FSectorCode = code;
        }
        NewsLst.push_back(std::move(item));
    }
    return true;
}

bool TZrIIThemesXMLDecoder::Deserialize() {
    if (Buffer.size() > IIMaxAnswerBytes)
        return false;
    pugi::xml_document doc;
    if (!ParseDocument(Buffer, "tempthemes.xml", doc))
        return true;
    std::lock_guard lock(Lock);
    for (pugi::xml_node e : doc.document_element().children()) {
        if (e.type() != pugi::node_element)
            continue;
        auto item = std::make_unique<TZrIINewsInfo>();
        try {
            for (pugi::xml_node f : e.children()) {
                if (f.type() != pugi::node_element)
                    continue;
                const std::string_view name = f.attribute("name").as_string("");
                if (!name.empty())
                    SetIINewsFieldByName(*item, name, f.text().get());
            }
            NewsLst.push_back(std::move(item));
        } catch (const Exception&) {
            // An item with a bad date is dropped; the others stay.
        }
    }
    return true;
}

bool TZrIITopicXMLDecoder::Deserialize() {
    if (Buffer.size() > IIMaxAnswerBytes)
        return false;
    pugi::xml_document doc;
    if (!ParseDocument(Buffer, "temptopic.xml", doc))
        return true;
    std::lock_guard lock(Lock);
    Topic = std::make_unique<TZrIITopic>();
    TZrIITopic* current = nullptr;
    pugi::xml_node rows = doc.document_element().first_child();
    while (rows && rows.type() != pugi::node_element)
        rows = rows.next_sibling();
    for (pugi::xml_node row : rows.children()) {
        if (row.type() != pugi::node_element)
            continue;
        auto topic = std::make_unique<TZrIITopic>();
        TZrIITopic* t = topic.get();
        bool attached = false;
        const auto attach = [&](TZrIITopic& AParent) {
            if (attached) {
                // A row that is both a root and a child goes in once, where it first landed.
                Notes.push_back("Topic " + t->ID + " is both level 0 and a child; kept where it came first.");
                return;
            }
            t->Parent = &AParent;
            AParent.AddTopic(std::move(topic));
            attached = true;
        };
        for (pugi::xml_node f : row.children()) {
            if (f.type() != pugi::node_element || !HasValue(f))
                continue;
            const std::string name = platform::text::asciiLower(f.name());
            const std::string value = f.text().get();
            if (name == "code") {
                t->ID = value;
            } else if (name == "codename") {
                t->Name = value;
            } else if (name == "level") {
                if (value == "0") {
                    attach(*Topic);
                    current = t;
                }
            } else if (name == "parentcode") {
                if (current && current->ID == value) {
                    attach(*current);
                } else if (TZrIITopic* found = FTree ? FTree->FindTopicByID(value) : nullptr) {
                    const bool was = attached;
                    attach(*found);
                    if (!was)
                        current = found;
                } else {
                    const bool was = attached;
                    attach(*Topic);
                    if (!was)
                        current = nullptr;
                }
            } else if (name.size() > 1 && name[0] == 'v') {
                const auto id = platform::text::parseInt32(std::string_view(name).substr(1));
                if (id && *id > 0 && *id <= 0xFFFF)
                    t->ParamList.push_back({static_cast<std::uint16_t>(*id), {}, value, false});
            }
        }
    }
    return true;
}

}  // namespace news::ii
