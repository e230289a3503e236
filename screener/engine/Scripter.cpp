/*
 * Builds a script host and routes calls through it. Construction makes the default script first,
 * then the registry, the default instances, the event broker and the libraries that load by
 * themselves. Calls about source and compiled code go to the current script, and calls that run
 * code go on to its machine. Registrations land on the class of default instance 0, so that entry
 * has to exist before a library is added. Scripts hold native objects as integer handles, which a
 * table here turns back into pointers.
 */
#include "screener/engine/Scripter.h"

#include <cstring>

#include "platform/text/Text.h"
#include "screener/engine/EventBroker.h"
#include "screener/engine/ScreenerEngine.h"
#include "screener/engine/ScriptErrors.h"
#include "screener/engine/ScriptLibraries.h"

namespace screener::engine {

namespace {

// Handles start far above the small integers scripts compute with.
constexpr std::int32_t kHandleBase = 0x10000;

// The kind is a bit position, so it must stay below 32 to fit the mask.
constexpr std::uint32_t kindBit(TQETypeKind k) { return 1u << k; }
// tkMethod is absent here: SetEventSupport adds and removes that bit along with the event
// translators.
constexpr std::uint32_t kInitialTypeFilter = kindBit(tkInteger) | kindBit(tkChar) | kindBit(tkEnumeration) |
                                             kindBit(tkFloat) | kindBit(tkString) | kindBit(tkSet) | kindBit(tkClass) |
                                             kindBit(tkWChar) | kindBit(tkLString) | kindBit(tkWString) |
                                             kindBit(tkVariant) | kindBit(tkArray);

// The factories are plain function pointers because construct runs inside the base constructor,
// where a virtual call would not reach an override of a derived class.
std::unique_ptr<TQEScript> baseScript(TQECustomScripter& s) { return std::make_unique<TQEScript>(s); }
std::unique_ptr<TQEVirtualMachine> baseMachine(TQEScript& s) { return std::make_unique<TQEVirtualMachine>(s); }

// The routine named after a library: gives the library instance.
void libraryGetter(void* AData, TQEVirtualMachine& m) {
    // AData must be the TObject pointer that AddLibrary stored. The script receives a handle, not
    // an address, and ObjectOfHandle leads back to the instance.
    m.ReturnOutputArg(Variant(m.Scripter().HandleOf(static_cast<TObject*>(AData))));
}

// Being noreturn, it lets callers dereference the current script right after the check.
[[noreturn]] void noDefaultScript() { RaiseInternalError("Default script is not available"); }

}  // namespace

TQECustomScripter::TQECustomScripter() : scriptFactory_(&baseScript), machineFactory_(&baseMachine) { construct(); }

// Factories and the screening flag are set before construct runs: AddScript calls the script
// factory at once, and the library loop reads the flag.
TQECustomScripter::TQECustomScripter(ScriptFactory AScriptFactory, MachineFactory AMachineFactory, bool AScreening)
    : scriptFactory_(AScriptFactory), machineFactory_(AMachineFactory), screening_(AScreening) {
    construct();
}

// The order matters. The script factory runs while classes_, defaultInstances_ and eventBroker_
// are still null, so it may store the scripter but not use its registry.
void TQECustomScripter::construct() {
    currentScript_ = &AddScript();
    // Must come before SetEventSupport(true), which adds the tkMethod bit; assigning the filter
    // afterwards would wipe that bit out.
    typeInfoFilter_ = kInitialTypeFilter;
    classes_ = std::make_unique<TQEClasses>(this);
    defaultInstances_ = std::make_unique<TQEObjects>(*classes_);
    eventBroker_ = std::make_unique<TQEScripterEventBroker>(this);
    SetEventSupport(true);
    internalObject_ = std::make_unique<TQEInternalObject>();
    // The first instance added, so it takes index 0, where InternalClass looks. AddLibrary defines
    // a method on that class, so this has to precede the library loop.
    defaultInstances_->Add(internalObject_.get(), u"TQEInternalObject");
    try {
        // Items returns a copy, so the loop walks a snapshot of the list. Explicit-load items wait
        // for LoadLibrary, and a scripter built with AScreening false skips the screening-only
        // ones.
        for (const TQELibraryListItem& item : GlobalLibraryList().Items())
            if (!item.ExplicitLoad && (screening_ || !item.ScreeningOnly))
                AddLibrary(*item.LibraryClass, true);
    } catch (...) {
        // A constructor that throws never reaches the destructor, so scripts and libraries are
        // released here, while the registry and default instances still exist.
        scripts_.clear();
        freeLibraries();
        throw;
    }
}

TQECustomScripter::~TQECustomScripter() {
    // Bindings come off while the scripts and objects they name still exist.
    eventBroker_.reset();
    pcode_.clear();
    // Cleared before the scripts go, so that nothing called during their destruction finds a
    // current script that is half gone.
    currentScript_ = nullptr;
    scripts_.clear();
    freeLibraries();
    // The instance list was built on the registry and holds the internal object, so it goes before
    // both of them.
    defaultInstances_.reset();
    internalObject_.reset();
    classes_.reset();
}

// Pops from the back so that the library loaded last is destroyed first; clearing the vector would
// not promise that order.
void TQECustomScripter::freeLibraries() {
    while (!libInstances_.empty())
        libInstances_.pop_back();
}

// The new script does not become the current one; construct makes that assignment itself for the
// first. The reference stays valid as the vector grows, since the vector holds pointers.
TQEScript& TQECustomScripter::AddScript() {
    scripts_.push_back(scriptFactory_(*this));
    return *scripts_.back();
}

// --- Forwarding ---------------------------------------------------------------------

TQEVirtualMachine& TQECustomScripter::Machine() const {
    // Fails in two cases, no current script or a script without a machine, and both give the same
    // error.
    if (!currentScript_ || !currentScript_->VirtualMachine())
        noDefaultScript();
    return *currentScript_->VirtualMachine();
}

// Clears every script, not just the current one, and drops the kept code stream as well.
void TQECustomScripter::Clear() {
    pcode_.clear();
    for (auto& s : scripts_)
        s->Clear();
}

void TQECustomScripter::Compile() {
    if (currentScript_)
        currentScript_->Compile();
}

Variant TQECustomScripter::Execute() { return Execute(Variant::Null()); }

// Without a script or machine, running yields a default Variant and raises nothing, unlike the
// accessors below, which raise through noDefaultScript.
Variant TQECustomScripter::Execute(const Variant& AInput) {
    if (!currentScript_ || !currentScript_->VirtualMachine())
        return Variant();
    return currentScript_->VirtualMachine()->Execute(AInput);
}

Variant TQECustomScripter::ExecuteSubroutine(std::string_view ALabel, const Variant& AInput) {
    if (!currentScript_ || !currentScript_->VirtualMachine())
        return Variant();
    return currentScript_->VirtualMachine()->ExecuteSubroutine(U16(ALabel), AInput);
}

Variant TQECustomScripter::ExecuteSubroutine(std::string_view ALabel) {
    return ExecuteSubroutine(ALabel, Variant::Null());
}

Variant TQECustomScripter::ExecuteSubroutine(std::string_view ALabel, std::span<const THostArg> AArgs) {
    if (!currentScript_ || !currentScript_->VirtualMachine())
        return Variant();
    return currentScript_->VirtualMachine()->ExecuteSubroutine(U16(ALabel), AArgs);
}

bool TQECustomScripter::Compiled() const {
    if (!currentScript_)
        noDefaultScript();
    return currentScript_->Compiled();
}

void TQECustomScripter::SetCompiled(bool AValue) {
    if (!currentScript_)
        noDefaultScript();
    currentScript_->SetCompiled(AValue);
}

std::vector<std::u16string> TQECustomScripter::SourceCode() const {
    if (!currentScript_)
        noDefaultScript();
    return currentScript_->SourceCode();
}

void TQECustomScripter::SetSourceCode(const std::vector<std::u16string>& ALines) {
    if (!currentScript_)
        noDefaultScript();
    currentScript_->SetSourceCode(ALines);
}

void TQECustomScripter::SetSourceText(std::string_view AText) {
    std::vector<std::u16string> lines;
    for (const std::string& line : platform::text::splitLines(AText))
        lines.push_back(U16(line));
    SetSourceCode(lines);
}

TQEScriptInfo& TQECustomScripter::ScriptInfo() const {
    if (!currentScript_)
        noDefaultScript();
    return currentScript_->ScriptInfo();
}

bool TQECustomScripter::ExpandedDebugInfo() const {
    if (!currentScript_)
        noDefaultScript();
    return currentScript_->ExpandedDebugInfo();
}

void TQECustomScripter::ExpandDebugInfo() {
    if (!currentScript_)
        noDefaultScript();
    currentScript_->ExpandDebugInfo();
}

void TQECustomScripter::GetRowColFromSource(std::int32_t APos, std::int32_t& ARow, std::int32_t& ACol) const {
    if (!currentScript_)
        noDefaultScript();
    currentScript_->GetRowColFromSource(APos, ARow, ACol);
}

void TQECustomScripter::LoadCodeFromStream(std::string_view AStream) {
    if (!currentScript_)
        noDefaultScript();
    currentScript_->LoadCodeFromStream(AStream);
}

void TQECustomScripter::SaveCodeToStream(std::string& AStream) {
    if (!currentScript_)
        noDefaultScript();
    currentScript_->SaveCodeToStream(AStream);
}

void TQECustomScripter::LoadCodeFromFile(const std::filesystem::path& AFileName) {
    if (!currentScript_)
        noDefaultScript();
    currentScript_->LoadCodeFromFile(AFileName);
}

void TQECustomScripter::SaveCodeToFile(const std::filesystem::path& AFileName) {
    if (!currentScript_)
        noDefaultScript();
    currentScript_->SaveCodeToFile(AFileName);
}

// --- Registry ------------------------------------------------------------------------

TQEClass& TQECustomScripter::InternalClass() const { return *(*defaultInstances_)[0].qeClass(); }

TQEClass* TQECustomScripter::ClassByName(std::string_view AName) const { return classes_->ClassByName(U16(AName)); }

TQEClass& TQECustomScripter::AddClass(std::string_view AName, std::string_view AAncestorName) {
    return classes_->Add(U16(AName), U16(AAncestorName));
}

TQEClass& TQECustomScripter::DefineClass(const TNativeClass& AClass) { return classes_->DefineClass(AClass); }

// Found by its registered class name, so the result is null while no class of that name is in the
// registry.
TQEClass* TQECustomScripter::SystemLibrary() const { return classes_->ClassByName(u"TQESystemLibrary"); }

TQEClass* TQECustomScripter::UsesObject(TObject* AObject) { return defaultInstances_->Add(AObject).qeClass(); }

TQEProperty& TQECustomScripter::AddConstant(std::string_view AName, const Variant& AValue) {
    return InternalClass().AddConstant(AName, AValue);
}

void TQECustomScripter::AddEnumeration(const TTypeInfo* ATypeInfo) { InternalClass().AddEnumeration(ATypeInfo); }

TQEProperty& TQECustomScripter::AddObject(std::string_view AName, TObject* AObject) {
    return InternalClass().AddObject(AName, AObject);
}

void TQECustomScripter::AddComponent(TComponent& AComp) { InternalClass().AddNativeObjectProp(AComp.Name, &AComp); }

void TQECustomScripter::AddComponents(TComponent& AComp) {
    // Iterates over a copy of the component list, so a change to the owner's list during
    // registration cannot invalidate the loop.
    for (TComponent* c : std::vector<TComponent*>(AComp.Components()))
        AddComponent(*c);
}

// The form itself becomes a member of the internal class, while its components become members of
// the form's own class, so scripts reach them through the form.
void TQECustomScripter::AddForm(TComponent& AForm) {
    AddComponent(AForm);
    TQEClass& formClass = DefineClass(AForm.ClassType());
    for (TComponent* c : std::vector<TComponent*>(AForm.Components()))
        formClass.AddNativeObjectProp(c->Name, c);
}

TQEProperty& TQECustomScripter::AddVariable(std::string_view AName, Variant& AVar) {
    return InternalClass().AddVariable(AName, AVar);
}
TQEProperty& TQECustomScripter::AddVariable(std::string_view AName, std::string& AVar) {
    return InternalClass().AddVariable(AName, AVar);
}
TQEProperty& TQECustomScripter::AddVariable(std::string_view AName, std::int32_t& AVar) {
    return InternalClass().AddVariable(AName, AVar);
}
TQEProperty& TQECustomScripter::AddVariable(std::string_view AName, bool& AVar) {
    return InternalClass().AddVariable(AName, AVar);
}

TQEProperty& TQECustomScripter::DefineProp(std::string_view AName, TQETypeKind ADataType, TMachineProc AGetter,
                                           TMachineProc ASetter, const TNativeClass* APropertyClass, bool AIsClassProp,
                                           std::int32_t AIndexCount) {
    return InternalClass().DefineProp(AName, ADataType, AGetter, ASetter, APropertyClass, AIsClassProp, AIndexCount);
}

TQEMethod& TQECustomScripter::DefineMethod(std::string_view AName, std::int32_t AArgCount, TQETypeKind AResultDataType,
                                           const TNativeClass* AResultClass, TMachineProc AProc, bool AIsClassMethod) {
    return InternalClass().DefineMethod(AName, AArgCount, AResultDataType, AResultClass, AProc, AIsClassMethod);
}

void TQECustomScripter::AddFunction(std::string_view, TBuiltInProc) {
    ShowScriptMessage("提示", "Use AddProc instead");
}

// Replaces this registry with the source's entries in two passes, then rebuilds the default
// instances. libInstances_ is left alone, so FindLibraryByClass does not report libraries that
// only the source has loaded.
void TQECustomScripter::AssignInfo(TQECustomScripter* ASourceScripter) {
    if (!ASourceScripter)
        return;
    TQEClasses& source = ASourceScripter->Classes();
    classes_->Clear();
    for (std::int32_t i = 0; i < source.Count(); ++i) {
        TQEClass& c = classes_->Append();
        c.Name = source[i].Name;
        c.SetProperties(source[i].Properties());
        c.SetMethods(source[i].Methods());
        c.ClassRef = source[i].ClassRef;
        c.AncestorName = source[i].AncestorName;
    }
    // Ancestors are linked only after all classes are copied, because a class may be listed before
    // its ancestor. The lookup is by name in this registry, so links point to the copies and not
    // to the source's classes.
    for (std::int32_t i = 0; i < classes_->Count(); ++i) {
        TQEClass& c = (*classes_)[i];
        if (c.AncestorName.empty())
            continue;
        TQEClass* ancestor = classes_->ClassByName(c.AncestorName);
        if (!ancestor)
            RaiseDefinitionError("Undefined ancestor class '" + U8(c.AncestorName) + "'");
        c.LinkAncestor(ancestor);
    }
    (*defaultInstances_)[0].SetqeClass(ASourceScripter->DefaultInstances()[0].qeClass());
    // Entry 0 stays, so this scripter keeps its own internal object; the others are deleted from
    // the end and refilled from the source, starting at index 1.
    while (defaultInstances_->Count() > 1)
        defaultInstances_->Delete(defaultInstances_->Count() - 1);
    const TQEObjects& from = ASourceScripter->DefaultInstances();
    for (std::int32_t i = 1; i < from.Count(); ++i)
        defaultInstances_->Append().Assign(from[i]);
}

// --- Libraries ------------------------------------------------------------------------

TQEScripterLibrary& TQECustomScripter::AddLibrary(const TQELibraryClass& ALibraryClass, bool ADefault) {
    // One instance per library class: a repeated call returns the loaded one, and ADefault then
    // has no effect.
    if (TQEScripterLibrary* existing = FindLibraryByClass(ALibraryClass))
        return *existing;
    // Create also runs Init, before the instance is in the list. If Init throws, no entry is
    // added.
    libInstances_.push_back(ALibraryClass.Create(*this));
    TQEScripterLibrary& library = *libInstances_.back();
    // Publishes a routine without arguments, named after the library, that returns the instance.
    // The pointer is converted to TObject before it becomes void, because libraryGetter casts it
    // back to exactly that type.
    InternalClass().DefineMethod(U8(library.LibraryName()), 0, tkClass, ALibraryClass.NativeClass,
                                 TMachineProc{&libraryGetter, static_cast<TObject*>(&library)});
    if (ADefault)
        UsesObject(&library);
    return library;
}

TQEScripterLibrary* TQECustomScripter::FindLibraryByClass(const TQELibraryClass& ALibraryClass) const {
    // Compares addresses, not names. This works because LibraryClassOf keeps a single static
    // descriptor for each type.
    for (const auto& library : libInstances_)
        if (&library->LibraryClass() == &ALibraryClass)
            return library.get();
    return nullptr;
}

void TQECustomScripter::LoadLibrary(std::u16string_view ALibraryName, bool ADefault) {
    // The first match in list order wins. A screening-only library is passed over in other
    // scripters, which then get the same error as for an unknown name.
    for (const TQELibraryListItem& item : GlobalLibraryList().Items()) {
        if ((screening_ || !item.ScreeningOnly) && SameName(item.LibraryClass->LibraryName(), ALibraryName)) {
            AddLibrary(*item.LibraryClass, ADefault);
            return;
        }
    }
    throw Exception("Library '" + U8(ALibraryName) + "' is not registered");
}

// --- Objects by handle ------------------------------------------------------------------

std::int32_t TQECustomScripter::HandleOf(TObject* AObject) {
    if (!AObject)
        return 0;
    const auto it = handles_.find(AObject);
    if (it != handles_.end())
        return it->second;
    // Handles follow the slot index: the first object gets 65536, the second 65537. Slots are
    // never removed, so the size always gives an unused number.
    const auto handle = static_cast<std::int32_t>(kHandleBase + objects_.size());
    objects_.push_back(AObject);
    handles_.emplace(AObject, handle);
    return handle;
}

void TQECustomScripter::ForgetObject(TObject* AObject) {
    const auto it = handles_.find(AObject);
    if (it == handles_.end())
        return;
    // The slot stays taken: a handle is never given to another object.
    objects_[static_cast<std::size_t>(it->second - kHandleBase)] = nullptr;
    // Dropping the map entry matters when a new object is later created at the same address: it
    // gets a fresh handle instead of the old one.
    handles_.erase(it);
}

TObject* TQECustomScripter::ObjectOfHandle(std::int64_t AHandle) const {
    // Handle 65537 gives index 1. Handle 0 gives -65536 and is rejected by the range check, and a
    // forgotten slot yields the null stored in it.
    const std::int64_t i = AHandle - kHandleBase;
    return i >= 0 && i < static_cast<std::int64_t>(objects_.size()) ? objects_[static_cast<std::size_t>(i)] : nullptr;
}

// --- Options and compile errors -----------------------------------------------------------

void TQECustomScripter::SetEventSupport(bool AValue) {
    // The flag starts false, so the call from construct passes this test and installs the
    // translators.
    if (AValue == eventSupport_)
        return;
    eventSupport_ = AValue;
    if (AValue) {
        typeInfoFilter_ |= kindBit(tkMethod);
        // The lambda captures this, which is sound because scripters cannot be copied. The broker
        // is looked up at each call, so it must exist whenever an event property is read or
        // written.
        TranslateMethodGetter = [this](TQEVirtualMachine&, TObject* AInstance, const TPublishedProperty& AInfo) {
            return eventBroker_->TranslateMethodGetter(*this, AInstance, AInfo);
        };
        TranslateMethodSetter = [this](TQEVirtualMachine&, TObject* AInstance, const Variant& AValue,
                                       const TPublishedProperty& AInfo) {
            eventBroker_->TranslateMethodSetter(*this, AInstance, AValue, AInfo);
        };
    } else {
        typeInfoFilter_ &= ~kindBit(tkMethod);
        TranslateMethodGetter = nullptr;
        TranslateMethodSetter = nullptr;
    }
}

void TQECustomScripter::RaiseCompileError(const std::string& AMsg, std::int32_t ARow, std::int32_t ACol) {
    // The fields keep the original text and position; the handler can change only the local copy
    // that goes into the exception.
    compileErrorMsg_ = AMsg;
    compileErrorCol_ = ACol;
    compileErrorRow_ = ARow;
    bool show = true;
    std::string message = AMsg;
    if (OnCompileError)
        OnCompileError(*this, message, ARow, ACol, show);
    // EAbort replaces the compile error, so compilation stops either way and the handler decides
    // only which exception is raised.
    if (!show)
        throw EAbort();
    throw EQECompileError(message + ".\r\nSource position: " + std::to_string(ARow) + "," + std::to_string(ACol));
}

void TQECustomScripter::RaiseCompileErrorAt(const std::string& AMsg, std::int32_t APos) {
    // Row and column stay 0,0 when there is no current script to translate the position.
    std::int32_t row = 0, col = 0;
    if (currentScript_)
        currentScript_->GetRowColFromSource(APos, row, col);
    RaiseCompileError(AMsg, row, col);
}

void TQECustomScripter::WritePCode(std::string& AOut) {
    // Without compiled code nothing is written, not even a zero size.
    if (!currentScript_ || !currentScript_->Compiled())
        return;
    currentScript_->SaveCodeToStream(pcode_);
    const auto n = static_cast<std::uint32_t>(pcode_.size());
    // Lowest byte first, whatever the machine's byte order: a size of 300 (0x12C) is written as 2C
    // 01 00 00.
    for (int i = 0; i < 4; ++i)
        AOut.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
    AOut += pcode_;
}

std::size_t TQECustomScripter::ReadPCode(std::string_view AIn) {
    if (AIn.size() < 4)
        throw EReadError("Stream read error");
    std::uint32_t n = 0;
    // The cast to an unsigned byte comes first, because a signed char of 0x80 or more would extend
    // its sign into the higher bytes.
    for (int i = 0; i < 4; ++i)
        n |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(AIn[static_cast<std::size_t>(i)])) << (8 * i);
    // The subtraction cannot wrap, since at least 4 bytes are known to be there. Bytes after the
    // block are allowed, and the return value tells the caller where they start.
    if (n > AIn.size() - 4)
        throw EReadError("Stream read error");
    const std::string_view code = AIn.substr(4, n);
    LoadCodeFromStream(code);
    // Stored only after the load has succeeded, so a load that throws leaves the previous stream
    // in place.
    pcode_.assign(code);
    return 4 + static_cast<std::size_t>(n);
}

// --- Helpers ----------------------------------------------------------------------------------

namespace {
bool containsAny(const std::u16string& s, std::initializer_list<std::u16string_view> AParts) {
    for (const auto p : AParts)
        if (s.find(p) != std::u16string::npos)
            return true;
    return false;
}
// The words are in capitals, so the text has to be upper-cased before the search.
constexpr std::initializer_list<std::u16string_view> kLogical = {u"AND", u"OR", u"XOR", u">",
                                                                 u"<",   u"<=", u">=",  u"<>"};
}  // namespace

bool TextIsCondition(std::u16string_view AText) {
    const std::u16string s = UpperAscii(AText);
    // CLOSE passes because it has no sign, A+B fails, and A+B>C passes through its relational
    // operator. Empty text passes too.
    return !containsAny(s, {u"+", u"-", u"*", u"/"}) || containsAny(s, kLogical);
}

bool TextIsConditionOr(std::u16string_view AText, bool AForce) {
    // Stricter than TextIsCondition: plain CLOSE fails here, because a missing arithmetic sign is
    // not enough. Empty text or AForce passes without a search.
    return AForce || AText.empty() || containsAny(UpperAscii(AText), kLogical);
}

// Copies bytes, so the place needs no alignment, only four writable bytes; LoadInteger reads them
// back the same way.
void StoreInteger(void* APlace, std::int32_t AValue) { std::memcpy(APlace, &AValue, sizeof AValue); }

std::int32_t LoadInteger(const void* APlace) {
    std::int32_t v = 0;
    std::memcpy(&v, APlace, sizeof v);
    return v;
}

}  // namespace screener::engine
