/*
 * Watches quotes for the user's price and change alerts and raises a hint when one matches. The
 * manager loads its items from an XML file, subscribes the enabled codes through an observer, and
 * on each update checks the changed codes against the real-time store. A quote passes from
 * DoDataUpdate to CheckCode to BuildHintMessage, which asks the item about each condition; a match
 * goes to the hint callback first and then to the day log. Edits to items reach the subscription
 * only through Save. The code index and the active list are derived from the items and must follow
 * them.
 */
#include "quotes/addin/alerts/uZrInvestAssist.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdint>
#include <exception>
#include <system_error>
#include <unordered_set>

#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/contracts/ZrExceptions.h"
#include "core/format/ZrFormat.h"
#include "core/functions/uZrFunctions.h"
#include "core/log/AppLogs.h"
#include "core/xml/XmlHelpers.h"
#include "outside/tools/Tools.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"
#include "quotedata/IZrHQSecurityManager.h"
#include "quotedata/uZrGlobalRealTimeData.h"
#include "quotedata/uZrHQQuoteOBServer.h"
#include "quotedata/uZrHQRequestDataImpl.h"
#include "quotedata/uZrHQUtils.h"

namespace quotes::addin::alerts {
namespace fs = std::filesystem;
using core::format::FormatFloat;
using platform::text::asciiEqualNoCase;

namespace {

// Ids of the global real-time store that alerts read.
enum TRealTimeId : std::uint32_t { kQuoteDate = 1, kQuoteTime = 2, kNewPrice = 3, kChangeRatio = 81 };

constexpr const char* kXmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>";
constexpr const char* kCrLf = "\r\n";
// No alert file or day log is read past this size.
constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;

const char* BoolText(bool AValue) { return AValue ? "true" : "false"; }

// Anything else, an empty text included, counts as false rather than as an error.
bool ReadBool(const std::string& AText) {
    const std::string t = platform::text::asciiUpper(AText);
    return t == "TRUE" || t == "YES" || t == "1";
}

// The text of a required child element.
std::string ChildText(const pugi::xml_node& ANode, const char* AName) {
    const pugi::xml_node child = ANode.child(AName);
    // Only a missing element is an error; an empty one passes, so an empty ConditionSet reads as
    // no conditions.
    if (!child)
        throw EInvestAssistFileError(std::string("element ") + AName + " missing");
    return core::GetXMLDOMNodeText(child);
}

// A level or change that is already in percent, shown once as such ("3.00%").
std::string PercentText(double AValue) { return FormatFloat("#0.00", AValue) + "%"; }

// 93005 gives 9, 930 % 100 = 30 and 5, shown as 09:30:05; the lambda supplies the leading zeros.
std::string TimeText(std::int32_t AHHMMSS) {
    const auto two = [](std::int32_t v) {
        return std::string{static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10)};
    };
    return two(AHHMMSS / 10000) + ":" + two(AHHMMSS / 100 % 100) + ":" + two(AHHMMSS % 100);
}

// Logging never throws out of the alert paths (a destructor among them).
void Log(const std::string& AText) noexcept {
    try {
        AppLog::AppLine(AText);
    } catch (...) {
        // The log itself failed: nowhere left to report.
    }
}

// The server's time of day as hhmmss.
std::int32_t TimeOfDay(TDateTime ADateTime) {
    int h = 0, n = 0, s = 0, ms = 0;
    core::format::DecodeTime(ADateTime, h, n, s, ms);
    // 09:59:00 becomes 95900, the form in which quote times arrive, so that the two can be
    // compared with the same bounds.
    return h * 10000 + n * 100 + s;
}

}  // namespace

// --- TZrAssistBase -----------------------------------------------------------

void TZrAssistBase::SetConditions(TZrHintConditionSet AConditions, const TZrConditionValueArray& AValues) {
    FConditionSet = AConditions;
    // Relies on the conditions being numbered without gaps from hcHigh to hcSwingDown, as they
    // also index the values.
    for (int c = hcHigh; c <= hcSwingDown; ++c) {
        const auto cond = static_cast<TZrHintCondition>(c);
        // An unchanged level keeps its state, so setting the same conditions again does not re-arm
        // an alert that has fired. Levels outside the new set are kept too.
        if (!InSet(AConditions, cond) || FConditionValues[c] == AValues[c])
            continue;
        FConditionValues[c] = AValues[c];
        // One new level clears the fired flag of the whole item but only its own satisfied bit.
        // With high 10 and low 8 both satisfied, moving high to 10.5 lets only high match again on
        // a once-a-day item.
        FIsFired = false;
        FConditionHasSatisfied &= static_cast<TZrHintConditionSet>(~ConditionBit(cond));
    }
}

// Not a plain query: a match is recorded, and on a once-a-day item the same condition then fails
// until its level changes. Call it only when a true result will be used.
bool TZrAssistBase::IsConditionMatched(TZrHintCondition ACondition, TZrOperator AOp, double AValue) {
    if (!FEnabled || !InSet(FConditionSet, ACondition) || (FFireOnce && InSet(FConditionHasSatisfied, ACondition)))
        return false;
    const double level = FConditionValues[ACondition];
    if (level == 0)
        return false;
    bool matched = false;
    switch (AOp) {
        case opGT:
            // The margin keeps rounding noise at the level from counting: with level 10, 10.00005
            // does not match and 10.0002 does.
            matched = AValue - level > 0.0001;
            break;
        case opLT:
            matched = AValue - level < -0.0001;
            break;
        case opGE:
            matched = AValue >= level;
            break;
        case opLE:
            matched = AValue <= level;
            break;
        case opEQ:
            matched = AValue == level;
            break;
    }
    if (matched)
        FConditionHasSatisfied |= ConditionBit(ACondition);
    return matched;
}

// Fills the fields as it reads, so after an exception the item is half filled and must be dropped,
// as ParseXML does. Standard exceptions from the readers leave as EInvestAssistFileError.
void TZrAssistBase::SetAttributes(const pugi::xml_node& ANode) {
    try {
        FZelmCode = ChildText(ANode, "ZelmCode");
        FEnabled = ReadBool(ChildText(ANode, "Enabled"));
        FTradeDate = core::TZrFunctions::GetDateTimeFromStr(platform::text::asciiUpper(ChildText(ANode, "TradeDate")),
                                                            "yyyy-mm-dd", "hh:nn:ss");
        const std::int32_t mode = quotedata::StrToInt(ChildText(ANode, "FireMode"));
        if (mode < fmDummy || mode > fmMarketClose)
            throw EInvestAssistFileError("FireMode " + std::to_string(mode) + " out of range");
        FFireMode = static_cast<TZrFireMode>(mode);
        FFireOnce = ReadBool(ChildText(ANode, "FireOnce"));
        FIsPopup = ReadBool(ChildText(ANode, "Popup"));
        FIsBeep = ReadBool(ChildText(ANode, "Beep"));
        TZrHintConditionSet set = 0;
        // Each character names one condition: 03 sets hcHigh and hcSwingDown. A repeated digit
        // changes nothing; a blank or a separator is an error.
        for (char c : ChildText(ANode, "ConditionSet")) {
            if (c < '0' || c > '0' + hcSwingDown)
                throw EInvestAssistFileError(std::string("ConditionSet digit '") + c + "'");
            set |= ConditionBit(static_cast<TZrHintCondition>(c - '0'));
        }
        FConditionSet = set;
        const std::string values = ChildText(ANode, "ConditionValues");
        std::vector<std::string> parts;
        std::size_t start = 0;
        // Splits at each semicolon and keeps empty parts: 1;2;3 gives three parts and is refused
        // below, 1;2;3;4;junk gives five, of which the first four are read.
        for (;;) {
            const std::size_t end = values.find(';', start);
            parts.push_back(values.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        if (parts.size() < 4)
            throw EInvestAssistFileError("ConditionValues '" + values + "' holds fewer than four values");
        for (int i = 0; i < 4; ++i)
            FConditionValues[i] = quotedata::StrToFloat(parts[static_cast<std::size_t>(i)]);
    } catch (const EInvestAssistFileError&) {
        throw;
    } catch (const std::exception& e) {
        throw EInvestAssistFileError(e.what());
    }
}

// Counterpart of SetAttributes: each element read there has to be written here under the same
// name, or the file will be refused at the next start.
std::string TZrAssistBase::ToXML() const {
    std::string set;
    for (int c = hcHigh; c <= hcSwingDown; ++c)
        if (InSet(FConditionSet, static_cast<TZrHintCondition>(c)))
            set += static_cast<char>('0' + c);
    std::string values;
    for (int i = 0; i < 4; ++i)
        values += (i ? ";" : "") + core::format::FloatToStr(FConditionValues[i]);
    std::string x = "<AssistItem type=\"" + ClassName() + "\">";
    // The code is the one free text; the rest is made of numbers, dates and fixed words.
    x += "<ZelmCode>" + core::XmlEscapeText(FZelmCode) + "</ZelmCode>";
    x += std::string("<Enabled>") + BoolText(FEnabled) + "</Enabled>";
    x += "<TradeDate>" + core::format::FormatDateTime("yyyy-mm-dd hh:nn:ss", FTradeDate) + "</TradeDate>";
    x += "<FireMode>" + std::to_string(static_cast<int>(FFireMode)) + "</FireMode>";
    x += std::string("<FireOnce>") + BoolText(FFireOnce) + "</FireOnce>";
    x += std::string("<Popup>") + BoolText(FIsPopup) + "</Popup>";
    x += std::string("<Beep>") + BoolText(FIsBeep) + "</Beep>";
    x += "<ConditionSet>" + set + "</ConditionSet>";
    x += "<ConditionValues>" + values + "</ConditionValues>";
    return x + "</AssistItem>";
}

// --- TZrAssistCollection -----------------------------------------------------

TZrAssistBase* TZrAssistCollection::Add(const std::string& AZelmCode) {
    // Items are held by pointer, so the address returned stays good while the list grows, until
    // that item is deleted.
    FItems.push_back(std::make_unique<TZrAssistBase>(AZelmCode));
    return FItems.back().get();
}

void TZrAssistCollection::Delete(std::int32_t AIndex) {
    if (AIndex >= 0 && AIndex < Count())
        FItems.erase(FItems.begin() + AIndex);
}

TZrAssistBase* TZrAssistCollection::Items(std::int32_t AIndex) const {
    return AIndex >= 0 && AIndex < Count() ? FItems[static_cast<std::size_t>(AIndex)].get() : nullptr;
}

std::string TZrAssistCollection::ToXML() const {
    std::string x = std::string(kXmlHead) + "<InvestAssist>";
    for (const auto& item : FItems)
        x += item->ToXML();
    return x + "</InvestAssist>";
}

std::vector<std::unique_ptr<TZrAssistBase>> TZrAssistCollection::ParseXML(std::string_view AText) {
    pugi::xml_document doc;
    std::string error;
    if (!core::loadXmlText(doc, AText, &error))
        throw EInvestAssistFileError(error);
    const pugi::xml_node root = doc.child("InvestAssist");
    if (!root)
        throw EInvestAssistFileError("element InvestAssist missing");
    std::vector<std::unique_ptr<TZrAssistBase>> read;
    for (const pugi::xml_node& node : root.children()) {
        if (node.type() != pugi::node_element)
            continue;
        auto item = std::make_unique<TZrAssistBase>(std::string());
        // One bad item throws and discards those already read, so a file is taken whole or not at
        // all.
        item->SetAttributes(node);
        read.push_back(std::move(item));
    }
    return read;
}

// --- the check ---------------------------------------------------------------

std::string BuildHintMessage(TZrAssistBase& AItem, double APrice, double AChange, std::int32_t ATime) {
    // No condition is asked at a price of 0, so none is marked as satisfied.
    if (APrice == 0)
        return {};
    const auto& level = AItem.FConditionValues;
    std::string lines;
    if (AItem.IsConditionMatched(hcHigh, opGT, APrice))
        lines += "满足条件：价格高于 " + FormatFloat("#0.000", level[hcHigh]) + kCrLf;
    if (AItem.IsConditionMatched(hcLow, opLT, APrice))
        lines += "满足条件：价格低于 " + FormatFloat("#0.000", level[hcLow]) + kCrLf;
    if (AItem.IsConditionMatched(hcSwingUp, opGT, AChange))
        lines += "满足条件：涨幅超过 " + PercentText(level[hcSwingUp]) + kCrLf;
    if (AChange < 0 && AItem.IsConditionMatched(hcSwingDown, opGT, -AChange))
        lines += "满足条件：跌幅超过 " + PercentText(level[hcSwingDown]) + kCrLf;
    if (lines.empty())
        return {};
    return TimeText(ATime) + kCrLf + FormatFloat("#0.000", APrice) + "  " + PercentText(AChange) + kCrLf + lines;
}

bool IsInWatchedHours(std::int32_t AHQTypeID, std::int32_t ATime, std::int32_t AServerTime) {
    switch (AHQTypeID) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 5:
        case 6:
        case 9:
        case 10:
        case 11:
        case 12:
        case 18:
        case 19:
        case 20:
        case 21:
        case 24:
        case 25:
        case 31:
        case 32:
        case 33:
        case 34:
        case 35:
        case 36:
            return ATime > 93000 && ATime < 150000;
        case 23:
        case 29:
        case 30:
            // The server's clock must have passed 10:00 as well: a quote stamped 100500 is held
            // back while the server shows 95900.
            return AServerTime > 100000 && ATime > 100000 && ATime < 160000;
        default:
            return true;
    }
}

// --- TZrInvestAssistManager --------------------------------------------------

TZrInvestAssistManager::TZrInvestAssistManager(IZrContext* AContext) : FContext(AContext) {
    // Without a context or cache the services stay null; RequestData and DoDataUpdate then return
    // at once, and the items can still be edited and saved.
    if (ZrPtr<IZrCache> cache = FContext ? FContext->GetCache() : nullptr) {
        m_HQRequestData = zrCacheGet<quotedata::TZrHQRequestDataImpl>(cache.get(), "HQRequestData");
        FGRealTimeData = zrCacheGet<quotedata::IGlobalRealTimeData>(cache.get(), "IGlobalRealTimeData");
        FSecurityManager = zrCacheGet<quotedata::IZrHQSecurityManager>(cache.get(), "IZrHQSecurityManager");
    }
    FHqObServer = zrMake<quotedata::TZrHQQuoteOBServer>();
    FHqObServer->SetNeedRanking(false);
    // The lambda holds a bare this, so the destructor has to clear it.
    FHqObServer->OnDataUpdate = [this] { DoDataUpdate(); };
    FFileName =
        fs::path(tools::GetUserPath(FContext ? FContext->GetUserID() : std::string())) / "investassist" / "ia.xml";
    try {
        Load();
    } catch (const std::exception& e) {
        // The user's alerts stay on disk for him to mend; we start empty.
        FInvestAssists.Clear();
        FCodeIndexDirty = true;
        // The rename has to happen here, as the destructor writes the now empty list to FFileName
        // and would replace the user's file.
        PutFileAside(e.what());
    }
    // Needed when Load returned early or failed. Nothing is subscribed yet; that takes Save or
    // RequestData.
    RebuildActiveList();
}

TZrInvestAssistManager::~TZrInvestAssistManager() {
    try {
        SaveToFile();
    } catch (const std::exception& e) {
        Log("到价提示文件保存失败：" + std::string(e.what()));
    }
    // Unbound first, so nothing the quote layer still delivers reaches us.
    FHqObServer->OnDataUpdate = nullptr;
    if (m_HQRequestData)
        m_HQRequestData->TerminateSectorRequest(FHqObServer.get());
}

// The object's address: distinct among living managers, but not a lasting name from run to run.
std::string TZrInvestAssistManager::GetName() { return std::to_string(reinterpret_cast<std::uintptr_t>(this)); }

void TZrInvestAssistManager::RequestData() {
    FThread.check();
    if (!m_HQRequestData)
        return;
    // Built from the active list, not from the items, so a code added or enabled since the last
    // rebuild is not in it.
    TZrSymbolDataDynArray list;
    list.reserve(FActiveZelmCodeList.size());
    for (const std::string& code : FActiveZelmCodeList)
        list.push_back({code, {kNewPrice, kChangeRatio, kQuoteTime, kQuoteDate}});
    m_HQRequestData->Request_SectorData(FHqObServer.get(), list);
}

void TZrInvestAssistManager::Load() {
    std::error_code ec;
    if (!fs::exists(FFileName, ec))
        return;
    const std::optional<std::string> bytes = platform::file::readFile(FFileName, kMaxFileBytes);
    if (!bytes)
        throw EInvestAssistFileError("the file cannot be read");
    std::vector<std::unique_ptr<TZrAssistBase>> read = TZrAssistCollection::ParseXML(*bytes);
    const TDateTime now = FContext ? FContext->GetServerDateTime() : 0;
    FCodeIndexDirty = true;
    for (auto& item : read) {
        TZrAssistBase* added = FInvestAssists.Add(item->FZelmCode);
        *added = *item;
        // The whole part of a TDateTime is its day: an alert at 09:31 and a server time of 10:30
        // on one date have the same floor. This carries once a day over a restart, as the flag
        // itself is not saved.
        if (added->FFireOnce && std::floor(added->FTradeDate) == std::floor(now))
            added->FIsFired = true;
    }
    RebuildActiveList();
}

void TZrInvestAssistManager::Save() {
    FThread.check();
    try {
        SaveToFile();
    } catch (const std::exception& e) {
        // A failed write does not stop the alerts: the list and subscription below still follow
        // the edits.
        Log("到价提示文件保存失败：" + std::string(e.what()));
    }
    RebuildActiveList();
    RequestData();
}

void TZrInvestAssistManager::SaveToFile() {
    fs::create_directories(FFileName.parent_path());
    std::error_code ec;
    if (fs::exists(FFileName, ec))
        fs::permissions(FFileName, fs::perms::owner_write, fs::perm_options::add, ec);
    platform::file::writeFileAtomic(FFileName, {FInvestAssists.ToXML()});
}

void TZrInvestAssistManager::Delete(std::int32_t AIndex) {
    // The index holds bare pointers, so it must be rebuilt before it is used again. The active
    // list keeps the code until Save; CheckCode copes with a code that has no item.
    FCodeIndexDirty = true;
    FInvestAssists.Delete(AIndex);
}

void TZrInvestAssistManager::DeleteByCode(const std::string& AZelmCode) {
    for (std::int32_t i = 0; i < FInvestAssists.Count(); ++i)
        if (asciiEqualNoCase(FInvestAssists.Items(i)->FZelmCode, AZelmCode)) {
            // Only the first item with the code goes, the same one GetHintByCode finds.
            Delete(i);
            return;
        }
}

TZrAssistBase* TZrInvestAssistManager::GetHintByCode(const std::string& AZelmCode) {
    const auto& index = CodeIndex();
    const auto it = index.find(platform::text::asciiUpper(AZelmCode));
    return it == index.end() ? nullptr : it->second;
}

TZrAssistBase* TZrInvestAssistManager::AddHint(const std::string& AZelmCode) {
    FCodeIndexDirty = true;
    return FInvestAssists.Add(AZelmCode);
}

const std::unordered_map<std::string, TZrAssistBase*>& TZrInvestAssistManager::CodeIndex() {
    if (FCodeIndexDirty) {
        FCodeIndex.clear();
        for (std::int32_t i = 0; i < FInvestAssists.Count(); ++i) {
            TZrAssistBase* item = FInvestAssists.Items(i);
            // emplace leaves an existing key alone, so of two items with one code the first in the
            // list is found.
            FCodeIndex.emplace(platform::text::asciiUpper(item->FZelmCode), item);
        }
        FCodeIndexDirty = false;
    }
    return FCodeIndex;
}

void TZrInvestAssistManager::RebuildActiveList() {
    FActiveZelmCodeList.clear();
    std::unordered_set<std::string> seen;
    for (std::int32_t i = 0; i < FInvestAssists.Count(); ++i) {
        const TZrAssistBase* item = FInvestAssists.Items(i);
        // The enabled test comes first, so a disabled item does not use up its code for an enabled
        // one after it.
        if (item->FEnabled && seen.insert(platform::text::asciiUpper(item->FZelmCode)).second)
            FActiveZelmCodeList.push_back(item->FZelmCode);
    }
}

void TZrInvestAssistManager::DoDataUpdate() {
    FThread.check();
    if (!FGRealTimeData)
        return;
    // An exception must not run into the quote layer that called us; it is logged and ends this
    // round.
    try {
        const TDateTime now = FContext ? FContext->GetServerDateTime() : 0;
        for (const std::string& code : FGRealTimeData->GetUpdateSecurityList())
            CheckCode(code, now);
    } catch (const std::exception& e) {
        Log("到价提示检查失败：" + std::string(e.what()));
    }
}

void TZrInvestAssistManager::CheckCode(const std::string& ACode, TDateTime AServerNow) {
    TZrAssistBase* item = GetHintByCode(ACode);
    if (!item || !item->FEnabled || (item->FFireOnce && item->FIsFired))
        return;
    ZrPtr<quotedata::IRealTimeItem> rt = FGRealTimeData->GetRealTimeItem(ACode);
    if (!rt)
        return;
    bool priceMoved = false;
    for (std::int32_t id : rt->GetUpdateIndexList())
        priceMoved = priceMoved || id == kNewPrice || id == kChangeRatio;
    if (!priceMoved)
        return;
    // All four values are used below, and one of them may not have arrived yet.
    for (std::uint32_t id : {kNewPrice, kChangeRatio, kQuoteTime, kQuoteDate})
        if (rt->IsNullByID(id))
            return;
    const double price = rt->GetDoubleDataByID(kNewPrice);
    // The change arrives in percent, as the boards show it ("1.37" for
    // 1.37 %), and the levels are percentages too.
    const double change = rt->GetDoubleDataByID(kChangeRatio);
    const double timeValue = rt->GetDoubleDataByID(kQuoteTime);
    const double dateValue = rt->GetDoubleDataByID(kQuoteDate);
    // Written as a negated range so that NaN is refused too, before the cast, which is undefined
    // for values an int cannot hold.
    if (!(timeValue >= 0 && timeValue < 240000) || !std::isfinite(dateValue))
        return;
    const auto time = static_cast<std::int32_t>(timeValue);
    // The type map may have entered the cache after this manager was made, so the lookup is
    // repeated until it succeeds.
    if (!FSecurityManager && FContext)
        if (ZrPtr<IZrCache> cache = FContext->GetCache())
            FSecurityManager = zrCacheGet<quotedata::IZrHQSecurityManager>(cache.get(), "IZrHQSecurityManager");
    if (FSecurityManager)
        if (ZrPtr<quotedata::IZrHQSecurityInfo> info = FSecurityManager->GetSecurityInfo(ACode))
            if (!IsInWatchedHours(info->GetHQTypeID(), time, TimeOfDay(AServerNow)))
                return;
    // A quote whose date or time does not exist is not checked.
    TDateTime moment = 0;
    try {
        // A date outside the accepted span becomes 1 January 1900. 20261217 splits into 2026, 12
        // and 17; a time of 26100 has minute 61 and makes EncodeTime throw.
        std::int32_t date =
            dateValue >= 18491231 && dateValue <= 21991231 ? static_cast<std::int32_t>(dateValue) : 19000101;
        moment = core::format::EncodeDate(date / 10000, date / 100 % 100, date % 100) +
                 core::format::EncodeTime(time / 10000, time / 100 % 100, time % 100, 0);
    } catch (const std::exception&) {
        return;
    }
    // Only a quote later than the last alert counts, so a second quote with the same time is
    // silent. A quote that matched nothing does not move FTradeDate.
    if (moment <= item->FTradeDate)
        return;
    // Left until the other tests have passed, because it marks conditions as satisfied.
    const std::string msg = BuildHintMessage(*item, price, change, time);
    if (msg.empty())
        return;
    // item is used again after the call, so the handler must not delete it.
    if (FOnHint)
        FOnHint(item->FZelmCode, msg);
    // The hint is already out, so a log that cannot be written costs only the entry.
    try {
        AppendDayLog(AServerNow, TimeText(time), item->FZelmCode, msg);
    } catch (const std::exception& e) {
        Log("到价提示日志写入失败：" + std::string(e.what()));
    }
    if (item->FFireOnce)
        item->FIsFired = true;
    item->FTradeDate = moment;
}

fs::path TZrInvestAssistManager::DayLogFileName(TDateTime AServerDate) {
    return fs::path(tools::GetTmpPath()) / (core::format::FormatDateTime("yyyy-mm-dd", AServerDate) + ".tmp");
}

void TZrInvestAssistManager::AppendDayLog(TDateTime AServerNow, const std::string& ATime, const std::string& ACode,
                                          const std::string& AMsg) {
    const fs::path file = DayLogFileName(AServerNow);
    fs::create_directories(file.parent_path());
    std::string text = std::string(kXmlHead) + "<events></events>";
    std::error_code ec;
    if (fs::exists(file, ec)) {
        const std::optional<std::string> bytes = platform::file::readFile(file, kMaxFileBytes);
        if (!bytes)
            throw EReadError(file.string() + " cannot be read");
        text = *bytes;
    }
    pugi::xml_document doc;
    std::string error;
    // A log that does not read is left as it is rather than started afresh.
    if (!core::loadXmlText(doc, text, &error))
        throw EReadError(error);
    pugi::xml_node events = doc.child("events");
    if (!events)
        throw EReadError(file.string() + ": element events missing");
    pugi::xml_node event = events.append_child("event");
    event.append_child("time").text().set(ATime.c_str());
    event.append_child("symbol").text().set(ACode.c_str());
    event.append_child("desc").text().set(AMsg.c_str());
    std::string out;
    struct Writer final : pugi::xml_writer {
        std::string* s;
        void write(const void* data, std::size_t size) override { s->append(static_cast<const char*>(data), size); }
    } writer;
    writer.s = &out;
    // Only the root element is printed, as kXmlHead is written in front of it.
    doc.document_element().print(writer, "", pugi::format_raw);
    platform::file::writeFileAtomic(file, {kXmlHead, out});
}

void TZrInvestAssistManager::PutFileAside(const std::string& AReason) {
    std::error_code ec;
    fs::path aside = FFileName;
    aside += ".bad";
    // Looks for a free name, .bad, .bad1, .bad2 and so on, so that a file put aside earlier is not
    // overwritten.
    for (int n = 1; fs::exists(aside, ec); ++n) {
        aside = FFileName;
        aside += ".bad" + std::to_string(n);
    }
    fs::rename(FFileName, aside, ec);
    Log("到价提示文件无法读取（" + AReason + "），" +
        (ec ? "改名失败：" + ec.message() : "已改名为 " + aside.filename().string()));
}

}  // namespace quotes::addin::alerts
