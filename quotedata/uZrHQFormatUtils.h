#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/contracts/ICache.h"
#include "platform/thread/ThreadAffinity.h"
#include "quotedata/IZrHQSecurityManager.h"
#include "quotedata/QuoteDataHost.h"
#include "quotedata/QuoteDataText.h"

// The column formats of the quote widgets, read from "HQ/FormatColumns.xml":
// per market type (the HQType of the stock-type map) and field name, how a
// value is shown and which colours it takes against a compared value. One
// manager per process, made by the graphics-frame factory. Main thread only.
namespace quotedata {

class TZrHQDictionaryImpl;

class TZrHQFormatItem {
public:
    // The format text is read once; malformed parameters surface when a
    // value is formatted. ACache serves the fund-company names (may be null).
    TZrHQFormatItem(std::string AIndexId, std::string AFormatText, std::string ACompareTo, std::string AHColor,
                    std::string ALColor, std::string AEqColor, std::string ADefColor, IZrCache* ACache);

    // The value as text by the format. Throws EConvertError (or EListError
    // for a missing parameter) when the format's parameters are malformed.
    std::string CalcAndFormat(double Value) const;
    // The time of ANotherValue (hhmmss) as "HH:MM"; Value is not used.
    std::string CalcAndFormat(double Value, double ANotherValue) const;
    // The date yyyymmdd: "yyyy-mm-dd" when the format text is "NEEDYEAR" (any
    // case), else "mm/dd"; NeedYear does not change it.
    std::string CalcAndFormat(double Value, bool NeedYear) const;
    const std::string& GetIndexName() const { return FIndexId; }
    const std::string& GetCompareString() const { return FCompareTo; }
    std::uint32_t GetColor(double srcValue, double CompareValue, bool AHisDefColor) const;
    // Resolves the four colour keys (0 for an absent key).
    void ResolveColors(IQuoteColorManager* AColors);
    // The cache that serves the fund-company names, when it comes later.
    void SetCache(IZrCache* ACache) { FCache = ACache; }

    std::string FIndexId;
    std::string FFormatText;
    std::string FCompareTo;
    std::string sHColor, sLColor, sEqColor, sDefColor;
    std::uint32_t FHtColor = 0, FLtColor = 0, FEqColor = 0, FDefColor = 0;

private:
    enum class TKind : std::uint8_t {
        Empty,
        Pattern,
        CalcUnit,
        RoundUnit,
        RoundUnitE,
        RoundUnitC,
        RoundUnitS,
        FormatDate,
        RoundUnitPlus,
        LfAddZero,
        FormatString,
        ManagementCompany
    };
    void Parse();
    [[noreturn]] void Fail() const;

    TKind FKind = TKind::Empty;
    std::vector<std::string> FParams;  // p0, p1 ...
    std::string FParamText;
    // Numbers of the parameters, read once.
    double FNum0 = 0;
    std::int32_t FInt0 = 0, FInt1 = 0, FInt2 = 0;
    std::string FError;  // why the parameters are malformed; empty when they are not
    bool FMissing = false;
    IZrCache* FCache;
};

class TZrHQFormatManager {
public:
    // Reads the file (a missing or unreadable one gives no groups). The
    // colour manager, security manager and dictionary are not owned and may
    // be null.
    TZrHQFormatManager(const std::filesystem::path& AFile, IQuoteColorManager* AColorMgr,
                       ZrPtr<IZrHQSecurityManager> AHQSecInfo, const TZrHQDictionaryImpl* ADictionary,
                       ZrPtr<IZrCache> ACache);
    ~TZrHQFormatManager();

    // The item of the field in the group of the market type's name; null when
    // no group lists the name or the group has no such field.
    TZrHQFormatItem* GetDataFormatObjByName(std::int32_t AMarketType, std::string_view AIndexName) const;
    // The same by the market type's name (the HQType of the stock-type map),
    // for callers that hold the name rather than the id.
    TZrHQFormatItem* GetDataFormatObjByHQType(std::string_view AHQType, std::string_view AIndexName) const;
    // The item of the field of the id in the market's group, or in the "A.SH"
    // group; the group's "NewPrice" item when it has none for the field.
    TZrHQFormatItem* GetDataFormatObjByID(std::int32_t AMarketType, std::int32_t AIndexID) const;
    // Resolves every colour key again (after a change of colour scheme).
    std::int32_t ReLoadColor();
    // The services that come with the application context, when the
    // manager was made before it: the security manager (market type ids to
    // names), the field dictionary and the cache of the items.
    void SetServices(ZrPtr<IZrHQSecurityManager> AHQSecInfo, const TZrHQDictionaryImpl* ADictionary,
                     ZrPtr<IZrCache> ACache);

private:
    using TGroup = std::map<std::string, std::unique_ptr<TZrHQFormatItem>, TNoCaseLess>;
    TGroup* GroupOf(std::string_view AMarketName) const;
    TZrHQFormatItem* ItemOf(TGroup* AGroup, std::string_view AName) const;

    IQuoteColorManager* m_ColorMgr;
    ZrPtr<IZrHQSecurityManager> FHQSecInfo;
    const TZrHQDictionaryImpl* FDictionary;
    ZrPtr<IZrCache> FCache;
    std::vector<std::unique_ptr<TGroup>> FLstAllItems;
    std::map<std::string, TGroup*, TNoCaseLess> FMarketList;
    std::filesystem::path Ffilename;
    platform::ThreadAffinity FThread;
};

// The installation's column formats (the user's copy first).
std::filesystem::path FormatColumnsFile();

}  // namespace quotedata
