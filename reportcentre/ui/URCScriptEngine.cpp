/*
 * Gives a report layout its scripting: it fills a scripter with the layout routines, constants and
 * classes, wraps Qt controls as script objects, compiles the source and runs its routines. Control
 * events come back through plain entry functions, which find the script from the sender's wrapper
 * and call the routine named in the event's dispatcher. The scripter, the wrappers, the variables
 * and the parts form one generation that Clear throws away and rebuilds together, so components
 * and variables are added after Clear and before the source is compiled. Run failures come back as
 * a false result with a text instead of as exceptions.
 */
#include "reportcentre/ui/URCScriptEngine.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <mutex>
#include <utility>

#include "core/datetime/ServerClock.h"
#include "core/des/uZrEncrypt.h"
#include "core/format/ZrFormat.h"
#include "platform/text/Text.h"
#include "reportcentre/common/URCCommon.h"
#include "reportcentre/grid/URCReportGrid.h"
#include "reportcentre/layout/URCScriptFunctions.h"
#include "reportcentre/layout/URCSeriesMath.h"
#include "reportcentre/ui/URCF9Grid.h"
#include "reportcentre/ui/URCScriptObjects.h"
#include "reportcentre/ui/URCSpecialReportRegister.h"
#include "screener/engine/ClassRegistry.h"
#include "screener/engine/EventBroker.h"
#include "screener/engine/NativeClass.h"
#include "screener/engine/ScriptErrors.h"
#include "screener/engine/ZQLScripter.h"
#include "widgets/grid/F9DataGridView.h"

namespace reportcentre::ui {

using namespace screener::engine;

namespace {

using TScriptNotify = void (*)(void* ASelf, TObject* ASender);

// A handler is stored as an untyped code and data pair. The cast assumes the notify signature, so
// only a method of that shape may be put in BeforeCall or AfterCall. An unassigned handler does
// nothing.
void FireScriptEvent(const TMethod& AHandler, TObject* ASender) {
    if (AHandler.Assigned())
        reinterpret_cast<TScriptNotify>(AHandler.Code)(AHandler.Data, ASender);
}

// A notify event's entry: the handler below, the script routine, the one above.
void URCNotifyEntry(void* ASelf, TObject* ASender) {
    // The cast is unchecked. It holds because the factories in DefineURCEventAdapters make a
    // TQEEventDispatcher for each of these entries; a factory for another type would need its own
    // entry.
    auto* d = static_cast<TQEEventDispatcher*>(ASelf);
    FireScriptEvent(d->BeforeCall, ASender);
    // A sender that is no script object, or a dispatcher without a routine name, skips the script
    // call only. The handlers before and after it still fire.
    if (auto* self = dynamic_cast<TURCScriptObject*>(ASender); self && !d->RoutineName.empty()) {
        std::string error;
        // RunRoutine reports a script error by its result, so a failing routine still lets
        // AfterCall run. The dispatcher is read again afterwards and must outlive the routine.
        if (!self->Script->RunRoutine(platform::text::utf16ToUtf8(d->RoutineName), error))
            self->Script->Log("fsScript Run Error:" + error);
    }
    FireScriptEvent(d->AfterCall, ASender);
}

using TScriptCustomDraw = void (*)(void* ASelf, TObject* ASender, int ACol, int ARow, TObject* ACanvas,
                                   std::string& AText);

// The custom-draw entry: the handler gets the column, the row, the canvas and
// the text, which it may replace.
void URCCustomDrawEntry(void* ASelf, TObject* ASender, int ACol, int ARow, TObject* ACanvas, std::string& AText) {
    auto* d = static_cast<TQEEventDispatcher*>(ASelf);
    auto* self = dynamic_cast<TURCScriptObject*>(ASender);
    if (!self || d->RoutineName.empty())
        return;
    TQEZQLScripter& s = self->Script->Scripter();
    // The routine works on this local copy through the var argument. AText is written back only
    // after a successful run, so a handler that changes the text and then fails leaves the cell's
    // text as it was.
    Variant text = Variant::FromUtf8(AText);
    // Scripts know host objects by handle, so the canvas goes in as the number HandleOf gives. The
    // order here is the parameter order the script routine has to declare: column, row, canvas,
    // text.
    const THostArg args[] = {Variant(ACol), Variant(ARow), Variant(s.HandleOf(ACanvas)), THostArg::Var(text)};
    std::string error;
    if (!self->Script->RunRoutine(platform::text::utf16ToUtf8(d->RoutineName), args, error)) {
        self->Script->Log("fsScript Run Error:" + error);
        return;
    }
    AText = text.toUtf8();
}

// A mouse button's release: the handler gets the sender, the button, the
// shift state and the point.
void URCMouseEntry(void* ASelf, TObject* ASender, int AButton, int AShift, int AX, int AY) {
    auto* d = static_cast<TQEEventDispatcher*>(ASelf);
    auto* self = dynamic_cast<TURCScriptObject*>(ASender);
    if (!self || d->RoutineName.empty())
        return;
    TQEZQLScripter& s = self->Script->Scripter();
    // Unlike the custom-draw call, the sender itself is passed, as a handle in first place. The
    // shift state stays a plain number that the script tests against the ss constants.
    const THostArg args[] = {Variant(s.HandleOf(ASender)), Variant(AButton), Variant(AShift), Variant(AX), Variant(AY)};
    std::string error;
    if (!self->Script->RunRoutine(platform::text::utf16ToUtf8(d->RoutineName), args, error))
        self->Script->Log("fsScript Run Error:" + error);
}

// A chart point under the mouse: the handler gets the series, the point, its
// x label, the mouse and the chart. A failing handler shows no error: it is
// logged only, the hint goes on.
void URCPtHintEntry(void* ASelf, TObject* ASender, const std::string& ASeries, double AX, double AY,
                    const std::string& ALabel, int AMouseX, int AMouseY) {
    auto* d = static_cast<TQEEventDispatcher*>(ASelf);
    auto* self = dynamic_cast<TURCScriptObject*>(ASender);
    if (!self || d->RoutineName.empty())
        return;
    TQEZQLScripter& s = self->Script->Scripter();
    // The chart's handle comes last, after the mouse position, not first as in the mouse event.
    const THostArg args[] = {Variant::FromUtf8(ASeries),  Variant(AX),      Variant(AY),
                             Variant::FromUtf8(ALabel),   Variant(AMouseX), Variant(AMouseY),
                             Variant(s.HandleOf(ASender))};
    std::string error;
    if (!self->Script->RunRoutine(platform::text::utf16ToUtf8(d->RoutineName), args, error))
        self->Script->Log("fsScript Run Error:" + error);
}

// A click on a chart point: the series, the point, its x label and the kind
// of click (TClickType).
void URCPtClickEntry(void* ASelf, TObject* ASender, const std::string& ASeries, double AX, double AY,
                     const std::string& ALabel, int AClickType) {
    auto* d = static_cast<TQEEventDispatcher*>(ASelf);
    auto* self = dynamic_cast<TURCScriptObject*>(ASender);
    if (!self || d->RoutineName.empty())
        return;
    // No chart handle is passed here, so a click routine has five parameters where the hint
    // routine has seven.
    const THostArg args[] = {Variant::FromUtf8(ASeries), Variant(AX), Variant(AY), Variant::FromUtf8(ALabel),
                             Variant(AClickType)};
    std::string error;
    if (!self->Script->RunRoutine(platform::text::utf16ToUtf8(d->RoutineName), args, error))
        self->Script->Log("fsScript Run Error:" + error);
}

// Casting to TMethodCode drops the signature, so the compiler can't check that an event type is
// paired with an entry taking the same parameters. Change an event's parameters and its entry
// together. This runs for each TURCLayoutScript constructed, so the same event types are
// registered repeatedly.
void DefineURCEventAdapters() {
    EventAdapters().DefineEventAdapter(
        &URCNotifyEventType(), [] { return std::make_unique<TQEEventDispatcher>(); },
        reinterpret_cast<TMethodCode>(&URCNotifyEntry), true);
    EventAdapters().DefineEventAdapter(
        &URCCustomDrawEventType(), [] { return std::make_unique<TQEEventDispatcher>(); },
        reinterpret_cast<TMethodCode>(&URCCustomDrawEntry), true);
    EventAdapters().DefineEventAdapter(
        &URCMouseEventType(), [] { return std::make_unique<TQEEventDispatcher>(); },
        reinterpret_cast<TMethodCode>(&URCMouseEntry), true);
    EventAdapters().DefineEventAdapter(
        &URCPtInSeriesHintEventType(), [] { return std::make_unique<TQEEventDispatcher>(); },
        reinterpret_cast<TMethodCode>(&URCPtHintEntry), true);
    EventAdapters().DefineEventAdapter(
        &URCPtInSeriesClickEventType(), [] { return std::make_unique<TQEEventDispatcher>(); },
        reinterpret_cast<TMethodCode>(&URCPtClickEntry), true);
}

// The machine hands out UTF-16 strings while the layout code works in UTF-8.
std::string StringArg(TQEVirtualMachine& AMachine, int AIndex) {
    return platform::text::utf16ToUtf8(AMachine.GetInputArgAsString(AIndex));
}

// The raw report value a handle names, or none.
const screener::broker::TPelmoValue* ScriptValueArg(TQEVirtualMachine& AMachine, int AIndex) {
    // The handle is turned back into an object first; a handle for something other than a script
    // part gives null through the dynamic_cast.
    auto* part =
        dynamic_cast<TURCScriptPart*>(AMachine.Scripter().ObjectOfHandle(AMachine.GetInputArgAsInteger(AIndex)));
    // Item is an untyped pointer, so the class name is the only evidence of what it points to and
    // must be compared before the cast. The string_view makes this a comparison of text, not of
    // addresses.
    return part && part->Class->Name == std::string_view("TPelmoValue")
               ? static_cast<const screener::broker::TPelmoValue*>(part->Item)
               : nullptr;
}

// Checks the number before it becomes an enum value, since a script can pass any integer. Both -1
// and qdtStop itself raise EConvertError, which ends up as the routine's error text.
TPelmoDataType ScriptDataTypeArg(TQEVirtualMachine& AMachine, int AIndex) {
    const int type = AMachine.GetInputArgAsInteger(AIndex);
    if (type < 0 || type >= screener::broker::qdtStop)
        throw EConvertError("Invalid data type " + std::to_string(type));
    return static_cast<TPelmoDataType>(type);
}

// These tables give no explicit values, so the order of the names carries the meaning and must
// follow the enums. For instance smAsc stands at 0 and smDesc at 1, which is what the mode test in
// SortDataList expects.
const char* const kPelmoDataTypeNames[] = {
    "zidBool",  "zidString", "zidByte",      "zidSmallInt", "zidWord",    "zidInteger", "zidDWord",    "zidInt64",
    "zidFloat", "zidDouble", "zidChar8Date", "zidMemo",     "zidMemoURL", "zidCustom",  "zidDateTime", "zidStop"};
const char* const kPelmoSortModeNames[] = {"smAsc", "smDesc"};
const char* const kF9ColumnTypeNames[] = {"gctNormal", "gctCombo", "gctDatePicker", "gctSpinEdit",
                                          "gctMemo",   "gctSerNo", "gctCheckBox",   "gctEdit"};
const TTypeInfo kPelmoDataTypeInfo{"TPelmoDataType", tkEnumeration, kPelmoDataTypeNames};
const TTypeInfo kPelmoSortModeInfo{"TPelmoSortMode", tkEnumeration, kPelmoSortModeNames};
const TTypeInfo kF9ColumnTypeInfo{"TZrF9DataGridColumnType", tkEnumeration, kF9ColumnTypeNames};
const char* const kMouseButtonNames[] = {"mbLeft", "mbRight", "mbMiddle"};
const TTypeInfo kMouseButtonInfo{"TMouseButton", tkEnumeration, kMouseButtonNames};

// Sorts handles by the values they stand for. The values are copied to a scratch list, and each
// swap the sort makes there is repeated on the handles. With handles 7, 9, 8 for "c", "a", "b",
// swapping positions 0 and 1 gives 9, 7, 8, and swapping 1 and 2 gives 9, 8, 7, matching "a", "b",
// "c".
void DefineSortDataList(TQEZQLScripter& AScripter) {
    TQEMethod& sort = AScripter.DefineMethod(
        "SortDataList", 3, tkNone, nullptr,
        TMachineProc{[](void*, TQEVirtualMachine& m) {
                         const Variant list = m.GetInputArg(0);
                         if (!list.isArray())
                             throw EConvertError("SortDataList needs an array of report values");
                         const TPelmoDataType type = ScriptDataTypeArg(m, 1);
                         const int mode = m.GetInputArgAsInteger(2);
                         // A copy, so an error on a bad element further down leaves the script's
                         // array in its old order.
                         std::vector<Variant> handles = list.items();
                         // With no element or just one there is nothing to order, and the handles
                         // are not looked up. The data type has already been checked by then.
                         if (handles.size() < 2)
                             return;
                         screener::broker::TPelmoValues values;
                         for (const Variant& h : handles) {
                             // The same test as in ScriptValueArg, but a handle that names no raw
                             // value is an error here instead of a null.
                             auto* part = dynamic_cast<TURCScriptPart*>(m.Scripter().ObjectOfHandle(ValueToInteger(h)));
                             if (!part || part->Class->Name != std::string_view("TPelmoValue"))
                                 throw EConvertError("SortDataList needs an array of report values");
                             values.push_back(*static_cast<const screener::broker::TPelmoValue*>(part->Item));
                         }
                         // Only mode 1 sorts descending; any other number sorts ascending without
                         // an error.
                         screener::broker::SortPelmoValues(
                             &values, type, mode == 1 ? screener::broker::smDesc : screener::broker::smAsc,
                             [&](screener::broker::TPelmoValues& AList, int I, int J) {
                                 // Both lists must be swapped at the same positions, or the
                                 // handles would no longer match the values being compared.
                                 std::swap(AList[static_cast<std::size_t>(I)], AList[static_cast<std::size_t>(J)]);
                                 std::swap(handles[static_cast<std::size_t>(I)], handles[static_cast<std::size_t>(J)]);
                             });
                         m.SetInputArg(0, Variant::ArrayOf(std::move(handles)));
                     },
                     &AScripter});
    // Argument 0 is a var parameter: the sorted array put there by SetInputArg has to reach the
    // caller's variable.
    sort.SetVarArgs({0});
}

void DefineURCGlobals(TQEZQLScripter& AScripter, TURCLayoutScript& AScript) {
    // The routine is a plain function pointer, so the lambdas below can't capture anything. What
    // they need of the layout script arrives through the first parameter, which is always
    // &AScript.
    auto global = [&](const char* AName, int AArgs, TQETypeKind AKind, void (*ARoutine)(void*, TQEVirtualMachine&)) {
        AScripter.DefineMethod(AName, AArgs, AKind, nullptr, TMachineProc{ARoutine, &AScript});
    };
    AScripter.AddEnumeration(&kPelmoDataTypeInfo);
    AScripter.AddEnumeration(&kPelmoSortModeInfo);
    AScripter.AddEnumeration(&kF9ColumnTypeInfo);
    AScripter.AddEnumeration(&kMouseButtonInfo);
    // A mouse handler's shift state is a number, one bit for each of these
    // (the grammar has no sets): "(Shift and ssCtrl) <> 0".
    for (const auto& [name, bit] :
         {std::pair{"ssShift", ssShift}, std::pair{"ssAlt", ssAlt}, std::pair{"ssCtrl", ssCtrl},
          std::pair{"ssLeft", ssLeft}, std::pair{"ssRight", ssRight}, std::pair{"ssMiddle", ssMiddle},
          std::pair{"ssDouble", ssDouble}})
        AScripter.AddConstant(name, Variant(static_cast<int>(bit)));
    global("GetChartColors", 1, tkInteger, [](void*, TQEVirtualMachine& m) {
        m.ReturnOutputArg(Variant(static_cast<int>(layout::GetChartColors(m.GetInputArgAsInteger(0)))));
    });
    global("ToPelmoStr", 1, tkString, [](void*, TQEVirtualMachine& m) {
        m.ReturnOutputArg(Variant::FromUtf8(layout::ToPelmoStr(StringArg(m, 0))));
    });
    global("ConvertChar8DateToString", 1, tkString, [](void*, TQEVirtualMachine& m) {
        m.ReturnOutputArg(Variant::FromUtf8(layout::ConvertChar8DateToString(m.GetInputArg(0).toUtf8())));
    });
    // The output format may be left out.
    global("FormatDateString", 3, tkString, [](void*, TQEVirtualMachine& m) {
        // The third argument is read only when the call supplied it; otherwise an empty format is
        // passed on.
        const std::string output = m.InputArgCount() > 2 ? StringArg(m, 2) : std::string();
        m.ReturnOutputArg(Variant::FromUtf8(layout::FormatDateString(StringArg(m, 0), StringArg(m, 1), output)));
    });
    // The routine is defined with three parameters, and this lowers the required number to two. It
    // has to follow the definition, because the method is looked up by name.
    AScripter.InternalClass().MethodByName(u"FormatDateString")->MinArgCount = 2;
    // Writes straight to URCWriteLog, so these lines don't go through OnLog as script errors do.
    global("TraceLog", 1, tkNone, [](void*, TQEVirtualMachine& m) { URCWriteLog(StringArg(m, 0)); });

    global("GetDefTradeDate", 0, tkFloat, [](void*, TQEVirtualMachine& m) {
        // The clock is read at each call, so a layout left open gets a date worked out from the
        // current time.
        m.ReturnOutputArg(Variant(core::ServerDateTime(layout::GetDefTradeDate(std::chrono::system_clock::now()))));
    });
    global("HTTPEncode", 1, tkString, [](void*, TQEVirtualMachine& m) {
        // The text becomes CP936 before it is encoded, so the encoder sees the bytes D6 D0 for the
        // character 中, not the UTF-8 bytes E4 B8 AD.
        m.ReturnOutputArg(
            Variant::FromUtf8(core::TZrEncrypt::HTTPEncode(platform::text::utf8ToCp936(StringArg(m, 0)))));
    });

    global("ObjecttoStr", 1, tkString, [](void*, TQEVirtualMachine& m) {
        const screener::broker::TPelmoValue* value = ScriptValueArg(m, 0);
        // The value read as the text it holds.
        m.ReturnOutputArg(Variant::FromUtf8(value ? platform::text::cp936ToUtf8(screener::broker::RawValueToAnsiString(
                                                        *value, screener::broker::qdtString))
                                                  : std::string()));
    });
    global("GetValueStrByColumnType", 2, tkString, [](void*, TQEVirtualMachine& m) {
        // The type comes first and the value second, the reverse of GetStringValue. A handle that
        // names no raw value is passed on as a null pointer, so the grid function decides what to
        // show.
        m.ReturnOutputArg(Variant::FromUtf8(
            TZrURCReportGrid::GetValueStrByColumnType(ScriptDataTypeArg(m, 0), ScriptValueArg(m, 1))));
    });
    global("GetStringValue", 2, tkString, [](void*, TQEVirtualMachine& m) {
        const screener::broker::TPelmoValue* value = ScriptValueArg(m, 0);
        // The type argument is read only when there is a value. An unknown handle therefore gives
        // an empty string even with an invalid type, while a valid handle with that type raises
        // the error.
        m.ReturnOutputArg(Variant::FromUtf8(
            value ? platform::text::cp936ToUtf8(screener::broker::RawValueToAnsiString(*value, ScriptDataTypeArg(m, 1)))
                  : std::string()));
    });
    // The list is an array of raw values (from a report grid's Objects),
    // sorted in place.
    DefineSortDataList(AScripter);
    // The one routine here that uses its data pointer. ServerAddressOf is looked at on each call,
    // so it may be set after the routines are defined; while it is unset the result is empty.
    global("GetClientServerAddress", 1, tkString, [](void* d, TQEVirtualMachine& m) {
        auto& script = *static_cast<TURCLayoutScript*>(d);
        m.ReturnOutputArg(
            Variant::FromUtf8(script.ServerAddressOf ? script.ServerAddressOf(StringArg(m, 0)) : std::string()));
    });
}

}  // namespace

namespace {
// Function-local statics are built on first use, and that is thread-safe, so the limits can be
// used even during the start-up of other static objects.
std::mutex& DefaultLimitsLock() {
    static std::mutex lock;
    return lock;
}
TURCScriptLimits& DefaultLimits() {
    static TURCScriptLimits limits;
    return limits;
}
}  // namespace

// Returns a copy made under the lock, so the caller can read it freely while another thread sets
// new defaults.
TURCScriptLimits DefaultScriptLimits() {
    std::lock_guard guard(DefaultLimitsLock());
    return DefaultLimits();
}

// Changes the shared default only. RunRoutine takes its budgets from the script's own Limits.
void SetDefaultScriptLimits(const TURCScriptLimits& ALimits) {
    std::lock_guard guard(DefaultLimitsLock());
    DefaultLimits() = ALimits;
}

// --- TURCLayoutScript ------------------------------------------------------------------

TURCLayoutScript::TURCLayoutScript() : FScripter(std::make_unique<TQEZQLScripter>(TZQLDialect::Layout)) {
    // The adapters belong to no single scripter, so they are registered here and not in Clear,
    // which rebuilds only what hangs on FScripter.
    DefineURCEventAdapters();
    Clear();
}

// The scripter holds pointers to the wrappers, so it goes first, whatever order the members are
// declared in.
TURCLayoutScript::~TURCLayoutScript() { FScripter.reset(); }

// Starts a new generation with an empty scripter. Pointers obtained earlier from AddVariable,
// ScriptObjectOf, ControlObjectOf, PartObject and OwnObject are dead afterwards. OnLog,
// ServerAddressOf and Limits are not touched.
void TURCLayoutScript::Clear() {
    FThread.check();
    // The assignment destroys the old scripter before the objects it points to are released below;
    // the lists must not be cleared ahead of it.
    FScripter = std::make_unique<TQEZQLScripter>(TZQLDialect::Layout);
    FObjects.clear();
    FVariables.clear();
    FParts.clear();
    FOwned.clear();
    DefineURCGlobals(*FScripter, *this);
    // The layouts' own routines come before the loaded libraries' of the
    // same name (ShowMessage, StrToDate, Date...): a call takes the last
    // default instance that has the routine, so the internal object is
    // named once more after the libraries.
    FScripter->DefaultInstances().Add(&FScripter->InternalObject(), u"TURCLayoutRoutines");
    FScripter->DefineClass(ControlClass());
    // The controls' methods before the classes that inherit them.
    DefineURCStandardRoutines(*FScripter, *this);
    DefineURCVocabulary(*FScripter, *this);
    DefineURCSpecialReportFunctions(*FScripter, *this);
    // The result is dereferenced at once, so the class has to be defined by the calls above before
    // this line is reached.
    TQEClass& grid = *FScripter->ClassByName("TZrURCF9Grid");
    grid.DefineMethod(
        "LoadGridData", 0, tkNone, nullptr,
        TMachineProc{[](void*, TQEVirtualMachine& m) {
                         // The method acts on the object the script called it on. If that is no
                         // script object, or its target is gone or is no grid view, the call does
                         // nothing. The cast of the view's grid is unchecked, so this class may
                         // only be given to views that hold a TZrURCF9Grid.
                         auto* self = dynamic_cast<TURCScriptObject*>(m.CurrentObject());
                         auto* view = self ? dynamic_cast<widgets::TZrF9DataGridView*>(self->Target.data()) : nullptr;
                         if (view)
                             static_cast<TZrURCF9Grid&>(view->grid()).LoadGridData();
                     },
                     this});
}

// Wraps a control and makes it known to the script by name. Names and controls are not checked for
// duplicates: a control added twice gets two wrappers, and ScriptObjectOf finds the earlier one.
void TURCLayoutScript::AddComponent(const std::string& AName, const std::string& AClassName, QObject* AObject) {
    FThread.check();
    auto object = std::make_unique<TURCScriptObject>(*this, AObject, URCScriptClassOf(AClassName));
    object->Name = AName;
    BindURCScriptEvents(*object, AClassName);
    BindURCControlEvents(*object);
    // The scripter gets a bare pointer while FObjects becomes the owner. Moving the unique_ptr
    // leaves the wrapper's address unchanged.
    FScripter->AddObject(AName, object.get());
    FObjects.push_back(std::move(object));
}

std::string* TURCLayoutScript::AddVariable(const std::string& AName, const std::string& AValue) {
    FThread.check();
    // Each string has its own allocation, so the returned pointer stays valid while FVariables
    // grows, up to the next Clear.
    FVariables.push_back(std::make_unique<std::string>(AValue));
    FScripter->AddVariable(AName, *FVariables.back());
    return FVariables.back().get();
}

TObject* TURCLayoutScript::ScriptObjectOf(const QObject* AControl) const {
    // The test for a null control matters: without it, a wrapper whose Target is null would match
    // a null argument.
    for (const auto& object : FObjects)
        if (AControl && object->Target == AControl)
            return object.get();
    return nullptr;
}

// Finds the control's wrapper or makes one on demand. AClass counts only for a new wrapper; a
// known control keeps the class it was given. A wrapper made here has no name, no bound events and
// no entry in the scripter, and it stays until Clear.
TObject* TURCLayoutScript::ControlObjectOf(QObject* AControl, const TNativeClass& AClass) {
    if (TObject* known = ScriptObjectOf(AControl))
        return known;
    if (!AControl)
        return nullptr;
    FObjects.push_back(std::make_unique<TURCScriptObject>(*this, AControl, AClass));
    return FObjects.back().get();
}

// OnLog replaces the common log; a line never goes to both.
void TURCLayoutScript::Log(const std::string& ALine) {
    if (OnLog)
        OnLog(ALine);
    else
        URCWriteLog(ALine);
}

TObject* TURCLayoutScript::PartObject(const TNativeClass& AClass, QObject* AOwner, void* AItem,
                                      bool (*AAlive)(QObject*, void*)) {
    // The key is the item together with the class, so asking again for the same item gives the
    // same script object, while one address seen as two classes gets two.
    auto& slot = FParts[{AItem, &AClass}];
    if (!slot)
        slot = std::make_unique<TURCScriptPart>();
    // The fields are set again on a cached part too, so the latest owner and alive check apply if
    // an address comes back for another item.
    slot->Class = &AClass;
    slot->Owner = AOwner;
    // Kept apart from Owner, so a part made without an owner can be told from one whose Owner
    // later reads null.
    slot->HasOwner = AOwner != nullptr;
    slot->Item = AItem;
    slot->Alive = AAlive;
    return slot.get();
}

// Makes a new part on each call, with no lookup by item. AKeep holds the data alive for as long as
// the part exists, so AItem must point into what AKeep owns. Parts pile up until Clear.
TObject* TURCLayoutScript::OwnObject(const TNativeClass& AClass, std::shared_ptr<void> AKeep, void* AItem) {
    auto part = std::make_unique<TURCScriptPart>();
    part->Class = &AClass;
    part->Item = AItem;
    part->Keep = std::move(AKeep);
    FOwned.push_back(std::move(part));
    return FOwned.back().get();
}

// Only setting the source and compiling set ACompileError. A false result with the flag still
// false means that the script compiled and then failed while running. AError is left alone on
// success.
bool TURCLayoutScript::CompileAndRun(const std::string& ASource, std::string& AError, bool& ACompileError) {
    FThread.check();
    ACompileError = false;
    try {
        FScripter->SetSourceText(ASource);
        FScripter->Compile();
    } catch (const std::exception& e) {
        ACompileError = true;
        AError = e.what();
        return false;
    }
    return RunRoutine("", AError);
}

bool TURCLayoutScript::RunRoutine(const std::string& AName, std::string& AError) {
    FThread.check();
    return RunRoutine(AName, {}, AError);
}

bool TURCLayoutScript::RunRoutine(const std::string& AName, std::span<const THostArg> AArgs, std::string& AError) {
    FThread.check();
    // Counts nested runs: a routine may set off a control event whose entry calls RunRoutine
    // again, taking FRunning from 1 to 2 and back. The destructor lowers the count on the early
    // return and on an exception as well.
    struct TRunning {
        int& Count;
        explicit TRunning(int& ACount) : Count(ACount) { ++Count; }
        ~TRunning() { --Count; }
    } running(FRunning);
    try {
        TQEVirtualMachine& machine = FScripter->Machine();
        // The budgets are copied to the machine before each run, so a change to Limits takes
        // effect with the next routine started.
        machine.InstructionBudget = Limits.InstructionBudget;
        machine.MaxNesting = Limits.MaxDepth;
        machine.TimeBudgetMs = Limits.TimeBudgetMs;
        if (AArgs.empty())
            FScripter->ExecuteSubroutine(AName);
        else
            FScripter->ExecuteSubroutine(AName, AArgs);
        // A run stopped by the time budget comes back without an exception, so it has to be asked
        // for here or it would pass as a success. With a budget of 5000 the text ends in "time
        // budget of 5000 ms".
        if (machine.TimedOut()) {
            AError = "the script ran past its time budget of " + std::to_string(Limits.TimeBudgetMs) + " ms";
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        AError = e.what();
        return false;
    }
}

}  // namespace reportcentre::ui
