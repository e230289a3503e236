#pragma once

#include <QDialog>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/thread/ThreadAffinity.h"

class QLabel;
class QTimer;

// The small borderless window shown over the active master page while the
// add-ins load. It runs the loading itself: shortly after it is shown it
// calls its work procedure and closes when that returns. Meanwhile it shows
// the add-in being loaded or, when the tips file asks for it, rotating
// usage tips. Main thread only.
class TfrmLoadProgress : public QDialog {
public:
    // Picks a number from 0 to ACount - 1 (tests choose their own).
    using TRandom = std::function<int(int ACount)>;

    explicit TfrmLoadProgress(QWidget* AParent = nullptr);

    // Reads the tips file ("Tips.ini"); nothing happens when it does not
    // exist. Odd values (a count or interval that is no number, negative or
    // absurd) are logged and left at their defaults.
    void LoadConfigFile(const std::filesystem::path& AFileName);
    // The work run once after the window is shown.
    void SetOnDoWork(std::function<void()> AValue) { FOnDoWork = std::move(AValue); }
    // Shows the text at once, unless tips are shown.
    void UpdateStaticText(const std::string& AText);

    bool IsShowTips() const { return FIsShowTips; }
    const std::vector<std::string>& Tips() const { return FTips; }
    void SetRandom(TRandom AValue) { FRandom = std::move(AValue); }
    QString Text() const;

    void tmrCloseTimer();
    void tmrSwitchTextTimer();

    QLabel* stProgress = nullptr;
    QTimer* tmrClose = nullptr;
    QTimer* tmrSwitchText = nullptr;

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    void ShowTip();

    bool FIsShowTips = false;
    std::vector<std::string> FTips;
    int FLastTipIndex = -1;
    std::function<void()> FOnDoWork;
    TRandom FRandom;
    platform::ThreadAffinity FThread;
};
