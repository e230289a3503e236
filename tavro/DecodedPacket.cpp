#include "tavro/DecodedPacket.h"

#include "tavro/DataArray.h"
#include "tavro/FieldValues.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace tavro {

void CopyField(char* dst, size_t capacity, const char* src) {
    if (capacity == 0)
        return;
    size_t n = src ? strnlen(src, capacity - 1) : 0;
    if (n)
        std::memcpy(dst, src, n);
    dst[n] = 0;
}

// --- CFieldValue ----------------------------------------------------------

void CFieldValue::Free() {
    if (type == fvText) {
        std::free(value.text);
        value.text = nullptr;
    }
}

void CFieldValue::Copy(const CFieldValue& source) {
    if (this == &source)
        return;
    Free();
    id = source.id;
    type = source.type;
    value.i64 = 0;
    if (type == fvText)
        value.text = DupCString(source.value.text);
    else if (type >= 1 && type <= 3)
        value.i64 = source.value.i64;
}

int CFieldValue::Compare(const CFieldValue& other, uint16_t t) const {
    auto cmp = [](auto a, auto b) { return a < b ? -1 : (b < a ? 1 : 0); };
    switch (t) {
        case fvInt32:
            return cmp(value.i32, other.value.i32);
        case fvDouble:
            return cmp(value.d, other.value.d);
        case fvInt64:
        case fvKey:
            return cmp(value.i64, other.value.i64);
        case fvText: {
            const char* a = value.text ? value.text : "";
            const char* b = other.value.text ? other.value.text : "";
            int c = std::strcmp(a, b);
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
        default:
            return 0;
    }
}

void FreeFieldValues(CFieldValue* values, int32_t n) {
    if (!values)
        return;
    for (int32_t i = 0; i < n; ++i)
        values[i].Free();
    std::free(values);
}

namespace {

CFieldValue* NewFieldValues(int32_t n) {
    auto* v = static_cast<CFieldValue*>(std::malloc(sizeof(CFieldValue) * static_cast<size_t>(n)));
    if (v)
        for (int32_t i = 0; i < n; ++i)
            new (&v[i]) CFieldValue();
    return v;
}

}  // namespace

// --- CValueList -----------------------------------------------------------

bool CValueList::Allocate(int32_t n) {
    Free();
    if (n > kMaxListValues)
        return false;
    if (n < 1)
        return true;
    values = NewFieldValues(n);
    if (!values)
        return false;
    count = n;
    return true;
}

bool CValueList::AppendFields(const int32_t* ids, const int32_t* types, int32_t n) {
    if (n < 1 || count + static_cast<int64_t>(n) > kMaxListValues + 3)
        return false;
    CFieldValue* fresh = NewFieldValues(count + n);
    if (!fresh)
        return false;
    // The existing values move as they are: their texts change owner.
    if (count)
        std::memcpy(static_cast<void*>(fresh), values, sizeof(CFieldValue) * static_cast<size_t>(count));
    for (int32_t i = 0; i < n; ++i) {
        fresh[count + i].id = static_cast<uint16_t>(ids[i]);
        fresh[count + i].type = static_cast<uint16_t>(types[i]);
    }
    std::free(values);
    values = fresh;
    count += n;
    return true;
}

void CValueList::Free() {
    FreeFieldValues(values, count);
    values = nullptr;
    count = 0;
}

void CValueList::SetCode(const char* c) { CopyField(code, sizeof code, c); }

// --- CDataTable -----------------------------------------------------------

void CDataTable::SetHeader(const char* c, int32_t k, int32_t p, int32_t s, int32_t e, int32_t p4, int32_t p3) {
    CopyField(code, sizeof code, c);
    kind = k;
    period = p;
    start = s;
    end = e;
    param4 = p4;
    param3 = p3;
}

void CDataTable::Free() {
    if (columns) {
        for (int32_t f = 0; f < fieldCount; ++f) {
            if (!columns[f])
                continue;
            if (fieldTypes && fieldTypes[f] == fvText)
                for (int32_t r = 0; r < rowCount; ++r)
                    std::free(columns[f][r].text);
            std::free(columns[f]);
        }
    }
    std::free(columns);
    std::free(fieldIds);
    std::free(fieldTypes);
    columns = nullptr;
    fieldIds = nullptr;
    fieldTypes = nullptr;
    fieldCount = 0;
    rowCount = 0;
    FreeFieldValues(extraValues, extraCount);
    extraValues = nullptr;
    extraCount = 0;
}

bool CDataTable::Allocate(int32_t fields, int32_t rows) {
    if (fields > kMaxTableFields || rows > kMaxTableRows)
        return false;
    // The old columns go first (extra values stay).
    int32_t keepExtra = extraCount;
    CFieldValue* extra = extraValues;
    extraValues = nullptr;
    extraCount = 0;
    Free();
    extraValues = extra;
    extraCount = keepExtra;
    if (fields < 0)
        fields = 0;
    if (rows < 0)
        rows = 0;
    if (fields == 0) {
        rowCount = rows;
        return true;
    }
    fieldIds = static_cast<uint16_t*>(std::calloc(static_cast<size_t>(fields), sizeof(uint16_t)));
    fieldTypes = static_cast<uint16_t*>(std::calloc(static_cast<size_t>(fields), sizeof(uint16_t)));
    columns = static_cast<TableCell**>(std::calloc(static_cast<size_t>(fields), sizeof(TableCell*)));
    if (!fieldIds || !fieldTypes || !columns) {
        std::free(fieldIds);
        std::free(fieldTypes);
        std::free(columns);
        fieldIds = nullptr;
        fieldTypes = nullptr;
        columns = nullptr;
        return false;
    }
    fieldCount = fields;
    rowCount = rows;
    for (int32_t f = 0; f < fields; ++f) {
        columns[f] = static_cast<TableCell*>(std::calloc(rows > 0 ? static_cast<size_t>(rows) : 1, sizeof(TableCell)));
        if (!columns[f])
            return false;
    }
    return true;
}

bool CDataTable::AddColumns(int32_t n, const int32_t* ids, const int32_t* types) {
    if (n <= 0)
        return true;
    CDataTable wider;
    if (!wider.Allocate(fieldCount + n, rowCount))
        return false;
    for (int32_t f = 0; f < fieldCount; ++f) {
        wider.fieldIds[f] = fieldIds[f];
        wider.fieldTypes[f] = fieldTypes[f];
        std::swap(wider.columns[f], columns[f]);
    }
    for (int32_t i = 0; i < n; ++i) {
        wider.fieldIds[fieldCount + i] = static_cast<uint16_t>(ids[i]);
        wider.fieldTypes[fieldCount + i] = static_cast<uint16_t>(types[i]);
    }
    std::swap(columns, wider.columns);
    std::swap(fieldIds, wider.fieldIds);
    std::swap(fieldTypes, wider.fieldTypes);
    std::swap(fieldCount, wider.fieldCount);
    // `wider` now holds the old arrays, whose columns were swapped out:
    // it frees the id, type and column arrays and the empty column slots.
    return true;
}

void CDataTable::GetKeyRange(int64_t& first, int64_t& last) const {
    first = 0;
    last = 0;
    if (rowCount <= 0 || !columns)
        return;
    first = RowKey(0);
    last = RowKey(rowCount - 1);
}

int64_t CDataTable::RowKey(int32_t row) const {
    int32_t f1 = -1, f2 = -1, f99 = -1, fKey = -1;
    for (int32_t f = 0; f < fieldCount; ++f) {
        switch (fieldIds[f]) {
            case 1:
                f1 = f;
                break;
            case 2:
                f2 = f;
                break;
            case 99:
                f99 = f;
                break;
            case 154:
            case 331:
            case 342:
                fKey = f;
                break;
            default:
                break;
        }
    }
    const int32_t whole = fKey >= 0 ? fKey : f99;
    if (whole >= 0)
        return columns[whole][row].i64;
    auto low32 = [](int64_t v) { return static_cast<uint64_t>(static_cast<uint32_t>(v)); };
    const uint64_t date = f1 >= 0 ? low32(columns[f1][row].i64) : 0;
    const uint64_t time = f2 >= 0 ? low32(columns[f2][row].i64) : 0;
    return static_cast<int64_t>(date << 32 | time);
}

bool CDataTable::AppendExtraValue(const CFieldValue& v) {
    auto* fresh = static_cast<CFieldValue*>(
        std::realloc(static_cast<void*>(extraValues), sizeof(CFieldValue) * static_cast<size_t>(extraCount + 1)));
    if (!fresh)
        return false;
    extraValues = fresh;
    new (&extraValues[extraCount]) CFieldValue();
    extraValues[extraCount].Copy(v);
    ++extraCount;
    return true;
}

int32_t CDataTable::FindColumn(uint16_t id) const {
    for (int32_t f = 0; f < fieldCount; ++f)
        if (fieldIds[f] == id)
            return f;
    return -1;
}

// --- Level-2 order queues and signals ---------------------------------------

void CL2PriceLevel::Init() {
    Free();
    orderCoding = 0;
    price = 0;
    levelValue = 0;
    orderCount = 0;
}

void CL2PriceLevel::Free() {
    std::free(orders);
    orders = nullptr;
}

void CL2OrderQueue::Free() {
    for (auto& l : levels)
        l.Free();
}

void SignalRecord::Free() {
    std::free(values);
    values = nullptr;
    fieldCount = 0;
}

// --- CDecodedPacket -------------------------------------------------------

namespace {

template <class Node>
void appendNode(NodeList<Node>& list, Node* node) {
    if (!node)
        return;
    node->next = nullptr;
    if (list.last)
        list.last->next = node;
    else
        list.first = node;
    list.last = node;
    ++list.count;
}

template <class Node>
Node* addNodes(NodeList<Node>& list, int32_t n) {
    Node* firstMade = nullptr;
    for (int32_t i = 0; i < n; ++i) {
        Node* node = new (std::nothrow) Node();
        if (!node)
            break;
        appendNode(list, node);
        if (!firstMade)
            firstMade = node;
    }
    return firstMade;
}

template <class Node>
void clearNodes(NodeList<Node>& list) {
    Node* n = list.first;
    while (n) {
        Node* next = n->next;
        delete n;
        n = next;
    }
    list = NodeList<Node>{};
}

template <class Node>
void moveNodes(NodeList<Node>& into, NodeList<Node>& from) {
    if (!from.first)
        return;
    if (into.last)
        into.last->next = from.first;
    else
        into.first = from.first;
    into.last = from.last;
    into.count += from.count;
    from = NodeList<Node>{};
}

}  // namespace

void CDecodedPacket::AppendValueList(CValueList* node) { appendNode(valueLists, node); }
void CDecodedPacket::AppendTable(CDataTable* node) { appendNode(tables, node); }
void CDecodedPacket::AppendL2OrderQueue(CL2OrderQueue* node) { appendNode(queues, node); }
void CDecodedPacket::AppendSignalRecord(SignalRecord* node) { appendNode(signals, node); }
CValueList* CDecodedPacket::AddValueLists(int32_t n) { return addNodes(valueLists, n); }
CDataTable* CDecodedPacket::AddTables(int32_t n) { return addNodes(tables, n); }
CL2OrderQueue* CDecodedPacket::AddL2OrderQueues(int32_t n) { return addNodes(queues, n); }
SignalRecord* CDecodedPacket::AddSignalRecords(int32_t n) { return addNodes(signals, n); }

void CDecodedPacket::Merge(CDecodedPacket* other) {
    if (!other || other == this)
        return;
    moveNodes(valueLists, other->valueLists);
    moveNodes(tables, other->tables);
    moveNodes(queues, other->queues);
    moveNodes(signals, other->signals);
    delete other;
}

void CDecodedPacket::Clear() {
    clearNodes(valueLists);
    clearNodes(tables);
    clearNodes(queues);
    clearNodes(signals);
}

// --- CSymbolArray ---------------------------------------------------------

bool SymbolRecord::SetIds(const uint16_t* src, int32_t n) {
    Free();
    if (n <= 0)
        return true;
    ids = static_cast<uint16_t*>(std::malloc(sizeof(uint16_t) * static_cast<size_t>(n)));
    if (!ids)
        return false;
    if (src)
        std::memcpy(ids, src, sizeof(uint16_t) * static_cast<size_t>(n));
    else
        std::memset(ids, 0, sizeof(uint16_t) * static_cast<size_t>(n));
    idCount = n;
    return true;
}

void SymbolRecord::Free() {
    std::free(ids);
    ids = nullptr;
    idCount = 0;
}

bool CSymbolArray::SetCount(int32_t n) {
    Clear();
    if (n < 1)
        return true;
    records = new (std::nothrow) SymbolRecord[static_cast<size_t>(n)];
    if (!records)
        return false;
    count = n;
    return true;
}

SymbolRecord* CSymbolArray::GetItem(int32_t i) { return i >= 0 && i < count ? &records[i] : nullptr; }

void CSymbolArray::Clear() {
    for (int32_t i = 0; i < count; ++i)
        records[i].Free();
    delete[] records;
    records = nullptr;
    count = 0;
}

}  // namespace tavro
