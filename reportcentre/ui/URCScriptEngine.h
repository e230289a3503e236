#pragma once

// The layouts' scripts on the screener's script engine: the listed controls
// become named objects with the report vocabulary's members, a chart's
// series names string variables, the vocabulary's global routines are
// there, and events are bound by handler name ("gridData.OnLoaded :=
// 'GridLoaded'"). Scripts reach nothing else: no files, processes or
// network. GUI thread only.

#include <QObject>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace screener::engine {
class TQEZQLScripter;
class TObject;
}  // namespace screener::engine

namespace reportcentre::ui {

class TURCScriptObject;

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
    // A string variable (a chart's series name).
    void AddVariable(const std::string& AName, const std::string& AValue);
    // Compiles and runs the main block. False with AError set ("message at
    // row,col" for a compile error, the run-time error's text otherwise).
    bool CompileAndRun(const std::string& ASource, std::string& AError, bool& ACompileError);
    // Runs a routine by name (an event handler); false with AError set.
    bool RunRoutine(const std::string& AName, std::string& AError);

    screener::engine::TQEZQLScripter& Scripter() { return *FScripter; }
    // How long one run (the main block or a handler) may take before it is
    // halted; a script that loops ends with an error instead of holding the
    // page.
    int TimeBudgetMs = 2000;
    // Where an event handler's failure is told (the report centre's log
    // when empty).
    std::function<void(const std::string&)> OnLog;

private:
    std::unique_ptr<screener::engine::TQEZQLScripter> FScripter;
    std::vector<std::unique_ptr<TURCScriptObject>> FObjects;
    std::vector<std::unique_ptr<std::string>> FVariables;
};

}  // namespace reportcentre::ui
