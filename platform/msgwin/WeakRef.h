#pragma once

#include <atomic>
#include <cstdint>
#include <utility>

namespace platform {

template <class T>
class WeakFactory;

namespace detail {

// The cell a factory and its handles share: the receiver (null once it is
// gone) and a count of the factory and the handles. It has no virtual
// functions and is freed by whoever lets go of it last, with that code's own
// delete: a handle that a library made may outlive the library's code (an
// add-in unloaded while the host still holds the handles of its commands).
template <class T>
struct WeakCell {
    explicit WeakCell(T* AOwner) : owner(AOwner) {}
    std::atomic<T*> owner;
    std::atomic<std::uint32_t> count{1};

    static WeakCell* acquire(WeakCell* ACell) {
        if (ACell)
            ACell->count.fetch_add(1, std::memory_order_relaxed);
        return ACell;
    }
    static void release(WeakCell* ACell) {
        if (ACell && ACell->count.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete ACell;
    }
};

}  // namespace detail

// A weak handle of a receiver that lives on one thread. get() is null once
// the receiver is gone; the pointer may be used only on the receiver's own
// thread (where it is invalidated), which is where messages addressed through
// the handle run. Copies may travel to and be dropped on any thread.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(const WeakRef& AOther) : cell_(detail::WeakCell<T>::acquire(AOther.cell_)) {}
    WeakRef(WeakRef&& AOther) noexcept : cell_(std::exchange(AOther.cell_, nullptr)) {}
    WeakRef& operator=(const WeakRef& AOther) {
        if (this != &AOther) {
            detail::WeakCell<T>* old = cell_;
            cell_ = detail::WeakCell<T>::acquire(AOther.cell_);
            detail::WeakCell<T>::release(old);
        }
        return *this;
    }
    WeakRef& operator=(WeakRef&& AOther) noexcept {
        if (this != &AOther)
            detail::WeakCell<T>::release(std::exchange(cell_, std::exchange(AOther.cell_, nullptr)));
        return *this;
    }
    ~WeakRef() { detail::WeakCell<T>::release(cell_); }

    T* get() const { return cell_ ? cell_->owner.load(std::memory_order_acquire) : nullptr; }
    explicit operator bool() const { return get() != nullptr; }

private:
    friend class WeakFactory<T>;
    explicit WeakRef(detail::WeakCell<T>* ACell) : cell_(detail::WeakCell<T>::acquire(ACell)) {}
    detail::WeakCell<T>* cell_ = nullptr;
};

// Hands out weak handles of its owner. Make it the owner's last member (so it
// is destroyed first), or call invalidate() first thing in the destructor,
// before workers are stopped.
template <class T>
class WeakFactory {
public:
    explicit WeakFactory(T* owner) : cell_(new detail::WeakCell<T>(owner)) {}
    ~WeakFactory() {
        invalidate();
        detail::WeakCell<T>::release(cell_);
    }
    WeakFactory(const WeakFactory&) = delete;
    WeakFactory& operator=(const WeakFactory&) = delete;

    WeakRef<T> ref() const { return WeakRef<T>(cell_); }
    void invalidate() { cell_->owner.store(nullptr, std::memory_order_release); }

private:
    detail::WeakCell<T>* cell_;
};

}  // namespace platform
