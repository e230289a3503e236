#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/thread/ThreadAffinity.h"
#include "quotedata/indicators/IndicaXml.h"

// The chart indicators' settings by indicator id ("IndexParams.xml" for the
// K-line charts, "IndexParamsForMinute.xml" for the intraday charts, and the
// user's "IndexParams.xml"): parameters with their titles, explanation texts
// and whether the settings dialog lists the indicator.
namespace indicators {

struct TIndexParamItem {
    std::string Title;
    int32_t Value = 0;
    bool operator==(const TIndexParamItem&) const = default;
};

using TIndexParamItems = std::vector<TIndexParamItem>;

// One indicator's settings.
struct TIndexCfgParam {
    // Reads one `param` element.
    explicit TIndexCfgParam(const pugi::xml_node& AXmlNode);

    int32_t IndexId = 0;
    std::string IndexName;   // short name from the name tables ("MACD"); empty for unknown ids
    std::string IndexIntro;  // caption ("MACD指标"); empty for unknown ids
    TIndexParamItems ItemList;
    std::string InfoSummary;  // line breaks are carriage returns
    std::string InfoFunction;
    std::string InfoRule;
    std::string ShowInSetting;  // "no" hides the indicator in the settings dialog
};

// One manager serves the whole program. Main thread only.
class TIndexCfgMgr : public SettingsFiles {
public:
    explicit TIndexCfgMgr(std::string_view AUserid = {});

    // The K-line defaults merged with the user's file: the user file decides
    // the values and the order of the indicators it lists, the defaults give
    // every indicator's texts and visibility and add the indicators the user
    // file lacks.
    void LoadCfg();
    // The intraday defaults, merged into the same lists.
    void LoadMinuteCfg();
    // Writes the working settings to the user file; false (and a log line)
    // when it cannot.
    bool SaveCfg();

    TIndexCfgParam* GetItem(int32_t AIndexId) const;
    TIndexCfgParam* GetItemByOrder(int32_t Position) const;
    TIndexCfgParam* GetDefaultItem(int32_t AIndexId) const;
    int32_t Count() const {
        FThread.check();
        return FCount;
    }

    void SetFileDefMinute(const std::filesystem::path& Value) {
        FThread.check();
        FFileDefMinute = Value;
    }
    const std::filesystem::path& FileDefMinute() const {
        FThread.check();
        return FFileDefMinute;
    }

private:
    bool loadInstallFile(const std::filesystem::path& configured, pugi::xml_document& doc) const;
    void mergeDefaults(const pugi::xml_document& doc);
    void addWorking(std::unique_ptr<TIndexCfgParam> item);

    std::unordered_map<std::string, std::unique_ptr<TIndexCfgParam>> FDefaultCfgList;
    std::map<std::string, TIndexCfgParam*> m_lstIndexCfg;               // by the id's decimal text, sorted as text
    std::vector<std::unique_ptr<TIndexCfgParam>> m_lstIndexCfgByOrder;  // owns the working objects
    int32_t FCount = 0;
    std::filesystem::path FFileDefMinute;
};

}  // namespace indicators
