/*
 * Fills CDecodedPacket objects by hand, so the store tests can feed quotes, tables, order queues
 * and signals without decoding a frame. Each Add function appends one record to the packet it is
 * given, so several calls build up one message. For quotes and tables the fields are laid out
 * first, because the type of a field decides which union member takes its value.
 */
#pragma once

#include "tavro/DecodedPacket.h"
#include "tavro/FieldValues.h"

#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

// Hand-built decoded packets for the store tests.
namespace tavro::testing {

inline void SetNumber(CFieldValue& v, double x) {
    // The type must be set before the call. An integer field drops the fraction: 9.7 is stored as
    // 9.
    if (v.type == fvInt64)
        v.value.i64 = static_cast<int64_t>(x);
    else
        v.value.d = x;
}

// One value list of (field id, value) pairs.
inline void AddQuote(CDecodedPacket& p, const char* code, const std::vector<std::pair<int32_t, double>>& values) {
    auto* list = p.AddValueLists(1);
    list->SetCode(code);
    std::vector<int32_t> ids;
    for (const auto& [id, v] : values)
        ids.push_back(id);
    // This has to come before the values are written, since SetNumber reads the type of each
    // field. The ids keep the order of the pairs, so values[i] on both sides is the same field.
    SetValueListFields(*list, ids.data(), static_cast<int32_t>(ids.size()));
    for (size_t i = 0; i < values.size(); ++i)
        SetNumber(list->values[i], values[i].second);
}

// One table; each row holds a value per id.
inline void AddTable(CDecodedPacket& p, const char* code, int32_t kind, int32_t period, const std::vector<int32_t>& ids,
                     const std::vector<std::vector<double>>& rows, int32_t start = 0) {
    auto* t = p.AddTables(1);
    // The store finds a kind 2 table with period 10 under {2, 10}, but a kind 7 table under its
    // start, as in {7, 20261201}; other kinds can leave start at 0.
    t->SetHeader(code, kind, period, start, 0, 0, 0);
    SetTableColumns(*t, ids.data(), static_cast<int32_t>(ids.size()), static_cast<int32_t>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t f = 0; f < ids.size(); ++f) {
            // The rows come row by row while the table is held by column, hence the swapped
            // indexes. Each row needs at least as many values as there are ids; this is not
            // checked.
            TableCell& c = t->columns[f][r];
            if (t->fieldTypes[f] == fvInt64)
                c.i64 = static_cast<int64_t>(rows[r][f]);
            else
                c.d = rows[r][f];
        }
}

// One side of a level-2 queue: levels of (price, total, order sizes).
struct QueueLevel {
    double price;
    int32_t total;
    std::vector<int32_t> sizes;
};
inline void AddQueue(CDecodedPacket& p, const char* code, uint32_t side, const std::vector<QueueLevel>& levels) {
    auto* q = p.AddL2OrderQueues(1);
    CopyField(q->code, sizeof q->code, code);
    q->side = side;
    q->levelCount = static_cast<uint32_t>(levels.size());
    for (size_t i = 0; i < levels.size(); ++i) {
        CL2PriceLevel& l = q->levels[i];
        l.price = levels[i].price;
        l.levelValue = levels[i].total;
        l.orderCount = static_cast<int32_t>(levels[i].sizes.size());
        // The extra element keeps the request above zero bytes for a level without orders;
        // orderCount does not include it.
        l.orders = static_cast<L2Order*>(std::calloc(levels[i].sizes.size() + 1, sizeof(L2Order)));
        for (size_t k = 0; k < levels[i].sizes.size(); ++k)
            l.orders[k] = L2Order{1, 0, levels[i].sizes[k]};
    }
}

inline void AddSignal(CDecodedPacket& p, const char* code, uint32_t eventId, uint32_t time, double first) {
    auto* s = p.AddSignalRecords(1);
    CopyField(s->code, sizeof s->code, code);
    s->eventId = eventId;
    s->eventTime = time;
    s->fieldCount = 1;
    // The length must agree with fieldCount, here 1.
    s->values = static_cast<SignalValue*>(std::calloc(1, sizeof(SignalValue)));
    s->values[0].value = first;
}

// A signal history answer (kind 30): per row date, time, event id, the
// share's code and the price, the day's and the five-minute change.
struct HistorySignal {
    int32_t date, time, event;
    const char* code;
    double price, change, move;
};
inline void AddSignalHistory(CDecodedPacket& p, const char* code, const std::vector<HistorySignal>& rows) {
    const std::vector<int32_t> ids = {1, 2, 157, 130, 3, 81, 187, 387};
    auto* t = p.AddTables(1);
    t->SetHeader(code, 30, 0, 0, 0, 0, 0);
    SetTableColumns(*t, ids.data(), static_cast<int32_t>(ids.size()), static_cast<int32_t>(rows.size()));
    // The types are set explicitly for all eight columns, so they match the union members written
    // below whatever the ids gave. The share codes need a text column.
    t->fieldTypes[3] = fvText;
    for (int32_t f : {0, 1, 2})
        t->fieldTypes[f] = fvInt64;
    for (int32_t f : {4, 5, 6, 7})
        t->fieldTypes[f] = fvDouble;
    // With no rows the packet still carries the table, which is how a test sends an empty answer.
    for (size_t r = 0; r < rows.size(); ++r) {
        const HistorySignal& s = rows[r];
        t->columns[0][r].i64 = s.date;
        t->columns[1][r].i64 = s.time;
        t->columns[2][r].i64 = s.event;
        // Each cell gets its own heap copy, as HistorySignal only borrows the text; the code must
        // not be null.
        t->columns[3][r].text = strdup(s.code);
        t->columns[4][r].d = s.price;
        t->columns[5][r].d = s.change;
        t->columns[6][r].d = s.move;
        // HistorySignal has no member for the last column, id 387.
        t->columns[7][r].d = 0;
    }
}

}  // namespace tavro::testing
