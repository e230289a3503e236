/*
 * Loads and saves the kovra profile as an INI file. Plain keys come from one table whose entries
 * hold a reader and a writer; the font and axis records go through visitor functions that
 * SectionIO runs in either direction, so most key names and defaults are stated once. Loading
 * fills every plain key from the file or its default, but touches a record only when its section
 * exists. Saving opens the target again, lays the current values over it and writes it in one
 * final step.
 */
#include "kovra/core/ZrKovraProfile.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "kovra/core/ZrStringList.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Text.h"

namespace kovra {

namespace {

using platform::IniFile;
using P = TZrKovraProfile;

// One plain key of kovra.ini: how it reads (with its default) and writes.
struct Binding {
    // The context supplies defaults that depend on the day or the export folder; the profile is
    // also readable, so a default can come from one of its own members.
    std::function<void(const IniFile&, P&, const TProfileContext&)> read;
    std::function<void(IniFile&, const P&)> write;
};

// An integer key; values outside 0..maxValue (enumerations) read as the default.
template <class T>
Binding intKey(const char* sec, const char* key, T P::*m, std::function<std::int64_t(const TProfileContext&)> def,
               std::int64_t maxValue = std::numeric_limits<std::int32_t>::max(),
               std::int64_t minValue = std::numeric_limits<std::int32_t>::min()) {
    // The closures copy their captures because the table that holds them outlives this call. Only
    // the pointers sec and key are copied, not their text, so callers must pass string literals or
    // storage that lasts as long.
    return {[=](const IniFile& ini, P& p, const TProfileContext& c) {
                // The default is worked out on each read, as it may depend on the context's day.
                const std::int64_t d = def(c);
                std::int64_t v = ini.readInt(sec, key, d);
                // The test runs on the 64-bit value, before the cast to T could change it: with
                // the usual upper limit of 2147483647, a v of 3000000000 becomes d. The default
                // itself is not tested, so it must already fit the range.
                if (v < minValue || v > maxValue)
                    v = d;
                p.*m = static_cast<T>(v);
            },
            [=](IniFile& ini, const P& p) { ini.writeInt(sec, key, static_cast<std::int64_t>(p.*m)); }};
}

template <class T>
Binding intKey(const char* sec, const char* key, T P::*m, std::int64_t def) {
    // Wraps a fixed default as a function and leaves the limits at the full 32-bit range, so a
    // negative number in the file is accepted.
    return intKey<T>(sec, key, m, [def](const TProfileContext&) { return def; });
}

// E is deduced from def and last alone. type_identity_t keeps m out of the deduction, which lets a
// pointer to a TZrKovraState member convert to a pointer to a profile member; deduced directly,
// such a call would not match.
template <class E>
Binding enumKey(const char* sec, const char* key, std::type_identity_t<E P::*> m, E def, E last) {
    const auto d = static_cast<std::int64_t>(def);
    // Each number from 0 to last is cast to E, while -1 or last + 1 reads as def. An enumerator
    // added after last needs the table entry changed too, or its saved value comes back as the
    // default.
    return intKey<E>(
        sec, key, m, [d](const TProfileContext&) { return d; }, static_cast<std::int64_t>(last), 0);
}

Binding dayKey(const char* sec, const char* key, TKovraDay P::*m,
               std::function<std::int64_t(const TProfileContext&)> def) {
    // Days are kept within 0..65535: a stored -1 or 70000 reads as the default day.
    return intKey<TKovraDay>(sec, key, m, std::move(def), 65535, 0);
}

Binding boolKey(const char* sec, const char* key, bool P::*m, bool def) {
    return {[=](const IniFile& ini, P& p, const TProfileContext&) { p.*m = ini.readBool(sec, key, def); },
            [=](IniFile& ini, const P& p) { ini.writeBool(sec, key, p.*m); }};
}

Binding titleKey(const char* key, bool TExportTitleOption3::*m, bool def) {
    // These flags lie one level down, inside TitleOption, where a pointer to a profile member
    // cannot reach, hence a separate builder. The section is fixed as Export.
    return {
        [=](const IniFile& ini, P& p, const TProfileContext&) { p.TitleOption.*m = ini.readBool("Export", key, def); },
        [=](IniFile& ini, const P& p) { ini.writeBool("Export", key, p.TitleOption.*m); }};
}

Binding textKey(const char* sec, const char* key, std::string P::*m,
                std::function<std::string(const P&, const TProfileContext&)> def) {
    // The default function runs on each read, even if the key is present, and sees the profile
    // being loaded. It may only use members that the table does not load, or the result would
    // depend on the order of the entries.
    return {[=](const IniFile& ini, P& p, const TProfileContext& c) { p.*m = ini.readString(sec, key, def(p, c)); },
            [=](IniFile& ini, const P& p) { ini.writeString(sec, key, p.*m); }};
}

Binding textKey(const char* sec, const char* key, std::string P::*m) {
    return textKey(sec, key, m, [](const P&, const TProfileContext&) { return std::string(); });
}

// Keys 1..10 of a history, kept as one text with a line per value.
Binding historyKey(const char* sec, const char* prefix, std::string P::*m) {
    // Empty keys are skipped, so gaps close up: with keys 1 and 3 filled, the text has two lines,
    // and the next save stores them as keys 1 and 2.
    return {[=](const IniFile& ini, P& p, const TProfileContext&) {
                std::string text;
                for (int i = 1; i <= 10; ++i) {
                    std::string v = ini.readString(sec, prefix + std::to_string(i));
                    if (!v.empty())
                        text += v + "\r\n";
                }
                p.*m = text;
            },
            [=](IniFile& ini, const P& p) {
                // All ten keys are written each time. Those past the last line are blanked,
                // otherwise the tail of an earlier, longer history would return on the next load;
                // lines after the tenth are not stored. Strings counts from 0 and the keys from 1,
                // hence i - 1.
                TAnsiStringList lines;
                lines.SetText(p.*m);
                for (int i = 1; i <= 10; ++i)
                    ini.writeString(sec, prefix + std::to_string(i), i <= lines.Count() ? lines.Strings(i - 1) : "");
            }};
}

std::int64_t today(const TProfileContext& c) { return c.Today; }

// Builds the table on the first call and shares it afterwards. Loading and saving both walk it, so
// a new plain setting needs one entry here, plus a line in CopyProfileToState if it belongs to the
// state.
const std::vector<Binding>& plainKeys() {
    using S = TZrKovraState;
    using PT = TZrKovraTimeFramePeriodType;
    // No reader uses a member that another entry loads, so the entries can be reordered without
    // changing what is read. The ObsFrom default is 1825 days before Today and stops at 0: Today
    // 45000 gives 43175, while Today 1000 gives 0 instead of a negative day.
    static const std::vector<Binding> keys = {
        intKey<std::int32_t>("TimeFrequency", "YearlyTypeIndex", &S::YearlyTypeIndex, 5),
        intKey<std::int32_t>("TimeFrequency", "SemiAnnualyTypeIndex", &S::SemiAnnualyTypeIndex, 5),
        intKey<std::int32_t>("TimeFrequency", "QuarterlyTypeIndex", &S::QuarterlyTypeIndex, 2),
        intKey<std::int32_t>("TimeFrequency", "WeeklyTypeIndex", &S::WeeklyTypeIndex, 5),
        {[](const IniFile& ini, P& p, const TProfileContext&) {
             // Written out by hand because the default comes from the profile, while the default
             // function of intKey receives only the context.
             p.Decimals = static_cast<std::int32_t>(ini.readInt("SeriesOptions", "Decimals", p.DefDecimals));
         },
         [](IniFile& ini, const P& p) { ini.writeInt("SeriesOptions", "Decimals", p.Decimals); }},
        textKey("SeriesOptions", "Description", &S::Description,
                [](const P& p, const TProfileContext&) { return p.DefDescription; }),
        textKey("SeriesOptions", "Identifier", &S::Identifier,
                [](const P& p, const TProfileContext&) { return p.DefIdentifier; }),
        enumKey("TimeFrame", "PeriodType", &S::TFPeriodType, PT::ptFullPeriod, PT::ptObsBetween),
        intKey<std::int32_t>("TimeFrame", "LastObs", &S::LastObs, 24),
        enumKey("TimeFrame", "LastType", &S::LastType, TZrKovraTimeFrameLastType::ltObservations,
                TZrKovraTimeFrameLastType::ltDays),
        dayKey("TimeFrame", "ObsFrom", &S::ObsFrom,
               [](const TProfileContext& c) { return std::max<std::int64_t>(0, c.Today - 1825); }),
        dayKey("TimeFrame", "ObsTo", &S::ObsTo, today),
        enumKey("TimeFrame", "CustomNewObsType", &S::CustomNewObsType, TZrKovraCustomNewObsTFType::notObsBetween,
                TZrKovraCustomNewObsTFType::notObsBetween),
        dayKey("TimeFrame", "CustomObsFrom", &S::CustomObsFrom, today),
        dayKey("TimeFrame", "CustomObsTo", &S::CustomObsTo, today),
        intKey<std::int32_t>("TimeFrame", "CustomLastObs", &S::CustomLastObs, 24),
        intKey<std::int32_t>("TimeFrame", "CustomBeforeObs", &S::CustomBeforeObs, 24),
        enumKey("Export", "ExportFormat", &S::ExportFormat, TKovraExportFormat::efExcel,
                TKovraExportFormat::efClipboard),
        enumKey("Export", "ExportContent", &S::ExportContent, TKovraExportContent::ecTable,
                TKovraExportContent::ecNone),
        intKey<std::int32_t>("Export", "GraphWidth", &S::GraphWidth, 640),
        intKey<std::int32_t>("Export", "GraphHeight", &S::GraphHeight, 480),
        titleKey("AllTitleElements", &TExportTitleOption3::AllTitleElements, false),
        titleKey("Country", &TExportTitleOption3::Country, false),
        titleKey("TableName", &TExportTitleOption3::TableName, false),
        titleKey("Description", &TExportTitleOption3::Description, true),
        titleKey("Frequency", &TExportTitleOption3::Frequency, true),
        titleKey("Units", &TExportTitleOption3::Units, false),
        titleKey("Identifier", &TExportTitleOption3::Identifier, false),
        titleKey("Sample", &TExportTitleOption3::Sample, false),
        titleKey("UpdateDate", &TExportTitleOption3::UpdateDate, false),
        titleKey("Source", &TExportTitleOption3::Source, false),
        boolKey("Export", "IsUseOle", &S::IsUseOle, true),
        boolKey("Export", "IsUseFunction", &S::IsUseFunction, false),
        textKey("Export", "LastExportPath", &S::LastExportPath,
                [](const P&, const TProfileContext& c) { return c.ExportFolder; }),
        historyKey("Search", "HisSearch", &P::HisSearchText),
        historyKey("Search", "HisSource", &P::HisSourceText),
        historyKey("Search", "HisKick", &P::HisKickText),
        historyKey("CustomData", "CustomSource", &P::CustomSource),
        historyKey("CustomData", "CustomCountry", &P::CustomCountry),
        historyKey("CustomData", "CustomLocate", &P::CustomLocate),
        textKey("CustomData", "CustomExportPath", &P::CustomExportPath),
        textKey("CustomData", "CustomImportUPDPath", &P::CustomImportUPDPath),
        textKey("CustomData", "CustomImportExcelPath", &P::CustomImportExcelPath),
        enumKey("Graph", "GraphType", &P::GraphType, TZrKovraChartType::ctLine, TZrKovraChartType::ctScatterPlot),
        enumKey("Graph", "TitleAlignment", &P::TitleAlignment, TAlignment::taCenter, TAlignment::taCenter),
        enumKey("Graph", "WatermarkAlignment", &P::WatermarkAlignment, TAlignment::taRightJustify,
                TAlignment::taCenter),
        textKey("Graph", "TitleFootNote", &P::TitleFootNote),
        textKey("Graph", "TitleAuthor", &P::TitleAuthor),
        textKey("Graph", "WatermarkCaption", &P::WatermarkCaption),
        enumKey("Graph", "SeriesType", &P::SeriesType, TZrKovraSeriesType::stLine, TZrKovraSeriesType::stStackedBar),
        intKey<std::int32_t>("Graph", "LineType", &P::LineType, 0),
        intKey<std::int32_t>("Graph", "LineWidth", &P::LineWidth, 2),
        boolKey("Graph", "TwoLines", &P::IsTwoLines, false),
        boolKey("Graph", "VerticalText", &P::IsVerticalText, false),
        boolKey("Graph", "CenterTickMarks", &P::IsCenterTickMarks, false),
        boolKey("Graph", "WholeYear", &P::IsWholeYear, false),
        // A negative style index reads as automatic.
        intKey<std::int32_t>(
            "Graph", "DateFormatIndex", &P::DateFormatIndex, [](const TProfileContext&) { return 0; },
            std::numeric_limits<std::int32_t>::max(), 0),
        boolKey("Graph", "GraphFramed", &P::IsGraphFramed, false),
        boolKey("Graph", "UseGraphBK", &P::IsUseGraphBK, false),
        boolKey("Graph", "PlotAreaFramed", &P::IsPlotAreaFramed, false),
        boolKey("Graph", "UsePlotAreaBK", &P::IsUsePlotAreaBK, false),
        intKey<std::int32_t>("Graph", "GraphBKColor", &P::GraphBKColor, 0xFFFFFF),
        intKey<std::int32_t>("Graph", "PlotAreaBKColor", &P::PlotAreaBKColor, 0xFFFFFF),
        boolKey("Graph", "ShowLegend", &P::IsShowLegend, true),
        enumKey("Graph", "LegendPosition", &P::LegendPosition, TZrKovraLegendPosition::lpBottom,
                TZrKovraLegendPosition::lpBottom),
        enumKey("Graph", "SourcePosition", &P::SourcePosition, TZrKovraSourcePosition::srcRightBottom,
                TZrKovraSourcePosition::srcRightBottom),
        boolKey("Graph", "OmitObservation", &P::IsOmitObservation, false),
        boolKey("Graph", "NonWorkingDay", &P::IsNonTradingDay, true),
        boolKey("Graph", "Mono", &P::IsMonochrome, false),
        boolKey("Download", "NewWorkSheet", &S::IsDownloadNewWorkSheet, true),
        boolKey("Download", "NewWorkBook", &S::IsDownloadNewWorkBook, false),
        enumKey("Grid", "DisplayMode", &S::DisplayMode, TZrKovraDGDisplayMode::dmIndication,
                TZrKovraDGDisplayMode::dmDates),
        enumKey("Grid", "SortMode", &S::SortMode, TZrKovraSortMode::smAsc, TZrKovraSortMode::smDesc),
        boolKey("Grid", "IsHideBlank", &S::IsHideBlank, true),
    };
    return keys;
}

// Stores UTF-8 text in a fixed code page 936 field. At most ASize - 1 bytes are copied, so a
// 16-byte field takes 15 and keeps its closing zero. ASize must be at least 1, since the
// subtraction is unsigned.
void setField(char* AField, std::size_t ASize, std::string_view AUtf8) {
    std::string bytes = platform::text::utf8ToCp936(platform::text::truncateCp936(AUtf8, ASize - 1));
    // Clearing the whole field first supplies the terminator and removes what a longer earlier
    // text left behind it.
    std::memset(AField, 0, ASize);
    std::memcpy(AField, bytes.data(), std::min(bytes.size(), ASize - 1));
}

// Reads or writes one section's keys; fields are copied in and out because
// the packed records' members cannot bind to references.
struct SectionIO {
    // Exactly one of the two pointers is set, and out decides the direction. A visitor can
    // therefore be one list of keys that serves both loading and saving.
    const IniFile* in = nullptr;
    IniFile* out = nullptr;
    std::string sec;

    // Visitors call this as field = io.i(key, field, default). Writing stores the value and
    // returns it unchanged, so the assignment has no effect; reading ignores the value passed in
    // and returns the file's number or the default.
    template <class T>
    T i(const char* key, T value, std::int64_t def) {
        if (out) {
            out->writeInt(sec, key, static_cast<std::int64_t>(value));
            return value;
        }
        return static_cast<T>(in->readInt(sec, key, def));
    }
    // The records keep flags as bytes. Any nonzero byte is saved as true and comes back as 1, so a
    // flag of 255 does not survive a round trip as 255.
    std::uint8_t b(const char* key, std::uint8_t value, bool def) {
        if (out) {
            out->writeBool(sec, key, value != 0);
            return value;
        }
        return in->readBool(sec, key, def) ? 1 : 0;
    }
    // Limits may be NaN, written "NAN".
    double d(const char* key, double value, double def) {
        if (out) {
            if (std::isnan(value))
                out->writeString(sec, key, "NAN");
            else
                out->writeDouble(sec, key, value);
            return value;
        }
        // The marker is looked for before the entry is read as a number, in any letter case. A
        // missing key does not match it and ends up at def, which may itself be NaN.
        if (platform::text::asciiEqualNoCase(in->readString(sec, key), "NAN"))
            return std::numeric_limits<double>::quiet_NaN();
        return in->readDouble(sec, key, def);
    }
    // The size must be that of the whole array. The field holds code page 936 bytes and the INI
    // side UTF-8; FieldText and setField convert between them.
    void text(const char* key, char* field, std::size_t size, std::string_view def) {
        if (out)
            out->writeString(sec, key, FieldText(field, size));
        else
            setField(field, size, in->readString(sec, key, def));
    }
};

// The ten font sections share these key names and defaults; only the section name in io tells them
// apart.
void visitFont(SectionIO& io, TFontProps& f) {
    f.Charset = io.i<std::uint8_t>("Charset", f.Charset, 134);
    f.Color = io.i<std::uint32_t>("Color", f.Color, 0);
    // The default face follows the interface language at load time. sizeof gives the capacity only
    // while Name is an array member; with a pointer it would give the pointer's size.
    io.text("Name", f.Name, sizeof f.Name, IsChineseUI() ? "宋体" : "MS Sans Serif");
    f.Size = io.i<std::int32_t>("Size", f.Size, 12);
    f.Style_Bold = io.b("Bold", f.Style_Bold, false);
    f.Style_Italic = io.b("Italic", f.Style_Italic, false);
    f.Style_Underline = io.b("Underline", f.Style_Underline, false);
    f.Style_StrikeOut = io.b("StrikeOut", f.Style_StrikeOut, false);
}

void visitValueAxis(SectionIO& io, TVerticalAxisProps3& a) {
    // NaN as the default marks a limit that was never given, which 0 could not do, since 0 is a
    // possible limit on a value axis.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    a.ShowAxis = io.b("ShowAxis", a.ShowAxis, true);
    a.ShowTickMarks = io.b("ShowTickMarks", a.ShowTickMarks, true);
    a.ShowGrid = io.b("ShowGrid", a.ShowGrid, false);
    a.ShowZeroLine = io.b("ShowZeroLine", a.ShowZeroLine, false);
    a.IsDuplicateOpposite = io.b("IsDuplicateOpposite", a.IsDuplicateOpposite, false);
    a.TickMajor = io.i<std::uint8_t>("TickMajor", a.TickMajor, 0);
    a.TickMinor = io.i<std::uint8_t>("TickMinor", a.TickMinor, 3);
    a.IsLogarithmic = io.b("IsLogarithmic", a.IsLogarithmic, false);
    a.IsAlwaysIncludeZero = io.b("IsAlwaysIncludeZero", a.IsAlwaysIncludeZero, false);
    a.IsReversed = io.b("IsReversed", a.IsReversed, false);
    a.IsRoundNumbers = io.b("IsRoundNumbers", a.IsRoundNumbers, true);
    // Major and minor intervals have a flag each, and so do the two limits below. The record's
    // combined flags IsIntervalAutomatic and IsLimitsAutomatic are not visited here; LoadFromFile
    // sets them.
    a.IsIntervalMajorAuto = io.b("IsIntervalMajorAuto", a.IsIntervalMajorAuto, true);
    a.IsIntervalMinorAuto = io.b("IsIntervalMinorAuto", a.IsIntervalMinorAuto, true);
    a.NumberOfMajor = io.i<std::int32_t>("NumberOfMajor", a.NumberOfMajor, 5);
    a.MinorPerMajor = io.i<std::int32_t>("MinorPerMajor", a.MinorPerMajor, 3);
    a.IsLimitsMinAuto = io.b("IsLimitsMinAuto", a.IsLimitsMinAuto, true);
    a.IsLimitsMaxAuto = io.b("IsLimitsMaxAuto", a.IsLimitsMaxAuto, true);
    a.LimitsMinimum = io.d("LimitsMinimum", a.LimitsMinimum, nan);
    a.LimitsMaximum = io.d("LimitsMaximum", a.LimitsMaximum, nan);
    a.IsUseThousand = io.b("IsUseThousand", a.IsUseThousand, false);
    io.text("Title", a.Title, sizeof a.Title, "");
    a.IsTitleRotated = io.b("IsTitleRotated", a.IsTitleRotated, false);
    a.TitleLocation = io.i<std::uint8_t>("TitleLocation", a.TitleLocation, 1);
    a.TitleAlignment = io.i<std::uint8_t>("TitleAlignment", a.TitleAlignment, 0);
    a.GridColor = io.i<std::int32_t>("GridColor", a.GridColor, clBtnFace);
    a.GridStyle = io.i<std::uint8_t>("GridStyle", a.GridStyle, 0);
    a.GridWidth = io.i<std::int32_t>("GridWidth", a.GridWidth, 1);
    a.ZeroLineColor = io.i<std::int32_t>("ZeroLineColor", a.ZeroLineColor, 0);
    a.ZeroLineStyle = io.i<std::uint8_t>("ZeroLineStyle", a.ZeroLineStyle, 2);
    a.ZeroLineWidth = io.i<std::int32_t>("ZeroLineWidth", a.ZeroLineWidth, 1);
    a.AxisColor = io.i<std::int32_t>("AxisColor", a.AxisColor, 0);
    a.AxisWidth = io.i<std::int32_t>("AxisWidth", a.AxisWidth, 1);
}

// Differs from the value axis in more than its keys: one flag covers both intervals, one covers
// both limits, and TickMinor and MinorPerMajor have other defaults. The two lists therefore cannot
// be merged without changing what files with missing keys read as.
void visitTimeAxis(SectionIO& io, THorizontalAxisProps& a) {
    a.ShowAxis = io.b("ShowAxis", a.ShowAxis, true);
    a.ShowTickMarks = io.b("ShowTickMarks", a.ShowTickMarks, true);
    a.ShowGrid = io.b("ShowGrid", a.ShowGrid, false);
    a.IsDuplicateOpposite = io.b("IsDuplicateOpposite", a.IsDuplicateOpposite, false);
    a.TickMajor = io.i<std::uint8_t>("TickMajor", a.TickMajor, 0);
    a.TickMinor = io.i<std::uint8_t>("TickMinor", a.TickMinor, 0);
    a.IsIntervalAutomatic = io.b("IsIntervalAutomatic", a.IsIntervalAutomatic, true);
    a.NumberOfMajor = io.i<std::int32_t>("NumberOfMajor", a.NumberOfMajor, 5);
    a.MinorPerMajor = io.i<std::int32_t>("MinorPerMajor", a.MinorPerMajor, 1);
    a.IsLimitsAutomatic = io.b("IsLimitsAutomatic", a.IsLimitsAutomatic, true);
    // Here a missing limit reads as 0, not NaN.
    a.LimitsMinimum = io.d("LimitsMinimum", a.LimitsMinimum, 0);
    a.LimitsMaximum = io.d("LimitsMaximum", a.LimitsMaximum, 0);
    io.text("Title", a.Title, sizeof a.Title, "");
    a.TitleLocation = io.i<std::uint8_t>("TitleLocation", a.TitleLocation, 1);
    a.TitleAlignment = io.i<std::uint8_t>("TitleAlignment", a.TitleAlignment, 0);
    a.GridColor = io.i<std::int32_t>("GridColor", a.GridColor, clBtnFace);
    a.GridStyle = io.i<std::uint8_t>("GridStyle", a.GridStyle, 0);
    a.GridWidth = io.i<std::int32_t>("GridWidth", a.GridWidth, 1);
    a.AxisColor = io.i<std::int32_t>("AxisColor", a.AxisColor, 0);
    a.AxisWidth = io.i<std::int32_t>("AxisWidth", a.AxisWidth, 1);
}

// Ties an INI section to the profile member that owns its record. A null member means that no such
// section has been loaded and no record made.
template <class R>
struct Section {
    const char* name;
    std::unique_ptr<R> P::*record;
};

// The names are part of the file format. Renaming one, even AuthorFontProps to match its
// neighbours, would leave the settings in existing files unread.
const Section<TFontProps> kFonts[] = {
    {"MainTitleFont", &P::MainTitleFontProps},   {"SubTitleFont", &P::SubTitleFontProps},
    {"XAxisTitleFont", &P::XAxisTitleFontProps}, {"YAxisTitleFont", &P::YAxisTitleFontProps},
    {"XAxisLabelFont", &P::XAxisLabelFontProps}, {"YAxisLabelFont", &P::YAxisLabelFontProps},
    {"LegendFont", &P::LegendFontProps},         {"FootNoteFont", &P::FootNoteFontProps},
    {"AuthorFontProps", &P::AuthorFontProps},    {"WatermarkFont", &P::WatermarkFontProps}};
const Section<TVerticalAxisProps3> kValueAxes[] = {
    {"TopChartLeftAxis", &P::TopChartLeftAxisProps},       {"TopChartRightAxis", &P::TopChartRightAxisProps},
    {"MiddleChartLeftAxis", &P::MiddleChartLeftAxisProps}, {"MiddleChartRightAxis", &P::MiddleChartRightAxisProps},
    {"BottomChartLeftAxis", &P::BottomChartLeftAxisProps}, {"BottomChartRightAxis", &P::BottomChartRightAxisProps}};

// Both pointers come from one array, with end just past its last entry. R must be a plain record
// without owning members, because it is filled by memset.
template <class R, class Visit>
void readSections(const IniFile& ini, P& p, const Section<R>* begin, const Section<R>* end, Visit visit) {
    for (const Section<R>* s = begin; s != end; ++s) {
        // A missing section leaves the member as it was: null on a first load, or the values of
        // the previous load on a later one.
        if (!ini.hasSection(s->name))
            continue;
        auto& record = p.*(s->record);
        if (!record) {
            record = std::make_unique<R>();
            // Zeroes the fields that the visitor does not handle, so they have a known value. An
            // existing record is not cleared but updated in place, which keeps pointers to it
            // valid.
            std::memset(record.get(), 0, sizeof(R));
        }
        SectionIO io{&ini, nullptr, s->name};
        visit(io, *record);
    }
}

template <class R, class Visit>
void writeSections(IniFile& ini, const P& p, const Section<R>* begin, const Section<R>* end, Visit visit) {
    for (const Section<R>* s = begin; s != end; ++s) {
        // A null record is skipped, and a section of that name already in the file stays there.
        // Dropping a record therefore does not remove its stored settings.
        if (const auto& record = p.*(s->record)) {
            SectionIO io{nullptr, &ini, s->name};
            // The visitor takes a modifiable record and assigns to each field, which the const
            // profile does not allow, so it works on a copy.
            R copy = *record;
            visit(io, copy);
        }
    }
}

}  // namespace

// strnlen stops at the first zero byte or at ASize, so a field filled to its last byte without a
// terminator is still read within its bounds.
std::string FieldText(const char* AField, std::size_t ASize) {
    return platform::text::cp936ToUtf8(std::string_view(AField, strnlen(AField, ASize)));
}

// Changes memory only; a stored profile keeps the old values until it is saved again.
void TZrKovraState::SeriesOptionsReset() {
    Decimals = DefDecimals;
    Description = DefDescription;
    Identifier = DefIdentifier;
}

// The search is case-sensitive and matches anywhere in either text: "GDP &N" counts, "GDP &n" does
// not.
bool TZrKovraState::IsUsedNumberFrom() const {
    return Description.find("&N") != std::string::npos || Identifier.find("&N") != std::string::npos;
}

// Both bounds are inclusive. With ObsFrom 100 and ObsTo 200, days 100 and 200 pass in either dated
// mode, while 201 passes only with ptObsFrom. If ObsFrom lies after ObsTo, ptObsBetween accepts no
// day. The remaining period types do not restrict the date here.
bool TZrKovraState::IsDateValid(TKovraDay ADate) const {
    switch (TFPeriodType) {
        case TZrKovraTimeFramePeriodType::ptObsFrom:
            return ADate >= ObsFrom;
        case TZrKovraTimeFramePeriodType::ptObsBetween:
            return ObsFrom <= ADate && ADate <= ObsTo;
        default:
            return true;
    }
}

TZrKovraProfile::TZrKovraProfile(std::filesystem::path AProfileFileName, std::filesystem::path AFullChartFileName,
                                 TProfileContext AContext)
    : FProfileFileName(std::move(AProfileFileName)), FContext(std::move(AContext)) {
    FFullChartINI = std::make_unique<IniFile>();
    try {
        *FFullChartINI = IniFile(AFullChartFileName);
    } catch (const std::runtime_error&) {
        // An unreadable layout file reads as empty; the path is kept for saving.
        *FFullChartINI = IniFile();
    }
    FUserBKFileName = FFullChartINI->readString("Background", "Filename");
    std::error_code ec;
    // The error_code overload makes a failed lookup count as not existing instead of throwing out
    // of the constructor. The check reflects the moment of construction.
    FIsUseBKFile = !FUserBKFileName.empty() && std::filesystem::exists(FUserBKFileName, ec);
    // Comes last because loading needs FContext. It has to use the member, as the parameter
    // AProfileFileName was moved from in the initializer list.
    LoadFromFile(FProfileFileName);
}

// Defined in this file because IniFile is a complete type here, which std::unique_ptr needs in
// order to delete one.
TZrKovraProfile::~TZrKovraProfile() = default;

// Can be called again with another file, but that is not a full reset: plain keys missing there
// return to their defaults, while records whose sections are missing keep their contents.
// FProfileFileName does not change.
void TZrKovraProfile::LoadFromFile(const std::filesystem::path& AFileName) {
    thread_.check();
    IniFile ini;
    try {
        ini = IniFile(AFileName);
    } catch (const std::runtime_error&) {
        ini = IniFile();  // unreadable: every key at its default
    }
    for (const Binding& b : plainKeys())
        b.read(ini, *this, FContext);
    // This key is not in plainKeys, so its name must be kept the same here and in SaveToFile.
    FCreateExcelObjectWaitTime = static_cast<std::int32_t>(ini.readInt("Other", "CreateExcelObjectWaitTime", 3000));
    readSections(ini, *this, std::begin(kFonts), std::end(kFonts), visitFont);
    readSections(ini, *this, std::begin(kValueAxes), std::end(kValueAxes), [](SectionIO& io, TVerticalAxisProps3& a) {
        // Set before the visit on every load; without this a new record would keep the zeros from
        // memset in both flags.
        a.IsIntervalAutomatic = a.IsLimitsAutomatic = 1;  // not stored in the file
        visitValueAxis(io, a);
    });
    // The only record of its type, so it has no section table and repeats the steps of
    // readSections: skip if absent, create zeroed, then visit.
    if (ini.hasSection("BottomAxis")) {
        if (!BottomAxisProps) {
            BottomAxisProps = std::make_unique<THorizontalAxisProps>();
            std::memset(BottomAxisProps.get(), 0, sizeof(THorizontalAxisProps));
        }
        SectionIO io{&ini, nullptr, "BottomAxis"};
        visitTimeAxis(io, *BottomAxisProps);
    }
}

void TZrKovraProfile::SaveToFile(const std::filesystem::path& AFileName) const {
    thread_.check();
    // Opening is not guarded as it is in LoadFromFile. If it throws, the error reaches the caller
    // before anything is saved, instead of an empty profile replacing a file that could not be
    // read.
    IniFile ini(AFileName);  // keeps what the file holds besides our keys
    // Values that came from a default are written as well, and so become fixed: an ObsTo that was
    // absent and read as today is stored as that day's number and no longer follows the date.
    for (const Binding& b : plainKeys())
        b.write(ini, *this);
    writeSections(ini, *this, std::begin(kFonts), std::end(kFonts), visitFont);
    writeSections(ini, *this, std::begin(kValueAxes), std::end(kValueAxes), visitValueAxis);
    // As in writeSections, a missing record leaves the file's section alone, and the visitor gets
    // a copy.
    if (BottomAxisProps) {
        SectionIO io{nullptr, &ini, "BottomAxis"};
        THorizontalAxisProps copy = *BottomAxisProps;
        visitTimeAxis(io, copy);
    }
    ini.writeInt("Other", "CreateExcelObjectWaitTime", FCreateExcelObjectWaitTime);
    // Must stay last, since changes made to ini after this call would not be saved.
    ini.save();
}

// Copies field by field so that s keeps its own DefDecimals, DefDescription and DefIdentifier; a
// later SeriesOptionsReset on s returns to those, not to the profile's. Chart styling, search
// histories and custom-data settings are not passed on. A new state field is silently left out
// until it gets a line here.
void CopyProfileToState(const TZrKovraProfile& p, TZrKovraState& s) {
    s.YearlyTypeIndex = p.YearlyTypeIndex;
    s.SemiAnnualyTypeIndex = p.SemiAnnualyTypeIndex;
    s.QuarterlyTypeIndex = p.QuarterlyTypeIndex;
    s.WeeklyTypeIndex = p.WeeklyTypeIndex;
    s.Decimals = p.Decimals;
    s.Description = p.Description;
    s.Identifier = p.Identifier;
    s.TFPeriodType = p.TFPeriodType;
    s.LastObs = p.LastObs;
    s.LastType = p.LastType;
    s.ObsFrom = p.ObsFrom;
    s.ObsTo = p.ObsTo;
    s.ExportFormat = p.ExportFormat;
    s.ExportContent = p.ExportContent;
    s.GraphWidth = p.GraphWidth;
    s.GraphHeight = p.GraphHeight;
    s.CustomNewObsType = p.CustomNewObsType;
    s.CustomObsFrom = p.CustomObsFrom;
    s.CustomObsTo = p.CustomObsTo;
    s.CustomLastObs = p.CustomLastObs;
    s.CustomBeforeObs = p.CustomBeforeObs;
    s.SetTitleOption(p.TitleOption);
    s.IsUseOle = p.IsUseOle;
    s.IsUseFunction = p.IsUseFunction;
    s.LastExportPath = p.LastExportPath;
    s.IsDownloadNewWorkSheet = p.IsDownloadNewWorkSheet;
    s.IsDownloadNewWorkBook = p.IsDownloadNewWorkBook;
    s.DisplayMode = p.DisplayMode;
    s.SortMode = p.SortMode;
    s.IsHideBlank = p.IsHideBlank;
}

}  // namespace kovra
