#pragma once

#include "tavro/data/DataItemRecords.h"

#include <compare>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Clock;
}

// The local store: per security code, the data of the decoded messages the
// client has seen (latest real-time values, history series, level-2 order
// queues, short-term signals), kept so that the data items can answer from
// it. Thread-safe: the dispatch thread fills it, the host's threads read it.
namespace tavro {

struct CDecodedPacket;
struct CDataTable;
struct CIntArray;
struct CPairList;

// The ex-rights records of a share: the table of field 150 (kind 8), its
// rows' dates, factors and memos.
inline constexpr int32_t kExRightsKind = 8;
inline constexpr uint16_t kExRightsFactorField = 150;
inline constexpr uint16_t kExRightsMemoField = 153;

// Names one history series of a code: (history kind, period), or
// (7, start) for the multi-day intraday kind.
struct SeriesKey {
    int32_t kind = 0;
    int32_t value = 0;
    auto operator<=>(const SeriesKey&) const = default;
};

// One history series: rows ordered by their 64-bit key (date in the high
// half and time in the low half, or a whole-row index for the order-flow
// kinds), one column of numbers per field id.
class CStoreSeries {
public:
    const std::vector<uint16_t>& fieldIds() const { return fieldIds_; }
    const std::vector<int64_t>& keys() const { return keys_; }
    int32_t rowCount() const { return static_cast<int32_t>(keys_.size()); }
    // The column of a field id; nullptr when the series has none.
    const std::vector<double>* Column(uint16_t fieldId) const;
    int64_t GetFirstKey() const { return keys_.empty() ? 0 : keys_.front(); }
    int64_t GetLastKey() const { return keys_.empty() ? 0 : keys_.back(); }

    // The table's rows replace the stored rows of its key range.
    void MergeTable(const CDataTable& table);
    // One row: the values of the series' fields found in `values`; the key's (last) row is updated.
    void MergeRow(int64_t key, const std::map<uint16_t, double>& values);
    // The same for an intraday series: the day's running volume and amount
    // (8, 59) become what the day added beyond the key's other rows, so the
    // rows of a day add up to its totals.
    void MergeIntradayRow(int64_t key, const std::map<uint16_t, double>& values);
    // The same for a series of minute bars: the live price (3) joins the
    // bar of its minute (`key`, the minute's start) as its close, high and
    // low, opening a new bar when the series holds none of that minute;
    // volume and amount as for an intraday series. With `newBars` false
    // (bars of several minutes, labelled by the server) the price joins the
    // day's newest bar only and no bar is made. A bar's own date and time
    // stay its label: the live quote's are its moment, not the bar's.
    void MergeMinuteBarRow(int64_t key, const std::map<uint16_t, double>& values, bool newBars);
    // The other series' rows: a key this series holds takes the other's
    // values in its last row, a new key a row of its own.
    void MergeSeries(const CStoreSeries& other);
    // A new row after the key's rows (a trade: several may share a second).
    void AppendRow(int64_t key, const std::map<uint16_t, double>& values);
    bool HasField(uint16_t fieldId) const;
    void Delete();
    // What the server said of the series' completeness (the status extra
    // values of its answers, kHistoryStatusNewField): once an answer reached
    // the oldest bar it stays reached, as later answers only add rows; the
    // newest part is as the last answer that stated it says.
    bool NewestComplete() const { return newestComplete_; }
    bool OldestComplete() const { return oldestComplete_; }

private:
    int32_t AddField(uint16_t fieldId);
    size_t RowFor(int64_t key);  // index of the key's last row, inserted zeroed when new

    std::vector<uint16_t> fieldIds_;
    std::vector<int64_t> keys_;
    std::vector<std::vector<double>> columns_;
    bool newestComplete_ = false;
    bool oldestComplete_ = false;
};

// The level-2 queue at one price and side.
struct StoredQueueLevel {
    uint32_t side = 0;
    double price = 0;
    int32_t levelValue = 0;
    struct Order {
        int32_t kind = 0;
        int32_t second = 0;
        int32_t main = 0;
    };
    std::vector<Order> orders;
};

// The stored data of one code.
class CLocalStore {
public:
    explicit CLocalStore(std::string code) : code_(std::move(code)) {}
    const std::string& code() const { return code_; }

    void SetModified(bool flag);
    bool IsModified() const;
    void Touch(int64_t nowMs);
    int64_t GetChangeTime() const;
    // Counts the changes of the stored data, so readers can keep what they
    // computed from it until it changes.
    uint64_t Version() const;

    // Copies for the readers (taken under the store's lock).
    bool CopySeries(SeriesKey key, CStoreSeries& out) const;
    // The series' completeness as the server stated it (both false when
    // the store has no such series).
    void SeriesStatus(SeriesKey key, bool& newest, bool& oldest) const;
    // Every series of a history kind (an answer and the tables pushed
    // since, say) merged into one, in the order of their keys; false when
    // there is none.
    bool CopyMergedSeries(int32_t kind, CStoreSeries& out) const;
    std::vector<SeriesKey> SeriesKeys() const;
    std::map<uint16_t, double> RealTime() const;
    std::vector<StoredQueueLevel> Queues() const;
    // The short-term signals pushed (less those a later history answer holds).
    std::vector<TZrShortSmartItem> Signals() const;
    // The signals of the last history answer (kind 30): the day's so far.
    std::vector<TZrShortSmartItem> HistorySignals() const;
    // The memos of the ex-rights records (kind 8) by their date, which the
    // series (numbers only) cannot hold.
    std::map<int64_t, std::string> ExRightsMemos() const;

private:
    friend class CLocalStoreManager;
    // Under the lock.
    void MarkChanged(int64_t nowMs) {
        changeTime_ = nowMs;
        ++version_;
    }

    const std::string code_;
    mutable std::mutex mutex_;
    std::map<SeriesKey, CStoreSeries> series_;
    std::map<uint16_t, double> realTime_;
    std::vector<StoredQueueLevel> queues_;
    std::vector<TZrShortSmartItem> signals_;
    std::vector<TZrShortSmartItem> historySignals_;
    std::map<int64_t, std::string> exRightsMemos_;
    bool modified_ = false;
    int64_t changeTime_ = 0;
    uint64_t version_ = 0;
};

struct LocalStoreSettings {
    // Trimming starts once this many codes have a store.
    size_t limit = 500;
    int64_t trimIntervalMs = 30000;
    // Unsubscribed stores unchanged for longer than this are deleted.
    int64_t idleMs = 60000;
    // Signals kept per code, pushed and answered each; the oldest go first.
    size_t maxSignals = 10000;
};

class CLocalStoreManager {
public:
    explicit CLocalStoreManager(const platform::Clock& clock, LocalStoreSettings settings = {});
    ~CLocalStoreManager();
    CLocalStoreManager(const CLocalStoreManager&) = delete;
    CLocalStoreManager& operator=(const CLocalStoreManager&) = delete;

    // Keeps the data of a decoded message (read only; the caller frees it).
    void StoreMessage(const CDecodedPacket* packet, int32_t type);
    // Merges the latest real-time values of the code into the named series;
    // false when the code has no store or no pairs are given. The flag (a
    // type-64 message carrying item 8 or 9) marks a trade: only then does
    // the trade series gain a row, one per push; other series take every
    // value the store holds either way.
    bool MergeRealTime(std::string_view code, const CPairList& pairs, bool volumeFlag);
    void RemoveSeries(std::string_view code, int32_t kind, int32_t value);
    // Flags exactly the stores whose codes (upper case) `subscribed` holds
    // as in use. It is asked under the manager's lock, so it must not call
    // back into the manager.
    void MarkSubscribed(const std::function<bool(std::string_view code)>& subscribed);
    void Trim();

    // The store of a code (letter case ignored); nullptr when none.
    std::shared_ptr<CLocalStore> Find(std::string_view code) const;
    size_t Count() const;

private:
    std::shared_ptr<CLocalStore> Obtain(std::string_view code);
    void StoreValueLists(const CDecodedPacket& packet);
    // The packet's tables, of one history kind only when `onlyKind` is set.
    void StoreTables(const CDecodedPacket& packet, std::optional<int32_t> onlyKind = std::nullopt);
    // The memo column of an ex-rights table (under the store's lock).
    static void TakeExRightsMemos(const CDataTable& table, CLocalStore& store);
    void StoreQueues(const CDecodedPacket& packet);
    void StoreSignals(const CDecodedPacket& packet);
    // A signal history answer replaces the store's history signals (under its lock).
    void TakeSignalHistory(const CDataTable& table, CLocalStore& store) const;

    const platform::Clock& clock_;
    const LocalStoreSettings settings_;
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<CLocalStore>> stores_;
    bool trimmed_ = false;
    int64_t lastTrim_ = 0;
};

// The pairs of `pairs` whose history kind the item ids concern (see the
// kind table in LocalStore.cpp). Removal: the ids hold every needed id of
// the kind. Update: they hold at least one, and kinds other than 2 only for
// a type-64 message. An empty id list gives no pairs.
void FilterItemPairs(const CIntArray& ids, const CPairList& pairs, CPairList& out, bool removal, bool type64);

// The 64-bit key of a real-time value set or table row: date in the high
// half, time in the low half.
int64_t DateTimeKey(int64_t date, int64_t time);
// The date (high half) of such a key.
inline int32_t DateOfKey(int64_t key) { return static_cast<int32_t>(static_cast<uint64_t>(key) >> 32); }

}  // namespace tavro
