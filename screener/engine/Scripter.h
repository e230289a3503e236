#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "screener/engine/ClassRegistry.h"
#include "screener/engine/NativeClass.h"
#include "screener/engine/Script.h"
#include "screener/engine/Variant.h"
#include "screener/engine/VirtualMachine.h"

// The scripter: what a host uses to compile and run scripts. It owns its
// scripts (the first is the default one), the class registry and default
// instances, the libraries loaded into it and the table of live objects
// scripts reach by handle. Almost everything forwards to the default script
// or its machine. One thread at a time; it takes no locks.
namespace screener::engine {

class TQEScripterLibrary;
struct TQELibraryClass;
class IScriptUI;
class TQEScripterEventBroker;

// (Sender, message (changeable), row, column, ShowException (changeable)).
using TScriptErrorEvent = std::function<void(class TQECustomScripter& ASender, std::string& AMsg, std::int32_t ARow,
                                             std::int32_t ACol, bool& AShowException)>;

enum TEventSetMode : std::uint8_t { esReplaceEvent, esAddEventOnTop, esAddEventOnBottom };
enum TEventUnsetMode : std::uint8_t { euReplaceNil, euOriginalEvent, euClearEvent, euPreviousEvent };

// Read and write event-handler properties (installed by event support).
using TTranslateMethodGetterProc = std::function<Variant(TQEVirtualMachine&, TObject*, const TPublishedProperty&)>;
using TTranslateMethodSetterProc =
    std::function<void(TQEVirtualMachine&, TObject*, const Variant&, const TPublishedProperty&)>;

class TQECustomScripter {
public:
    using ScriptFactory = std::unique_ptr<TQEScript> (*)(TQECustomScripter&);
    using MachineFactory = std::unique_ptr<TQEVirtualMachine> (*)(TQEScript&);

    TQECustomScripter();
    virtual ~TQECustomScripter();
    TQECustomScripter(const TQECustomScripter&) = delete;
    TQECustomScripter& operator=(const TQECustomScripter&) = delete;

    // --- Scripts and forwarding -----------------------------------------------------
    std::vector<std::unique_ptr<TQEScript>>& Scripts() { return scripts_; }
    TQEScript* CurrentScript() const { return currentScript_; }
    void SetCurrentScript(TQEScript* AScript) { currentScript_ = AScript; }
    TQEScript& AddScript();
    std::unique_ptr<TQEVirtualMachine> CreateMachine(TQEScript& AScript) const { return machineFactory_(AScript); }

    virtual void BeforeCompile() {}
    virtual void Clear();
    virtual void Compile();
    virtual Variant Execute();
    virtual Variant Execute(const Variant& AInput);
    Variant ExecuteSubroutine(std::string_view ALabel, const Variant& AInput);
    Variant ExecuteSubroutine(std::string_view ALabel);
    Variant ExecuteSubroutine(std::string_view ALabel, std::span<const THostArg> AArgs);

    bool Compiled() const;
    void SetCompiled(bool AValue);
    std::vector<std::u16string> SourceCode() const;
    void SetSourceCode(const std::vector<std::u16string>& ALines);
    // The source as one UTF-8 text, split at CR LF, CR or LF.
    void SetSourceText(std::string_view AText);
    TQEScriptInfo& ScriptInfo() const;
    bool ExpandedDebugInfo() const;
    void ExpandDebugInfo();
    void GetRowColFromSource(std::int32_t APos, std::int32_t& ARow, std::int32_t& ACol) const;
    void LoadCodeFromStream(std::string_view AStream);
    void SaveCodeToStream(std::string& AStream);
    void LoadCodeFromFile(const std::filesystem::path& AFileName);
    void SaveCodeToFile(const std::filesystem::path& AFileName);
    TQEVirtualMachine& Machine() const;  // "Default script is not available" when missing
    void Halt() { Machine().Halt(); }
    bool Running() const { return Machine().Running(); }
    void SetRunning(bool AValue) { Machine().SetRunning(AValue); }
    bool Paused() const { return Machine().Paused(); }
    void SetPaused(bool AValue) { Machine().SetPaused(AValue); }
    // Debugging, on the default machine (see VirtualMachine.h).
    std::int32_t InstructionByLine(std::int32_t ARow) { return Machine().InstructionByLine(ARow); }
    std::int32_t InstructionByLabel(std::u16string_view ALabel) { return Machine().InstructionByLabel(ALabel); }
    void DebugTraceInto() { Machine().DebugTraceInto(); }
    void DebugStepOver() { Machine().DebugStepOver(); }
    void DebugTraceIntoLine() { Machine().DebugTraceIntoLine(); }
    void DebugStepOverLine() { Machine().DebugStepOverLine(); }
    void DebugRunUntilReturn() { Machine().DebugRunUntilReturn(); }
    void DebugRunToPoint(std::int32_t AInstruction) { Machine().DebugRunToPoint(AInstruction); }
    void DebugRunToLine(std::int32_t ARow) { Machine().DebugRunToLine(ARow); }
    bool DebugToggleBreakPoint(std::int32_t AInstruction) { return Machine().DebugToggleBreakPoint(AInstruction); }
    std::int32_t DebugToggleBreakLine(std::int32_t ARow) { return Machine().DebugToggleBreakLine(ARow); }
    std::int32_t DebugExecutionLine() { return Machine().DebugExecutionLine(); }
    const std::string& LastExceptionMessage() const { return Machine().LastExceptionMessage(); }
    void SolveAbsoluteAddressing() { Machine().SolveAbsoluteAddressing(); }
    // The default machine's debugging entry (the language machine has its own).
    virtual void DebugExecute(std::string_view) {}

    // --- Registry -----------------------------------------------------------------
    TQEClasses& Classes() { return *classes_; }
    TQEObjects& DefaultInstances() { return *defaultInstances_; }
    TQEClass& InternalClass() const;  // the class of the internal object
    TQEInternalObject& InternalObject() const { return *internalObject_; }
    TQEClass* ClassByName(std::string_view AName) const;
    TQEClass& AddClass(std::string_view AName, std::string_view AAncestorName);
    TQEClass& DefineClass(const TNativeClass& AClass);
    TQEClass& AddNativeClass(const TNativeClass& AClass) { return DefineClass(AClass); }
    TQEClass* SystemLibrary() const;
    // Makes the object a default instance (named after its library or class).
    TQEClass* UsesObject(TObject* AObject);
    TQEProperty& AddConstant(std::string_view AName, const Variant& AValue);
    void AddEnumeration(const TTypeInfo* ATypeInfo);
    TQEProperty& AddObject(std::string_view AName, TObject* AObject);
    // A component under its name; each component it owns (itself not); a
    // form under its name, and its components as members of the form's class.
    void AddComponent(TComponent& AComp);
    void AddComponents(TComponent& AComp);
    void AddForm(TComponent& AForm);
    TQEProperty& AddVariable(std::string_view AName, Variant& AVar);
    TQEProperty& AddVariable(std::string_view AName, std::string& AVar);
    TQEProperty& AddVariable(std::string_view AName, std::int32_t& AVar);
    TQEProperty& AddVariable(std::string_view AName, bool& AVar);
    TQEProperty& DefineProp(std::string_view AName, TQETypeKind ADataType, TMachineProc AGetter, TMachineProc ASetter,
                            const TNativeClass* APropertyClass = nullptr, bool AIsClassProp = false,
                            std::int32_t AIndexCount = 0);
    TQEMethod& DefineMethod(std::string_view AName, std::int32_t AArgCount, TQETypeKind AResultDataType,
                            const TNativeClass* AResultClass, TMachineProc AProc, bool AIsClassMethod = false);
    // Registers nothing: tells the user to use AddProc (a message box).
    void AddFunction(std::string_view AName, TBuiltInProc AAddress);
    // Copies the classes and default instances of another scripter, which must
    // outlive this one (the copies keep its objects and library routines).
    void AssignInfo(TQECustomScripter* ASourceScripter);

    // --- Libraries ----------------------------------------------------------------
    TQEScripterLibrary& AddLibrary(const TQELibraryClass& ALibraryClass, bool ADefault);
    TQEScripterLibrary* FindLibraryByClass(const TQELibraryClass& ALibraryClass) const;
    // A registered library by name (a-z in any case); raises "Library '%s' is
    // not registered" when the global list has none.
    void LoadLibrary(std::u16string_view ALibraryName, bool ADefault);

    // --- Objects by handle ----------------------------------------------------------
    // The handle of a live object (registered on first use); 0 for none.
    std::int32_t HandleOf(TObject* AObject);
    // The object of a handle; none for a value that names no live object.
    TObject* ObjectOfHandle(std::int64_t AHandle) const;
    // Withdraws an object that goes away before the scripter: its handle
    // then reads as no object.
    void ForgetObject(TObject* AObject);

    // --- Options, events and compile errors --------------------------------------------
    // The dialogs of the system library; only a scripter that runs on the
    // user-interface thread has one (a worker's has none, and its dialog
    // routines raise).
    std::shared_ptr<IScriptUI> UI;
    bool OptionExplicit = false;
    TScriptErrorEvent OnCompileError;
    // On: reads and writes of event properties go through the event broker
    // (a routine name written binds that routine).
    bool EventSupport() const { return eventSupport_; }
    void SetEventSupport(bool AValue);
    TQEScripterEventBroker& EventBroker() const { return *eventBroker_; }
    TEventSetMode EventSetMode = esReplaceEvent;
    TEventUnsetMode EventUnsetMode = euReplaceNil;
    // Bit k set: published properties of kind k are registered.
    std::uint32_t TypeInfoFilter() const { return typeInfoFilter_; }
    TTranslateMethodGetterProc TranslateMethodGetter;
    TTranslateMethodSetterProc TranslateMethodSetter;
    std::int32_t CompileErrorRow() const { return compileErrorRow_; }
    std::int32_t CompileErrorCol() const { return compileErrorCol_; }
    const std::string& CompileErrorMsg() const { return compileErrorMsg_; }
    // Records the error, offers it to OnCompileError and raises EQECompileError
    // ("msg.\r\nSource position: row,col"), or the silent abort when the
    // handler clears ShowException.
    [[noreturn]] void RaiseCompileError(const std::string& AMsg, std::int32_t ARow, std::int32_t ACol);
    [[noreturn]] void RaiseCompileErrorAt(const std::string& AMsg, std::int32_t APos);

    // The compiled code as streamed with the component: its size (32-bit
    // little-endian) then the code stream. Reading loads the code.
    const std::string& PCode() const { return pcode_; }
    void ClearPCode() { pcode_.clear(); }
    void WritePCode(std::string& AOut);
    // Returns the bytes read.
    std::size_t ReadPCode(std::string_view AIn);

protected:
    // AScreening false: a scripter of another vocabulary (a report layout's),
    // which loads no library of the screener's own.
    TQECustomScripter(ScriptFactory AScriptFactory, MachineFactory AMachineFactory, bool AScreening = true);

private:
    void construct();
    void freeLibraries();

    ScriptFactory scriptFactory_;
    MachineFactory machineFactory_;
    bool screening_ = true;
    std::uint32_t typeInfoFilter_ = 0;
    std::vector<std::unique_ptr<TQEScript>> scripts_;
    TQEScript* currentScript_ = nullptr;
    std::unique_ptr<TQEClasses> classes_;
    std::unique_ptr<TQEObjects> defaultInstances_;
    std::vector<std::unique_ptr<TQEScripterLibrary>> libInstances_;
    std::unique_ptr<TQEInternalObject> internalObject_;
    std::unique_ptr<TQEScripterEventBroker> eventBroker_;
    std::string pcode_;
    bool eventSupport_ = false;
    std::int32_t compileErrorRow_ = 0;
    std::int32_t compileErrorCol_ = 0;
    std::string compileErrorMsg_;
    std::unordered_map<TObject*, std::int32_t> handles_;
    std::vector<TObject*> objects_;
};

// The screener's text tests: substrings of the upper-cased text, no tokens
// (so ORDERS contains OR). A condition has no arithmetic sign, or has a
// logical or relational operator.
bool TextIsCondition(std::u16string_view AText);
bool TextIsConditionOr(std::u16string_view AText, bool AForce);

// A 32-bit integer at a place (the math library's control-word routines).
void StoreInteger(void* APlace, std::int32_t AValue);
std::int32_t LoadInteger(const void* APlace);

}  // namespace screener::engine
