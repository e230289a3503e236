#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/contracts/ZrInterface.h"
#include "core/contracts/ZrTypes.h"
#include "platform/thread/ThreadAffinity.h"

class IZrContext;

namespace pugi {
class xml_node;
}

namespace quotedata {
class IGlobalRealTimeData;
class IZrHQSecurityManager;
class TZrHQQuoteOBServer;
class TZrHQRequestDataImpl;
}  // namespace quotedata

// Price alerts: per security up to four conditions (price above, price
// below, day's rise above, day's fall above), kept in the user's
// "investassist/ia.xml", watched through the global real-time store and
// reported to a pop-up and the day's alert log. Main thread only.
namespace quotes::addin::alerts {

enum TZrHintCondition : std::uint8_t { hcHigh, hcLow, hcSwingUp, hcSwingDown };
// A set of conditions: bit n holds condition n.
using TZrHintConditionSet = std::uint8_t;
constexpr TZrHintConditionSet ConditionBit(TZrHintCondition ACondition) {
    return static_cast<TZrHintConditionSet>(1u << ACondition);
}
constexpr bool InSet(TZrHintConditionSet ASet, TZrHintCondition ACondition) {
    return (ASet & ConditionBit(ACondition)) != 0;
}
// Levels per condition: prices for hcHigh and hcLow, percentages for the
// swings.
using TZrConditionValueArray = std::array<double, 4>;
enum TZrOperator : std::uint8_t { opGT, opLT, opGE, opLE, opEQ };
// Stored with each item; the checks do not look at it.
enum TZrFireMode : std::uint8_t {
    fmDummy,
    fmPreset,
    fmCondition,
    fmStartup,
    fmTerminate,
    fmMarketBegin,
    fmMarketClose
};

// Thrown for an alert file that does not read (an element missing, a value
// that does not parse).
class EInvestAssistFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TZrAssistCollection;

// One alert item, owned by its collection.
class TZrAssistBase {
public:
    // Use TZrAssistCollection::Add.
    explicit TZrAssistBase(std::string AZelmCode) : FZelmCode(std::move(AZelmCode)) {}
    virtual ~TZrAssistBase() = default;

    // The new set; each condition of it whose level changes takes the new
    // level and is armed again (not fired, not satisfied). Levels of
    // conditions outside the set stay as they were.
    void SetConditions(TZrHintConditionSet AConditions, const TZrConditionValueArray& AValues);
    // Whether the condition holds for AValue; a match is remembered as
    // satisfied. A level of exactly 0 never matches; a once-a-day item does
    // not match a condition satisfied since its level was set.
    bool IsConditionMatched(TZrHintCondition ACondition, TZrOperator AOp, double AValue);
    // Fills the item from its element; throws EInvestAssistFileError.
    void SetAttributes(const pugi::xml_node& ANode);
    std::string ToXML() const;
    virtual std::string ClassName() const { return "TZrAssistBase"; }

    std::string FZelmCode;
    bool FEnabled = true;
    TDateTime FTradeDate = 0;  // quote time of the last alert
    bool FIsPopup = true;
    bool FIsBeep = false;
    TZrHintConditionSet FConditionSet = 0;
    TZrConditionValueArray FConditionValues{};
    TZrHintConditionSet FConditionHasSatisfied = 0;  // not stored
    bool FIsFired = false;                           // a once-a-day item alerted today
    TZrFireMode FFireMode = fmCondition;
    bool FFireOnce = true;
};

class TZrAssistCollection {
public:
    TZrAssistCollection() = default;
    TZrAssistCollection(const TZrAssistCollection&) = delete;
    TZrAssistCollection& operator=(const TZrAssistCollection&) = delete;

    TZrAssistBase* Add(const std::string& AZelmCode);
    void Delete(std::int32_t AIndex);
    void Clear() { FItems.clear(); }
    std::int32_t Count() const { return static_cast<std::int32_t>(FItems.size()); }
    // Null outside the range.
    TZrAssistBase* Items(std::int32_t AIndex) const;
    // The whole document, one line.
    std::string ToXML() const;
    // The items of a document as ToXML writes it; throws
    // EInvestAssistFileError when it does not read.
    static std::vector<std::unique_ptr<TZrAssistBase>> ParseXML(std::string_view AText);

private:
    std::vector<std::unique_ptr<TZrAssistBase>> FItems;
};

// The price-alert service, registered in the shared cache under
// "IZrInvestAssist".
class ZR_INTERFACE IZrInvestAssist : public virtual IZrUnknown {
public:
    virtual std::string GetName() = 0;
    virtual std::int32_t GetActiveZelmCodeCount() = 0;
    virtual void RequestData() = 0;
    virtual void TerminateRequest() = 0;
    virtual void Load() = 0;
    virtual void Save() = 0;
    virtual void Delete(std::int32_t AIndex) = 0;
    virtual void DeleteByCode(const std::string& AZelmCode) = 0;
    virtual TZrAssistBase* GetHintByCode(const std::string& AZelmCode) = 0;
    virtual TZrAssistBase* AddHint(const std::string& AZelmCode) = 0;
    virtual std::int32_t GetHintCount() = 0;
    virtual TZrAssistBase* GetHintByIndex(std::int32_t AIndex) = 0;
};

inline constexpr const char* kInvestAssistKey = "IZrInvestAssist";

// An alert to show: the code and its message (lines joined by CR LF).
using TZrInvestHintEvent = std::function<void(const std::string& AZelmCode, const std::string& AMsg)>;

// The alert message of a price and a change (in percent) at a quote time,
// tested against the item's conditions; empty when nothing matched. Each
// matched condition is remembered as satisfied.
std::string BuildHintMessage(TZrAssistBase& AItem, double APrice, double AChange, std::int32_t ATime);

// Whether a quote at ATime (hhmmss) of a security of this quote-type id is
// inside the hours that alerts watch; AServerTime is the server's time of
// day (hhmmss).
bool IsInWatchedHours(std::int32_t AHQTypeID, std::int32_t ATime, std::int32_t AServerTime);

class TZrInvestAssistManager final : public TZrRefCounted, public IZrInvestAssist {
public:
    // Takes "HQRequestData", "IGlobalRealTimeData" and "IZrHQSecurityManager"
    // from the context's cache (each may be missing) and loads the user's
    // file. A file that does not read is renamed aside and logged, and the
    // manager starts empty.
    explicit TZrInvestAssistManager(IZrContext* AContext);
    // Saves the file and ends the subscription.
    ~TZrInvestAssistManager() override;

    std::string GetName() override;
    std::int32_t GetActiveZelmCodeCount() override { return static_cast<std::int32_t>(FActiveZelmCodeList.size()); }
    void RequestData() override;
    void TerminateRequest() override {}
    void Load() override;
    void Save() override;
    void Delete(std::int32_t AIndex) override;
    void DeleteByCode(const std::string& AZelmCode) override;
    TZrAssistBase* GetHintByCode(const std::string& AZelmCode) override;
    TZrAssistBase* AddHint(const std::string& AZelmCode) override;
    std::int32_t GetHintCount() override { return FInvestAssists.Count(); }
    TZrAssistBase* GetHintByIndex(std::int32_t AIndex) override { return FInvestAssists.Items(AIndex); }

    // Writes the file through a temporary file; throws std::system_error.
    void SaveToFile();
    const std::filesystem::path& FileName() const { return FFileName; }
    const std::vector<std::string>& ActiveZelmCodeList() const { return FActiveZelmCodeList; }
    // Where alerts are shown (the pop-up); none drops them.
    void SetOnHint(TZrInvestHintEvent AValue) { FOnHint = std::move(AValue); }
    // The observer's data-update event: checks the codes updated since the
    // last round.
    void DoDataUpdate();

    // The day alert log of a server date: "<yyyy-mm-dd>.tmp" in the user's
    // temporary folder.
    static std::filesystem::path DayLogFileName(TDateTime AServerDate);

private:
    void RebuildActiveList();
    void CheckCode(const std::string& ACode, TDateTime AServerNow);
    void AppendDayLog(TDateTime AServerNow, const std::string& ATime, const std::string& ACode,
                      const std::string& AMsg);
    void PutFileAside(const std::string& AReason);
    // The first item of each code (upper case), rebuilt after the list changed.
    const std::unordered_map<std::string, TZrAssistBase*>& CodeIndex();

    std::filesystem::path FFileName;
    IZrContext* FContext;
    TZrAssistCollection FInvestAssists;
    std::vector<std::string> FActiveZelmCodeList;
    ZrPtr<quotedata::TZrHQRequestDataImpl> m_HQRequestData;
    ZrPtr<quotedata::TZrHQQuoteOBServer> FHqObServer;
    ZrPtr<quotedata::IGlobalRealTimeData> FGRealTimeData;
    ZrPtr<quotedata::IZrHQSecurityManager> FSecurityManager;
    TZrInvestHintEvent FOnHint;
    std::unordered_map<std::string, TZrAssistBase*> FCodeIndex;
    bool FCodeIndexDirty = true;
    platform::ThreadAffinity FThread;
};

}  // namespace quotes::addin::alerts
