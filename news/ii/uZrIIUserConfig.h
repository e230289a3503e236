#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "news/ii/uZrIIType.h"

namespace pugi {
class xml_node;
}

// The user's own topic lists of the news sheets (per subject: the topic
// buttons in the user's order, renamed, bookmarked) and their file,
// FinanceUserConfig.xml in the user's "II" folder (the older copy directly
// in the user's folder is read when that one is missing). Written whole, as
// GB2312, through an atomic replace. Main thread.
namespace news::ii {

class TZrIITopic;
class TZrIITopicManager;

enum TZrIITopicType : std::uint8_t { ttSystem, ttCustom };

class TZrIIUserTopic {
public:
    // An indicator of the same id joins its value to the one there.
    void AddIndicator(const TZrIIIndicator& AIndicator);
    void AddIndicator(std::uint16_t AID, const std::string& AValue);
    const std::string& Caption() const { return Name; }

    std::vector<TZrIIIndicator> IndicatorList;
    TZrIITopicType TopicType = ttSystem;
    std::string Name;
    std::uint16_t Version = 0;
    std::string ServerName;  // not stored
};

class TZrIIUserTopicList {
public:
    // False when a topic has exactly this name.
    bool CheckCaptionValidate(const std::string& ACaption) const;
    void ClearUserTopic() { Items.clear(); }
    TZrIIUserTopic* CreateSystemTopic(const TZrIITopic& ATopic);

    std::vector<std::unique_ptr<TZrIIUserTopic>> Items;
    std::string SubjectName;
    std::string DefaultName;
    std::uint16_t Version = 0;
};

class TZrIIUserTopicManager {
public:
    // The subject's list (letter case ignored), or null.
    TZrIIUserTopicList* FindUserTopicList(std::string_view ASubjectName) const;
    TZrIIUserTopicList* CreateUserTopicList(const std::string& ASubjectName);
    // The list of the root's type: the existing one, or a new one with one
    // system topic per child of the root's first child.
    TZrIIUserTopicList* CreateListByRootTopic(const TZrIITopic* ARootTopic);
    // The userTopics element; ATree brings lists up to its sub-topics.
    void LoadFromXML(pugi::xml_node AXMLNode, const TZrIITopicManager* ATree);
    void Save2XML(pugi::xml_node AXMLNode) const;

    std::vector<std::pair<std::string, std::unique_ptr<TZrIIUserTopicList>>> List;
};

class TZrIIUserConfig {
public:
    // Reads the file of the user's folder; ATree may be null. An unreadable
    // file gives no lists and is kept beside as "FinanceUserConfig.xml.unreadable".
    TZrIIUserConfig(std::filesystem::path AUserFolder, const TZrIITopicManager* ATree);
    // Saves; a failed save is logged.
    ~TZrIIUserConfig();
    TZrIIUserConfig(const TZrIIUserConfig&) = delete;
    TZrIIUserConfig& operator=(const TZrIIUserConfig&) = delete;

    // Writes the whole file; throws std::system_error when it cannot be
    // written (the old file stays).
    void SaveConfig();
    // The document (UTF-8, declared gb2312).
    std::string ConfigText() const;
    // Reads a document; bad topics and empty lists are left out.
    void LoadFromText(std::string_view AXml);
    std::filesystem::path FileName() const;
    bool Loaded() const { return FLoaded; }

    TZrIIUserTopicManager UserTopicMgr;
    std::string DefaultTopic;

private:
    std::filesystem::path FUserFolder;
    const TZrIITopicManager* FTree;
    bool FLoaded = false;
};

}  // namespace news::ii
