/*
 * Keeps the user's topic lists and carries them between memory and an XML file. The constructor
 * reads the file, and LoadFromXML rebuilds the lists and adds sub-topics from the topic tree that
 * are newer than the saved list. CreateListByRootTopic seeds a list for a subject that has none
 * yet. On destruction the lists go through Save2XML and ConfigText back to disk, so what is in
 * memory at that moment replaces the stored file.
 */
#include "news/ii/uZrIIUserConfig.h"

#include <algorithm>
#include <sstream>

#include <pugixml.hpp>

#include "core/contracts/ZrExceptions.h"
#include "core/xml/XmlHelpers.h"
#include "news/ii/uZrIILog.h"
#include "news/ii/uZrIITopic.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"

namespace news::ii {

namespace {

constexpr const char* kUserConfigFile = "FinanceUserConfig.xml";
// 16u << 20 is 16,777,216 bytes, the size limit handed to readFile.
constexpr std::size_t kUserConfigMaxBytes = 16u << 20;

}  // namespace

// Keeps each FID at most once in the list. A second value for an id is joined to the first, so "A"
// and then "B" give "A,B", and the first entry's FName and FIsEXPO stay.
void TZrIIUserTopic::AddIndicator(const TZrIIIndicator& AIndicator) {
    for (TZrIIIndicator& i : IndicatorList)
        if (i.FID == AIndicator.FID) {
            i.FValue = AppendCommaText(i.FValue, AIndicator.FValue);
            return;
        }
    IndicatorList.push_back(AIndicator);
}

void TZrIIUserTopic::AddIndicator(std::uint16_t AID, const std::string& AValue) {
    TZrIIIndicator i;
    i.FID = AID;
    i.FValue = AValue;
    AddIndicator(i);
}

// True when no topic in this list has the caption yet; the comparison includes case.
bool TZrIIUserTopicList::CheckCaptionValidate(const std::string& ACaption) const {
    return std::none_of(Items.begin(), Items.end(), [&](const auto& t) { return t->Name == ACaption; });
}

// Copies what it needs, so the new topic does not depend on ATopic afterwards. The list owns the
// result, and the returned pointer stays valid while Items grows because each topic has its own
// allocation.
TZrIIUserTopic* TZrIIUserTopicList::CreateSystemTopic(const TZrIITopic& ATopic) {
    auto t = std::make_unique<TZrIIUserTopic>();
    t->TopicType = ttSystem;
    t->Name = ATopic.Name;
    t->ServerName = ATopic.IndexName;
    for (const TZrIIIndicator& p : ATopic.ParamList)
        t->AddIndicator(p);
    Items.push_back(std::move(t));
    return Items.back().get();
}

TZrIIUserTopicList* TZrIIUserTopicManager::FindUserTopicList(std::string_view ASubjectName) const {
    for (const auto& [name, list] : List)
        if (platform::text::asciiEqualNoCase(name, ASubjectName))
            return list.get();
    return nullptr;
}

// Returns the existing list when the names differ only in ASCII case, so one subject does not get
// two lists here.
TZrIIUserTopicList* TZrIIUserTopicManager::CreateUserTopicList(const std::string& ASubjectName) {
    if (TZrIIUserTopicList* l = FindUserTopicList(ASubjectName))
        return l;
    auto l = std::make_unique<TZrIIUserTopicList>();
    l->SubjectName = ASubjectName;
    List.emplace_back(ASubjectName, std::move(l));
    return List.back().second.get();
}

TZrIIUserTopicList* TZrIIUserTopicManager::CreateListByRootTopic(const TZrIITopic* ARootTopic) {
    if (!ARootTopic)
        return nullptr;
    // An existing list must return before the seeding below. CreateUserTopicList would hand back
    // that same list, and the loop would then add the system topics to it a second time.
    if (TZrIIUserTopicList* l = FindUserTopicList(ARootTopic->TType))
        return l;
    TZrIIUserTopicList* l = CreateUserTopicList(ARootTopic->TType);
    // The system topics come from the children of the root's first child, not from the root's own
    // children. A root without children gives an empty list.
    if (const TZrIITopic* first = ARootTopic->TopicAt(0))
        for (int i = 0; i < first->Count(); ++i)
            l->CreateSystemTopic(*first->TopicAt(i));
    return l;
}

// Adds to List without clearing it. ATree may be null; the lists then load as saved and keep their
// version.
void TZrIIUserTopicManager::LoadFromXML(pugi::xml_node AXMLNode, const TZrIITopicManager* ATree) {
    for (pugi::xml_node e : AXMLNode.children()) {
        if (e.type() != pugi::node_element)
            continue;
        auto list = std::make_unique<TZrIIUserTopicList>();
        list->SubjectName = e.attribute("subjectName").value();
        list->DefaultName = e.attribute("defaultName").value();
        // A missing or non-numeric version counts as 0, so every sub-topic with a version of 1 or
        // more is added below.
        list->Version = static_cast<std::uint16_t>(platform::text::parseInt32(e.attribute("ver").value()).value_or(0));
        for (pugi::xml_node t : e.children()) {
            if (t.type() != pugi::node_element)
                continue;
            auto topic = std::make_unique<TZrIIUserTopic>();
            const std::string type = platform::text::asciiUpper(t.attribute("topicType").value());
            if (type == "SYS")
                topic->TopicType = ttSystem;
            else if (type == "COS")
                topic->TopicType = ttCustom;
            else
                continue;  // Load topicType Error.
            topic->Name = platform::text::asciiUpper(t.attribute("name").value());
            for (pugi::xml_node i : t.children()) {
                if (i.type() != pugi::node_element)
                    continue;
                const int id = platform::text::parseInt32(i.attribute("id").value()).value_or(0);
                // Only the low 16 bits form the id, and the test looks at those: 65536 is skipped
                // although it is not zero.
                if ((id & 0xFFFF) == 0)
                    continue;
                topic->AddIndicator(static_cast<std::uint16_t>(id & 0xFFFF), i.attribute("value").value());
            }
            // A topic whose indicators were all skipped is dropped with them.
            if (topic->IndicatorList.empty())
                continue;  // UserTopic is Empty.
            list->Items.push_back(std::move(topic));
        }
        // An empty list is dropped before the tree is consulted, so CreateListByRootTopic can
        // later seed the subject in full.
        if (list->Items.empty())
            continue;  // Empty TopicList.
        // Sub-topics newer than the list join it at its end.
        if (const TZrIITopic* root = ATree ? ATree->FindTopicByType(list->SubjectName) : nullptr) {
            // With a list at version 3 and sub-topics at 2, 3 and 4, only the last is added.
            if (const TZrIITopic* first = root->TopicAt(0))
                for (int i = 0; i < first->Count(); ++i)
                    if (first->TopicAt(i)->Version > list->Version)
                        list->CreateSystemTopic(*first->TopicAt(i));
            // Taking over the root's version keeps sub-topics up to that version from being added
            // again on the next load.
            list->Version = root->Version;
        }
        std::string name = list->SubjectName;
        List.emplace_back(std::move(name), std::move(list));
    }
}

// The attribute names and the "SYS" and "COS" marks must match what LoadFromXML reads. Of an
// indicator only the id and value are written.
void TZrIIUserTopicManager::Save2XML(pugi::xml_node AXMLNode) const {
    for (const auto& [name, list] : List) {
        pugi::xml_node l = AXMLNode.append_child("userTopicList");
        l.append_attribute("subjectName") = list->SubjectName.c_str();
        l.append_attribute("defaultName") = list->DefaultName.c_str();
        // pugixml copies the assigned text, so the temporary string may end with the statement.
        l.append_attribute("ver") = std::to_string(list->Version).c_str();
        for (const auto& t : list->Items) {
            pugi::xml_node e = l.append_child("userTopic");
            e.append_attribute("name") = t->Name.c_str();
            e.append_attribute("topicType") = t->TopicType == ttCustom ? "COS" : "SYS";
            for (const TZrIIIndicator& i : t->IndicatorList) {
                pugi::xml_node x = e.append_child("Topic");
                x.append_attribute("id") = std::to_string(i.FID).c_str();
                x.append_attribute("value") = i.FValue.c_str();
            }
        }
    }
}

// ATree is borrowed and must be alive during loading; saving does not use it.
TZrIIUserConfig::TZrIIUserConfig(std::filesystem::path AUserFolder, const TZrIITopicManager* ATree)
    : FUserFolder(std::move(AUserFolder)), FTree(ATree) {
    std::error_code ec;
    std::filesystem::path file = FileName();
    // The copy directly in the user folder is only a fallback for reading. Saving goes to
    // FileName(), so that file takes precedence from the next start on.
    if (!std::filesystem::exists(file, ec))
        file = FUserFolder / kUserConfigFile;
    if (const std::optional<std::string> bytes = platform::file::readFile(file, kUserConfigMaxBytes)) {
        pugi::xml_document probe;
        // The text is parsed once as a test, because the destructor will later write over
        // FileName() even when nothing could be loaded.
        if (!core::loadXmlText(probe, *bytes)) {
            // Saving replaces the file: the unreadable one is kept aside.
            std::filesystem::create_directories(FileName().parent_path(), ec);
            const std::filesystem::path aside = FileName().string() + ".unreadable";
            std::filesystem::copy_file(file, aside, std::filesystem::copy_options::overwrite_existing, ec);
            IILog().AddLog("FinanceUserConfig.xml unreadable: " + file.string() + ", kept as " + aside.string());
        }
        LoadFromText(*bytes);
        FLoaded = true;
    }
}

// An exception leaving a destructor would end the program, so a failed save is only logged.
TZrIIUserConfig::~TZrIIUserConfig() {
    try {
        SaveConfig();
    } catch (const std::exception& e) {
        IILog().AddLog(std::string("SaveConfig: ") + e.what());
    }
}

std::filesystem::path TZrIIUserConfig::FileName() const { return FUserFolder / "II" / kUserConfigFile; }

// Text that does not parse, or has no userTopics element, adds nothing.
void TZrIIUserConfig::LoadFromText(std::string_view AXml) {
    pugi::xml_document doc;
    if (!core::loadXmlText(doc, AXml))
        return;
    if (pugi::xml_node topics = doc.document_element().child("userTopics"))
        UserTopicMgr.LoadFromXML(topics, FTree);
}

std::string TZrIIUserConfig::ConfigText() const {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    // The declaration describes the file as SaveConfig writes it, not the string returned here,
    // which is UTF-8. Code page 936 contains GB2312, so the two fit together once the text is
    // converted.
    decl.append_attribute("encoding") = "gb2312";
    UserTopicMgr.Save2XML(doc.append_child("config").append_child("userTopics"));
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

// Errors from creating the folder are thrown to the caller. The conversion to code page 936 must
// stay in step with the encoding that ConfigText declares.
void TZrIIUserConfig::SaveConfig() {
    std::filesystem::create_directories(FileName().parent_path());
    platform::file::writeFileAtomic(FileName(), {platform::text::utf8ToCp936(ConfigText())});
}

}  // namespace news::ii
