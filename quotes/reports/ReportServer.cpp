/*
 * Turns a stock code and a column definition into the text and colour of one grid cell, and
 * creates data servers by class name. A fill resolves the column's display format for the code's
 * quote type, tries the special columns, and otherwise reads a raw value through virtual getters
 * that subclasses override and formats it by data type. Quote types and formats are cached per
 * server, and a short-lived memo carries the format through one fill. The registry maps names to
 * factories and gives a new server its services before handing it out.
 */
#include "quotes/reports/ReportServer.h"

#include "core/contracts/ISession.h"
#include "core/format/ZrFormat.h"
#include "core/log/AppLogs.h"
#include "hqcalc/QuoteValues.h"
#include "platform/text/Text.h"
#include "quotedata/IZrHQSecurityManager.h"
#include "quotedata/uZrHQFormatUtils.h"
#include "widgets/report/UGPReport.h"

#include <cmath>
#include <exception>
#include <utility>

namespace quotes::reports {

using platform::text::asciiUpper;

// Hands out a mutable reference, but servers copy the set in InitInstance, so a later change here
// does not reach a server that already exists.
TReportServices& ReportServices() {
    static TReportServices services;
    return services;
}

TZrDynamicReportServerBase::~TZrDynamicReportServerBase() = default;

void TZrDynamicReportServerBase::InitInstance(const TReportServices& AServices) {
    FServices = AServices;
    // Points into m_typeOfCode, so it must be null once that map is cleared.
    m_lastType = nullptr;
    m_typeOfCode.clear();
}

std::pair<std::int32_t, std::string> TZrDynamicReportServerBase::QuoteTypeOf(const std::string& AStockCode) {
    if (!FServices.HQSecurityManager)
        return {0, {}};
    // A row's cells ask for their code's type one after another, and each
    // subscription of the visible rows asks for all of theirs; a code's type
    // does not change, so it is found once (a code not yet known is asked
    // again).
    if (m_lastType && m_lastType->first == AStockCode)
        return m_lastType->second;
    auto it = m_typeOfCode.find(AStockCode);
    if (it == m_typeOfCode.end()) {
        ZrPtr<quotedata::IZrHQSecurityInfo> info = FServices.HQSecurityManager->GetSecurityInfo(AStockCode);
        // An unknown code returns before the emplace, so the fallback type 0 is not cached for it.
        if (!info)
            return {0, {}};
        it = m_typeOfCode.emplace(AStockCode, std::make_pair(info->GetHQTypeID(), info->GetHQType())).first;
    }
    // The address stays valid while the map grows, because an unordered_map does not move its
    // elements on a rehash. Erasing or clearing entries would leave it dangling.
    m_lastType = &*it;
    return it->second;
}

// Public way into the protected virtual step, so an override of PrepareItemFormat also decides
// what outside callers get.
TCellFormat TZrDynamicReportServerBase::CellFormat(const std::string& AStockCode, const std::string& AFormatName) {
    return PrepareItemFormat(AStockCode, AFormatName);
}

// Answers from the cheapest source first: the memo of the running fill, then m_formats, then the
// format service. The item pointer is borrowed from that service and stays in the cache, so the
// items must live as long as the server uses them.
TCellFormat TZrDynamicReportServerBase::PrepareItemFormat(const std::string& AStockCode,
                                                          const std::string& AFormatName) {
    if (AFormatName.empty())
        return {TCellFormat::fsNone, nullptr};
    if (FFormatMemo && *FFormatMemo->Name == AFormatName && *FFormatMemo->Code == AStockCode)
        return FFormatMemo->Format;
    try {
        const std::int32_t type = QuoteTypeOf(AStockCode).first;
        // The string_view key works through the map's transparent comparison and spares a string
        // copy on a hit. Names differing only in case share one entry.
        auto it = m_formats.find(std::pair<std::int32_t, std::string_view>(type, AFormatName));
        if (it != m_formats.end())
            return it->second;
        TCellFormat f{TCellFormat::fsNone, nullptr};
        if (FServices.Formats)
            if (const quotedata::TZrHQFormatItem* item = FServices.Formats->GetDataFormatObjByName(type, AFormatName))
                f = {TCellFormat::fsItem, item};
        // Without the format service nothing is remembered, so a later fill tries again.
        if (FServices.Formats)
            m_formats.emplace(std::make_pair(type, AFormatName), f);
        return f;
    } catch (const std::exception&) {
        // The default result is fsUnresolved and is not cached, so the next call tries again.
        // Callers test for fsItem and therefore treat it like a missing format.
        return {};
    }
}

bool ShowsRowPlace(const TZrReportFieldInfo& AFieldInfo) {
    return platform::text::asciiEqualNoCase(AFieldInfo.Name, "SERIALID");
}

// Resolves the format once, publishes it as the memo and then fills. A special column gets its
// text from DealSpecialField and its colour here, while FillFieldValue sets both itself.
void TZrDynamicReportServerBase::FillItemData(const std::string& AStockCode, int ARowIndex,
                                              const TZrReportFieldInfo& AFieldInfo, ::widgets::tagGridItem& AItem) {
    const TCellFormat format = PrepareItemFormat(AStockCode, AFieldInfo.Format);
    // The memo holds the addresses of the arguments and lives on this stack frame, so FFormatMemo
    // must not outlast the call.
    const TFormatMemo memo{&AStockCode, &AFieldInfo.Format, format};
    // Puts the previous memo back on every way out, including an exception. Keeping the outer one,
    // not null, lets a fill nested in another return to the right memo.
    struct TRestore {
        const TFormatMemo*& Slot;
        const TFormatMemo* Outer;
        ~TRestore() { Slot = Outer; }
    } const restore{FFormatMemo, std::exchange(FFormatMemo, &memo)};
    if (!DealSpecialField(AStockCode, ARowIndex, AFieldInfo, AItem))
        FillFieldValue(AStockCode, ARowIndex, AFieldInfo, AItem);
    else if (format.State == TCellFormat::fsItem)
        AItem.crText = format.Item->GetColor(0, 0, true);
}

// Returning true means the column is handled, even when the service or security is missing and the
// text ends up empty; FillFieldValue is then skipped.
bool TZrDynamicReportServerBase::DealSpecialField(const std::string& AStockCode, int ARowIndex,
                                                  const TZrReportFieldInfo& AFieldInfo, ::widgets::tagGridItem& AItem) {
    if (ShowsRowPlace(AFieldInfo)) {
        // The index is printed as given, with no offset: 1 shows "1", so the caller decides where
        // counting starts.
        AItem.strText = AItem.strData = std::to_string(ARowIndex);
        return true;
    }
    // Asked for each local cell of every row: names compare without a copy.
    const auto is = [&](std::string_view AName) { return platform::text::asciiEqualNoCase(AFieldInfo.Name, AName); };
    // Called only inside the branches that need it, so other columns cost no security lookup.
    auto security = [&]() -> ZrPtr<IZrSecurity> {
        return FServices.SecurityByCode ? FServices.SecurityByCode(AStockCode) : nullptr;
    };
    if (is("STOCKCODE")) {
        ZrPtr<IZrSecurity> sec = security();
        AItem.strText = sec ? sec->GetStockCode() : std::string();
        // The data keeps the code the row was asked with, while the text is the security's own
        // form of it.
        AItem.strData = AStockCode;
        return true;
    }
    if (is("STOCKNAME")) {
        ZrPtr<IZrSecurity> sec = security();
        AItem.strText = AItem.strData = sec ? sec->GetStockName() : std::string();
        return true;
    }
    if (is("ENGLISHNAME")) {
        std::optional<std::string> en;
        if (FServices.EnglishName)
            en = FServices.EnglishName(asciiUpper(AStockCode));
        AItem.strText = AItem.strData = en.value_or(std::string());
        return true;
    }
    return false;
}

bool TZrDynamicReportServerBase::FillFieldValue(const std::string& AStockCode, int,
                                                const TZrReportFieldInfo& AFieldInfo, ::widgets::tagGridItem& AItem) {
    // Taken from the column and the cell's style before filling; it does not tell whether a value
    // was written.
    const bool result = !AFieldInfo.IsLocal && AItem.dwTextStyle == 0;
    const TCellFormat format = PrepareItemFormat(AStockCode, AFieldInfo.Format);
    if (format.State != TCellFormat::fsItem)
        return result;
    switch (AFieldInfo.DataType) {
        case quotedata::reports::rpSingle:
            FillNumberValue(AStockCode, AFieldInfo, AItem);
            break;
        case quotedata::reports::rpString:
            FillStringValue(AStockCode, AFieldInfo, AItem);
            break;
        case quotedata::reports::rpDatetime:
            FillDateValue(AStockCode, AFieldInfo, AItem);
            break;
    }
    return result;
}

// Only non-local number columns with a resolved format can rank. The raw value is returned before
// any Checknull test, so a zero that the cell shows as "-" still ranks as 0.
std::optional<double> TZrDynamicReportServerBase::RankValue(const std::string& AStockCode,
                                                            const TZrReportFieldInfo& AFieldInfo) {
    if (AFieldInfo.IsLocal || AFieldInfo.DataType != quotedata::reports::rpSingle || AStockCode.empty() ||
        PrepareItemFormat(AStockCode, AFieldInfo.Format).State != TCellFormat::fsItem)
        return std::nullopt;
    try {
        double value = 0;
        if (GetNumberValue(AStockCode, AFieldInfo.Format, value, AFieldInfo))
            return value;
    } catch (const std::exception&) {
        // A value that cannot be read ranks nowhere.
    }
    return std::nullopt;
}

// An empty cell going to "10.50" is not marked, and "10.50" going to "10.51" sets wParam to 2. An
// equal text leaves wParam as it is; the mark is not cleared here.
void TZrDynamicReportServerBase::StoreText(::widgets::tagGridItem& AItem, const std::string& AText) {
    if (!AItem.strText.empty() && AItem.strText != AText)
        AItem.wParam = 2;
    AItem.strText = AText;
}

void TZrDynamicReportServerBase::FillNumberValue(const std::string& AStockCode, const TZrReportFieldInfo& AFieldInfo,
                                                 ::widgets::tagGridItem& AItem) {
    const TCellFormat format = PrepareItemFormat(AStockCode, AFieldInfo.Format);
    if (format.State != TCellFormat::fsItem)
        return;
    const quotedata::TZrHQFormatItem& item = *format.Item;
    try {
        double value = 0;
        if (!GetNumberValue(AStockCode, AFieldInfo.Format, value, AFieldInfo))
            return;
        if (AFieldInfo.Checknull && value == 0) {
            // The placeholder bypasses StoreText, so changing to "-" sets no mark.
            AItem.strText = "-";
            AItem.crText = item.GetColor(0, 0, true);
            return;
        }
        const std::string text = item.CalcAndFormat(value);
        // Starts from the present colour, which therefore stays when the comparison value cannot
        // be read. Text and colour are both worked out before either is stored, so an exception in
        // between leaves the cell unchanged.
        std::uint32_t colour = AItem.crText;
        const std::string& compare = item.GetCompareString();
        if (compare.empty()) {
            colour = item.GetColor(0, 0, true);
        } else {
            double cmp = 0;
            if (GetNumberValue(AStockCode, compare, cmp, AFieldInfo))
                colour = item.GetColor(value, cmp, false);
        }
        StoreText(AItem, text);
        AItem.crText = colour;
    } catch (const std::exception&) {
        // One cell's bad format stays with that cell.
    }
}

// The format item only permits the fill and supplies the colour; the text itself is shown
// unformatted.
void TZrDynamicReportServerBase::FillStringValue(const std::string& AStockCode, const TZrReportFieldInfo& AFieldInfo,
                                                 ::widgets::tagGridItem& AItem) {
    const TCellFormat format = PrepareItemFormat(AStockCode, AFieldInfo.Format);
    if (format.State != TCellFormat::fsItem)
        return;
    std::string text;
    if (!GetStringValue(AStockCode, AFieldInfo.Format, text, AFieldInfo))
        return;
    if (AFieldInfo.Checknull && text.empty())
        AItem.strText = "-";
    else
        StoreText(AItem, text);
    AItem.crText = format.Item->GetColor(0, 0, true);
}

// Here the item's compare string names a second number field holding the time that belongs to the
// date, not a value to colour against.
void TZrDynamicReportServerBase::FillDateValue(const std::string& AStockCode, const TZrReportFieldInfo& AFieldInfo,
                                               ::widgets::tagGridItem& AItem) {
    const TCellFormat format = PrepareItemFormat(AStockCode, AFieldInfo.Format);
    if (format.State != TCellFormat::fsItem)
        return;
    const quotedata::TZrHQFormatItem& item = *format.Item;
    try {
        double value = 0;
        if (!GetNumberValue(AStockCode, AFieldInfo.Format, value, AFieldInfo))
            return;
        double time = 0;
        const std::string compare(platform::text::trim(item.GetCompareString()));
        // A time field that is named but unreadable leaves the whole cell untouched, even before
        // the Checknull placeholder is considered.
        if (!compare.empty() && !GetNumberValue(AStockCode, compare, time, AFieldInfo))
            return;
        if (AFieldInfo.Checknull && value == 0) {
            AItem.strText = "-";
            AItem.crText = item.GetColor(0, 0, true);
            return;
        }
        std::string text;
        // Only whole eight-digit numbers count as dates: 12345678 passes, while 93000 and
        // 12345678.5 go to the plain formatting below.
        const bool isDate = value >= 10000000 && value <= 99999999 && value == std::floor(value);
        if (isDate) {
            if (time > 0) {
                const double when = hqcalc::EncodeQuoteDateTime(time, value);
                // Without a world clock this is false, so a value with a positive time shows the
                // time alone.
                const bool showDate =
                    FServices.WorldClock && FServices.WorldClock->IsNeedShowDate(AStockCode, TDateTime(when));
                text = showDate ? item.CalcAndFormat(value, false) : item.CalcAndFormat(time);
            } else {
                text = item.CalcAndFormat(value, false);
            }
        } else {
            text = item.CalcAndFormat(value);
        }
        StoreText(AItem, text);
        AItem.crText = item.GetColor(0, 0, true);
    } catch (const std::exception& e) {
        // The cell stays as it was; one line per field, not per repaint.
        AppLog::CaughtOnce("report cell of " + AFieldInfo.Name, e);
    }
}

// Until a subclass overrides this, number and date cells keep their content and RankValue returns
// none.
bool TZrDynamicReportServerBase::GetNumberValue(const std::string&, const std::string&, double&,
                                                const TZrReportFieldInfo&) {
    return false;
}

bool TZrDynamicReportServerBase::GetStringValue(const std::string&, const std::string&, std::string&,
                                                const TZrReportFieldInfo&) {
    return false;
}

// ---- the registry ----

bool TReportServerRegistry::Register(const std::string& AName, TFactory AFactory) {
    FThread.check();
    // The first registration wins, even one with an empty factory; Bind is the way to fill that in
    // later.
    if (m_classes.count(AName))
        return false;
    m_classes.emplace(AName, std::move(AFactory));
    // The map sorts by name, so this list is what preserves registration order.
    m_order.push_back(AName);
    return true;
}

bool TReportServerRegistry::Bind(const std::string& AName, TFactory AFactory) {
    FThread.check();
    auto it = m_classes.find(AName);
    // An empty factory is refused, which leaves the slot open for a later Bind. A class once set
    // cannot be replaced.
    if (it == m_classes.end() || it->second || !AFactory)
        return false;
    it->second = std::move(AFactory);
    return true;
}

// True also for a name without a class, so Create can still return null for it.
bool TReportServerRegistry::Has(const std::string& AName) const { return m_classes.count(AName) != 0; }

std::unique_ptr<IDynamicReportServer> TReportServerRegistry::Create(const std::string& AName,
                                                                    const TReportServices& AServices) const {
    FThread.check();
    auto it = m_classes.find(AName);
    if (it == m_classes.end() || !it->second)
        return nullptr;
    std::unique_ptr<TZrDynamicReportServerBase> server = it->second();
    if (!server)
        return nullptr;
    // Must run before the pointer is returned: the interface has no InitInstance, so the caller
    // could not do it afterwards.
    server->InitInstance(AServices);
    return server;
}

// Built on the first call, so code running during static initialisation can already use it.
TReportServerRegistry& ReportServerRegistry() {
    static TReportServerRegistry registry;
    return registry;
}

}  // namespace quotes::reports
