#pragma once
#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "im/transfer/uIMFileRateMeter.h"
#include "platform/thread/ThreadAffinity.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// The frames of a file transfer in its chat window: file name, status,
// amount, progress bar and rate (red below 10 KB/s, blue above 80), with
// cancel (send), and accept, save-as and refuse-or-cancel (receive). The
// transfer reaches them by posted messages, so they run on the main thread.
// Main thread only.
namespace im::ui {

class TIMFileFrameBase : public QWidget {
public:
    TIMFileFrameBase(std::uint64_t AFileSize, const std::string& AFileName, const char* AStatus, QWidget* AParent);

    // Bytes so far.
    void Progress(std::uint64_t ABytes);
    void Status(const std::string& AText);
    virtual void Success();
    // The rate meter's 2 s timer.
    void TimerTick();
    // Milliseconds of a steady clock (a test sets it).
    std::function<std::int64_t()> Now;

    QString RateText() const;
    QColor RateColor() const;
    QString SizeText() const;
    int Position() const;

protected:
    static constexpr int kDesignWidth = 329;
    // Keeps the widget at its distance from the right edge.
    void AnchorRight(QWidget* AWidget);
    void FitStatus();
    void resizeEvent(QResizeEvent* AEvent) override;

    std::vector<std::pair<QWidget*, int>> FRightAnchored;
    platform::ThreadAffinity FThread;
    QLabel* FStatus;
    QLabel* FSize;
    QLabel* FRate;
    QLabel* FFileName;
    QProgressBar* FBar;
    QPushButton* FCancel;
    QTimer* FTimer;
    TIMFileRateMeter FFileChecker;
    std::uint64_t FFileSize;
};

class TIMFileSendFrame : public TIMFileFrameBase {
public:
    TIMFileSendFrame(std::uint64_t AFileSize, const std::string& AFileName, QWidget* AParent = nullptr);
    std::function<void()> OnCancelEvent;
    void Cancel();
};

class TIMFileReceiverFrame : public TIMFileFrameBase {
public:
    // AFolder: the receive folder ("RecvFilePath").
    TIMFileReceiverFrame(std::uint64_t AFileSize, const std::string& AFileName, const std::filesystem::path& AFolder,
                         QWidget* AParent = nullptr);
    // 0 accept, 1 refuse, 2 cancel.
    std::function<void(std::uint8_t)> OnReceiveEvent;
    void Accept();
    // Accepts into another folder (the save-as choice).
    void AcceptInto(const std::filesystem::path& AFolder);
    void CancelOrRefuse();
    const std::filesystem::path& FilePath() const { return FFilePath; }
    QString CancelCaption() const;
    bool Received() const { return FReceived; }

private:
    QPushButton* FAccept;
    QPushButton* FSave;
    std::filesystem::path FFilePath;
    bool FReceived = false;
};

}  // namespace im::ui
