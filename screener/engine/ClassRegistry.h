#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "screener/engine/NativeClass.h"
#include "screener/engine/Variant.h"

// The class and routine registry of a scripter: script classes (bound to
// native classes or known by name only), their methods and properties,
// constants and host variables, the default instances whose members scripts
// call without naming them, and the implicit class references compiled code
// records. Names compare ignoring the case of a-z only; there is no
// overloading. Members are looked up from the last added to the first, so a
// later member hides an earlier one and a class's own members hide the copies
// it inherited; everything else takes the first match.
namespace screener::engine {

class TQECustomScripter;
class TQEClass;
class TQEClasses;

// The class a compiler keeps when an object's class is known only at run
// time; distinct from every class and from none. Never dereferenced.
TQEClass* LateBoundClass();

struct TQEDataDef {
    std::u16string Name;
    TQETypeKind DataType = tkNone;
    TQEArgumentModifier Modifier = moNone;
};

class TQEMethod {
public:
    TQEMethod(TQEClass& AClass);

    TQECustomScripter* Scripter() const { return scripter_; }
    TQEClass& qeClass() const { return *class_; }

    std::u16string Name;
    TGenericProc Proc;  // unset: declared but not defined
    TQETypeKind ResultDataType = tkNone;
    std::int32_t ArgCount = 0;
    const void* Code = nullptr;  // stored and copied, never called
    const TNativeClass* ResultClass = nullptr;
    std::vector<TQEDataDef> ArgDefs;
    bool IsClassMethod = false;
    std::int32_t ByRefArgMask = 0;
    // The arguments a call must give (-1: all of them); the routine gives
    // the rest their defaults (InputArgCount tells it how many came).
    std::int32_t MinArgCount = -1;
    std::int32_t RequiredArgCount() const { return MinArgCount >= 0 ? MinArgCount : ArgCount; }

    void Assign(const TQEMethod& ASource);
    // The result's class becomes AClass (none, the late-bound marker or a
    // class defined from the result's native class); true when that class
    // had to be defined now.
    bool UpdateObjectInfo(TQEClass*& ACurrentClass) const;
    // Marks the arguments passed by reference; raises the list index error
    // for a position outside the argument definitions.
    void SetVarArgs(std::initializer_list<std::uint8_t> AIndexes);
    bool IsByRefArg(std::uint8_t n) const;

private:
    TQECustomScripter* scripter_;
    TQEClass* class_;
};

class TQEProperty {
public:
    TQEProperty(TQEClass& AClass);

    TQECustomScripter* Scripter() const { return scripter_; }
    TQEClass& qeClass() const { return *class_; }

    std::u16string Name;
    TQETypeKind DataType = tkNone;
    TGenericProc Getter;  // unset: cannot be read
    TGenericProc Setter;  // unset: cannot be written
    const TNativeClass* PropertyClass = nullptr;
    const TPublishedProperty* PropInfo = nullptr;  // registered from a native class
    Variant Value;                                 // a constant's value, an object property's handle
    void* HostVariable = nullptr;                  // the host variable or object behind the property
    bool IsClassProp = false;
    std::int32_t IndexCount = 0;
    // A property without indexes of its own whose object has a default
    // index property: read with this many indexes, it gives that property's
    // item (the getter sees the indexes) and what follows binds late.
    std::int32_t DefaultIndexCount = 0;

    void Assign(const TQEProperty& ASource);
    bool UpdateObjectInfo(TQEClass*& ACurrentClass) const;

private:
    TQECustomScripter* scripter_;
    TQEClass* class_;
};

template <class T>
class TQEMembers {
public:
    std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
    T& operator[](std::int32_t AIndex) const { return *items_[static_cast<std::size_t>(AIndex)]; }
    // Position of the last member of that name, -1 when none.
    std::int32_t IndexOf(std::u16string_view AName) const;
    T* ByName(std::u16string_view AName) const;
    T* ClassByName(std::u16string_view AName) const;  // members flagged as class members only
    std::int32_t IndexOfItem(const T& AItem) const;

private:
    friend class TQEClass;
    std::vector<std::unique_ptr<T>> items_;
};
using TQEMethods = TQEMembers<TQEMethod>;
using TQEProperties = TQEMembers<TQEProperty>;

class TQEClass {
public:
    explicit TQEClass(TQEClasses& AOwner);
    ~TQEClass();
    TQEClass(const TQEClass&) = delete;
    TQEClass& operator=(const TQEClass&) = delete;

    TQEClasses& Owner() const { return *owner_; }
    std::u16string Name;
    const TNativeClass* ClassRef = nullptr;
    std::u16string AncestorName;
    TQEClass* Ancestor() const { return ancestor_; }
    const std::vector<TQEClass*>& Descendants() const { return descendants_; }
    TQEProperties& Properties() { return properties_; }
    const TQEProperties& Properties() const { return properties_; }
    TQEMethods& Methods() { return methods_; }
    const TQEMethods& Methods() const { return methods_; }
    // Replace the whole collection with copies of the given members.
    void SetProperties(const TQEProperties& AProperties);
    void SetMethods(const TQEMethods& AMethods);

    // Add* appends even when the name exists; Set*/Define* replace the last
    // member of that name (or append). All repeat on every descendant.
    TQEMethod& DefineMethod(std::string_view AName, std::int32_t AArgCount, TQETypeKind AResultDataType,
                            const TNativeClass* AResultClass, TMachineProc AProc, bool AIsClassMethod = false);
    TQEMethod& AddMethod(std::string_view AName, std::int32_t AArgCount, TQETypeKind AResultDataType,
                         const TNativeClass* AResultClass, TGenericProc AProc, bool AIsClassMethod = false);
    TQEMethod& SetProc(std::u16string_view AName, const void* ACode, std::int32_t AArgCount,
                       TQETypeKind AResultDataType, TGenericProc AProc, const TNativeClass* AResultClass,
                       bool AIsClassMethod);
    TQEMethod& AddProc(std::u16string_view AName, const void* ACode, std::int32_t AArgCount,
                       TQETypeKind AResultDataType, TGenericProc AProc, const TNativeClass* AResultClass,
                       bool AIsClassMethod);
    TQEProperty& DefineProp(std::string_view AName, TQETypeKind ADataType, TMachineProc AGetter, TMachineProc ASetter,
                            const TNativeClass* APropertyClass = nullptr, bool AIsClassProp = false,
                            std::int32_t AIndexCount = 0);
    TQEProperty& SetProp(std::u16string_view AName, TQETypeKind ADataType, TGenericProc AGetter, TGenericProc ASetter,
                         const TNativeClass* APropertyClass, bool AIsClassProp, std::int32_t AIndexCount);
    TQEProperty& AddProp(std::u16string_view AName, TQETypeKind ADataType, TGenericProc AGetter, TGenericProc ASetter,
                         const TNativeClass* APropertyClass, bool AIsClassProp, std::int32_t AIndexCount);
    TQEProperty& AddIntegerProp(std::string_view AName, TGenericProc AGetter, TGenericProc ASetter,
                                bool AIsClassProp = false);
    TQEProperty& AddStringProp(std::string_view AName, TGenericProc AGetter, TGenericProc ASetter,
                               bool AIsClassProp = false);
    TQEProperty& AddBooleanProp(std::string_view AName, TGenericProc AGetter, TGenericProc ASetter,
                                bool AIsClassProp = false);
    TQEProperty& AddFloatProp(std::string_view AName, TGenericProc AGetter, TGenericProc ASetter,
                              bool AIsClassProp = false);
    TQEProperty& AddVariantProp(std::string_view AName, TGenericProc AGetter, TGenericProc ASetter,
                                bool AIsClassProp = false);
    TQEProperty& AddObjectProp(std::string_view AName, TGenericProc AGetter, TGenericProc ASetter,
                               const TNativeClass* APropertyClass, bool AIsClassProp = false);
    TQEProperty& DefineIntegerProp(std::string_view AName, TMachineProc AGetter, TMachineProc ASetter,
                                   bool AIsClassProp = false);
    TQEProperty& DefineStringProp(std::string_view AName, TMachineProc AGetter, TMachineProc ASetter,
                                  bool AIsClassProp = false);
    TQEProperty& DefineBooleanProp(std::string_view AName, TMachineProc AGetter, TMachineProc ASetter,
                                   bool AIsClassProp = false);
    TQEProperty& DefineFloatProp(std::string_view AName, TMachineProc AGetter, TMachineProc ASetter,
                                 bool AIsClassProp = false);
    TQEProperty& DefineVariantProp(std::string_view AName, TMachineProc AGetter, TMachineProc ASetter,
                                   bool AIsClassProp = false);
    TQEProperty& DefineObjectProp(std::string_view AName, TMachineProc AGetter, TMachineProc ASetter,
                                  const TNativeClass* APropertyClass, bool AIsClassProp = false);

    // A read-only property whose getter returns AValue.
    TQEProperty& AddConstant(std::string_view AName, const Variant& AValue);
    // One constant per value of a host enumeration, ordinals ascending.
    void AddEnumeration(const TTypeInfo* ATypeInfo);
    // Properties that read and write the host's variable itself; the variable
    // must outlive the scripter.
    TQEProperty& AddVariable(std::string_view AName, Variant& AVar);
    TQEProperty& AddVariable(std::string_view AName, std::string& AVar);  // UTF-8 text
    TQEProperty& AddVariable(std::string_view AName, std::int32_t& AVar);
    TQEProperty& AddVariable(std::string_view AName, bool& AVar);
    TQEProperty& AddObject(std::string_view AName, TObject* AObject);
    // A class-kind property whose getter gives the object's handle.
    TQEProperty& AddNativeObjectProp(std::string_view AName, TObject* AObject);
    // Appends a property registered from native metadata.
    TQEProperty& AddByRTTI(const TPublishedProperty& APropInfo);

    TQEProperty* PropertyByName(std::u16string_view AName) const { return properties_.ByName(AName); }
    TQEProperty* ClassPropertyByName(std::u16string_view AName) const { return properties_.ClassByName(AName); }
    TQEMethod* MethodByName(std::u16string_view AName) const { return methods_.ByName(AName); }
    TQEMethod* ClassMethodByName(std::u16string_view AName) const { return methods_.ClassByName(AName); }

    // Links the ancestor named AName (none when no class has that name) and
    // copies its methods and its properties that have no native metadata.
    void SetAncestor(std::u16string_view AName);
    // Links an ancestor without copying its members (none unlinks).
    void LinkAncestor(TQEClass* AAncestor);

private:
    friend class TQEClasses;
    TQEProperty& variableProperty(std::string_view AName, void* AVar, TMachineProc AGetter, TMachineProc ASetter);
    void unlink();

    TQEClasses* owner_;
    TQEProperties properties_;
    TQEMethods methods_;
    TQEClass* ancestor_ = nullptr;
    std::vector<TQEClass*> descendants_;
};

class TQEClasses {
public:
    explicit TQEClasses(TQECustomScripter* AScripter) : scripter_(AScripter) {}
    ~TQEClasses();

    TQECustomScripter* Scripter() const { return scripter_; }
    std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
    TQEClass& operator[](std::int32_t AIndex) const { return *items_[static_cast<std::size_t>(AIndex)]; }
    // The existing class of that name, else a new one linked to its ancestor.
    TQEClass& Add(std::u16string_view AName, std::u16string_view AAncestorName = {});
    TQEClass& Append();  // an empty class
    std::int32_t IndexOf(std::u16string_view AName) const;
    std::int32_t IndexOfClass(const TQEClass* AClass) const;
    TQEClass* ClassByName(std::u16string_view AName) const;
    TQEClass& DefineClass(const TNativeClass& ANativeClass);
    // True when the class had to be defined now (missing or not yet bound).
    bool FindOrDefineClass(const TNativeClass& ANativeClass, TQEClass*& AClass);
    void Clear();

private:
    TQECustomScripter* scripter_;
    std::vector<std::unique_ptr<TQEClass>> items_;
};

class TQEObjects;

class TQEObject {
public:
    explicit TQEObject(TQEObjects& AOwner) : owner_(&AOwner) {}
    std::u16string Name;
    TObject* Instance = nullptr;  // not owned
    TQEClass* qeClass() const { return class_; }
    // Looks the class up by name in the owning list; a definition error (and
    // no class) when the name is not there.
    void SetqeClass(const TQEClass* AClass);
    void Assign(const TQEObject& ASource);

private:
    TQEObjects* owner_;
    TQEClass* class_ = nullptr;
};

// The default instances; item 0 is always the scripter's internal object.
class TQEObjects {
public:
    explicit TQEObjects(TQEClasses& AClasses) : classes_(&AClasses) {}
    TQEClasses& Classes() const { return *classes_; }
    std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
    TQEObject& operator[](std::int32_t AIndex) const { return *items_[static_cast<std::size_t>(AIndex)]; }
    // The instance named AName (its library name or class name when empty):
    // the existing one of that name, else a new one of the instance's class.
    TQEObject& Add(TObject* AInstance, std::u16string_view AName = {});
    TQEObject& Append();
    void Delete(std::int32_t AIndex);
    std::int32_t IndexOf(std::u16string_view AName) const;
    // The last added instance whose class has the member; -1 and none when nobody has it.
    std::int32_t FindInstanceByMethodName(std::u16string_view AMethodName, TQEMethod*& AMethod) const;
    std::int32_t FindInstanceByPropertyName(std::u16string_view APropertyName, TQEProperty*& AProperty) const;

private:
    TQEClasses* classes_;
    std::vector<std::unique_ptr<TQEObject>> items_;
};

// A class compiled code needs: the class of member AElementIndex (a method
// or a property) of class AClassIndex, made to exist again when code loads.
class TQEClassRef {
public:
    std::int32_t ClassIndex = 0;
    std::int32_t ElementIndex = 0;
    bool ElementIsMethod = false;
    // Defines the member's class; any failure is an internal error.
    void CheckLoaded(TQECustomScripter& AScripter) const;
};

class TQEClassRefs {
public:
    TQEClassRef& Add(std::int32_t AClassIndex, std::int32_t AElementIndex, bool AElementIsMethod);
    std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
    const TQEClassRef& operator[](std::int32_t AIndex) const { return items_[static_cast<std::size_t>(AIndex)]; }
    void Clear() { items_.clear(); }

private:
    std::vector<TQEClassRef> items_;
};

}  // namespace screener::engine
