#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "screener/engine/NativeClass.h"

// Script libraries: packages of native routines a scripter loads. Each is a
// class derived from TQEScripterLibrary; the program registers the library
// classes once, in the global list, at start-up; every scripter then makes its
// own instance of each library it loads, whose Init registers the library's
// members in that scripter's registry.
namespace screener::engine {

class TQECustomScripter;
class TQEScripterLibrary;

// A library class: its native class, its library name (a class-level
// function) and its constructor, which stores the scripter and runs Init.
struct TQELibraryClass {
    const TNativeClass* NativeClass = nullptr;
    std::u16string (*LibraryName)() = nullptr;
    std::unique_ptr<TQEScripterLibrary> (*Create)(TQECustomScripter& AScripter) = nullptr;
};

class TQEScripterLibrary : public TObject {
public:
    explicit TQEScripterLibrary(TQECustomScripter& AScripter) : scripter_(&AScripter) {}

    // Registers the library's members in the scripter.
    virtual void Init() = 0;
    virtual const TQELibraryClass& LibraryClass() const = 0;
    std::u16string LibraryName() const { return LibraryClass().LibraryName(); }
    TQECustomScripter& Scripter() const { return *scripter_; }

    const TNativeClass& ClassType() const override { return StaticClass(); }
    static const TNativeClass& StaticClass();
    // The class name without its first letter when that is T or t.
    static std::u16string DefaultLibraryName(const TNativeClass& AClass);

private:
    TQECustomScripter* scripter_;
};

// The library class of T: T::StaticClass(), and T::LibraryName() when T
// declares one (else the default name).
template <class T>
const TQELibraryClass& LibraryClassOf() {
    static const TQELibraryClass c{&T::StaticClass(),
                                   [] {
                                       if constexpr (requires { T::LibraryName(); })
                                           return std::u16string(T::LibraryName());
                                       else
                                           return TQEScripterLibrary::DefaultLibraryName(T::StaticClass());
                                   },
                                   [](TQECustomScripter& s) -> std::unique_ptr<TQEScripterLibrary> {
                                       auto library = std::make_unique<T>(s);
                                       library->Init();
                                       return library;
                                   }};
    return c;
}

struct TQELibraryListItem {
    const TQELibraryClass* LibraryClass = nullptr;
    bool ExplicitLoad = false;  // false: every scripter loads it when it is built
    // The screener's own (its data functions reach the network and the
    // user's files): only screening scripters load it, by either way.
    bool ScreeningOnly = false;
};

// The program's library list, filled at start-up and read by every scripter.
class TQELibraryList {
public:
    void Add(const TQELibraryClass& ALibraryClass, bool AExplicitLoad, bool AScreeningOnly = false);
    // Removes the first item of that class; nothing when there is none.
    void Remove(const TQELibraryClass& ALibraryClass);
    std::vector<TQELibraryListItem> Items() const;

private:
    mutable std::mutex lock_;
    std::vector<TQELibraryListItem> items_;
};

TQELibraryList& GlobalLibraryList();
void RegisterScripterLibrary(const TQELibraryClass& ALibraryClass, bool AExplicitLoad, bool AScreeningOnly = false);
void UnregisterScripterLibrary(const TQELibraryClass& ALibraryClass);

}  // namespace screener::engine
