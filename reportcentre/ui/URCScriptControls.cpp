// The plain controls of a layout as its script sees them (caption and text,
// Visible, Enabled, Tag, Checked, ItemIndex, a date picker's Date, SetFocus,
// OnClick and OnChange bound by handler name) and the routines the layouts
// have beside the system library's (ShowMessage to the host, FormatFloat,
// StrToFloatDef, TryStrToFloat, StringReplace, StrToDate with the servers'
// eight-digit dates); the libraries give the other texts, numbers and dates.
#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "core/format/ZrFormat.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/OutsideText.h"
#include "platform/text/Text.h"
#include "reportcentre/ui/URCScriptEngine.h"
#include "reportcentre/ui/URCScriptObjects.h"
#include "screener/engine/ClassRegistry.h"
#include "screener/engine/NativeClass.h"
#include "screener/engine/ScriptErrors.h"
#include "screener/engine/VirtualMachine.h"
#include "screener/engine/ZQLScripter.h"

namespace reportcentre::ui {

using namespace screener::engine;

namespace {

// The cast is unchecked, so these helpers are for TURCScriptObject instances alone. The result may
// be null; qobject_cast passes null on, and the accessors below then return their default or do
// nothing.
QObject* CtlTarget(TObject& AObject) { return static_cast<TURCScriptObject&>(AObject).Target.data(); }
// Also null for a target that is no widget, such as a timer.
QWidget* CtlWidget(TObject& AObject) { return qobject_cast<QWidget*>(CtlTarget(AObject)); }
QString CtlText(const Variant& AValue) { return QString::fromStdString(AValue.toUtf8()); }
Variant CtlUtf8(const QString& AText) { return Variant::FromUtf8(AText.toStdString()); }

// A date-time of the script (days since 1899-12-30) and a calendar date.
constexpr qint64 kCtlDateBase = 2415019;  // the Julian day of 1899-12-30
// Counts whole days from the base: 1900-01-01 is Julian day 2415021 and gives 2.
double CtlDateTime(const QDate& ADate) { return static_cast<double>(ADate.toJulianDay() - kCtlDateBase); }
QDate CtlDate(double ADateTime) {
    // Infinite, NaN and far-off values are refused before the cast, because converting a double
    // that does not fit an integer is undefined.
    if (!std::isfinite(ADateTime) || std::fabs(ADateTime) > 3e6)
        throw EConvertError("Invalid date");
    // Rounding down drops the time of day: 2.75 gives 1900-01-01. It also holds before the base
    // date, where -0.5 belongs to 1899-12-29.
    return QDate::fromJulianDay(static_cast<qint64>(std::floor(ADateTime)) + kCtlDateBase);
}

// Serves both Caption and Text. None of the tested classes derives from another, so their order
// does not matter; check boxes and radio buttons come in as QAbstractButton. Other kinds, or no
// target, give an empty text.
Variant CtlCaption(TObject& AObject) {
    QObject* o = CtlTarget(AObject);
    if (auto* l = qobject_cast<QLabel*>(o))
        return CtlUtf8(l->text());
    if (auto* b = qobject_cast<QAbstractButton*>(o))
        return CtlUtf8(b->text());
    if (auto* e = qobject_cast<QLineEdit*>(o))
        return CtlUtf8(e->text());
    if (auto* g = qobject_cast<QGroupBox*>(o))
        return CtlUtf8(g->title());
    if (auto* c = qobject_cast<QComboBox*>(o))
        return CtlUtf8(c->currentText());
    // A date picker's text can be read here, but CtlSetCaption has no branch for it: a script sets
    // it through Date.
    if (auto* d = qobject_cast<QDateEdit*>(o))
        return CtlUtf8(d->date().toString("yyyy-MM-dd"));
    if (auto* m = qobject_cast<QPlainTextEdit*>(o))
        return CtlUtf8(m->toPlainText());
    return Variant::FromUtf8("");
}

// The counterpart of CtlCaption. Kinds without a branch ignore the value, and no error reaches the
// script.
void CtlSetCaption(TObject& AObject, const Variant& AValue) {
    QObject* o = CtlTarget(AObject);
    if (auto* l = qobject_cast<QLabel*>(o))
        core::ui::SetOutsideText(l, CtlText(AValue));
    else if (auto* b = qobject_cast<QAbstractButton*>(o))
        b->setText(CtlText(AValue));
    else if (auto* e = qobject_cast<QLineEdit*>(o))
        e->setText(CtlText(AValue));
    else if (auto* g = qobject_cast<QGroupBox*>(o))
        g->setTitle(CtlText(AValue));
    else if (auto* c = qobject_cast<QComboBox*>(o)) {
        // A list's text picks the entry of that text, when there is one.
        const int at = c->findText(CtlText(AValue));
        // An editable box takes the text as it is. In a fixed list a text that matches no entry
        // leaves the current choice standing.
        if (c->isEditable())
            c->setEditText(CtlText(AValue));
        else if (at >= 0)
            c->setCurrentIndex(at);
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(o))
        m->setPlainText(CtlText(AValue));
}

Variant CtlItemIndex(TObject& AObject) {
    QObject* o = CtlTarget(AObject);
    if (auto* c = qobject_cast<QComboBox*>(o))
        return Variant(c->currentIndex());
    if (auto* l = qobject_cast<QListWidget*>(o))
        return Variant(l->currentRow());
    if (auto* t = qobject_cast<QTabWidget*>(o))
        return Variant(t->currentIndex());
    // The same -1 that a list gives for no selection, so a script cannot tell the two cases apart.
    return Variant(-1);
}

// An index outside the list selects nothing (-1), as the list controls do.
void CtlSetItemIndex(TObject& AObject, const Variant& AValue) {
    // A tab widget has no empty selection, so there an index outside its pages changes nothing.
    QObject* o = CtlTarget(AObject);
    const int index = ValueToInteger(AValue);
    if (auto* c = qobject_cast<QComboBox*>(o))
        c->setCurrentIndex(index >= 0 && index < c->count() ? index : -1);
    else if (auto* l = qobject_cast<QListWidget*>(o))
        l->setCurrentRow(index >= 0 && index < l->count() ? index : -1);
    else if (auto* t = qobject_cast<QTabWidget*>(o); t && index >= 0 && index < t->count())
        t->setCurrentIndex(index);
}

// The event is a template argument so that the two lambdas need no capture; each instance reads
// and writes its own slot of Events.
template <TURCScriptEvent E>
TPublishedProperty CtlEvent(const char* AName, const TTypeInfo* AType) {
    TPublishedProperty p{AName, tkMethod};
    // Carries the signature that a handler bound to this property must have; FireURCScriptEvent
    // calls with that signature.
    p.TypeInfo = AType;
    p.GetMethod = [](TObject& o) { return static_cast<TURCScriptObject&>(o).Events[E]; };
    p.SetMethod = [](TObject& o, const TMethod& v) { static_cast<TURCScriptObject&>(o).Events[E] = v; };
    return p;
}

// One table serves all kinds of control, so each entry has to cope with a target it does not fit:
// reading then gives false, 0, -1 or "", and writing does nothing. Visible reads the control's own
// hidden state, so a control on a page not yet shown still reads true, while Enabled also turns
// false when a parent is disabled.
const TPublishedProperty kCtlProps[] = {
    {"Caption", tkLString, CtlCaption, CtlSetCaption},
    {"Text", tkLString, CtlCaption, CtlSetCaption},
    {"Visible", tkEnumeration, [](TObject& o) { return Variant(CtlWidget(o) && !CtlWidget(o)->isHidden()); },
     [](TObject& o, const Variant& v) {
         if (QWidget* w = CtlWidget(o))
             w->setVisible(ToBoolean(v));
     }},
    {"Enabled", tkEnumeration, [](TObject& o) { return Variant(CtlWidget(o) && CtlWidget(o)->isEnabled()); },
     [](TObject& o, const Variant& v) {
         if (QWidget* w = CtlWidget(o))
             w->setEnabled(ToBoolean(v));
     }},
    // A number the layout's script keeps on the control.
    {"Tag", tkInteger, [](TObject& o) { return Variant(CtlTarget(o) ? CtlTarget(o)->property("urcTag").toInt() : 0); },
     [](TObject& o, const Variant& v) {
         // Kept as a dynamic property on the Qt object itself, so it works for timers too. A
         // control whose Tag was not set reads 0, from the empty property.
         if (QObject* t = CtlTarget(o))
             t->setProperty("urcTag", ValueToInteger(v));
     }},
    {"Checked", tkEnumeration,
     [](TObject& o) {
         auto* b = qobject_cast<QAbstractButton*>(CtlTarget(o));
         return Variant(b && b->isChecked());
     },
     [](TObject& o, const Variant& v) {
         // Plain push buttons are passed over. A real change emits toggled, which is what OnChange
         // is bound to for checkable buttons.
         if (auto* b = qobject_cast<QAbstractButton*>(CtlTarget(o)); b && b->isCheckable())
             b->setChecked(ToBoolean(v));
     }},
    {"ItemIndex", tkInteger, CtlItemIndex, CtlSetItemIndex},
    {"Date", tkFloat,
     [](TObject& o) {
         auto* d = qobject_cast<QDateEdit*>(CtlTarget(o));
         // The 0.0 for a control that is no date picker reads as 1899-12-30 when the script treats
         // it as a date.
         return Variant(d ? CtlDateTime(d->date()) : 0.0);
     },
     [](TObject& o, const Variant& v) {
         // CtlDate throws EConvertError for an unusable number before the picker is touched, so
         // the old date stays.
         if (auto* d = qobject_cast<QDateEdit*>(CtlTarget(o)))
             d->setDate(CtlDate(ToDouble(v)));
     }},
    CtlEvent<seOnClick>("OnClick", &URCNotifyEventType()),
    CtlEvent<seOnChange>("OnChange", &URCNotifyEventType()),
};

// AData is the script pointer that CtlDefine stores next to the routine.
TURCLayoutScript& CtlScript(void* AData) { return *static_cast<TURCLayoutScript*>(AData); }

// Registers a global routine and keeps the address of AScript with it, so the script object must
// live as long as the scripter may call it. The default AMinArgs of -1 leaves the minimum argument
// count alone.
void CtlDefine(TQEZQLScripter& AScripter, TURCLayoutScript& AScript, const char* AName, int AArgs, TQETypeKind AKind,
               void (*ARoutine)(void*, TQEVirtualMachine&), int AMinArgs = -1) {
    AScripter.DefineMethod(AName, AArgs, AKind, nullptr, TMachineProc{ARoutine, &AScript});
    // Looks up the method just defined to make its last arguments optional: StringReplace has four
    // and needs three.
    if (AMinArgs >= 0)
        AScripter.InternalClass().MethodByName(platform::text::utf8ToUtf16(AName))->MinArgCount = AMinArgs;
}

// "yyyymmdd" of a valid date, blanks around allowed.
std::optional<double> EightDigitDateValue(std::u16string_view AText) {
    const std::string text(platform::text::trim(platform::text::utf16ToUtf8(AText)));
    // Exactly eight digits after trimming. Signs, dots and dashes are refused here, so the parsing
    // below meets digits alone.
    if (text.size() != 8 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const auto part = [&](std::size_t AAt, std::size_t ALength) {
        return platform::text::parseInt32(text.substr(AAt, ALength)).value_or(0);
    };
    // "20120102" splits into 2012, 1 and 2.
    const int y = part(0, 4), mo = part(4, 2), d = part(6, 2);
    // Eight digits need not be a date: "20120230" passes the digit test and is turned down here.
    if (!core::format::IsValidDate(y, mo, d))
        return std::nullopt;
    return core::format::EncodeDate(y, mo, d);
}

}  // namespace

const TNativeClass& TURCLayoutScript::ControlClass() {
    // Built on the first call and shared from then on, so each caller gets the same class object.
    static const TNativeClass c{"TControl", &TComponent::StaticClass(), true, kCtlProps};
    return c;
}

// Events that arrive while the script runs are dropped, not queued. A script that sets ItemIndex
// or Checked makes Qt emit the change signal at once, and without this test the handler would be
// entered in the middle of the running script.
void FireURCScriptEvent(TURCScriptObject& AObject, TURCScriptEvent AEvent) {
    const TMethod& handler = AObject.Events[AEvent];
    if (!handler.Assigned() || AObject.Script->Running())
        return;
    using TNotify = void (*)(void*, TObject*);
    // The handler is a plain function whose first argument is its own data and whose second is the
    // sender. The cast is valid just for that signature, the one CtlEvent declares for the
    // properties.
    reinterpret_cast<TNotify>(handler.Code)(handler.Data, &AObject);
}

// Connects the Qt signals that fit the control's kind. The lambdas hold a bare pointer to AObject
// and have no context object, so the connections collected here must be cut before AObject goes. A
// second call would connect again and fire each event twice. Kinds without a branch, such as lists
// and tabs, get no connection.
void BindURCControlEvents(TURCScriptObject& AObject) {
    TURCScriptObject* self = &AObject;
    QObject* target = AObject.Target;
    auto& c = AObject.Connections;
    if (auto* b = qobject_cast<QAbstractButton*>(target)) {
        // The clicked signal comes from a real or simulated click, not from setChecked, so a
        // script that sets Checked causes no OnClick.
        c.push_back(QObject::connect(b, &QAbstractButton::clicked, [self] { FireURCScriptEvent(*self, seOnClick); }));
        // On a click a checkable button emits toggled before clicked, so OnChange runs ahead of
        // OnClick.
        if (b->isCheckable())
            c.push_back(
                QObject::connect(b, &QAbstractButton::toggled, [self] { FireURCScriptEvent(*self, seOnChange); }));
    } else if (auto* combo = qobject_cast<QComboBox*>(target)) {
        c.push_back(QObject::connect(combo, &QComboBox::currentIndexChanged,
                                     [self] { FireURCScriptEvent(*self, seOnChange); }));
    } else if (auto* date = qobject_cast<QDateEdit*>(target)) {
        c.push_back(QObject::connect(date, &QDateEdit::dateChanged, [self] { FireURCScriptEvent(*self, seOnChange); }));
    } else if (auto* edit = qobject_cast<QLineEdit*>(target)) {
        c.push_back(QObject::connect(edit, &QLineEdit::textChanged, [self] { FireURCScriptEvent(*self, seOnChange); }));
    } else if (auto* timer = qobject_cast<QTimer*>(target)) {
        // The timer branch fills the seOnTimer slot, which is not among the properties in the
        // table above.
        c.push_back(QObject::connect(timer, &QTimer::timeout, [self] { FireURCScriptEvent(*self, seOnTimer); }));
    }
}

// Runs the OnClick handler without a Qt signal. True means that a handler is bound, not that it
// ran: FireURCScriptEvent still drops the event while the script is running.
bool TURCLayoutScript::Click(const QObject* AControl) {
    auto* object = dynamic_cast<TURCScriptObject*>(ScriptObjectOf(AControl));
    if (!object || !object->Events[seOnClick].Assigned())
        return false;
    FireURCScriptEvent(*object, seOnClick);
    return true;
}

bool TURCLayoutScript::Change(const QObject* AControl) {
    // The cast gives null both for a control without a script object and for an object of another
    // class, and either way the answer is false.
    auto* object = dynamic_cast<TURCScriptObject*>(ScriptObjectOf(AControl));
    if (!object || !object->Events[seOnChange].Assigned())
        return false;
    FireURCScriptEvent(*object, seOnChange);
    return true;
}

// TControl must already be registered with the scripter, since the class found is used without a
// test. The routines keep the address of AScript.
void DefineURCStandardRoutines(TQEZQLScripter& AScripter, TURCLayoutScript& AScript) {
    auto global = [&](const char* AName, int AArgs, TQETypeKind AKind, void (*ARoutine)(void*, TQEVirtualMachine&),
                      int AMinArgs = -1) { CtlDefine(AScripter, AScript, AName, AArgs, AKind, ARoutine, AMinArgs); };
    TQEClass& control = *AScripter.ClassByName("TControl");
    control.DefineMethod("SetFocus", 0, tkNone, nullptr,
                         TMachineProc{[](void*, TQEVirtualMachine& m) {
                                          // The object the script called the method on; for one
                                          // that is no layout control the call does nothing.
                                          auto* self = dynamic_cast<TURCScriptObject*>(m.CurrentObject());
                                          if (QWidget* w = self ? CtlWidget(*self) : nullptr)
                                              w->setFocus();
                                      },
                                      &AScript});
    control.DefineMethod("CanFocus", 0, tkEnumeration, nullptr,
                         TMachineProc{[](void*, TQEVirtualMachine& m) {
                                          auto* self = dynamic_cast<TURCScriptObject*>(m.CurrentObject());
                                          QWidget* w = self ? CtlWidget(*self) : nullptr;
                                          // With a null ancestor isVisibleTo is the same as
                                          // isVisible, so the whole chain of parents has to be
                                          // shown. This is stricter than the Visible property.
                                          m.ReturnOutputArg(Variant(w && w->isEnabled() && w->isVisibleTo(nullptr)));
                                      },
                                      &AScript});

    // A message for the user: told to the hook, else shown on the host
    // window after the run, so that the run's time budget does not pass
    // while the box waits.
    global("ShowMessage", 1, tkNone, [](void* d, TQEVirtualMachine& m) {
        TURCLayoutScript& script = CtlScript(d);
        // Copied out now, because the machine's arguments belong to this call and the box opens
        // later.
        const std::string text = platform::text::utf16ToUtf8(m.GetInputArgAsString(0));
        if (script.OnShowMessage) {
            script.OnShowMessage(text);
            return;
        }
        // Turns null if the window is destroyed before the box opens; the box then has no parent
        // and no title.
        QPointer<QWidget> host = script.HostWindow;
        QTimer::singleShot(0, [host, text] {
            core::ui::OpenBox(host.data(), core::ui::BoxKind::Information, host ? host->windowTitle() : QString(),
                              QString::fromStdString(text), QMessageBox::Ok, {});
        });
    });
    global("FormatFloat", 2, tkString, [](void*, TQEVirtualMachine& m) {
        m.ReturnOutputArg(Variant::FromUtf8(
            core::format::FormatFloat(platform::text::utf16ToUtf8(m.GetInputArgAsString(0)), m.GetInputArgAsFloat(1))));
    });
    global("StrToFloatDef", 2, tkFloat, [](void*, TQEVirtualMachine& m) {
        const auto v = FloatTextValue(m.GetInputArgAsString(0));
        // The default is read just when the text is no number: "12.5" with 0 gives 12.5, and "abc"
        // with 0 gives 0.
        m.ReturnOutputArg(Variant(v ? *v : m.GetInputArgAsFloat(1)));
    });

    // A number read from a text as StrToFloat reads it: false, and the
    // variable unchanged, when the text is none (StrToFloatDef: the default).
    TQEMethod& tryFloat = AScripter.DefineMethod("TryStrToFloat", 2, tkEnumeration, nullptr,
                                                 TMachineProc{[](void*, TQEVirtualMachine& m) {
                                                                  const auto v =
                                                                      FloatTextValue(m.GetInputArgAsString(0));
                                                                  // Writes to the second argument, which reaches the
                                                                  // script's variable because SetVarArgs below marks
                                                                  // it as passed by reference.
                                                                  if (v)
                                                                      m.SetInputArg(1, Variant(*v));
                                                                  m.ReturnOutputArg(Variant(v.has_value()));
                                                              },
                                                              &AScript});
    tryFloat.SetVarArgs({1});
    // The constants are member numbers of a set, not bits to be added up; the routine compares
    // each flag with 0 and 1.
    AScripter.AddConstant("rfReplaceAll", Variant(0));
    AScripter.AddConstant("rfIgnoreCase", Variant(1));
    // The flags are a set of the two constants above ("[rfReplaceAll]").
    global(
        "StringReplace", 4, tkString,
        [](void*, TQEVirtualMachine& m) {
            const QString text = QString::fromStdU16String(m.GetInputArgAsString(0));
            const QString from = QString::fromStdU16String(m.GetInputArgAsString(1));
            const QString to = QString::fromStdU16String(m.GetInputArgAsString(2));
            // With three arguments both stay false, so the first match alone is replaced and case
            // counts.
            bool all = false, ignoreCase = false;
            if (m.InputArgCount() > 3) {
                const Variant flags = m.GetInputArg(3);
                // A single flag given without brackets is treated as a set of one. "[rfReplaceAll,
                // rfIgnoreCase]" arrives as 0 and 1 and turns both on.
                for (const Variant& f : flags.isArray() ? flags.items() : std::vector<Variant>{flags}) {
                    all = all || ValueToInteger(f) == 0;
                    ignoreCase = ignoreCase || ValueToInteger(f) == 1;
                }
            }
            const Qt::CaseSensitivity cs = ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
            QString out = text;
            // An empty search text is kept out of both branches, since Qt would find it at each
            // position and insert the new text there. For "a-b-c" with "-" to "+", all matches
            // give "a+b+c" and the first alone gives "a+b-c".
            if (!from.isEmpty() && all)
                out.replace(from, to, cs);
            else if (const auto at = text.indexOf(from, 0, cs); !from.isEmpty() && at >= 0)
                out.replace(at, from.size(), to);
            m.ReturnOutputArg(Variant(out.toStdU16String()));
        },
        3);

    // A date text as the system library's StrToDate reads it, or a server's
    // eight-digit date ("20120102"); the libraries' other date routines
    // serve the layouts as they are.
    global("StrToDate", 1, tkFloat, [](void*, TQEVirtualMachine& m) {
        const std::u16string text = m.GetInputArgAsString(0);
        std::optional<double> d = DateTextValue(text);
        // The eight-digit form is tried second, so a text that the library can read keeps the
        // library's meaning.
        if (!d)
            d = EightDigitDateValue(text);
        // Neither reading worked; the script gets an error that quotes the text as it was passed,
        // blanks included.
        if (!d)
            throw EConvertError("'" + platform::text::utf16ToUtf8(text) + "' is not a valid date");
        m.ReturnOutputArg(Variant::Date(*d));
    });
}

}  // namespace reportcentre::ui
