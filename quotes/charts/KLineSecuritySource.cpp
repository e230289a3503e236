/*
 * Answers the pane's questions about bars from one bound data object, and from member securities
 * reached through it. Series keeps each row it has fetched, and BarDate and BarTime read arrays
 * decoded from the date row. Calls that change what the object holds end in Reset, which empties
 * these caches here and in the other sources, so the next read asks again. With nothing bound,
 * reads answer with empty values, 0, false or -1.
 */
#include "quotes/charts/KLineSecuritySource.h"

#include "hqcalc/QuoteValues.h"
#include "quotedata/uZrHQSecurityNew.h"

#include <stdexcept>

namespace quotes::charts {

// Nothing here frees `sec`, so it has to stay alive while bound; null unbinds. The other sources
// are rebound rather than erased, so pointers handed out by OtherSecurity still point at the same
// sources afterwards.
void TKLineSecuritySource::Bind(quotedata::TZrHQNewSecurity* sec) {
    FThread.check();
    m_sec = sec;
    Reset();
    // The other securities follow to the new object's members.
    for (auto& [code, other] : m_others)
        other->Bind(sec ? sec->MemberSecurity(code) : nullptr);
}

void TKLineSecuritySource::Reset() {
    FThread.check();
    m_series.clear();
    m_dates.clear();
    m_times.clear();
    m_datesRead = false;
    // Cleared too, so that the date row is prepared again before the next item is.
    m_datesPrepared = false;
    for (auto& [code, other] : m_others)
        other->Reset();
}

// Null when nothing is bound or the data object has no such member. The returned source belongs to
// this one.
IKLineDataSource* TKLineSecuritySource::OtherSecurity(const std::string& code) {
    quotedata::TZrHQNewSecurity* member = m_sec ? m_sec->MemberSecurity(code) : nullptr;
    if (!member)
        return nullptr;
    std::unique_ptr<TKLineSecuritySource>& other = m_others[code];
    if (!other) {
        other = std::make_unique<TKLineSecuritySource>();
        // Handed over only at creation; a NameOf set later does not reach sources that already
        // exist.
        other->NameOf = NameOf;
    }
    // Bind empties the caches, so it runs only when the member object has changed; otherwise each
    // lookup would throw away rows already fetched.
    if (other->Bound() != member)
        other->Bind(member);
    return other.get();
}

std::string TKLineSecuritySource::SecurityID() { return m_sec ? m_sec->GetSecurityID() : std::string(); }

// Falls back to the code when there is no NameOf or it returns an empty name.
std::string TKLineSecuritySource::SecurityName() {
    const std::string code = SecurityID();
    const std::string name = NameOf && !code.empty() ? NameOf(code) : std::string();
    return name.empty() ? code : name;
}

void TKLineSecuritySource::ClearLocalData() {
    FThread.check();
    if (m_sec)
        m_sec->ClearLocalData(true);
    Reset();
}

void TKLineSecuritySource::SetCycleType(std::int32_t cycle) {
    FThread.check();
    if (m_sec)
        m_sec->SetCycleType(cycle);
    Reset();
}

void TKLineSecuritySource::Prepare(std::int32_t item, const std::vector<double>& params) {
    if (!m_sec)
        return;
    // The date row goes first, once per Reset. The nested call passes kItemDateTime itself, so the
    // recursion stops after one level.
    if (item != kItemDateTime && !m_datesPrepared)
        Prepare(kItemDateTime, {});
    m_sec->Prepare(item, 0, -1, params, 0);
    // Dropping the kept row makes the next Series fetch the newly prepared one. For the date row,
    // the cleared m_datesRead also has the decoded dates and times rebuilt.
    m_series.erase(item);
    if (item == kItemDateTime) {
        m_datesRead = false;
        m_datesPrepared = true;
    }
}

std::span<const double> TKLineSecuritySource::Series(std::int32_t item) {
    if (!m_sec)
        return {};
    auto it = m_series.find(item);
    if (it == m_series.end()) {
        // The validity row is derived from the bars: the data object holds it
        // only once asked to prepare it, and the pane reads it before
        // preparing anything (without this the pane never had valid data).
        if (item == kItemValidity)
            Prepare(kItemValidity, {});
        if (item == kItemDateTime && !m_datesPrepared)
            Prepare(kItemDateTime, {});
        // Looked up only after the Prepare calls, which erase from this map. The entry then
        // answers until Prepare for the same item or Reset removes it.
        it = m_series.emplace(item, m_sec->GetCycleArrayPtr(item, 0)).first;
    }
    return it->second;
}

std::int32_t TKLineSecuritySource::DataStartCycle(std::int32_t item) {
    return m_sec ? m_sec->GetDataStartCycle(item) : 0;
}

void TKLineSecuritySource::ReadDates() {
    if (m_datesRead)
        return;
    m_datesRead = true;
    // The row as a whole, once: the data object loads a bar row whole on each
    // ask, so asking bar by bar took the square of the bars at every refresh.
    const std::span<const double> row = Series(kItemDateTime);
    // Both arrays take the row's length, so one bar index serves dates and times alike. An empty
    // row leaves them empty, and each bar then reads as 0.
    m_dates.resize(row.size());
    m_times.resize(row.size());
    for (std::size_t i = 0; i < row.size(); ++i) {
        m_dates[i] = hqcalc::DateTimeToDateInt(row[i]);
        m_times[i] = BarTimeOfDateTime(row[i]);
    }
}

// A bar before the first or past the last gives 0, so callers can pass an index unchecked and test
// the answer.
std::int32_t TKLineSecuritySource::BarDate(std::int32_t bar) {
    ReadDates();
    return bar >= 0 && static_cast<std::size_t>(bar) < m_dates.size() ? m_dates[static_cast<std::size_t>(bar)] : 0;
}

std::int32_t TKLineSecuritySource::BarTime(std::int32_t bar) {
    ReadDates();
    return bar >= 0 && static_cast<std::size_t>(bar) < m_times.size() ? m_times[static_cast<std::size_t>(bar)] : 0;
}

// Only std::invalid_argument is turned into -1; other exceptions pass through to the caller.
std::int32_t TKLineSecuritySource::CycleByDate(std::int32_t date, bool left) {
    if (!m_sec)
        return -1;
    try {
        return m_sec->GetCycleByDateFast(hqcalc::DateIntToDateTime(date), left);
    } catch (const std::invalid_argument&) {
        // No such day: no bar has it.
        return -1;
    }
}

std::string TKLineSecuritySource::HistoryDataStartDate() {
    return m_sec ? m_sec->GetHistoryDataStartDate() : std::string();
}

std::string TKLineSecuritySource::HistoryDataEndDate() {
    return m_sec ? m_sec->GetHistoryDataEndDate() : std::string();
}

bool TKLineSecuritySource::HisLocalDataNew() { return m_sec && m_sec->GetHisLocalDataNew(); }

bool TKLineSecuritySource::HisLocalDataOld() { return m_sec && m_sec->GetHisLocalDataOld(); }

TKLineChipData TKLineSecuritySource::ChipData(std::int32_t first, std::int32_t last) {
    if (!m_sec)
        return {};
    quotedata::TVolumeChip c = m_sec->GetChipData(first, last);
    // Filled by position, so this order must match the field order of TKLineChipData. The data is
    // moved because `c` ends here.
    return {c.Base, c.Low, c.High, c.MaxValue, c.Count, std::move(c.Data)};
}

void TKLineSecuritySource::SetHQAFInfo(bool bIsAuto, std::int32_t mode, double date) {
    FThread.check();
    if (!m_sec)
        return;
    m_sec->SetHQAFInfo(bIsAuto, mode, date);
    // Rows fetched under the previous setting must not be served again.
    Reset();
}

bool TKLineSecuritySource::IsSuspention() { return m_sec && m_sec->GetIsSuspention(); }

// While nothing is bound the value is dropped, not kept for a later Bind.
void TKLineSecuritySource::SetIsSuspention(bool value) {
    FThread.check();
    if (!m_sec)
        return;
    m_sec->SetIsSuspention(value);
    Reset();
}

std::string TKLineSecuritySource::TextByCycle(std::int32_t item, double key) {
    return m_sec ? m_sec->GetTextByCycle(item, key) : std::string();
}

}  // namespace quotes::charts
