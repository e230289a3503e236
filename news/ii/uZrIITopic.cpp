/*
 * Builds the topic tree from XML and searches it. LoadFromFile reads the whole file and hands its
 * text to LoadFromText, which turns each element under the document root into a top-level topic;
 * ReadTopic then fills that topic and recurses into its children. Parents own their children and
 * children point back, so a topic must not outlive its manager.
 */
#include "news/ii/uZrIITopic.h"

#include <fstream>
#include <map>
#include <sstream>

#include <pugixml.hpp>

#include "platform/text/Text.h"
#include "platform/xml/XmlLoad.h"

namespace news::ii {

namespace {

// Reads one topic element and its subtree. Element names carry no meaning.
void ReadTopic(pugi::xml_node e, TZrIITopic& t, int depth) {
    t.ID = e.attribute("id").as_string("");
    t.Name = e.attribute("name").as_string("");
    t.IndexName = e.attribute("indexname").as_string("");
    // The parent's fields are complete before its children are read, so an inherited value passes
    // down through any number of levels.
    if (t.IndexName.empty() && t.Parent)
        t.IndexName = t.Parent->IndexName;
    // The map sorts the parameters by id whatever the attribute order, and a repeated attribute
    // keeps its last non-empty value. For example, v2007="x" becomes the indicator 2007 with the
    // value "x".
    std::map<int, std::string> params;
    for (pugi::xml_attribute a : e.attributes()) {
        const std::string_view n = a.name();
        if (n.size() != 5 || n[0] != 'v')
            continue;
        const auto id = platform::text::parseInt32(n.substr(1));
        if (id && *id >= 2001 && *id <= 2029 && *a.value())
            params[*id] = a.value();
    }
    for (auto& [id, value] : params)
        t.ParamList.push_back({static_cast<std::uint16_t>(id), {}, std::move(value), false});
    t.SourceName = e.attribute("sourcename").as_string("");
    t.Version = static_cast<std::uint16_t>(platform::text::parseInt32(e.attribute("ver").as_string("")).value_or(0));
    t.TType = e.attribute("type").as_string("");
    if (t.TType.empty() && t.Parent)
        t.TType = t.Parent->TType;
    // A tree deeper than this is not a topic tree but hostile input.
    if (depth > 64)
        return;
    for (pugi::xml_node c : e.children()) {
        if (c.type() != pugi::node_element)
            continue;
        auto child = std::make_unique<TZrIITopic>();
        // Parent must be set before ReadTopic, which inherits through it, and AddTopic does not
        // set it.
        child->Parent = &t;
        ReadTopic(c, *child, depth + 1);
        t.AddTopic(std::move(child));
    }
}

}  // namespace

// An empty AID matches the first topic that has no id.
TZrIITopic* TZrIITopic::FindByID(std::string_view AID) {
    if (ID == AID)
        return this;
    for (const auto& c : FChildren)
        if (TZrIITopic* t = c->FindByID(AID))
            return t;
    return nullptr;
}

std::unique_ptr<TZrIITopicManager> TZrIITopicManager::LoadFromFile(const std::filesystem::path& AFile) {
    auto m = std::make_unique<TZrIITopicManager>();
    std::ifstream in(AFile, std::ios::binary);
    if (in) {
        std::ostringstream s;
        s << in.rdbuf();
        m->LoadFromText(s.str());
    }
    return m;
}

// Adds to the topics already there. Text that does not parse leaves them as they were.
void TZrIITopicManager::LoadFromText(std::string_view AXml) {
    pugi::xml_document doc;
    if (!platform::xml::loadXmlText(doc, AXml, nullptr, pugi::parse_default))
        return;
    for (pugi::xml_node e : doc.document_element().children()) {
        if (e.type() != pugi::node_element)
            continue;
        auto t = std::make_unique<TZrIITopic>();
        ReadTopic(e, *t, 0);
        std::string id = t->ID;
        TopicLst.emplace_back(std::move(id), std::move(t));
    }
}

TZrIITopic* TZrIITopicManager::GetDefaultTopic() const {
    return TopicLst.empty() ? nullptr : TopicLst.front().second.get();
}

// Looks at top-level topics only and compares the case too; the first match in file order wins.
TZrIITopic* TZrIITopicManager::FindTopicByType(std::string_view AType) const {
    for (const auto& [id, t] : TopicLst)
        if (t->TType == AType)
            return t.get();
    return nullptr;
}

TZrIITopic* TZrIITopicManager::FindTopicByID(std::string_view AID) const {
    for (const auto& [id, t] : TopicLst)
        if (TZrIITopic* f = t->FindByID(AID))
            return f;
    return nullptr;
}

}  // namespace news::ii
