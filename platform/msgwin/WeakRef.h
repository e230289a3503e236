#pragma once

#include <atomic>
#include <memory>

namespace platform {

template <class T>
class WeakFactory;

// A weak handle of a receiver that lives on one thread. get() is null once
// the receiver is gone; the pointer may be used only on the receiver's own
// thread (where it is invalidated), which is where messages addressed through
// the handle run.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    T* get() const { return cell_ ? cell_->load(std::memory_order_acquire) : nullptr; }
    explicit operator bool() const { return get() != nullptr; }

private:
    friend class WeakFactory<T>;
    explicit WeakRef(std::shared_ptr<std::atomic<T*>> cell) : cell_(std::move(cell)) {}
    std::shared_ptr<std::atomic<T*>> cell_;
};

// Hands out weak handles of its owner. Make it the owner's last member (so it
// is destroyed first), or call invalidate() first thing in the destructor,
// before workers are stopped.
template <class T>
class WeakFactory {
public:
    explicit WeakFactory(T* owner) : cell_(std::make_shared<std::atomic<T*>>(owner)) {}
    ~WeakFactory() { invalidate(); }
    WeakFactory(const WeakFactory&) = delete;
    WeakFactory& operator=(const WeakFactory&) = delete;

    WeakRef<T> ref() const { return WeakRef<T>(cell_); }
    void invalidate() { cell_->store(nullptr, std::memory_order_release); }

private:
    std::shared_ptr<std::atomic<T*>> cell_;
};

}  // namespace platform
