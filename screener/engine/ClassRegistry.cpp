#include "screener/engine/ClassRegistry.h"

#include <algorithm>

#include "screener/engine/ScriptErrors.h"
#include "screener/engine/ScriptLibraries.h"
#include "screener/engine/Scripter.h"
#include "screener/engine/VirtualMachine.h"

namespace screener::engine {

TQEClass* LateBoundClass() {
    static char marker;
    return reinterpret_cast<TQEClass*>(&marker);
}

// --- Native classes ----------------------------------------------------------------

const TNativeClass& TObject::StaticClass() {
    static const TNativeClass c{"TObject", nullptr, false, {}};
    return c;
}

TComponent::TComponent(TComponent* AOwner, std::string AName) : Name(std::move(AName)), owner_(AOwner) {
    if (owner_)
        owner_->components_.push_back(this);
}

TComponent::~TComponent() {
    if (owner_)
        std::erase(owner_->components_, this);
    for (TComponent* c : components_)
        c->owner_ = nullptr;
    // Each receiver is told once; one that goes meanwhile leaves the list itself.
    while (!freeNotifies_.empty()) {
        TComponent* c = freeNotifies_.back();
        freeNotifies_.pop_back();
        std::erase(c->freeNotifies_, this);
        c->Notification(this, opRemove);
    }
}

void TComponent::FreeNotification(TComponent* AComponent) {
    if (!AComponent || AComponent == this)
        return;
    if (std::find(freeNotifies_.begin(), freeNotifies_.end(), AComponent) == freeNotifies_.end())
        freeNotifies_.push_back(AComponent);
    if (std::find(AComponent->freeNotifies_.begin(), AComponent->freeNotifies_.end(), this) ==
        AComponent->freeNotifies_.end())
        AComponent->freeNotifies_.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
    if (!AComponent)
        return;
    std::erase(freeNotifies_, AComponent);
    std::erase(AComponent->freeNotifies_, this);
}

const TNativeClass& TQEInternalObject::StaticClass() {
    static const TNativeClass c{"TQEInternalObject", &TObject::StaticClass(), false, {}};
    return c;
}

std::int32_t EnumOrdinalOf(const TTypeInfo& AType, std::u16string_view AName) {
    for (std::size_t i = 0; i < AType.EnumValues.size(); ++i)
        if (SameName(U16(AType.EnumValues[i]), AName))
            return static_cast<std::int32_t>(i);
    return -1;
}

std::int32_t ValueToEnumOrdinal(const Variant& AValue, const TPublishedProperty* APropInfo) {
    const Variant& v = AValue.deref();
    if (v.isText() && APropInfo && APropInfo->TypeInfo)
        return EnumOrdinalOf(*APropInfo->TypeInfo, v.text());
    if (v.isText())
        return -1;
    return ValueToInteger(v);
}

namespace {

// Bound routines whose object is the member itself follow the member when it
// is copied.
TMachineProc rebound(TMachineProc AProc, const void* ASource, void* ACopy) {
    if (AProc.Data == ASource)
        AProc.Data = ACopy;
    return AProc;
}

TQEProperty& self(void* AData) { return *static_cast<TQEProperty*>(AData); }

void constantGetter(void* d, TQEVirtualMachine& m) { m.ReturnOutputArg(self(d).Value); }

// The object's handle in the scripter that runs the code (a copied registry
// keeps the object, not another scripter's handle).
void objectGetter(void* d, TQEVirtualMachine& m) {
    m.ReturnOutputArg(Variant(m.Scripter().HandleOf(static_cast<TObject*>(self(d).HostVariable))));
}

void variantGetter(void* d, TQEVirtualMachine& m) { m.ReturnOutputArg(*static_cast<Variant*>(self(d).HostVariable)); }
void variantSetter(void* d, TQEVirtualMachine& m) { *static_cast<Variant*>(self(d).HostVariable) = m.GetInputArg(0); }
void textGetter(void* d, TQEVirtualMachine& m) {
    m.ReturnOutputArg(Variant::FromUtf8(*static_cast<std::string*>(self(d).HostVariable)));
}
void textSetter(void* d, TQEVirtualMachine& m) {
    *static_cast<std::string*>(self(d).HostVariable) = U8(ToText(m.GetInputArg(0)));
}
void integerGetter(void* d, TQEVirtualMachine& m) {
    m.ReturnOutputArg(Variant(*static_cast<std::int32_t*>(self(d).HostVariable)));
}
void integerSetter(void* d, TQEVirtualMachine& m) {
    *static_cast<std::int32_t*>(self(d).HostVariable) = static_cast<std::int32_t>(ToInt64(m.GetInputArg(0)));
}
void booleanGetter(void* d, TQEVirtualMachine& m) {
    m.ReturnOutputArg(Variant(*static_cast<bool*>(self(d).HostVariable)));
}
void booleanSetter(void* d, TQEVirtualMachine& m) {
    *static_cast<bool*>(self(d).HostVariable) = ToBoolean(m.GetInputArg(0));
}

// The machine's current object, checked to be of the class that publishes
// the property, so the property's accessors get an object of their own type.
TObject& nativeObject(const TQEProperty& p, TQEVirtualMachine& m) {
    TObject* o = m.CurrentObject();
    const TNativeClass* owner = p.qeClass().ClassRef;
    if (!o || (owner && !o->ClassType().InheritsFrom(*owner)))
        RaiseRuntimeError("Object of class '" + (owner ? std::string(owner->Name) : std::string("?")) +
                          "' required to access property: '" + U8(p.Name) + "'");
    return *o;
}

void nativeGetter(void* d, TQEVirtualMachine& m) {
    const TQEProperty& p = self(d);
    const TPublishedProperty& info = *p.PropInfo;
    switch (info.Kind) {
        case tkNone:
        case tkArray:
        case tkRecord:
        case tkInterface:
            m.ReturnOutputArg(Variant::Null());
            return;
        case tkMethod: {
            auto& s = m.Scripter();
            m.ReturnOutputArg(s.TranslateMethodGetter ? s.TranslateMethodGetter(m, m.CurrentObject(), info)
                                                      : Variant::Null());
            return;
        }
        case tkClass: {
            TObject& o = nativeObject(p, m);
            TObject* value = info.GetObject ? info.GetObject(o) : nullptr;
            m.ReturnOutputArg(Variant(m.Scripter().HandleOf(value)));
            return;
        }
        default: {
            TObject& o = nativeObject(p, m);
            m.ReturnOutputArg(info.Get ? info.Get(o) : Variant::Null());
            return;
        }
    }
}

void nativeSetter(void* d, TQEVirtualMachine& m) {
    const TQEProperty& p = self(d);
    const TPublishedProperty& info = *p.PropInfo;
    switch (info.Kind) {
        case tkNone:
        case tkArray:
        case tkRecord:
        case tkInterface:
            return;
        case tkMethod:
            if (m.Scripter().TranslateMethodSetter)
                m.Scripter().TranslateMethodSetter(m, m.CurrentObject(), m.GetInputArg(0), info);
            return;
        case tkClass:
            if (info.SetObject)
                info.SetObject(nativeObject(p, m), m.Scripter().ObjectOfHandle(m.GetInputArgAsInteger(0)));
            return;
        case tkFloat:
            if (info.Set)
                info.Set(nativeObject(p, m), Variant(m.GetInputArgAsFloat(0)));
            return;
        case tkString:
        case tkLString:
        case tkWString:
            if (info.Set)
                info.Set(nativeObject(p, m), Variant(m.GetInputArgAsString(0)));
            return;
        case tkVariant:
            if (info.Set)
                info.Set(nativeObject(p, m), m.GetInputArg(0));
            return;
        case tkEnumeration:
            if (info.Set)
                info.Set(nativeObject(p, m), Variant(ValueToEnumOrdinal(m.GetInputArg(0), &info)));
            return;
        default:
            if (info.Set)
                info.Set(nativeObject(p, m), Variant(m.GetInputArgAsInteger(0)));
            return;
    }
}

bool kindRegistered(const TQECustomScripter* AScripter, TQETypeKind AKind) {
    if (AScripter)
        return (AScripter->TypeInfoFilter() >> AKind) & 1u;
    switch (AKind) {
        case tkInteger:
        case tkChar:
        case tkEnumeration:
        case tkFloat:
        case tkString:
        case tkSet:
        case tkClass:
        case tkWChar:
        case tkLString:
        case tkWString:
        case tkVariant:
            return true;
        default:
            return false;
    }
}

}  // namespace

// --- Members -----------------------------------------------------------------------

template <class T>
std::int32_t TQEMembers<T>::IndexOf(std::u16string_view AName) const {
    for (std::size_t i = items_.size(); i-- > 0;)
        if (SameName(items_[i]->Name, AName))
            return static_cast<std::int32_t>(i);
    return -1;
}

template <class T>
T* TQEMembers<T>::ByName(std::u16string_view AName) const {
    const std::int32_t i = IndexOf(AName);
    return i < 0 ? nullptr : items_[static_cast<std::size_t>(i)].get();
}

template <class T>
T* TQEMembers<T>::ClassByName(std::u16string_view AName) const {
    for (std::size_t i = items_.size(); i-- > 0;) {
        const T& m = *items_[i];
        bool isClassMember;
        if constexpr (std::is_same_v<T, TQEMethod>)
            isClassMember = m.IsClassMethod;
        else
            isClassMember = m.IsClassProp;
        if (isClassMember && SameName(m.Name, AName))
            return items_[i].get();
    }
    return nullptr;
}

template <class T>
std::int32_t TQEMembers<T>::IndexOfItem(const T& AItem) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == &AItem)
            return static_cast<std::int32_t>(i);
    return -1;
}

template class TQEMembers<TQEMethod>;
template class TQEMembers<TQEProperty>;

TQEMethod::TQEMethod(TQEClass& AClass) : scripter_(AClass.Owner().Scripter()), class_(&AClass) {}

void TQEMethod::Assign(const TQEMethod& ASource) {
    Name = ASource.Name;
    Proc = rebound(ASource.Proc, &ASource, this);
    ResultDataType = ASource.ResultDataType;
    ArgCount = ASource.ArgCount;
    Code = ASource.Code;
    ResultClass = ASource.ResultClass;
    ArgDefs = ASource.ArgDefs;
    IsClassMethod = ASource.IsClassMethod;
    ByRefArgMask = ASource.ByRefArgMask;
    MinArgCount = ASource.MinArgCount;
}

static bool updateObjectInfo(TQETypeKind AKind, const TNativeClass* AClass, TQEClass& AOwner,
                             TQEClass*& ACurrentClass) {
    if (AKind != tkClass) {
        ACurrentClass = nullptr;
        return false;
    }
    if (!AClass) {
        ACurrentClass = LateBoundClass();
        return false;
    }
    return AOwner.Owner().FindOrDefineClass(*AClass, ACurrentClass);
}

bool TQEMethod::UpdateObjectInfo(TQEClass*& ACurrentClass) const {
    return updateObjectInfo(ResultDataType, ResultClass, *class_, ACurrentClass);
}

void TQEMethod::SetVarArgs(std::initializer_list<std::uint8_t> AIndexes) {
    if (static_cast<std::int32_t>(ArgDefs.size()) < ArgCount)
        ArgDefs.resize(static_cast<std::size_t>(ArgCount));
    ByRefArgMask = 0;
    for (const std::uint8_t n : AIndexes) {
        if (n >= ArgDefs.size())
            RaiseListIndexError(n);
        ArgDefs[n].Modifier = moVar;
        ByRefArgMask |= static_cast<std::int32_t>(1u << (n % 32));
    }
}

bool TQEMethod::IsByRefArg(std::uint8_t n) const { return n < ArgDefs.size() && ArgDefs[n].Modifier == moVar; }

TQEProperty::TQEProperty(TQEClass& AClass) : scripter_(AClass.Owner().Scripter()), class_(&AClass) {}

void TQEProperty::Assign(const TQEProperty& ASource) {
    Name = ASource.Name;
    DataType = ASource.DataType;
    Getter = rebound(ASource.Getter, &ASource, this);
    Setter = rebound(ASource.Setter, &ASource, this);
    PropertyClass = ASource.PropertyClass;
    PropInfo = ASource.PropInfo;
    Value = ASource.Value;
    HostVariable = ASource.HostVariable;
    IsClassProp = ASource.IsClassProp;
    IndexCount = ASource.IndexCount;
    DefaultIndexCount = ASource.DefaultIndexCount;
}

bool TQEProperty::UpdateObjectInfo(TQEClass*& ACurrentClass) const {
    return updateObjectInfo(DataType, PropertyClass, *class_, ACurrentClass);
}

// --- Classes ------------------------------------------------------------------------

TQEClass::TQEClass(TQEClasses& AOwner) : owner_(&AOwner) {}

TQEClass::~TQEClass() { unlink(); }

void TQEClass::unlink() {
    for (TQEClass* d : descendants_)
        d->ancestor_ = nullptr;
    descendants_.clear();
    if (ancestor_) {
        auto& list = ancestor_->descendants_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        ancestor_ = nullptr;
    }
}

void TQEClass::SetProperties(const TQEProperties& AProperties) {
    properties_.items_.clear();
    for (std::int32_t i = 0; i < AProperties.Count(); ++i) {
        auto p = std::make_unique<TQEProperty>(*this);
        p->Assign(AProperties[i]);
        properties_.items_.push_back(std::move(p));
    }
}

void TQEClass::SetMethods(const TQEMethods& AMethods) {
    methods_.items_.clear();
    for (std::int32_t i = 0; i < AMethods.Count(); ++i) {
        auto m = std::make_unique<TQEMethod>(*this);
        m->Assign(AMethods[i]);
        methods_.items_.push_back(std::move(m));
    }
}

TQEMethod& TQEClass::DefineMethod(std::string_view AName, std::int32_t AArgCount, TQETypeKind AResultDataType,
                                  const TNativeClass* AResultClass, TMachineProc AProc, bool AIsClassMethod) {
    return SetProc(U16(AName), nullptr, AArgCount, AResultDataType, AProc, AResultClass, AIsClassMethod);
}

TQEMethod& TQEClass::AddMethod(std::string_view AName, std::int32_t AArgCount, TQETypeKind AResultDataType,
                               const TNativeClass* AResultClass, TGenericProc AProc, bool AIsClassMethod) {
    return AddProc(U16(AName), nullptr, AArgCount, AResultDataType, AProc, AResultClass, AIsClassMethod);
}

namespace {
// The fields SetProc and AddProc store; argument definitions and the
// by-reference mask of a replaced method stay.
void fill(TQEMethod& m, std::u16string_view AName, const void* ACode, std::int32_t AArgCount,
          TQETypeKind AResultDataType, TGenericProc AProc, const TNativeClass* AResultClass, bool AIsClassMethod) {
    m.Name = AName;
    m.Code = ACode;
    m.ArgCount = AArgCount;
    m.ResultDataType = AResultDataType;
    m.Proc = AProc;
    m.ResultClass = AResultClass;
    m.IsClassMethod = AIsClassMethod;
}
// The fields SetProp and AddProp store; the value and metadata of a replaced property stay.
void fill(TQEProperty& p, std::u16string_view AName, TQETypeKind ADataType, TGenericProc AGetter, TGenericProc ASetter,
          const TNativeClass* APropertyClass, bool AIsClassProp, std::int32_t AIndexCount) {
    p.Name = AName;
    p.DataType = ADataType;
    p.Getter = AGetter;
    p.Setter = ASetter;
    p.PropertyClass = APropertyClass;
    p.IsClassProp = AIsClassProp;
    p.IndexCount = AIndexCount;
}
}  // namespace

TQEMethod& TQEClass::SetProc(std::u16string_view AName, const void* ACode, std::int32_t AArgCount,
                             TQETypeKind AResultDataType, TGenericProc AProc, const TNativeClass* AResultClass,
                             bool AIsClassMethod) {
    TQEMethod* m = methods_.ByName(AName);
    if (!m) {
        methods_.items_.push_back(std::make_unique<TQEMethod>(*this));
        m = methods_.items_.back().get();
    }
    fill(*m, AName, ACode, AArgCount, AResultDataType, AProc, AResultClass, AIsClassMethod);
    for (TQEClass* d : std::vector<TQEClass*>(descendants_))
        d->SetProc(AName, ACode, AArgCount, AResultDataType, AProc, AResultClass, AIsClassMethod);
    return *m;
}

TQEMethod& TQEClass::AddProc(std::u16string_view AName, const void* ACode, std::int32_t AArgCount,
                             TQETypeKind AResultDataType, TGenericProc AProc, const TNativeClass* AResultClass,
                             bool AIsClassMethod) {
    methods_.items_.push_back(std::make_unique<TQEMethod>(*this));
    TQEMethod& m = *methods_.items_.back();
    fill(m, AName, ACode, AArgCount, AResultDataType, AProc, AResultClass, AIsClassMethod);
    for (TQEClass* d : std::vector<TQEClass*>(descendants_))
        d->AddProc(AName, ACode, AArgCount, AResultDataType, AProc, AResultClass, AIsClassMethod);
    return m;
}

TQEProperty& TQEClass::DefineProp(std::string_view AName, TQETypeKind ADataType, TMachineProc AGetter,
                                  TMachineProc ASetter, const TNativeClass* APropertyClass, bool AIsClassProp,
                                  std::int32_t AIndexCount) {
    return SetProp(U16(AName), ADataType, AGetter, ASetter, APropertyClass, AIsClassProp, AIndexCount);
}

TQEProperty& TQEClass::SetProp(std::u16string_view AName, TQETypeKind ADataType, TGenericProc AGetter,
                               TGenericProc ASetter, const TNativeClass* APropertyClass, bool AIsClassProp,
                               std::int32_t AIndexCount) {
    TQEProperty* p = properties_.ByName(AName);
    if (!p) {
        properties_.items_.push_back(std::make_unique<TQEProperty>(*this));
        p = properties_.items_.back().get();
    }
    fill(*p, AName, ADataType, AGetter, ASetter, APropertyClass, AIsClassProp, AIndexCount);
    for (TQEClass* d : std::vector<TQEClass*>(descendants_))
        d->SetProp(AName, ADataType, AGetter, ASetter, APropertyClass, AIsClassProp, AIndexCount);
    return *p;
}

TQEProperty& TQEClass::AddProp(std::u16string_view AName, TQETypeKind ADataType, TGenericProc AGetter,
                               TGenericProc ASetter, const TNativeClass* APropertyClass, bool AIsClassProp,
                               std::int32_t AIndexCount) {
    properties_.items_.push_back(std::make_unique<TQEProperty>(*this));
    TQEProperty& p = *properties_.items_.back();
    fill(p, AName, ADataType, AGetter, ASetter, APropertyClass, AIsClassProp, AIndexCount);
    for (TQEClass* d : std::vector<TQEClass*>(descendants_))
        d->AddProp(AName, ADataType, AGetter, ASetter, APropertyClass, AIsClassProp, AIndexCount);
    return p;
}

#define TQE_ADD_PROP(NAME, KIND)                                                                                  \
    TQEProperty& TQEClass::Add##NAME##Prop(std::string_view AName, TGenericProc AGetter, TGenericProc ASetter,    \
                                           bool AIsClassProp) {                                                   \
        return AddProp(U16(AName), KIND, AGetter, ASetter, nullptr, AIsClassProp, 0);                             \
    }                                                                                                             \
    TQEProperty& TQEClass::Define##NAME##Prop(std::string_view AName, TMachineProc AGetter, TMachineProc ASetter, \
                                              bool AIsClassProp) {                                                \
        return SetProp(U16(AName), KIND, AGetter, ASetter, nullptr, AIsClassProp, 0);                             \
    }
TQE_ADD_PROP(Integer, tkInteger)
TQE_ADD_PROP(String, tkLString)
TQE_ADD_PROP(Boolean, tkInteger)
TQE_ADD_PROP(Float, tkFloat)
TQE_ADD_PROP(Variant, tkVariant)
#undef TQE_ADD_PROP

TQEProperty& TQEClass::AddObjectProp(std::string_view AName, TGenericProc AGetter, TGenericProc ASetter,
                                     const TNativeClass* APropertyClass, bool AIsClassProp) {
    return AddProp(U16(AName), tkClass, AGetter, ASetter, APropertyClass, AIsClassProp, 0);
}

TQEProperty& TQEClass::DefineObjectProp(std::string_view AName, TMachineProc AGetter, TMachineProc ASetter,
                                        const TNativeClass* APropertyClass, bool AIsClassProp) {
    return SetProp(U16(AName), tkClass, AGetter, ASetter, APropertyClass, AIsClassProp, 0);
}

TQEProperty& TQEClass::AddConstant(std::string_view AName, const Variant& AValue) {
    TQEProperty& p = AddProp(U16(AName), tkVariant, {}, {}, nullptr, false, 0);
    p.Getter = TMachineProc{&constantGetter, &p};
    p.Value = AValue;
    return p;
}

void TQEClass::AddEnumeration(const TTypeInfo* ATypeInfo) {
    if (!ATypeInfo || ATypeInfo->Kind != tkEnumeration)
        RaiseInternalError("Invalid type information on call to AddEnumeration");
    for (std::size_t i = 0; i < ATypeInfo->EnumValues.size(); ++i)
        AddConstant(ATypeInfo->EnumValues[i], Variant(static_cast<int>(i)));
}

TQEProperty& TQEClass::variableProperty(std::string_view AName, void* AVar, TMachineProc AGetter,
                                        TMachineProc ASetter) {
    try {
        TQEProperty& p = AddProp(U16(AName), tkVariant, {}, {}, nullptr, false, 0);
        p.Getter = TMachineProc{AGetter.Code, &p};
        p.Setter = TMachineProc{ASetter.Code, &p};
        p.HostVariable = AVar;
        return p;
    } catch (const std::exception&) {
        RaiseDefinitionError("Variable is unassigned or not a variant");
    }
}

TQEProperty& TQEClass::AddVariable(std::string_view AName, Variant& AVar) {
    return variableProperty(AName, &AVar, {&variantGetter}, {&variantSetter});
}
TQEProperty& TQEClass::AddVariable(std::string_view AName, std::string& AVar) {
    return variableProperty(AName, &AVar, {&textGetter}, {&textSetter});
}
TQEProperty& TQEClass::AddVariable(std::string_view AName, std::int32_t& AVar) {
    return variableProperty(AName, &AVar, {&integerGetter}, {&integerSetter});
}
TQEProperty& TQEClass::AddVariable(std::string_view AName, bool& AVar) {
    return variableProperty(AName, &AVar, {&booleanGetter}, {&booleanSetter});
}

TQEProperty& TQEClass::AddObject(std::string_view AName, TObject* AObject) {
    return AddNativeObjectProp(AName, AObject);
}

TQEProperty& TQEClass::AddNativeObjectProp(std::string_view AName, TObject* AObject) {
    TQEProperty& p = AddProp(U16(AName), tkClass, {}, {}, AObject ? &AObject->ClassType() : nullptr, false, 0);
    p.Getter = TMachineProc{&objectGetter, &p};
    p.HostVariable = AObject;
    TQECustomScripter* s = owner_->Scripter();
    p.Value = Variant(s ? s->HandleOf(AObject) : 0);
    return p;
}

TQEProperty& TQEClass::AddByRTTI(const TPublishedProperty& APropInfo) {
    properties_.items_.push_back(std::make_unique<TQEProperty>(*this));
    TQEProperty& p = *properties_.items_.back();
    p.Name = U16(APropInfo.Name);
    p.DataType = APropInfo.Kind;
    const bool classKind = APropInfo.Kind == tkClass;
    if (classKind ? APropInfo.GetObject != nullptr : (APropInfo.Get != nullptr || APropInfo.Kind == tkMethod))
        p.Getter = TMachineProc{&nativeGetter, &p};
    if (classKind ? APropInfo.SetObject != nullptr : (APropInfo.Set != nullptr || APropInfo.Kind == tkMethod))
        p.Setter = TMachineProc{&nativeSetter, &p};
    p.PropInfo = &APropInfo;
    p.PropertyClass = APropInfo.PropertyClass;
    return p;
}

void TQEClass::LinkAncestor(TQEClass* AAncestor) {
    if (ancestor_) {
        auto& list = ancestor_->descendants_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    ancestor_ = nullptr;
    for (const TQEClass* a = AAncestor; a; a = a->ancestor_)
        if (a == this)
            return;
    ancestor_ = AAncestor;
    if (ancestor_ && std::find(ancestor_->descendants_.begin(), ancestor_->descendants_.end(), this) ==
                         ancestor_->descendants_.end())
        ancestor_->descendants_.push_back(this);
}

void TQEClass::SetAncestor(std::u16string_view AName) {
    if (ClassRef && ClassRef->Parent)
        owner_->DefineClass(*ClassRef->Parent);
    if (ancestor_) {
        auto& list = ancestor_->descendants_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    ancestor_ = owner_->ClassByName(AName);
    // A class cannot inherit from itself or from its own descendants.
    for (const TQEClass* a = ancestor_; a; a = a->ancestor_)
        if (a == this) {
            ancestor_ = nullptr;
            break;
        }
    if (!ancestor_)
        return;
    auto& list = ancestor_->descendants_;
    if (std::find(list.begin(), list.end(), this) != list.end())
        return;
    for (std::int32_t i = 0; i < ancestor_->methods_.Count(); ++i) {
        auto m = std::make_unique<TQEMethod>(*this);
        m->Assign(ancestor_->methods_[i]);
        methods_.items_.push_back(std::move(m));
    }
    for (std::int32_t i = 0; i < ancestor_->properties_.Count(); ++i) {
        if (ancestor_->properties_[i].PropInfo)
            continue;
        auto p = std::make_unique<TQEProperty>(*this);
        p->Assign(ancestor_->properties_[i]);
        properties_.items_.push_back(std::move(p));
    }
    list.push_back(this);
}

TQEClasses::~TQEClasses() { Clear(); }

void TQEClasses::Clear() {
    for (auto& c : items_)
        c->unlink();
    items_.clear();
}

TQEClass& TQEClasses::Append() {
    items_.push_back(std::make_unique<TQEClass>(*this));
    return *items_.back();
}

TQEClass& TQEClasses::Add(std::u16string_view AName, std::u16string_view AAncestorName) {
    if (TQEClass* c = ClassByName(AName))
        return *c;
    TQEClass& c = Append();
    c.Name = AName;
    c.AncestorName = AAncestorName;
    if (!AAncestorName.empty())
        c.SetAncestor(AAncestorName);
    return c;
}

std::int32_t TQEClasses::IndexOf(std::u16string_view AName) const {
    return FirstIndexByName(items_, AName, [](const auto& c) -> const std::u16string& { return c->Name; });
}

std::int32_t TQEClasses::IndexOfClass(const TQEClass* AClass) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == AClass)
            return static_cast<std::int32_t>(i);
    return -1;
}

TQEClass* TQEClasses::ClassByName(std::u16string_view AName) const {
    const std::int32_t i = IndexOf(AName);
    return i < 0 ? nullptr : items_[static_cast<std::size_t>(i)].get();
}

TQEClass& TQEClasses::DefineClass(const TNativeClass& ANativeClass) {
    TQEClass* c = nullptr;
    FindOrDefineClass(ANativeClass, c);
    return *c;
}

bool TQEClasses::FindOrDefineClass(const TNativeClass& K, TQEClass*& AClass) {
    const std::u16string name = U16(K.Name);
    TQEClass* c = ClassByName(name);
    if (!c)
        c = &Append();
    AClass = c;
    if (c->ClassRef)
        return false;
    c->Name = name;
    c->ClassRef = &K;
    if (K.Parent) {
        c->AncestorName = U16(K.Parent->Name);
        if (!c->AncestorName.empty())
            c->SetAncestor(c->AncestorName);
    }
    if (K.Published)
        for (const TPublishedProperty& p : K.Properties)
            if (kindRegistered(scripter_, p.Kind))
                c->AddByRTTI(p);
    return true;
}

// --- Default instances ----------------------------------------------------------------

void TQEObject::SetqeClass(const TQEClass* AClass) {
    class_ = nullptr;
    if (!AClass)
        return;
    class_ = owner_->Classes().ClassByName(AClass->Name);
    if (!class_)
        RaiseDefinitionError("Undefined default instance class '" + U8(AClass->Name) + "'");
}

void TQEObject::Assign(const TQEObject& ASource) {
    Name = ASource.Name;
    Instance = ASource.Instance;
    SetqeClass(ASource.class_);
}

TQEObject& TQEObjects::Append() {
    items_.push_back(std::make_unique<TQEObject>(*this));
    return *items_.back();
}

TQEObject& TQEObjects::Add(TObject* AInstance, std::u16string_view AName) {
    if (!AInstance)
        RaiseDefinitionError("Invalid  default instance");
    std::u16string name(AName);
    if (name.empty()) {
        if (const auto* library = dynamic_cast<const TQEScripterLibrary*>(AInstance))
            name = library->LibraryName();
        else
            name = U16(AInstance->ClassType().Name);
    }
    const std::int32_t existing = IndexOf(name);
    if (existing >= 0)
        return *items_[static_cast<std::size_t>(existing)];
    TQEClass& c = classes_->DefineClass(AInstance->ClassType());
    TQEObject& o = Append();
    o.Name = name;
    o.Instance = AInstance;
    o.SetqeClass(&c);
    if (TQECustomScripter* s = classes_->Scripter())
        s->HandleOf(AInstance);
    return o;
}

void TQEObjects::Delete(std::int32_t AIndex) {
    if (AIndex >= 0 && AIndex < Count())
        items_.erase(items_.begin() + AIndex);
}

std::int32_t TQEObjects::IndexOf(std::u16string_view AName) const {
    return FirstIndexByName(items_, AName, [](const auto& o) -> const std::u16string& { return o->Name; });
}

// The last added instance whose class has the member that ALookup finds.
template <class T, class Lookup>
static std::int32_t lastInstanceWith(const std::vector<std::unique_ptr<TQEObject>>& AItems, T*& AMember,
                                     Lookup ALookup) {
    for (std::size_t i = AItems.size(); i-- > 0;)
        if (TQEClass* c = AItems[i]->qeClass())
            if ((AMember = ALookup(*c)))
                return static_cast<std::int32_t>(i);
    AMember = nullptr;
    return -1;
}

std::int32_t TQEObjects::FindInstanceByMethodName(std::u16string_view AMethodName, TQEMethod*& AMethod) const {
    return lastInstanceWith(items_, AMethod, [&](TQEClass& c) { return c.MethodByName(AMethodName); });
}

std::int32_t TQEObjects::FindInstanceByPropertyName(std::u16string_view APropertyName, TQEProperty*& AProperty) const {
    return lastInstanceWith(items_, AProperty, [&](TQEClass& c) { return c.PropertyByName(APropertyName); });
}

// --- Implicit class references ---------------------------------------------------------

void TQEClassRef::CheckLoaded(TQECustomScripter& AScripter) const {
    try {
        TQEClasses& classes = AScripter.Classes();
        if (ClassIndex < 0 || ClassIndex >= classes.Count())
            RaiseListIndexError(ClassIndex);
        TQEClass& c = classes[ClassIndex];
        const TNativeClass* member = nullptr;
        if (ElementIsMethod) {
            if (ElementIndex < 0 || ElementIndex >= c.Methods().Count())
                RaiseListIndexError(ElementIndex);
            member = c.Methods()[ElementIndex].ResultClass;
        } else {
            if (ElementIndex < 0 || ElementIndex >= c.Properties().Count())
                RaiseListIndexError(ElementIndex);
            member = c.Properties()[ElementIndex].PropertyClass;
        }
        if (member)
            classes.DefineClass(*member);
    } catch (const std::exception& e) {
        RaiseInternalError(std::string("Error loading implicit class reference.\r\n") + e.what());
    }
}

TQEClassRef& TQEClassRefs::Add(std::int32_t AClassIndex, std::int32_t AElementIndex, bool AElementIsMethod) {
    items_.push_back(TQEClassRef{AClassIndex, AElementIndex, AElementIsMethod});
    return items_.back();
}

}  // namespace screener::engine
