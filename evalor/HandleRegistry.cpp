/*
 * Gives out numbers for shared expressions and looks them up again, with one mutex guarding the
 * counter and the map.
 */
#include "evalor/HandleRegistry.h"

#include "evalor/Expression.h"

namespace evalor {

HandleRegistry::HandleRegistry() = default;
HandleRegistry::~HandleRegistry() = default;

intptr_t HandleRegistry::create() {
    auto expression = std::make_shared<Expression>();
    std::lock_guard lock(mutex_);
    // Counts up from 0 before use, so the first handle is 1.
    const intptr_t handle = ++last_;
    live_.emplace(handle, std::move(expression));
    return handle;
}

void HandleRegistry::free(intptr_t handle) {
    // Must stay declared before the lock: locals die in reverse order, so the mutex is released
    // first.
    std::shared_ptr<Expression> gone;  // destroyed outside the lock
    std::lock_guard lock(mutex_);
    if (auto it = live_.find(handle); it != live_.end()) {
        gone = std::move(it->second);
        live_.erase(it);
    }
}

std::shared_ptr<Expression> HandleRegistry::find(intptr_t handle) const {
    std::lock_guard lock(mutex_);
    auto it = live_.find(handle);
    return it == live_.end() ? nullptr : it->second;
}

}  // namespace evalor
