#include "core/rtti/PublishedClass.h"

#include "core/contracts/ZrExceptions.h"
#include "platform/text/Text.h"

namespace core::rtti {

bool IsStringKind(TTypeKind k) {
    return k == TTypeKind::tkString || k == TTypeKind::tkLString || k == TTypeKind::tkWString ||
           k == TTypeKind::tkUString;
}

std::string TPropInfo::EnumName(std::int64_t ordinal) const {
    return ordinal >= 0 && ordinal < std::int64_t(EnumNames.size()) ? EnumNames[std::size_t(ordinal)] : std::string();
}

std::optional<std::int64_t> TPropInfo::EnumValue(std::string_view name) const {
    for (std::size_t i = 0; i < EnumNames.size(); ++i)
        if (platform::text::asciiEqualNoCase(EnumNames[i], name))
            return std::int64_t(i);
    return std::nullopt;
}

bool TPublishedClass::InheritsFrom(std::string_view className) const {
    for (const TPublishedClass* c = this; c; c = c->base_)
        if (platform::text::asciiEqualNoCase(c->name_, className))
            return true;
    return false;
}

template <class Info>
const Info* TPublishedClass::FindIn(std::string_view name, std::vector<Info> TPublishedClass::*entries,
                                    std::map<std::string, std::size_t> TPublishedClass::*index) const {
    const std::string key = platform::text::asciiUpper(name);
    for (const TPublishedClass* c = this; c; c = c->base_) {
        const auto it = (c->*index).find(key);
        if (it != (c->*index).end())
            return &(c->*entries)[it->second];
    }
    return nullptr;
}

const TPropInfo* TPublishedClass::FindProp(std::string_view name) const {
    return FindIn(name, &TPublishedClass::props_, &TPublishedClass::propIndex_);
}

const TMethodInfo* TPublishedClass::FindMethod(std::string_view name) const {
    return FindIn(name, &TPublishedClass::methods_, &TPublishedClass::methodIndex_);
}

std::vector<const TPropInfo*> TPublishedClass::AllProps() const {
    std::vector<const TPublishedClass*> chain;
    for (const TPublishedClass* c = this; c; c = c->base_)
        chain.insert(chain.begin(), c);
    std::vector<const TPropInfo*> out;
    for (const TPublishedClass* c : chain)
        for (const TPropInfo& p : c->props_)
            out.push_back(&p);
    return out;
}

template <class Info>
void TPublishedClass::AddTo(Info info, std::vector<Info>& entries, std::map<std::string, std::size_t>& index) {
    const std::string key = platform::text::asciiUpper(info.Name);
    const auto it = index.find(key);
    if (it != index.end()) {
        entries[it->second] = std::move(info);
        return;
    }
    index[key] = entries.size();
    entries.push_back(std::move(info));
}

void TPublishedClass::AddProp(TPropInfo info) { AddTo(std::move(info), props_, propIndex_); }

void TPublishedClass::AddMethod(TMethodInfo info) { AddTo(std::move(info), methods_, methodIndex_); }

TPublishedClass& TPublishedRegistry::Register(std::string_view name, std::string_view baseName) {
    thread_.check();
    const std::string key = platform::text::asciiUpper(name);
    if (const auto it = classes_.find(key); it != classes_.end())
        return *it->second;
    const TPublishedClass* base = nullptr;
    if (!baseName.empty()) {
        base = Find(baseName);
        if (!base)
            throw EConfigurationError("published class " + std::string(name) + ": base class " + std::string(baseName) +
                                      " is not registered");
    }
    auto c = std::make_unique<TPublishedClass>(std::string(name), base);
    TPublishedClass& ref = *c;
    classes_.emplace(key, std::move(c));
    return ref;
}

const TPublishedClass* TPublishedRegistry::Find(std::string_view name) const {
    thread_.check();
    const auto it = classes_.find(platform::text::asciiUpper(name));
    return it == classes_.end() ? nullptr : it->second.get();
}

const TPropInfo* TPublishedRegistry::PropOf(const TPublished& obj, std::string_view name) const {
    thread_.check();
    const TPublishedClass* c = ClassOf(obj);
    return c ? c->FindProp(name) : nullptr;
}

std::optional<TPropValue> TPublishedRegistry::GetProp(const TPublished& obj, std::string_view name) const {
    thread_.check();
    const TPropInfo* p = PropOf(obj, name);
    if (!p)
        return std::nullopt;
    return p->Get(obj);
}

bool TPublishedRegistry::SetProp(TPublished& obj, std::string_view name, const TPropValue& value) const {
    thread_.check();
    const TPropInfo* p = PropOf(obj, name);
    if (!p || !p->Set)
        return false;
    switch (p->Kind) {
        case TTypeKind::tkInteger:
            if (!std::holds_alternative<std::int64_t>(value))
                return false;
            break;
        case TTypeKind::tkEnumeration:
            // Only the members' ordinals.
            if (!std::holds_alternative<std::int64_t>(value) || p->EnumName(std::get<std::int64_t>(value)).empty())
                return false;
            break;
        case TTypeKind::tkPointer:
            if (!std::holds_alternative<void*>(value))
                return false;
            break;
        case TTypeKind::tkFloat:
            if (std::holds_alternative<std::int64_t>(value))
                return p->Set(obj, double(std::get<std::int64_t>(value)));
            if (!std::holds_alternative<double>(value))
                return false;
            break;
        default:
            if (!IsStringKind(p->Kind) || !std::holds_alternative<std::string>(value))
                return false;
    }
    return p->Set(obj, value);
}

TPublishedRegistry& PublishedClasses() {
    static TPublishedRegistry registry;
    return registry;
}

}  // namespace core::rtti
