#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

#include "core/contracts/ZrInterface.h"
#include "platform/msgwin/WeakRef.h"

// How a registry that calls back (data subscribers, auto events, commands,
// framework handlers) refers to its members: by a weak handle that turns null
// when the member is destroyed. A registry never keeps a raw pointer, so a
// member that is deleted without withdrawing (a page Qt closed) is skipped
// instead of called.
namespace core {

// A member of a registry that calls back. The interfaces that registries take
// (IZrSubscriber, IZrAutoEventItem) and the command base derive from it, all
// virtually, so an object that belongs to several registries has one handle.
class ZR_INTERFACE WeakTarget {
public:
    using Handle = platform::WeakRef<WeakTarget>;

    Handle WeakHandle() const { return FWeak.ref(); }

protected:
    WeakTarget() = default;
    // A copy is another member with a handle of its own.
    WeakTarget(const WeakTarget&) {}
    WeakTarget& operator=(const WeakTarget&) { return *this; }
    virtual ~WeakTarget() = default;

    // Turns every handle null now rather than at the end of destruction: a
    // member whose teardown may still let a registry call it (a page whose
    // widgets are freed after its own destructor body) calls this first.
    void WithdrawWeakHandles() { FWeak.invalidate(); }

private:
    platform::WeakFactory<WeakTarget> FWeak{this};
};

// A registry's entry for a member of type T.
template <class T>
class Weak {
    static_assert(std::is_base_of_v<WeakTarget, T>, "registry members derive from core::WeakTarget");

public:
    Weak() = default;
    explicit Weak(T* AMember) : FMember(AMember) {
        if (AMember)
            FHandle = static_cast<const WeakTarget&>(*AMember).WeakHandle();
    }

    // The member, null once it is gone. Use it only on the thread the member
    // lives on, where the registry calls it back.
    T* get() const { return FHandle ? FMember : nullptr; }
    // Whether the member is gone; any thread may ask.
    bool expired() const { return !FHandle; }
    explicit operator bool() const { return !expired(); }
    // Whether this is the entry of that (living) member.
    bool is(const T* AMember) const { return AMember && get() == AMember; }

private:
    T* FMember = nullptr;
    WeakTarget::Handle FHandle;
};

// An event handler that its owner leaves with a registry: it runs only while
// the owner lives, and calling it afterwards does nothing.
template <class Signature>
class BoundHandler;

template <class... A>
class BoundHandler<void(A...)> {
public:
    BoundHandler() = default;
    BoundHandler(std::nullptr_t) {}
    template <class F>
    BoundHandler(const WeakTarget& AOwner, F AHandler) : FOwner(AOwner.WeakHandle()), FHandler(std::move(AHandler)) {}

    // Set, and its owner still lives.
    explicit operator bool() const { return FHandler && FOwner; }
    void operator()(A... AArgs) const {
        if (!*this)
            return;
        // A handler may replace itself while it runs: call a copy.
        const std::function<void(A...)> handler = FHandler;
        handler(std::forward<A>(AArgs)...);
    }

private:
    WeakTarget::Handle FOwner;
    std::function<void(A...)> FHandler;
};

}  // namespace core
