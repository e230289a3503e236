#pragma once

// Qt calls event handlers, slots and timer callbacks from its event loop,
// which must never see an exception: each such handler runs its body through
// Guarded, and what the body throws goes to the application's exception
// handler (ZrModuleApplication::HandleException). The handler returns
// normally and the widget lives on.

#include <exception>
#include <utility>

namespace core {

// Hands a caught exception to the application's exception handler; one that
// is no std::exception arrives as an Exception saying so. Never throws.
void HandleBoundaryException(void* Sender, std::exception_ptr E) noexcept;

// Runs `body`; true when it returned, false when it threw (the exception has
// then been handed on).
template <class F>
bool Guarded(void* Sender, F&& body) noexcept {
    try {
        std::forward<F>(body)();
        return true;
    } catch (...) {
        HandleBoundaryException(Sender, std::current_exception());
        return false;
    }
}

}  // namespace core
