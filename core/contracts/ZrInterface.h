#pragma once

#include <atomic>
#include <cstdint>
#include <utility>

// The common base of every framework interface and the one intrusive smart
// pointer of the whole tree.
//
// Interfaces carry no identifier: a query is a dynamic_cast, so interface
// classes are marked ZR_INTERFACE (default visibility) for their type
// information to be shared by the libraries that load each other.
// Interfaces derive virtually from IZrUnknown so that an object implementing
// several of them has one reference count.
#define ZR_INTERFACE __attribute__((visibility("default")))

class ZR_INTERFACE IZrUnknown {
public:
    virtual std::int32_t AddRef() = 0;
    virtual std::int32_t Release() = 0;

protected:
    virtual ~IZrUnknown() = default;
};

// Holds one counted reference of an interface (or of an object whose
// AddRef/Release do not count, where it only refers).
template <class T>
class ZrPtr {
public:
    ZrPtr() = default;
    ZrPtr(std::nullptr_t) {}
    // Takes a new reference.
    ZrPtr(T* p) : p_(p) {
        if (p_)
            p_->AddRef();
    }
    ZrPtr(const ZrPtr& o) : ZrPtr(o.p_) {}
    ZrPtr(ZrPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    ZrPtr(const ZrPtr<U>& o) : ZrPtr(implicitUp(o.get())) {}
    template <class U>
    ZrPtr(ZrPtr<U>&& o) noexcept : p_(o.detach()) {}
    ~ZrPtr() { reset(); }

    ZrPtr& operator=(const ZrPtr& o) {
        ZrPtr(o).swap(*this);
        return *this;
    }
    ZrPtr& operator=(ZrPtr&& o) noexcept {
        ZrPtr(std::move(o)).swap(*this);
        return *this;
    }
    ZrPtr& operator=(std::nullptr_t) {
        reset();
        return *this;
    }

    // Takes over a reference that was already added for us (out parameters
    // of exported functions hand references over this way).
    static ZrPtr adopt(T* p) {
        ZrPtr r;
        r.p_ = p;
        return r;
    }
    // Gives up the reference without releasing it.
    T* detach() { return std::exchange(p_, nullptr); }
    // Releases the held reference and returns the slot for an out parameter.
    T** put() {
        reset();
        return &p_;
    }

    void reset() {
        if (T* p = std::exchange(p_, nullptr))
            p->Release();
    }
    void swap(ZrPtr& o) noexcept { std::swap(p_, o.p_); }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    friend bool operator==(const ZrPtr& a, const ZrPtr& b) { return a.p_ == b.p_; }
    friend bool operator==(const ZrPtr& a, std::nullptr_t) { return a.p_ == nullptr; }

private:
    static T* implicitUp(T* p) { return p; }
    T* p_ = nullptr;
};

// The query of the base interface: the interface T of the object behind p,
// or null when the object does not implement it.
template <class T, class U>
ZrPtr<T> zrQuery(U* p) {
    return ZrPtr<T>(p ? dynamic_cast<T*>(static_cast<IZrUnknown*>(p)) : nullptr);
}
template <class T, class U>
ZrPtr<T> zrQuery(const ZrPtr<U>& p) {
    return zrQuery<T>(p.get());
}

// Reference-counted implementation base: freed when the last reference goes.
// Derive from it and from the interfaces the class implements.
class TZrRefCounted : public virtual IZrUnknown {
public:
    std::int32_t AddRef() override { return ++refs_; }
    std::int32_t Release() override {
        const std::int32_t n = --refs_;
        if (n == 0)
            delete this;
        return n;
    }
    std::int32_t RefCount() const { return refs_; }

protected:
    TZrRefCounted() = default;
    TZrRefCounted(const TZrRefCounted&) = delete;
    TZrRefCounted& operator=(const TZrRefCounted&) = delete;

private:
    std::atomic<std::int32_t> refs_{0};
};

// Makes a counted object and holds its first reference.
template <class T, class... A>
ZrPtr<T> zrMake(A&&... args) {
    return ZrPtr<T>(new T(std::forward<A>(args)...));
}
