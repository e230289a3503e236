#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/contracts/ZrTypes.h"

// What every information page shares: the enumerations, the news item, the
// keyword tables of the display configuration's texts, the numeric news-field
// identifiers of pushed records and grid columns, and the answers' date
// parser. Data and pure functions only; no thread of its own.
namespace news::ii {

enum TZrIISheetType : std::uint8_t { stNormal, stFavorite, stTopNews, stSubscribe };
enum TZrIISearchType : std::uint8_t { seTitle, seFullText };
enum TZrIIGridDrawType : std::uint8_t {
    gdNormal,
    gdFlag,
    gdZelmCode,
    gdIndustry,
    gdDate,
    gdRead,
    gdAttechment,
    gdDefaultDate,
    gdShortZelmcode
};
enum TZrIINewsDecodeType : std::uint8_t { ndEXPO, ndNews, ndTopic };
enum TZrIIGridRightButtonType : std::uint8_t { rbtNormal, rbtNone };
enum TZrIIGridDblClickType : std::uint8_t { dctNone, dctNews };
enum TZrIIDownloadType : std::uint8_t { dltNormal, dltTop, dltTopOnly, dltThemes, dltToday };
enum TZrIIBarType : std::uint8_t { btNormal, btSheet };
// The grid's column width kinds, in the data grid's order.
enum TZrIIWidthType : std::uint8_t { wtPixel, wtPercent };
enum TZrIIAlignment : std::uint8_t { taLeftJustify, taRightJustify, taCenter };

// The value of a missing date in answers, requests and grids.
inline constexpr TDateTime IINoDate = 65535.0;

struct TZrIIIndicator {
    std::uint16_t FID = 0;
    std::string FName;
    std::string FValue;
    bool FIsEXPO = false;
};

struct TZrIIColumnInfo {
    std::int32_t FID = 0;
    std::int32_t FCommandID = 0;
    std::string FName;
    std::int32_t FWidth = 30;
    std::string FDisplayName;
    std::string FFormat;
    TZrIIAlignment FAlign = taLeftJustify;
    TZrIIWidthType FWidthType = wtPercent;
    TZrIIGridDrawType FDrawType = gdNormal;
};

struct TZrIINewsInfo {
    std::string FID;
    std::string FZelmCode;
    std::string FSectionCode;
    std::string FIndustryCode;
    std::string FTagCode;
    std::string FSectorCode;
    std::string FTitle;
    TDateTime FNewsDate = IINoDate;
    std::string FSiteSource;
    std::string FUrl;
    std::string FIndexType;
    std::string FSource;
    std::string FAreaCode;
    std::string FLanCode;
    std::string FAttechmentName;
    std::string FAttechmentURL;
    std::int32_t FAttechmentSize = 0;
    std::uint8_t FAttechmentCount = 0;
    std::string FAuthor;
    bool FSelectness = false;
    void* FNode = nullptr;  // the grid row showing the item; the grid's to set
    std::string FDisplayType;
    TDateTime FArrived = 0;
    std::string FZelmCodeName;
    std::string FIndustryName;
    bool FReaded = false;
    std::uint8_t FRollingState = 0;
};
using TZrIINewsList = std::vector<std::unique_ptr<TZrIINewsInfo>>;

// News-field identifiers: pushed records carry values under them, a column's
// FCommandID names the field it shows. Above IIFieldLast they are request
// and subscription conditions only.
enum TZrIINewsFieldID : std::uint16_t {
    nfID = 2001,
    nfZelmCode,
    nfSectionCode,
    nfIndustryCode,
    nfTagCode,
    nfSectorCode,
    nfTitle,
    nfNewsDate,
    nfSiteSource,
    nfUrl,
    nfIndexType,
    nfSource,
    nfAreaCode,
    nfLanCode,
    nfAttechmentName,
    nfAttechmentURL,
    nfAttechmentSize,
    nfAuthor,
    nfSelectness
};

TZrIIGridDrawType StrToIIDrawType(std::string_view AText);
TZrIIDownloadType StrToIIDownloadType(std::string_view AText);
TZrIIGridRightButtonType StrToIIRightButtonType(std::string_view AText);
TZrIIGridDblClickType StrToIIDblClickType(std::string_view AText);
TZrIIBarType StrToIIBarType(std::string_view AText);
TZrIIWidthType StrToIIWidthType(std::string_view AText);
TZrIIAlignment StrToIIAlignment(std::string_view AText);

// "yyyy-mm-dd hh:nn:ss" followed by up to two characters; any other length
// gives IINoDate. A part that is not a number reads as 1 (the year as 1910);
// an impossible date or time throws EConvertError.
TDateTime StrToIINewsDate(std::string_view AText);

// An address with a query part ("?" after its first character) gets
// "&t=1", which the snapshot server wants for its framed view.
std::string IIUrlWithFrameFlag(std::string_view AUrl);

class TZrIIConfigManager;

// Unknown ids do nothing.
void SetIINewsField(TZrIINewsInfo& AItem, int AId, std::string_view AText);
// An unknown id gives the empty text; a date that cannot be formatted leaves
// AText unchanged. 2011 shows the news type's display text from AConfig.
void GetIINewsFieldText(const TZrIINewsInfo& AItem, int AId, std::string_view AFormat, std::string& AText,
                        const TZrIIConfigManager* AConfig = nullptr);
// The element names of the news answers.
void SetIINewsFieldByName(TZrIINewsInfo& AItem, std::string_view AName, std::string_view AValue);

std::string AppendCommaText(std::string_view AOld, std::string_view AAdd);
int CountCommas(std::string_view AText);

}  // namespace news::ii
