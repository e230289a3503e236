/*
 * Hides a callable's type behind a heap-allocated Impl owned through a unique_ptr to Base, so
 * moving the wrapper hands over one pointer and copying is impossible. An invocation goes through
 * one virtual call to the stored object.
 */
#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace platform {

// A move-only std::function: it can hold callables that own what they
// capture (a std::unique_ptr, a promise), so results travel owned.
template <class Signature>
class UniqueFunction;

template <class R, class... Args>
class UniqueFunction<R(Args...)> {
public:
    UniqueFunction() = default;
    UniqueFunction(std::nullptr_t) {}
    // The constraint turns away UniqueFunction itself, so moving one takes over its pointer
    // instead of wrapping a wrapper in a second Impl.
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, UniqueFunction> && std::is_invocable_r_v<R, D&, Args...>>>
    UniqueFunction(F&& f) : impl_(std::make_unique<Impl<D>>(std::forward<F>(f))) {}

    UniqueFunction(UniqueFunction&&) noexcept = default;
    UniqueFunction& operator=(UniqueFunction&&) noexcept = default;

    explicit operator bool() const { return impl_ != nullptr; }
    // An empty object has no impl_ to call, so test it with operator bool first.
    R operator()(Args... args) { return impl_->call(std::forward<Args>(args)...); }

private:
    struct Base {
        virtual ~Base() = default;
        virtual R call(Args&&... args) = 0;
    };
    template <class F>
    struct Impl final : Base {
        template <class G>
        explicit Impl(G&& g) : f(std::forward<G>(g)) {}
        R call(Args&&... args) override { return std::invoke(f, std::forward<Args>(args)...); }
        F f;
    };
    std::unique_ptr<Base> impl_;
};

}  // namespace platform
