#pragma once

#include <cstdint>

// Growable arrays of the market-data client: they grow by doubling from 8,
// clear what they add and never shrink, so a decoder that refills them per
// message allocates in blocks, not per element.
namespace tavro {

struct CIntArray {
    int32_t capacity = 0;
    int32_t count = 0;
    int32_t* items = nullptr;

    void Init();
    // n == count or n < 0: nothing. Grows the capacity (8, then doubling)
    // and zeroes the elements added. False only when memory runs out, in
    // which case the array is unchanged.
    bool SetSize(int32_t n);
    void FreeItems();  // frees the items; capacity and count stay
    void Clear();      // frees the items; capacity and count 0
};

struct CDoubleArray {
    int32_t capacity = 0;
    int32_t count = 0;
    double* items = nullptr;

    void Init();
    bool SetSize(int32_t n);
    void FreeItems();
    void Clear();
};

struct CDataBuffer {
    int32_t capacity = 0;
    uint8_t* data = nullptr;
    int32_t count = 0;

    bool SetSize(int32_t n);
    void Clear();
};

void DeleteIntArray(CIntArray* a);  // clears and frees the header

// Bar table: nine parallel columns of 8-byte cells sharing one capacity and
// row count; the 20 owner bytes belong to the security data.
struct CBarArray {
    static constexpr int kColumns = 9;
    int32_t capacity = 0;
    uint8_t owner[20] = {};
    int32_t rowCount = 0;
    int64_t* columns[kColumns] = {};

    void Init();
    bool SetSize(int32_t n);
    void Clear();
};

// Exact-size integer array.
struct CIntBuffer {
    int32_t count = 0;
    int32_t* items = nullptr;

    bool SetSize(int32_t n);
    void Free();
};

// Exact-size array of 8-byte elements; new elements are not cleared.
struct ExactPairArray {
    int32_t count = 0;
    int64_t* items = nullptr;

    void Init();
    bool SetSize(int32_t n);
    void Free();
};

struct KindValuePair {
    int32_t kind = 0;
    int32_t value = 0;
};

struct CPairList {
    KindValuePair* items = nullptr;
    int32_t count = 0;

    void Init();
    void Free();
};

// Rows of equal length, e.g. the output lines of an indicator.
struct CDoubleMatrix {
    int32_t rowCount = 0;
    CDoubleArray* rows = nullptr;

    void Init();
    bool SetSize(int32_t rows, int32_t length);
    void Clear();
};

// Owned heap copy of a zero-terminated text.
struct CTextBuffer {
    char* text = nullptr;

    void Assign(const char* s);
    void Free();
};

// A malloc'ed copy of `text` (nullptr stays nullptr), also stored in *destination.
char* DupCString(const char* text, char** destination = nullptr);

inline int64_t Int64FromInt(int32_t v) { return v; }
inline int64_t Int64FromUInt(uint32_t v) { return static_cast<int64_t>(v); }
int64_t Int64FromDouble(double x);
inline int64_t Int64FromParts(uint32_t low, int32_t high) {
    return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32) | low);
}

double AbsValue(double x);
double PowInt(double x, int32_t n);

}  // namespace tavro
