/*
 * Binds script routines to the events of native objects. The broker looks up a property's native
 * metadata, picks the adapter registered for its event type, and puts a dispatcher made by that
 * adapter in the property as its handler. The dispatcher remembers the handler it displaced in
 * OldCall, so several bindings on one property form a chain that runs from the property down to a
 * handler that is no dispatcher. Unbinding walks that chain, and the two Translate methods let
 * scripts read and write events as routine names. The adapter registry and the set of live
 * dispatchers are process-wide and each has its own mutex; the broker's own dispatcher list is
 * used here without a lock.
 */
#include "screener/engine/EventBroker.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "core/contracts/ZrExceptions.h"
#include "platform/text/Text.h"
#include "screener/engine/Scripter.h"

namespace screener::engine {

namespace {

// The dispatchers alive in the process: a handler's object counts as a
// dispatcher only when it is one of them, so a chain never follows an
// object that is something else or already gone.
struct LiveDispatchers {
    // Guards items, which the dispatchers of every broker share.
    std::mutex lock;
    std::set<const void*> items;
};
// A local static exists from its first use, so a dispatcher made during static initialization
// already finds the set.
LiveDispatchers& live() {
    static LiveDispatchers l;
    return l;
}

// A missing instance, property or getter gives an unassigned handler, which chain walks take as
// the end of the chain.
TMethod handlerOf(TObject* AInstance, const TPublishedProperty* AInfo) {
    return AInstance && AInfo && AInfo->GetMethod ? AInfo->GetMethod(*AInstance) : TMethod{};
}

// Does nothing when the property has no setter; callers get no sign of it.
void setHandler(TObject* AInstance, const TPublishedProperty* AInfo, const TMethod& AValue) {
    if (AInstance && AInfo && AInfo->SetMethod)
        AInfo->SetMethod(*AInstance, AValue);
}

// Both the property's kind and its type information must say method, because adapters are found by
// the TypeInfo pointer.
bool isEventType(const TPublishedProperty& AInfo) {
    return AInfo.Kind == tkMethod && AInfo.TypeInfo && AInfo.TypeInfo->Kind == tkMethod;
}

// Serves the text of the missing-adapter error only. The declared type name is preferred, then the
// class name, then a general name for the kind.
std::string typeNameOf(const TPublishedProperty& AInfo) {
    if (AInfo.TypeInfo)
        return AInfo.TypeInfo->Name;
    if (AInfo.PropertyClass)
        return AInfo.PropertyClass->Name;
    switch (AInfo.Kind) {
        case tkInteger:
            return "Integer";
        case tkFloat:
            return "Double";
        case tkString:
        case tkLString:
            return "string";
        case tkWString:
            return "WideString";
        case tkVariant:
            return "Variant";
        default:
            return "";
    }
}

[[noreturn]] void invalidProperty() {
    throw Exception("Invalid property (event) information or property is not published");
}

// Checks the instance's class and that a name was given, not that the property exists. An unknown
// name becomes a null property further on, which AdapterByPropInfo and UnbindEvent reject.
bool publishedInstance(TObject* AInstance, std::string_view APropertyName) {
    return AInstance && AInstance->ClassType().Published && !APropertyName.empty();
}

}  // namespace

// Searches the class itself before its parents, so a property declared again in a derived class
// hides the inherited one.
const TPublishedProperty* FindPublishedProperty(const TNativeClass& AClass, std::string_view AName) {
    for (const TNativeClass* c = &AClass; c; c = c->Parent)
        for (const TPublishedProperty& p : c->Properties)
            if (platform::text::asciiEqualNoCase(p.Name, AName))
                return &p;
    return nullptr;
}

// --- Dispatchers ----------------------------------------------------------------------------

void TQEDispatcherRemoveNotificator::Notification(TComponent* AComponent, TOperation AOperation) {
    // Notices about other components are ignored; only the end of the bound instance ends the
    // dispatcher.
    if (AOperation == opRemove && dispatcher_->instance_ == AComponent && dispatcher_->broker_)
        dispatcher_->broker_->instanceGone(dispatcher_);
}

TQEEventDispatcher::TQEEventDispatcher() : notificator_(std::make_unique<TQEDispatcherRemoveNotificator>(*this)) {
    std::lock_guard<std::mutex> g(live().lock);
    live().items.insert(this);
}

TQEEventDispatcher::~TQEEventDispatcher() {
    {
        // The address leaves the set before the rest is torn down, so FromHandler stops
        // recognising this dispatcher. The inner scope releases the mutex before the notificator
        // is destroyed.
        std::lock_guard<std::mutex> g(live().lock);
        live().items.erase(this);
    }
    notificator_.reset();
}

TQEEventDispatcher* TQEEventDispatcher::FromHandler(const TMethod& AHandler) {
    if (!AHandler.Assigned())
        return nullptr;
    std::lock_guard<std::mutex> g(live().lock);
    // Data is compared as an address and cast only after it was found. The cast fits because both
    // the set and BindEvent's handler hold the address of the TQEEventDispatcher part.
    return live().items.count(AHandler.Data) ? static_cast<TQEEventDispatcher*>(AHandler.Data) : nullptr;
}

// Moves the free notification from the old instance to the new one. An instance that is not a
// TComponent gets no notification, so its binding stays until it is explicitly taken off.
void TQEEventDispatcher::SetInstance(TObject* AInstance) {
    if (AInstance == instance_)
        return;
    if (auto* old = dynamic_cast<TComponent*>(instance_))
        old->RemoveFreeNotification(notificator_.get());
    instance_ = AInstance;
    if (auto* now = dynamic_cast<TComponent*>(instance_))
        now->FreeNotification(notificator_.get());
}

void TQEEventDispatcher::Unset() {
    // A successful unbind may destroy this very dispatcher, so no member may be touched after the
    // call. The search goes by scripter and routine name, so with two equal bindings on one
    // property the upper one goes first.
    if (broker_)
        broker_->UnbindEvent(instance_, PropInfo, Scripter, RoutineName);
}

// --- Adapters ---------------------------------------------------------------------------------

void TQEEventAdapter::Assign(const TQEEventAdapter& ASource) {
    RttiInfo = ASource.RttiInfo;
    MethodCode = ASource.MethodCode;
    DispatcherClass = ASource.DispatcherClass;
}

TQEEventAdapter& TQEEventAdapters::Add() {
    std::lock_guard<std::mutex> g(lock_);
    // Entries are held by pointer, so references handed out stay valid when the vector grows.
    items_.push_back(std::make_unique<TQEEventAdapter>());
    return *items_.back();
}

TQEEventAdapter* TQEEventAdapters::FindAdapter(const TTypeInfo* ATypeInfo) const {
    std::lock_guard<std::mutex> g(lock_);
    for (const auto& a : items_)
        if (a->RttiInfo == ATypeInfo)
            return a.get();
    return nullptr;
}

TQEEventAdapter& TQEEventAdapters::AdapterByPropInfo(const TPublishedProperty* APropInfo) const {
    if (!APropInfo)
        invalidProperty();
    if (isEventType(*APropInfo)) {
        std::lock_guard<std::mutex> g(lock_);
        // Searches from the back: when a type was registered twice, the later adapter wins.
        for (auto it = items_.rbegin(); it != items_.rend(); ++it)
            if ((*it)->RttiInfo == APropInfo->TypeInfo)
                return **it;
    }
    char text[512];
    std::snprintf(text, sizeof text, "Event adapter not defined for '%s' property (%s)", APropInfo->Name,
                  typeNameOf(*APropInfo).c_str());
    throw Exception(text);
}

TQEEventAdapter& TQEEventAdapters::DefineEventAdapter(const TTypeInfo* ATypeInfo, TDispatcherClass ADispatcherClass,
                                                      TMethodCode AMethodCode, bool ACheck) {
    if (!ATypeInfo || ATypeInfo->Kind != tkMethod)
        throw Exception("Invalid procedure type information on DefineEventAdapter");
    if (!ADispatcherClass)
        throw Exception("Invalid class reference on DefineEventAdapter");
    if (!AMethodCode)
        throw Exception("Invalid method pointer on DefineEventAdapter");
    // With ACheck an existing entry is overwritten in place; without it a second entry for the
    // same type is appended.
    TQEEventAdapter* a = ACheck ? FindAdapter(ATypeInfo) : nullptr;
    if (!a)
        a = &Add();
    // Locked only now because FindAdapter and Add take the same non-recursive mutex themselves;
    // locking earlier would deadlock.
    std::lock_guard<std::mutex> g(lock_);
    a->RttiInfo = ATypeInfo;
    a->DispatcherClass = ADispatcherClass;
    a->MethodCode = AMethodCode;
    return *a;
}

void TQEEventAdapters::Remove(TQEEventAdapter* AAdapter) {
    std::lock_guard<std::mutex> g(lock_);
    std::erase_if(items_, [&](const auto& a) { return a.get() == AAdapter; });
}

std::int32_t TQEEventAdapters::Count() const {
    std::lock_guard<std::mutex> g(lock_);
    return static_cast<std::int32_t>(items_.size());
}

TQEEventAdapter& TQEEventAdapters::operator[](std::int32_t AIndex) const {
    std::lock_guard<std::mutex> g(lock_);
    // A negative index turns into a huge unsigned one, so -1 raises std::out_of_range just as an
    // index past the end does.
    return *items_.at(static_cast<std::size_t>(AIndex));
}

TQEEventAdapters& EventAdapters() {
    static TQEEventAdapters adapters;
    return adapters;
}

// --- The broker -------------------------------------------------------------------------------

TQEScripterEventBroker::~TQEScripterEventBroker() {
    // Going away: every binding comes off, whatever the handlers would say.
    OnUnsettingEvent = nullptr;
    // With the veto handler gone this removes what the chains still reach. The loop after it frees
    // dispatchers no chain leads to any more, for example after a script emptied the property
    // under euClearEvent.
    UnsetAllEvents();
    while (!dispatchers_.empty())
        free(dispatchers_.back().get());
}

TQEEventDispatcher* TQEScripterEventBroker::SetEvent(TObject* AInstance, std::string_view APropertyName,
                                                     std::u16string_view ARoutineName, TQECustomScripter* AScripter,
                                                     TQEEventPlacement APlacement) {
    if (!publishedInstance(AInstance, APropertyName))
        throw Exception("Cannot set event without an instance and a published property name");
    bool proceed = true;
    // Asked before the property is looked up; clearing proceed makes SetEvent return null and
    // leaves the property as it was.
    if (OnSettingEvent)
        OnSettingEvent(*this, AInstance, APropertyName, ARoutineName, AScripter, APlacement, proceed);
    if (!proceed)
        return nullptr;
    return BindEvent(AInstance, FindPublishedProperty(AInstance->ClassType(), APropertyName), APlacement, AScripter,
                     ARoutineName);
}

bool TQEScripterEventBroker::UnsetEvent(TObject* AInstance, std::string_view APropertyName,
                                        std::u16string_view ARoutineName, TQECustomScripter* AScripter) {
    if (!publishedInstance(AInstance, APropertyName))
        throw Exception("Cannot unset event without an instance and a published property name");
    return UnbindEvent(AInstance, FindPublishedProperty(AInstance->ClassType(), APropertyName), AScripter,
                       ARoutineName);
}

bool TQEScripterEventBroker::UnsetEvents(TObject* AInstance, std::string_view APropertyName) {
    if (!publishedInstance(AInstance, APropertyName))
        throw Exception("Cannot unset events without an instance and a published property name");
    return UnbindAllEvents(AInstance, FindPublishedProperty(AInstance->ClassType(), APropertyName));
}

void TQEScripterEventBroker::UnsetAllEvents() {
    // Runs backwards and checks the index again, since one Unset may remove a different entry than
    // the one at i, or none when it is refused.
    for (std::size_t i = dispatchers_.size(); i-- > 0;)
        if (i < dispatchers_.size())
            dispatchers_[i]->Unset();
}

void TQEScripterEventBroker::SetDispatchers(const TQEScripterEventBroker& ASource) {
    if (&ASource == this)
        return;
    struct Binding {
        TObject* Instance;
        const TPublishedProperty* PropInfo;
        TQEEventPlacement Placement;
        TQECustomScripter* Scripter;
        std::u16string RoutineName;
    };
    // Everything is copied before UnsetAllEvents, because chains can cross brokers and unbinding
    // here may rewrite the OldCall of a source dispatcher, from which the placement is read.
    std::vector<Binding> bindings;
    for (const auto& d : ASource.dispatchers_) {
        if (!d->Instance() || !d->PropInfo)
            continue;
        // The placement shows in where the old handler went.
        const bool old = d->OldCall.Assigned();
        // An empty OldCall would equal an empty AfterCall, so without this test a binding that
        // displaced nothing would be taken for epTopCall.
        const TQEEventPlacement placement = old && d->AfterCall == d->OldCall    ? epTopCall
                                            : old && d->BeforeCall == d->OldCall ? epBottomCall
                                                                                 : epReplaceCall;
        bindings.push_back({d->Instance(), d->PropInfo, placement, d->Scripter, d->RoutineName});
    }
    UnsetAllEvents();
    for (const Binding& b : bindings)
        BindEvent(b.Instance, b.PropInfo, b.Placement, b.Scripter, b.RoutineName);
}

TQEEventDispatcher* TQEScripterEventBroker::BindEvent(TObject* AInstance, const TPublishedProperty* APropInfo,
                                                      TQEEventPlacement APlacement, TQECustomScripter* AScripter,
                                                      std::u16string_view ARoutineName) {
    // Comes first so that a null property or an event type without an adapter throws before
    // anything has changed.
    TQEEventAdapter& adapter = EventAdapters().AdapterByPropInfo(APropInfo);
    if (!AInstance)
        throw Exception("Cannot set event without an instance and a published property name");
    std::unique_ptr<TQEEventDispatcher> made = adapter.DispatcherClass();
    TQEEventDispatcher* d = made.get();
    d->broker_ = this;
    d->Adapter = &adapter;
    d->SetInstance(AInstance);
    d->PropInfo = APropInfo;
    d->Scripter = AScripter;
    d->RoutineName = ARoutineName;
    const TMethod old = handlerOf(AInstance, APropInfo);
    // Kept for all placements, so that even a replaced handler can be restored. Binding d1 over
    // handler H and then d2 over d1 gives d2.OldCall = d1 and d1.OldCall = H.
    d->OldCall = old;
    if (APlacement == epTopCall)
        d->AfterCall = old;
    else if (APlacement == epBottomCall)
        d->BeforeCall = old;
    // The list owns the dispatcher before the property points to it; d stays valid because moving
    // the unique_ptr does not move the object.
    dispatchers_.push_back(std::move(made));
    setHandler(AInstance, APropInfo, TMethod{adapter.MethodCode, d});
    if (OnSetEvent)
        OnSetEvent(*d);
    return d;
}

bool TQEScripterEventBroker::UnbindEvent(TObject* AInstance, const TPublishedProperty* APropInfo,
                                         TQECustomScripter* AScripter, std::u16string_view ARoutineName) {
    if (!APropInfo)
        invalidProperty();
    TQEEventDispatcher* previous = nullptr;
    TQEEventDispatcher* match = nullptr;
    TMethod h = handlerOf(AInstance, APropInfo);
    // A chain is never longer than the dispatchers alive; the bound stops a loop.
    std::size_t steps = 0;
    while (TQEEventDispatcher* d = TQEEventDispatcher::FromHandler(h)) {
        // Dispatchers of other brokers are stepped over. A null scripter matches any scripter and
        // an empty name any routine.
        if (d->broker_ == this && (!AScripter || d->Scripter == AScripter) &&
            (ARoutineName.empty() || SameName(d->RoutineName, ARoutineName))) {
            match = d;
            break;
        }
        if (++steps > 1000000)
            break;
        previous = d;
        h = d->OldCall;
    }
    if (!match)
        return false;
    bool proceed = true;
    if (OnUnsettingEvent)
        OnUnsettingEvent(*match, proceed);
    if (!proceed)
        return false;
    // With the chain property, d2, d1, H, unbinding d2 has no previous dispatcher and writes d1
    // back into the property.
    const TMethod value = match->OldCall;
    if (previous) {
        if (previous->OldCall == previous->BeforeCall)
            previous->OldCall = previous->BeforeCall = value;
        if (previous->OldCall == previous->AfterCall)
            previous->OldCall = previous->AfterCall = value;
    } else {
        setHandler(AInstance, APropInfo, value);
    }
    free(match);
    return true;
}

bool TQEScripterEventBroker::UnbindAllEvents(TObject* AInstance, const TPublishedProperty* APropInfo) {
    bool any = false;
    // Each pass takes off the topmost binding of this broker. A refusal by OnUnsettingEvent also
    // returns false, so it ends the loop with the remaining bindings in place.
    while (UnbindEvent(AInstance, APropInfo, nullptr, u""))
        any = true;
    return any;
}

void TQEScripterEventBroker::free(TQEEventDispatcher* ADispatcher) {
    const auto it =
        std::find_if(dispatchers_.begin(), dispatchers_.end(), [&](const auto& d) { return d.get() == ADispatcher; });
    if (it == dispatchers_.end())
        return;
    // Out of the list first: the dispatcher's end may reach the broker again.
    std::unique_ptr<TQEEventDispatcher> gone = std::move(*it);
    dispatchers_.erase(it);
}

void TQEScripterEventBroker::instanceGone(TQEEventDispatcher* ADispatcher) {
    ADispatcher->instance_ = nullptr;
    free(ADispatcher);
}

Variant TQEScripterEventBroker::TranslateMethodGetter(TQECustomScripter& AScripter, TObject* AInstance,
                                                      const TPublishedProperty& AInfo) {
    const TMethod h = handlerOf(AInstance, &AInfo);
    // Only the topmost handler is looked at, and the name is given only to the scripter that bound
    // it.
    if (const TQEEventDispatcher* d = TQEEventDispatcher::FromHandler(h); d && d->Scripter == &AScripter)
        return Variant(d->RoutineName);
    char text[64];
    // Any other handler reads as its two addresses in hex, padded to four digits: data 0x1A and
    // code 0x401000 give "@001A-401000", and no handler gives "@0000-0000".
    std::snprintf(text, sizeof text, "@%.4llX-%.4llX",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(h.Data)),
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(h.Code)));
    return Variant::FromUtf8(text);
}

void TQEScripterEventBroker::TranslateMethodSetter(TQECustomScripter& AScripter, TObject* AInstance,
                                                   const Variant& AValue, const TPublishedProperty& AInfo) {
    const Variant& v = AValue.deref();
    // Script numbers are doubles, so a written 0 arrives as one; NIL (a
    // byte-sized 0) stays a routine name.
    const bool zero = (v.type() == VarType::Integer || v.type() == VarType::Double) && ToDouble(v) == 0;
    if (v.isEmpty() || v.isNull() || zero) {
        switch (AScripter.EventUnsetMode) {
            case euReplaceNil:
                // Binds an empty routine name; the displaced handler stays in OldCall, so
                // unbinding can bring it back.
                BindEvent(AInstance, &AInfo, epReplaceCall, &AScripter, u"");
                return;
            case euOriginalEvent:
                UnbindAllEvents(AInstance, &AInfo);
                return;
            case euClearEvent:
                // Writes the property directly: OnUnsettingEvent is not asked, and dispatchers
                // bound to it stay in the broker's list.
                setHandler(AInstance, &AInfo, TMethod{});
                return;
            case euPreviousEvent:
                // The empty name matches any routine, so the topmost binding of this scripter is
                // removed and what it displaced returns.
                UnbindEvent(AInstance, &AInfo, &AScripter, u"");
                return;
        }
        return;
    }
    // Whatever is not empty, null or a numeric zero is taken as a routine name, so the text "0" is
    // one too. Whether such a routine exists is not checked here.
    const std::u16string name = ToText(v);
    switch (AScripter.EventSetMode) {
        case esReplaceEvent:
            BindEvent(AInstance, &AInfo, epReplaceCall, &AScripter, name);
            return;
        case esAddEventOnTop:
            BindEvent(AInstance, &AInfo, epTopCall, &AScripter, name);
            return;
        case esAddEventOnBottom:
            BindEvent(AInstance, &AInfo, epBottomCall, &AScripter, name);
            return;
    }
}

}  // namespace screener::engine
