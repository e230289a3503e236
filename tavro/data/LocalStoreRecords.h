#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Small records of the local store and its series.
namespace tavro {

// A question put to the local store: which rows of which series of a code.
struct CStoreQuery {
    std::string code;
    int32_t kind = 0;
    int32_t period = 0;
    std::vector<int32_t> itemIds;
    int64_t first = 0;  // range bounds (row keys)
    int64_t last = 0;
    int32_t number1 = 0;
    int32_t number2 = 0;

    void Init() { *this = CStoreQuery{}; }
    void Free() {
        itemIds.clear();
        itemIds.shrink_to_fit();
        code.clear();
    }
};

// The window of rows a series read covers, with its counters.
struct CSeriesBuffer {
    static constexpr int32_t kOpenEnd = 999999999;
    int32_t start = 0;
    int32_t end = kOpenEnd;
    int32_t count = 0;
    int32_t used = 0;
    std::vector<double> values;

    void Init() {
        start = 0;
        end = kOpenEnd;
        count = 0;
        used = 0;
    }
    void Reset() {
        Init();
        FreeSeriesBuffer();
    }
    void FreeSeriesBuffer() {
        values.clear();
        values.shrink_to_fit();
    }
};

// A code with the item ids asked for it.
struct CodeItemsRecord {
    std::string code;
    std::vector<int32_t> itemIds;

    void Init() {
        code.clear();
        itemIds.clear();
    }
    void Free() { Init(); }
};

}  // namespace tavro
