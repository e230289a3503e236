// The report vocabulary's classes for the layouts' scripts: the data grid
// and its columns and nodes, the report grid and its bands, spin edits,
// charts and the series drawers scripts make. Published properties of a
// class come first: a member added under the name of one of them is never
// reached, so it is not added at all.
#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <unordered_map>

#include "Components/tzmchart/ui/TZMChart.h"
#include "platform/text/Text.h"
#include "reportcentre/grid/ReportGridPaint.h"
#include "reportcentre/grid/URCReportGrid.h"
#include "reportcentre/layout/URCDrawSeries.h"
#include "reportcentre/ui/URCBaseWebFrame.h"
#include "reportcentre/ui/URCF9Grid.h"
#include "reportcentre/ui/URCGridViews.h"
#include "reportcentre/ui/URCLayoutFactory.h"
#include "reportcentre/ui/URCPanelControl.h"
#include "reportcentre/ui/URCScriptEngine.h"
#include "reportcentre/ui/URCScriptObjects.h"
#include "reportcentre/ui/URCScriptVocabulary.h"
#include "screener/engine/ClassRegistry.h"
#include "screener/engine/ScriptErrors.h"
#include "screener/engine/VirtualMachine.h"
#include "screener/engine/ZQLScripter.h"
#include "widgets/grid/F9DataGridView.h"

namespace reportcentre::ui {

using namespace screener::engine;
using namespace voc;

namespace {

// These objects need static storage, because their addresses are template arguments of VocEvent.
// The URC...EventType functions at the end hand out the same objects, so the type info on a
// published event and the one other code asks for are identical.
const TTypeInfo kVocNotifyEvent{"TNotifyEvent", tkMethod, {}};
const TTypeInfo kVocCustomDrawEvent{"TZrReportGridCustomDrawEvent", tkMethod, {}};
const TTypeInfo kVocMouseEvent{"TMouseEvent", tkMethod, {}};
const TTypeInfo kVocPtHintEvent{"TfsPtInSeriesHintEvent", tkMethod, {}};
const TTypeInfo kVocPtClickEvent{"TfsPtInSeriesClickEvent", tkMethod, {}};

// --- native classes ---------------------------------------------------------------

// Published properties every control has.
Variant VocCaption(TObject& AObject) {
    // Target is a QPointer and turns null when the control is destroyed. The casts below then all
    // fail and the text is empty, so reading a control that is gone raises no error here. In this
    // table the routine serves as the reader of an edit's Text.
    QObject* o = static_cast<TURCScriptObject&>(AObject).Target;
    if (auto* l = qobject_cast<QLabel*>(o))
        return Variant::FromUtf8(l->text().toStdString());
    if (auto* b = qobject_cast<QAbstractButton*>(o))
        return Variant::FromUtf8(b->text().toStdString());
    if (auto* e = qobject_cast<QLineEdit*>(o))
        return Variant::FromUtf8(e->text().toStdString());
    return Variant::FromUtf8("");
}

// Builds the published property of one event. The slot number is a template argument, so the
// accessors capture nothing. Setting the property stores the handler in the object's Events array
// and connects nothing to the control; BindURCScriptEvents does that for the grids, panels,
// pop-ups and charts. The casts require that the class is used for TURCScriptObject objects, not
// for parts.
template <TURCScriptEvent E, const TTypeInfo* Info>
TPublishedProperty VocEvent(const char* AName) {
    TPublishedProperty p{AName, tkMethod};
    p.TypeInfo = Info;
    p.GetMethod = [](TObject& o) { return static_cast<TURCScriptObject&>(o).Events[E]; };
    p.SetMethod = [](TObject& o, const TMethod& v) { static_cast<TURCScriptObject&>(o).Events[E] = v; };
    return p;
}

// Gives null both for a control that has been destroyed and for a target that is no widget, such
// as a timer. Callers have to test the result; VocPanelWidget is the variant that raises instead.
QWidget* VocWidget(TObject& o) { return qobject_cast<QWidget*>(static_cast<TURCScriptObject&>(o).Target.data()); }

// Reads isHidden and not isVisible, so a control that was not hidden itself reads True even while
// the page around it is not on screen yet.
const TPublishedProperty kVocVisible{"Visible", tkEnumeration,
                                     [](TObject& o) { return Variant(VocWidget(o) && !VocWidget(o)->isHidden()); },
                                     [](TObject& o, const Variant& v) {
                                         // A write to a control that is gone is dropped without an
                                         // error, in line with the read, which gives False for it.
                                         if (QWidget* w = VocWidget(o))
                                             w->setVisible(ToBoolean(v));
                                     }};

// The property tables must stay where they are: the class definitions refer to them by span, and
// DefineURCVocabulary compares the addresses of their entries. An entry without a second accessor,
// such as VisibleNodeCount, offers no write.
const TPublishedProperty kVocF9Props[] = {
    kVocVisible,
    {"Command", tkLString,
     [](TObject& o) { return Variant::FromUtf8(VocF9Grid(static_cast<TURCScriptObject&>(o).Target).Command); },
     [](TObject& o, const Variant& v) { VocF9Grid(static_cast<TURCScriptObject&>(o).Target).Command = v.toUtf8(); }},
    {"VisibleNodeCount", tkInteger,
     [](TObject& o) { return Variant(VocF9Grid(static_cast<TURCScriptObject&>(o).Target).VisibleNodeCount()); }},
    VocEvent<seOnLoaded, &kVocNotifyEvent>("OnLoaded"),
};

TZrURCReportGrid& VocReportGridOf(TObject& o) {
    // The target is known only as a QObject, so the cast checks at run time that it is a report
    // grid view. A destroyed view gives null as well and ends in the same error, so the accessors
    // below can use the reference without a test.
    auto* view = dynamic_cast<TZrURCReportGridView*>(static_cast<TURCScriptObject&>(o).Target.data());
    if (!view)
        RaiseRuntimeError("The object is no report grid");
    return view->grid();
}

// The writes here assign the grid's settings and ask for no redraw. DefaultRowHeight is the one
// number with a lower limit: a script writing 0 or -5 gets a height of 1, while the column widths
// and the sort column are stored as given.
const TPublishedProperty kVocReportProps[] = {
    kVocVisible,
    {"CanSort", tkEnumeration, [](TObject& o) { return Variant(VocReportGridOf(o).CanSort); },
     [](TObject& o, const Variant& v) { VocReportGridOf(o).CanSort = ToBoolean(v); }},
    {"SortColumnIndex", tkInteger, [](TObject& o) { return Variant(VocReportGridOf(o).SortColumnIndex); },
     [](TObject& o, const Variant& v) { VocReportGridOf(o).SortColumnIndex = ValueToInteger(v); }},
    {"MaxColumnWidth", tkInteger, [](TObject& o) { return Variant(VocReportGridOf(o).MaxColumnWidth); },
     [](TObject& o, const Variant& v) { VocReportGridOf(o).MaxColumnWidth = ValueToInteger(v); }},
    {"MinColumnWidth", tkInteger, [](TObject& o) { return Variant(VocReportGridOf(o).MinColumnWidth); },
     [](TObject& o, const Variant& v) { VocReportGridOf(o).MinColumnWidth = ValueToInteger(v); }},
    {"MaxEnColumnWidth", tkInteger, [](TObject& o) { return Variant(VocReportGridOf(o).MaxEnColumnWidth); },
     [](TObject& o, const Variant& v) { VocReportGridOf(o).MaxEnColumnWidth = ValueToInteger(v); }},
    {"MinEnColumnWidth", tkInteger, [](TObject& o) { return Variant(VocReportGridOf(o).MinEnColumnWidth); },
     [](TObject& o, const Variant& v) { VocReportGridOf(o).MinEnColumnWidth = ValueToInteger(v); }},
    {"DefaultRowHeight", tkInteger, [](TObject& o) { return Variant(VocReportGridOf(o).DefaultRowHeight); },
     [](TObject& o, const Variant& v) { VocReportGridOf(o).DefaultRowHeight = std::max(1, ValueToInteger(v)); }},
    VocEvent<seOnCustomDraw, &kVocCustomDrawEvent>("OnCustomDraw"),
    VocEvent<seOnAfterFillData, &kVocNotifyEvent>("OnAfterFillData"),
    VocEvent<seOnDblClick, &kVocNotifyEvent>("OnDblClick"),
    VocEvent<seOnMouseWheel, &kVocNotifyEvent>("OnMouseWheel"),
    VocEvent<seOnURCMouseUp, &kVocMouseEvent>("OnURCMouseUp"),
    VocEvent<seOnMouseUp, &kVocMouseEvent>("OnMouseUp"),
};

QSpinBox* VocSpin(TObject& o) {
    // Raises for a wrong or destroyed control, so the property accessors below can dereference the
    // result directly.
    auto* s = qobject_cast<QSpinBox*>(static_cast<TURCScriptObject&>(o).Target.data());
    if (!s)
        RaiseRuntimeError("The object is no spin edit");
    return s;
}

// The spin box keeps its value inside its range, so the order of a script's writes matters: with a
// range of 0 to 99, Value := 150 gives 99 even if MaxValue := 200 follows. The range has to be set
// first. A maximum below the current minimum also pulls the minimum down.
const TPublishedProperty kVocSpinProps[] = {
    kVocVisible,
    {"MaxValue", tkInteger, [](TObject& o) { return Variant(VocSpin(o)->maximum()); },
     [](TObject& o, const Variant& v) { VocSpin(o)->setMaximum(ValueToInteger(v)); }},
    {"MinValue", tkInteger, [](TObject& o) { return Variant(VocSpin(o)->minimum()); },
     [](TObject& o, const Variant& v) { VocSpin(o)->setMinimum(ValueToInteger(v)); }},
    {"Value", tkInteger, [](TObject& o) { return Variant(VocSpin(o)->value()); },
     [](TObject& o, const Variant& v) { VocSpin(o)->setValue(ValueToInteger(v)); }},
};

QTimer* VocTimer(TObject& o) {
    // A timer is no widget, so it cannot go through VocWidget and has its own checked cast, which
    // raises when the timer is gone.
    auto* t = qobject_cast<QTimer*>(static_cast<TURCScriptObject&>(o).Target.data());
    if (!t)
        RaiseRuntimeError("The object is no timer");
    return t;
}

// A layout's timer: the script starts and stops it and handles its ticks.
const TPublishedProperty kVocTimerProps[] = {
    {"Enabled", tkEnumeration, [](TObject& o) { return Variant(VocTimer(o)->isActive()); },
     [](TObject& o, const Variant& v) {
         // Starting a timer that already runs begins its wait anew: with an interval of 1000 ms,
         // Enabled := True after 900 ms puts the next tick another 1000 ms away.
         QTimer* t = VocTimer(o);
         if (ToBoolean(v))
             t->start();
         else
             t->stop();
     }},
    // A new interval restarts a running timer, as the desktop's timers do.
    {"Interval", tkInteger, [](TObject& o) { return Variant(VocTimer(o)->interval()); },
     [](TObject& o, const Variant& v) {
         QTimer* t = VocTimer(o);
         // The state is read before the interval changes, so that a stopped timer stays stopped
         // and a script can set Interval first and Enabled later. LayoutTimerInterval has the last
         // word on the number, so Interval may read back differently from what was written.
         const bool running = t->isActive();
         t->setInterval(LayoutTimerInterval(ValueToInteger(v)));
         if (running)
             t->start();
     }},
    VocEvent<seOnTimer, &kVocNotifyEvent>("OnTimer"),
};

// The two point events carry more than a sender, so each has its own type info; the callbacks that
// fill them are set in BindURCScriptEvents.
const TPublishedProperty kVocChartProps[] = {
    kVocVisible,
    VocEvent<seOnPtInSeriesHint, &kVocPtHintEvent>("OnPtInSeriesHint"),
    VocEvent<seOnPtInSeriesClick, &kVocPtClickEvent>("OnPtInSeriesClick"),
};

// Text is read through VocCaption, which knows several controls, but written to a line edit only.
// Enabled reads the effective state, so an edit inside a disabled panel reads False although its
// own flag was never cleared. Tag lives in the widget's dynamic property "urcTag" and reads 0
// until something sets it.
const TPublishedProperty kVocEditProps[] = {
    kVocVisible,
    {"Text", tkLString, VocCaption,
     [](TObject& o, const Variant& v) {
         if (auto* e = qobject_cast<QLineEdit*>(static_cast<TURCScriptObject&>(o).Target.data()))
             e->setText(QString::fromStdString(v.toUtf8()));
     }},
    {"Enabled", tkEnumeration, [](TObject& o) { return Variant(VocWidget(o) && VocWidget(o)->isEnabled()); },
     [](TObject& o, const Variant& v) {
         if (QWidget* w = VocWidget(o))
             w->setEnabled(ToBoolean(v));
     }},
    // The number a script keeps on a control, as on the other controls.
    {"Tag", tkInteger, [](TObject& o) { return Variant(VocWidget(o) ? VocWidget(o)->property("urcTag").toInt() : 0); },
     [](TObject& o, const Variant& v) {
         if (QWidget* w = VocWidget(o))
             w->setProperty("urcTag", ValueToInteger(v));
     }},
    VocEvent<seOnChange, &kVocNotifyEvent>("OnChange"),
};

// Panels: the caption, the mouse entering and leaving; the parameter
// panel's pop-up and chosen values.
QWidget& VocPanelWidget(TObject& o) {
    // For accessors that have no sensible answer without a widget: it raises where VocWidget would
    // return null, and so can return a reference.
    QWidget* w = VocWidget(o);
    if (!w)
        RaiseRuntimeError("The control of this object is gone");
    return *w;
}

TURCPanelControl& VocPanelControl(TObject& o) {
    // The cast is dynamic because a script object under this class only promises a QObject. A
    // plain TRzPanel or a destroyed panel raises here.
    auto* p = dynamic_cast<TURCPanelControl*>(static_cast<TURCScriptObject&>(o).Target.data());
    if (!p)
        RaiseRuntimeError("The object is no parameter panel");
    return *p;
}

Variant VocPanelCaption(TObject& o) {
    // A parameter panel has a caption of its own, while other panels have none and use the
    // widget's window title as storage. VocSetPanelCaption makes the same choice, so a caption
    // reads back from where it was written. A destroyed panel fails the cast and then raises in
    // VocPanelWidget.
    if (auto* p = dynamic_cast<TURCPanelControl*>(VocWidget(o)))
        return Variant::FromUtf8(p->Caption());
    return Variant::FromUtf8(VocPanelWidget(o).windowTitle().toStdString());
}

void VocSetPanelCaption(TObject& o, const Variant& v) {
    if (auto* p = dynamic_cast<TURCPanelControl*>(VocWidget(o)))
        p->SetCaption(v.toUtf8());
    else
        VocPanelWidget(o).setWindowTitle(QString::fromStdString(v.toUtf8()));
}

const TPublishedProperty kVocPanelProps[] = {
    kVocVisible,
    {"Caption", tkLString, VocPanelCaption, VocSetPanelCaption},
    VocEvent<seOnMouseEnter, &kVocNotifyEvent>("OnMouseEnter"),
    VocEvent<seOnMouseLeave, &kVocNotifyEvent>("OnMouseLeave"),
};

TObject* VocPanelDlg(TObject& o) {
    // The pop-up is returned as the script object it was added under. A pop-up that was not added
    // with AddComponent has none, and the script sees nil.
    auto& self = static_cast<TURCScriptObject&>(o);
    return self.Script->ScriptObjectOf(VocPanelControl(o).Dlg());
}

void VocSetPanelDlg(TObject& o, TObject* AValue) {
    // Assigning nil is allowed and detaches the pop-up: both casts are skipped and SetDlg receives
    // null. An object that is given but is no pop-up, or whose pop-up has been destroyed, raises
    // before the panel is changed.
    auto* dlg = dynamic_cast<TURCScriptObject*>(AValue);
    auto* frame = dlg ? dynamic_cast<TURCPopUpFrame*>(dlg->Target.data()) : nullptr;
    if (AValue && !frame)
        RaiseRuntimeError("The object is no pop-up");
    VocPanelControl(o).SetDlg(frame);
}

// Repeats the caption and mouse entries of kVocPanelProps as entries of its own, because the last
// pass of DefineURCVocabulary restores a class's properties from that class's own table.
// IndexValue, Value and ValueList are read-only.
const TPublishedProperty kVocPanelControlProps[] = {
    kVocVisible,
    {"Caption", tkLString, VocPanelCaption, VocSetPanelCaption},
    VocEvent<seOnMouseEnter, &kVocNotifyEvent>("OnMouseEnter"),
    VocEvent<seOnMouseLeave, &kVocNotifyEvent>("OnMouseLeave"),
    {"Dlg", tkClass, nullptr, nullptr, nullptr, VocPanelDlg, VocSetPanelDlg},
    {"DlgEntered", tkEnumeration, [](TObject& o) { return Variant(VocPanelControl(o).DlgEntered()); },
     [](TObject& o, const Variant& v) { VocPanelControl(o).SetDlgEntered(ToBoolean(v)); }},
    {"IndexValue", tkLString, [](TObject& o) { return Variant::FromUtf8(VocPanelControl(o).IndexValue()); }},
    {"Value", tkLString, [](TObject& o) { return Variant::FromUtf8(VocPanelControl(o).Value()); }},
    // The value list as an array of texts (the scripts have no string lists).
    {"ValueList", tkVariant,
     [](TObject& o) {
         // A new array is built on each read, so a script that changes it does not change the
         // panel. A script that loops over the values does better to keep the array in a variable
         // than to read the property for each item.
         std::vector<Variant> items;
         for (const std::string& v : VocPanelControl(o).ValueList())
             items.push_back(Variant::FromUtf8(v));
         return Variant::ArrayOf(std::move(items));
     }},
    VocEvent<seOnUnFoused, &kVocNotifyEvent>("OnUnFoused"),
};

// A pop-up's list: the check list or the check tree, as a control of its
// own (made once, while the pop-up lives).
TObject* VocPopUpContent(TObject& o) {
    auto& self = static_cast<TURCScriptObject&>(o);
    // The two pop-ups keep their list under the same member name but in different types, so each
    // is tried in turn and decides the script class of the result. A destroyed pop-up fails both
    // casts and ends in the error, which is why nothing is returned after it.
    if (auto* list = dynamic_cast<TfrmURCPopUpCheckList*>(self.Target.data()))
        return self.Script->ControlObjectOf(list->ContentList, VocClass("TRzCheckList"));
    if (auto* tree = dynamic_cast<TfrmURCPopUpCheckTree*>(self.Target.data()))
        return self.Script->ControlObjectOf(tree->ContentList, VocClass("TRzCheckTree"));
    RaiseRuntimeError("The pop-up is gone");
}

const TPublishedProperty kVocPopUpProps[] = {
    kVocVisible,
    VocEvent<seOnMouseEnter, &kVocNotifyEvent>("OnFormMouseEnter"),
    VocEvent<seOnMouseLeave, &kVocNotifyEvent>("OnFormMouseLeave"),
    {"ContentList", tkClass, nullptr, nullptr, nullptr, VocPopUpContent, nullptr},
};

// The list inside a pop-up: what any control offers.
const TPublishedProperty kVocCheckListProps[] = {
    kVocVisible,
    {"Enabled", tkEnumeration, [](TObject& o) { return Variant(VocPanelWidget(o).isEnabled()); },
     [](TObject& o, const Variant& v) { VocPanelWidget(o).setEnabled(ToBoolean(v)); }},
    {"Width", tkInteger, [](TObject& o) { return Variant(VocPanelWidget(o).width()); }},
    {"Height", tkInteger, [](TObject& o) { return Variant(VocPanelWidget(o).height()); }},
};

// The script-made series drawer: its four properties are published.
layout::TURCDrawSeries& VocSeriesOf(TObject& o) {
    // Needs no check that the item still exists: the drawer was made by the script, and the part's
    // shared pointer keeps it as long as the part itself.
    return *static_cast<layout::TURCDrawSeries*>(static_cast<TURCScriptPart&>(o).Item);
}

tzmchart::TZrSeries& VocChartSeriesOf(TObject& o) {
    // Unlike a drawer, this series belongs to the chart, which may drop it while the script still
    // holds the handle. So the owner and the chart's list are checked on each access, before the
    // pointer is used. The item must have been stored as a TZrSeries pointer, since a void pointer
    // can only be cast back to the type it came from.
    auto& part = static_cast<TURCScriptPart&>(o);
    if (!part.Owner || !VocSeriesAlive(part.Owner, part.Item))
        RaiseRuntimeError("The object is gone");
    return *static_cast<tzmchart::TZrSeries*>(part.Item);
}

const TPublishedProperty kVocChartSeriesProps[] = {
    {"Name", tkLString, [](TObject& o) { return Variant::FromUtf8(VocChartSeriesOf(o).Name); }},
    {"Visible", tkEnumeration, [](TObject& o) { return Variant(VocChartSeriesOf(o).Visible); },
     [](TObject& o, const Variant& v) { VocChartSeriesOf(o).Visible = ToBoolean(v); }},
};

// The accessors work on the drawer directly; Visible goes through the drawer's own functions,
// while SeriesName is a plain field.
const TPublishedProperty kVocDrawSeriesProps[] = {
    {"SeriesName", tkLString, [](TObject& o) { return Variant::FromUtf8(VocSeriesOf(o).SeriesName); },
     [](TObject& o, const Variant& v) { VocSeriesOf(o).SeriesName = v.toUtf8(); }},
    {"Visible", tkEnumeration, [](TObject& o) { return Variant(VocSeriesOf(o).Visible()); },
     [](TObject& o, const Variant& v) { VocSeriesOf(o).SetVisible(ToBoolean(v)); }},
};

// name, parent, published properties.
struct TVocClassDef {
    const char* Name;
    // Takes one of three forms: empty for a class right under TObject, "TControl" for one under
    // the layouts' common control class, or else the name of a class that stands earlier in the
    // table.
    const char* Parent;
    // Points at one of the static tables above and owns nothing. Empty braces mean that the class
    // publishes no properties itself and gets its members by registration or from its parent.
    std::span<const TPublishedProperty> Props;
};

// The order is part of the meaning: a parent stands above its children, both for building the
// native classes and for defining them in the engine. TZrURCF9Grid, for example, needs
// TZrF9DataGrid, TDrawGrid, TCustomDrawGrid, TCustomGrid, TCustomControl and TWinControl before
// it. A new class goes below its parent.
const TVocClassDef kVocClassDefs[] = {
    {"TWinControl", "TControl", {}},
    {"TCustomControl", "TWinControl", {}},
    {"TRzCustomButton", "TCustomControl", {}},
    {"TRzButton", "TRzCustomButton", {}},
    {"TRzBitBtn", "TRzButton", {}},
    {"TCustomGrid", "TCustomControl", {}},
    {"TCustomDrawGrid", "TCustomGrid", {}},
    {"TDrawGrid", "TCustomDrawGrid", {}},
    {"TZrF9DataGrid", "TDrawGrid", {}},
    {"TZrURCF9Grid", "TZrF9DataGrid", kVocF9Props},
    {"TStringGrid", "TDrawGrid", {}},
    {"TZrReportGrid", "TStringGrid", {}},
    {"TZrURCReportGrid", "TZrReportGrid", kVocReportProps},
    {"TSpinEdit", "TWinControl", kVocSpinProps},
    {"TEdit", "TWinControl", kVocEditProps},
    {"TTimer", "", kVocTimerProps},
    {"TZMChart", "TCustomControl", kVocChartProps},
    {"TAllImg", "", {}},
    {"TAllAxis", "", {}},
    {"TAxisLeft", "", {}},
    {"TZrAllSeries", "", {}},
    {"TGlobal", "", {}},
    {"TAxisBottom", "", {}},
    {"TRzPanel", "TCustomControl", kVocPanelProps},
    {"TURCPanelControl", "TRzPanel", kVocPanelControlProps},
    {"TFrame", "TWinControl", {}},
    {"TfrmURCPopUpCheckList", "TFrame", kVocPopUpProps},
    {"TfrmURCPopUpCheckTree", "TFrame", kVocPopUpProps},
    {"TRzCheckList", "TCustomControl", kVocCheckListProps},
    {"TRzCheckTree", "TCustomControl", kVocCheckListProps},
    {"TfrmURCWebFrame", "TFrame", {}},
    {"TZrBandCollection", "", {}},
    {"TZrBandItem", "", {}},
    {"TZrF9DataGridColumn", "", {}},
    {"TZrURCF9Column", "TZrF9DataGridColumn", {}},
    {"TZrF9DataGridColumns", "", {}},
    {"TZrF9DataGridNodes", "", {}},
    {"TZrF9DataGridNode", "", {}},
    {"TCollection", "", {}},
    {"TCollectionItem", "", {}},
    {"TZrGridBands", "TCollection", {}},
    {"TZrGridColumns", "TCollection", {}},
    {"TZrGridBand", "TCollectionItem", {}},
    {"TZrGridColumn", "TCollectionItem", {}},
    {"TURCDrawSeries", "", kVocDrawSeriesProps},
    {"TURCAdjustChartSeries", "", {}},
    {"TZrSeries", "", kVocChartSeriesProps},
    {"TPelmoValue", "", {}},
    {"TCanvas", "", {}},
};

// The native classes, made once from the table (parents first).
const std::unordered_map<std::string, TNativeClass>& VocClasses() {
    // Built on the first call and kept for the rest of the program. Children hold pointers to
    // their parents inside the map; these stay valid because an unordered_map does not move its
    // elements, neither when it grows nor when the whole map is moved out of the lambda.
    static const auto classes = [] {
        std::unordered_map<std::string, TNativeClass> m;
        m.reserve(std::size(kVocClassDefs) + 1);
        for (const TVocClassDef& d : kVocClassDefs) {
            // TObject is the default, which stands for an empty Parent. A name that is not in the
            // map yet makes at() throw, so a child placed above its parent shows up on first use
            // instead of getting a wrong parent.
            const TNativeClass* parent = &TObject::StaticClass();
            if (std::string_view(d.Parent) == "TControl")
                parent = &TURCLayoutScript::ControlClass();
            else if (*d.Parent)
                parent = &m.at(d.Parent);
            m.emplace(d.Name, TNativeClass{d.Name, parent, true, d.Props});
        }
        return m;
    }();
    return classes;
}

// --- parts ----------------------------------------------------------------------

bool VocColumnAlive(QObject* AOwner, void* AItem) {
    // The cast gives null for a destroyed owner or another control, and the item then counts as
    // gone. The item's address is looked up in the grid's columns; it must not be dereferenced
    // before this has answered true.
    auto* view = dynamic_cast<widgets::TZrF9DataGridView*>(AOwner);
    return view && view->grid().Columns().IndexOf(static_cast<widgets::TZrF9DataGridColumn*>(AItem)) >= 0;
}

bool VocNodeAlive(QObject* AOwner, void* AItem) {
    auto* view = dynamic_cast<widgets::TZrF9DataGridView*>(AOwner);
    if (!view)
        return false;
    widgets::TZrF9DataGrid& g = view->grid();
    const auto* node = static_cast<widgets::TZrF9DataGridNode*>(AItem);
    // The node list is asked first, and the visible nodes are searched after it, because a node
    // can be shown without standing in that list. The second search walks all visible nodes, so a
    // check on a node that is gone costs the most.
    if (g.Nodes().IndexOf(node) >= 0)
        return true;
    for (int i = 0; i < g.VisibleNodeCount(); ++i)
        if (g.GetVisibleNode(i) == node)
            return true;
    return false;
}

bool VocBandItemAlive(QObject* AOwner, void* AItem) {
    auto* view = dynamic_cast<widgets::TZrF9DataGridView*>(AOwner);
    // The same test for bands: the owner must still be a data grid view and its band collection
    // must still contain this address.
    return view && view->grid().Bands().IndexOf(static_cast<widgets::TZrBandItem*>(AItem)) >= 0;
}

// --- registration -----------------------------------------------------------------

// The column and node a data grid method names by handle.
void VocCellPair(TMachine& m, widgets::TZrF9DataGridColumn*& AColumn, widgets::TZrF9DataGridNode*& ANode) {
    // Turns the two handles a script passes into a live column and node. A handle of another kind
    // fails the cast to TURCScriptPart, and an item its owner no longer has is refused before its
    // pointer is used.
    TZrURCF9Grid& g = VocCurrentF9(m);
    auto* c = dynamic_cast<TURCScriptPart*>(m.Scripter().ObjectOfHandle(VocInt(m, 0)));
    auto* n = dynamic_cast<TURCScriptPart*>(m.Scripter().ObjectOfHandle(VocInt(m, 1)));
    AColumn = c && VocColumnAlive(c->Owner, c->Item) ? static_cast<widgets::TZrF9DataGridColumn*>(c->Item) : nullptr;
    ANode = n && VocNodeAlive(n->Owner, n->Item) ? static_cast<widgets::TZrF9DataGridNode*>(n->Item) : nullptr;
    // Beyond being alive, the column must belong to the grid the method was called on, so a column
    // taken from a second grid raises here. Callers get two usable pointers or do not get control
    // back.
    if (!AColumn || !ANode || g.Columns().IndexOf(AColumn) < 0)
        RaiseRuntimeError("A column and a node of this grid are needed");
}

void DefineDataGridMembers(TVocRegistrar& r) {
    // Added to TDrawGrid, which is also an ancestor of the report grid. This routine works on a
    // data grid, so the report grid must keep its own published DefaultRowHeight; the last loop of
    // DefineURCVocabulary sees to that.
    r.Prop("TDrawGrid", "DefaultRowHeight", tkInteger,
           [](void*, TMachine& m) { m.ReturnOutputArg(Variant(VocCurrentF9(m).DefaultRowHeight())); });
    r.Prop(
        "TZrF9DataGrid", "Bands", tkClass,
        [](void* d, TMachine& m) {
            TURCScriptObject* self = VocControl(m);
            widgets::TZrBandCollection& bands = VocF9Grid(self->Target).Bands();
            // With an index, as in gridData.Bands[0], the band itself is wanted, otherwise the
            // collection. Columns and Nodes below split the same way, and the DefaultIndexed calls
            // in DefineURCVocabulary name these three properties for it.
            if (VocDefaultIndexed(m)) {
                const int i = VocIndex(m, 0);
                if (i < 0 || i >= bands.Count())
                    RaiseRuntimeError("List index out of bounds (" + std::to_string(i) + ")");
                m.ReturnOutputArg(
                    VocPartHandle(m, VocScript(d), "TZrBandItem", self->Target, bands.GetBand(i), VocBandItemAlive));
                return;
            }
            // The collection is part of the grid and cannot be removed from it, so VocAlways
            // stands in for a membership test and the handle depends on the view alone.
            m.ReturnOutputArg(VocPartHandle(m, VocScript(d), "TZrBandCollection", self->Target, &bands, VocAlways));
        },
        nullptr, 0, "TZrBandCollection");
    r.Prop(
        "TZrF9DataGrid", "Columns", tkClass,
        [](void* d, TMachine& m) {
            TURCScriptObject* self = VocControl(m);
            widgets::TZrF9DataGridColumns& columns = VocF9Grid(self->Target).Columns();
            if (VocDefaultIndexed(m)) {
                const int i = VocIndex(m, 0);
                // Columns differs from Bands and Nodes here: an index outside the range raises no
                // error in this routine but passes a null column on. With 3 columns, index 3 takes
                // that path.
                widgets::TZrF9DataGridColumn* column =
                    i >= 0 && i < columns.ColumnCount() ? columns.GetColumn(i) : nullptr;
                m.ReturnOutputArg(
                    VocPartHandle(m, VocScript(d), "TZrF9DataGridColumn", self->Target, column, VocColumnAlive));
                return;
            }
            m.ReturnOutputArg(
                VocPartHandle(m, VocScript(d), "TZrF9DataGridColumns", self->Target, &columns, VocAlways));
        },
        nullptr, 0, "TZrF9DataGridColumns");
    r.Prop(
        "TZrF9DataGrid", "Nodes", tkClass,
        [](void* d, TMachine& m) {
            TURCScriptObject* self = VocControl(m);
            widgets::TZrF9DataGridNodes& nodes = VocF9Grid(self->Target).Nodes();
            if (VocDefaultIndexed(m)) {
                const int i = VocIndex(m, 0);
                // Checked before GetNode is called: with 10 nodes, 0 to 9 pass, and 10 or -1 ends
                // the script's run with an error.
                if (i < 0 || i >= nodes.Count())
                    RaiseRuntimeError("List index out of bounds (" + std::to_string(i) + ")");
                m.ReturnOutputArg(
                    VocPartHandle(m, VocScript(d), "TZrF9DataGridNode", self->Target, nodes.GetNode(i), VocNodeAlive));
                return;
            }
            m.ReturnOutputArg(VocPartHandle(m, VocScript(d), "TZrF9DataGridNodes", self->Target, &nodes, VocAlways));
        },
        nullptr, 0, "TZrF9DataGridNodes");
    r.Prop(
        "TZrF9DataGrid", "VisibleNodes", tkClass,
        [](void* d, TMachine& m) {
            TURCScriptObject* self = VocControl(m);
            TZrURCF9Grid& g = VocF9Grid(self->Target);
            const int i = VocIndex(m, 0);
            // Counts the nodes as displayed, so VisibleNodes[0] need not be Nodes[0]. As in
            // Columns, an index out of range gives a null node instead of an error here.
            widgets::TZrF9DataGridNode* node = i >= 0 && i < g.VisibleNodeCount() ? g.GetVisibleNode(i) : nullptr;
            m.ReturnOutputArg(VocPartHandle(m, VocScript(d), "TZrF9DataGridNode", self->Target, node, VocNodeAlive));
        },
        VocIgnoreWrite, 1, "TZrF9DataGridNode");

    r.Method(
        "TZrURCF9Grid", "AddURCColumn", 1, tkClass,
        [](void* d, TMachine& m) {
            TURCScriptObject* self = VocControl(m);
            // The handle carries the class TZrURCF9Column, so the script reaches Format as well as
            // the inherited Width and Size. The same column taken from Columns[i] comes under
            // TZrF9DataGridColumn and is a second script object, since objects are kept by item
            // and class.
            TZrURCF9Column* column = VocF9Grid(self->Target).AddURCColumn(VocText(m, 0));
            m.ReturnOutputArg(VocPartHandle(m, VocScript(d), "TZrURCF9Column", self->Target, column, VocColumnAlive));
        },
        "TZrURCF9Column");
    r.Prop(
        "TZrURCF9Grid", "Cell2Str", tkString,
        [](void*, TMachine& m) { VocReturn(m, VocCurrentF9(m).Cell2Str(VocIndex(m, 0), VocIndex(m, 1))); },
        VocIgnoreWrite, 2);
    r.Prop(
        "TZrURCF9Grid", "Cell2Float", tkFloat,
        [](void*, TMachine& m) {
            m.ReturnOutputArg(Variant(VocCurrentF9(m).Cell2Float(VocIndex(m, 0), VocIndex(m, 1))));
        },
        VocIgnoreWrite, 2);
    r.Method("TZrURCF9Grid", "NodeValue2Str", 2, tkString, [](void*, TMachine& m) {
        // Both pointers may start without a value, because VocCellPair sets them before it can
        // raise, and raises unless both are usable. NodeValue2Float relies on this too.
        widgets::TZrF9DataGridColumn* c;
        widgets::TZrF9DataGridNode* n;
        VocCellPair(m, c, n);
        VocReturn(m, VocCurrentF9(m).NodeValue2Str(c, n));
    });
    r.Method("TZrURCF9Grid", "NodeValue2Float", 2, tkFloat, [](void*, TMachine& m) {
        widgets::TZrF9DataGridColumn* c;
        widgets::TZrF9DataGridNode* n;
        VocCellPair(m, c, n);
        m.ReturnOutputArg(Variant(VocCurrentF9(m).NodeValue2Float(c, n)));
    });

    r.Method(
        "TZrBandCollection", "Add", 0, tkClass,
        [](void* d, TMachine& m) {
            // The new band is handed out with the collection's owner, the view, since
            // VocBandItemAlive searches that view's grid on later use.
            auto* bands = VocItem<widgets::TZrBandCollection>(m);
            m.ReturnOutputArg(
                VocPartHandle(m, VocScript(d), "TZrBandItem", VocItemOwner(m), bands->Add(), VocBandItemAlive));
        },
        "TZrBandItem");
    r.Prop("TZrBandCollection", "Count", tkInteger,
           [](void*, TMachine& m) { m.ReturnOutputArg(Variant(VocItem<widgets::TZrBandCollection>(m)->Count())); });
    r.Prop(
        "TZrBandCollection", "Items", tkClass,
        [](void* d, TMachine& m) {
            auto* bands = VocItem<widgets::TZrBandCollection>(m);
            const int i = VocIndex(m, 0);
            if (i < 0 || i >= bands->Count())
                RaiseRuntimeError("List index out of bounds (" + std::to_string(i) + ")");
            m.ReturnOutputArg(
                VocPartHandle(m, VocScript(d), "TZrBandItem", VocItemOwner(m), bands->GetBand(i), VocBandItemAlive));
        },
        VocIgnoreWrite, 1, "TZrBandItem");
    r.Prop(
        "TZrBandItem", "Caption", tkString,
        [](void*, TMachine& m) { VocReturn(m, VocItem<widgets::TZrBandItem>(m)->Caption); },
        [](void*, TMachine& m) { VocItem<widgets::TZrBandItem>(m)->Caption = VocText(m, 0); });

    r.Prop(
        "TZrF9DataGridColumn", "Width", tkInteger,
        [](void*, TMachine& m) { m.ReturnOutputArg(Variant(VocItem<widgets::TZrF9DataGridColumn>(m)->Width())); },
        [](void*, TMachine& m) { VocItem<widgets::TZrF9DataGridColumn>(m)->SetWidth(VocInt(m, 0)); });
    r.Prop(
        "TZrF9DataGridColumn", "Size", tkInteger,
        [](void*, TMachine& m) { m.ReturnOutputArg(Variant(VocItem<widgets::TZrF9DataGridColumn>(m)->Size())); },
        [](void*, TMachine& m) { VocItem<widgets::TZrF9DataGridColumn>(m)->SetSize(VocInt(m, 0)); });
    r.Prop(
        "TZrURCF9Column", "Format", tkString,
        [](void*, TMachine& m) {
            // The item is read as the base column type, the type the column checks use, and then
            // cast to the type that has a Format. A column without one reads as an empty text, and
            // writing to it does nothing.
            auto* c = dynamic_cast<TZrURCF9Column*>(VocItem<widgets::TZrF9DataGridColumn>(m));
            VocReturn(m, c ? c->Format : std::string());
        },
        [](void*, TMachine& m) {
            if (auto* c = dynamic_cast<TZrURCF9Column*>(VocItem<widgets::TZrF9DataGridColumn>(m)))
                c->Format = VocText(m, 0);
        });

    r.Method(
        "TZrF9DataGridColumns", "AddColumn", 2, tkClass,
        [](void* d, TMachine& m) {
            auto* columns = VocItem<widgets::TZrF9DataGridColumns>(m);
            // The column type may be left out, since one argument is enough: AddColumn('Name')
            // makes a gctNormal column.
            const int kind = VocOptInt(m, 1, widgets::gctNormal);
            // The number comes from the script, so its range is checked before the cast to the
            // enumeration; the grid then receives no value outside gctNormal to gctEdit.
            if (kind < widgets::gctNormal || kind > widgets::gctEdit)
                RaiseRuntimeError("Invalid column type " + std::to_string(kind));
            widgets::TZrF9DataGridColumn* column =
                columns->AddColumn(VocText(m, 0), static_cast<widgets::TZrF9DataGridColumnType>(kind));
            m.ReturnOutputArg(
                VocPartHandle(m, VocScript(d), "TZrF9DataGridColumn", VocItemOwner(m), column, VocColumnAlive));
        },
        "TZrF9DataGridColumn", 1);
    r.Prop(
        "TZrF9DataGridColumns", "Columns", tkClass,
        [](void* d, TMachine& m) {
            // Reached as gridData.Columns.Columns[i]; it treats an index out of range like the
            // grid's own Columns property does, with a null column and no error here.
            auto* columns = VocItem<widgets::TZrF9DataGridColumns>(m);
            const int i = VocIndex(m, 0);
            widgets::TZrF9DataGridColumn* column =
                i >= 0 && i < columns->ColumnCount() ? columns->GetColumn(i) : nullptr;
            m.ReturnOutputArg(
                VocPartHandle(m, VocScript(d), "TZrF9DataGridColumn", VocItemOwner(m), column, VocColumnAlive));
        },
        VocIgnoreWrite, 1, "TZrF9DataGridColumn");

    r.Prop(
        "TZrF9DataGridNodes", "Nodes", tkClass,
        [](void* d, TMachine& m) {
            auto* nodes = VocItem<widgets::TZrF9DataGridNodes>(m);
            const int i = VocIndex(m, 0);
            if (i < 0 || i >= nodes->Count())
                RaiseRuntimeError("List index out of bounds (" + std::to_string(i) + ")");
            m.ReturnOutputArg(
                VocPartHandle(m, VocScript(d), "TZrF9DataGridNode", VocItemOwner(m), nodes->GetNode(i), VocNodeAlive));
        },
        VocIgnoreWrite, 1, "TZrF9DataGridNode");
    r.Prop("TZrF9DataGridNodes", "Count", tkInteger,
           [](void*, TMachine& m) { m.ReturnOutputArg(Variant(VocItem<widgets::TZrF9DataGridNodes>(m)->Count())); });
    r.Method(
        "TZrF9DataGridNodes", "AddNode", 0, tkClass,
        [](void* d, TMachine& m) {
            auto* nodes = VocItem<widgets::TZrF9DataGridNodes>(m);
            QObject* owner = VocItemOwner(m);
            // The new node gets an empty text for each column that exists now: with 3 columns,
            // values 0, 1 and 2 are set. Columns added later are not covered, so scripts that
            // build a grid add the columns first and the nodes after them.
            widgets::TZrF9DataGridNode* node = nodes->AddNode();
            if (auto* view = dynamic_cast<widgets::TZrF9DataGridView*>(owner))
                for (int c = 0; c < view->grid().Columns().ColumnCount(); ++c)
                    node->SetValue(c, "");
            m.ReturnOutputArg(VocPartHandle(m, VocScript(d), "TZrF9DataGridNode", owner, node, VocNodeAlive));
        },
        "TZrF9DataGridNode");
    r.Method("TZrF9DataGridNodes", "Clear", 0, tkNone,
             [](void*, TMachine& m) { VocItem<widgets::TZrF9DataGridNodes>(m)->Clear(); });

    r.Prop(
        "TZrF9DataGridNode", "Values", tkString,
        [](void*, TMachine& m) { VocReturn(m, VocItem<widgets::TZrF9DataGridNode>(m)->GetValue(VocIndex(m, 0))); },
        [](void*, TMachine& m) {
            // Index and value are counted separately: in Values[3] := 'x', VocIndex(m, 0) is 3 and
            // GetInputArg(0) is 'x'. The value is turned into text and stored as UTF-8, so a
            // script may assign a number as well.
            VocItem<widgets::TZrF9DataGridNode>(m)->SetValue(VocIndex(m, 0),
                                                             platform::text::utf16ToUtf8(ToText(m.GetInputArg(0))));
        },
        1);
    r.Prop(
        "TZrF9DataGridNode", "Visible", tkEnumeration,
        [](void*, TMachine& m) { m.ReturnOutputArg(Variant(VocItem<widgets::TZrF9DataGridNode>(m)->Visible())); },
        [](void*, TMachine& m) { VocItem<widgets::TZrF9DataGridNode>(m)->SetVisible(m.GetInputArgAsBoolean(0)); });
}

void DefinePanelMembers(TVocRegistrar& r) {
    r.Method("TURCPanelControl", "DlgMouseEnter", 1, tkNone, [](void*, TMachine& m) {
        // The method takes one argument to fit the scripts' calls, but it is not read: the panel
        // always passes itself as the sender. DlgMouseLeave does the same.
        TURCPanelControl* panel = VocTarget<TURCPanelControl>(m);
        panel->DlgMouseEnter(*panel);
    });
    r.Method("TURCPanelControl", "DlgMouseLeave", 1, tkNone, [](void*, TMachine& m) {
        TURCPanelControl* panel = VocTarget<TURCPanelControl>(m);
        panel->DlgMouseLeave(*panel);
    });
    r.Method("TURCPanelControl", "ReSize", 0, tkNone,
             [](void*, TMachine& m) { VocTarget<TURCPanelControl>(m)->ReSize(); });
    r.Method("TURCPanelControl", "DoUnFocused", 0, tkNone,
             [](void*, TMachine& m) { VocTarget<TURCPanelControl>(m)->DoUnFocused(); });
    r.Method("TURCPanelControl", "UnFocused", 0, tkNone,
             [](void*, TMachine& m) { VocTarget<TURCPanelControl>(m)->UnFocused(); });

    // The items as an array of texts (the scripts have no string lists).
    r.Method("TfrmURCPopUpCheckList", "AddItems", 1, tkNone, [](void*, TMachine& m) {
        // Accepts one text as well as an array: AddItems('A') adds one item, and an array of 'A'
        // and 'B' adds two with a single call to the pop-up. An empty array passes an empty list.
        const Variant list = m.GetInputArg(0);
        std::vector<std::string> items;
        if (list.isArray())
            for (const Variant& v : list.items())
                items.push_back(v.toUtf8());
        else
            items.push_back(list.toUtf8());
        VocTarget<TfrmURCPopUpCheckList>(m)->AddItems(items);
    });
    r.Method("TfrmURCPopUpCheckList", "InitContent", 1, tkNone,
             [](void*, TMachine& m) { VocTarget<TfrmURCPopUpCheckList>(m)->InitContent(VocInt(m, 0)); });
    r.Method("TfrmURCPopUpCheckList", "GetCheckValues", 0, tkString,
             [](void*, TMachine& m) { VocReturn(m, VocTarget<TfrmURCPopUpCheckList>(m)->GetCheckValues()); });
    r.Method("TfrmURCPopUpCheckList", "GetCheckIndexs", 0, tkString,
             [](void*, TMachine& m) { VocReturn(m, VocTarget<TfrmURCPopUpCheckList>(m)->GetCheckIndexs()); });
    r.Method(
        "TfrmURCPopUpCheckList", "AddItem", 4, tkNone,
        [](void*, TMachine& m) {
            // The fourth argument is optional and counts as False when left out; the 3 at the end
            // of the registration is the number of required arguments.
            VocTarget<TfrmURCPopUpCheckList>(m)->AddItem(VocText(m, 0), VocText(m, 1), m.GetInputArgAsBoolean(2),
                                                         VocOptBool(m, 3, false));
        },
        nullptr, 3);
    r.Method("TfrmURCPopUpCheckList", "SetSelectedItem", 1, tkNone,
             [](void*, TMachine& m) { VocTarget<TfrmURCPopUpCheckList>(m)->SetSelectedItem(VocInt(m, 0)); });
    r.Method("TfrmURCPopUpCheckList", "SetFittableWidth", 0, tkNone,
             [](void*, TMachine& m) { VocTarget<TfrmURCPopUpCheckList>(m)->SetFittableWidth(); });
    r.Method("TfrmURCPopUpCheckTree", "InitContent", 1, tkNone,
             [](void*, TMachine& m) { VocTarget<TfrmURCPopUpCheckTree>(m)->InitContent(VocInt(m, 0)); });
    r.Method("TfrmURCPopUpCheckTree", "GetCheckValues", 0, tkString,
             [](void*, TMachine& m) { VocReturn(m, VocTarget<TfrmURCPopUpCheckTree>(m)->GetCheckValues()); });
    r.Method("TfrmURCPopUpCheckTree", "SetSelectedItem", 1, tkNone,
             [](void*, TMachine& m) { VocTarget<TfrmURCPopUpCheckTree>(m)->SetSelectedItem(VocInt(m, 0)); });
    // The web frame shows web addresses only.
    r.Method("TfrmURCWebFrame", "Navigate", 1, tkNone, [](void*, TMachine& m) {
        // The script's text is checked first, and what is opened is the address the check
        // returned, not the raw text. Any text the check refuses ends the run with an error, and
        // the frame keeps its page.
        const std::optional<std::string> url = TZrURCReportGrid::WebAddressOf(VocText(m, 0));
        if (!url)
            RaiseRuntimeError("Not a web address: " + VocText(m, 0));
        VocTarget<TZrBaseWebFrame>(m)->NavigateUrl(*url);
    });
}

// The chart a handle names (a layout chart), or none.
tzmchart::TZMChart* VocChartOf(TMachine& m, int AIndex) {
    // Gives null in three cases: the handle names no layout control, the control has been
    // destroyed, or it is no chart. AIndex is the position of the argument that holds the handle.
    auto* o = dynamic_cast<TURCScriptObject*>(m.Scripter().ObjectOfHandle(VocInt(m, AIndex)));
    return o ? dynamic_cast<tzmchart::TZMChart*>(o->Target.data()) : nullptr;
}

void VocSetChart(TMachine& m, tzmchart::TZMChartCore*& AChart) {
    tzmchart::TZMChart* chart = VocChartOf(m, 0);
    // A handle of 0 is the script's nil and clears the chart; any other handle must name a live
    // chart. The error is raised before the assignment, so after a wrong handle the helper still
    // has its previous chart.
    if (VocInt(m, 0) != 0 && !chart)
        RaiseRuntimeError("The object is no chart");
    AChart = chart;
}

void DefineSeriesMembers(TVocRegistrar& r) {
    // Drawers the script makes live as long as the script.
    r.Class("TURCDrawSeries")
        .DefineMethod("Create", 0, tkClass, &VocClass("TURCDrawSeries"), r.Proc([](void* d, TMachine& m) {
            auto series = std::make_shared<layout::TURCDrawSeries>();
            // The address is taken before the shared pointer is moved into OwnObject. Taking it
            // inside the call would depend on the order in which the arguments are evaluated, and
            // a pointer already moved from gives null.
            void* item = series.get();
            m.ReturnOutputArg(Variant(
                m.Scripter().HandleOf(VocScript(d).OwnObject(VocClass("TURCDrawSeries"), std::move(series), item))));
        }),
                      true);
    r.Class("TURCAdjustChartSeries")
        .DefineMethod("Create", 0, tkClass, &VocClass("TURCAdjustChartSeries"), r.Proc([](void* d, TMachine& m) {
            auto adjust = std::make_shared<layout::TURCAdjustChartSeries>();
            // The shared pointer becomes a shared_ptr<void> in OwnObject, yet still destroys the
            // object as a TURCAdjustChartSeries, since it remembers its deleter from make_shared.
            void* item = adjust.get();
            m.ReturnOutputArg(Variant(m.Scripter().HandleOf(
                VocScript(d).OwnObject(VocClass("TURCAdjustChartSeries"), std::move(adjust), item))));
        }),
                      true);
    r.Method(
        "TURCDrawSeries", "Draw", 7, tkNone,
        [](void*, TMachine& m) {
            // Four arguments are required; the others default to an empty text, True and -1. The
            // third is passed as unsigned, so a negative number from the script keeps its bits: -1
            // arrives as 4294967295.
            VocItem<layout::TURCDrawSeries>(m)->Draw(VocInt(m, 0), VocInt(m, 1), static_cast<unsigned>(VocInt(m, 2)),
                                                     m.GetInputArgAsBoolean(3), VocOptText(m, 4, ""),
                                                     VocOptBool(m, 5, true), VocOptInt(m, 6, -1));
        },
        nullptr, 4);
    r.Method("TURCDrawSeries", "DrawChart", 0, tkNone,
             [](void*, TMachine& m) { VocItem<layout::TURCDrawSeries>(m)->DrawChart(); });
    r.Method("TURCDrawSeries", "CustomDraw", 1, tkNone,
             [](void*, TMachine& m) { VocItem<layout::TURCDrawSeries>(m)->CustomDraw(m.GetInputArgAsBoolean(0)); });
    r.Method(
        "TURCDrawSeries", "AddValue", 3, tkNone,
        [](void*, TMachine& m) {
            VocItem<layout::TURCDrawSeries>(m)->AddValue(VocText(m, 0), VocText(m, 1), VocOptText(m, 2, ""));
        },
        nullptr, 2);
    r.Method("TURCDrawSeries", "AddObject", 4, tkNone, [](void*, TMachine& m) {
        // Stores the same three texts as AddValue, but the third is required here. The fourth
        // argument is accepted and not read.
        VocItem<layout::TURCDrawSeries>(m)->AddValue(VocText(m, 0), VocText(m, 1), VocText(m, 2));
    });
    r.Method("TURCDrawSeries", "ClearData", 0, tkNone,
             [](void*, TMachine& m) { VocItem<layout::TURCDrawSeries>(m)->ClearData(); });
    // The row stands where the grid's row object stood.
    r.Method(
        "TURCDrawSeries", "GetSeriesByName", 1, tkClass,
        [](void* d, TMachine& m) {
            auto* series = VocItem<layout::TURCDrawSeries>(m);
            // The drawer knows its chart by the core type, while a handle needs a QObject as
            // owner, hence the cast. Without a chart or a series of that name the script gets 0.
            // Otherwise VocSeriesAlive checks on later use that the chart still has the series.
            auto* chart = dynamic_cast<tzmchart::TZMChart*>(series->Chart);
            tzmchart::TZrSeries* found = series->GetSeriesByName(VocText(m, 0));
            m.ReturnOutputArg(found && chart ? VocPartHandle(m, VocScript(d), "TZrSeries", chart, found, VocSeriesAlive)
                                             : Variant(0));
        },
        "TZrSeries");
    r.Method(
        "TURCDrawSeries", "GetValueStrByColumnIndex", 3, tkString,
        [](void*, TMachine& m) {
            VocReturn(m, VocItem<layout::TURCDrawSeries>(m)->GetValueStrByColumnIndex(VocInt(m, 0), VocInt(m, 1),
                                                                                      VocOptBool(m, 2, true)));
        },
        nullptr, 2);
    r.Prop(
        "TURCDrawSeries", "Chart", tkClass, [](void*, TMachine& m) { m.ReturnOutputArg(Variant(0)); },
        [](void*, TMachine& m) { VocSetChart(m, VocItem<layout::TURCDrawSeries>(m)->Chart); }, 0, "TZMChart");
    r.Prop(
        "TURCAdjustChartSeries", "Chart", tkClass, [](void*, TMachine& m) { m.ReturnOutputArg(Variant(0)); },
        [](void*, TMachine& m) { VocSetChart(m, VocItem<layout::TURCAdjustChartSeries>(m)->Chart); }, 0, "TZMChart");
    r.Method("TURCAdjustChartSeries", "AdjustChartSeries", 0, tkNone,
             [](void*, TMachine& m) { VocItem<layout::TURCAdjustChartSeries>(m)->AdjustChartSeries(); });
    r.Prop(
        "TURCDrawSeries", "Grid", tkClass, [](void*, TMachine& m) { m.ReturnOutputArg(Variant(0)); },
        [](void*, TMachine& m) {
            // The script assigns the grid's view, but the drawer stores the grid inside it. As
            // with the chart, 0 clears the link, and another object raises before the drawer is
            // changed.
            auto* o = dynamic_cast<TURCScriptObject*>(m.Scripter().ObjectOfHandle(VocInt(m, 0)));
            auto* view = o ? dynamic_cast<TZrURCReportGridView*>(o->Target.data()) : nullptr;
            if (VocInt(m, 0) != 0 && !view)
                RaiseRuntimeError("The object is no report grid");
            VocItem<layout::TURCDrawSeries>(m)->Grid = view ? &view->grid() : nullptr;
        },
        0, "TZrURCReportGrid");
}

using TVocNotify = void (*)(void* ASelf, TObject* ASender);
using TVocCustomDraw = void (*)(void* ASelf, TObject* ASender, int ACol, int ARow, TObject* ACanvas,
                                std::string& AText);

void VocFire(TURCScriptObject* AObject, TURCScriptEvent AEvent) {
    // Code is an untyped pointer, so the signature it is cast to must be the one that the event's
    // type info stands for: here a sender and nothing else. An event without a handler does
    // nothing. The slot is read at each firing, so a handler assigned or changed after binding
    // takes effect.
    const TMethod& handler = AObject->Events[AEvent];
    if (handler.Assigned())
        reinterpret_cast<TVocNotify>(handler.Code)(handler.Data, AObject);
}

using TVocMouse = void (*)(void* ASelf, TObject* ASender, int AButton, int AShift, int AX, int AY);

using TVocPtHint = void (*)(void* ASelf, TObject* ASender, const std::string& ASeries, double AX, double AY,
                            const std::string& ALabel, int AMouseX, int AMouseY);
using TVocPtClick = void (*)(void* ASelf, TObject* ASender, const std::string& ASeries, double AX, double AY,
                             const std::string& ALabel, int AClickType);

void VocFireMouse(TURCScriptObject* AObject, TURCScriptEvent AEvent, const TURCMouseRelease& ARelease) {
    // The same as VocFire for handlers with the mouse signature. It must be used only for slots
    // published with kVocMouseEvent, since the cast cannot notice a handler of another kind.
    const TMethod& handler = AObject->Events[AEvent];
    if (handler.Assigned())
        reinterpret_cast<TVocMouse>(handler.Code)(handler.Data, AObject, ARelease.Button, ARelease.Shift, ARelease.X,
                                                  ARelease.Y);
}

// A panel's mouse entering and leaving, told to its script object; it
// lives as the panel's child.
class TVocHoverRelay : public QObject {
public:
    // Being a child of the panel, the relay is deleted with it, so the code that creates it keeps
    // no pointer. It sees the panel's events before the panel does.
    TVocHoverRelay(QWidget& APanel, TURCScriptObject* AObject) : QObject(&APanel), FObject(AObject) {
        APanel.installEventFilter(this);
    }

protected:
    // Only watches: the result is false for all events, so the panel still handles them itself.
    // Returning true would take its own enter and leave handling away.
    bool eventFilter(QObject*, QEvent* AEvent) override {
        if (AEvent->type() == QEvent::Enter)
            VocFire(FObject, seOnMouseEnter);
        else if (AEvent->type() == QEvent::Leave)
            VocFire(FObject, seOnMouseLeave);
        return false;
    }

private:
    // Not owned; it belongs to the script, while the relay belongs to the panel.
    TURCScriptObject* FObject;
};

}  // namespace

// The name must be spelled exactly as in kVocClassDefs, case included; an unknown one makes at()
// throw. The same object is returned each time, which lets BindURCScriptEvents compare classes by
// address.
const TNativeClass& voc::VocClass(const char* AName) { return VocClasses().at(AName); }

bool voc::VocSeriesAlive(QObject* AOwner, void* AItem) {
    // Compares addresses with the chart's present series, so a pointer to a removed series is
    // never followed. An owner that is null or no chart counts as having no series.
    auto* chart = dynamic_cast<tzmchart::TZMChart*>(AOwner);
    if (!chart)
        return false;
    for (const auto& series : chart->AllSe().Series)
        if (series.get() == AItem)
            return true;
    return false;
}

void BindURCScriptEvents(TURCScriptObject& AObject, const std::string& ALayoutClass) {
    TURCScriptObject* self = &AObject;
    // The branch is chosen by script class and not by the layout's spelling, so all names that map
    // to one class are wired alike. Spin edits, edits, timers and common controls match no branch
    // and leave unwired. The callbacks capture the script object by pointer and look into its
    // slots when they fire.
    const TNativeClass& cls = URCScriptClassOf(ALayoutClass);
    if (&cls == &VocClass("TZrURCF9Grid")) {
        // The first cast proves that the control is a data grid view; the second takes it on trust
        // that a layout control of this class holds a TZrURCF9Grid. Whoever creates such controls
        // has to keep to that.
        if (auto* view = dynamic_cast<widgets::TZrF9DataGridView*>(AObject.Target.data()))
            static_cast<TZrURCF9Grid&>(view->grid()).OnLoaded = [self](TZrURCF9Grid&) { VocFire(self, seOnLoaded); };
    } else if (&cls == &VocClass("TURCPanelControl")) {
        // The panel needs two routes: losing the focus comes through its own callback, while the
        // mouse entering and leaving is caught by the relay's event filter. A plain TRzPanel gets
        // the relay alone.
        if (auto* panel = dynamic_cast<TURCPanelControl*>(AObject.Target.data())) {
            panel->OnUnFoused = [self](TURCPanelControl&) { VocFire(self, seOnUnFoused); };
            new TVocHoverRelay(*panel, self);
        }
    } else if (&cls == &VocClass("TRzPanel")) {
        if (auto* w = qobject_cast<QWidget*>(AObject.Target.data()))
            new TVocHoverRelay(*w, self);
    } else if (&cls == &VocClass("TfrmURCPopUpCheckList") || &cls == &VocClass("TfrmURCPopUpCheckTree")) {
        if (auto* popup = dynamic_cast<TURCPopUpFrame*>(AObject.Target.data())) {
            popup->OnFormMouseEnter = [self](QWidget&) { VocFire(self, seOnMouseEnter); };
            popup->OnFormMouseLeave = [self](QWidget&) { VocFire(self, seOnMouseLeave); };
        }
    } else if (&cls == &VocClass("TZMChart")) {
        auto* chart = dynamic_cast<tzmchart::TZMChart*>(AObject.Target.data());
        if (!chart)
            return;
        chart->OnPtInSeriesHint = [self](const std::string& ASeries, double AX, double AY, const std::string& ALabel,
                                         int AMouseX, int AMouseY, tzmchart::TChartObject*) {
            // The handler is called with the signature TVocPtHint, which differs from the click's
            // in its last arguments: the mouse position here, the click type as a number there.
            const TMethod& handler = self->Events[seOnPtInSeriesHint];
            if (handler.Assigned())
                reinterpret_cast<TVocPtHint>(handler.Code)(handler.Data, self, ASeries, AX, AY, ALabel, AMouseX,
                                                           AMouseY);
        };
        chart->OnPtInSeriesClick = [self](const std::string& ASeries, double AX, double AY, const std::string& ALabel,
                                          tzmchart::TClickType AType) {
            const TMethod& handler = self->Events[seOnPtInSeriesClick];
            if (handler.Assigned())
                reinterpret_cast<TVocPtClick>(handler.Code)(handler.Data, self, ASeries, AX, AY, ALabel,
                                                            static_cast<int>(AType));
        };
    } else if (&cls == &VocClass("TZrURCReportGrid")) {
        auto* view = dynamic_cast<TZrURCReportGridView*>(AObject.Target.data());
        if (!view)
            return;
        TZrURCReportGrid& g = view->grid();
        // Each assignment replaces the callback the grid had before, so binding the same grid
        // again leaves one script object receiving its events.
        g.OnAfterFillData = [self](TZrURCReportGrid&) { VocFire(self, seOnAfterFillData); };
        g.OnMouseWheel = [self](TZrURCReportGrid&) { VocFire(self, seOnMouseWheel); };
        g.OnDblClick = [self](TZrURCReportGrid&) { VocFire(self, seOnDblClick); };
        g.OnURCMouseUp = [self](TZrURCReportGrid&, const TURCMouseRelease& r) {
            VocFireMouse(self, seOnURCMouseUp, r);
        };
        g.OnMouseUp = [self](TZrURCReportGrid&, const TURCMouseRelease& r) { VocFireMouse(self, seOnMouseUp, r); };
        g.OnCustomDraw = [self](int ACol, int ARow, gfx::Canvas& ACanvas, std::string& AText) {
            const TMethod& handler = self->Events[seOnCustomDraw];
            // Leaves before a canvas object is made, which matters because drawing runs this for
            // cell after cell and most layouts may have no handler.
            if (!handler.Assigned())
                return;
            // The canvas is the script's for this one call.
            TObject* canvas =
                self->Script->PartObject(VocClass("TCanvas"), nullptr, &ACanvas, [](QObject*, void*) { return false; });
            // The handler works on a copy, and an empty result counts as no change. With "12.5" in
            // the cell, a handler that sets '12.50%' replaces it, but one that sets '' leaves
            // "12.5" standing, so a cell cannot be blanked this way.
            std::string text = AText;
            reinterpret_cast<TVocCustomDraw>(handler.Code)(handler.Data, self, ACol, ARow, canvas, text);
            if (!text.empty())
                AText = std::move(text);
        };
    }
}

const TNativeClass& URCScriptClassOf(const std::string& ALayoutClass) {
    // Names are compared in upper case, so a layout may spell a class in any case. Several names
    // can lead to one class: both TZrReportGrid and TZrURCReportGrid give TZrURCReportGrid, so
    // either gets the full set of members. A class not listed, such as TLabel, becomes a common
    // control.
    const std::string upper = platform::text::asciiUpper(ALayoutClass);
    if (upper == "TZRURCF9GRID")
        return VocClass("TZrURCF9Grid");
    if (upper == "TZRREPORTGRID" || upper == "TZRURCREPORTGRID")
        return VocClass("TZrURCReportGrid");
    if (upper == "TSPINEDIT" || upper == "TRZSPINEDIT")
        return VocClass("TSpinEdit");
    if (upper == "TCHART" || upper == "TZMCHART")
        return VocClass("TZMChart");
    if (upper == "TEDIT" || upper == "TRZEDIT")
        return VocClass("TEdit");
    if (upper == "TTIMER")
        return VocClass("TTimer");
    // These classes have the same name in layouts and scripts, so the name found is also the one
    // looked up. VocClass needs the exact spelling, which is why the list's name is passed and not
    // the layout's.
    for (const char* name :
         {"TRzPanel", "TURCPanelControl", "TfrmURCPopUpCheckList", "TfrmURCPopUpCheckTree", "TfrmURCWebFrame"})
        if (upper == platform::text::asciiUpper(name))
            return VocClass(name);
    return TURCLayoutScript::ControlClass();
}

void DefineURCVocabulary(TQEZQLScripter& AScripter, TURCLayoutScript& AScript) {
    // Parents before their children, so each takes its parent's members.
    for (const TVocClassDef& d : kVocClassDefs)
        AScripter.DefineClass(VocClass(d.Name));
    // By now all classes exist, which the calls below depend on: a member can name any class of
    // the table as its result, such as TZrGridBand for a band collection's Items.
    TVocRegistrar r{AScripter, AScript};
    DefineDataGridMembers(r);
    DefineReportGridMembers(r);
    DefineSeriesMembers(r);
    DefineChartMembers(r);
    DefinePanelMembers(r);
    // The collections' default index properties, reached from their owners.
    r.DefaultIndexed("TZrF9DataGrid", "Bands");
    // Names a property that the calls above have added, so these lines have to come after them.
    // They cover the properties whose routines ask VocDefaultIndexed whether an index was given.
    r.DefaultIndexed("TZrF9DataGrid", "Columns");
    r.DefaultIndexed("TZrF9DataGrid", "Nodes");
    r.DefaultIndexed("TZrURCReportGrid", "Bands");
    r.DefaultIndexed("TZrGridBand", "Columns");
    // A member added to an ancestor reaches its descendants after their own
    // published properties; the published one of that name serves again.
    for (const TVocClassDef& d : kVocClassDefs) {
        // An example is DefaultRowHeight: TZrURCReportGrid publishes it, but DefineDataGridMembers
        // adds a member of that name to its ancestor TDrawGrid, meant for data grids. Without this
        // loop a report grid's script could reach the ancestor's version.
        TQEClass& c = r.Class(d.Name);
        for (const TPublishedProperty& p : d.Props) {
            const TQEProperty* found = c.PropertyByName(platform::text::utf8ToUtf16(p.Name));
            // The lookup is intact if the property found came from this very table entry and at
            // least one of its accessors still refers to the property itself. The entry is
            // recognised by address, so p must stay a reference into the table; a copy would never
            // match and each property would be added again.
            const bool intact =
                found && found->PropInfo == &p && (found->Getter.Data == found || found->Setter.Data == found);
            if (!intact)
                c.AddByRTTI(p);
        }
    }
}

const TTypeInfo& URCCustomDrawEventType() { return kVocCustomDrawEvent; }
const TTypeInfo& URCNotifyEventType() { return kVocNotifyEvent; }
const TTypeInfo& URCMouseEventType() { return kVocMouseEvent; }
const TTypeInfo& URCPtInSeriesHintEventType() { return kVocPtHintEvent; }
const TTypeInfo& URCPtInSeriesClickEventType() { return kVocPtClickEvent; }

}  // namespace reportcentre::ui
