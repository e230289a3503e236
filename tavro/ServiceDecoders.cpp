// List, ranking and service messages (types 9, 26, 34, 40, 46, 57, 59, 61, 80).
#include "tavro/CodeRules.h"
#include "tavro/DataArray.h"
#include "tavro/Decoders.h"
#include "tavro/SecurityCode.h"
#include "tavro/ServiceRecords.h"

#include "platform/text/Text.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

namespace tavro {

// --- Record operations -------------------------------------------------------

bool CTop8Group::SetRowCount(int32_t count) {
    if (count < 0 || count > kTop8MaxRows)
        return false;
    rowCount = count;
    return true;
}

bool CTop8Group::AllocateRows() {
    delete[] rows;
    rows = nullptr;
    if (rowCount <= 0)
        return true;
    rows = new (std::nothrow) Top8Row[static_cast<size_t>(rowCount)];
    return rows != nullptr;
}

CSectorTop8::~CSectorTop8() { std::free(text); }

bool CSectorTop8::SetGroupCount(int32_t count) {
    if (count < 0 || count >= 30)
        return false;
    groupCount = count;
    return true;
}

void CSectorTop8::SetText(const char* t, size_t length) {
    std::free(text);
    text = WireTextToUtf8(t, strnlen(t, length));
}

CRangedRankList::~CRangedRankList() {
    CValueList* l = rows;
    while (l) {
        CValueList* next = l->next;
        delete l;
        l = next;
    }
}

bool CRangedRankList::ReplaceRows(int32_t n, int32_t values) {
    CValueList* l = rows;
    while (l) {
        CValueList* next = l->next;
        delete l;
        l = next;
    }
    rows = nullptr;
    rowCount = 0;
    CValueList** tail = &rows;
    for (int32_t i = 0; i < n; ++i) {
        auto* list = new (std::nothrow) CValueList();
        if (!list)
            return false;
        *tail = list;
        tail = &list->next;
        ++rowCount;
        if (!list->Allocate(values))
            return false;
    }
    return true;
}

CLoginReply::~CLoginReply() {
    std::free(firstText);
    std::free(secondText);
    std::free(thirdText);
}

void CLoginReply::SetTexts(char* first, char* second, char* third) {
    std::free(firstText);
    std::free(secondText);
    std::free(thirdText);
    firstText = first;
    secondText = second;
    thirdText = third;
}

bool HisDataDescArray::SetCount(int32_t n) {
    delete[] records;
    records = nullptr;
    count = 0;
    if (n <= 0)
        return true;
    records = new (std::nothrow) HisDataDesc[static_cast<size_t>(n)]();
    if (!records)
        return false;
    count = n;
    return true;
}

char* ReadTextUtf8(CFrameReader& r) {
    size_t n = 0;
    char* raw = ReadStringNew(r, &n);
    if (!raw)
        return nullptr;
    char* u = WireTextToUtf8(raw, n);
    std::free(raw);
    return u;
}

namespace {

// A length-prefixed wire text into a fixed UTF-8 field counted as
// `cp936Limit` wire bytes; a longer text is cut.
void readTextField(CFrameReader& r, char* field, size_t fieldSize, size_t cp936Limit) {
    uint32_t len = ReadPackedUInt(r);
    field[0] = 0;
    if (len > r.remaining()) {
        r.fail();
        return;
    }
    WireTextToField(reinterpret_cast<const char*>(r.data + r.position), len, field, fieldSize, cp936Limit);
    r.position += len;
}

// A length-prefixed code (not in the packed code form); longer than its
// field is refused.
bool readTextCode(CFrameReader& r, char* field, size_t fieldSize) {
    if (!ReadStringTo(r, field, fieldSize)) {
        field[0] = 0;
        r.fail();
        return false;
    }
    for (char* c = field; *c; ++c)
        if (static_cast<unsigned char>(*c) >= 0x80)
            *c = '?';  // codes are ASCII
    return true;
}

double groupScale(int32_t fieldId) {
    switch (fieldId) {
        case 81:
        case 82:
        case 187:
        case 189:
        case 190:
            return 100.0;
        case 188:
            return 10000.0;
        default:
            return 1.0;
    }
}

}  // namespace

// --- Decoders ----------------------------------------------------------------

std::unique_ptr<CSectorTop8> DecodeSectorTop8(CFrameReader& r) {
    auto rec = std::make_unique<CSectorTop8>();
    rec->SetGroupCount(kTop8Groups);
    rec->resultCode = static_cast<int32_t>(ReadPackedUInt(r));
    uint32_t len = ReadPackedUInt(r);
    if (len > r.remaining()) {
        r.fail();
        return nullptr;
    }
    rec->SetText(reinterpret_cast<const char*>(r.data + r.position), len);
    r.position += len;
    uint32_t rows = ReadPackedUInt(r);
    if (rows == 0)
        return rec;
    if (rows > static_cast<uint32_t>(kTop8MaxRows) || !r.canHold(uint64_t(rows) * kTop8Groups, 5)) {
        r.fail();  // a group holds fewer than 30 rows
        return nullptr;
    }
    for (auto& g : rec->groups) {
        g.fieldId = static_cast<int32_t>(ReadPackedUInt(r));
        if (!g.SetRowCount(static_cast<int32_t>(rows)) || !g.AllocateRows()) {
            r.fail();
            return nullptr;
        }
        const double o = groupScale(g.fieldId);
        for (int32_t i = 0; i < g.rowCount && !r.failed; ++i) {
            Top8Row& row = g.rows[i];
            ReadCode(row.code, r);
            int64_t p = ReadPackedInt64(r);
            int64_t q = ReadPackedInt64(r);
            int64_t v = ReadPackedInt64(r);
            double c = std::pow(10.0, GetCodeDecimals(row.code));
            row.price = static_cast<double>(p) / c;
            row.second = static_cast<double>(p - q) / c;
            row.groupValue = static_cast<double>(v) / o;
        }
    }
    return rec;
}

std::unique_ptr<CSymbolArray> DecodeWatchList(CFrameReader& r) {
    auto a = std::make_unique<CSymbolArray>();
    ReadPackedUInt(r);
    uint32_t n = ReadPackedUInt(r);
    if (n == 0)
        return a;
    if (!r.canHold(n, 3) || !a->SetCount(static_cast<int32_t>(n))) {
        r.fail();
        return nullptr;
    }
    for (int32_t i = 0; i < a->count && !r.failed; ++i) {
        SymbolRecord& s = a->records[i];
        ReadCode(s.code, r);
        uint32_t m = ReadPackedUInt(r);
        if (m == 0)
            continue;
        if (!r.canHold(m) || !s.SetIds(nullptr, static_cast<int32_t>(m))) {
            r.fail();
            return nullptr;
        }
        for (uint32_t k = 0; k < m; ++k)
            s.ids[k] = static_cast<uint16_t>(ReadPackedUInt(r));
    }
    return a;
}

std::unique_ptr<CRankList> DecodeRankList(CFrameReader& r) {
    auto l = std::make_unique<CRankList>();
    l->id = static_cast<int32_t>(ReadPackedUInt(r));
    uint32_t n = ReadPackedUInt(r);
    if (n == 0)
        return l;
    if (!r.canHold(n, 2)) {
        r.fail();
        return nullptr;
    }
    l->codes = new (std::nothrow) CodeText[n]();
    if (!l->codes) {
        r.fail();
        return nullptr;
    }
    for (uint32_t i = 0; i < n && !r.failed; ++i) {
        ReadCode(l->codes[i].text, r);
        l->count = static_cast<int32_t>(i + 1);
    }
    return l;
}

std::unique_ptr<CRankPage> DecodeRankPage(CFrameReader& r) {
    auto pg = std::make_unique<CRankPage>();
    pg->id = static_cast<int32_t>(ReadPackedUInt(r));
    int32_t total = static_cast<int32_t>(ReadPackedUInt(r));
    if (total <= 0)
        return pg;
    int32_t x = static_cast<int32_t>(ReadPackedUInt(r));
    int32_t y = static_cast<int32_t>(ReadPackedUInt(r));
    int32_t first = static_cast<int32_t>(ReadPackedUInt(r));
    int32_t last = static_cast<int32_t>(ReadPackedUInt(r));
    int64_t n = int64_t(last) + 1 - first;
    if (n <= 0 || r.failed)
        return pg;
    if (!r.canHold(static_cast<uint64_t>(n), 3)) {
        r.fail();
        return nullptr;
    }
    pg->total = total;
    pg->x = x;
    pg->y = y;
    pg->first = first;
    pg->last = last;
    pg->codes = new (std::nothrow) CodeText[static_cast<size_t>(n)]();
    pg->names = new (std::nothrow) NameText[static_cast<size_t>(n)]();
    if (!pg->codes || !pg->names) {
        r.fail();
        return nullptr;
    }
    for (int64_t i = 0; i < n && !r.failed; ++i) {
        ReadCode(pg->codes[i].text, r);
        readTextField(r, pg->names[i].text, sizeof pg->names[i].text, 30);
        if (!r.failed)
            pg->count = static_cast<int32_t>(i + 1);
    }
    return pg;
}

std::unique_ptr<CRangedRankList> DecodeRangedRankList(CFrameReader& r) {
    auto l = std::make_unique<CRangedRankList>();
    l->id = static_cast<int32_t>(ReadPackedUInt(r));
    readTextField(r, l->name, sizeof l->name, 32);
    l->value = static_cast<int32_t>(ReadPackedInt64(r));
    l->number1 = static_cast<int32_t>(ReadPackedUInt(r));
    l->number2 = static_cast<int32_t>(ReadPackedUInt(r));
    ReadPackedUInt(r);
    uint32_t k = ReadPackedUInt(r);
    if (k > static_cast<uint32_t>(kMaxListValues) || !r.canHold(k)) {
        r.fail();
        return nullptr;
    }
    std::unique_ptr<int32_t[]> ids(new int32_t[k ? k : 1]);
    for (uint32_t i = 0; i < k; ++i)
        ids[i] = static_cast<int32_t>(ReadPackedUInt(r));
    uint32_t n = ReadPackedUInt(r);
    if (r.failed || !r.canHold(n, 1 + uint64_t(k))) {
        r.fail();
        return nullptr;
    }
    if (!l->ReplaceRows(static_cast<int32_t>(n), static_cast<int32_t>(k))) {
        r.fail();
        return nullptr;
    }
    CodeScale scale;
    for (CValueList* row = l->rows; row && !r.failed; row = row->next) {
        if (!readTextCode(r, row->code, sizeof row->code))
            return nullptr;
        scale.Set(row->code);
        for (uint32_t i = 0; i < k; ++i) {
            row->values[i].InitFromId(static_cast<uint16_t>(ids[i]));
            StoreScaledValue(row->values[i], scale, static_cast<uint32_t>(ids[i]), ReadPackedInt64(r));
        }
    }
    return l;
}

namespace {

bool readFileRecord(FileRecord& f, CFrameReader& r) {
    f.number = static_cast<int32_t>(ReadPackedUInt(r));
    f.flag = static_cast<int32_t>(ReadPackedUInt(r));
    if (f.flag == 0)
        return !r.failed;
    f.third = static_cast<int32_t>(ReadPackedUInt(r));
    uint32_t len = ReadPackedUInt(r);
    if (len > r.remaining()) {
        r.fail();
        return false;
    }
    // The file name must fit its field whole: a cut name names another file.
    if (!WireTextToField(reinterpret_cast<const char*>(r.data + r.position), len, f.fileName, sizeof f.fileName,
                         sizeof f.fileName)) {
        r.fail();
        return false;
    }
    r.position += len;
    readTextField(r, f.text2, sizeof f.text2, sizeof f.text2);
    f.n1 = static_cast<int32_t>(ReadPackedUInt(r));
    f.n2 = static_cast<int32_t>(ReadPackedUInt(r));
    f.contentLength = static_cast<int32_t>(ReadPackedUInt(r));
    f.value = ReadPackedInt64(r);
    return !r.failed;
}

}  // namespace

std::unique_ptr<CFileMessage> DecodeFileMessage(CFrameReader& r) {
    auto m = std::make_unique<CFileMessage>();
    m->mode = static_cast<int32_t>(ReadPackedUInt(r));
    if (m->mode == 0) {
        uint32_t n = ReadPackedUInt(r);
        if (n == 0)
            return m;
        if (!r.canHold(n, 2)) {
            r.fail();
            return nullptr;
        }
        m->records = new (std::nothrow) FileRecord[n]();
        if (!m->records) {
            r.fail();
            return nullptr;
        }
        m->count = static_cast<int32_t>(n);
        for (uint32_t i = 0; i < n; ++i)
            if (!readFileRecord(m->records[i], r))
                return nullptr;
    } else if (m->mode == 1) {
        m->records = new FileRecord[1]();
        m->count = 1;
        FileRecord& f = m->records[0];
        if (!readFileRecord(f, r))
            return nullptr;
        if (f.flag != 0) {
            if (f.contentLength < 0 || static_cast<size_t>(f.contentLength) > r.remaining()) {
                r.fail();
                return nullptr;
            }
            m->content = new (std::nothrow) uint8_t[static_cast<size_t>(f.contentLength) + 1];
            if (!m->content) {
                r.fail();
                return nullptr;
            }
            std::memcpy(m->content, r.data + r.position, static_cast<size_t>(f.contentLength));
            m->content[f.contentLength] = 0;
            m->contentLength = f.contentLength;
            r.position += static_cast<size_t>(f.contentLength);
        }
    }
    return m;
}

std::unique_ptr<CPingReply> DecodePingReply(CFrameReader& r) {
    auto p = std::make_unique<CPingReply>();
    p->load = static_cast<int32_t>(ReadPackedUInt(r));
    p->sendTime = ReadPackedInt64(r);
    p->second = ReadPackedInt64(r);
    p->last = static_cast<int32_t>(ReadPackedUInt(r));
    uint32_t s = ReadPackedUInt(r);
    if (!r.canHold(s))
        return nullptr;
    r.position += s;
    return p;
}

std::unique_ptr<CCodeNotice> DecodeCodeNotice(CFrameReader& r) {
    auto n = std::make_unique<CCodeNotice>();
    n->a = static_cast<int32_t>(ReadPackedUInt(r));
    n->b = static_cast<int32_t>(ReadPackedUInt(r));
    ReadCode(n->code, r);
    return n;
}

std::unique_ptr<CLoginReply> DecodeLoginReply(CFrameReader& r) {
    auto l = std::make_unique<CLoginReply>();
    char* first = ReadTextUtf8(r);
    l->valueA = ReadPackedInt64(r);
    l->valueB = ReadPackedInt64(r);
    for (int i = 0; i < 5; ++i)
        ReadPackedInt64(r);
    char* second = ReadTextUtf8(r);
    char* third = ReadTextUtf8(r);
    l->SetTexts(first, second, third);
    return l;
}

}  // namespace tavro
