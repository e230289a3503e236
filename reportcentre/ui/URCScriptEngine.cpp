#include "reportcentre/ui/URCScriptEngine.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/des/uZrEncrypt.h"
#include "core/format/ZrFormat.h"
#include "platform/text/Text.h"
#include "reportcentre/common/URCCommon.h"
#include "reportcentre/layout/URCScriptFunctions.h"
#include "reportcentre/layout/URCSeriesMath.h"
#include "reportcentre/ui/URCF9Grid.h"
#include "screener/engine/ClassRegistry.h"
#include "screener/engine/EventBroker.h"
#include "screener/engine/NativeClass.h"
#include "screener/engine/ScriptErrors.h"
#include "screener/engine/ZQLScripter.h"
#include "widgets/grid/F9DataGridView.h"

namespace reportcentre::ui {

using namespace screener::engine;

namespace {

const TTypeInfo kURCNotifyEvent{"TNotifyEvent", tkMethod, {}};

TZrURCF9Grid* ScriptGridOf(QObject* AObject) {
    auto* view = dynamic_cast<widgets::TZrF9DataGridView*>(AObject);
    return view ? static_cast<TZrURCF9Grid*>(&view->grid()) : nullptr;
}

QString ScriptText(const Variant& AValue) { return QString::fromStdString(AValue.toUtf8()); }

}  // namespace

// A layout control as the script sees it.
class TURCScriptObject : public TComponent {
public:
    TURCScriptObject(TURCLayoutScript& AScript, QObject* ATarget, const TNativeClass& AClass)
        : Script(&AScript), Target(ATarget), FClass(&AClass) {}
    const TNativeClass& ClassType() const override { return *FClass; }

    static const TNativeClass& GridClass();
    static const TNativeClass& ControlClass();

    TURCLayoutScript* Script;
    QPointer<QObject> Target;
    TMethod OnLoaded;

private:
    const TNativeClass* FClass;
};

namespace {

TURCScriptObject& ScriptSelf(TObject& AObject) { return static_cast<TURCScriptObject&>(AObject); }

QWidget* ScriptWidget(TObject& AObject) { return qobject_cast<QWidget*>(ScriptSelf(AObject).Target.data()); }

Variant ControlCaption(TObject& AObject) {
    QObject* o = ScriptSelf(AObject).Target;
    if (auto* l = qobject_cast<QLabel*>(o))
        return Variant::FromUtf8(l->text().toStdString());
    if (auto* b = qobject_cast<QAbstractButton*>(o))
        return Variant::FromUtf8(b->text().toStdString());
    if (auto* e = qobject_cast<QLineEdit*>(o))
        return Variant::FromUtf8(e->text().toStdString());
    if (auto* g = qobject_cast<QGroupBox*>(o))
        return Variant::FromUtf8(g->title().toStdString());
    return Variant::FromUtf8("");
}

void SetControlCaption(TObject& AObject, const Variant& AValue) {
    QObject* o = ScriptSelf(AObject).Target;
    if (auto* l = qobject_cast<QLabel*>(o))
        l->setText(ScriptText(AValue));
    else if (auto* b = qobject_cast<QAbstractButton*>(o))
        b->setText(ScriptText(AValue));
    else if (auto* e = qobject_cast<QLineEdit*>(o))
        e->setText(ScriptText(AValue));
    else if (auto* g = qobject_cast<QGroupBox*>(o))
        g->setTitle(ScriptText(AValue));
}

const TPublishedProperty kControlProps[] = {
    {"Caption", tkLString, ControlCaption, SetControlCaption},
    {"Text", tkLString, ControlCaption, SetControlCaption},
    {"Visible", tkEnumeration, [](TObject& o) { return Variant(ScriptWidget(o) && !ScriptWidget(o)->isHidden()); },
     [](TObject& o, const Variant& v) {
         if (QWidget* w = ScriptWidget(o))
             w->setVisible(v.toUtf8() == "True" || v.toUtf8() == "true" || v.toUtf8() == "1" || v.toUtf8() == "-1");
     }},
};

const TPublishedProperty kGridProps[] = {
    {"Command", tkLString,
     [](TObject& o) {
         TZrURCF9Grid* g = ScriptGridOf(ScriptSelf(o).Target);
         return Variant::FromUtf8(g ? g->Command : std::string());
     },
     [](TObject& o, const Variant& v) {
         if (TZrURCF9Grid* g = ScriptGridOf(ScriptSelf(o).Target))
             g->Command = v.toUtf8();
     }},
    {"VisibleNodeCount", tkInteger,
     [](TObject& o) {
         TZrURCF9Grid* g = ScriptGridOf(ScriptSelf(o).Target);
         return Variant(g ? g->VisibleNodeCount() : 0);
     },
     nullptr},
    {"OnLoaded", tkMethod, nullptr, nullptr, nullptr, nullptr, nullptr, &kURCNotifyEvent,
     [](TObject& o) { return ScriptSelf(o).OnLoaded; },
     [](TObject& o, const TMethod& v) { ScriptSelf(o).OnLoaded = v; }},
};

using TScriptNotify = void (*)(void* ASelf, TObject* ASender);

void FireScriptEvent(const TMethod& AHandler, TObject* ASender) {
    if (AHandler.Assigned())
        reinterpret_cast<TScriptNotify>(AHandler.Code)(AHandler.Data, ASender);
}

// A notify event's entry: the handler below, the script routine, the one above.
void URCNotifyEntry(void* ASelf, TObject* ASender) {
    auto* d = static_cast<TQEEventDispatcher*>(ASelf);
    FireScriptEvent(d->BeforeCall, ASender);
    if (auto* self = dynamic_cast<TURCScriptObject*>(ASender); self && !d->RoutineName.empty()) {
        std::string error;
        if (!self->Script->RunRoutine(platform::text::utf16ToUtf8(d->RoutineName), error)) {
            const std::string line = "fsScript Run Error:" + error;
            if (self->Script->OnLog)
                self->Script->OnLog(line);
            else
                URCWriteLog(line);
        }
    }
    FireScriptEvent(d->AfterCall, ASender);
}

void DefineURCEventAdapters() {
    EventAdapters().DefineEventAdapter(
        &kURCNotifyEvent, [] { return std::make_unique<TQEEventDispatcher>(); },
        reinterpret_cast<TMethodCode>(&URCNotifyEntry), true);
}

// Stops a run that passes its time: the engine's machine may be halted from
// another thread.
class TScriptWatchdog {
public:
    TScriptWatchdog(TQEZQLScripter& AScripter, int ABudgetMs) {
        FThread = std::thread([this, &AScripter, ABudgetMs] {
            std::unique_lock lock(FLock);
            if (FDone.wait_for(lock, std::chrono::milliseconds(ABudgetMs), [this] { return FFinished; }))
                return;
            FFired = true;
            // Again until the run has ended: a halt that meets the machine
            // between two frames does not stop the next one.
            do
                AScripter.Halt();
            while (!FDone.wait_for(lock, std::chrono::milliseconds(20), [this] { return FFinished; }));
        });
    }
    ~TScriptWatchdog() {
        {
            std::lock_guard lock(FLock);
            FFinished = true;
        }
        FDone.notify_all();
        FThread.join();
    }
    bool Fired() {
        std::lock_guard lock(FLock);
        return FFired;
    }

private:
    std::mutex FLock;
    std::condition_variable FDone;
    bool FFinished = false;
    bool FFired = false;
    std::thread FThread;
};

std::string StringArg(TQEVirtualMachine& AMachine, int AIndex) {
    return platform::text::utf16ToUtf8(AMachine.GetInputArgAsString(AIndex));
}

void DefineURCGlobals(TQEZQLScripter& AScripter) {
    auto global = [&](const char* AName, int AArgs, TQETypeKind AKind, void (*ARoutine)(void*, TQEVirtualMachine&)) {
        AScripter.DefineMethod(AName, AArgs, AKind, nullptr, TMachineProc{ARoutine, &AScripter});
    };
    global("GetChartColors", 1, tkInteger, [](void*, TQEVirtualMachine& m) {
        m.ReturnOutputArg(Variant(static_cast<int>(layout::GetChartColors(m.GetInputArgAsInteger(0)))));
    });
    global("ToPelmoStr", 1, tkString, [](void*, TQEVirtualMachine& m) {
        m.ReturnOutputArg(Variant::FromUtf8(layout::ToPelmoStr(StringArg(m, 0))));
    });
    global("ConvertChar8DateToString", 1, tkString, [](void*, TQEVirtualMachine& m) {
        m.ReturnOutputArg(Variant::FromUtf8(layout::ConvertChar8DateToString(m.GetInputArg(0).toUtf8())));
    });
    global("FormatDateString", 3, tkString, [](void*, TQEVirtualMachine& m) {
        m.ReturnOutputArg(
            Variant::FromUtf8(layout::FormatDateString(StringArg(m, 0), StringArg(m, 1), StringArg(m, 2))));
    });
    global("TraceLog", 1, tkNone, [](void*, TQEVirtualMachine& m) { URCWriteLog(StringArg(m, 0)); });

    global("GetDefTradeDate", 0, tkFloat, [](void*, TQEVirtualMachine& m) {
        using namespace std::chrono;
        // A date-time counts days from 1899-12-30, in the servers' time.
        const auto moment = layout::GetDefTradeDate(system_clock::now()) + hours(8);
        const auto since = moment - sys_days{1899y / December / 30};
        m.ReturnOutputArg(Variant(duration<double, days::period>(since).count()));
    });
    global("HTTPEncode", 1, tkString, [](void*, TQEVirtualMachine& m) {
        m.ReturnOutputArg(
            Variant::FromUtf8(core::TZrEncrypt::HTTPEncode(platform::text::utf8ToCp936(StringArg(m, 0)))));
    });

    // The standard routines the layouts use: texts and numbers only.
    global("IntToStr", 1, tkString, [](void*, TQEVirtualMachine& m) {
        m.ReturnOutputArg(Variant::FromUtf8(std::to_string(m.GetInputArgAsInteger(0))));
    });
    global("FloatToStr", 1, tkString, [](void*, TQEVirtualMachine& m) {
        m.ReturnOutputArg(Variant::FromUtf8(core::format::FloatToStr(m.GetInputArgAsFloat(0))));
    });
    global("StrToFloat", 1, tkFloat, [](void*, TQEVirtualMachine& m) {
        const layout::TURCPointValue v = layout::PointValueOf(StringArg(m, 0));
        if (v.IsNull)
            throw EConvertError("'" + StringArg(m, 0) + "' is not a valid floating point value");
        m.ReturnOutputArg(Variant(v.Value));
    });
    global("StrToInt", 1, tkInteger, [](void*, TQEVirtualMachine& m) {
        const auto v = platform::text::parseInt32(platform::text::trim(StringArg(m, 0), " "));
        if (!v)
            throw EConvertError("'" + StringArg(m, 0) + "' is not a valid integer value");
        m.ReturnOutputArg(Variant(*v));
    });
    global("Length", 1, tkInteger, [](void*, TQEVirtualMachine& m) {
        m.ReturnOutputArg(Variant(static_cast<int>(m.GetInputArgAsString(0).size())));
    });
    global("Copy", 3, tkString, [](void*, TQEVirtualMachine& m) {
        const std::u16string text = m.GetInputArgAsString(0);
        const int from = std::max(1, m.GetInputArgAsInteger(1));
        const int count = std::max(0, m.GetInputArgAsInteger(2));
        const std::size_t at = static_cast<std::size_t>(from - 1);
        m.ReturnOutputArg(Variant(at < text.size() ? text.substr(at, static_cast<std::size_t>(count)) : u""));
    });
    global("Pos", 2, tkInteger, [](void*, TQEVirtualMachine& m) {
        const std::size_t at = m.GetInputArgAsString(1).find(m.GetInputArgAsString(0));
        m.ReturnOutputArg(Variant(at == std::u16string::npos ? 0 : static_cast<int>(at) + 1));
    });
    global("Trim", 1, tkString, [](void*, TQEVirtualMachine& m) {
        m.ReturnOutputArg(Variant::FromUtf8(std::string(platform::text::trim(StringArg(m, 0), " \t\r\n"))));
    });
    global("UpperCase", 1, tkString, [](void*, TQEVirtualMachine& m) {
        m.ReturnOutputArg(Variant::FromUtf8(platform::text::asciiUpper(StringArg(m, 0))));
    });
    global("LowerCase", 1, tkString, [](void*, TQEVirtualMachine& m) {
        m.ReturnOutputArg(Variant::FromUtf8(platform::text::asciiLower(StringArg(m, 0))));
    });
    global("Round", 1, tkInteger, [](void*, TQEVirtualMachine& m) {
        m.ReturnOutputArg(Variant(static_cast<long long>(core::format::RoundHalfAway(m.GetInputArgAsFloat(0), 0))));
    });
}

}  // namespace

const TNativeClass& TURCScriptObject::ControlClass() {
    static const TNativeClass c{"TControl", &TComponent::StaticClass(), true, kControlProps};
    return c;
}

const TNativeClass& TURCScriptObject::GridClass() {
    static const TNativeClass c{"TZrURCF9Grid", &TComponent::StaticClass(), true, kGridProps};
    return c;
}

// --- TURCLayoutScript ------------------------------------------------------------------

TURCLayoutScript::TURCLayoutScript() : FScripter(std::make_unique<TQEZQLScripter>()) {
    DefineURCEventAdapters();
    Clear();
}

TURCLayoutScript::~TURCLayoutScript() { FScripter.reset(); }

void TURCLayoutScript::Clear() {
    FScripter = std::make_unique<TQEZQLScripter>();
    FObjects.clear();
    FVariables.clear();
    DefineURCGlobals(*FScripter);
    TQEClass& grid = FScripter->DefineClass(TURCScriptObject::GridClass());
    grid.DefineMethod("LoadGridData", 0, tkNone, nullptr,
                      TMachineProc{[](void*, TQEVirtualMachine& m) {
                                       auto* self = dynamic_cast<TURCScriptObject*>(m.CurrentObject());
                                       if (!self)
                                           return;
                                       if (TZrURCF9Grid* g = ScriptGridOf(self->Target))
                                           g->LoadGridData();
                                   },
                                   this});
    grid.DefineMethod(
        "Cell2Str", 2, tkString, nullptr,
        TMachineProc{[](void*, TQEVirtualMachine& m) {
                         auto* self = dynamic_cast<TURCScriptObject*>(m.CurrentObject());
                         TZrURCF9Grid* g = self ? ScriptGridOf(self->Target) : nullptr;
                         m.ReturnOutputArg(Variant::FromUtf8(
                             g ? g->Cell2Str(m.GetInputArgAsInteger(0), m.GetInputArgAsInteger(1)) : std::string()));
                     },
                     this});
    FScripter->DefineClass(TURCScriptObject::ControlClass());
}

void TURCLayoutScript::AddComponent(const std::string& AName, const std::string& AClassName, QObject* AObject) {
    const bool isGrid = AClassName == "TZrURCF9Grid";
    auto object = std::make_unique<TURCScriptObject>(
        *this, AObject, isGrid ? TURCScriptObject::GridClass() : TURCScriptObject::ControlClass());
    object->Name = AName;
    if (isGrid) {
        if (TZrURCF9Grid* grid = ScriptGridOf(AObject)) {
            TURCScriptObject* self = object.get();
            grid->OnLoaded = [self](TZrURCF9Grid&) { FireScriptEvent(self->OnLoaded, self); };
        }
    }
    FScripter->AddObject(AName, object.get());
    FObjects.push_back(std::move(object));
}

void TURCLayoutScript::AddVariable(const std::string& AName, const std::string& AValue) {
    FVariables.push_back(std::make_unique<std::string>(AValue));
    FScripter->AddVariable(AName, *FVariables.back());
}

bool TURCLayoutScript::CompileAndRun(const std::string& ASource, std::string& AError, bool& ACompileError) {
    ACompileError = false;
    // The layouts end their main block with "end."; the engine's grammar
    // ends a program without the dot.
    std::string source = ASource;
    const std::size_t last = source.find_last_not_of(" \t\r\n");
    if (last != std::string::npos && source[last] == '.' && last >= 3 &&
        platform::text::asciiEqualNoCase(std::string_view(source).substr(last - 3, 3), "end"))
        source.erase(last, 1);
    try {
        FScripter->SetSourceText(source);
        FScripter->Compile();
    } catch (const std::exception& e) {
        ACompileError = true;
        AError = e.what();
        return false;
    }
    return RunRoutine("", AError);
}

bool TURCLayoutScript::RunRoutine(const std::string& AName, std::string& AError) {
    try {
        TScriptWatchdog watchdog(*FScripter, TimeBudgetMs);
        FScripter->ExecuteSubroutine(AName);
        if (watchdog.Fired()) {
            AError = "the script ran past its time budget of " + std::to_string(TimeBudgetMs) + " ms";
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        AError = e.what();
        return false;
    }
}

}  // namespace reportcentre::ui
