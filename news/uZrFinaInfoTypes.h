#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/contracts/ZrTypes.h"

// The plain records the information centre passes around, its small
// enumerations, the numbering of information types with their keys, and the
// parsers of the display configuration's attribute texts. Data and pure
// functions only.
namespace news {

// One information item: a news title, bulletin, report or law.
struct TZrRecordItem {
    std::string FID;
    std::string FCaption;
    std::string FViceCaption;
    std::string FSource;
    std::string FAuthor;
    std::string FCompany;
    std::string FLink;
    std::string FSubject;
    std::string FTable;
    std::string FTextID;
    std::string FStockType;
    std::string FStockCode;
    std::string FStockName;
    std::string FStockCompany;
    std::string FKeyword;
    std::string FInstitute;
    std::string FTrade;
    std::string FZone;
    std::string FSnapShot;    // content file or address (catalogue-service items)
    std::string FURL;         // address of the item (catalogue-service items)
    std::string FMarvekDate;  // date text of a catalogue-service item
    bool FImportant = false;
    bool FIsFree = false;
    TDateTime FDateTime = 0;
    TDateTime FPublishDateTime = 0;
};
using PZrRecordItem = TZrRecordItem*;
using TZrRecordItems = std::vector<std::unique_ptr<TZrRecordItem>>;

// A search or subscription condition; times 0 leave that end open.
struct TZrFinaInfoCondition {
    std::string FName;
    std::int32_t FID = 0;
    TDateTime FStartTime = 0;
    TDateTime FEndTime = 0;
    std::string FKeyword;
    std::string FRelatedStock;
    std::string FStockType;
    std::string FSource;
    std::string FAuthor;
    std::string FSubjectIDs;   // comma list of column ids
    std::string FCodes;        // comma list of security codes
    std::string FSectorNames;  // comma list of sector names
    // Who the subscription is in this process (never stored): requests and
    // tree nodes find it anew by this, since a deletion or a type switch
    // frees it. 0 for a condition that is not a subscription.
    std::uint64_t FIdentity = 0;
};
using PZrFinaInfoCondition = TZrFinaInfoCondition*;
using TZrFinaInfoConditions = std::vector<std::unique_ptr<TZrFinaInfoCondition>>;

enum TZrFinaInfoDataType : std::uint8_t { fitInteger, fitDateTime, fitString, fitImage };
enum TZrFinaInfoAlign : std::uint8_t { fiaLeft, fiaRight, fiaCenter };
enum TZrFinaInfoVAlign : std::uint8_t { fivTop, fivBottom, fivMiddle };
// The user-interface kind, the value of GetUserRoleCategory.
enum TZrFinaUIType : std::uint8_t { utLudex, utLudexGlobal, utPlovanGlobal };

enum TZrFinaFontStyle : std::uint8_t { ffsBold = 1, ffsItalic = 2, ffsUnderline = 4, ffsStrikeOut = 8 };
using TZrFinaFontStyles = std::uint8_t;

struct TZrFinaInfoField {
    std::int32_t FID = -1;
    bool FCustom = false;
    std::string FName;         // the item field it shows
    std::string FDisplayName;  // column title
    TZrFinaInfoDataType FDataType = fitString;
};
using PZrFinaInfoField = TZrFinaInfoField*;

// Colours are 0x00BBGGRR.
struct TZrFinaInfoStyle {
    std::int32_t FFieldID = -1;
    std::string FClassName;
    std::int32_t FWidth = 50;
    TZrFinaInfoAlign FAlign = fiaLeft;
    TZrFinaInfoVAlign FVAlign = fivMiddle;
    std::uint32_t FBgColor = 0;
    std::uint32_t FColor = 0;
    std::string FFontName;
    std::int32_t FFontSize = 8;
    TZrFinaFontStyles FFontStyles = 0;
    std::string FFormat;
};
using PZrFinaInfoStyle = TZrFinaInfoStyle*;

// One row of a command table of the add-in.
struct TZrFinaCommandInfo {
    std::int32_t FCommandID;
    const char* FName;
    const char* FDesc;
    const char* FAuth;
    const char* FAliases;  // comma list
};

struct TZrColorMap {
    const char* FDesc;
    std::uint32_t FValue;
};

// Information types and their names and keys.
inline constexpr std::uint8_t kInfoTypeNews = 1;
inline constexpr std::uint8_t kInfoTypeReport = 2;

std::string UniqueText(const std::string& AText);
// Copies every text, both flags and both date-times; nothing when either is null.
void CopyRecordItem(const TZrRecordItem* ASource, TZrRecordItem* ADest);
std::unique_ptr<TZrFinaInfoCondition> NewInfoCondition();
// True for the types the catalogue service serves: 1, 3, 4, 8, 10.
bool IsSnapshotInfoType(std::uint8_t AType);
// The key a type has in the user configuration ("news", "report", ...);
// empty for types without one. Bit 7 of the type is ignored.
std::string InfoTypeKey(std::uint8_t AType);
// The type's name ("财经新闻"); empty for types without one.
std::string InfoTypeName(std::uint8_t AType);
// What an information-centre command shows and the node it opens on.
std::uint8_t InfoTypeOfCommand(std::int32_t ACommandID);
std::string DefaultNodeNameOfCommand(std::int32_t ACommandID);

// Case is ignored; unknown texts give the defaults fitString, fiaLeft, fivMiddle.
TZrFinaInfoDataType ParseDataType(std::string_view AText);
TZrFinaInfoAlign ParseAlign(std::string_view AText);
TZrFinaInfoVAlign ParseVAlign(std::string_view AText);
// A comma list of "bold", "italic", "underline", "strikeout" (trimmed, case
// ignored); other items are skipped.
TZrFinaFontStyles ParseFontStyles(std::string_view AText);
// A colour name of the table, else "$"-prefixed or bare hexadecimal, the
// first byte the low (red) byte. Bytes the text does not give are 0; a text
// that is not hexadecimal gives ADefault.
std::uint32_t ParseColor(std::string_view AText, std::uint32_t ADefault = 0);
// The three characters before the end of the first attachment name, after
// every ".zip" (case ignored) is removed; empty for an empty list.
std::string AttachmentExtension(std::string_view ANames);
// The path without any ".zip" (case ignored), after its last "/" or "\".
std::string AttachmentFileName(std::string_view APath);

// The servers' present date-time (UTC+8), as a date-time number.
TDateTime ServerNow();

}  // namespace news
