/*
 * Keeps, per security code, the latest values, history series, order queues, signals and ex-rights
 * memos that decoded messages bring. StoreMessage picks by message type which parts of a packet go
 * in, and MergeRealTime then carries the latest values into the series rows under way. Each series
 * is a set of columns parallel to one ascending list of keys, and every edit must keep them the
 * same length. The manager's mutex guards the map of stores and each store's mutex its content;
 * where both are needed the manager's is taken first, so Find and Obtain must not be called while
 * a store is locked. Readers get copies and work on them without a lock.
 */
#include "tavro/data/LocalStore.h"

#include "platform/text/Text.h"
#include "platform/time/Clock.h"
#include "tavro/DataArray.h"
#include "tavro/DecodedPacket.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace tavro {

namespace {

// The field of the pushed short-term signals and the history kind of the day's so far.
constexpr uint16_t kSignalField = 155;
constexpr int32_t kSignalHistoryKind = 30;
// The futures basis by minute (history kind 34) and its field.
constexpr int32_t kBasisHistoryKind = 34;
constexpr uint16_t kBasisField = 473;

// The field ids that feed each history kind's series; ids below 2 are
// placeholders that concern nothing.
struct KindItems {
    int32_t kind;
    std::initializer_list<int32_t> ids;
};
// FilterItemPairs picks pairs by this table, and a kind that is not listed is never picked. For
// kind 1 the ids that count are 2, 3, 8 and 59, as 1 is below 2.
const KindItems kKindItems[] = {
    {1, {1, 2, 3, 8, 59}},                                     // intraday minutes
    {2, {1, 3, 5, 6, 7, 8, 59}},                               // bars
    {3, {1, 3, 10, 56}},                                       // trades
    {7, {1, 2, 3, 8, 59}},                                     // multi-day intraday
    {8, {150}},                                                // item 150's series
    {10, {330, 102, 331, 332, 333}},                           // trade by trade
    {12, {342, 334, 332, 333, 335, 336, 337, 338, 339, 348}},  // restored trades
    {kBasisHistoryKind, {1, 2, kBasisField}},                  // the futures basis
};

// The pointer leads into the constant table above, so it stays valid; nullptr means the kind has
// no entry.
const std::initializer_list<int32_t>* NeededIds(int32_t kind) {
    for (const auto& k : kKindItems)
        if (k.kind == kind)
            return &k.ids;
    return nullptr;
}

// The caller guarantees that the field and row exist in the table; nothing is checked here.
double CellNumber(const CDataTable& t, int32_t field, int32_t row) {
    const TableCell& c = t.columns[field][row];
    switch (t.fieldTypes[field]) {
        case fvDouble:
            return c.d;
        case fvInt64:
            return static_cast<double>(c.i64);
        case fvInt32:
        case fvInt32a:
            // The cut to 32 bits brings back the sign of a value whose upper half was left zero: a
            // cell holding 4294967295 reads as -1.
            return static_cast<double>(static_cast<int32_t>(c.i64));
        default:
            return 0;  // texts are not kept as numbers
    }
}

// On a text or other type it returns false and leaves out untouched, so the caller can keep the
// number it had before.
bool ValueNumber(const CFieldValue& v, double& out) {
    switch (v.type) {
        case fvDouble:
            out = v.value.d;
            return true;
        case fvInt64:
            out = static_cast<double>(v.value.i64);
            return true;
        case fvInt32:
        case fvInt32a:
            out = v.value.i32;
            return true;
        default:
            return false;
    }
}

// Kind 7 is told apart by the table's start, so answers with different starts stay separate
// series; other kinds with an equal period merge into one. Whoever looks a series up must build
// its key from the same number.
SeriesKey TableSeriesKey(const CDataTable& t) {
    return t.kind == 7 ? SeriesKey{7, t.start} : SeriesKey{t.kind, t.period};
}

// The code of the security whose message carried the packet's signals: the
// first value list with the signal field, else the first value list, else
// the first table; empty when the packet has none of them.
std::string SignalCarrier(const CDecodedPacket& p) {
    // The stated count bounds the walk as well as the null link, so a chain longer than its count
    // is not followed further.
    int32_t guard = 0;
    for (const CValueList* l = p.valueLists.first; l && guard < p.valueLists.count; l = l->next, ++guard)
        for (int32_t i = 0; l->values && i < l->count; ++i)
            if (l->values[i].id == kSignalField)
                return std::string(l->code, strnlen(l->code, sizeof l->code));
    if (p.valueLists.first)
        return std::string(p.valueLists.first->code,
                           strnlen(p.valueLists.first->code, sizeof p.valueLists.first->code));
    if (p.tables.first)
        return std::string(p.tables.first->code, strnlen(p.tables.first->code, sizeof p.tables.first->code));
    return {};
}

}  // namespace

int64_t DateTimeKey(int64_t date, int64_t time) {
    // The date fills the upper 32 bits and the time the lower, so keys sort by date first and time
    // second: date 2 with time 5 gives 8589934597, and a shift right by 32 returns 2. The time
    // goes through uint32_t because a negative one would otherwise spread its sign bits over the
    // date.
    return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(date)) << 32) |
                                static_cast<uint32_t>(time));
}

// ---- CStoreSeries ------------------------------------------------------------

namespace {

// The periods of minute bars in a bar request (2 one minute ... 8 two hours).
constexpr int32_t kFirstMinuteBarPeriod = 2;
constexpr int32_t kLastMinuteBarPeriod = 8;

}  // namespace

// The pointer leads into the series itself and stops being valid once a field is added or the
// series is deleted.
const std::vector<double>* CStoreSeries::Column(uint16_t fieldId) const {
    for (size_t i = 0; i < fieldIds_.size(); ++i)
        if (fieldIds_[i] == fieldId)
            return &columns_[i];
    return nullptr;
}

bool CStoreSeries::HasField(uint16_t fieldId) const { return Column(fieldId) != nullptr; }

// Asking for a field that exists returns its column, so repeated merges add no duplicates. A new
// column starts with one zero per stored key, which keeps it as long as the others. Fields are
// added at the end, so indexes handed out earlier stay right until Delete.
int32_t CStoreSeries::AddField(uint16_t fieldId) {
    for (size_t i = 0; i < fieldIds_.size(); ++i)
        if (fieldIds_[i] == fieldId)
            return static_cast<int32_t>(i);
    fieldIds_.push_back(fieldId);
    columns_.emplace_back(keys_.size(), 0.0);
    return static_cast<int32_t>(fieldIds_.size() - 1);
}

// Finds the row of a key or inserts a zero row at its sorted place. With keys 10, 20, 20 the key
// 20 gives row 2, the last of its equals, while 15 is inserted as row 1.
size_t CStoreSeries::RowFor(int64_t key) {
    auto it = std::upper_bound(keys_.begin(), keys_.end(), key);
    // The position is kept as an index because the insertion into the keys invalidates the
    // iterator, and the columns need the same place.
    size_t at = static_cast<size_t>(it - keys_.begin());
    if (at > 0 && keys_[at - 1] == key)
        return at - 1;  // the last row of the key
    keys_.insert(it, key);
    for (auto& c : columns_)
        c.insert(c.begin() + static_cast<std::ptrdiff_t>(at), 0.0);
    return at;
}

void CStoreSeries::MergeTable(const CDataTable& t) {
    // An answer without bars states its status too (a span before the
    // first bar brings none, and nothing older exists).
    if (const int32_t newest = t.StatusFlag(kHistoryStatusNewField); newest >= 0)
        newestComplete_ = newest == 1;
    // A table can raise this mark but not lower it; Delete clears it. The newest mark above
    // follows each table that states it, and a negative flag leaves it as it was.
    if (t.StatusFlag(kHistoryStatusOldField) == 1)
        oldestComplete_ = true;
    if (t.rowCount <= 0 || t.fieldCount <= 0 || !t.columns || !t.fieldIds || !t.fieldTypes)
        return;
    // Maps each field of the table to its column in the series, since the two may hold the fields
    // in different orders. Fields new to the series are added before any row moves, so the steps
    // below treat all columns alike.
    std::vector<size_t> target(static_cast<size_t>(t.fieldCount));
    for (int32_t f = 0; f < t.fieldCount; ++f)
        target[static_cast<size_t>(f)] = static_cast<size_t>(AddField(t.fieldIds[f]));
    // The answer covers its key range: it replaces the stored rows of that
    // range. Rows sharing a key (trades of one second) all stay, in order.
    std::vector<std::pair<int64_t, int32_t>> rows;
    rows.reserve(static_cast<size_t>(t.rowCount));
    for (int32_t r = 0; r < t.rowCount; ++r)
        rows.emplace_back(t.RowKey(r), r);
    // The sort must be stable: trades with one key have no other order than the one they arrived
    // in. It also puts the lowest and highest key at the ends, which bound the range to replace.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Both ends of the range belong to it. With stored keys 10, 20, 30, 40 and an answer of 20 and
    // 35, the rows 20 and 30 go and the result is 10, 20, 35, 40; row 30 disappears although the
    // answer does not name it.
    auto from = std::lower_bound(keys_.begin(), keys_.end(), rows.front().first);
    auto to = std::upper_bound(from, keys_.end(), rows.back().first);
    // Place and count are taken before the erase, which invalidates both iterators, and are then
    // used for every column.
    auto at = static_cast<std::ptrdiff_t>(from - keys_.begin());
    auto gone = static_cast<std::ptrdiff_t>(to - from);
    keys_.erase(from, to);
    for (auto& c : columns_)
        c.erase(c.begin() + at, c.begin() + at + gone);
    std::vector<int64_t> newKeys;
    newKeys.reserve(rows.size());
    for (const auto& row : rows)
        newKeys.push_back(row.first);
    keys_.insert(keys_.begin() + at, newKeys.begin(), newKeys.end());
    // Every column gets the new rows, also those the table does not carry; these hold zero there,
    // as the old values went with the erased rows.
    for (auto& c : columns_)
        c.insert(c.begin() + at, rows.size(), 0.0);
    for (size_t i = 0; i < rows.size(); ++i)
        for (int32_t f = 0; f < t.fieldCount; ++f)
            columns_[target[static_cast<size_t>(f)]][static_cast<size_t>(at) + i] = CellNumber(t, f, rows[i].second);
}

// Fields the series lacks are ignored, and fields missing from the values keep what the row had. A
// key that is not stored yet gets a new row.
void CStoreSeries::MergeRow(int64_t key, const std::map<uint16_t, double>& values) {
    size_t row = RowFor(key);
    for (size_t i = 0; i < fieldIds_.size(); ++i) {
        auto it = values.find(fieldIds_[i]);
        if (it != values.end())
            columns_[i][row] = it->second;
    }
}

// On an equal key the other series wins for the fields it has. Its rows that share one key fold
// into a single row here, with the values of the last.
void CStoreSeries::MergeSeries(const CStoreSeries& other) {
    std::vector<size_t> target;
    for (uint16_t id : other.fieldIds_)
        target.push_back(static_cast<size_t>(AddField(id)));
    for (size_t r = 0; r < other.keys_.size(); ++r) {
        const size_t row = RowFor(other.keys_[r]);
        for (size_t f = 0; f < target.size(); ++f)
            columns_[target[f]][row] = other.columns_[f][r];
    }
}

// Unlike MergeRow it inserts a row even when the key exists, behind its equals, so two trades of
// one second remain two rows. A field without a value gets zero.
void CStoreSeries::AppendRow(int64_t key, const std::map<uint16_t, double>& values) {
    auto it = std::upper_bound(keys_.begin(), keys_.end(), key);
    // Taken before the insertion, after which the iterator may no longer be used.
    const auto at = it - keys_.begin();
    keys_.insert(it, key);
    for (size_t i = 0; i < fieldIds_.size(); ++i) {
        auto v = values.find(fieldIds_[i]);
        columns_[i].insert(columns_[i].begin() + at, v == values.end() ? 0.0 : v->second);
    }
}

// Joins a quote to the row of its moment. Fields 8 and 59 arrive as totals of the day, while a row
// holds just its own share of them.
void CStoreSeries::MergeIntradayRow(int64_t key, const std::map<uint16_t, double>& values) {
    const size_t row = RowFor(key);
    const auto dayOf = [](int64_t k) { return static_cast<uint64_t>(k) >> 32; };
    for (size_t i = 0; i < fieldIds_.size(); ++i) {
        auto it = values.find(fieldIds_[i]);
        if (it == values.end())
            continue;
        double v = it->second;
        if (fieldIds_[i] == 8 || fieldIds_[i] == 59) {
            double others = 0;
            // The row's own share is left out of the sum, so a repeated quote replaces it instead
            // of adding to it. With 940 in the day's other rows a total of 1000 gives 60, and a
            // following total of 1010 gives 70.
            for (size_t r = 0; r < keys_.size(); ++r)
                if (r != row && dayOf(keys_[r]) == dayOf(key))
                    others += columns_[i][r];
            // When the other rows already add up to more than the total, the share is zero, never
            // negative.
            v = std::max(0.0, v - others);
        }
        columns_[i][row] = v;
    }
}

// Builds a bar from single prices. With newBars a key without a row starts a bar; without it the
// price goes to the newest bar, whatever its time, and no bar is started. A missing, zero or
// negative price changes nothing.
void CStoreSeries::MergeMinuteBarRow(int64_t key, const std::map<uint16_t, double>& values, bool newBars) {
    const auto price = values.find(3);
    if (price == values.end() || price->second <= 0)
        return;
    const auto dayOf = [](int64_t k) { return static_cast<uint64_t>(k) >> 32; };
    size_t row = 0;
    bool fresh = false;
    if (newBars) {
        const auto it = std::upper_bound(keys_.begin(), keys_.end(), key);
        // Must be asked before RowFor, which inserts the missing row and so removes the difference
        // between a new bar and an old one.
        fresh = it == keys_.begin() || *(it - 1) != key;
        row = RowFor(key);
    } else {
        // The newest bar takes the price just when it belongs to the quote's day; an empty series
        // or a bar of another day is left alone.
        if (keys_.empty() || dayOf(keys_.back()) != dayOf(key))
            return;
        row = keys_.size() - 1;
    }
    const double p = price->second;
    for (size_t i = 0; i < fieldIds_.size(); ++i) {
        double& cell = columns_[i][row];
        switch (fieldIds_[i]) {
            // Date and time are written from the key for a new bar alone, so an existing bar keeps
            // the label its history gave it.
            case 1:
                if (fresh)
                    cell = static_cast<double>(dayOf(key));
                break;
            case 2:
                if (fresh)
                    cell = static_cast<double>(static_cast<uint32_t>(key));
                break;
            case 3:
                cell = p;
                break;
            case 5:
                // The first price stays the open. A cell at or below zero counts as not filled
                // yet, here and for the high and low.
                if (fresh || cell <= 0)
                    cell = p;
                break;
            case 6:
                // A bar with high 10.2 and low 10.0 that gets the price 10.3 ends with high 10.3
                // and low 10.0. Without the test for an empty cell, a low of zero would never rise
                // to a real price.
                cell = fresh || cell <= 0 ? p : std::max(cell, p);
                break;
            case 7:
                cell = fresh || cell <= 0 ? p : std::min(cell, p);
                break;
            case 8:
            case 59: {
                const auto v = values.find(fieldIds_[i]);
                if (v == values.end())
                    break;
                // As in MergeIntradayRow, the bar's share is the day's total less the day's other
                // bars. The day is that of the row being filled.
                double others = 0;
                for (size_t r = 0; r < keys_.size(); ++r)
                    if (r != row && dayOf(keys_[r]) == dayOf(keys_[row]))
                        others += columns_[i][r];
                cell = std::max(0.0, v->second - others);
                break;
            }
            default:
                if (const auto v = values.find(fieldIds_[i]); v != values.end())
                    cell = v->second;
                break;
        }
    }
}

// Clears the fields and both completeness marks along with the rows, so the series no longer
// claims to cover any span.
void CStoreSeries::Delete() {
    fieldIds_.clear();
    keys_.clear();
    columns_.clear();
    newestComplete_ = false;
    oldestComplete_ = false;
}

// ---- CLocalStore -------------------------------------------------------------

void CLocalStore::SetModified(bool flag) {
    std::lock_guard lock(mutex_);
    // MarkSubscribed sets this mark and Trim reads it: a store that carries it is not removed,
    // however long it has been idle.
    modified_ = flag;
}

bool CLocalStore::IsModified() const {
    std::lock_guard lock(mutex_);
    return modified_;
}

// Moves the time that Trim measures idleness from and leaves the version alone, so lists cached by
// version are not rebuilt.
void CLocalStore::Touch(int64_t nowMs) {
    std::lock_guard lock(mutex_);
    changeTime_ = nowMs;
}

// Readers compare this number with the one they kept to learn whether a list built from the store
// is still current.
uint64_t CLocalStore::Version() const {
    std::lock_guard lock(mutex_);
    return version_;
}

int64_t CLocalStore::GetChangeTime() const {
    std::lock_guard lock(mutex_);
    return changeTime_;
}

// Copies the whole series while locked, so the reader's rows cannot shift under it. When the key
// is unknown, out stays as it was.
bool CLocalStore::CopySeries(SeriesKey key, CStoreSeries& out) const {
    std::lock_guard lock(mutex_);
    auto it = series_.find(key);
    if (it == series_.end())
        return false;
    out = it->second;
    return true;
}

// A series that is not stored reports both ends as incomplete.
void CLocalStore::SeriesStatus(SeriesKey key, bool& newest, bool& oldest) const {
    std::lock_guard lock(mutex_);
    auto it = series_.find(key);
    newest = it != series_.end() && it->second.NewestComplete();
    oldest = it != series_.end() && it->second.OldestComplete();
}

bool CLocalStore::CopyMergedSeries(int32_t kind, CStoreSeries& out) const {
    std::lock_guard lock(mutex_);
    bool found = false;
    for (const auto& [k, s] : series_) {
        if (k.kind != kind)
            continue;
        // The first match replaces whatever out held and the later ones merge into it, so on equal
        // keys the series visited last decides.
        if (!found)
            out = s;
        else
            out.MergeSeries(s);
        found = true;
    }
    return found;
}

// A snapshot: a series may be removed before the caller copies it, so the result of CopySeries
// still has to be checked.
std::vector<SeriesKey> CLocalStore::SeriesKeys() const {
    std::lock_guard lock(mutex_);
    std::vector<SeriesKey> keys;
    for (const auto& [k, s] : series_)
        keys.push_back(k);
    return keys;
}

std::map<uint16_t, double> CLocalStore::RealTime() const {
    std::lock_guard lock(mutex_);
    return realTime_;
}

std::vector<StoredQueueLevel> CLocalStore::Queues() const {
    std::lock_guard lock(mutex_);
    return queues_;
}

std::vector<TZrShortSmartItem> CLocalStore::Signals() const {
    std::lock_guard lock(mutex_);
    return signals_;
}

std::vector<TZrShortSmartItem> CLocalStore::HistorySignals() const {
    std::lock_guard lock(mutex_);
    return historySignals_;
}

std::map<int64_t, std::string> CLocalStore::ExRightsMemos() const {
    std::lock_guard lock(mutex_);
    return exRightsMemos_;
}

// ---- CLocalStoreManager ------------------------------------------------------

CLocalStoreManager::CLocalStoreManager(const platform::Clock& clock, LocalStoreSettings settings)
    : clock_(clock), settings_(settings) {}

CLocalStoreManager::~CLocalStoreManager() = default;

// Codes are compared in upper case, so the spelling of the caller does not matter. The shared
// pointer keeps the store alive for its holder even after Trim has dropped it from the map.
std::shared_ptr<CLocalStore> CLocalStoreManager::Find(std::string_view code) const {
    std::string key = platform::text::asciiUpper(code);
    std::lock_guard lock(mutex_);
    auto it = stores_.find(key);
    return it == stores_.end() ? nullptr : it->second;
}

std::shared_ptr<CLocalStore> CLocalStoreManager::Obtain(std::string_view code) {
    std::string key = platform::text::asciiUpper(code);
    std::lock_guard lock(mutex_);
    // The lookup inserts an empty slot for a new code; it is filled under the same lock, so no
    // other thread finds it null.
    auto& slot = stores_[key];
    if (!slot)
        slot = std::make_shared<CLocalStore>(key);
    return slot;
}

size_t CLocalStoreManager::Count() const {
    std::lock_guard lock(mutex_);
    return stores_.size();
}

void CLocalStoreManager::StoreValueLists(const CDecodedPacket& packet) {
    int32_t guard = 0;
    for (const CValueList* list = packet.valueLists.first; list && guard < packet.valueLists.count;
         list = list->next, ++guard) {
        std::string code(list->code, strnlen(list->code, sizeof list->code));
        if (code.empty() || list->count <= 0 || !list->values)
            continue;
        auto store = Obtain(code);
        std::lock_guard lock(store->mutex_);
        for (int32_t i = 0; i < list->count; ++i) {
            double v;
            // A text value is skipped and the field keeps its earlier number. Fields the list does
            // not name also stay, so a partial push updates just its own.
            if (ValueNumber(list->values[i], v))
                store->realTime_[list->values[i].id] = v;
        }
        store->MarkChanged(clock_.nowMs());
    }
}

void CLocalStoreManager::StoreTables(const CDecodedPacket& packet, std::optional<int32_t> onlyKind) {
    int32_t guard = 0;
    for (const CDataTable* t = packet.tables.first; t && guard < packet.tables.count; t = t->next, ++guard) {
        std::string code(t->code, strnlen(t->code, sizeof t->code));
        if (code.empty() || (onlyKind && t->kind != *onlyKind))
            continue;
        auto store = Obtain(code);
        std::lock_guard lock(store->mutex_);
        // The merge creates the series on its first table. It keeps text cells as zero, which is
        // why the signals' codes and the ex-rights memos are taken separately below.
        store->series_[TableSeriesKey(*t)].MergeTable(*t);
        if (t->kind == kSignalHistoryKind)
            TakeSignalHistory(*t, *store);
        if (t->kind == kExRightsKind)
            TakeExRightsMemos(*t, *store);
        store->MarkChanged(clock_.nowMs());
    }
}

// Runs with the store locked by the caller. The memos use the row keys of the ex-rights series, so
// a memo can be matched to its row.
void CLocalStoreManager::TakeExRightsMemos(const CDataTable& t, CLocalStore& store) {
    const int32_t memo = t.FindColumn(kExRightsMemoField);
    if (memo < 0 || t.fieldTypes[memo] != fvText)
        return;
    // A row with a null text stores an empty memo over an earlier one; memos of keys the table
    // lacks remain.
    for (int32_t r = 0; r < t.rowCount; ++r)
        store.exRightsMemos_[t.RowKey(r)] = t.columns[memo][r].text ? t.columns[memo][r].text : "";
}

void CLocalStoreManager::TakeSignalHistory(const CDataTable& t, CLocalStore& store) const {
    // The series keep numbers only: the signals' codes (a text column) are
    // kept here, with the rest of each row, as the records a push brings.
    const int32_t time = t.FindColumn(2), event = t.FindColumn(157), code = t.FindColumn(130);
    if (time < 0 || event < 0 || t.rowCount <= 0)
        return;  // no signals in it: the list stays
    // A column that is missing gives a negative index, and its value is then zero in every record.
    const int32_t params[4] = {t.FindColumn(3), t.FindColumn(81), t.FindColumn(187), t.FindColumn(387)};
    std::vector<TZrShortSmartItem> answer;
    // Keeps the last rows when there are too many: with 250 rows and a limit of 200 it starts at
    // row 50.
    const int32_t first = std::max<int32_t>(0, t.rowCount - static_cast<int32_t>(settings_.maxSignals));
    for (int32_t r = first; r < t.rowCount; ++r) {
        TZrShortSmartItem item{};
        item.time = static_cast<int32_t>(std::llround(CellNumber(t, time, r)));
        item.eventId = static_cast<int32_t>(std::llround(CellNumber(t, event, r)));
        if (code >= 0 && t.fieldTypes[code] == fvText && t.columns[code][r].text)
            CopyField(item.code, sizeof item.code, t.columns[code][r].text);
        for (int k = 0; k < 4; ++k)
            item.values[k] = params[k] >= 0 ? CellNumber(t, params[k], r) : 0;
        answer.push_back(item);
    }
    // A signal pushed before the answer was made is in it: it is listed once.
    std::erase_if(store.signals_, [&](const TZrShortSmartItem& s) {
        // A pushed signal is a duplicate when time, event and code agree; the four values are not
        // compared.
        return std::any_of(answer.begin(), answer.end(), [&](const TZrShortSmartItem& a) {
            return a.time == s.time && a.eventId == s.eventId && std::strncmp(a.code, s.code, sizeof a.code) == 0;
        });
    });
    // The new answer replaces the former one as a whole, and signals pushed but not contained in
    // it stay in their own list.
    store.historySignals_ = std::move(answer);
}

void CLocalStoreManager::StoreQueues(const CDecodedPacket& packet) {
    int32_t guard = 0;
    for (const CL2OrderQueue* q = packet.queues.first; q && guard < packet.queues.count; q = q->next, ++guard) {
        std::string code(q->code, strnlen(q->code, sizeof q->code));
        if (code.empty())
            continue;
        auto store = Obtain(code);
        std::lock_guard lock(store->mutex_);
        // A queue message carries the whole queue of its side.
        std::erase_if(store->queues_, [&](const StoredQueueLevel& l) { return l.side == q->side; });
        // The stated level count is capped by the size of the level array. A count of zero leaves
        // the side empty, as its old levels are already erased.
        uint32_t levels = std::min<uint32_t>(q->levelCount, CL2OrderQueue::kLevels);
        for (uint32_t i = 0; i < levels; ++i) {
            const CL2PriceLevel& src = q->levels[i];
            StoredQueueLevel level;
            level.side = q->side;
            level.price = src.price;
            level.levelValue = src.levelValue;
            // A level without orders is kept with its price and value and an empty order list.
            if (src.orders && src.orderCount > 0)
                for (int32_t k = 0; k < src.orderCount; ++k)
                    level.orders.push_back({src.orders[k].kind, src.orders[k].second, src.orders[k].main});
            store->queues_.push_back(std::move(level));
        }
        store->MarkChanged(clock_.nowMs());
    }
}

void CLocalStoreManager::StoreSignals(const CDecodedPacket& packet) {
    // The signals travel in a field (155) of the market-wide security that
    // carries the feed, and each names the share it concerns: they belong to
    // the carrier, whose readers list them all.
    const std::string carrier = SignalCarrier(packet);
    int32_t guard = 0;
    for (const SignalRecord* s = packet.signals.first; s && guard < packet.signals.count; s = s->next, ++guard) {
        std::string code(s->code, strnlen(s->code, sizeof s->code));
        if (code.empty())
            continue;
        // Zeroed first, so values the record does not bring read as zero and the code ends in a
        // null byte: the copy below fills at most all but the last byte.
        TZrShortSmartItem item{};
        item.time = static_cast<int32_t>(s->eventTime);
        item.eventId = static_cast<int32_t>(s->eventId);
        std::memcpy(item.code, s->code, std::min(sizeof item.code - 1, code.size()));
        for (int32_t k = 0; k < 4 && s->values && k < s->fieldCount; ++k)
            item.values[k] = s->values[k].value;
        // Without a carrier the signal is filed under the share it names.
        auto store = Obtain(carrier.empty() ? code : carrier);
        std::lock_guard lock(store->mutex_);
        store->signals_.push_back(item);
        // Signals are appended in order of arrival, so dropping the front removes the one that
        // arrived first.
        if (store->signals_.size() > settings_.maxSignals)
            store->signals_.erase(store->signals_.begin());
        store->MarkChanged(clock_.nowMs());
    }
}

// A null packet or a type not listed here stores nothing.
void CLocalStoreManager::StoreMessage(const CDecodedPacket* packet, int32_t type) {
    if (!packet)
        return;
    switch (type) {
        case 3:
        case 5:
        case 17:
        case 18:
        case 32:
        case 33:
            StoreValueLists(*packet);
            return;
        case 24:
        case 25:
            // A subscription's answer carries a share's ex-rights records
            // (field 150) once: pushes bring them only when they change.
            StoreValueLists(*packet);
            StoreTables(*packet, kExRightsKind);
            return;
        case 64:
            // Pushed changes carry, inside their value lists, the new
            // per-order trades, orders, restore records and broker lists as
            // tables, a side's order queue and signal records.
            StoreValueLists(*packet);
            StoreTables(*packet);
            StoreQueues(*packet);
            StoreSignals(*packet);
            return;
        case 6:
            // Type 6 is stored when it has both tables and value lists; with one of them missing
            // the whole packet is passed over.
            if (packet->tables.count > 0 && packet->valueLists.count > 0) {
                StoreTables(*packet);
                StoreValueLists(*packet);
            }
            return;
        // The value lists of this type are not stored, so an answer of type 21 leaves the latest
        // values unchanged.
        case 21:
            StoreTables(*packet);
            StoreQueues(*packet);
            StoreSignals(*packet);
            return;
        default:
            return;
    }
}

// Works on the values already in the store, so the message's value lists must be stored first. An
// unknown code gives false and creates no store. True means the pairs were gone through, not that
// a row changed.
bool CLocalStoreManager::MergeRealTime(std::string_view code, const CPairList& pairs, bool volumeFlag) {
    auto store = Find(code);
    if (!store || pairs.count <= 0 || !pairs.items)
        return false;
    std::lock_guard lock(store->mutex_);
    const std::map<uint16_t, double>& values = store->realTime_;
    auto number = [&](uint16_t id) {
        auto it = store->realTime_.find(id);
        return it == store->realTime_.end() ? 0.0 : it->second;
    };
    // Fields 1 and 2 give the moment of the quote; one that has not arrived counts as zero.
    auto date = static_cast<int64_t>(std::llround(number(1)));
    auto time = static_cast<int64_t>(std::llround(number(2)));
    // One change may name the same kind in several pairs; these marks let the trade and the basis
    // join once.
    bool traded = false, basisMerged = false;
    for (int32_t i = 0; i < pairs.count; ++i) {
        if (pairs.items[i].kind == 3) {
            // A trade is a row of its own, also in a second that had one; a
            // change without new volume is no trade. It joins the day's tick
            // history (the stored trades with the most rows, whatever period
            // they were answered under) once, and only after it came: the
            // history names the trades' fields.
            CStoreSeries* ticks = nullptr;
            for (auto& [k, series] : store->series_)
                if (k.kind == 3 && !series.fieldIds().empty() && (!ticks || series.rowCount() > ticks->rowCount()))
                    ticks = &series;
            if (volumeFlag && ticks && !traded)
                ticks->AppendRow(DateTimeKey(date, time), values);
            traded = true;
            continue;
        }
        if (pairs.items[i].kind == kBasisHistoryKind) {
            // The basis of the minute under way joins its minute's row (as
            // the history labels it), so that the newest bar has its basis
            // before the history is asked again. The history is answered
            // under a period of its own, not the one asked: every table of
            // the kind that holds the field takes it, once.
            const auto basis = values.find(kBasisField);
            if (basisMerged || basis == values.end() || date <= 0 || time <= 0)
                continue;
            basisMerged = true;
            // Taking off time % 100 drops the seconds, so 93145 joins the row labelled 93100.
            for (auto& [k, series] : store->series_)
                if (k.kind == kBasisHistoryKind && series.HasField(kBasisField))
                    series.MergeRow(DateTimeKey(date, time - time % 100), {{kBasisField, basis->second}});
            continue;
        }
        // Creates the series when it is not stored yet. It then has no time field, so the key
        // falls back to the date alone.
        CStoreSeries& s = store->series_[SeriesKey{pairs.items[i].kind, pairs.items[i].value}];
        // Bars without a time column are keyed by the date alone.
        const int64_t key = DateTimeKey(date, s.HasField(2) ? time : 0);
        if (pairs.items[i].kind == 1 || pairs.items[i].kind == 7)
            s.MergeIntradayRow(key, values);
        else if (pairs.items[i].kind == 2 && pairs.items[i].value >= kFirstMinuteBarPeriod &&
                 pairs.items[i].value <= kLastMinuteBarPeriod) {
            // The day's open, high and low are no minute's: the price joins
            // the bar of its minute (one-minute bars are labelled by their
            // start); a quote without its moment joins none.
            if (date > 0 && time > 0)
                s.MergeMinuteBarRow(DateTimeKey(date, time - time % 100), values,
                                    pairs.items[i].value == kFirstMinuteBarPeriod);
        } else {
            // The remaining kinds and bar periods take the values as they are, with no day total
            // split up.
            s.MergeRow(key, values);
        }
    }
    store->MarkChanged(clock_.nowMs());
    return true;
}

void CLocalStoreManager::RemoveSeries(std::string_view code, int32_t kind, int32_t value) {
    auto store = Find(code);
    if (!store)
        return;
    std::lock_guard lock(store->mutex_);
    // The completeness marks go with the series, so a later answer starts from nothing.
    store->series_.erase(SeriesKey{kind, value});
    store->MarkChanged(clock_.nowMs());
}

// The callback runs with the manager's mutex held and must not call back into the manager.
void CLocalStoreManager::MarkSubscribed(const std::function<bool(std::string_view code)>& subscribed) {
    std::lock_guard lock(mutex_);
    for (auto& [code, store] : stores_)
        store->SetModified(subscribed(code));
}

void CLocalStoreManager::Trim() {
    int64_t now = clock_.nowMs();
    std::lock_guard lock(mutex_);
    // Below the limit nothing is removed, however old the stores are.
    if (stores_.size() < settings_.limit)
        return;
    // The separate mark lets the first trim run at once, since the last trim time means nothing
    // before it.
    if (trimmed_ && now - lastTrim_ < settings_.trimIntervalMs)
        return;
    trimmed_ = true;
    lastTrim_ = now;
    std::erase_if(stores_, [&](const auto& entry) {
        const auto& store = entry.second;
        // A store goes when it is not subscribed and has been unchanged for longer than the idle
        // time. The count can therefore stay above the limit.
        return !store->IsModified() && now - store->GetChangeTime() > settings_.idleMs;
    });
}

// ---- FilterItemPairs ---------------------------------------------------------

void FilterItemPairs(const CIntArray& ids, const CPairList& pairs, CPairList& out, bool removal, bool type64) {
    // Emptied first, so each early return below leaves an empty result. It must not be the same
    // object as pairs, which is read afterwards.
    out.Free();
    if (ids.count <= 0 || !ids.items || pairs.count <= 0 || !pairs.items)
        return;
    auto holds = [&](int32_t id) { return std::find(ids.items, ids.items + ids.count, id) != ids.items + ids.count; };
    std::vector<KindValuePair> picked;
    for (int32_t i = 0; i < pairs.count; ++i) {
        const KindValuePair& p = pairs.items[i];
        const auto* needed = NeededIds(p.kind);
        if (!needed)
            continue;
        int32_t counted = 0, held = 0;
        for (int32_t id : *needed) {
            if (id < 2)
                continue;
            ++counted;
            held += holds(id) ? 1 : 0;
        }
        if (counted == 0)
            continue;
        // A removal takes a pair when all its counted ids are among those given, an addition when
        // at least one is and the kind is 2 or type64 is set. For kind 1 the ids 3 and 8 are two
        // of four: no removal, and an addition with type64 alone.
        bool take = removal ? held == counted : held > 0 && (p.kind == 2 || type64);
        if (take)
            picked.push_back(p);
    }
    if (picked.empty())
        return;
    out.items = static_cast<KindValuePair*>(std::malloc(picked.size() * sizeof(KindValuePair)));
    // If the allocation fails the result stays empty, as the count is set after the copy.
    if (!out.items)
        return;
    std::memcpy(static_cast<void*>(out.items), picked.data(), picked.size() * sizeof(KindValuePair));
    out.count = static_cast<int32_t>(picked.size());
}

}  // namespace tavro
