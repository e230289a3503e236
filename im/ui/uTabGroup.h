#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "im/ui/IMControl.h"
#include "platform/gfx/Bitmap.h"

// The vertical tab strip of the tabbed chat window: one 70-pixel tab per
// chat (tagged with its chat id), scroll headers above and below when they
// do not fit, a selected tab, a hover state and flashing tabs with a badge
// counting the messages that came while not selected. Pictures come from
// the owner; without them the tabs paint gradients. Main thread only.
namespace im::ui {

enum TTabAction { taUpdate, taDelete, taClick };
enum THeaderAction { thUpdate, thUp, thDown };
enum TZHeaderType { htTop, htBottom };

// Kinds: 0 normal, 1 selected, 2 under the pointer, 3 flashing, 4 badge,
// 5/6 up arrow (under the pointer), 7/8 down arrow; null: no picture.
using TGetTabImgEvent = std::function<const gfx::Bitmap*(int AImgIndex)>;
using TTabActionEvent = std::function<void(TTabAction AAction, int ATabTag)>;

struct TZTab {
    std::string Caption;
    int Tag = 0;
    bool IsAtCursor = false;
    bool IsSelected = false;
    bool IsFlashing = false;
    int FlashCount = 0;
    int MsgCount = 0;
    // Flashing also zeroes both counts.
    void SetFlashing(bool AOn) {
        IsFlashing = AOn;
        FlashCount = 0;
        MsgCount = 0;
    }
    // The badge shows: it blinks three times, then stays.
    bool BadgeShown() const { return IsFlashing && (FlashCount >= 6 || FlashCount % 2 == 0); }
};

class TZTabPanelGroup : public TIMControl {
public:
    explicit TZTabPanelGroup(TGetTabImgEvent AImages = nullptr);

    void AddATab(const std::string& ATabCaption, int ATabTag);
    void DelATab(int ATag);
    void ActiveATab(int ATag);
    bool FlashATab(int ATag);
    void UpdateTabCaption(int ATagId, const std::string& ACaption);
    void UpdateATabTag(int AOldTagId, int ANewTagId);
    int TabCount() const { return int(FTabs.size()); }
    TTabActionEvent TabActionEvent;

    // Geometry.
    gfx::Rect TabRect(int AIndex) const;
    gfx::Rect HeaderRect(TZHeaderType AType) const;
    bool HeaderVisible(TZHeaderType AType) const { return FHeaderVisible[AType]; }
    int FirstIndex() const { return FFirstIndex; }
    const TZTab& Tab(int AIndex) const { return FTabs.at(std::size_t(AIndex)); }
    int IndexOfTag(int ATag) const;
    int SelectedIndex() const;
    // Whether the tab is drawn (lies fully inside the tab area).
    bool TabShown(int AIndex) const;
    // The flash timer (500 ms) should run.
    bool FlashRunning() const { return FFlashRunning; }
    std::function<void(bool ARun)> OnFlashTimer;
    // One tick of the flash timer; false stops it.
    bool FlashStep();

    void Paint(gfx::Canvas& ACanvas) override;
    void MouseDown(TIMMouseButton AButton, gfx::Point APoint, bool ADouble) override;
    void MouseMove(gfx::Point APoint) override;
    void MouseUp(TIMMouseButton AButton, gfx::Point APoint) override;
    void MouseLeave() override;

protected:
    void Resized() override { UpdateHeaders(); }

private:
    // -1 none, 0.. a tab, -2 the top header, -3 the bottom one.
    int HitTest(gfx::Point APoint) const;
    void SetObjectAtCursor(int AObject);
    void Select(int AIndex);
    void ScrollIntoView(int AIndex);
    void UpdateHeaders();
    void HeaderAction(THeaderAction AAction);
    void SetFlashTimer(bool ARun);
    void DrawTab(gfx::Canvas& ACanvas, int AIndex);
    void DrawHeader(gfx::Canvas& ACanvas, TZHeaderType AType);

    TGetTabImgEvent FImages;
    std::vector<TZTab> FTabs;
    int FFirstIndex = 0;
    int FObjectAtCursor = -1;
    bool FHeaderVisible[2] = {false, false};
    bool FFlashRunning = false;
};

}  // namespace im::ui
