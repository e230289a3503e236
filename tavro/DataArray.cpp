/*
 * Implements resizable arrays, a column table, a matrix and a text holder on malloc, realloc and
 * free, so their memory must not be mixed with new and delete. A false from SetSize means memory
 * ran out; except for the matrix, which is cleared first, the old contents then survive. Some
 * types keep spare capacity and others are sized exactly.
 */
#include "tavro/DataArray.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace tavro {
namespace {

// The shared growth rule: capacity 8, doubled until it holds n; the
// elements from the old count to n are zeroed.
template <class T>
bool growTo(T*& items, int32_t& capacity, int32_t& count, int32_t n) {
    // A negative size changes nothing and still reports success.
    if (n == count || n < 0)
        return true;
    if (capacity < n) {
        int64_t cap = capacity == 0 ? 8 : capacity;
        while (cap < n)
            cap *= 2;
        // The result goes to a temporary so that a failed realloc leaves items valid. Elements are
        // moved as raw bytes.
        void* p = std::realloc(items, static_cast<size_t>(cap) * sizeof(T));
        if (!p)
            return false;
        items = static_cast<T*>(p);
        capacity = static_cast<int32_t>(cap);
    }
    // Shrinking keeps the memory, so stale values remain past count; going from 10 to 4 and then
    // to 6 zeroes elements 4 and 5 again.
    if (n > count)
        std::memset(items + count, 0, static_cast<size_t>(n - count) * sizeof(T));
    count = n;
    return true;
}

}  // namespace

// Forgets the pointer without freeing it, so use it only on an array that owns nothing.
void CIntArray::Init() {
    capacity = 0;
    count = 0;
    items = nullptr;
}
bool CIntArray::SetSize(int32_t n) { return growTo(items, capacity, count, n); }
// Leaves capacity and count at their old values; call Clear or Init before the next SetSize, which
// trusts capacity.
void CIntArray::FreeItems() {
    std::free(items);
    items = nullptr;
}
void CIntArray::Clear() {
    FreeItems();
    capacity = 0;
    count = 0;
}

void CDoubleArray::Init() {
    capacity = 0;
    count = 0;
    items = nullptr;
}
bool CDoubleArray::SetSize(int32_t n) { return growTo(items, capacity, count, n); }
void CDoubleArray::FreeItems() {
    std::free(items);
    items = nullptr;
}
void CDoubleArray::Clear() {
    FreeItems();
    capacity = 0;
    count = 0;
}

bool CDataBuffer::SetSize(int32_t n) { return growTo(data, capacity, count, n); }
void CDataBuffer::Clear() {
    std::free(data);
    data = nullptr;
    capacity = 0;
    count = 0;
}

// The object itself must come from new; its items are released first.
void DeleteIntArray(CIntArray* a) {
    if (!a)
        return;
    a->Clear();
    delete a;
}

// Unlike CIntArray::Init this frees the columns, so they must already be null or valid pointers.
void CBarArray::Init() { Clear(); }

bool CBarArray::SetSize(int32_t n) {
    if (n == rowCount || n < 0)
        return true;
    if (capacity < n) {
        int64_t cap = capacity == 0 ? 8 : capacity;
        while (cap < n)
            cap *= 2;
        // Reallocate all columns or none, so the columns keep one capacity.
        int64_t* fresh[kColumns] = {};
        for (int c = 0; c < kColumns; ++c) {
            fresh[c] = static_cast<int64_t*>(std::malloc(static_cast<size_t>(cap) * sizeof(int64_t)));
            if (!fresh[c]) {
                // Gives back the new blocks obtained so far; the old columns have not been touched
                // yet.
                for (int k = 0; k < c; ++k)
                    std::free(fresh[k]);
                return false;
            }
            if (columns[c])
                std::memcpy(fresh[c], columns[c], static_cast<size_t>(rowCount) * sizeof(int64_t));
        }
        // Nothing can fail from here on, so all columns switch together.
        for (int c = 0; c < kColumns; ++c) {
            std::free(columns[c]);
            columns[c] = fresh[c];
        }
        capacity = static_cast<int32_t>(cap);
    }
    if (n > rowCount)
        for (int c = 0; c < kColumns; ++c)
            std::memset(columns[c] + rowCount, 0, static_cast<size_t>(n - rowCount) * sizeof(int64_t));
    rowCount = n;
    return true;
}

void CBarArray::Clear() {
    for (auto& c : columns) {
        std::free(c);
        c = nullptr;
    }
    capacity = 0;
    std::memset(owner, 0, sizeof owner);
    rowCount = 0;
}

// Sized exactly, with a realloc on each positive call. Zero or a negative size frees the memory.
bool CIntBuffer::SetSize(int32_t n) {
    if (n <= 0) {
        Free();
        return true;
    }
    void* p = std::realloc(items, static_cast<size_t>(n) * sizeof(int32_t));
    if (!p)
        return false;
    items = static_cast<int32_t*>(p);
    if (n > count)
        std::memset(items + count, 0, static_cast<size_t>(n - count) * sizeof(int32_t));
    count = n;
    return true;
}

void CIntBuffer::Free() {
    std::free(items);
    items = nullptr;
    count = 0;
}

void ExactPairArray::Init() {
    items = nullptr;
    count = 0;
}

bool ExactPairArray::SetSize(int32_t n) {
    if (n <= 0) {
        Free();
        return true;
    }
    void* p = std::realloc(items, static_cast<size_t>(n) * sizeof(int64_t));
    if (!p)
        return false;
    items = static_cast<int64_t*>(p);
    // Added elements are not zeroed here; the caller has to fill them.
    count = n;
    return true;
}

void ExactPairArray::Free() {
    std::free(items);
    items = nullptr;
    count = 0;
}

void CPairList::Init() {
    items = nullptr;
    count = 0;
}
void CPairList::Free() {
    std::free(items);
    items = nullptr;
    count = 0;
}

void CDoubleMatrix::Init() {
    rowCount = 0;
    rows = nullptr;
}

bool CDoubleMatrix::SetSize(int32_t n, int32_t length) {
    Clear();
    if (n < 1)
        return true;
    // Zeroed memory is a valid empty CDoubleArray, which SetSize can grow directly.
    rows = static_cast<CDoubleArray*>(std::calloc(static_cast<size_t>(n), sizeof(CDoubleArray)));
    if (!rows)
        return false;
    // Set before the rows are sized, so that Clear also releases a matrix whose SetSize failed
    // halfway.
    rowCount = n;
    for (int32_t i = 0; i < n; ++i)
        if (!rows[i].SetSize(length))
            return false;
    return true;
}

void CDoubleMatrix::Clear() {
    for (int32_t i = 0; i < rowCount; ++i)
        rows[i].Clear();
    std::free(rows);
    rows = nullptr;
    rowCount = 0;
}

// The old text is freed before the copy, so s must not point into it.
void CTextBuffer::Assign(const char* s) {
    Free();
    DupCString(s, &text);
}

void CTextBuffer::Free() {
    std::free(text);
    text = nullptr;
}

// The returned pointer and *destination are the same block, to be freed once. A previous
// *destination is overwritten without being freed, and null results from null text or lack of
// memory.
char* DupCString(const char* text, char** destination) {
    char* copy = nullptr;
    if (text) {
        size_t n = std::strlen(text) + 1;
        copy = static_cast<char*>(std::malloc(n));
        if (copy)
            std::memcpy(copy, text, n);
    }
    if (destination)
        *destination = copy;
    return copy;
}

// Copies the bit pattern, not the value: 1.0 gives 0x3FF0000000000000.
int64_t Int64FromDouble(double x) {
    int64_t v;
    std::memcpy(&v, &x, sizeof v);
    return v;
}

double AbsValue(double x) { return std::fabs(x); }
double PowInt(double x, int32_t n) { return std::pow(x, n); }

}  // namespace tavro
