// The layout scripts' chart vocabulary: the chart control's drawing calls
// and switches, its image, axes table and axes, and DaysInAMonth.

#include <exception>

#include "Components/tzmchart/ui/TZMChart.h"
#include "core/format/ZrFormat.h"
#include "reportcentre/ui/URCScriptVocabulary.h"

namespace reportcentre::ui::voc {

namespace {

tzmchart::TZMChart& VocChart(TMachine& m) { return *VocTarget<tzmchart::TZMChart>(m); }

bool VocChartPartAlive(QObject* AOwner, void*) { return dynamic_cast<tzmchart::TZMChart*>(AOwner) != nullptr; }

tzmchart::TAxisLeft* VocAxis(TMachine& m) { return VocItem<tzmchart::TAxisLeft>(m); }

template <class T>
T VocEnumArg(TMachine& m, int AIndex, int ACount) {
    const int v = VocInt(m, AIndex);
    if (v < 0 || v >= ACount)
        RaiseRuntimeError("A value out of its range: " + std::to_string(v));
    return static_cast<T>(v);
}

}  // namespace

void DefineChartMembers(TVocRegistrar& r) {
    r.S.DefineMethod("DaysInAMonth", 2, tkInteger, nullptr, r.Proc([](void*, TMachine& m) {
        const int year = VocInt(m, 0), month = VocInt(m, 1);
        if (month < 1 || month > 12)
            RaiseRuntimeError("No month " + std::to_string(month));
        int days = 31;
        while (days > 28 && !core::format::IsValidDate(year, month, days))
            --days;
        m.ReturnOutputArg(Variant(days));
    }));

    r.Method("TZMChart", "DeleteAllSeries", 0, tkNone, [](void*, TMachine& m) { VocChart(m).DeleteAllSeries(); });
    r.Method("TZMChart", "Draw", 0, tkNone, [](void*, TMachine& m) { VocChart(m).Draw(); });
    r.Method("TZMChart", "DeleteSeriesData", 1, tkNone,
             [](void*, TMachine& m) { VocChart(m).DeleteSeriesData(VocText(m, 0)); });
    r.Method("TZMChart", "ShowHintS", 3, tkNone, [](void*, TMachine& m) {
        // A hint that cannot be shown is no script error.
        try {
            VocChart(m).ShowHint(VocText(m, 0), VocInt(m, 1), VocInt(m, 2));
        } catch (const std::exception&) {
            return;
        }
    });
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
            if (i < 0 || i > 3)
                RaiseRuntimeError("AxisData index out of range: " + std::to_string(i));
            auto* axes = VocItem<tzmchart::TAllAxis>(m);
            tzmchart::TAxisLeft* axis = &axes->AxisData[std::size_t(i / 2)][std::size_t(i % 2)];
            m.ReturnOutputArg(VocPartHandle(m, VocScript(d), "TAxisLeft", VocItemOwner(m), axis, VocChartPartAlive));
        },
        nullptr, 1, "TAxisLeft");
    r.Prop(
        "TAxisLeft", "Maxy", tkFloat, [](void*, TMachine& m) { m.ReturnOutputArg(Variant(VocAxis(m)->Maxy)); },
        [](void*, TMachine& m) { VocAxis(m)->Maxy = m.GetInputArgAsFloat(0); });
    r.Prop(
        "TAxisLeft", "Miny", tkFloat, [](void*, TMachine& m) { m.ReturnOutputArg(Variant(VocAxis(m)->Miny)); },
        [](void*, TMachine& m) { VocAxis(m)->Miny = m.GetInputArgAsFloat(0); });
    r.Prop(
        "TAxisLeft", "AutoBound", tkEnumeration,
        [](void*, TMachine& m) { m.ReturnOutputArg(Variant(VocAxis(m)->AutoBound)); },
        [](void*, TMachine& m) { VocAxis(m)->AutoBound = m.GetInputArgAsBoolean(0); });
    r.Prop(
        "TAxisLeft", "Log", tkEnumeration, [](void*, TMachine& m) { m.ReturnOutputArg(Variant(VocAxis(m)->Log)); },
        [](void*, TMachine& m) { VocAxis(m)->Log = m.GetInputArgAsBoolean(0); });
    r.Prop(
        "TAxisLeft", "UnitStr", tkString, [](void*, TMachine& m) { VocReturn(m, VocAxis(m)->UnitStr); },
        [](void*, TMachine& m) { VocAxis(m)->UnitStr = VocText(m, 0); });
    r.Prop(
        "TAxisLeft", "Name", tkString, [](void*, TMachine& m) { VocReturn(m, VocAxis(m)->Name); },
        [](void*, TMachine& m) { VocAxis(m)->Name = VocText(m, 0); });
    r.Prop(
        "TAxisLeft", "Step", tkFloat, [](void*, TMachine& m) { m.ReturnOutputArg(Variant(VocAxis(m)->Step)); },
        [](void*, TMachine& m) { VocAxis(m)->Step = m.GetInputArgAsFloat(0); });
    // Read only: writing does nothing.
    r.Prop(
        "TAxisLeft", "DecimalCount", tkInteger,
        [](void*, TMachine& m) { m.ReturnOutputArg(Variant(VocAxis(m)->DecimalCount)); }, VocIgnoreWrite);
}

}  // namespace reportcentre::ui::voc
