#pragma once

#include "tavro/FieldTables.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

// Containers that decoded quote-server messages are handed on in. They are
// our own in-memory layout (native pointers), read in place by the
// interface library during the host callback; pointer-free records whose
// size is fixed are pinned below. Every node owns what hangs off it and
// frees it in its destructor.
namespace tavro {

enum FieldValueType : uint16_t {
    fvInt32a = 0,
    fvInt32 = 1,
    fvDouble = 2,
    fvInt64 = 3,
    fvText = 4,
    fvEmpty = 0xFEFE,
    fvKey = 0xFEFF,
};

// One typed cell. A text (type 4) is malloc'ed UTF-8 owned by the value.
struct CFieldValue {
    uint16_t id = 0;
    uint16_t type = fvEmpty;
    uint32_t reserved = 0;
    union {
        int32_t i32;
        double d;
        int64_t i64;
        char* text;
    } value{.i64 = 0};

    void Init() {
        id = 0;
        type = fvEmpty;
        reserved = 0;
        value.i64 = 0;
    }
    // id and the type the field-type table gives it; value zero (inline:
    // every decoded value starts here).
    void InitFromId(uint16_t fieldId) {
        Init();
        id = fieldId;
        type = GetFieldType(fieldId);
    }
    void Free();
    // Frees own text, takes id, type and (types 1..4) the value, duplicating a text.
    void Copy(const CFieldValue& source);
    // -1, 0, 1 for types 1, 2, 3, 0xFEFF, 4; 0 for any other type.
    int Compare(const CFieldValue& other, uint16_t type) const;
    bool KeyEquals(const CFieldValue& other) const { return value.i64 == other.value.i64; }
};
static_assert(sizeof(CFieldValue) == 16, "CFieldValue is a 16-byte cell");

// Frees the texts of n values and the array.
void FreeFieldValues(CFieldValue* values, int32_t n);

constexpr int32_t kMaxListValues = 1999;
constexpr int32_t kMaxTableFields = 1999;
constexpr int32_t kMaxTableRows = 102399;

struct CValueList {
    char code[30] = {};
    uint8_t flag = 0;
    uint8_t reserved = 0;
    int32_t count = 0;
    CFieldValue* values = nullptr;
    CValueList* next = nullptr;

    CValueList() = default;
    ~CValueList() { Free(); }
    CValueList(const CValueList&) = delete;
    CValueList& operator=(const CValueList&) = delete;

    // n empty values; false when n > 1999 or memory runs out; n < 1: none.
    bool Allocate(int32_t n);
    // Appends n values with these ids and types (low 16 bits of each).
    bool AppendFields(const int32_t* ids, const int32_t* types, int32_t n);
    void Free();
    void SetCode(const char* code);
};

// A column cell: 8 bytes read as the column's type says.
union TableCell {
    int64_t i64;
    double d;
    char* text;
};
static_assert(sizeof(TableCell) == 8);

// How complete a bar answer (type 21, kind 2) is, as the server states it
// in two extra values of its table (field id, unit 0, value 0 or 1): the
// newest part, when the answer runs up to the newest bar or to the end that
// was asked for (the asker holds the bars after it); the oldest part, when
// nothing older than the answer exists for the code and period. A table
// without them states nothing, and the host keeps what it knew.
inline constexpr uint16_t kHistoryStatusNewField = 121;
inline constexpr uint16_t kHistoryStatusOldField = 122;

struct CDataTable {
    char code[32] = {};
    int32_t kind = 0;
    int32_t period = 0;
    int32_t start = 0;
    int32_t end = 0;
    int32_t param4 = 0;
    int32_t param3 = 0;
    int32_t fieldCount = 0;
    uint16_t* fieldIds = nullptr;
    uint16_t* fieldTypes = nullptr;
    int32_t rowCount = 0;
    TableCell** columns = nullptr;
    int32_t extraCount = 0;
    CFieldValue* extraValues = nullptr;
    CDataTable* next = nullptr;

    CDataTable() = default;
    ~CDataTable() { Free(); }
    CDataTable(const CDataTable&) = delete;
    CDataTable& operator=(const CDataTable&) = delete;

    void SetHeader(const char* code, int32_t kind, int32_t period, int32_t start, int32_t end, int32_t param4,
                   int32_t param3);
    // Refuses fields >= 2000 or rows >= 102400; zero-filled columns.
    bool Allocate(int32_t fields, int32_t rows);
    // n more zero-filled columns; the existing data stays.
    bool AddColumns(int32_t n, const int32_t* ids, const int32_t* types);
    // First and last key of the rows (both 0 without rows).
    void GetKeyRange(int64_t& first, int64_t& last) const;
    // The key of a row: its key field (154, 331 or 342, else 99) as it
    // stands, else date (1) and time (2) as the high and low 32 bits.
    int64_t RowKey(int32_t row) const;
    // Appends one extra value (copied); false when memory runs out.
    bool AppendExtraValue(const CFieldValue& v);
    // Index of the column with this id, -1 when none.
    int32_t FindColumn(uint16_t id) const;
    // A status extra value (see kHistoryStatusNewField): 1 set, 0 clear,
    // -1 when the table has none of that id. Inline: the interface library
    // reads it beside the client library.
    int32_t StatusFlag(uint16_t id) const {
        int32_t flag = -1;
        for (int32_t k = 0; extraValues && k < extraCount; ++k) {
            const CFieldValue& v = extraValues[k];
            if (v.id == id && v.type == fvInt64)
                flag = v.value.i64 != 0 ? 1 : 0;
            else if (v.id == id && v.type == fvDouble)
                flag = v.value.d != 0 ? 1 : 0;
        }
        return flag;
    }
    void Free();
};

struct L2Order {
    int32_t kind = 0;
    int32_t second = 0;
    int32_t main = 0;
};
static_assert(sizeof(L2Order) == 12);

struct CL2PriceLevel {
    int32_t orderCoding = 0;
    int32_t reserved1 = 0;
    double price = 0;
    int32_t levelValue = 0;
    int32_t orderCount = 0;
    L2Order* orders = nullptr;

    void Init();
    void Free();
};

struct CL2OrderQueue {
    static constexpr int kLevels = 10;
    char code[32] = {};
    uint32_t stamp = 0;
    uint32_t side = 0;
    uint32_t imageStatus = 0;
    uint32_t levelCount = 0;
    CL2PriceLevel levels[kLevels];
    CL2OrderQueue* next = nullptr;

    CL2OrderQueue() = default;
    ~CL2OrderQueue() { Free(); }
    CL2OrderQueue(const CL2OrderQueue&) = delete;
    CL2OrderQueue& operator=(const CL2OrderQueue&) = delete;
    void Free();
};

struct SignalValue {
    int32_t id = 0;
    int32_t reserved = 0;
    double value = 0;
};
static_assert(sizeof(SignalValue) == 16);

// The code and comment fields count 48 and 40 bytes of code page 936 on the
// wire; they are held as UTF-8, which takes up to half as much again.
constexpr size_t Utf8FieldSize(size_t cp936Bytes) { return (cp936Bytes - 1) * 3 / 2 + 1; }

struct SignalRecord {
    uint32_t eventType = 0;
    uint32_t eventId = 0;
    uint32_t eventDate = 0;
    uint32_t eventTime = 0;
    int32_t fieldCount = 0;
    SignalValue* values = nullptr;
    char code[48] = {};
    char comment[Utf8FieldSize(40)] = {};
    SignalRecord* next = nullptr;

    SignalRecord() = default;
    ~SignalRecord() { Free(); }
    SignalRecord(const SignalRecord&) = delete;
    SignalRecord& operator=(const SignalRecord&) = delete;
    void Free();
};

template <class Node>
struct NodeList {
    int32_t count = 0;
    Node* first = nullptr;
    Node* last = nullptr;
};

struct CDecodedPacket {
    int32_t status = 0;
    NodeList<CValueList> valueLists;
    NodeList<CDataTable> tables;
    NodeList<CL2OrderQueue> queues;
    NodeList<SignalRecord> signals;
    uint8_t flag = 0;

    CDecodedPacket() = default;
    ~CDecodedPacket() { Clear(); }
    CDecodedPacket(const CDecodedPacket&) = delete;
    CDecodedPacket& operator=(const CDecodedPacket&) = delete;

    // Link a node made elsewhere at the end of its list; nullptr is ignored.
    void AppendValueList(CValueList* node);
    void AppendTable(CDataTable* node);
    void AppendL2OrderQueue(CL2OrderQueue* node);
    void AppendSignalRecord(SignalRecord* node);
    // n new empty nodes at the end; the first of them, nullptr when n <= 0.
    CValueList* AddValueLists(int32_t n);
    CDataTable* AddTables(int32_t n);
    CL2OrderQueue* AddL2OrderQueues(int32_t n);
    SignalRecord* AddSignalRecords(int32_t n);
    void SetStatus(int32_t n) { status = n; }
    // Moves other's nodes behind this packet's and deletes other.
    void Merge(CDecodedPacket* other);
    void Clear();
};

// One security with item ids.
struct SymbolRecord {
    char code[32] = {};
    uint16_t* ids = nullptr;
    int32_t idCount = 0;

    SymbolRecord() = default;
    ~SymbolRecord() { Free(); }
    SymbolRecord(const SymbolRecord&) = delete;
    SymbolRecord& operator=(const SymbolRecord&) = delete;
    SymbolRecord(SymbolRecord&& other) noexcept { *this = std::move(other); }
    SymbolRecord& operator=(SymbolRecord&& other) noexcept {
        if (this != &other) {
            Free();
            std::memcpy(code, other.code, sizeof code);
            ids = std::exchange(other.ids, nullptr);
            idCount = std::exchange(other.idCount, 0);
        }
        return *this;
    }

    // Replaces the ids by a malloc'ed copy; false when memory runs out.
    bool SetIds(const uint16_t* ids, int32_t n);
    void Free();
};

struct CSymbolArray {
    int32_t count = 0;
    SymbolRecord* records = nullptr;
    uint32_t requestId = 0;

    CSymbolArray() = default;
    ~CSymbolArray() { Clear(); }
    CSymbolArray(const CSymbolArray&) = delete;
    CSymbolArray& operator=(const CSymbolArray&) = delete;

    // Frees the old records, then makes n empty ones (none when n < 1).
    bool SetCount(int32_t n);
    SymbolRecord* GetItem(int32_t i);
    void Clear();
};

// Copies a zero-terminated text into a fixed field, cut to fit.
void CopyField(char* dst, size_t capacity, const char* src);

}  // namespace tavro
