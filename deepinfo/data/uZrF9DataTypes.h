#pragma once

// The vocabulary of the deep-information pages: the enumerations that
// subjects, data tables, views and the filter dialog share, the name/value
// attribute list that columns, cells, conditions and field definitions
// carry, and the text functions of report periods and relative time spans.
// Plain data and pure functions; any thread.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/contracts/ZrExceptions.h"

namespace deepinfo::data {

// A list index out of range.
class EListError : public Exception {
public:
    using Exception::Exception;
};

enum TZrF9SecType : std::uint8_t {
    stStock,
    stFund,
    stIndex,
    stMSCIIndex,
    stWarrant,
    stConvertibleBond,
    stCorpBond,
    stFinaBond,
    stNationalBond,
    stCBBills,
    stShortTermFinaBill,
    stHKStock,
    stHKWarrant,
    stFiscal,
    stPrivate,
    stTrader,
    stFutures,
    stFuturesIndex,
    stTWStock,
    stIndexFutures,
    stOverSeaStock,
    stOverSeaFutures,
    stOthers,
    stNone
};

enum TZrSecDataType : std::uint8_t {
    dtString,
    dtBoolean,
    dtInteger,
    dtFloat,
    dtCurrency,
    dtDate,
    dtQuarter,
    dtHref,
    dtLink,
    dtTable,
    dtPDF,
    dtDoc,
    dtImage,
    dtZelmText,
    dtOther
};

enum TZrSubjectViewType : std::uint8_t { svtShowTopLevel, svtShowEmbedded };
enum TZrSecRecordShowType : std::uint8_t { rsAuto, rsDay, rsQuarter, rsRecNo };
enum TZrSecConditionKind : std::uint8_t { ckCheck, ckRadio };
enum TZrHKReportType : std::uint8_t {
    rtHkAllReport,
    rtHkOnlyQReport,
    rtHkYearReport,
    rtHkMiddleReport,
    rtHkQ1Report,
    rtHkQ3Report
};
enum TZrReportStyle : std::uint8_t { rpNormal, rpMarket, rpAsset, rpCompare, rpQuarterCompare };
enum TZrSecTimeConditionType : std::uint8_t { tcCustom, tcDate, tcReportYear };
enum TZrSecToolButton : std::uint8_t {
    tbReset,
    tbTurn,
    tbSplit,
    tbExcel,
    tbNotepad,
    tbFilter,
    tbSortByTime,
    tbFind,
    tbRecordShowType,
    tbCurrency,
    tbCurrencyUnit,
    tbDuBangReportCompare,
    tbReportStyle,
    tbLangStyle,
    tbHkReportType,
    tbHKReportYear
};
enum TZrSecExportMode : std::uint8_t { emSource, emView };
enum TZrSecViewerOption : std::uint8_t {
    voAutoHideRecordNo,
    voSplitRecord,
    voSortByTime,
    voTurn,
    voExpand,
    voHideGridHeader,
    voHideGridLeftBand,
    voChinese
};
enum TZrConditionType : std::uint8_t { ctEnums, ctRange, ctMixed };

// A set of an enumeration: bit n stands for ordinal n, in the width the
// stored sets have.
template <class E, class Bits>
class TZrSet {
public:
    constexpr TZrSet() = default;
    constexpr TZrSet(std::initializer_list<E> AItems) {
        for (E e : AItems)
            Include(e);
    }
    static constexpr TZrSet FromBits(Bits ABits) {
        TZrSet s;
        s.bits_ = ABits;
        return s;
    }
    constexpr bool Contains(E e) const { return (bits_ >> static_cast<unsigned>(e)) & 1u; }
    constexpr void Include(E e) { bits_ = static_cast<Bits>(bits_ | (Bits{1} << static_cast<unsigned>(e))); }
    constexpr void Exclude(E e) { bits_ = static_cast<Bits>(bits_ & ~(Bits{1} << static_cast<unsigned>(e))); }
    constexpr Bits bits() const { return bits_; }
    constexpr int Count() const { return __builtin_popcount(static_cast<unsigned>(bits_)); }
    friend constexpr bool operator==(TZrSet a, TZrSet b) { return a.bits_ == b.bits_; }

private:
    Bits bits_ = 0;
};
using TZrSecTimeConditionTypeSet = TZrSet<TZrSecTimeConditionType, std::uint8_t>;
using TZrSecToolButtonSet = TZrSet<TZrSecToolButton, std::uint16_t>;
using TZrSecViewerOptions = TZrSet<TZrSecViewerOption, std::uint8_t>;
static_assert(sizeof(TZrSecToolButtonSet) == 2 && sizeof(TZrSecViewerOptions) == 1 &&
              sizeof(TZrSecTimeConditionTypeSet) == 1);
inline constexpr TZrSecToolButtonSet kAllToolButtons = TZrSecToolButtonSet::FromBits(0xFFFF);

struct TZrF9SecTypeMapping {
    TZrF9SecType FSecType;
    const char* FPrefix;
    std::uint32_t FCommandID;
};

// The conversion the views apply to amounts.
struct TZrCurrencySetting {
    std::string FSrcCurrencyCode, FDesCurrencyCode, FDesCurrencyDesc;
    double FFactor = 0;
    double FUnit = 0;
    std::string FUnitDesc;
};

// One filter condition handed from the filter dialog to the subject view.
struct TZrQueryConditionItem {
    std::string FName;
    bool FIsTimeCondition = false;
    TZrConditionType FConditionType = ctEnums;
    std::vector<std::string> FValues;
    std::string FBegin, FEnd;
    bool FIsHKStock = false;
    TZrHKReportType FHKReportType = rtHkAllReport;
};

class TZrAttributeItem {
public:
    explicit TZrAttributeItem(std::string AName) : FName(std::move(AName)) {}
    const std::string& Name() const { return FName; }
    const std::string& Value() const { return FValue; }
    void SetValue(std::string AValue) { FValue = std::move(AValue); }

private:
    std::string FName;
    std::string FValue;
};

// An ordered list of attributes whose names are unique without regard to
// (ASCII) letter case; insertion order is the order of copies and exports.
class TZrAttributes {
public:
    // An item pointer stays valid until the next Add of a new name or a
    // removal.

    // The item of that name, else a new one with an empty value, appended.
    TZrAttributeItem* Add(std::string_view AName);
    // As above, then the value is set (an existing item takes the new value).
    TZrAttributeItem* Add(std::string_view AName, std::string_view AValue);
    int IndexOf(std::string_view AName) const;
    // Throws EListError out of range.
    void Delete(int AIndex);
    // Delete(IndexOf(AName)): an absent name throws the index error too.
    void Remove(std::string_view AName);
    void Clear() { FItems.clear(); }
    int Count() const { return static_cast<int>(FItems.size()); }
    // Null out of range.
    TZrAttributeItem* Items(int AIndex);
    const TZrAttributeItem* Items(int AIndex) const;
    // Empty out of range.
    std::string Values(int AIndex) const;
    std::string ValueByName(std::string_view AName) const;
    void SetValueByName(std::string_view AName, std::string_view AValue) { Add(AName, AValue); }
    bool Exists(std::string_view AName) const { return IndexOf(AName) >= 0; }

private:
    std::vector<TZrAttributeItem> FItems;
};

// "type" texts of the subject and data files.
TZrSecDataType StrToSecDataType(std::string_view AText);
// svtShowEmbedded for "three" (any case).
TZrSubjectViewType StrToSubjectViewType(std::string_view AText);
TZrReportStyle StrToReportStyle(std::string_view AText);
TZrHKReportType StrToHKReportType(std::string_view AText);
// Empty for rtHkAllReport.
std::string HKReportTypeToStr(TZrHKReportType AType);
// The attribute a cell carries for a report style ("MP", "AP", "CV",
// "QCV"); empty for rpNormal.
std::string_view ReportStyleAttribute(TZrReportStyle AStyle);

// "2009 年报" for "20091231", "2009年第四季度" in quarter style; a date that
// ends no quarter comes back unchanged.
std::string ReportPeriodToText(std::string_view AReportDate, bool AQuarterStyle);
// "2009.3" gives "20090930"; a last digit other than 1 to 4 leaves the
// bare year; a text without "." comes back unchanged.
std::string QuarterToReportDate(std::string_view AText);
// "1" to "4" for a quarter's last day, hyphens or not; else "0".
std::string ReportDateToQuarterNo(std::string_view AText);
// The start of a relative time span on the servers' calendar day of ANow:
// "yyyymm", "yyyy" or an ISO week number; empty for "全部" and others.
std::string RelativeTimeToText(std::string_view ACaption, std::chrono::system_clock::time_point ANow);

}  // namespace deepinfo::data
