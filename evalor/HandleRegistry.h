#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace evalor {

class Expression;

// The library's live handles. A handle is an opaque number, never a pointer
// and never reused, so 0, a made-up value or a freed handle is recognised
// as unknown instead of being dereferenced. Thread-safe; what a handle
// refers to is not (one thread at a time per handle).
class HandleRegistry {
public:
    HandleRegistry();
    ~HandleRegistry();

    intptr_t create();
    void free(intptr_t handle);
    // nullptr for an unknown handle. The reference keeps the object alive
    // even when another thread frees the handle meanwhile.
    std::shared_ptr<Expression> find(intptr_t handle) const;

private:
    mutable std::mutex mutex_;
    intptr_t last_ = 0;
    std::unordered_map<intptr_t, std::shared_ptr<Expression>> live_;
};

}  // namespace evalor
