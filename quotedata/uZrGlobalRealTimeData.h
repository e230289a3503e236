#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/contracts/ZrInterface.h"
#include "hqcalc/RealTimeRules.h"
#include "hqcalc/uZrTavroTypes.h"
#include "platform/thread/ThreadAffinity.h"
#include "quotedata/IZrHQSecurityManager.h"

// The global real-time store: for every watched security the latest value of
// every quote field, addressed by dictionary id or by name, plus the named
// expressions of its market, the circulation series of history answers, the
// order-book level volume differences and the suspension time. One store per
// program, registered in the shared cache under "IGlobalRealTimeData". Main
// thread only.
namespace quotedata {

class TZrHQDictionaryImpl;
class TZrHQExpressionsImpl;

// Called with every update before it is applied: code, ids and values of the
// record, and the item's value and flag arrays.
using TExtendCalcProc = void (*)(const std::string& ACode, const hqcalc::TZrItemIDDynArray& AIDs,
                                 const hqcalc::TZrItemValueDynArray& AValues, std::vector<double>& AData,
                                 std::vector<std::uint8_t>& AFlags);

class ZR_INTERFACE IRealTimeItem : public virtual IZrUnknown {
public:
    virtual std::string GetSecurityID() = 0;
    virtual void SetSecurityID(const std::string& ASec) = 0;
    virtual double GetDoubleDataByID(std::uint32_t AID) = 0;
    virtual double GetDoubleDataByName(const std::string& AName) = 0;
    // The stored text, null when none (the pointer lives until the field
    // changes or the item is reset).
    virtual const std::string* GetStringDataByID(std::uint32_t AID) = 0;
    virtual const std::string* GetStringDataByName(const std::string& AName) = 0;
    virtual bool IsNullByID(std::uint32_t AID) = 0;
    virtual bool IsNullByName(const std::string& AName) = 0;
    virtual void SetDoubleDataByID(std::uint32_t AID, double AValue) = 0;
    virtual void SetDoubleDataByName(const std::string& AName, double AValue) = 0;
    virtual void SetStringDataByID(std::uint32_t AID, const std::string& AStr) = 0;
    virtual void SetStringDataByName(const std::string& AName, const std::string& AStr) = 0;
    virtual std::vector<double> GetDoubleHisData(std::uint32_t AID) = 0;
    virtual void ClearAllData() = 0;
    virtual void SetRealTimeData(const hqcalc::TTavroQuoteData& AQuoteData) = 0;
    virtual void SetHisData(const hqcalc::TTavroHisData& AHisData) = 0;
    virtual void UpdateRealTimeDataItem(const hqcalc::TZrSymbolData& ASymbols) = 0;
    virtual hqcalc::TZrItemIDDynArray GetUpdateIndexList() = 0;
    virtual void SetExtendCalcProc(TExtendCalcProc AProc) = 0;
    virtual TExtendCalcProc GetExtendCalcProc() = 0;
    virtual std::int32_t GetTheEndOfIndexID() = 0;
    virtual std::int32_t GetTheEndOfTavroIndexID() = 0;
    virtual std::int32_t RefCount() = 0;
    virtual bool IsValid() = 0;
    virtual void SetIsValid(bool AValid) = 0;
    virtual void Reset() = 0;
    virtual void SetHQSecurityManager(IZrHQSecurityManager* AValue) = 0;
    virtual double GetDoubleSpecialDataByID(std::uint32_t AID) = 0;
};

class ZR_INTERFACE IGlobalRealTimeData : public virtual IZrUnknown {
public:
    virtual void SetTavroData(const hqcalc::TZrTavroData& ATavro) = 0;
    virtual ZrPtr<IRealTimeItem> GetRealTimeItem(const std::string& ASecurityID) = 0;
    virtual void UpdateRealTimeDataCode(const hqcalc::TZrSymbolDataDynArray& ASymbols) = 0;
    virtual std::vector<std::string> GetUpdateSecurityList() = 0;
    virtual void AddRealTimeItem(IRealTimeItem* AItem) = 0;
    virtual void RemoveRealTimeItem(IRealTimeItem* AItem) = 0;
    virtual void SetHQSecurityManager(IZrHQSecurityManager* AValue) = 0;
    virtual ZrPtr<IZrHQSecurityManager> GetHQSecurityManager() = 0;
    // The watched codes (upper case), sorted.
    virtual std::vector<std::string> GetRealTimeItemList() = 0;
    // A new item of this store's dictionary, not yet added.
    virtual ZrPtr<IRealTimeItem> CreateRealTimeItem() = 0;
};

// The dictionary ids an item needs, looked up once by name (-1 when the
// dictionary lacks the name).
struct TRealTimeFieldIds {
    explicit TRealTimeFieldIds(const TZrHQDictionaryImpl& ADictionary);
    std::int32_t TheEnd = -1, TheEndOfTavro = -1, Circulations = -1;
    std::int32_t BidPrice1 = -1, BidPrice10 = -1, BidValume1 = -1, AskPrice1 = -1, AskValume1 = -1;
    std::int32_t BidVolumeDiff1 = -1, AskVolumeDiff1 = -1, SuspensionFlag = -1, TradeDate = -1;
    // Order-book levels: BidPrice10 - BidPrice1 + 1, 0 without both.
    std::int32_t Levels() const;
    // Entries of an item's arrays: id(TheEnd) - 1, 0 without "TheEnd".
    std::int32_t Slots() const;
};

// What every item of one store shares: the dictionary, the expression table
// and the ids. The store keeps it alive for its items.
struct TRealTimeSchema {
    TRealTimeSchema(const TZrHQDictionaryImpl& ADictionary, const TZrHQExpressionsImpl* AExpressions);
    // Shares what it reads with their maker: the store and its items stay in
    // the cache for other users after that maker has gone.
    TRealTimeSchema(std::shared_ptr<const TZrHQDictionaryImpl> ADictionary,
                    std::shared_ptr<const TZrHQExpressionsImpl> AExpressions);
    // Null when borrowed. The expressions read the dictionary: they go first.
    std::shared_ptr<const TZrHQDictionaryImpl> DictionaryOwner;
    std::shared_ptr<const TZrHQExpressionsImpl> ExpressionsOwner;
    const TZrHQDictionaryImpl& Dictionary;
    const TZrHQExpressionsImpl* Expressions;
    TRealTimeFieldIds Ids;
};

class TRealTimeItem final : public TZrRefCounted, public IRealTimeItem {
public:
    explicit TRealTimeItem(std::shared_ptr<const TRealTimeSchema> ASchema);
    ~TRealTimeItem() override;

    std::string GetSecurityID() override { return FSecurityID; }
    void SetSecurityID(const std::string& ASec) override;
    double GetDoubleDataByID(std::uint32_t AID) override;
    double GetDoubleDataByName(const std::string& AName) override;
    const std::string* GetStringDataByID(std::uint32_t AID) override;
    const std::string* GetStringDataByName(const std::string& AName) override;
    bool IsNullByID(std::uint32_t AID) override;
    bool IsNullByName(const std::string& AName) override;
    void SetDoubleDataByID(std::uint32_t AID, double AValue) override;
    void SetDoubleDataByName(const std::string& AName, double AValue) override;
    void SetStringDataByID(std::uint32_t AID, const std::string& AStr) override;
    void SetStringDataByName(const std::string& AName, const std::string& AStr) override;
    std::vector<double> GetDoubleHisData(std::uint32_t AID) override;
    void ClearAllData() override;
    void SetRealTimeData(const hqcalc::TTavroQuoteData& AQuoteData) override;
    void SetHisData(const hqcalc::TTavroHisData& AHisData) override;
    void UpdateRealTimeDataItem(const hqcalc::TZrSymbolData& ASymbols) override;
    hqcalc::TZrItemIDDynArray GetUpdateIndexList() override;
    void SetExtendCalcProc(TExtendCalcProc AProc) override { m_procCalc = AProc; }
    TExtendCalcProc GetExtendCalcProc() override { return m_procCalc; }
    std::int32_t GetTheEndOfIndexID() override;
    std::int32_t GetTheEndOfTavroIndexID() override;
    std::int32_t RefCount() override { return 0; }
    bool IsValid() override { return FIsValid; }
    void SetIsValid(bool AValid) override { FIsValid = AValid; }
    void Reset() override;
    void SetHQSecurityManager(IZrHQSecurityManager* AValue) override;
    double GetDoubleSpecialDataByID(std::uint32_t AID) override;

    std::string GetStockType() const { return FStockType; }

private:
    enum : std::uint8_t { kSubscribed = 1, kChanged = 2, kPresent = 4 };

    bool InRange(std::int64_t AID) const { return AID >= 0 && AID < static_cast<std::int64_t>(m_aData.size()); }
    std::int32_t IdOfName(const std::string& AName) const;
    double ExpressionValue(const std::string& AName, int ADepth);
    void RememberOrderBook();
    void ApplyLevelVolumeDiffs();

    std::shared_ptr<const TRealTimeSchema> FSchema;
    std::string FSecurityID;
    std::string FStockType;
    bool FIsValid = false;
    ZrPtr<IZrHQSecurityManager> FHQSecurityManager;
    std::vector<double> m_aData;
    // Texts have slots of their own beside the numbers.
    std::vector<std::optional<std::string>> m_aText;
    std::vector<std::uint8_t> m_aDataFlag;
    std::vector<double> m_aCirculations;
    TExtendCalcProc m_procCalc = nullptr;
    std::vector<hqcalc::TVolumeInfo> m_aBidPriceVolumeLast, m_aAskPriceVolumeLast;
};

class TGlobalRealTimeData final : public TZrRefCounted, public IGlobalRealTimeData {
public:
    // The dictionary and expressions outlive the store (the quotes add-in
    // owns them).
    TGlobalRealTimeData(const TZrHQDictionaryImpl& ADictionary, const TZrHQExpressionsImpl* AExpressions);
    // The store keeps them alive as long as it and its items live.
    TGlobalRealTimeData(std::shared_ptr<const TZrHQDictionaryImpl> ADictionary,
                        std::shared_ptr<const TZrHQExpressionsImpl> AExpressions);
    // The dictionary its items find their fields' names in.
    const TZrHQDictionaryImpl& Dictionary() const { return FSchema->Dictionary; }
    ~TGlobalRealTimeData() override;

    void SetTavroData(const hqcalc::TZrTavroData& ATavro) override;
    ZrPtr<IRealTimeItem> GetRealTimeItem(const std::string& ASecurityID) override;
    void UpdateRealTimeDataCode(const hqcalc::TZrSymbolDataDynArray& ASymbols) override;
    std::vector<std::string> GetUpdateSecurityList() override { return m_aUpdatedSecuritys; }
    void AddRealTimeItem(IRealTimeItem* AItem) override;
    void RemoveRealTimeItem(IRealTimeItem* AItem) override;
    void SetHQSecurityManager(IZrHQSecurityManager* AValue) override;
    ZrPtr<IZrHQSecurityManager> GetHQSecurityManager() override;
    std::vector<std::string> GetRealTimeItemList() override;
    ZrPtr<IRealTimeItem> CreateRealTimeItem() override;

private:
    std::shared_ptr<const TRealTimeSchema> FSchema;
    // Upper-case code -> item; each visible cell's fill finds its code here.
    std::unordered_map<std::string, ZrPtr<IRealTimeItem>> m_dicRealTimeItem;
    // The entry found last: a row's cells ask for one code after another.
    // Gone with any entry added or removed.
    const std::pair<const std::string, ZrPtr<IRealTimeItem>>* m_lastFound = nullptr;
    std::vector<std::string> m_aUpdatedSecuritys;
    ZrPtr<IZrHQSecurityManager> FHQSecurityManager;
    platform::ThreadAffinity FThread;
};

}  // namespace quotedata
