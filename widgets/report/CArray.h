#pragma once

// CArray<T>: the growable record array of the report grid and the chart
// lines. Elements are stored contiguously by value; when an append passes
// the capacity, the capacity becomes twice the new count, so every address
// handed out is valid only until the next append (or insert, delete, sort).
// In pool mode the capacity only grows: emptying keeps the memory.
// Access is checked: GetItemPtr answers null and GetAt throws outside
// 0 .. Count - 1. The elements' memory comes from `Alloc` (a grid's rows
// take their cells from the grid's pool).

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/contracts/ZrExceptions.h"

namespace widgets {

template <class T, class Alloc = std::allocator<T>>
class CArray {
public:
    using allocator_type = Alloc;

    explicit CArray(bool usePool = false) : FUsePool(usePool) {}
    explicit CArray(const Alloc& alloc, bool usePool = false) : FUsePool(usePool), items_(alloc) {}

    int Count() const { return static_cast<int>(items_.size()); }
    // Capacity in elements and in bytes.
    int Length() const { return static_cast<int>(items_.capacity()); }
    int MemLength() const { return Length() * static_cast<int>(sizeof(T)); }
    bool UsePool() const { return FUsePool; }

    // Appends a copy; the capacity doubles past the new count when full.
    void Add(const T& v) {
        grow(items_.size() + 1);
        items_.push_back(v);
    }
    void Add(T&& v) {
        grow(items_.size() + 1);
        items_.push_back(std::move(v));
    }
    // Inserts before position i (i = Count appends); false outside.
    bool Insert(int i, T v) {
        if (i < 0 || i > Count())
            return false;
        grow(items_.size() + 1);
        items_.insert(items_.begin() + i, std::move(v));
        return true;
    }
    bool Delete(int i) {
        if (!Valid(i))
            return false;
        items_.erase(items_.begin() + i);
        return true;
    }
    bool Valid(int i) const { return i >= 0 && i < Count(); }
    // Makes room for n elements in one step (no doubling): for arrays whose
    // final size is known, such as a grid row's cells.
    void Reserve(int n) {
        if (n > 0 && static_cast<std::size_t>(n) > items_.capacity())
            items_.reserve(static_cast<std::size_t>(n));
    }

    T GetAt(int i) const {
        if (!Valid(i))
            throw Exception("CArray index " + std::to_string(i) + " outside 0.." + std::to_string(Count() - 1));
        return items_[static_cast<std::size_t>(i)];
    }
    T* GetItemPtr(int i) { return Valid(i) ? &items_[static_cast<std::size_t>(i)] : nullptr; }
    const T* GetItemPtr(int i) const { return Valid(i) ? &items_[static_cast<std::size_t>(i)] : nullptr; }
    bool SetItem(int i, T v) {
        if (!Valid(i))
            return false;
        items_[static_cast<std::size_t>(i)] = std::move(v);
        return true;
    }
    // The number of entries the array holds: in pool mode it only grows
    // (new entries zeroed), otherwise it becomes n.
    void SetLength(int n) {
        if (n < 0)
            n = 0;
        if (FUsePool && n <= Count())
            return;
        grow(static_cast<std::size_t>(n));
        items_.resize(static_cast<std::size_t>(n));
    }
    // Shrinks to n elements (n below 0 empties); the memory stays. A larger
    // n is refused.
    void SetCount(int n) {
        if (n < 0)
            n = 0;
        if (n < Count())
            items_.erase(items_.begin() + n, items_.end());
    }
    // Releases the elements and, unless pooled, the memory.
    void Free() {
        items_.clear();
        if (!FUsePool)
            std::vector<T, Alloc>(items_.get_allocator()).swap(items_);
    }

    T* begin() { return items_.data(); }
    T* end() { return items_.data() + items_.size(); }
    const T* begin() const { return items_.data(); }
    const T* end() const { return items_.data() + items_.size(); }
    T& operator[](int i) { return items_.at(static_cast<std::size_t>(i)); }
    const T& operator[](int i) const { return items_.at(static_cast<std::size_t>(i)); }

private:
    void grow(std::size_t need) {
        if (need > items_.capacity())
            items_.reserve(need * 2);
    }

    bool FUsePool = false;
    std::vector<T, Alloc> items_;
};

}  // namespace widgets
