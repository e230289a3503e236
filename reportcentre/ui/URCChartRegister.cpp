// The layout scripts' chart vocabulary: the chart control's drawing calls
// and switches, its image, series list and series, axes table and axes, the
// bottom axis, the chart's enumerations and DaysInAMonth.

#include <exception>
#include <type_traits>

#include "Components/tzmchart/ui/TZMChart.h"
#include "core/format/ZrFormat.h"
#include "reportcentre/ui/URCScriptVocabulary.h"

namespace reportcentre::ui::voc {

namespace {

// The chart a script call is made on. The handlers registered for TZMChart start here, while those
// of its parts use VocItem and VocItemOwner.
tzmchart::TZMChart& VocChart(TMachine& m) { return *VocTarget<tzmchart::TZMChart>(m); }

// The liveness test given to handles on parts that live inside the chart, such as its image, axes
// and series list. It ignores the part's pointer and asks only whether the owner is still a chart;
// a null owner gives false. Single series are handed out with VocSeriesAlive instead.
bool VocChartPartAlive(QObject* AOwner, void*) { return dynamic_cast<tzmchart::TZMChart*>(AOwner) != nullptr; }

template <class T>
T VocEnumArg(TMachine& m, int AIndex, int ACount) {
    // Checked before the cast, so a script can't bring in a value outside the enumeration: with a
    // count of 3, 0 to 2 pass, while -1 and 3 raise a script error.
    const int v = VocInt(m, AIndex);
    if (v < 0 || v >= ACount)
        RaiseRuntimeError("A value out of its range: " + std::to_string(v));
    return static_cast<T>(v);
}

// The chart's enumerations as the scripts know them.
const char* const kChartImgPositionNames[] = {"ipTop", "ipCenter", "ipBottom"};
const char* const kChartAxisPositionNames[] = {"apLeft", "apRight"};
const char* const kChartScaleStyleNames[] = {"ssNone", "ssOut", "ssIn", "ssAll"};
const char* const kChartNumberStyleNames[] = {"nsNormal", "nsNumber", "nsPercent", "nsDate"};
const char* const kChartClickTypeNames[] = {"ctClick", "ctDblClick", "ctRightClick"};
const char* const kChartSeriesStyleNames[] = {"ssPoint", "ssLine",    "ssBar",  "ssMultiBar", "ssArea",
                                              "ssPie",   "ssFitLine", "ssHBar", "ssylbar",    "ssBlock"};
// A name's position in its list is the value it stands for, so ipCenter is 1 and nsDate is 3;
// reordering a list would change what scripts mean. The table is static because registration
// passes on the addresses of its entries.
const TTypeInfo kChartEnumInfos[] = {
    {"TImgPosition", tkEnumeration, kChartImgPositionNames}, {"TAxisPosition", tkEnumeration, kChartAxisPositionNames},
    {"TScaleStyle", tkEnumeration, kChartScaleStyleNames},   {"TNumberStyle", tkEnumeration, kChartNumberStyleNames},
    {"TClickType", tkEnumeration, kChartClickTypeNames},     {"TSeriesStyle", tkEnumeration, kChartSeriesStyleNames},
};

// How many values an enumerated field of the chart takes from a script.
constexpr int ChartEnumCount(tzmchart::TImgPosition) { return 3; }
constexpr int ChartEnumCount(tzmchart::TAxisPosition) { return 2; }
constexpr int ChartEnumCount(tzmchart::TScaleStyle) { return 4; }
constexpr int ChartEnumCount(tzmchart::TNumberStyle) { return 4; }
constexpr int ChartEnumCount(tzmchart::TSeriesStyle) { return 12; }

// Splits a member pointer into its class and its field type. The general template has no body, so
// giving ChartField anything but a pointer to a data member fails to compile.
template <class M>
struct TChartMemberOf;
template <class C, class F>
struct TChartMemberOf<F C::*> {
    using Class = C;
    using Field = F;
};

// The script type a field is registered with. A bool counts as an enumeration, while a C++
// enumeration falls through to integer, matching the plain number that ChartFieldValue returns for
// it. The three helpers must treat a type alike, or a property would be declared as one kind and
// read as another.
template <class F>
constexpr TQETypeKind ChartFieldKind() {
    if constexpr (std::is_same_v<F, bool>)
        return tkEnumeration;
    else if constexpr (std::is_same_v<F, double>)
        return tkFloat;
    else if constexpr (std::is_same_v<F, std::string>)
        return tkString;
    else
        return tkInteger;
}

// Converts a field for the script: text is taken as UTF-8, an enumeration becomes its number, and
// the rest goes into the Variant as it is.
template <class F>
Variant ChartFieldValue(const F& AValue) {
    if constexpr (std::is_same_v<F, std::string>)
        return Variant::FromUtf8(AValue);
    else if constexpr (std::is_enum_v<F>)
        return Variant(static_cast<int>(AValue));
    else
        return Variant(AValue);
}

// Stores the script's new value, input argument 0, converted by the field's type. Only
// enumerations are range-checked; the F{} passed to ChartEnumCount merely picks the overload by
// type, so an enumeration without an overload fails to compile.
template <class F>
void ChartFieldAssign(TMachine& m, F& AField) {
    if constexpr (std::is_same_v<F, bool>)
        AField = m.GetInputArgAsBoolean(0);
    else if constexpr (std::is_same_v<F, double>)
        AField = m.GetInputArgAsFloat(0);
    else if constexpr (std::is_same_v<F, std::string>)
        AField = VocText(m, 0);
    else if constexpr (std::is_enum_v<F>)
        AField = VocEnumArg<F>(m, 0, ChartEnumCount(F{}));
    else
        AField = VocInt(m, 0);
}

// A plain field of a chart part (an axis, a series, the series list), read
// and written as it stands.
template <auto Member>
void ChartFieldGet(void*, TMachine& m) {
    using C = typename TChartMemberOf<decltype(Member)>::Class;
    // The class comes from the member pointer, so one template serves the axis, the series and the
    // series list. Each field gets a function of its own, which is why the data pointer isn't
    // needed.
    m.ReturnOutputArg(ChartFieldValue(VocItem<C>(m)->*Member));
}

template <auto Member>
void ChartFieldSet(void*, TMachine& m) {
    using C = typename TChartMemberOf<decltype(Member)>::Class;
    // Writes straight into the field: neither a setter nor Draw is called.
    ChartFieldAssign(m, VocItem<C>(m)->*Member);
}

// Registers one field under a script name. Kind, getter and setter all follow from the member
// pointer, but the class name is a separate text that nothing here compares with the pointer's
// class, so the two have to be kept in agreement by hand.
template <auto Member>
void ChartField(TVocRegistrar& r, const char* AClass, const char* AName) {
    using F = typename TChartMemberOf<decltype(Member)>::Field;
    r.Prop(AClass, AName, ChartFieldKind<F>(), &ChartFieldGet<Member>, &ChartFieldSet<Member>);
}

// A property registered for the scripts that has nothing behind it here:
// it reads 0 and writing it changes nothing.
void ChartInertGet(void*, TMachine& m) { m.ReturnOutputArg(Variant(0)); }

// The axis fields a script can reach once it has an axis from AxisData. Changing a field's C++
// type also changes the kind the script sees, and a field of a new enumeration type needs a
// ChartEnumCount overload as well.
void DefineChartAxisFields(TVocRegistrar& r) {
    using tzmchart::TAxisLeft;
    ChartField<&TAxisLeft::MinScaleStyle>(r, "TAxisLeft", "MinScaleStyle");
    ChartField<&TAxisLeft::AutoBound>(r, "TAxisLeft", "AutoBound");
    ChartField<&TAxisLeft::Maxy>(r, "TAxisLeft", "Maxy");
    ChartField<&TAxisLeft::Miny>(r, "TAxisLeft", "Miny");
    ChartField<&TAxisLeft::Log>(r, "TAxisLeft", "Log");
    ChartField<&TAxisLeft::UnitStr>(r, "TAxisLeft", "UnitStr");
    ChartField<&TAxisLeft::BaseNumber>(r, "TAxisLeft", "BaseNumber");
    ChartField<&TAxisLeft::CurrentMinY>(r, "TAxisLeft", "CurrentMinY");
    ChartField<&TAxisLeft::CurrentMaxY>(r, "TAxisLeft", "CurrentMaxY");
    ChartField<&TAxisLeft::AxisPosition>(r, "TAxisLeft", "AxisPosition");
    ChartField<&TAxisLeft::AutoMin>(r, "TAxisLeft", "AutoMin");
    ChartField<&TAxisLeft::AutoMax>(r, "TAxisLeft", "AutoMax");
    ChartField<&TAxisLeft::ShowBaseLine>(r, "TAxisLeft", "ShowBaseLine");
    ChartField<&TAxisLeft::LabelWidth>(r, "TAxisLeft", "LabelWidth");
    ChartField<&TAxisLeft::AutoStep>(r, "TAxisLeft", "AutoStep");
    ChartField<&TAxisLeft::Step>(r, "TAxisLeft", "Step");
    ChartField<&TAxisLeft::MinStepCount>(r, "TAxisLeft", "MinStepCount");
    ChartField<&TAxisLeft::ImgPosition>(r, "TAxisLeft", "ImgPosition");
    ChartField<&TAxisLeft::SeStyle>(r, "TAxisLeft", "SeStyle");
    ChartField<&TAxisLeft::Name>(r, "TAxisLeft", "Name");
    ChartField<&TAxisLeft::ScaleStyle>(r, "TAxisLeft", "ScaleStyle");
    ChartField<&TAxisLeft::NumberStyle>(r, "TAxisLeft", "NumberStyle");
    ChartField<&TAxisLeft::KiloBit>(r, "TAxisLeft", "KiloBit");
    ChartField<&TAxisLeft::Mark>(r, "TAxisLeft", "Mark");
    // Read only: writing does nothing.
    r.Prop("TAxisLeft", "DecimalCount", tkInteger, &ChartFieldGet<&TAxisLeft::DecimalCount>, VocIgnoreWrite);
    // The axis's rectangle is the chart's own layout: a script's value
    // would be raw bytes, so it reads 0 and is not taken.
    r.Prop("TAxisLeft", "rc", tkInteger, ChartInertGet, VocIgnoreWrite);
}

// Continues the path from the chart's image to its series list and on to a single series. The
// object properties give handles to the chart's own parts, not copies, so a write through such a
// handle changes the chart itself.
void DefineChartSeriesMembers(TVocRegistrar& r) {
    r.Prop(
        "TAllImg", "AllSe", tkClass,
        [](void* d, TMachine& m) {
            auto* image = VocItem<tzmchart::TAllImg>(m);
            // The new handle takes over the owner of the one it was read from. AllImg set that
            // owner to the chart, so the test still finds the chart however many steps the script
            // has gone down.
            m.ReturnOutputArg(
                VocPartHandle(m, VocScript(d), "TZrAllSeries", VocItemOwner(m), &image->AllSe, VocChartPartAlive));
        },
        nullptr, 0, "TZrAllSeries");
    ChartField<&tzmchart::TZrAllSeries::HasSpLine>(r, "TZrAllSeries", "HasSpLine");
    // The series list's own list: nothing to read or write.
    r.Prop("TZrAllSeries", "AllSe", tkClass, ChartInertGet, VocIgnoreWrite, 0, "TZrAllSeries");
    r.Prop(
        "TZrAllSeries", "Series", tkClass,
        [](void* d, TMachine& m) {
            // The index is tested against the list's present count before the element's address is
            // taken: with 3 series, 0 to 2 give a handle and 3 raises a script error.
            auto* list = VocItem<tzmchart::TZrAllSeries>(m);
            const int i = VocIndex(m, 0);
            if (i < 0 || i >= list->Count())
                RaiseRuntimeError("Series index out of range: " + std::to_string(i));
            m.ReturnOutputArg(
                VocPartHandle(m, VocScript(d), "TZrSeries", VocItemOwner(m), &(*list)[i], VocSeriesAlive));
        },
        nullptr, 1, "TZrSeries");
    ChartField<&tzmchart::TZrSeries::Text>(r, "TZrSeries", "Text");
    ChartField<&tzmchart::TZrSeries::PointStyle>(r, "TZrSeries", "PointStyle");
    ChartField<&tzmchart::TZrSeries::PointRadio>(r, "TZrSeries", "PointRadio");
    ChartField<&tzmchart::TZrSeries::LineWidth>(r, "TZrSeries", "LineWidth");
}

// A second path, from the chart through GB to the bottom axis, built like the image's: the first
// step names the chart as owner and the second passes that owner on. Title is the one field of the
// axis registered here.
void DefineChartBottomAxis(TVocRegistrar& r) {
    r.Prop(
        "TZMChart", "GB", tkClass,
        [](void* d, TMachine& m) {
            tzmchart::TZMChart& chart = VocChart(m);
            m.ReturnOutputArg(VocPartHandle(m, VocScript(d), "TGlobal", &chart, &chart.GB(), VocChartPartAlive));
        },
        nullptr, 0, "TGlobal");
    r.Prop(
        "TGlobal", "AxBottom", tkClass,
        [](void* d, TMachine& m) {
            auto* global = VocItem<tzmchart::TGlobal>(m);
            m.ReturnOutputArg(
                VocPartHandle(m, VocScript(d), "TAxisBottom", VocItemOwner(m), &global->AxBottom(), VocChartPartAlive));
        },
        nullptr, 0, "TAxisBottom");
    ChartField<&tzmchart::TAxisBottom::Title>(r, "TAxisBottom", "Title");
}

}  // namespace

// Registers the chart vocabulary with the script engine. The number after a method's name is its
// argument count, so it must cover the highest index the handler reads: AddSeries declares 7 and
// reads 0 to 6.
void DefineChartMembers(TVocRegistrar& r) {
    // Taken by reference on purpose: the address of a loop copy would dangle after the loop, while
    // the table's entries last as long as the program.
    for (const TTypeInfo& info : kChartEnumInfos)
        r.S.AddEnumeration(&info);
    r.S.DefineMethod("DaysInAMonth", 2, tkInteger, nullptr, r.Proc([](void*, TMachine& m) {
        // The year is argument 0 and the month argument 1. The month is tested before the year is
        // read, so 0 and 13 raise an error and never reach the calendar function.
        const int month = VocInt(m, 1);
        if (month < 1 || month > 12)
            RaiseRuntimeError("No month " + std::to_string(month));
        m.ReturnOutputArg(Variant(core::format::DaysInAMonth(VocInt(m, 0), month)));
    }));

    r.Method("TZMChart", "DeleteAllSeries", 0, tkNone, [](void*, TMachine& m) { VocChart(m).DeleteAllSeries(); });
    r.Method("TZMChart", "Draw", 0, tkNone, [](void*, TMachine& m) { VocChart(m).Draw(); });
    r.Method("TZMChart", "DeleteSeriesData", 1, tkNone,
             [](void*, TMachine& m) { VocChart(m).DeleteSeriesData(VocText(m, 0)); });
    r.Method("TZMChart", "ShowHintS", 3, tkNone, [](void*, TMachine& m) {
        // A hint that cannot be shown is no script error.
        try {
            // The arguments are read inside the try as well, so a standard exception from
            // converting them is dropped just like one from the chart.
            VocChart(m).ShowHint(VocText(m, 0), VocInt(m, 1), VocInt(m, 2));
        } catch (const std::exception&) {
            return;
        }
    });
    // The limits 3, 2 and 10 match the lengths of the name lists for image position, axis position
    // and series style, so style 9, ssBlock, is the last one accepted. The two colours are taken
    // as plain integers without a range check.
    r.Method("TZMChart", "AddSeries", 7, tkNone, [](void*, TMachine& m) {
        VocChart(m).AddSeries(VocText(m, 0), VocEnumArg<tzmchart::TImgPosition>(m, 1, 3),
                              VocEnumArg<tzmchart::TAxisPosition>(m, 2, 2),
                              VocEnumArg<tzmchart::TSeriesStyle>(m, 3, 10), static_cast<gfx::Color>(VocInt(m, 4)),
                              static_cast<gfx::Color>(VocInt(m, 5)), m.GetInputArgAsBoolean(6));
    });
    r.Method("TZMChart", "AddSeriesData", 5, tkNone, [](void*, TMachine& m) {
        VocChart(m).AddSeriesData(VocText(m, 0), m.GetInputArgAsFloat(1), m.GetInputArgAsFloat(2), VocText(m, 3),
                                  m.GetInputArgAsBoolean(4));
    });
    // Differs from AddSeriesData by the integer at index 3, which moves the text to 4 and the flag
    // to 5.
    r.Method("TZMChart", "AddSeriesDataBlock", 6, tkNone, [](void*, TMachine& m) {
        VocChart(m).AddSeriesDataBlock(VocText(m, 0), m.GetInputArgAsFloat(1), m.GetInputArgAsFloat(2), VocInt(m, 3),
                                       VocText(m, 4), m.GetInputArgAsBoolean(5));
    });

    // The switches of the chart's series list.
    r.Prop(
        "TZMChart", "ShowSeriesListBox", tkEnumeration,
        [](void*, TMachine& m) { m.ReturnOutputArg(Variant(VocChart(m).AllSe().ShowSeriesListBox)); },
        [](void*, TMachine& m) { VocChart(m).AllSe().ShowSeriesListBox = m.GetInputArgAsBoolean(0); });
    r.Prop(
        "TZMChart", "ShowOneSeries", tkEnumeration,
        [](void*, TMachine& m) { m.ReturnOutputArg(Variant(VocChart(m).AllSe().ShowOneSeries)); },
        [](void*, TMachine& m) { VocChart(m).AllSe().ShowOneSeries = m.GetInputArgAsBoolean(0); });
    r.Prop(
        "TZMChart", "ShowLegendCheckbox", tkEnumeration,
        [](void*, TMachine& m) { m.ReturnOutputArg(Variant(VocChart(m).AllSe().ShowLegendCheckbox)); },
        [](void*, TMachine& m) { VocChart(m).AllSe().ShowLegendCheckbox = m.GetInputArgAsBoolean(0); });
    // Read from the series list directly but written through SetLegendVisible, unlike the three
    // switches above, which store straight into their fields.
    r.Prop(
        "TZMChart", "LegendVisible", tkEnumeration,
        [](void*, TMachine& m) { m.ReturnOutputArg(Variant(VocChart(m).AllSe().LegendVisible)); },
        [](void*, TMachine& m) { VocChart(m).SetLegendVisible(m.GetInputArgAsBoolean(0)); });
    r.Prop(
        "TZMChart", "DataSource", tkString, [](void*, TMachine& m) { VocReturn(m, VocChart(m).DataSource()); },
        [](void*, TMachine& m) { VocChart(m).SetDataSource(VocText(m, 0)); });
    // Registered as a Boolean, read and written as the integer it is.
    r.Prop(
        "TZMChart", "MaxMarkLength", tkInteger,
        [](void*, TMachine& m) { m.ReturnOutputArg(Variant(VocChart(m).AxBottom().MaxMarkLength)); },
        [](void*, TMachine& m) { VocChart(m).AxBottom().MaxMarkLength = VocInt(m, 0); });
    // The start of the path to axes and series. The chart itself is named as the owner here, and
    // the later steps hand that owner on.
    r.Prop(
        "TZMChart", "AllImg", tkClass,
        [](void* d, TMachine& m) {
            tzmchart::TZMChart& chart = VocChart(m);
            m.ReturnOutputArg(VocPartHandle(m, VocScript(d), "TAllImg", &chart, &chart.AllImg(), VocChartPartAlive));
        },
        nullptr, 0, "TAllImg");
    r.Prop(
        "TAllImg", "AllAx", tkClass,
        [](void* d, TMachine& m) {
            auto* image = VocItem<tzmchart::TAllImg>(m);
            m.ReturnOutputArg(
                VocPartHandle(m, VocScript(d), "TAllAxis", VocItemOwner(m), &image->AllAx, VocChartPartAlive));
        },
        nullptr, 0, "TAllAxis");
    // Two rows (left, right) of three panes (top, centre, bottom): index
    // i is row i div 2, pane i mod 2, so 0 to 3 reach the top and centre
    // panes' axes.
    r.Prop(
        "TAllAxis", "AxisData", tkClass,
        [](void* d, TMachine& m) {
            const int i = VocIndex(m, 0);
            // Tested before the division, as a negative index cast to size_t would turn into a
            // huge one.
            if (i < 0 || i > 3)
                RaiseRuntimeError("AxisData index out of range: " + std::to_string(i));
            auto* axes = VocItem<tzmchart::TAllAxis>(m);
            // For example, index 1 gives row 0 and pane 1, the left centre axis; index 2 gives row
            // 1 and pane 0, the right top axis; index 3 gives the right centre axis.
            tzmchart::TAxisLeft* axis = &axes->AxisData[std::size_t(i / 2)][std::size_t(i % 2)];
            m.ReturnOutputArg(VocPartHandle(m, VocScript(d), "TAxisLeft", VocItemOwner(m), axis, VocChartPartAlive));
        },
        nullptr, 1, "TAxisLeft");
    // These add the members of the part classes whose handles the properties above and in the
    // helpers return.
    DefineChartAxisFields(r);
    DefineChartSeriesMembers(r);
    DefineChartBottomAxis(r);
}

}  // namespace reportcentre::ui::voc
