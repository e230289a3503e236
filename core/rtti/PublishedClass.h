#pragma once

// Properties and methods reached by name: per class its name, its base
// class, its published properties and its script-callable methods, looked up
// without regard to letter case, a class's own entries first, then its
// ancestors'. Layouts, page scripts, context menus and the settings
// serialiser set and read widgets through it; classes declare their entries
// in their module's start-up registration. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/thread/ThreadAffinity.h"

namespace core::rtti {

// The type kinds with the numbers that scripts see.
enum class TTypeKind : int {
    tkUnknown = 0,  // a method without a result
    tkInteger = 1,
    tkEnumeration = 3,  // Boolean included (members False, True)
    tkFloat = 4,
    tkString = 5,
    tkLString = 10,
    tkWString = 11,
    tkUString = 18,
    tkPointer = 20,
};

bool IsStringKind(TTypeKind k);

// An ordinal (integer, enumeration, Boolean), a float, a text or a pointer.
using TPropValue = std::variant<std::monostate, std::int64_t, double, std::string, void*>;

// The root of every class with published entries.
class TPublished {
public:
    virtual ~TPublished() = default;
    // The name under which the object's class is registered.
    virtual std::string_view ClassName() const = 0;
};

struct TPropInfo {
    std::string Name;
    TTypeKind Kind = TTypeKind::tkInteger;
    std::vector<std::string> EnumNames;  // members by ordinal (enumerations)
    std::function<TPropValue(const TPublished&)> Get;
    // False when the object is not of the property's class; empty: read only.
    std::function<bool(TPublished&, const TPropValue&)> Set;

    // The member name of an ordinal, empty when out of range.
    std::string EnumName(std::int64_t ordinal) const;
    // The ordinal of a member name (without regard to case).
    std::optional<std::int64_t> EnumValue(std::string_view name) const;
};

struct TMethodInfo {
    std::string Name;
    std::vector<TTypeKind> Params;
    TTypeKind Result = TTypeKind::tkUnknown;
    std::function<TPropValue(TPublished&, std::span<const TPropValue>)> Invoke;
};

class TPublishedClass {
public:
    TPublishedClass(std::string name, const TPublishedClass* base) : name_(std::move(name)), base_(base) {}

    const std::string& Name() const { return name_; }
    const TPublishedClass* Base() const { return base_; }
    bool InheritsFrom(std::string_view className) const;

    const TPropInfo* FindProp(std::string_view name) const;
    const TMethodInfo* FindMethod(std::string_view name) const;
    // Every property, the root class's first.
    std::vector<const TPropInfo*> AllProps() const;

    // Adds or replaces an entry of this class.
    void AddProp(TPropInfo info);
    void AddMethod(TMethodInfo info);

private:
    template <class Info>
    const Info* FindIn(std::string_view name, std::vector<Info> TPublishedClass::*entries,
                       std::map<std::string, std::size_t> TPublishedClass::*index) const;
    template <class Info>
    static void AddTo(Info info, std::vector<Info>& entries, std::map<std::string, std::size_t>& index);

    std::string name_;
    const TPublishedClass* base_;
    std::vector<TPropInfo> props_;
    std::map<std::string, std::size_t> propIndex_;  // upper-case name -> props_
    std::vector<TMethodInfo> methods_;
    std::map<std::string, std::size_t> methodIndex_;
};

class TPublishedRegistry {
public:
    // A new class; the base must be registered (empty: a root class). A name
    // registered before answers its entry unchanged.
    TPublishedClass& Register(std::string_view name, std::string_view baseName = {});
    const TPublishedClass* Find(std::string_view name) const;
    const TPublishedClass* ClassOf(const TPublished& obj) const {
        thread_.check();
        return Find(obj.ClassName());
    }

    // The property of the object's class or an ancestor; null when none.
    const TPropInfo* PropOf(const TPublished& obj, std::string_view name) const;
    // nullopt when the object has no such property.
    std::optional<TPropValue> GetProp(const TPublished& obj, std::string_view name) const;
    // False when the object has no such property, it is read only or the
    // value is not of its kind (an ordinal for integers, a member's ordinal
    // for enumerations, a number for floats, a text for texts, a pointer for
    // pointers). What a setter throws for a value it refuses reaches the
    // caller.
    bool SetProp(TPublished& obj, std::string_view name, const TPropValue& value) const;

private:
    std::map<std::string, std::unique_ptr<TPublishedClass>> classes_;  // upper-case name
    platform::ThreadAffinity thread_;
};

// The program's registry; its one owner is this function.
TPublishedRegistry& PublishedClasses();

// Typed declarations of one class's entries: getters and setters are member
// functions or callables taking the object. An object that is not a T has
// none of these entries (the wrappers answer nothing and set nothing).
template <class T>
class TClassBuilder {
public:
    explicit TClassBuilder(TPublishedClass& c) : c_(c) {}

    template <class G, class S = std::nullptr_t>
    TClassBuilder& Integer(std::string name, G get, S set = nullptr) {
        return add(
            std::move(name), TTypeKind::tkInteger, {}, get, set, [](auto v) { return TPropValue(std::int64_t(v)); },
            [](auto s, T& t, const TPropValue& v) { callOrdinal(s, t, std::get<std::int64_t>(v)); });
    }
    template <class G, class S = std::nullptr_t>
    TClassBuilder& Boolean(std::string name, G get, S set = nullptr) {
        return add(
            std::move(name), TTypeKind::tkEnumeration, {"False", "True"}, get, set,
            [](auto v) { return TPropValue(std::int64_t(v ? 1 : 0)); },
            [](auto s, T& t, const TPropValue& v) { std::invoke(s, t, std::get<std::int64_t>(v) != 0); });
    }
    template <class G, class S = std::nullptr_t>
    TClassBuilder& Enumeration(std::string name, std::vector<std::string> members, G get, S set = nullptr) {
        return add(
            std::move(name), TTypeKind::tkEnumeration, std::move(members), get, set,
            [](auto v) { return TPropValue(std::int64_t(v)); },
            [](auto s, T& t, const TPropValue& v) { callOrdinal(s, t, std::get<std::int64_t>(v)); });
    }
    template <class G, class S = std::nullptr_t>
    TClassBuilder& Float(std::string name, G get, S set = nullptr) {
        return add(
            std::move(name), TTypeKind::tkFloat, {}, get, set, [](auto v) { return TPropValue(double(v)); },
            [](auto s, T& t, const TPropValue& v) { std::invoke(s, t, std::get<double>(v)); });
    }
    template <class G, class S = std::nullptr_t>
    TClassBuilder& String(std::string name, G get, S set = nullptr) {
        return add(
            std::move(name), TTypeKind::tkUString, {}, get, set,
            [](const auto& v) { return TPropValue(std::string(v)); },
            [](auto s, T& t, const TPropValue& v) { std::invoke(s, t, std::get<std::string>(v)); });
    }
    template <class G, class S = std::nullptr_t>
    TClassBuilder& Pointer(std::string name, G get, S set = nullptr) {
        return add(
            std::move(name), TTypeKind::tkPointer, {}, get, set,
            [](auto v) { return TPropValue(static_cast<void*>(v)); },
            [](auto s, T& t, const TPropValue& v) { std::invoke(s, t, std::get<void*>(v)); });
    }
    // `invoke` takes the object and the arguments and answers the result.
    template <class F>
    TClassBuilder& Method(std::string name, std::vector<TTypeKind> params, TTypeKind result, F invoke) {
        c_.AddMethod({std::move(name), std::move(params), result,
                      [invoke](TPublished& o, std::span<const TPropValue> args) -> TPropValue {
                          T* t = dynamic_cast<T*>(&o);
                          return t ? TPropValue(invoke(*t, args)) : TPropValue();
                      }});
        return *this;
    }

private:
    template <class G, class S, class Wrap, class Store>
    TClassBuilder& add(std::string name, TTypeKind kind, std::vector<std::string> members, G get, S set, Wrap wrap,
                       Store store) {
        TPropInfo info{std::move(name), kind, std::move(members), {}, {}};
        info.Get = [get, wrap](const TPublished& o) -> TPropValue {
            const T* t = dynamic_cast<const T*>(&o);
            return t ? wrap(std::invoke(get, *t)) : TPropValue();
        };
        if constexpr (!std::is_same_v<S, std::nullptr_t>) {
            info.Set = [set, store](TPublished& o, const TPropValue& v) {
                T* t = dynamic_cast<T*>(&o);
                if (t)
                    store(set, *t, v);
                return t != nullptr;
            };
        }
        c_.AddProp(std::move(info));
        return *this;
    }

    // Ordinals reach the setter in its own parameter type (enumerations by value).
    template <class S>
    static void callOrdinal(S set, T& t, std::int64_t v) {
        if constexpr (std::is_member_function_pointer_v<S>)
            callMember(set, t, v);
        else
            std::invoke(set, t, v);
    }
    template <class R, class C, class A>
    static void callMember(R (C::*set)(A), T& t, std::int64_t v) {
        (t.*set)(static_cast<std::decay_t<A>>(v));
    }

    TPublishedClass& c_;
};

}  // namespace core::rtti
