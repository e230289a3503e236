/*
 * Holds the latest quote values of securities in arrays indexed by field id, and a store that
 * finds these items by upper-case code. A schema made from the dictionary and the optional
 * expressions fixes the array sizes and is shared by the store and the items it creates. A quote
 * enters an item through SetRealTimeData, which remembers the old order book, writes values and
 * flags, and then derives the volume differences; the store itself only notes the codes of a
 * package. Names the dictionary lacks are computed as expressions of the security's market.
 */
#include "quotedata/uZrGlobalRealTimeData.h"

#include <algorithm>

#include "platform/text/Text.h"
#include "quotedata/IZrHQSecurityManager.h"
#include "quotedata/uZrHQDictionaryImpl.h"

namespace quotedata {
namespace {

// Field types as the dictionary reports them. A quote value for a field of another type is not
// stored, though the field is still marked as received.
constexpr std::uint32_t kTypeDouble = 1;
constexpr std::uint32_t kTypeString = 2;
// Expressions of a market may use each other; the loader marks cycles not
// valid, and this bound keeps a table it missed from recursing for ever.
constexpr int kMaxExpressionDepth = 32;

// A name the dictionary lacks gives -1, which the callers test for as a negative id.
std::int32_t IdOf(const TZrHQDictionaryImpl& ADictionary, std::string_view AName) {
    const TZrHQDictionaryItem* item = ADictionary.FindByName(AName);
    return item ? item->FID : -1;
}

// The number a quote value holds; none for a text that is no number.
std::optional<double> NumberOf(const hqcalc::TZrItemValue& AValue) {
    if (const double* d = std::get_if<double>(&AValue))
        return *d;
    if (const std::int64_t* i = std::get_if<std::int64_t>(&AValue))
        return static_cast<double>(*i);
    if (const std::string* s = std::get_if<std::string>(&AValue))
        return platform::text::parseDecimal(*s);
    return std::nullopt;
}

}  // namespace

// The names are looked up once here, so handling a quote works with plain ids. A dictionary may
// lack some of them, so code using an id checks it for -1 first.
TRealTimeFieldIds::TRealTimeFieldIds(const TZrHQDictionaryImpl& D)
    : TheEnd(IdOf(D, "TheEnd")),
      TheEndOfTavro(IdOf(D, "TheEndOfTavro")),
      Circulations(IdOf(D, "Circulations")),
      BidPrice1(IdOf(D, "BidPrice1")),
      BidPrice10(IdOf(D, "BidPrice10")),
      BidValume1(IdOf(D, "BidValume1")),
      AskPrice1(IdOf(D, "AskPrice1")),
      AskValume1(IdOf(D, "AskValume1")),
      BidVolumeDiff1(IdOf(D, "BidVolumeDiff1")),
      AskVolumeDiff1(IdOf(D, "AskVolumeDiff1")),
      SuspensionFlag(IdOf(D, "SuspensionFlag")),
      TradeDate(IdOf(D, "TradeDate")) {}

// Relies on the bid price levels having consecutive ids: 20 for BidPrice1 and 29 for BidPrice10
// give 10 levels. A missing BidPrice10 is -1, which is below BidPrice1, and gives 0. The ask side
// is sized with the same count.
std::int32_t TRealTimeFieldIds::Levels() const {
    if (BidPrice1 < 0 || BidPrice10 < BidPrice1)
        return 0;
    return BidPrice10 - BidPrice1 + 1;
}

// A TheEnd of 100 gives 99 slots, indexes 0 to 98. A missing name gives -1 and so no slots.
std::int32_t TRealTimeFieldIds::Slots() const { return TheEnd > 0 ? TheEnd - 1 : 0; }

// Fills neither owner, so the caller must keep the expression table alive as long as the schema.
TRealTimeSchema::TRealTimeSchema(const TZrHQDictionaryImpl& ADictionary, const TZrHQExpressionsImpl* AExpressions)
    : Dictionary(ADictionary), Expressions(AExpressions), Ids(ADictionary) {}

// The other members read from the owners because the parameters have been moved from, so the
// owners must be declared ahead of them in the class. The dictionary must not be null; the
// expressions may be.
TRealTimeSchema::TRealTimeSchema(std::shared_ptr<const TZrHQDictionaryImpl> ADictionary,
                                 std::shared_ptr<const TZrHQExpressionsImpl> AExpressions)
    : DictionaryOwner(std::move(ADictionary)),
      ExpressionsOwner(std::move(AExpressions)),
      Dictionary(*DictionaryOwner),
      Expressions(ExpressionsOwner.get()),
      Ids(*DictionaryOwner) {}

// ---------------------------------------------------------------- item

TRealTimeItem::TRealTimeItem(std::shared_ptr<const TRealTimeSchema> ASchema) : FSchema(std::move(ASchema)) {
    // The three arrays share one length and one index, the field id. A flag of 0 means neither
    // subscribed nor present, so a new item reads as null in every field even though its numbers
    // are 0.
    const auto n = static_cast<std::size_t>(FSchema->Ids.Slots());
    m_aData.assign(n, 0.0);
    m_aText.assign(n, std::nullopt);
    m_aDataFlag.assign(n, 0);
    const auto levels = static_cast<std::size_t>(FSchema->Ids.Levels());
    m_aBidPriceVolumeLast.assign(levels, {});
    m_aAskPriceVolumeLast.assign(levels, {});
}

TRealTimeItem::~TRealTimeItem() = default;

// The market type is looked up through the manager held at this moment, and setting a manager
// later does not repeat the lookup. It is cleared first so that an unknown code does not keep the
// old type; while it is empty no expression is evaluated.
void TRealTimeItem::SetSecurityID(const std::string& ASec) {
    FSecurityID = platform::text::asciiUpper(ASec);
    FStockType.clear();
    if (FHQSecurityManager)
        if (ZrPtr<IZrHQSecurityInfo> info = FHQSecurityManager->GetSecurityInfo(FSecurityID))
            FStockType = info->GetHQType();
}

void TRealTimeItem::SetHQSecurityManager(IZrHQSecurityManager* AValue) { FHQSecurityManager = AValue; }

std::int32_t TRealTimeItem::IdOfName(const std::string& AName) const {
    const TZrHQDictionaryItem* item = FSchema->Dictionary.FindByName(AName);
    return item ? item->FID : -1;
}

// An id out of range gives 0, the same as a stored 0; IsNullByID tells whether a value is there.
double TRealTimeItem::GetDoubleDataByID(std::uint32_t AID) { return InRange(AID) ? m_aData[AID] : 0.0; }

// Fields of the dictionary come first, so an expression with the same name as a field is never
// reached.
double TRealTimeItem::GetDoubleDataByName(const std::string& AName) {
    const std::int32_t id = IdOfName(AName);
    if (id >= 0)
        return GetDoubleDataByID(static_cast<std::uint32_t>(id));
    return ExpressionValue(AName, 0);
}

// Returns 0 whenever there is no result: no market type, no valid expression, nesting too deep or
// a failed run. An input that yields 0 this way does not stop the outer expression, which goes on
// with the 0.
double TRealTimeItem::ExpressionValue(const std::string& AName, int ADepth) {
    if (ADepth > kMaxExpressionDepth || FStockType.empty() || !FSchema->Expressions)
        return 0;
    TZrHQExpDictionaryItem* entry = FSchema->Expressions->GetExpItemByMarket(FStockType, AName);
    if (!entry || !entry->FIsValid || !entry->FExp)
        return 0;
    TCHQExp& exp = *entry->FExp;
    // The compiled expression is pooled: take every input first, then set
    // them, since an input may run another expression on the same object.
    std::vector<double> inputs;
    // Variable 0 is not an input, so counting starts at 1 and inputs[0] belongs to variable 1. An
    // input that is no field is evaluated as an expression one level deeper.
    for (std::int32_t v = 1; v < exp.GetVarCount(); ++v) {
        const std::string name = exp.GetVarName(v);
        const std::int32_t id = IdOfName(name);
        inputs.push_back(id >= 0 ? GetDoubleDataByID(static_cast<std::uint32_t>(id))
                                 : ExpressionValue(name, ADepth + 1));
    }
    for (std::size_t i = 0; i < inputs.size(); ++i)
        exp.SetVariable(static_cast<std::int32_t>(i + 1), inputs[i]);
    if (!exp.Exec())
        return 0;
    // The entry belongs to the shared schema, so this holds the result of whichever security was
    // evaluated last.
    entry->FValue = exp.m_dResult;
    return exp.m_dResult;
}

// The pointer leads into the item's own storage; clearing or resetting the item makes it invalid,
// so a caller that keeps the text must copy it.
const std::string* TRealTimeItem::GetStringDataByID(std::uint32_t AID) {
    if (!InRange(AID) || !m_aText[AID])
        return nullptr;
    return &*m_aText[AID];
}

const std::string* TRealTimeItem::GetStringDataByName(const std::string& AName) {
    const std::int32_t id = IdOfName(AName);
    return id >= 0 ? GetStringDataByID(static_cast<std::uint32_t>(id)) : nullptr;
}

// Both marks are needed: a subscribed field has no value until one arrives, and one whose
// subscription was dropped no longer counts.
bool TRealTimeItem::IsNullByID(std::uint32_t AID) {
    if (!InRange(AID))
        return true;
    return (m_aDataFlag[AID] & (kSubscribed | kPresent)) != (kSubscribed | kPresent);
}

// An expression is null as soon as one of the fields it uses is null or has a negative id. A name
// that is neither field nor expression counts as not null.
bool TRealTimeItem::IsNullByName(const std::string& AName) {
    const std::int32_t id = IdOfName(AName);
    if (id >= 0)
        return IsNullByID(static_cast<std::uint32_t>(id));
    if (FStockType.empty() || !FSchema->Expressions)
        return false;
    const TZrHQExpDictionaryItem* entry = FSchema->Expressions->GetExpItemByMarket(FStockType, AName);
    if (!entry)
        return false;
    return std::any_of(entry->m_aDataList.begin(), entry->m_aDataList.end(), [&](std::int32_t AField) {
        return AField < 0 || IsNullByID(static_cast<std::uint32_t>(AField));
    });
}

// Sets no changed mark, so a value written this way does not by itself enter GetUpdateIndexList.
void TRealTimeItem::SetDoubleDataByID(std::uint32_t AID, double AValue) {
    if (!InRange(AID))
        return;
    m_aData[AID] = AValue;
    m_aDataFlag[AID] |= kSubscribed | kPresent;
}

void TRealTimeItem::SetDoubleDataByName(const std::string& AName, double AValue) {
    const std::int32_t id = IdOfName(AName);
    if (id >= 0)
        SetDoubleDataByID(static_cast<std::uint32_t>(id), AValue);
}

void TRealTimeItem::SetStringDataByID(std::uint32_t AID, const std::string& AStr) {
    if (!InRange(AID))
        return;
    m_aText[AID] = AStr;
    m_aDataFlag[AID] |= kSubscribed | kPresent;
}

void TRealTimeItem::SetStringDataByName(const std::string& AName, const std::string& AStr) {
    const std::int32_t id = IdOfName(AName);
    if (id >= 0)
        SetStringDataByID(static_cast<std::uint32_t>(id), AStr);
}

// History is held for the circulations field alone; another id gives an empty list.
std::vector<double> TRealTimeItem::GetDoubleHisData(std::uint32_t AID) {
    if (FSchema->Ids.Circulations >= 0 && AID == static_cast<std::uint32_t>(FSchema->Ids.Circulations))
        return m_aCirculations;
    return {};
}

// The trade date keeps its value and its marks. Subscriptions stay too, so the other fields are
// null only until the next quote brings them. The remembered order book and the circulations are
// not touched.
void TRealTimeItem::ClearAllData() {
    const std::int32_t keep = FSchema->Ids.TradeDate;
    for (std::size_t i = 0; i < m_aData.size(); ++i) {
        if (static_cast<std::int32_t>(i) == keep)
            continue;
        m_aData[i] = 0;
        m_aText[i].reset();
        m_aDataFlag[i] &= static_cast<std::uint8_t>(~kPresent);
    }
}

// Leaves the arrays empty, not just zeroed, so the item has no slots afterwards. The store calls
// this once the item is out of its map.
void TRealTimeItem::Reset() {
    ClearAllData();
    m_aData.clear();
    m_aText.clear();
    m_aDataFlag.clear();
}

// Must run before the new values are written, or old and new book would be equal. A level whose
// price is null keeps the entry remembered earlier.
void TRealTimeItem::RememberOrderBook() {
    const TRealTimeFieldIds& ids = FSchema->Ids;
    const auto remember = [&](std::int32_t APrice1, std::int32_t AVolume1, std::vector<hqcalc::TVolumeInfo>& ALast) {
        if (APrice1 < 0 || AVolume1 < 0)
            return;
        for (std::size_t l = 0; l < ALast.size(); ++l) {
            const auto p = static_cast<std::uint32_t>(APrice1 + l);
            if (!IsNullByID(p))
                ALast[l] = {GetDoubleDataByID(p), GetDoubleDataByID(static_cast<std::uint32_t>(AVolume1 + l))};
        }
    };
    remember(ids.BidPrice1, ids.BidValume1, m_aBidPriceVolumeLast);
    remember(ids.AskPrice1, ids.AskValume1, m_aAskPriceVolumeLast);
}

// Needs the new values in place and the old book remembered. Each level is passed as present or
// not, price and volume, and its difference goes to the id that lies as far from the first
// difference as the level lies from the first price.
void TRealTimeItem::ApplyLevelVolumeDiffs() {
    const TRealTimeFieldIds& ids = FSchema->Ids;
    const auto side = [&](std::int32_t APrice1, std::int32_t AVolume1, std::int32_t ADiff1,
                          const std::vector<hqcalc::TVolumeInfo>& ALast) {
        if (APrice1 < 0 || AVolume1 < 0 || ADiff1 < 0)
            return;
        std::vector<hqcalc::TBookLevel> levels(ALast.size());
        for (std::size_t l = 0; l < levels.size(); ++l) {
            const auto p = static_cast<std::uint32_t>(APrice1 + l);
            levels[l] = {!IsNullByID(p), GetDoubleDataByID(p),
                         GetDoubleDataByID(static_cast<std::uint32_t>(AVolume1 + l))};
        }
        const std::vector<double> diffs = hqcalc::LevelVolumeDiffs(levels, ALast);
        for (std::size_t l = 0; l < diffs.size(); ++l)
            SetDoubleDataByID(static_cast<std::uint32_t>(ADiff1 + l), diffs[l]);
    };
    side(ids.BidPrice1, ids.BidValume1, ids.BidVolumeDiff1, m_aBidPriceVolumeLast);
    side(ids.AskPrice1, ids.AskValume1, ids.AskVolumeDiff1, m_aAskPriceVolumeLast);
}

void TRealTimeItem::SetRealTimeData(const hqcalc::TTavroQuoteData& AQuoteData) {
    // An item without a code takes it from its first quote; after that the quote's code is not
    // compared.
    if (FSecurityID.empty())
        SetSecurityID(AQuoteData.FZelmCode);
    // Runs ahead of the writes, so the callback gets the new values beside arrays that still hold
    // the previous quote, and may alter those arrays.
    if (m_procCalc)
        m_procCalc(AQuoteData.FZelmCode, AQuoteData.FItemArray, AQuoteData.FValueArray, m_aData, m_aDataFlag);
    RememberOrderBook();
    // The changed marks describe one quote only; without this step GetUpdateIndexList would pile
    // up the fields of earlier quotes.
    for (std::uint8_t& flag : m_aDataFlag)
        flag &= static_cast<std::uint8_t>(~kChanged);
    // A value array shorter than its ids gives values to the first ids only.
    const std::size_t n = std::min(AQuoteData.FItemArray.size(), AQuoteData.FValueArray.size());
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t id = AQuoteData.FItemArray[i];
        if (!InRange(id))
            continue;
        const hqcalc::TZrItemValue& value = AQuoteData.FValueArray[i];
        const std::uint32_t type = FSchema->Dictionary.GetTypeByID(id);
        if (type == kTypeDouble) {
            // A text that is no number leaves the stored number as it was.
            if (const std::optional<double> d = NumberOf(value))
                m_aData[id] = *d;
        } else if (type == kTypeString) {
            if (const std::string* s = std::get_if<std::string>(&value))
                m_aText[id] = *s;
        }
        // The marks are set even when the value did not fit the type: a text "abc" for a number
        // holding 12.5 leaves 12.5 and still marks the field changed and present.
        m_aDataFlag[id] |= kSubscribed | kChanged | kPresent;
    }
    ApplyLevelVolumeDiffs();
}

// Takes the first circulations line and ignores later ones. It replaces the old list; with no such
// line the old list stays.
void TRealTimeItem::SetHisData(const hqcalc::TTavroHisData& AHisData) {
    const std::int32_t id = FSchema->Ids.Circulations;
    if (id < 0)
        return;
    for (const hqcalc::TTavroLine& line : AHisData.FLineSet) {
        if (line.FItemID != id)
            continue;
        m_aCirculations.clear();
        // A value that is no number becomes 0 instead of being skipped, so the positions still
        // match those of the line.
        for (const hqcalc::TZrItemValue& v : line.FValueArray)
            m_aCirculations.push_back(NumberOf(v).value_or(0.0));
        return;
    }
}

// The new list replaces the old subscription. With 3 and 5 present and a list of 5 and 7, field 5
// stays readable, 3 becomes null and 7 is null until a quote brings it. Only the marks change; the
// number of field 3 remains in its slot.
void TRealTimeItem::UpdateRealTimeDataItem(const hqcalc::TZrSymbolData& ASymbols) {
    for (std::uint8_t& flag : m_aDataFlag)
        flag &= static_cast<std::uint8_t>(~kSubscribed);
    for (std::int32_t id : ASymbols.FItemArray)
        if (InRange(id))
            m_aDataFlag[id] |= kSubscribed;
    for (std::uint8_t& flag : m_aDataFlag)
        if (!(flag & kSubscribed))
            flag &= static_cast<std::uint8_t>(~kPresent);
}

// Gives the ids in ascending order and adds a final 0 in every case, so the list is never empty:
// changes in 3 and 7 give 3, 7, 0.
hqcalc::TZrItemIDDynArray TRealTimeItem::GetUpdateIndexList() {
    hqcalc::TZrItemIDDynArray ids;
    for (std::size_t i = 0; i < m_aDataFlag.size(); ++i)
        if (m_aDataFlag[i] & kChanged)
            ids.push_back(static_cast<std::int32_t>(i));
    ids.push_back(0);
    return ids;
}

std::int32_t TRealTimeItem::GetTheEndOfIndexID() { return FSchema->Ids.TheEnd; }
std::int32_t TRealTimeItem::GetTheEndOfTavroIndexID() { return FSchema->Ids.TheEndOfTavro; }

// Only id 1 has a special value, worked out from the suspension flag and the trade date. If either
// is null the result is 0.
double TRealTimeItem::GetDoubleSpecialDataByID(std::uint32_t AID) {
    const TRealTimeFieldIds& ids = FSchema->Ids;
    if (AID != 1 || ids.TradeDate < 0 || ids.SuspensionFlag < 0)
        return 0;
    const auto date = static_cast<std::uint32_t>(ids.TradeDate);
    const auto flag = static_cast<std::uint32_t>(ids.SuspensionFlag);
    if (IsNullByID(date) || IsNullByID(flag))
        return 0;
    return hqcalc::SuspensionMinutes(GetDoubleDataByID(flag), GetDoubleDataByID(date));
}

// ---------------------------------------------------------------- store

TGlobalRealTimeData::TGlobalRealTimeData(const TZrHQDictionaryImpl& ADictionary,
                                         const TZrHQExpressionsImpl* AExpressions)
    : FSchema(std::make_shared<const TRealTimeSchema>(ADictionary, AExpressions)) {}

TGlobalRealTimeData::TGlobalRealTimeData(std::shared_ptr<const TZrHQDictionaryImpl> ADictionary,
                                         std::shared_ptr<const TZrHQExpressionsImpl> AExpressions)
    : FSchema(std::make_shared<const TRealTimeSchema>(std::move(ADictionary), std::move(AExpressions))) {}

// Others may still hold references to the items, so these can outlive the store; the mark tells
// them that the item is no longer served.
TGlobalRealTimeData::~TGlobalRealTimeData() {
    for (auto& [code, item] : m_dicRealTimeItem)
        item->SetIsValid(false);
}

// Notes which codes the package carries, in its order and with repeats, and replaces the previous
// list. The values have to be given to the items separately.
void TGlobalRealTimeData::SetTavroData(const hqcalc::TZrTavroData& ATavro) {
    FThread.check();
    m_aUpdatedSecuritys.clear();
    for (const hqcalc::TTavroQuoteData& q : ATavro.FQuoteData)
        m_aUpdatedSecuritys.push_back(platform::text::truncateCp936(q.FZelmCode, hqcalc::kZelmCodeSize));
}

// Remembers the entry found last, so repeated calls for one code skip the upper-casing and the map
// search. It points into the map, which is why adding and removing both drop it. An unknown code
// gives null.
ZrPtr<IRealTimeItem> TGlobalRealTimeData::GetRealTimeItem(const std::string& ASecurityID) {
    FThread.check();
    if (m_lastFound && platform::text::asciiEqualNoCase(m_lastFound->first, ASecurityID))
        return m_lastFound->second;
    const auto it = m_dicRealTimeItem.find(platform::text::asciiUpper(ASecurityID));
    if (it == m_dicRealTimeItem.end())
        return nullptr;
    m_lastFound = &*it;
    return it->second;
}

// Brings the store in line with a full list of subscriptions: items in the list get their new
// fields and the others are removed, so an empty list removes them all.
void TGlobalRealTimeData::UpdateRealTimeDataCode(const hqcalc::TZrSymbolDataDynArray& ASymbols) {
    FThread.check();
    // Collected first, because removing erases from the map and would break the loop that runs
    // over it.
    std::vector<ZrPtr<IRealTimeItem>> gone;
    for (auto& entry : m_dicRealTimeItem) {
        const std::string& key = entry.first;
        const auto it = std::find_if(ASymbols.begin(), ASymbols.end(), [&](const hqcalc::TZrSymbolData& s) {
            return platform::text::asciiUpper(s.FZelmCode) == key;
        });
        if (it != ASymbols.end())
            entry.second->UpdateRealTimeDataItem(*it);
        else
            gone.push_back(entry.second);
    }
    for (const ZrPtr<IRealTimeItem>& item : gone)
        RemoveRealTimeItem(item.get());
}

// The key is the code the item has now, and removal looks it up by the code it has then, so the
// code must not change while the item is in the store. An item already under that code is replaced
// in the map.
void TGlobalRealTimeData::AddRealTimeItem(IRealTimeItem* AItem) {
    FThread.check();
    if (!AItem)
        return;
    AItem->SetHQSecurityManager(FHQSecurityManager.get());
    AItem->SetIsValid(true);
    m_lastFound = nullptr;
    m_dicRealTimeItem[platform::text::asciiUpper(AItem->GetSecurityID())] = AItem;
}

void TGlobalRealTimeData::RemoveRealTimeItem(IRealTimeItem* AItem) {
    FThread.check();
    if (!AItem)
        return;
    // The map may own the last reference; without this one the erase could destroy the item before
    // Reset is called on it.
    ZrPtr<IRealTimeItem> hold(AItem);
    AItem->SetIsValid(false);
    m_lastFound = nullptr;
    m_dicRealTimeItem.erase(platform::text::asciiUpper(AItem->GetSecurityID()));
    AItem->Reset();
}

// Reaches items added from now on; those already in the store keep the manager they were given.
void TGlobalRealTimeData::SetHQSecurityManager(IZrHQSecurityManager* AValue) { FHQSecurityManager = AValue; }

ZrPtr<IZrHQSecurityManager> TGlobalRealTimeData::GetHQSecurityManager() { return FHQSecurityManager; }

// Sorted, so the result does not depend on the order of the map.
std::vector<std::string> TGlobalRealTimeData::GetRealTimeItemList() {
    FThread.check();
    std::vector<std::string> codes;
    for (const auto& [key, item] : m_dicRealTimeItem)
        codes.push_back(key);
    std::sort(codes.begin(), codes.end());
    return codes;
}

// The new item shares the store's schema but has no code and is not in the map until it is passed
// to AddRealTimeItem.
ZrPtr<IRealTimeItem> TGlobalRealTimeData::CreateRealTimeItem() { return zrMake<TRealTimeItem>(FSchema); }

}  // namespace quotedata
