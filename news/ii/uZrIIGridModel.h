#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "news/ii/uZrIIType.h"
#include "platform/msgwin/MsgTarget.h"
#include "platform/msgwin/WeakRef.h"

// What an information grid shows and asks for, without the widget: the
// query the receivers serve, the shown items (newest on top, at most
// PageCount) and their fading states. It lives on the main thread, which
// alone touches its lists; receivers on other threads hand it owned items by
// posts to Target() addressed through Ref(), so a freed grid drops them.
namespace news::ii {

class TZrIIConfigManager;

enum TZrIIReceiveType : std::uint8_t { rtPull, rtPush };

// Rolling states: a pushed item starts at 10 and fades one step a second
// to 6; pulled items are 0, items of a fixed list 1.
inline constexpr std::uint8_t IIRollingPushed = 10;
inline constexpr std::uint8_t IIRollingDone = 6;

class TZrIIGridModel {
public:
    TZrIIGridModel();
    ~TZrIIGridModel();
    TZrIIGridModel(const TZrIIGridModel&) = delete;
    TZrIIGridModel& operator=(const TZrIIGridModel&) = delete;

    // --- the query (main thread) ----------------------------------------
    void SetServerName(const std::string& AName) {
        if (!AName.empty())
            ServerName = AName;
    }
    std::string ServerName;
    std::string Command;
    std::string DefaultCMD;
    std::string DetailServer;
    std::vector<TZrIIIndicator> SubscribeList;
    int PageCount = 0;
    int PageNo = 0;
    TDateTime BeginDate = IINoDate;
    TDateTime EndDate = IINoDate;
    TZrIINewsDecodeType DecodeType = ndNews;
    TZrIIDownloadType DownloadType = dltNormal;
    bool IsQueryDetail = false;
    TZrIIReceiveType ReceiveType = rtPull;
    // The control's handle: requests are named after it, and none go out
    // before it exists.
    std::intptr_t Handle = 0;
    // Rows that fit; the receiver sets PageCount from it before each request.
    std::function<int()> CalcPageCount;

    // Clears the shown items and the conditions; dates to "none".
    void Init();
    // Fills an empty condition list from the configuration's indicators,
    // then empties every value.
    void InitIndicator(const TZrIIConfigManager& AConfig);
    std::string GetConditionValue(int AId) const;
    void SetConditionValue(int AId, const std::string& AValue);

    // --- hand-off from the receivers (any thread) -------------------------
    platform::MsgTarget::Handle Target() const { return FTarget->handle(); }
    // The grid's queue: the widget hands it the host's loop, tests pump it.
    platform::MsgTarget& Messages() { return *FTarget; }
    platform::WeakRef<TZrIIGridModel> Ref() const { return FWeak.ref(); }
    // Each pull request takes a token; an answer for an older one is dropped.
    std::uint64_t NewPullToken() { return ++FPullToken; }
    // Pushes carry the subscription generation; UnSubscribe moves it on, so
    // nothing posted before it shows.
    std::uint64_t PushGeneration() const { return FPushGeneration; }
    void NextPushGeneration() { ++FPushGeneration; }

    // --- main thread -----------------------------------------------------
    // A pulled page replaces the rows, unhighlighted.
    void ShowPulled(std::uint64_t AToken, TZrIINewsList AItems);
    // A pushed item goes on top; the oldest row leaves when PageCount are
    // shown. With PageCount 0 the item is dropped before any use.
    void ShowPushed(std::uint64_t AGeneration, std::unique_ptr<TZrIINewsInfo> AItem);
    // A fixed list (favourites): rows as given, state 1.
    void BindFixed(const std::vector<const TZrIINewsInfo*>& AItems);
    // One second of fading; true when an item changed.
    bool RollingTick();
    void ClearAllNodes();

    const TZrIINewsList& InfoList() const { return FInfoList; }
    // The selected row, -1 for none; kept across pushes unless pushed out.
    int CurrentRow = -1;
    std::function<TDateTime()> Now;
    // Called after rows change (repaint) and for every shown pushed item.
    std::function<void()> OnChanged;
    std::function<void(const TZrIINewsInfo&)> OnRolling;
    // The ids the user has read (the read list), looked up when a row is shown.
    std::function<bool(const std::string&)> IsReaded;

private:
    void Prepare(TZrIINewsInfo& AItem) const;

    TZrIINewsList FInfoList;
    std::uint64_t FPullToken = 0;
    std::uint64_t FPushGeneration = 1;
    std::unique_ptr<platform::MsgTarget> FTarget;
    platform::WeakFactory<TZrIIGridModel> FWeak{this};
};

}  // namespace news::ii
