#pragma once

// The layouts' scripts on the screener's script engine: the listed controls
// become named objects with the report vocabulary's members, a chart's
// series names string variables, the vocabulary's global routines are
// there, and events are bound by handler name ("gridData.OnLoaded :=
// 'GridLoaded'"). Scripts reach nothing else: no files, processes or
// network. Main thread only.

#include <QObject>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/thread/ThreadAffinity.h"

namespace screener::engine {
class TQEZQLScripter;
class TObject;
struct TNativeClass;
struct THostArg;
}  // namespace screener::engine

class QTreeWidget;
class QWidget;

namespace reportcentre::ui {

// The item data role of a finance-area node's code.
inline constexpr int kURCAreaCodeRole = 0x0100 + 3;  // Qt::UserRole + 3

class TURCScriptObject;
class TURCScriptPart;

// How far one run of a layout's script (its main block or a handler) may
// go: past any of these it ends with an error instead of holding the page.
struct TURCScriptLimits {
    std::int64_t TimeBudgetMs = 2000;
    std::int64_t InstructionBudget = 20'000'000;  // 0: none
    int MaxDepth = 200;                           // nested calls
};
// The limits every new layout script starts with: the program's setting
// (etc/Limits.ini, read at start-up), these defaults unless set.
TURCScriptLimits DefaultScriptLimits();
void SetDefaultScriptLimits(const TURCScriptLimits& ALimits);

class TURCLayoutScript {
public:
    TURCLayoutScript();
    ~TURCLayoutScript();
    TURCLayoutScript(const TURCLayoutScript&) = delete;
    TURCLayoutScript& operator=(const TURCLayoutScript&) = delete;

    // Empties the script and its objects (before a new layout binds).
    void Clear();
    // A control of the layout under its name; its class picks its members
    // (TZrURCF9Grid, TLabel and the other controls' common ones).
    void AddComponent(const std::string& AName, const std::string& AClassName, QObject* AObject);
    // A string variable (a chart's series name); its value stays writable
    // through the pointer while the script lives.
    std::string* AddVariable(const std::string& AName, const std::string& AValue);
    // Compiles and runs the main block. False with AError set ("message at
    // row,col" for a compile error, the run-time error's text otherwise).
    bool CompileAndRun(const std::string& ASource, std::string& AError, bool& ACompileError);
    // Runs a routine by name (an event handler); false with AError set.
    bool RunRoutine(const std::string& AName, std::string& AError);
    bool RunRoutine(const std::string& AName, std::span<const screener::engine::THostArg> AArgs, std::string& AError);
    // Tells a handler's failure (OnLog, else the report centre's log).
    void Log(const std::string& ALine);

    // The script object of a part of a control (one per item and class),
    // reachable while AOwner lives and AAlive says it still has the item.
    screener::engine::TObject* PartObject(const screener::engine::TNativeClass& AClass, QObject* AOwner, void* AItem,
                                          bool (*AAlive)(QObject*, void*));
    // An object the script made, kept as long as the script.
    screener::engine::TObject* OwnObject(const screener::engine::TNativeClass& AClass, std::shared_ptr<void> AKeep,
                                         void* AItem);
    // The script object of a control added with AddComponent, or null.
    screener::engine::TObject* ScriptObjectOf(const QObject* AControl) const;
    // The script object of a control inside another (a pop-up's list): the
    // named one when there is one, else one made once under that class.
    screener::engine::TObject* ControlObjectOf(QObject* AControl, const screener::engine::TNativeClass& AClass);
    // The class of the layouts' plain controls.
    static const screener::engine::TNativeClass& ControlClass();

    screener::engine::TQEZQLScripter& Scripter() { return *FScripter; }
    // The machine checks them itself as it steps: a run starts no thread.
    TURCScriptLimits Limits = DefaultScriptLimits();
    // Where an event handler's failure is told (the report centre's log
    // when empty).
    std::function<void(const std::string&)> OnLog;
    // The configured address of a server alias (empty when none).
    std::function<std::string(const std::string&)> ServerAddressOf;
    // Fills a layout's tree with the finance areas (the script's
    // FillFinanceAreaTree); each node keeps its code under kURCAreaCodeRole.
    std::function<void(QTreeWidget&)> OnFillFinanceAreaTree;
    // The script's ShowMessage: the hook when set (tests), else a message
    // box on the host window, shown once the run has ended.
    std::function<void(const std::string&)> OnShowMessage;
    QWidget* HostWindow = nullptr;

    // Runs the OnClick handler of a control added with AddComponent (a
    // form clicking a layout's label); false when it has none.
    bool Click(const QObject* AControl);
    // Runs the OnChange handler of such a control (a form telling the
    // script of a change it made quietly); false when it has none.
    bool Change(const QObject* AControl);
    // Whether a run (the main block or a handler) is under way.
    bool Running() const { return FRunning > 0; }

private:
    std::unique_ptr<screener::engine::TQEZQLScripter> FScripter;
    std::vector<std::unique_ptr<TURCScriptObject>> FObjects;
    std::vector<std::unique_ptr<std::string>> FVariables;
    std::map<std::pair<const void*, const screener::engine::TNativeClass*>, std::unique_ptr<TURCScriptPart>> FParts;
    std::vector<std::unique_ptr<TURCScriptPart>> FOwned;
    int FRunning = 0;
    platform::ThreadAffinity FThread;
};

}  // namespace reportcentre::ui
