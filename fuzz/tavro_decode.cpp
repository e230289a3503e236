// Fuzz target of the quote-server frame decoder: every message type,
// compressed frames included. Each decoded object is walked in full, its
// host summary built and the interface library's packages and answers made
// of it, so a count that disagrees with what was allocated shows up under
// AddressSanitizer.
#include "tavro/MessageDecoder.h"
#include "tavro/ServiceRecords.h"
#include "tavroint/Packages.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Every checked read ends in this volatile, so the compiler cannot discard the loads in touch as
// unused. Without it the loops could be optimised away and no bad access would be noticed.
volatile uint64_t g_sink;

// Reads n bytes from p and folds their sum into g_sink. With n of 0 the pointer is never
// dereferenced, so a null array with a zero count passes.
void touch(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    uint64_t s = 0;
    for (size_t i = 0; i < n; ++i)
        s += b[i];
    g_sink = g_sink + s;
}

// The length includes the terminator, so "ab" touches three bytes. A text without a terminator
// already overruns inside strlen. Null counts as no text.
void touchText(const char* t) {
    if (t)
        touch(t, std::strlen(t) + 1);
}

void walkValues(const tavro::CFieldValue* v, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        touch(&v[i], sizeof v[i]);
        // The type tag decides whether value.text is followed; for another tag those bytes need
        // not hold a pointer.
        if (v[i].type == tavro::fvText)
            touchText(v[i].value.text);
    }
}

void walkPacket(const tavro::CDecodedPacket& p) {
    for (auto* l = p.valueLists.first; l; l = l->next)
        walkValues(l->values, l->count);
    for (auto* t = p.tables.first; t; t = t->next) {
        // The cast makes a negative count a huge length, so it shows up as an overrun instead of
        // being skipped as an empty loop would be.
        touch(t->fieldIds, sizeof(uint16_t) * static_cast<size_t>(t->fieldCount));
        touch(t->fieldTypes, sizeof(uint16_t) * static_cast<size_t>(t->fieldCount));
        for (int32_t c = 0; c < t->fieldCount; ++c) {
            // Cells are stored by column: 3 fields and 10 rows mean three arrays of ten cells,
            // indexed columns[c][r]. The type belongs to the column, so one test covers all its
            // rows.
            touch(t->columns[c], sizeof(tavro::TableCell) * static_cast<size_t>(t->rowCount));
            if (t->fieldTypes[c] == tavro::fvText)
                for (int32_t r = 0; r < t->rowCount; ++r)
                    touchText(t->columns[c][r].text);
        }
        walkValues(t->extraValues, t->extraCount);
    }
    for (auto* q = p.queues.first; q; q = q->next)
        for (const auto& l : q->levels)
            touch(l.orders, sizeof(tavro::L2Order) * static_cast<size_t>(l.orderCount));
    for (auto* s = p.signals.first; s; s = s->next) {
        touch(s->values, sizeof(tavro::SignalValue) * static_cast<size_t>(s->fieldCount));
        touchText(s->code);
        touchText(s->comment);
    }
}

// obj carries no type of its own, so type must be the one DecodeFrame reported for it; a wrong
// pairing would read the object through the wrong layout. The first ten cases share
// CDecodedPacket.
void walk(void* obj, int32_t type) {
    using namespace tavro;
    if (!obj)
        return;
    switch (type) {
        case 3:
        case 5:
        case 6:
        case 17:
        case 18:
        case 21:
        case 24:
        case 25:
        case 33:
        case 64:
            walkPacket(*static_cast<CDecodedPacket*>(obj));
            break;
        case 9: {
            auto* t = static_cast<CSectorTop8*>(obj);
            touchText(t->text);
            for (const auto& g : t->groups)
                touch(g.rows, sizeof(Top8Row) * static_cast<size_t>(g.rowCount));
            break;
        }
        case 26: {
            auto* a = static_cast<CSymbolArray*>(obj);
            for (int32_t i = 0; i < a->count; ++i) {
                touchText(a->records[i].code);
                touch(a->records[i].ids, sizeof(uint16_t) * static_cast<size_t>(a->records[i].idCount));
            }
            break;
        }
        case 34: {
            auto* l = static_cast<CRankList*>(obj);
            for (int32_t i = 0; i < l->count; ++i)
                touchText(l->codes[i].text);
            break;
        }
        case 40: {
            auto* pg = static_cast<CRankPage*>(obj);
            for (int32_t i = 0; i < pg->count; ++i) {
                touchText(pg->codes[i].text);
                touchText(pg->names[i].text);
            }
            break;
        }
        case 46: {
            auto* l = static_cast<CRangedRankList*>(obj);
            touchText(l->name);
            // Rows are a linked list ended by a null next, and each row has its own value count.
            for (auto* row = l->rows; row; row = row->next)
                walkValues(row->values, row->count);
            break;
        }
        case 48:
            // Here the object is itself the text, not a struct pointing to one.
            touchText(static_cast<char*>(obj));
            break;
        case 57: {
            auto* f = static_cast<CFileMessage*>(obj);
            for (int32_t i = 0; i < f->count; ++i) {
                touchText(f->records[i].fileName);
                touchText(f->records[i].text2);
            }
            // Content is measured by contentLength, not by a terminator, so zero bytes inside it
            // do not end the walk.
            touch(f->content, static_cast<size_t>(f->contentLength));
            break;
        }
        case 80: {
            auto* l = static_cast<CLoginReply*>(obj);
            touchText(l->firstText);
            touchText(l->secondText);
            touchText(l->thirdText);
            break;
        }
        // Other types are not walked, but they still pass through the builders and the free calls
        // below.
        default:
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The starting value of -1 matches no case in walk.
    int32_t type = -1;
    uint32_t id = 0;
    tavro::DecodeStatus status;
    void* obj = tavro::DecodeFrame(data, size, &type, &id, &status);
    walk(obj, type);
    for (const tavroint::TPackage& package : tavroint::BuildPackages(type, static_cast<tavro::CDecodedPacket*>(obj)))
        g_sink = g_sink + package.Data.FQuoteData.size() + package.Data.FHisData.size();
    if (const auto answer = tavroint::BuildAnswer(type, obj))
        g_sink = g_sink + answer->Chart.size() + answer->Codes.size() + answer->Quotes.size();
    void* summary = tavro::BuildHostSummary(obj, type, id);
    // The summary's real type follows from the message type: these four give a CSymbolArray, any
    // other non-null summary is a HisDataDescArray. This test must agree with BuildHostSummary, or
    // the cast reads the wrong struct.
    if (summary && (type == 24 || type == 25 || type == 33 || type == 64)) {
        auto* a = static_cast<tavro::CSymbolArray*>(summary);
        for (int32_t i = 0; i < a->count; ++i)
            touch(a->records[i].ids, sizeof(uint16_t) * static_cast<size_t>(a->records[i].idCount));
    } else if (summary) {
        auto* a = static_cast<tavro::HisDataDescArray*>(summary);
        touch(a->records, sizeof(tavro::HisDataDesc) * static_cast<size_t>(a->count));
    }
    // Both objects are void pointers, so the free functions need the same type that was used to
    // build them. obj must outlive the walk and all three builders, hence it goes last.
    tavro::FreeHostSummary(summary, type);
    tavro::FreeDecoded(obj, type);
    return 0;
}
