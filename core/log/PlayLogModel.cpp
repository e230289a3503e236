/*
 * Keeps the rows of a log-switch form in step with the log manager. Fill copies the manager's
 * states into the rows; clicks change the rows first and then pass the new switch to the manager
 * through ChangeList. A row's own switch survives while the master is off, and only the effect
 * shown depends on both.
 */
#include "core/log/PlayLogModel.h"

#include <algorithm>

#include "core/log/uZrlog.h"

namespace {
const char* const kOn = "打开";
const char* const kOff = "关闭";
const char* const kInEffect = "开启";
const char* const kOpenLog = "打开日志";
}  // namespace

// The manager must not be null, as Fill calls it at once.
TZrPlayLogModel::TZrPlayLogModel(ZrPtr<TZrLogMgr> AManager) : mgr_(std::move(AManager)) { Fill(); }

void TZrPlayLogModel::Fill() {
    std::vector<TLogState> states = mgr_->GetLogState();
    if (states.empty())
        return;
    // The first state is special: its name is the configuration file and its switch is the master.
    // The logs start at index 1.
    configFile_ = states[0].m_strName;
    master_ = states[0].m_bState;
    for (std::size_t i = 1; i < states.size(); ++i) {
        const TLogState& s = states[i];
        std::string own = s.m_bState ? kOn : kOff;
        std::string effect = master_ && s.m_bState ? kInEffect : kOff;
        // Matching by name updates a known row in place, so a reload keeps the row order. Rows
        // whose names are no longer reported stay.
        auto it = std::find_if(rows_.begin(), rows_.end(), [&](const Row& r) { return r.name == s.m_strName; });
        if (it != rows_.end()) {
            it->own = own;
            it->effect = effect;
        } else {
            rows_.push_back({s.m_strName, own, effect, kOpenLog});
        }
    }
}

void TZrPlayLogModel::OpenClick() {
    master_ = !master_;
    for (Row& r : rows_) {
        // Rows that are off themselves need no branch when the master comes on: their effect
        // already reads kOff.
        if (!master_)
            r.effect = kOff;
        else if (r.own == kOn)
            r.effect = kInEffect;
    }
    // The empty name stands for the master switch rather than a log.
    mgr_->ChangeList({}, master_, false);
}

bool TZrPlayLogModel::ItemColumClick(int ARow, int AColumn) {
    if (AColumn != 1 || !master_ || ARow < 0 || ARow >= static_cast<int>(rows_.size()))
        return false;
    Row& r = rows_[static_cast<std::size_t>(ARow)];
    bool on = r.own != kOn;
    r.own = on ? kOn : kOff;
    // The master is on here, so the effect follows the row's own switch directly.
    r.effect = on ? kInEffect : kOff;
    mgr_->ChangeList(r.name, on, false);
    return true;
}

void TZrPlayLogModel::Reload() {
    mgr_->LoadAttribute();
    Fill();
}

void TZrPlayLogModel::DeleteNode(const std::string& AName) {
    rows_.erase(std::remove_if(rows_.begin(), rows_.end(), [&](const Row& r) { return r.name == AName; }), rows_.end());
    mgr_->ChangeList(AName, false, true);
}

std::filesystem::path TZrPlayLogModel::LogFileOf(int ARow) const {
    if (ARow < 0 || ARow >= static_cast<int>(rows_.size()))
        return {};
    return mgr_->GetFilePath() / (rows_[static_cast<std::size_t>(ARow)].name + ".Log");
}

std::string TZrPlayLogModel::CellText(int ARow, int AColumn) const {
    if (ARow < 0 || ARow >= static_cast<int>(rows_.size()))
        return {};
    const Row& r = rows_[static_cast<std::size_t>(ARow)];
    switch (AColumn) {
        case 0:
            return r.name;
        case 1:
            return r.own;
        case 2:
            return r.effect;
        case 3:
            return r.action;
        default:
            return {};
    }
}

TZrPlayLogModel::Colour TZrPlayLogModel::CellColour(int ARow, int AColumn) const {
    // Tested before the master, so the action column stays red even while the other switches are
    // grey.
    if (AColumn == 3)
        return Colour::Red;
    if (AColumn != 1 && AColumn != 2)
        return Colour::Default;
    if (!master_)
        return Colour::Grey;
    return CellText(ARow, AColumn) == kOff ? Colour::Green : Colour::Red;
}
