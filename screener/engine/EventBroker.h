#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "screener/engine/NativeClass.h"
#include "screener/engine/Variant.h"

// Binding script routines to event properties of host objects. The broker
// (one per scripter) puts a dispatcher into the event property; the
// dispatcher remembers the handler it replaced, so bindings stack above or
// below the host's own handler and come off again. What an event property
// is set to (the entry code that calls the routine) comes from an event
// adapter of the process-wide list, one per event type; a type without one
// cannot be bound. The broker belongs to its scripter's thread.
namespace screener::engine {

class TQECustomScripter;
class TQEVirtualMachine;
class TQEScripterEventBroker;
class TQEEventDispatcher;
class TQEEventAdapter;

enum TQEEventPlacement : std::uint8_t { epReplaceCall, epTopCall, epBottomCall };

using TDispatcherClass = std::unique_ptr<TQEEventDispatcher> (*)();

// Tells its dispatcher when the bound instance (a component) goes.
class TQEDispatcherRemoveNotificator : public TComponent {
public:
    explicit TQEDispatcherRemoveNotificator(TQEEventDispatcher& ADispatcher) : dispatcher_(&ADispatcher) {}
    void Notification(TComponent* AComponent, TOperation AOperation) override;

private:
    TQEEventDispatcher* dispatcher_;
};

class TQEEventDispatcher : public TObject {
public:
    TQEEventDispatcher();
    ~TQEEventDispatcher() override;
    TQEEventDispatcher(const TQEEventDispatcher&) = delete;
    TQEEventDispatcher& operator=(const TQEEventDispatcher&) = delete;

    // The dispatcher a handler runs for; none when its object is no live dispatcher.
    static TQEEventDispatcher* FromHandler(const TMethod& AHandler);

    TMethod BeforeCall;  // called before the routine (epBottomCall: the old handler)
    TMethod AfterCall;   // called after it (epTopCall: the old handler)
    TMethod OldCall;     // the handler the property held when bound
    TQECustomScripter* Scripter = nullptr;
    std::u16string RoutineName;
    TQEEventAdapter* Adapter = nullptr;
    const TPublishedProperty* PropInfo = nullptr;
    TObject* Instance() const { return instance_; }
    void SetInstance(TObject* AInstance);
    TQEScripterEventBroker* EventBroker() const { return broker_; }
    // Unbinds itself through its broker (which frees it).
    void Unset();

private:
    friend class TQEScripterEventBroker;
    friend class TQEDispatcherRemoveNotificator;
    TObject* instance_ = nullptr;
    TQEScripterEventBroker* broker_ = nullptr;
    std::unique_ptr<TQEDispatcherRemoveNotificator> notificator_;
};

class TQEEventAdapter {
public:
    const TTypeInfo* RttiInfo = nullptr;
    TMethodCode MethodCode = nullptr;
    TDispatcherClass DispatcherClass = nullptr;
    void Assign(const TQEEventAdapter& ASource);
};

// The process-wide adapter list: filled at start-up (by hosts that want
// script event handlers), read afterwards.
class TQEEventAdapters {
public:
    TQEEventAdapter& Add();
    TQEEventAdapter* FindAdapter(const TTypeInfo* ATypeInfo) const;
    // The newest adapter of the property's event type; raises when the
    // property is missing or no adapter serves it.
    TQEEventAdapter& AdapterByPropInfo(const TPublishedProperty* APropInfo) const;
    // With ACheck an adapter of the same type is reused.
    TQEEventAdapter& DefineEventAdapter(const TTypeInfo* ATypeInfo, TDispatcherClass ADispatcherClass,
                                        TMethodCode AMethodCode, bool ACheck);
    // Withdraws an adapter (tests and hosts that go before the process).
    void Remove(TQEEventAdapter* AAdapter);
    std::int32_t Count() const;
    TQEEventAdapter& operator[](std::int32_t AIndex) const;

private:
    mutable std::mutex lock_;
    std::vector<std::unique_ptr<TQEEventAdapter>> items_;
};
TQEEventAdapters& EventAdapters();

class TQEScripterEventBroker {
public:
    explicit TQEScripterEventBroker(TQECustomScripter* AOwner = nullptr) : owner_(AOwner) {}
    ~TQEScripterEventBroker();
    TQEScripterEventBroker(const TQEScripterEventBroker&) = delete;
    TQEScripterEventBroker& operator=(const TQEScripterEventBroker&) = delete;

    // The published event property is looked up by name (any letter case).
    TQEEventDispatcher* SetEvent(TObject* AInstance, std::string_view APropertyName, std::u16string_view ARoutineName,
                                 TQECustomScripter* AScripter, TQEEventPlacement APlacement);
    bool UnsetEvent(TObject* AInstance, std::string_view APropertyName, std::u16string_view ARoutineName,
                    TQECustomScripter* AScripter);
    bool UnsetEvents(TObject* AInstance, std::string_view APropertyName);
    void UnsetAllEvents();

    TQEEventDispatcher* BindEvent(TObject* AInstance, const TPublishedProperty* APropInfo, TQEEventPlacement APlacement,
                                  TQECustomScripter* AScripter, std::u16string_view ARoutineName);
    // The first binding in the chain of this broker, of AScripter (any when
    // none) and ARoutineName (any when empty).
    bool UnbindEvent(TObject* AInstance, const TPublishedProperty* APropInfo, TQECustomScripter* AScripter,
                     std::u16string_view ARoutineName);
    bool UnbindAllEvents(TObject* AInstance, const TPublishedProperty* APropInfo);

    const std::vector<std::unique_ptr<TQEEventDispatcher>>& Dispatchers() const { return dispatchers_; }
    // Writing the published list: this broker's bindings end, then each
    // binding of ASource (whose instance still lives) is made again here,
    // with the same instance, property, scripter, routine and placement.
    void SetDispatchers(const TQEScripterEventBroker& ASource);

    // Kept for the adapters' entry code; the engine itself never calls it.
    std::function<void(TQEEventDispatcher&, bool& AExecute)> OnExecuteEvent;
    std::function<void(TQEScripterEventBroker&, TObject*, std::string_view, std::u16string_view, TQECustomScripter*,
                       TQEEventPlacement, bool& AProceed)>
        OnSettingEvent;
    std::function<void(TQEEventDispatcher&)> OnSetEvent;
    std::function<void(TQEEventDispatcher&, bool& AProceed)> OnUnsettingEvent;

    // Reads and writes of event properties from scripts of AScripter.
    Variant TranslateMethodGetter(TQECustomScripter& AScripter, TObject* AInstance, const TPublishedProperty& AInfo);
    void TranslateMethodSetter(TQECustomScripter& AScripter, TObject* AInstance, const Variant& AValue,
                               const TPublishedProperty& AInfo);

private:
    friend class TQEDispatcherRemoveNotificator;
    void free(TQEEventDispatcher* ADispatcher);
    // The bound instance is going: the binding ends without touching it.
    void instanceGone(TQEEventDispatcher* ADispatcher);

    TQECustomScripter* owner_;
    std::vector<std::unique_ptr<TQEEventDispatcher>> dispatchers_;
};

// A published property of the class or its ancestors by name (any letter case).
const TPublishedProperty* FindPublishedProperty(const TNativeClass& AClass, std::string_view AName);

}  // namespace screener::engine
