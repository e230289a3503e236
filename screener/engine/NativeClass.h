#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "screener/engine/Variant.h"

// What the script engine knows of host objects: each native class exposes
// its name, its parent and its published properties through a hand-written
// table, and every object a script can reach derives from TObject. Scripts
// never see addresses: an object travels as a handle of its scripter's table
// of live objects.
namespace screener::engine {

class TQEVirtualMachine;
class TObject;

// The declared kind of a method result, a property or an argument.
enum TQETypeKind : std::uint8_t {
    tkNone,
    tkInteger,
    tkChar,
    tkEnumeration,
    tkFloat,
    tkString,
    tkSet,
    tkClass,
    tkMethod,
    tkWChar,
    tkLString,
    tkWString,
    tkVariant,
    tkArray,
    tkRecord,
    tkInterface,
};

enum TQEArgumentModifier : std::uint8_t { moNone, moConst, moVar };

// A bound routine: a routine and the object it runs for. Native methods,
// property getters and setters have this form; the machine passes itself.
struct TMachineProc {
    void (*Code)(void* AData, TQEVirtualMachine& AMachine) = nullptr;
    void* Data = nullptr;

    explicit operator bool() const { return Code != nullptr; }
    void operator()(TQEVirtualMachine& AMachine) const { Code(Data, AMachine); }
    bool operator==(const TMachineProc&) const = default;
};
// The stored form of methods and properties.
using TGenericProc = TMachineProc;

// A routine taking an input and an output value (only the refused AddFunction takes one).
struct TBuiltInProc {
    void (*Code)(void* AData, const Variant& AInput, Variant& AOutput) = nullptr;
    void* Data = nullptr;
};

// A member function as a bound routine: MethodProc<&TFoo::__Bar>(foo).
template <auto AMember, class T>
TMachineProc MethodProc(T* AObject) {
    return TMachineProc{[](void* d, TQEVirtualMachine& m) { (static_cast<T*>(d)->*AMember)(m); }, AObject};
}

// True when both the routine and its object are set / when both parts are equal.
inline bool BoundRoutineAssigned(const TMachineProc& ARoutine) { return ARoutine.Code && ARoutine.Data; }
inline bool BoundRoutinesEqual(const TMachineProc& A, const TMachineProc& B) { return A == B; }

// An event handler as an event property holds it: the entry code (cast to
// the event's own signature by whoever fires it) and the object it runs for.
using TMethodCode = void (*)();
struct TMethod {
    TMethodCode Code = nullptr;
    void* Data = nullptr;
    bool operator==(const TMethod&) const = default;
    bool Assigned() const { return Code != nullptr && Data != nullptr; }
};

// Type information of a host type: enumerations list their value names in
// ordinal order; an event (method) type has the kind tkMethod.
struct TTypeInfo {
    const char* Name = "";
    TQETypeKind Kind = tkNone;
    std::span<const char* const> EnumValues;
};

struct TNativeClass;

// A published property of a native class. Get/Set are null when the
// property cannot be read/written; class-kind properties use GetObject and
// SetObject instead. The accessors receive an object of the owning class
// (the engine checks the class before it calls them).
struct TPublishedProperty {
    const char* Name = "";
    TQETypeKind Kind = tkNone;
    Variant (*Get)(TObject& AObject) = nullptr;
    void (*Set)(TObject& AObject, const Variant& AValue) = nullptr;
    const TNativeClass* PropertyClass = nullptr;
    TObject* (*GetObject)(TObject& AObject) = nullptr;
    void (*SetObject)(TObject& AObject, TObject* AValue) = nullptr;
    const TTypeInfo* TypeInfo = nullptr;  // the enumeration or event type of the property
    // Event (tkMethod) properties: read and write the handler.
    TMethod (*GetMethod)(TObject& AObject) = nullptr;
    void (*SetMethod)(TObject& AObject, const TMethod& AValue) = nullptr;
};

struct TNativeClass {
    const char* Name = "";
    const TNativeClass* Parent = nullptr;
    bool Published = false;  // carries published metadata
    std::span<const TPublishedProperty> Properties;

    bool InheritsFrom(const TNativeClass& AClass) const {
        for (const TNativeClass* c = this; c; c = c->Parent)
            if (c == &AClass)
                return true;
        return false;
    }
};

class TObject {
public:
    virtual ~TObject() = default;
    virtual const TNativeClass& ClassType() const { return StaticClass(); }
    static const TNativeClass& StaticClass();
};

enum TOperation : std::uint8_t { opInsert, opRemove };

// An object that tells the components that asked (FreeNotification) when it
// goes. The notice comes from this base's destructor, when the derived parts
// are already gone: a receiver forgets the object and touches nothing of it.
class TComponent : public TObject {
public:
    TComponent() = default;
    // A component of an owner joins the owner's list (in order) and leaves
    // it when it goes; an owner that goes first only lets its list go, since
    // here whoever made a component frees it.
    explicit TComponent(TComponent* AOwner, std::string AName = {});
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;
    // AComponent's Notification hears of this object's removal (and this one
    // of AComponent's).
    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);
    virtual void Notification(TComponent* AComponent, TOperation AOperation) {
        (void)AComponent;
        (void)AOperation;
    }

    // The name scripts reach the component by (AddComponent, AddForm).
    std::string Name;
    TComponent* Owner() const { return owner_; }
    const std::vector<TComponent*>& Components() const { return components_; }

private:
    std::vector<TComponent*> freeNotifies_;
    TComponent* owner_ = nullptr;
    std::vector<TComponent*> components_;
};

// The class of the scripter's internal object: what the scripter itself
// registers (rather than a named class) becomes a member of this class.
class TQEInternalObject : public TObject {
public:
    const TNativeClass& ClassType() const override { return StaticClass(); }
    static const TNativeClass& StaticClass();
};

// The name of an enumeration value of the type, or -1 (names compare
// ignoring the case of a-z).
std::int32_t EnumOrdinalOf(const TTypeInfo& AType, std::u16string_view AName);
// As ValueToInteger, but a text names a value of the property's enumeration.
std::int32_t ValueToEnumOrdinal(const Variant& AValue, const TPublishedProperty* APropInfo);

}  // namespace screener::engine
