#pragma once

// TZrB1HintWindow: the bond screens' tooltip, a box that stays only while
// the mouse stays over its target control: it hides six seconds after it
// showed, or at the first half-second check that finds the mouse
// elsewhere. A frameless tool window owned by the frame or grid that made
// it. Main thread only (checked).

#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>

#include "platform/thread/ThreadAffinity.h"

class QTimer;

namespace bond::base::ui {

class TZrB1HintWindow : public QWidget {
public:
    // The intervals of the two timers, which tests shorten.
    static constexpr int kHintMs = 6000;
    static constexpr int kSenseMs = 500;

    explicit TZrB1HintWindow(QWidget* AOwner);
    ~TZrB1HintWindow() override;

    // Hides the box and stops both timers.
    void Init();
    // The same, when the box shows or its hint timer runs.
    void Close();
    // Shows the text where the box stands, sized to it, while the mouse is
    // over the target; an empty text, or the mouse elsewhere, only closes.
    // Without AAutoHide the box stays until the mouse leaves (a text that
    // waits for its answer, as a loading note).
    void DoShowHint(const std::string& AHint, bool AAutoHide = true);
    void SetTarget(QWidget* AControl) { FTarget = AControl; }
    QWidget* Target() const { return FTarget.data(); }
    const std::string& HintText() const { return FText; }
    bool HintTimerActive() const;
    void SetIntervals(int AHintMs, int ASenseMs);
    // The widget under the mouse; the desktop's by default.
    std::function<QWidget*()> ControlAtCursor;
    // The size the box takes for a text: the longest line (by characters)
    // in pixels plus its character count wide, (line height + 1) x lines - 2
    // high.
    QSize HintSize(const std::string& AHint) const;

protected:
    void paintEvent(QPaintEvent* AEvent) override;

private:
    bool MouseOverTarget() const;

    QPointer<QWidget> FTarget;
    QTimer* FHintTimer;
    QTimer* FSenseTimer;
    std::string FText;
    platform::ThreadAffinity FThread;
};

}  // namespace bond::base::ui
