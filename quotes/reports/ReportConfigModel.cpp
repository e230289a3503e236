#include "quotes/reports/ReportConfigModel.h"

#include <algorithm>

namespace quotes::reports {

using quotedata::reports::stDefShow;
using quotedata::reports::stShow;

std::vector<std::string> TReportConfigModel::Captions(const std::vector<TEntry>& AList) {
    std::vector<std::string> out;
    for (const TEntry& e : AList)
        out.push_back(e.Field->Caption);
    return out;
}

bool TReportConfigModel::InRight(const std::string& ACaption) const {
    return std::any_of(m_right.begin(), m_right.end(), [&](const TEntry& e) { return e.Field->Caption == ACaption; });
}

void TReportConfigModel::SetIndexItems(const TFieldList* ADefColumnsConfig, const TFieldList* AColumnsConfig) {
    FDefColumnsConfig = ADefColumnsConfig;
    FColumnsConfig = AColumnsConfig;
    m_left.clear();
    m_right.clear();
    if (FColumnsConfig)
        for (const auto& f : *FColumnsConfig)
            if (f && f->ShowState != stDefShow)
                m_right.push_back({f.get()});
    if (FDefColumnsConfig)
        for (const auto& f : *FDefColumnsConfig)
            if (f && f->ShowState != stDefShow && !InRight(f->Caption))
                m_left.push_back({f.get()});
}

void TReportConfigModel::MoveSelected(std::vector<TEntry>& AFrom, std::vector<TEntry>& ATo, bool AAll) {
    std::vector<TEntry> keep;
    for (TEntry& e : AFrom) {
        if (AAll || e.Selected)
            ATo.push_back({e.Field, false});
        else
            keep.push_back(e);
    }
    AFrom = std::move(keep);
}

void TReportConfigModel::SelAll() { MoveSelected(m_left, m_right, true); }
void TReportConfigModel::Sel() { MoveSelected(m_left, m_right, false); }
void TReportConfigModel::DelAll() { MoveSelected(m_right, m_left, true); }
void TReportConfigModel::Del() { MoveSelected(m_right, m_left, false); }

void TReportConfigModel::Up() {
    if (m_right.empty())
        return;
    if (std::none_of(m_right.begin(), m_right.end(), [](const TEntry& e) { return e.Selected; })) {
        m_right.back().Selected = true;
        return;
    }
    for (std::size_t i = 0; i < m_right.size(); ++i) {
        if (!m_right[i].Selected)
            continue;
        if (i == 0)
            return;
        std::swap(m_right[i - 1], m_right[i]);
    }
}

void TReportConfigModel::Down() {
    if (m_right.empty())
        return;
    if (std::none_of(m_right.begin(), m_right.end(), [](const TEntry& e) { return e.Selected; })) {
        m_right.front().Selected = true;
        return;
    }
    for (std::size_t i = m_right.size(); i-- > 0;) {
        if (!m_right[i].Selected)
            continue;
        if (i + 1 == m_right.size())
            return;
        std::swap(m_right[i + 1], m_right[i]);
    }
}

void TReportConfigModel::ResumeDefIndex() {
    m_left.clear();
    m_right.clear();
    if (!FDefColumnsConfig)
        return;
    for (const auto& f : *FDefColumnsConfig)
        if (f && f->ShowState == stShow)
            m_right.push_back({f.get()});
    for (const auto& f : *FDefColumnsConfig)
        if (f && f->ShowState != stDefShow && !InRight(f->Caption))
            m_left.push_back({f.get()});
}

std::string TReportConfigModel::GetShowColumns() const {
    std::string out;
    auto add = [&](const std::string& name) {
        if (!out.empty())
            out += ',';
        out += name;
    };
    if (FDefColumnsConfig)
        for (const auto& f : *FDefColumnsConfig)
            if (f && f->ShowState == stDefShow)
                add(f->Name);
    for (const TEntry& e : m_right)
        add(e.Field->Name);
    return out;
}

}  // namespace quotes::reports
