/*
 * Publishes the chart control under the class name "TZMChart", so that its properties and methods
 * can be reached by name through TPropValue values. Arguments come as a span and pass through
 * small readers that turn a missing or wrongly typed one into an empty text or zero, so the
 * wrappers do no argument checks of their own. String lists and fonts travel as text and are
 * rebuilt on the way in. One builder collects the whole entry: RegisterTZMChartClass starts it and
 * hands it to RegisterTZMChartMore for the rest. The entry has to be registered before the class
 * can be found by name.
 */
#include "Components/tzmchart/uZrZMChartClass.h"

#include "Components/tzmchart/uZrZMChart.h"
#include "core/rtti/PublishedClass.h"

#include <cstdlib>

namespace tzmchart {

using core::rtti::TClassBuilder;
using core::rtti::TPropValue;
using core::rtti::TTypeKind;
using C = TZMChartCore;

namespace {

// A missing argument and one of another kind both give an empty string. Numbers are not converted
// to text, so passing 5 as a series name arrives as an empty name.
std::string textArg(std::span<const TPropValue> a, std::size_t i) {
    return i < a.size() && std::holds_alternative<std::string>(a[i]) ? std::get<std::string>(a[i]) : std::string();
}

// Takes an integer where a real is expected, so a caller may pass 3 instead of 3.0. A missing
// argument or any other kind, text such as "3" included, counts as 0.
double realArg(std::span<const TPropValue> a, std::size_t i) {
    if (i >= a.size())
        return 0;
    if (std::holds_alternative<double>(a[i]))
        return std::get<double>(a[i]);
    if (std::holds_alternative<std::int64_t>(a[i]))
        return double(std::get<std::int64_t>(a[i]));
    return 0;
}

// Goes through realArg, so a real is accepted and cut toward zero: 2.9 gives 2 and -2.9 gives -2.
// Because the value passes through a double, integers stay exact up to 2^53 in size, far beyond
// the colours, flags and positions read here.
long long intArg(std::span<const TPropValue> a, std::size_t i) { return static_cast<long long>(realArg(a, i)); }

// String lists cross as their text: one line per string.
std::string linesText(const std::vector<std::string>& v) {
    // The last string gets its line break too, so {"1", "0"} becomes "1\r\n0\r\n". That keeps an
    // empty list (empty text) apart from a list holding one empty string ("\r\n").
    std::string s;
    for (const std::string& line : v)
        s += line + "\r\n";
    return s;
}

// The reverse of linesText, also taking text with bare "\n" breaks. Empty lines in the middle are
// kept, because list positions can matter: BtnEnabled is read by button index. "a\r\n\r\nb" gives
// "a", "" and "b".
std::vector<std::string> textLines(const std::string& s) {
    std::vector<std::string> v;
    std::size_t start = 0;
    // Stops once start reaches the end, so a closing line break adds no extra empty string:
    // "1\r\n" gives one entry, and empty text gives none.
    while (start < s.size()) {
        std::size_t end = s.find('\n', start);
        // A last line without a break still counts. Setting end to the size makes the next start
        // lie past the text, which ends the loop.
        if (end == std::string::npos)
            end = s.size();
        std::string line = s.substr(start, end - start);
        // Drops just the one carriage return that belongs to the break; any other stays part of
        // the string.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        v.push_back(std::move(line));
        start = end + 1;
    }
    return v;
}

// Fonts cross as "name,size,charset,colour,bold"; a part left out or not a
// number keeps the font's own.
std::string fontText(const TFont& f) {
    // Writes the parts in the order textFont reads them, with the colour as a decimal number. Size
    // 9, charset 134, colour 0x0000FF and bold on "Arial" give "Arial,9,134,255,1".
    return f.Name + "," + std::to_string(f.Size) + "," + std::to_string(int(f.Charset)) + "," +
           std::to_string(f.Color) + "," + (f.Bold ? "1" : "0");
}

// f comes in as the font in use and serves as the default for every part, so a partial text
// changes only what it names. For ",12" the name is empty and kept, the size becomes 12, and
// charset, colour and bold stay as they were.
TFont textFont(const std::string& s, TFont f) {
    // Splits at every comma and keeps empty parts, so each part holds its fixed position even when
    // earlier ones are left blank. Empty text gives a single empty part, and parts after the fifth
    // are ignored.
    const std::vector<std::string> parts = [&] {
        std::vector<std::string> v;
        std::size_t start = 0;
        for (;;) {
            const std::size_t comma = s.find(',', start);
            v.push_back(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos)
                return v;
            start = comma + 1;
        }
    }();
    // Reads part i as a decimal number and writes out only when it is wholly numeric and within lo
    // to hi. A false result therefore means the caller must leave the font's field alone.
    const auto number = [&](std::size_t i, long long lo, long long hi, long long& out) {
        if (i >= parts.size() || parts[i].empty())
            return false;
        char* end = nullptr;
        const long long v = std::strtoll(parts[i].c_str(), &end, 10);
        // A character left after the digits refuses the whole part, so "12pt" does not become 12.
        // A number too long for long long is clamped by strtoll to its limit and then fails the
        // range check.
        if (*end || v < lo || v > hi)
            return false;
        out = v;
        return true;
    };
    if (!parts.empty() && !parts[0].empty())
        f.Name = parts[0];
    // One variable serves all four numbers; each is used only after its own call returned true, so
    // a value from an earlier part cannot leak into a later field.
    long long v = 0;
    // Zero and negative sizes are refused and the present size stays.
    if (number(1, 1, 1000, v))
        f.Size = int(v);
    // The range is checked before the cast to a byte; without it 256 would wrap round to 0 and
    // select another charset.
    if (number(2, 0, 255, v))
        f.Charset = std::uint8_t(v);
    // Limits the colour to 24 bits: 16777215 is the highest accepted, and 16777216 leaves the
    // colour unchanged.
    if (number(3, 0, 0xFFFFFF, v))
        f.Color = gfx::Color(v);
    // Only "0" and "1" count, matching what fontText writes; a word such as "true" is not a number
    // and leaves the weight unchanged.
    if (number(4, 0, 1, v))
        f.Bold = v != 0;
    return f;
}

// Turns argument i into an enum value, where count is the number of valid values starting at 0.
// Anything outside falls back to value 0 and no error is raised: with a count of 2, the numbers 0
// and 1 pass, while 2 and -1 both become 0. The count passed in has to grow with the enum, or new
// values will be read as the first one.
template <class E>
E enumArg(std::span<const TPropValue> a, std::size_t i, int count) {
    const long long v = intArg(a, i);
    return E(v < 0 || v >= count ? 0 : v);
}

}  // namespace

namespace {

// The two-sided bars, saving and copying, the setup dialog, the hint, the
// watermark, the string lists and the fonts.
void RegisterTZMChartMore(TClassBuilder<C>& b) {
    // Publishes one font as a text property. Writing first reads the present font through get,
    // lays the text over it and stores the result through set, which is what makes partial texts
    // work. The accessors take a non-const chart because AllAx() and its like are not const, hence
    // the cast in the reader. get and set are captured by value since the stored functions outlive
    // this helper.
    const auto font = [&b](const char* name, auto get, auto set) {
        b.String(
            name, [get](const C& c) { return fontText(get(const_cast<C&>(c))); },
            [get, set](C& c, const std::string& v) { set(c, textFont(v, get(c))); });
    };
    // The only method published here that reports a result. The five texts are the series name,
    // the caption of the total and the captions of its three parts.
    b.Method(
         "AddSeriesylBar",
         {TTypeKind::tkUString, TTypeKind::tkUString, TTypeKind::tkUString, TTypeKind::tkUString, TTypeKind::tkUString},
         TTypeKind::tkEnumeration,
         [](C& c, std::span<const TPropValue> a) {
             const bool added =
                 c.AddSeriesylBar(textArg(a, 0), textArg(a, 1), textArg(a, 2), textArg(a, 3), textArg(a, 4));
             // The outcome crosses as the integer 1 or 0, since the declared result kind is an
             // enumeration.
             return TPropValue(std::int64_t(added ? 1 : 0));
         })
        .Method("AddSeriesDataylBar",
                {TTypeKind::tkUString, TTypeKind::tkFloat, TTypeKind::tkFloat, TTypeKind::tkFloat, TTypeKind::tkFloat,
                 TTypeKind::tkFloat, TTypeKind::tkUString},
                TTypeKind::tkUnknown,
                [](C& c, std::span<const TPropValue> a) {
                    // After the name and x come the three right-hand values, then the left-hand
                    // one, then the label. The argument positions must stay in step with the kinds
                    // declared above.
                    c.AddSeriesDataylBar(textArg(a, 0), realArg(a, 1), realArg(a, 2), realArg(a, 3), realArg(a, 4),
                                         realArg(a, 5), textArg(a, 6));
                    return TPropValue();
                })
        .Method("SaveToFile", {}, TTypeKind::tkUnknown,
                [](C& c, std::span<const TPropValue>) {
                    // Calls through the core type reach the override of the actual control, so
                    // this one registration also serves derived controls. On the bare core the
                    // call does nothing. The same holds for SaveToPictureFile, SaveToClipboard and
                    // ChartEdit below.
                    c.SaveToFile();
                    return TPropValue();
                })
        .Method("SaveToPictureFile", {TTypeKind::tkUString}, TTypeKind::tkUnknown,
                [](C& c, std::span<const TPropValue> a) {
                    c.SaveToPictureFile(textArg(a, 0));
                    return TPropValue();
                })
        .Method("SaveToClipboard", {}, TTypeKind::tkUnknown,
                [](C& c, std::span<const TPropValue>) {
                    c.SaveToClipboard();
                    return TPropValue();
                })
        .Method("ChartEdit", {}, TTypeKind::tkUnknown,
                [](C& c, std::span<const TPropValue>) {
                    c.ChartEdit();
                    return TPropValue();
                })
        .Method("ShowHint", {TTypeKind::tkUString, TTypeKind::tkInteger, TTypeKind::tkInteger}, TTypeKind::tkUnknown,
                [](C& c, std::span<const TPropValue> a) {
                    // Both coordinates are cut to whole pixels. ShowHint itself is not virtual; it
                    // passes on to ShowHintText, which is what a host overrides.
                    c.ShowHint(textArg(a, 0), int(intArg(a, 1)), int(intArg(a, 2)));
                    return TPropValue();
                })
        .Boolean(
            "ShowWater", [](const C& c) { return c.ShowWater; }, [](C& c, bool v) { c.ShowWater = v; })
        .String(
            "WaterFile", [](const C& c) { return c.WaterFile; }, [](C& c, const std::string& v) { c.SetWaterFile(v); })
        .String(
            "BtnEnabled", [](const C& c) { return linesText(c.BtnEnabled); },
            [](C& c, const std::string& v) { c.SetBtnEnabled(textLines(v)); })
        .String(
            "NullDateList", [](const C& c) { return linesText(const_cast<C&>(c).AllSe().NullDateList); },
            [](C& c, const std::string& v) { c.AllSe().NullDateList = textLines(v); })
        .String(
            "SeList", [](const C& c) { return linesText(const_cast<C&>(c).AllSe().SeList); },
            [](C& c, const std::string& v) { c.AllSe().SeList = textLines(v); });
    // The axis fonts and the bottom title font are plain fields: the setters only assign them,
    // with no language rule and no repaint.
    font(
        "LeftAxisFont", [](C& c) { return c.AllAx().LeftAxisFont; },
        [](C& c, const TFont& f) { c.AllAx().LeftAxisFont = f; });
    font(
        "RightAxisFont", [](C& c) { return c.AllAx().RightAxisFont; },
        [](C& c, const TFont& f) { c.AllAx().RightAxisFont = f; });
    font(
        "BottomAxisFont", [](C& c) { return c.AxBottom().BottomAxisFont; },
        [](C& c, const TFont& f) { c.AxBottom().BottomAxisFont = f; });
    font(
        "BottomAxisTitleFont", [](C& c) { return c.AxBottom().TiTleFont; },
        [](C& c, const TFont& f) { c.AxBottom().TiTleFont = f; });
    // Read from the series collection but written through SetLegendFont, because the series hold
    // copies of this font that a plain assignment to the collection would leave behind.
    font(
        "LegendFont", [](C& c) { return c.AllSe().LegendFont; }, [](C& c, const TFont& f) { c.SetLegendFont(f); });
    // The five caption fonts are written through the chart's setters and so through
    // TTitle::SetFont. Its language rule may change name, charset or size, so the text read back
    // can differ from the text written.
    font(
        "TitleFont", [](C& c) { return c.TitleFont(); }, [](C& c, const TFont& f) { c.SetTitleFont(f); });
    font(
        "SubTitleFont", [](C& c) { return c.SubTitleFont(); }, [](C& c, const TFont& f) { c.SetSubTitleFont(f); });
    font(
        "DatasourceFont", [](C& c) { return c.DatasourceFont(); },
        [](C& c, const TFont& f) { c.SetDatasourceFont(f); });
    font(
        "FootFont", [](C& c) { return c.FootFont(); }, [](C& c, const TFont& f) { c.SetFootFont(f); });
    // Uses the ordinary setter, not SetFontSizeRaw, so the minimum size of the language rule
    // applies to a font set here.
    font(
        "AuthorFont", [](C& c) { return c.AuthorFont(); }, [](C& c, const TFont& f) { c.SetAuthorFont(f); });
}

}  // namespace

// Fills the entry in the given registry. The quoted names are what callers look up, so renaming
// one breaks them even though everything still compiles. In each enumeration list the position of
// a name is the number cast to the enum, for example "lpRight" at index 2 becomes
// TlegendPosition(2); the lists must keep the order of the enum values.
void RegisterTZMChartClass(core::rtti::TPublishedRegistry& reg) {
    using I = std::int64_t;
    // The name matches what ClassName() returns. The functions registered below capture no chart;
    // each receives the instance it works on, so one entry serves every chart.
    TClassBuilder<C> b(reg.Register("TZMChart"));
    // Integers cross as 64 bits and are narrowed to int when stored. Setting a margin only stores
    // it; a caller who wants to see the change calls the published "Draw" afterwards.
    b.Integer(
         "MarginLeft", [](const C& c) { return c.MarginLeft; }, [](C& c, I v) { c.MarginLeft = int(v); })
        .Integer(
            "MarginRight", [](const C& c) { return c.MarginRight; }, [](C& c, I v) { c.MarginRight = int(v); })
        .Integer(
            "MarginTop", [](const C& c) { return c.MarginTop; }, [](C& c, I v) { c.MarginTop = int(v); })
        .Integer(
            "MarginBottom", [](const C& c) { return c.MarginBottom; }, [](C& c, I v) { c.MarginBottom = int(v); })
        .Enumeration(
            "Tool",
            {"Move", "MarkText", "Select", "AddLine", "AddRect", "AddRadio", "Delete", "AddText", "AddTextArrow",
             "AddArrow", "AddFillRect", "AddFillRadio", "AddVRect", "AddHRect", "AddVLine", "AddHLine", "Big",
             "ImgSize", "Rule"},
            [](const C& c) { return int(c.Tool); }, [](C& c, I v) { c.Tool = TTool(v); })
        .String(
            "Title", [](const C& c) { return c.Title(); }, [](C& c, const std::string& v) { c.SetTitle(v); })
        .String(
            "SubTitle", [](const C& c) { return c.SubTitle(); }, [](C& c, const std::string& v) { c.SetSubTitle(v); })
        .String(
            "Foot", [](const C& c) { return c.Foot(); }, [](C& c, const std::string& v) { c.SetFoot(v); })
        .String(
            "Author", [](const C& c) { return c.Author(); }, [](C& c, const std::string& v) { c.SetAuthor(v); })
        .String(
            "DataSource", [](const C& c) { return c.DataSource(); },
            [](C& c, const std::string& v) { c.SetDataSource(v); })
        .Enumeration(
            "TitleAlign", {"alLeft", "alCenter", "alRight"}, [](const C& c) { return int(c.TitleAlign()); },
            [](C& c, I v) { c.SetTitleAlign(TAlignZM(v)); })
        .Enumeration(
            "DatasourcePosition", {"dpLeftTop", "dpRightTop", "dpLeftBottom", "dpRightBottom"},
            [](const C& c) { return int(c.DatasourcePosition()); },
            [](C& c, I v) { c.SetDatasourcePosition(TDataSourcePosition(v)); })
        .Boolean(
            "LegendVisible", [](const C& c) { return const_cast<C&>(c).AllSe().LegendVisible; },
            [](C& c, bool v) {
                // Repaints only when the setter asks for it, so switching the legend while a chart
                // is still being set up does not paint a chart without data.
                if (c.SetLegendVisible(v))
                    c.Redraw();
            })
        .Enumeration(
            "LegendPosition", {"lpTop", "lpBottom", "lpRight"},
            [](const C& c) { return int(const_cast<C&>(c).AllSe().LegendPosition); },
            [](C& c, I v) { c.AllSe().LegendPosition = TlegendPosition(v); })
        .Boolean(
            "OneColor", [](const C& c) { return const_cast<C&>(c).Chart().OneColor; },
            [](C& c, bool v) { c.Chart().OneColor = v; })
        .Boolean(
            "XLabelVertical", [](const C& c) { return const_cast<C&>(c).AxBottom().XLabelVertical(); },
            [](C& c, bool v) { c.AxBottom().SetXLabelVertical(v); })
        .Integer(
            "XLabalAngle", [](const C& c) { return const_cast<C&>(c).AxBottom().XLabelAngle; },
            [](C& c, I v) { c.AxBottom().XLabelAngle = int(v); })
        .String(
            "DateFormat", [](const C& c) { return const_cast<C&>(c).Chart().DateFormat; },
            [](C& c, const std::string& v) { c.Chart().DateFormat = v; })
        .String(
            "AxisName", [](const C& c) { return const_cast<C&>(c).AllAx().AxisName(); },
            [](C& c, const std::string& v) { c.AllAx().SetAxisName(v); })
        .String(
            "AxisLogString", [](const C& c) { return const_cast<C&>(c).AllAx().AxisLogString(); },
            [](C& c, const std::string& v) { c.AllAx().SetAxisLogString(v); })
        .String(
            "AxisAutoBoundString", [](const C& c) { return const_cast<C&>(c).AllAx().AxisAutoBoundString(); },
            [](C& c, const std::string& v) { c.AllAx().SetAxisAutoBoundString(v); })
        .String(
            "AxisMinyString", [](const C& c) { return const_cast<C&>(c).AllAx().AxisMinyString(); },
            [](C& c, const std::string& v) { c.AllAx().SetAxisMinyString(v); })
        .String(
            "AxisMaxyString", [](const C& c) { return const_cast<C&>(c).AllAx().AxisMaxyString(); },
            [](C& c, const std::string& v) { c.AllAx().SetAxisMaxyString(v); })
        .String(
            "AxisUnitString", [](const C& c) { return const_cast<C&>(c).AllAx().AxisUnitString(); },
            [](C& c, const std::string& v) { c.AllAx().SetAxisUnitString(v); })
        .String("SeriesList", [](const C& c) { return const_cast<C&>(c).AllSe().GetSeriesList(); })
        .Boolean(
            "UseTemplate", [](const C& c) { return const_cast<C&>(c).Chart().UseTemplate; },
            [](C& c, bool v) { c.Chart().UseTemplate = v; })
        .Boolean(
            "ShowGrid", [](const C& c) { return const_cast<C&>(c).AllSe().ShowGrid; },
            [](C& c, bool v) { c.AllSe().ShowGrid = v; })
        .Enumeration(
            "Language", {"Chinese", "English"}, [](const C& c) { return int(const_cast<C&>(c).Language()); },
            [](C& c, I v) { c.SetLanguage(TLanguage(v)); })
        .Integer(
            "InitDataCount", [](const C& c) { return const_cast<C&>(c).Chart().InitDataCount; },
            [](C& c, I v) { c.Chart().InitDataCount = int(v); })
        .Integer(
            "BackColor", [](const C& c) { return I(c.BackColor); }, [](C& c, I v) { c.BackColor = gfx::Color(v); })
        .Boolean(
            "HideNullData", [](const C& c) { return const_cast<C&>(c).AllSe().HideNullData; },
            [](C& c, bool v) { c.AllSe().HideNullData = v; })
        .Boolean(
            "ShowOneSeries", [](const C& c) { return const_cast<C&>(c).AllSe().ShowOneSeries; },
            [](C& c, bool v) { c.AllSe().ShowOneSeries = v; })
        .Boolean(
            "ShowSeriesListBox", [](const C& c) { return const_cast<C&>(c).AllSe().ShowSeriesListBox; },
            [](C& c, bool v) { c.AllSe().ShowSeriesListBox = v; })
        .Boolean(
            "HasBtn", [](const C& c) { return c.HasBtn(); }, [](C& c, bool v) { c.SetHasBtn(v); })
        .Boolean(
            "BarOverlap", [](const C& c) { return c.BarOverlap; }, [](C& c, bool v) { c.BarOverlap = v; })
        .Boolean(
            "ShowToolbar", [](const C& c) { return const_cast<C&>(c).Chart().ShowToolbar; },
            [](C& c, bool v) { c.Chart().ShowToolbar = v; })
        .String(
            "BottomAxisTitle", [](const C& c) { return const_cast<C&>(c).AxBottom().Title; },
            [](C& c, const std::string& v) { c.AxBottom().Title = v; })
        .Boolean(
            "ShowLegendCheckbox", [](const C& c) { return const_cast<C&>(c).AllSe().ShowLegendCheckbox; },
            [](C& c, bool v) { c.AllSe().ShowLegendCheckbox = v; })
        .Boolean(
            "XLabelByOrder", [](const C& c) { return const_cast<C&>(c).AxBottom().XLabelByOrder; },
            [](C& c, bool v) { c.AxBottom().XLabelByOrder = v; })
        .Boolean(
            "AutoLabel", [](const C& c) { return const_cast<C&>(c).AxBottom().AutoLabel; },
            [](C& c, bool v) { c.AxBottom().AutoLabel = v; })
        .Boolean(
            "EnableSetup", [](const C& c) { return c.EnableSetup; }, [](C& c, bool v) { c.EnableSetup = v; })
        .Integer(
            "HintSecond", [](const C& c) { return c.HintSecond; }, [](C& c, I v) { c.HintSecond = int(v); })
        .Integer(
            "MaxMarkLength", [](const C& c) { return const_cast<C&>(c).AxBottom().MaxMarkLength; },
            [](C& c, I v) { c.AxBottom().MaxMarkLength = int(v); })
        .Integer(
            "LeftAxisScaleLength", [](const C& c) { return const_cast<C&>(c).AllAx().LeftAxisScaleLength; },
            [](C& c, I v) { c.AllAx().LeftAxisScaleLength = int(v); })
        .Integer(
            "RightAxisScaleLength", [](const C& c) { return const_cast<C&>(c).AllAx().RightAxisScaleLength; },
            [](C& c, I v) { c.AllAx().RightAxisScaleLength = int(v); })
        .Integer(
            "BottomAxisScaleLength", [](const C& c) { return const_cast<C&>(c).AxBottom().ScaleLength; },
            [](C& c, I v) { c.AxBottom().ScaleLength = int(v); })
        .Pointer(
            "aa", [](const C& c) { return c.aa; }, [](C& c, void* v) { c.aa = v; })
        .Pointer(
            "OnGetFocus", [](const C& c) { return c.OnGetFocus; }, [](C& c, void* v) { c.OnGetFocus = v; })
        .Method("Draw", {}, TTypeKind::tkUnknown,
                [](C& c, std::span<const TPropValue>) {
                    // The published "Draw" takes no canvas, so it maps to the virtual Redraw(),
                    // which uses the control's own surface, and not to the core's
                    // Draw(gfx::Canvas&).
                    c.Redraw();
                    // A default TPropValue stands for "no result" and goes with the result kind
                    // tkUnknown; the other methods without a result do the same.
                    return TPropValue();
                })
        .Method("AddSeries",
                {TTypeKind::tkUString, TTypeKind::tkEnumeration, TTypeKind::tkEnumeration, TTypeKind::tkEnumeration,
                 TTypeKind::tkInteger, TTypeKind::tkInteger, TTypeKind::tkEnumeration},
                TTypeKind::tkUnknown,
                [](C& c, std::span<const TPropValue> a) {
                    // The counts 3, 2 and 12 bound the image position, axis side and style, so
                    // style 11 is kept while 12 becomes style 0. The success flag of AddSeries is
                    // dropped here; a caller by name cannot tell a refused series from an added
                    // one. A missing last argument reads as 0, meaning the labels are not dates.
                    c.AddSeries(textArg(a, 0), enumArg<TImgPosition>(a, 1, 3), enumArg<TAxisPosition>(a, 2, 2),
                                enumArg<TSeriesStyle>(a, 3, 12), gfx::Color(intArg(a, 4)), gfx::Color(intArg(a, 5)),
                                intArg(a, 6) != 0);
                    return TPropValue();
                })
        .Method("AddSeriesData",
                {TTypeKind::tkUString, TTypeKind::tkFloat, TTypeKind::tkFloat, TTypeKind::tkUString,
                 TTypeKind::tkEnumeration},
                TTypeKind::tkUnknown,
                [](C& c, std::span<const TPropValue> a) {
                    // Any nonzero fifth argument marks the point as null; left out, it reads as 0
                    // and the point is an ordinary one. The wrapper asks for no repaint, so many
                    // points can be added before a single "Draw".
                    c.AddSeriesData(textArg(a, 0), realArg(a, 1), realArg(a, 2), textArg(a, 3), intArg(a, 4) != 0);
                    return TPropValue();
                })
        .Method("AddSeriesDataBlock",
                {TTypeKind::tkUString, TTypeKind::tkFloat, TTypeKind::tkFloat, TTypeKind::tkInteger,
                 TTypeKind::tkUString, TTypeKind::tkEnumeration},
                TTypeKind::tkUnknown,
                [](C& c, std::span<const TPropValue> a) {
                    // The arrow number sits before the label, so the label is argument 4 and the
                    // null flag argument 5, one place later than in AddSeriesData.
                    c.AddSeriesDataBlock(textArg(a, 0), realArg(a, 1), realArg(a, 2), int(intArg(a, 3)), textArg(a, 4),
                                         intArg(a, 5) != 0);
                    return TPropValue();
                })
        .Method("DeleteSeries", {TTypeKind::tkUString}, TTypeKind::tkUnknown,
                [](C& c, std::span<const TPropValue> a) {
                    // Deletes first and repaints after, so the drawing no longer holds the series.
                    // DeleteSeries returns nothing, so the repaint also runs for an unknown name.
                    c.DeleteSeries(textArg(a, 0));
                    c.Redraw();
                    return TPropValue();
                })
        .Method("DeleteAllSeries", {}, TTypeKind::tkUnknown,
                [](C& c, std::span<const TPropValue>) {
                    // Unlike DeleteSeries, no repaint is requested here; the caller follows with
                    // "Draw" when the change should show.
                    c.DeleteAllSeries();
                    return TPropValue();
                })
        .Method("DeleteSeriesData", {TTypeKind::tkUString}, TTypeKind::tkUnknown,
                [](C& c, std::span<const TPropValue> a) {
                    // Passes on to the series collection and requests no repaint, which suits
                    // clearing a series before adding its new points.
                    c.DeleteSeriesData(textArg(a, 0));
                    return TPropValue();
                })
        .Method("ShowSeries", {TTypeKind::tkUString, TTypeKind::tkEnumeration}, TTypeKind::tkUnknown,
                [](C& c, std::span<const TPropValue> a) {
                    // A nonzero second argument shows the series and 0 hides it, so leaving the
                    // argument out hides it. The result only decides whether to repaint and is not
                    // handed back to the caller.
                    if (c.ShowSeries(textArg(a, 0), intArg(a, 1) != 0))
                        c.Redraw();
                    return TPropValue();
                })
        .Method("AddImageMark", {TTypeKind::tkUString, TTypeKind::tkUString, TTypeKind::tkInteger},
                TTypeKind::tkUnknown,
                [](C& c, std::span<const TPropValue> a) {
                    // Both texts and the number go on unchanged to the series collection, apart
                    // from a real number being cut to an integer; no repaint is requested.
                    c.AddImageMark(textArg(a, 0), textArg(a, 1), int(intArg(a, 2)));
                    return TPropValue();
                })
        .Method("DeleteAllImageMark", {}, TTypeKind::tkUnknown, [](C& c, std::span<const TPropValue>) {
            c.DeleteAllImageMark();
            return TPropValue();
        });
    // Passing the same builder keeps the remaining members in the same "TZMChart" entry.
    RegisterTZMChartMore(b);
}

// Registers into the shared registry returned by PublishedClasses(), while RegisterTZMChartClass
// accepts any registry, for example a separate one in a test.
void registerStartupTzmchart() { RegisterTZMChartClass(core::rtti::PublishedClasses()); }

}  // namespace tzmchart
