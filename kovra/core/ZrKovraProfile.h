/*
 * Holds the settings in two layers: TZrKovraState carries the values a session works with, and
 * TZrKovraProfile derives from it, adding the graph's look, texts and paths, and loading from and
 * saving to a file. The manager keeps a plain state beside the profiles, and CopyProfileToState
 * carries values one way, from profile to state. The header declares no way back, so a value meant
 * for the file has to be set on the profile before SaveToFile. The packed font and axis records
 * have a fixed byte layout and hang off the profile as optional pointers.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "kovra/core/ZrKovraCommon.h"
#include "platform/thread/ThreadAffinity.h"

namespace platform {
class IniFile;
}

// kovra.ini in memory (TZrKovraProfile) and the session's settings that
// dialogs change (TZrKovraState). Main thread only.
namespace kovra {

// Days since 30 December 1899; 0 means no date.
using TKovraDay = std::uint16_t;

// The unknown value comes first in each of these four setting enums, so it is 0, and the state
// starts with it: a choice not yet made can be told from either answer.
enum class TGridSettingState : std::uint8_t { gssUnknown, gssShowGrid, gssHideGrid };
enum class TMultiChartsSettingState : std::uint8_t { mcssUnknown, mcssMulti, mcssSingle };
enum class TSplitAxisSettingState : std::uint8_t { sssUnknown, sssSplit, sssMerge };
enum class TCoordSettingState : std::uint8_t { ssUnknown, ssLog, ssNormal };
enum class TAlignment : std::uint8_t { taLeftJustify, taRightJustify, taCenter };

struct TExportTitleOption3 {
    // Only Description starts as true, so an untouched option set is not the same as one with
    // everything off.
    bool AllTitleElements = false, Country = false, TableName = false, Description = true, Frequency = false,
         Units = false, Identifier = false, Sample = false, UpdateDate = false, Source = false;
    // Compares all ten flags; a flag added above joins the comparison by itself.
    bool operator==(const TExportTitleOption3&) const = default;
};

// Records stored whole in graph files, byte for byte.
#pragma pack(push, 1)
struct TFontProps {
    // Packing puts Color at offset 1 and Size at 36; with normal alignment the record would grow
    // from 44 to 48 bytes and no longer match stored ones.
    std::uint8_t Charset;
    std::uint32_t Color;
    // With the terminator counted, 30 bytes of text fit, which is 15 two-byte characters.
    char Name[31];  // code page 936, zero-terminated
    std::int32_t Size;
    std::uint8_t Style_Bold, Style_Italic, Style_Underline, Style_StrikeOut;
};
// Stops the build when a change alters the size. Swapping two fields of equal size would still
// pass, so the order has to be kept by hand.
static_assert(sizeof(TFontProps) == 44);

// Flags are whole bytes and not bool, so a stored byte of any value can be copied in without
// making an invalid bool.
struct TVerticalAxisProps3 {
    std::uint8_t ShowAxis, ShowTickMarks, ShowGrid, ShowZeroLine, IsDuplicateOpposite;
    std::uint8_t TickMajor, TickMinor;
    std::uint8_t IsLogarithmic, IsAlwaysIncludeZero, IsReversed, IsRoundNumbers, IsIntervalAutomatic;
    std::int32_t NumberOfMajor, MinorPerMajor;
    std::uint8_t IsLimitsAutomatic;
    // LimitsMinimum starts at offset 21, which is not aligned for a double: read and write these
    // by value, and do not bind a pointer or reference to them.
    double LimitsMinimum, LimitsMaximum;
    char Title[61];  // code page 936, zero-terminated
    std::uint8_t IsTitleRotated, TitleLocation, TitleAlignment;
    std::int32_t GridColor;
    std::uint8_t GridStyle;
    std::int32_t GridWidth, ZeroLineColor;
    std::uint8_t ZeroLineStyle;
    std::int32_t ZeroLineWidth, AxisColor, AxisWidth;
    std::uint8_t IsIntervalMajorAuto, IsIntervalMinorAuto, IsLimitsMinAuto, IsLimitsMaxAuto, IsUseThousand;
};
static_assert(sizeof(TVerticalAxisProps3) == 132);

// Close to the vertical record but not interchangeable with it: there is no ShowZeroLine, so
// IsDuplicateOpposite is at offset 3 here and 4 there, and the later fields differ too.
struct THorizontalAxisProps {
    std::uint8_t ShowAxis, ShowTickMarks, ShowGrid, IsDuplicateOpposite, TickMajor, TickMinor, IsIntervalAutomatic;
    std::int32_t NumberOfMajor, MinorPerMajor;
    std::uint8_t IsLimitsAutomatic;
    double LimitsMinimum, LimitsMaximum;
    char Title[61];
    std::uint8_t TitleLocation, TitleAlignment;
    std::int32_t GridColor;
    std::uint8_t GridStyle;
    std::int32_t GridWidth, AxisColor, AxisWidth;
};
static_assert(sizeof(THorizontalAxisProps) == 112);
#pragma pack(pop)

// Negative, so it cannot be mistaken for a plain colour from 0 to 0xFFFFFF, such as the profile's
// background defaults.
inline constexpr std::int32_t clBtnFace = -16777201;

// The UTF-8 text of a zero-terminated code page 936 field.
std::string FieldText(const char* AField, std::size_t ASize);

// Also the base of the profile, so a field added here exists in both, and it has to be decided in
// CopyProfileToState whether the session takes it.
class TZrKovraState {
public:
    TZrKovraState() = default;
    // Virtual so that a profile can be deleted through a pointer to its base.
    virtual ~TZrKovraState() = default;

    void SeriesOptionsReset();
    bool IsUsedNumberFrom() const;
    bool IsDateValid(TKovraDay ADate) const;

    std::int32_t YearlyTypeIndex = 5, SemiAnnualyTypeIndex = 5, QuarterlyTypeIndex = 2;
    // Each default starts equal to its current partner: quarterly 2, the others 5.
    std::int32_t DefQuarterlyTypeIndex = 2, DefSemiAnnualTypeIndex = 5, DefYearlyTypeIndex = 5;
    std::int32_t WeeklyTypeIndex = 5, DefWeeklyTypeIndex = 5;
    std::int32_t Decimals = 2, DefDecimals = 2;
    std::int32_t NumberFrom = 1;
    std::string DefDescription = "&D:&O", Description = "&D:&O";
    std::string DefIdentifier = "s&N", Identifier = "s&N";
    TZrKovraTimeFramePeriodType TFPeriodType = TZrKovraTimeFramePeriodType::ptFullPeriod;
    std::int32_t LastObs = 24;
    TZrKovraTimeFrameLastType LastType = TZrKovraTimeFrameLastType::ltObservations;
    // Sixteen bits reach day 65535, which is 4 June 2079. Subtracting two days gives an int, so a
    // reversed range yields a negative number and does not wrap.
    TKovraDay ObsFrom = 0, ObsTo = 0;
    TKovraExportContent ExportContent = TKovraExportContent::ecTable;
    TKovraExportFormat ExportFormat = TKovraExportFormat::efExcel;
    bool IsUseOle = true, IsUseFunction = false;
    std::int32_t GraphHeight = 480, GraphWidth = 640;
    std::string LastExportPath;
    TGridSettingState GridSettingState = TGridSettingState::gssUnknown;
    TMultiChartsSettingState MultiChartsSettingState = TMultiChartsSettingState::mcssUnknown;
    TSplitAxisSettingState SplitAxisSettingState = TSplitAxisSettingState::sssUnknown;
    TCoordSettingState CoordSettingState = TCoordSettingState::ssUnknown;
    bool IsHideBlank = false;
    TZrKovraDGDisplayMode DisplayMode = TZrKovraDGDisplayMode::dmIndication;
    TZrKovraSortMode SortMode = TZrKovraSortMode::smAsc;
    bool IsDownloadNewWorkBook = false, IsDownloadNewWorkSheet = false;
    bool ReserveSeriesInfo = false;
    TZrKovraCustomNewObsTFType CustomNewObsType = TZrKovraCustomNewObsTFType::notLastObs;
    TKovraDay CustomObsTo = 0, CustomObsFrom = 0;
    std::int32_t CustomLastObs = 0, CustomBeforeObs = 0;
    TExportTitleOption3 TitleOption;
    void SetTitleOption(const TExportTitleOption3& AOption) { TitleOption = AOption; }
};

// What a profile's absent keys fall back to besides the fixed defaults.
struct TProfileContext {
    TKovraDay Today = 0;
    std::string ExportFolder;  // LastExportPath
};

class TZrKovraProfile : public TZrKovraState {
public:
    // Reads AProfileFileName (a missing or unreadable file gives the
    // defaults) and the background file name of AFullChartFileName.
    TZrKovraProfile(std::filesystem::path AProfileFileName, std::filesystem::path AFullChartFileName,
                    TProfileContext AContext);
    // Has no body here because IniFile is only forward declared: a destructor generated in this
    // header could not delete FFullChartINI.
    ~TZrKovraProfile() override;

    // Can run again on a living profile, as CopyDefaultProfileToUser does, so references to the
    // profile object stay good across a reload.
    void LoadFromFile(const std::filesystem::path& AFileName);
    // Throws std::runtime_error when the file cannot be written.
    void SaveToFile(const std::filesystem::path& AFileName) const;

    std::int32_t CreateExcelObjectWaitTime() const { return FCreateExcelObjectWaitTime; }
    const std::filesystem::path& ProfileFileName() const { return FProfileFileName; }
    const std::string& UserBKFileName() const { return FUserBKFileName; }
    bool IsUseBKFile() const { return FIsUseBKFile; }
    // Dereferences the pointer without a test, so FFullChartINI must be set before either form is
    // called.
    platform::IniFile& FullChartINI() { return *FFullChartINI; }
    const platform::IniFile& FullChartINI() const { return *FFullChartINI; }

    TZrKovraChartType GraphType = TZrKovraChartType::ctLine;
    std::string TitleFootNote, TitleAuthor;
    // One entry per line, each followed by CR LF.
    std::string HisSearchText, HisSourceText, HisKickText;
    TAlignment TitleAlignment = TAlignment::taCenter, WatermarkAlignment = TAlignment::taRightJustify;
    TZrKovraSeriesType SeriesType = TZrKovraSeriesType::stLine;
    std::int32_t LineType = 0, LineWidth = 2;
    bool IsWholeYear = false, IsCenterTickMarks = false, IsVerticalText = false, IsTwoLines = false;
    bool IsNonTradingDay = true, IsGraphFramed = false, IsShowLegend = true, IsPlotAreaFramed = false;
    bool IsOmitObservation = false;
    std::int32_t PlotAreaBKColor = 0xFFFFFF, GraphBKColor = 0xFFFFFF;
    bool IsUseGraphBK = false, IsUsePlotAreaBK = false;
    std::int32_t DateFormatIndex = 0;
    bool IsMonochrome = false;
    std::string WatermarkCaption;
    TZrKovraLegendPosition LegendPosition = TZrKovraLegendPosition::lpBottom;
    TZrKovraSourcePosition SourcePosition = TZrKovraSourcePosition::srcRightBottom;
    std::string CustomExportPath, CustomSource, CustomCountry, CustomLocate, CustomImportUPDPath, CustomImportExcelPath;

    // Null while the file has no such section.
    std::unique_ptr<TFontProps> MainTitleFontProps, SubTitleFontProps, XAxisTitleFontProps, YAxisTitleFontProps,
        XAxisLabelFontProps, YAxisLabelFontProps, LegendFontProps, FootNoteFontProps, AuthorFontProps,
        WatermarkFontProps;
    std::unique_ptr<TVerticalAxisProps3> TopChartLeftAxisProps, TopChartRightAxisProps, MiddleChartLeftAxisProps,
        MiddleChartRightAxisProps, BottomChartLeftAxisProps, BottomChartRightAxisProps;
    std::unique_ptr<THorizontalAxisProps> BottomAxisProps;

private:
    std::filesystem::path FProfileFileName;
    // Kept by value because LoadFromFile takes no context of its own and may run long after
    // construction.
    TProfileContext FContext;
    std::int32_t FCreateExcelObjectWaitTime = 3000;
    std::unique_ptr<platform::IniFile> FFullChartINI;
    std::string FUserBKFileName;
    bool FIsUseBKFile = false;
    platform::ThreadAffinity thread_;
};

// Copies what the session takes from a profile (not the defaults,
// NumberFrom, ReserveSeriesInfo or the chart toggles).
void CopyProfileToState(const TZrKovraProfile& AProfile, TZrKovraState& AState);

}  // namespace kovra
