/*
 * Turns the texts of the configuration and of the answers into enumerations and news item fields,
 * and the fields back into text for the grid. A TZrIINewsInfo is filled either by numeric id,
 * where a new value replaces the old one, or by element name, where repeated list fields are
 * joined with commas. Both ways send dates through StrToIINewsDate and snapshot addresses through
 * IIUrlWithFrameFlag, so an impossible date throws out of either. Nothing here keeps state between
 * calls.
 */
#include "news/ii/uZrIIType.h"

#include <algorithm>

#include "core/contracts/ZrExceptions.h"
#include "core/format/ZrFormat.h"
#include "news/ii/uZrIIConfig.h"
#include "platform/text/Text.h"

namespace news::ii {

namespace {

std::string upper(std::string_view s) { return platform::text::asciiUpper(s); }

// Digits only; fallback otherwise (the answers' "when not a number").
int partOr(std::string_view s, int fallback) {
    const auto v = platform::text::parseInt32(s);
    // The digit test also turns away signs and blanks, whatever parseInt32 makes of them: "-5"
    // gives the fallback.
    if (!v || s.empty() || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return fallback;
    return *v;
}

}  // namespace

// Case does not matter, and unknown or empty text gives gdNormal. The spellings, "ATTECHMENT"
// among them, must match the configuration's texts.
TZrIIGridDrawType StrToIIDrawType(std::string_view AText) {
    const std::string s = upper(AText);
    if (s == "FLAG")
        return gdFlag;
    if (s == "ZELMCODE")
        return gdZelmCode;
    if (s == "INDUSTRY")
        return gdIndustry;
    if (s == "DATE")
        return gdDate;
    if (s == "READ")
        return gdRead;
    if (s == "ATTECHMENT")
        return gdAttechment;
    if (s == "DDATE")
        return gdDefaultDate;
    if (s == "SZELMCODE")
        return gdShortZelmcode;
    return gdNormal;
}

// Unknown or empty text falls back to dltNormal.
TZrIIDownloadType StrToIIDownloadType(std::string_view AText) {
    const std::string s = upper(AText);
    if (s == "TOP")
        return dltTop;
    if (s == "TOPONLY")
        return dltTopOnly;
    if (s == "THEMES")
        return dltThemes;
    if (s == "TODAY")
        return dltToday;
    return dltNormal;
}

TZrIIGridRightButtonType StrToIIRightButtonType(std::string_view AText) {
    return upper(AText) == "NONE" ? rbtNone : rbtNormal;
}
TZrIIGridDblClickType StrToIIDblClickType(std::string_view AText) { return upper(AText) == "NEWS" ? dctNews : dctNone; }
TZrIIBarType StrToIIBarType(std::string_view AText) { return upper(AText) == "SHEET" ? btSheet : btNormal; }
// Anything but "PIXEL" means percent, the same as the default of TZrIIColumnInfo.
TZrIIWidthType StrToIIWidthType(std::string_view AText) { return upper(AText) == "PIXEL" ? wtPixel : wtPercent; }
TZrIIAlignment StrToIIAlignment(std::string_view AText) {
    const std::string s = upper(AText);
    if (s == "RIGHT")
        return taRightJustify;
    if (s == "CENTER")
        return taCenter;
    return taLeftJustify;
}

// The parts are taken from fixed positions and the separators between them are not checked, so
// "2024/03/05T09:30:00" reads like "2024-03-05 09:30:00". In "2024-xx-05 09:30:00" the month is no
// number and becomes 1, which gives 5 January.
TDateTime StrToIINewsDate(std::string_view AText) {
    if (AText.size() < 19 || AText.size() > 21)
        return IINoDate;
    const int year = partOr(AText.substr(0, 4), 1910);
    const int month = partOr(AText.substr(5, 2), 1);
    const int day = partOr(AText.substr(8, 2), 1);
    const int hour = partOr(AText.substr(11, 2), 1);
    const int minute = partOr(AText.substr(14, 2), 1);
    const int second = partOr(AText.substr(17, 2), 1);
    // EncodeDate and EncodeTime throw EConvertError for what cannot be.
    return core::format::EncodeDate(year, month, day) + core::format::EncodeTime(hour, minute, second, 0);
}

// Each call adds the flag again, so pass the address as received and not one already stored in
// FUrl. "a?b=1" becomes "a?b=1&t=1", while "a" and "?b=1" stay unchanged.
std::string IIUrlWithFrameFlag(std::string_view AUrl) {
    std::string s(AUrl);
    const auto q = s.find('?');
    if (q != std::string::npos && q >= 1)
        s += "&t=1";
    return s;
}

// An empty side adds no comma, so joining "", "A", "" and "B" in turn gives "A,B".
std::string AppendCommaText(std::string_view AOld, std::string_view AAdd) {
    if (AAdd.empty())
        return std::string(AOld);
    if (AOld.empty())
        return std::string(AAdd);
    std::string s(AOld);
    s += ',';
    s += AAdd;
    return s;
}

// The result is one less than the number of entries: "A,B,C" gives 2. Empty text and a single
// entry both give 0.
int CountCommas(std::string_view AText) { return static_cast<int>(std::count(AText.begin(), AText.end(), ',')); }

// Each value replaces the field's earlier one, and setting the attachment address here leaves
// FAttechmentCount alone.
void SetIINewsField(TZrIINewsInfo& AItem, int AId, std::string_view AText) {
    switch (AId) {
        case nfID:
            AItem.FID = AText;
            break;
        case nfZelmCode:
            AItem.FZelmCode = AText;
            break;
        case nfSectionCode:
            AItem.FSectionCode = AText;
            break;
        case nfIndustryCode:
            AItem.FIndustryCode = AText;
            break;
        case nfTagCode:
            AItem.FTagCode = AText;
            break;
        case nfSectorCode:
            AItem.FSectorCode = AText;
            break;
        case nfTitle:
            AItem.FTitle = AText;
            break;
        case nfNewsDate:
            // When the date is impossible the exception leaves before the assignment, so FNewsDate
            // keeps its old value.
            AItem.FNewsDate = StrToIINewsDate(AText);
            break;
        case nfSiteSource:
            AItem.FSiteSource = AText;
            break;
        case nfUrl:
            AItem.FUrl = IIUrlWithFrameFlag(AText);
            break;
        case nfIndexType:
            AItem.FIndexType = AText;
            break;
        case nfSource:
            AItem.FSource = AText;
            break;
        case nfAreaCode:
            AItem.FAreaCode = AText;
            break;
        case nfLanCode:
            AItem.FLanCode = AText;
            break;
        case nfAttechmentName:
            AItem.FAttechmentName = AText;
            break;
        case nfAttechmentURL:
            AItem.FAttechmentURL = AText;
            break;
        case nfAttechmentSize:
            // A size that is not a number counts as 0.
            AItem.FAttechmentSize = platform::text::parseInt32(AText).value_or(0);
            break;
        case nfAuthor:
            AItem.FAuthor = AText;
            break;
        case nfSelectness:
            AItem.FSelectness = AText == "1";
            break;
        default:
            break;
    }
}

// AText is both input and output: only a date that fails to format leaves the caller's text
// standing. AFormat matters for nfNewsDate alone.
void GetIINewsFieldText(const TZrIINewsInfo& AItem, int AId, std::string_view AFormat, std::string& AText,
                        const TZrIIConfigManager* AConfig) {
    switch (AId) {
        case nfID:
            AText = AItem.FID;
            break;
        case nfZelmCode:
            AText = AItem.FZelmCode;
            break;
        case nfSectionCode:
            AText = AItem.FSectionCode;
            break;
        case nfIndustryCode:
            AText = AItem.FIndustryCode;
            break;
        case nfTagCode:
            AText = AItem.FTagCode;
            break;
        case nfSectorCode:
            AText = AItem.FSectorCode;
            break;
        case nfTitle:
            AText = AItem.FTitle;
            break;
        case nfNewsDate:
            try {
                // The default pattern ends in a blank, which becomes part of the text.
                AText =
                    core::format::FormatDateTime(AFormat.empty() ? "YYYY-MM-DD HH:MM:SS " : AFormat, AItem.FNewsDate);
            } catch (const Exception&) {
                // A pattern or date that cannot be formatted keeps the caller's text.
            }
            break;
        case nfSiteSource:
            AText = AItem.FSiteSource;
            break;
        case nfUrl:
            AText = AItem.FUrl;
            break;
        case nfIndexType: {
            // Without a configuration, or for a type it does not know, the raw code is shown
            // instead of a display text.
            const TZrIINewsType* t = AConfig ? AConfig->GetNewsType(AItem.FIndexType) : nullptr;
            AText = t ? t->FDisplay : AItem.FIndexType;
            break;
        }
        case nfSource:
            AText = AItem.FSource;
            break;
        case nfAreaCode:
            AText = AItem.FAreaCode;
            break;
        case nfLanCode:
            AText = AItem.FLanCode;
            break;
        case nfAttechmentName:
            AText = AItem.FAttechmentName;
            break;
        case nfAttechmentURL:
            AText = AItem.FAttechmentURL;
            break;
        case nfAttechmentSize:
            AText = std::to_string(AItem.FAttechmentSize);
            break;
        case nfAuthor:
            AText = AItem.FAuthor;
            break;
        case nfSelectness:
            // Writes the same "1" that SetIINewsField reads as true, so the value survives a round
            // trip.
            AText.assign(1, AItem.FSelectness ? '1' : '0');
            break;
        default:
            // Clearing keeps the text of an earlier column from showing under an unknown id.
            AText.clear();
            break;
    }
}

// Names are matched without regard to case, and several names can feed one field: "sitename" and
// "authororiginate" both add to FSiteSource. Id, title, date, selectness and address keep the last
// value, while the other fields collect theirs with commas. Other names are ignored.
void SetIINewsFieldByName(TZrIINewsInfo& AItem, std::string_view AName, std::string_view AValue) {
    const std::string n = platform::text::asciiLower(AName);
    if (n == "id" || n == "statcode" || n == "subjectid")
        AItem.FID = AValue;
    else if (n == "title" || n == "subjectname")
        AItem.FTitle = AValue;
    else if (n == "sitename" || n == "authororiginate")
        AItem.FSiteSource = AppendCommaText(AItem.FSiteSource, AValue);
    else if (n == "date" || n == "modifytime")
        AItem.FNewsDate = StrToIINewsDate(AValue);
    else if (n == "section")
        AItem.FSectionCode = AppendCommaText(AItem.FSectionCode, AValue);
    else if (n == "channel")
        AItem.FIndexType = AppendCommaText(AItem.FIndexType, AValue);
    else if (n == "attechmenturl") {
        AItem.FAttechmentURL = AppendCommaText(AItem.FAttechmentURL, AValue);
        // The counter is 8 bits wide and stops at 255; one more step would wrap it to 0.
        if (AItem.FAttechmentCount < 255)
            ++AItem.FAttechmentCount;
    } else if (n == "repeatcount")
        AItem.FSelectness = AValue == "1";
    else if (n == "snap")
        AItem.FUrl = IIUrlWithFrameFlag(AValue);
    else if (n == "zelmcode")
        AItem.FZelmCode = AppendCommaText(AItem.FZelmCode, AValue);
    else if (n == "keyword")
        AItem.FTagCode = AppendCommaText(AItem.FTagCode, AValue);
}

}  // namespace news::ii
