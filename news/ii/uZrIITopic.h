#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "news/ii/uZrIIType.h"

// The topic tree of the information pages (FinanceTree.xml) and the topics
// that topic answers add to it. It lives on the main thread; topic answers
// reach it through posts to that thread.
namespace news::ii {

class TZrIITopic {
public:
    virtual ~TZrIITopic() = default;

    int Count() const { return static_cast<int>(FChildren.size()); }
    // Takes ownership; leaves ATopic's Parent as it is.
    void AddTopic(std::unique_ptr<TZrIITopic> ATopic) { FChildren.push_back(std::move(ATopic)); }
    TZrIITopic* TopicAt(int AIndex) const {
        return AIndex >= 0 && AIndex < Count() ? FChildren[static_cast<std::size_t>(AIndex)].get() : nullptr;
    }
    // Depth first, children in order; this topic itself first.
    TZrIITopic* FindByID(std::string_view AID);

    std::string Name;
    std::string ID;
    std::string IndexName;
    std::string SourceName;
    std::string TType;
    TZrIITopic* Parent = nullptr;
    std::vector<TZrIIIndicator> ParamList;
    std::uint16_t Version = 0;

private:
    std::vector<std::unique_ptr<TZrIITopic>> FChildren;
};

class TZrIITopicManager {
public:
    // A missing or unreadable file gives an empty tree.
    static std::unique_ptr<TZrIITopicManager> LoadFromFile(const std::filesystem::path& AFile);
    void LoadFromText(std::string_view AXml);

    // Null on an empty tree.
    TZrIITopic* GetDefaultTopic() const;
    TZrIITopic* FindTopicByType(std::string_view AType) const;
    TZrIITopic* FindTopicByID(std::string_view AID) const;

    // The top-level topics in file order, each under its ID.
    std::vector<std::pair<std::string, std::unique_ptr<TZrIITopic>>> TopicLst;
};

}  // namespace news::ii
