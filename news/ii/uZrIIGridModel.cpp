/*
 * Holds the rows of a news grid and decides which arriving items become rows. ShowPulled and
 * BindFixed replace the rows, ShowPushed adds one on top; all three pass their items through
 * Prepare and then call OnChanged. ShowPulled compares a token and ShowPushed a generation first,
 * so late posts change nothing. RollingTick then counts the pushed rows down.
 */
#include "news/ii/uZrIIGridModel.h"

#include <chrono>

#include "core/datetime/ServerClock.h"
#include "news/ii/uZrIIConfig.h"

namespace news::ii {

namespace {

TDateTime systemNow() { return core::ServerDateTime(std::chrono::system_clock::now()); }

}  // namespace

TZrIIGridModel::TZrIIGridModel() : Now(systemNow), FTarget(std::make_unique<platform::MsgTarget>()) {}

// References are cut before the members go, so a post still queued finds no grid.
TZrIIGridModel::~TZrIIGridModel() { FWeak.invalidate(); }

void TZrIIGridModel::Init() {
    ClearAllNodes();
    SubscribeList.clear();
    BeginDate = EndDate = IINoDate;
}

void TZrIIGridModel::InitIndicator(const TZrIIConfigManager& AConfig) {
    if (SubscribeList.empty())
        SubscribeList = AConfig.IndicatorIDs;
    for (TZrIIIndicator& i : SubscribeList)
        i.FValue.clear();
}

std::string TZrIIGridModel::GetConditionValue(int AId) const {
    for (const TZrIIIndicator& i : SubscribeList)
        if (i.FID == AId)
            return i.FValue;
    return {};
}

void TZrIIGridModel::SetConditionValue(int AId, const std::string& AValue) {
    for (TZrIIIndicator& i : SubscribeList)
        if (i.FID == AId) {
            i.FValue = AValue;
            return;
        }
}

// Stamps the time of arrival and, if IsReaded is set, looks up the read mark; without that
// function an item counts as unread.
void TZrIIGridModel::Prepare(TZrIINewsInfo& AItem) const {
    AItem.FArrived = Now();
    AItem.FNode = nullptr;
    AItem.FReaded = IsReaded && IsReaded(AItem.FID);
}

// Does not call OnChanged: callers that need a repaint do it once the new rows are in.
void TZrIIGridModel::ClearAllNodes() {
    FInfoList.clear();
    CurrentRow = -1;
}

void TZrIIGridModel::ShowPulled(std::uint64_t AToken, TZrIINewsList AItems) {
    if (AToken != FPullToken)
        return;  // the answer of a request that a newer one replaced
    ClearAllNodes();
    // A PageCount of 0 or less keeps no item, yet the old rows are gone and OnChanged still runs.
    const std::size_t keep = PageCount > 0 ? static_cast<std::size_t>(PageCount) : 0;
    if (AItems.size() > keep)
        AItems.resize(keep);
    for (auto& item : AItems) {
        item->FRollingState = 0;
        Prepare(*item);
        FInfoList.push_back(std::move(item));
    }
    if (OnChanged)
        OnChanged();
}

void TZrIIGridModel::ShowPushed(std::uint64_t AGeneration, std::unique_ptr<TZrIINewsInfo> AItem) {
    if (AGeneration != FPushGeneration || !AItem || PageCount <= 0)
        return;  // unsubscribed since, or no row to show it in
    AItem->FRollingState = IIRollingPushed;
    Prepare(*AItem);
    // A loop, because PageCount may have shrunk since the last item. With PageCount 3 and rows A,
    // B, C, a selected C leaves and CurrentRow becomes -1; a selected B stays at 1 here and moves
    // to 2 once the new row is in.
    while (!FInfoList.empty() && FInfoList.size() >= static_cast<std::size_t>(PageCount)) {
        if (CurrentRow == static_cast<int>(FInfoList.size()) - 1)
            CurrentRow = -1;
        FInfoList.pop_back();
    }
    FInfoList.insert(FInfoList.begin(), std::move(AItem));
    if (CurrentRow >= 0)
        ++CurrentRow;
    if (OnRolling)
        OnRolling(*FInfoList.front());
    if (OnChanged)
        OnChanged();
}

// PageCount is not applied to a fixed list. The pointers must not be null; the items are copied,
// so the caller keeps its own.
void TZrIIGridModel::BindFixed(const std::vector<const TZrIINewsInfo*>& AItems) {
    ClearAllNodes();
    for (const TZrIINewsInfo* i : AItems) {
        auto copy = std::make_unique<TZrIINewsInfo>(*i);
        copy->FRollingState = 1;
        Prepare(*copy);
        FInfoList.push_back(std::move(copy));
    }
    if (OnChanged)
        OnChanged();
}

bool TZrIIGridModel::RollingTick() {
    bool changed = false;
    // A pushed item goes from 10 to 6 in four ticks and then rests; states 0 and 1 lie below the
    // limit and stay as they are.
    for (auto& item : FInfoList)
        if (item->FRollingState > IIRollingDone) {
            --item->FRollingState;
            changed = true;
        }
    if (changed && OnChanged)
        OnChanged();
    return changed;
}

}  // namespace news::ii
