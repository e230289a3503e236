#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <typeindex>

#include "core/contracts/ZrInterface.h"

// Base of singleton classes: reference counted; the repository creates any
// descendant by its default constructor.
class TZrBaseSingleton : public TZrRefCounted {
public:
    ~TZrBaseSingleton() override = default;
};

// Hands out one instance per class (descendants are separate entries). The
// repository holds a counted reference of each instance, so an instance
// lives at least as long as the repository; destroying the repository
// releases them.
class TZrSingletonRepository {
public:
    template <class T>
    T* CreateInstance() {
        std::lock_guard<std::recursive_mutex> g(FLock);
        ZrPtr<TZrBaseSingleton>& slot = FSingletons[std::type_index(typeid(T))];
        if (!slot)
            slot = ZrPtr<TZrBaseSingleton>(new T());
        return static_cast<T*>(slot.get());
    }
    std::size_t Count() const { return FSingletons.size(); }

private:
    // Recursive: a singleton's constructor may ask for another one.
    std::recursive_mutex FLock;
    std::map<std::type_index, ZrPtr<TZrBaseSingleton>> FSingletons;
};

class TZrSingletonFactory {
public:
    // The process's repository.
    static TZrSingletonRepository& Repository();
    template <class T>
    static T* CreateInstance() {
        return Repository().CreateInstance<T>();
    }
};

// One guard for the whole process: calls AInit until it returns normally
// once (an exception is swallowed and the next call tries again). Returns
// whether the guard is done.
bool InitializeOnce(const std::function<void()>& AInit);
