#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/thread/ThreadAffinity.h"

// The one tool-tip of the IM windows: immediate hints at the cursor and
// timed hints, shown about a second after a control asked and kept while
// the control's check holds. Each asking control owns a check id and closes
// only its own hint. The window itself (frameless, taking no focus, ticking
// on a one-second timer) is behind IIMHintSurface; tests hand in their own.
// Main thread only.
namespace im::ui {

// True while the hint about the sender is still wanted.
using TIMHintCheckMethord = std::function<bool(const void* ASender)>;

class IIMHintSurface {
public:
    virtual ~IIMHintSurface() = default;
    // Shows the laid-out lines at the cursor in a window of that size.
    virtual void ShowLines(const std::vector<std::string>& ALines, int AWidth, int AHeight) = 0;
    virtual void HideHint() = 0;
    // The check timer (one second) runs or stops.
    virtual void SetTimerEnabled(bool AEnabled) = 0;
    // Text measures in the hint's font.
    virtual int TextWidth(std::string_view AText) const = 0;
    virtual int TextHeight() const = 0;
};

// The lines a text shows as: a line longer than 20 characters is cut where
// it would reach the width of twenty full-width characters, the rest going
// before the next line.
std::vector<std::string> LayoutHintLines(std::string_view AText, const std::function<int(std::string_view)>& AWidth);

class TIMHintWindow {
public:
    // The single instance; its surface is the Qt tool-tip window unless a
    // test set another first.
    static TIMHintWindow& CreateHintWindow();
    static void FreeHintWindow();
    // Whether the single instance was made (and not freed).
    static bool Exists();

    explicit TIMHintWindow(std::unique_ptr<IIMHintSurface> ASurface);
    ~TIMHintWindow();
    TIMHintWindow(const TIMHintWindow&) = delete;
    TIMHintWindow& operator=(const TIMHintWindow&) = delete;

    void SetSurface(std::unique_ptr<IIMHintSurface> ASurface);

    // Ids run from 1 to 99999 and then start at 1 again (0 shows nothing).
    int ApplyATimeCheckHintId();
    void DoShowTimeHint(int ACheckHintId, const void* ASender, TIMHintCheckMethord AHintCheckFunc,
                        std::string_view AHint);
    void DoShowHint(const void* ASender, std::string_view AHint);
    void DoCloseHint(const void* ASender = nullptr);
    void Close() { DoCloseHint(this); }
    void Init();
    // The timer's tick.
    void CheckTick();

    const std::string& CurrentHint() const { return FCurrentHint; }
    int CurrentHintTimeCheckId() const { return FCurrentHintTimeCheckId; }
    const void* Target() const { return FTarget; }
    void SetTarget(const void* ATarget) { FTarget = ATarget; }
    bool TimerEnabled() const { return FTimerEnabled; }
    std::size_t QueuedCount() const { return FHintQueue.size(); }

private:
    struct TIMHintRecord {
        const void* Sender = nullptr;
        std::string Hint;
        TIMHintCheckMethord HintCheckMethord;
    };
    void ShowText(std::string_view AText);
    void Hide();
    void DropTimed();
    void EnableTimer(bool AOn);

    std::unique_ptr<IIMHintSurface> FSurface;
    std::string FCurrentHint;
    std::unique_ptr<TIMHintRecord> FCurrentHintCheck;
    bool FTimerEnabled = false;
    const void* FTarget = nullptr;
    bool FIsExiting = false;
    std::vector<TIMHintRecord> FHintQueue;
    int FCheckCount = 0;
    int FCurrentHintTimeCheckId = 0;
    platform::ThreadAffinity FThread;
};

// The Qt tool-tip window of the hints.
std::unique_ptr<IIMHintSurface> MakeQtHintSurface();

}  // namespace im::ui
