#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What every part of the economic database leans on: its enumerations, a
// few constant tables and small free functions. Texts are UTF-8 unless a
// function says it works on code page 936 bytes ("ANSI").
namespace kovra {

class TAnsiStringList;

enum class TZrKovraTerminalType : std::uint8_t {
    ettNone,
    ettGlobalExcel,
    ettOldExcel,
    ettSingleExcel,
    ettLudex,
    ettGlobal
};
enum class TZrKovraDatabaseType : std::uint8_t {
    edtChinaMarco,
    edtChinaIndustry,
    edtOverseaMacro,
    edtBondInterest,
    edtMisc,
    edtFuture,
    edtBriskoFund,
    edtQuendra
};
enum class TZrKovraChartType : std::uint8_t { ctLine, ctBar, ctStackedBar, ctScatterPlot };
enum class TZrKovraSeriesType : std::uint8_t { stLine, stBar, stStackedBar };
enum class TZrKovraAxisType : std::uint8_t { atLeft, atRight };
enum class TZrKovraLegendPosition : std::uint8_t { lpTop, lpBottom };
enum class TZrKovraSourcePosition : std::uint8_t { srcLeftTop, srcRightTop, srcLeftBottom, srcRightBottom };
enum class TTemplateType : std::uint8_t { ttWorkFile, ttGraphFile, ttSeriesFile, ttKovraFile };
enum class TZrKovraOperType : std::uint8_t { otAdd, otDelete };
enum class TZrKovraFreqType : std::uint8_t {
    ftUndated,
    ftEveryday,
    ftDaily,
    ftWeekly,
    ftMonthly,
    ftQuarterly,
    ftSemiAnnual,
    ftYearly,
    ftAnnual
};
enum class TZrKovraChartFreqType : std::uint8_t {
    cfUndated,
    cfEveryday,
    cfTwoDays,
    cfWeekly,
    cfMonthly,
    cfTwoMonths,
    cfQuarterly,
    cfSemiAnnual,
    cfYearly,
    cfTwoYears,
    cfFiveYears,
    cfTenYears
};
enum class TZrKovraDataFormatType : std::uint8_t { dftFixed, dftGeneral, dftScientific };
enum class TZrKovraTimeFramePeriodType : std::uint8_t { ptFullPeriod, ptLastObs, ptObsFrom, ptObsBetween };
enum class TZrKovraCustomNewObsTFType : std::uint8_t { notLastObs, notBeforeObs, notObsBetween };
enum class TZrKovraTimeFrameLastType : std::uint8_t { ltObservations, ltYears, ltQuarters, ltMonths, ltWeeks, ltDays };
enum class TSeriesDlgEditState : std::uint8_t { esInsert, esEdit };
enum class TKovraExportFormat : std::uint8_t { efExcel, efWord, efDBF, efClipboard };
enum class TKovraExportContent : std::uint8_t { ecTable, ecGraph, ecTableAndGraph, ecNone };
enum class TZrKovraSortMode : std::uint8_t { smAsc, smDesc };
enum class TZrKovraDGDisplayMode : std::uint8_t { dmIndication, dmDates };
enum class TTickMajor : std::uint8_t { tmjOutSide, tmjInside, tmjAcross };
enum class TTickMinor : std::uint8_t { tmnOutside, tmnInside, tmnAcross, tmnNone };
enum class TVerticalAxisTitleLocation : std::uint8_t { valAbove, valTop, valMiddle, valBottom };
enum class TVerticalAxisTitleAlignment : std::uint8_t { vaaInside, vaaOutside, vaaAcross };
enum class THorizontalAxisTitleLocateion : std::uint8_t { halAdjacent, halRight, halMiddle, halLeft };
enum class THorizontalAxisTitleAlignment : std::uint8_t { haaInside, haaOutside, haaAcross };

// The database id the workspace sets when the user switches databases (99
// in the user-data mode, 50 while the time-series add-in borrows the tree).
inline constexpr int kBondInterestDatabaseId = 3;
int CurrentDatabaseId();
void SetCurrentDatabaseId(int AId);

// Characters a file name may not hold, in their given order.
inline constexpr std::string_view kForbiddenFileNameChars = "|<>?[]:*/\\";

struct TExcelDateFormat {
    std::string_view Display, Excel;
};
inline constexpr TExcelDateFormat kExcelDateFormats[11] = {{"yyyy-mm-dd", "yyyy-mm-dd;@"},
                                                           {"mm-dd", "mm-dd;@"},
                                                           {"mm/dd", "mm/dd;@"},
                                                           {"yyyy/mm/dd", "yyyy/mm/dd;@"},
                                                           {"dd-mmm", "[$-409]dd-mmm;@"},
                                                           {"dd-mmm yyyy", "[$-409]dd-mmm;@"},
                                                           {"mm", "mm;@"},
                                                           {"mmm", "[$-409]mmm;@"},
                                                           {"mmm-yyyy", "[$-409]mmm-yyyy"},
                                                           {"yyyy", "yyyy;@"},
                                                           {"yyyy-mm", "yyyy-mm;@"}};

// True while the interface language is Chinese (2052).
bool IsChineseUI();
// cn in Chinese, en otherwise.
std::string SelectTextByLanguage(std::string_view cn, std::string_view en);

// Code page 936 bytes.
bool IsSingleByteChar(std::uint8_t b);
int GetAnsiCharCount(std::string_view s);
// The byte at 1-based position pos and the one after it (0 past the end);
// zeros for a position outside the text.
void GetAnsiCharAt(std::string_view s, int pos, char (&out)[2]);
// 1-based position of the first byte c, 0 when absent.
int FindCharPos(char c, std::string_view s);

// Case-insensitive order of node names (<0, 0, >0).
int CompareNodeText(std::string_view a, std::string_view b);
// Hash over the UTF-16 units of the text for `size` buckets.
int HashNodeText(std::string_view s, int size);

int GetByteCountOfBits(int n);

// value in bits 0-24, table in bits 25-29, flag in bit 31.
std::uint32_t PackNameRef(std::uint32_t value, bool flag, std::uint32_t table);
struct TNameRef {
    std::uint32_t Value;
    bool Flag;
    std::uint32_t Table;
};
TNameRef UnpackNameRef(std::uint32_t w);

std::uint8_t EncodeNodeFlags(bool isFolder, bool isFetched);
struct TNodeFlags {
    bool IsFolder, IsFetched;
};
TNodeFlags DecodeNodeFlags(std::uint8_t b);

struct TKovraRect {
    int Left, Top, Right, Bottom;
    bool operator==(const TKovraRect&) const = default;
};
TKovraRect MakeNormalizedRect(int x1, int y1, int x2, int y2);
// Both throw on an empty list.
int MinOfIntegers(const std::vector<int>& values);
int MaxOfIntegers(const std::vector<int>& values);

std::string GetNumberFormatText(TZrKovraDataFormatType type, int n);
std::string FormatNumberText(TZrKovraDataFormatType type, int n, double x);

TZrKovraFreqType NormalizeFrequency(TZrKovraFreqType f);
int CompareFrequency(TZrKovraFreqType a, TZrKovraFreqType b);

// Sorts items lo..hi of any indexed list ascending by a key (quicksort on
// the middle pivot; not stable). `swap` exchanges two items.
void SortListByFloatKey(int lo, int hi, const std::function<double(int)>& key,
                        const std::function<void(int, int)>& swap);

// A zip archive of one entry "zippedfile" holding the bytes.
std::string ZipStreamToStream(std::string_view source);
// The first entry of a zip archive; throws EReadError on anything else.
std::string UnZipStreamFirstEntry(std::string_view archive);

// Byte-wise search; pos is the 1-based byte position of the match, 0 when
// not found. Whole words are bounded by the text's ends or blanks.
bool FindTextMatch(std::string_view text, std::string_view pattern, bool caseSensitive, int& pos, bool wholeWords);
bool IsBlankText(std::string_view s);

// One or two lines of a date label for the time axis (each at most 20
// code page 936 bytes, cut on a character boundary).
struct TAxisDateLabel {
    int LineCount = 1;
    std::string Line1, Line2;
};
TAxisDateLabel SplitAxisDateLabel(std::string_view s);

bool IsValidFileName(std::string_view path);
std::string RemoveInvalidFileNameChars(std::string_view s);
void ChangeFileExtension(std::string& name, std::string_view ext);
std::string ExtractFileBaseName(std::string_view path);
void MakeTemplateNameCaption(std::string_view path, std::string& caption);
void DeleteFileIfExists(const std::string& path);
void DeleteFolderTree(const std::string& folder);

// The one reader of a number the user gives: typed in a dialog or a grid,
// held by a transform's parameter, or in a cell of an imported CSV file or
// workbook. The shared grammar of platform::text::parseDecimal: blanks
// around, one sign ("+5" is five), digits with a decimal point, an
// exponent; thousands separators, full-width digits and anything else make
// no number. None (false, with AValue untouched) for no finite number.
std::optional<double> KovraParseNumber(std::string_view AText);
bool KovraParseNumber(std::string_view AText, double& AValue);

int GetDecimalCount(double x);
double RoundToSignificant(double x);
bool IsValidNumber(double x);
std::string BoolToFlagText(bool b);
std::string MakeActionParam(int n);

// Length-prefixed texts in streams: a 32-bit little-endian length, then the
// bytes as they stand (code page 936 texts stay bytes). The reader advances
// `at` and throws EReadError when the bytes end early.
void WriteAnsiStringToStream(std::string_view s, std::string& stream);
std::string ReadAnsiStringFromStream(std::string_view stream, std::size_t& at);
// Writes the text up to its first zero byte.
void WriteAnsiStringToMemStream(std::string& stream, std::string_view s);

// Clears list and adds the non-empty pieces of s between separator bytes.
void SplitAnsiText(std::string_view s, char sep, TAnsiStringList* list);

// Message boxes reach the user through a notifier that the UI installs;
// without one they answer `kMsgOk`.
inline constexpr int kMsgOk = 1;
// Flags 4 ask Yes or No, flags 3 Yes, No or Cancel; the answers.
inline constexpr int kMsgYesNo = 0x04, kMsgYesNoCancel = 3;
inline constexpr int kMsgCancel = 2, kMsgYes = 6, kMsgNo = 7;
enum TMsgIcon : int { miNone = 0, miInformation = 0x40, miWarning = 0x30, miQuestion = 0x20, miError = 0x10 };
using TMessageNotifier = std::function<int(const std::string& text, const std::string& caption, int flags)>;
void SetMessageNotifier(TMessageNotifier ANotifier);
int ShowLanguageMessageBox(std::string_view textCn, std::string_view textEn, std::string_view caption, int flags);
int ShowLanguageMessageBoxEx(std::string_view textCn, std::string_view textEn, std::string_view captionCn, int flags,
                             std::string_view captionEn);
// At most 32768 code page 936 bytes; otherwise tells the user and gives false.
bool CheckExcelTextLength(std::string_view s);

bool IsChinaBondSource(std::string_view s);
std::string GetSourceCaption();
std::string GetSourceCaptionChinaBond();

}  // namespace kovra
