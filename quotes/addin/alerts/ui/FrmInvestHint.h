#pragma once

#include "platform/thread/ThreadAffinity.h"

#include <QWidget>

#include <string>

class IZrContext;
class QLabel;
class QTimer;
class QToolButton;
class QFrame;

namespace quotes::addin::alerts {

class TZrInvestAssistManager;

// The price-alert pop-up: a small borderless window on top of the others
// that shows one alert (time, price and change, the conditions met), links
// to the security's chart and to the alert settings, closes itself after a
// minute and remembers where the user dragged it. One per program, created
// hidden by the quotes add-in. Main thread only: the window keeps a
// platform::ThreadAffinity and checks it at its entry points.
class TfrmInvestHint : public QWidget {
public:
    // The pop-up closes itself this long after it was shown.
    static constexpr int kCloseIntervalMs = 60000;
    // The position configuration's name for the pop-up and its sound switch.
    static constexpr const char* kPositionName = "HINT";

    // The context outlives the pop-up.
    explicit TfrmInvestHint(IZrContext* AContext, QWidget* AParent = nullptr);
    ~TfrmInvestHint() override;

    // The alert message (lines joined by CR LF) that SetZelmCode shows.
    void SetMsg(const std::string& AValue) { FMsg = AValue; }
    const std::string& Msg() const { return FMsg; }
    // Takes the code and shows the message: the security's name and code,
    // the time, the price line (red for a rise, green for a fall) and the
    // conditions.
    void SetZelmCode(const std::string& Value);
    const std::string& ZelmCode() const { return FZelmCode; }
    // Makes the pop-up visible on top; plays the alert sound when the sound
    // switch is on.
    void ShowHint();

    void btnCloseClick();
    void lblStockClick();
    void lblSetupClick();
    void tmrCloseTimer();

    QFrame* pnlCaption;
    QLabel* lblCaption;
    QLabel* lblTime;
    QToolButton* btnClose;
    QLabel* lblStock;
    QLabel* lblPrice;
    QLabel* lblCondition;
    QLabel* lblSetup;
    QTimer* tmrClose;

protected:
    void showEvent(QShowEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    template <class F>
    void Guard(F&& AHandler);

    IZrContext* FContext;
    std::string FZelmCode;
    std::string FMsg;
    QPoint FDragOffset;
    bool FDragging = false;
    platform::ThreadAffinity FThread;
};

// Routes the manager's alerts to the pop-up for as long as the pop-up lives.
void ConnectInvestHint(TZrInvestAssistManager& AManager, TfrmInvestHint* AForm);

}  // namespace quotes::addin::alerts
