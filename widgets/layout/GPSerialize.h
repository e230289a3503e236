#pragma once

// TGPSerialize: keeps, per market key, chosen published properties of the
// widgets of quote pages, so a page shows the user's settings each time it
// is entered and after a restart. Two kinds of entries: by widget class
// ("type" entries, every widget of the class on a page of the market) and
// by widget ID (widgets whose SaveProp is set). Held in memory, read from
// and written to "SerializeProp.xml". Keys compare without regard to case;
// the first entry of a key stays. Main thread only, like the frame or the
// factory that owns it, both of which check it (platform::ThreadAffinity).

#include "core/rtti/PublishedClass.h"
#include "platform/thread/ThreadAffinity.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace widgets {

class TGraphicsObject;
class TGPPage;

struct TPropertySerial {
    TPropertySerial() = default;
    explicit TPropertySerial(std::string name, core::rtti::TTypeKind kind = core::rtti::TTypeKind::tkUnknown)
        : strPropName(std::move(name)), PropType(kind) {}

    std::string strPropName;
    core::rtti::TTypeKind PropType = core::rtti::TTypeKind::tkUnknown;
    std::string strData;
    std::int32_t nData = 0;
    double dData = 0;
    bool bIsValid = false;
};

struct TNoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

class TGPSerialize {
public:
    using TPropList = std::vector<TPropertySerial>;
    using TEntryMap = std::map<std::string, TPropList, TNoCaseLess>;   // class name or ID text -> properties
    using TMarketMap = std::map<std::string, TEntryMap, TNoCaseLess>;  // market key -> entries

    TGPSerialize();
    // Writes the user file first.
    ~TGPSerialize();
    TGPSerialize(const TGPSerialize&) = delete;
    TGPSerialize& operator=(const TGPSerialize&) = delete;

    std::filesystem::path SysFileName;
    std::filesystem::path UserFileName;

    // An object whose properties go to the Objects section (not owned).
    void AddObjectToSerialize(core::rtti::TPublished* obj);
    // Stores a restored page's widget tree (a page not restored since it was
    // last stored is left alone) and clears its UnSerialized flag.
    void SerializePage(TGPPage* page);
    // Restores a page's widget tree and sets its UnSerialized flag.
    void UnSerializePage(TGPPage* page);
    // Gives the target deep copies of the two maps.
    void CopySerializeProp(TGPSerialize& target) const;
    // Reads the user file when it exists, else the system file; false when
    // neither exists or the chosen one does not parse.
    bool LoadConfig();
    // Writes the user file; a failure is logged and otherwise ignored.
    bool SaveConfig() const;
    bool LoadFromFile(const std::filesystem::path& file);

    // The page's markets, sorted, joined with ",".
    static std::string MarketKey(const TGPPage& page);
    const TMarketMap& TypeEntries() const { return m_lstMapMarketToWidgetTypeList; }
    const TMarketMap& IDEntries() const { return m_lstMapMarketToWidgetIDList; }

private:
    void RegisterMarket(const std::string& market);
    const std::vector<std::string>* FindIDRegistration(const TGraphicsObject& obj) const;
    void SerializeObject(const std::string& market, TEntryMap& lstWidget, TGraphicsObject* obj);
    void UnSerializeObject(const std::string& market, TEntryMap& lstWidget, TGraphicsObject* obj);
    void SerializeObjectByID(const std::string& market, TGraphicsObject* obj);
    void UnSerializeObjectByID(const std::string& market, TGraphicsObject* obj);

    TMarketMap m_lstMapMarketToWidgetTypeList;
    TMarketMap m_lstMapMarketToWidgetIDList;
    std::map<std::string, std::vector<std::string>, TNoCaseLess> m_lstWidgetIDSerializeList;
    std::map<std::string, core::rtti::TPublished*, TNoCaseLess> m_lstObjectToSerialize;
    platform::ThreadAffinity FThread;
};

}  // namespace widgets
