#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

// What the updater shows: the progress dialog of a compulsory update, the
// notice after a background installation, the too-old notice and message
// boxes. The program's Qt dialogs implement it (updater/ui); LoggingUi
// stands in where nobody can see a window: it writes each dialog and box to
// the run log and takes it as confirmed, so a run without a display never
// waits for a click.
namespace updater {

class LevelLog;

// The progress message's two kinds (its wParam).
inline constexpr int kProgressStep = 0;
inline constexpr int kProgressClose = 1;

class IProgressDlg {
public:
    virtual ~IProgressDlg() = default;
    // Any thread; applied in order on the dialog's thread.
    virtual void SetRange(int low, int high) = 0;
    virtual void SetStatusText(const std::string& text) = 0;
    // kProgressClose ends the dialog after everything posted before it;
    // any other value moves the bar by one.
    virtual void PostProgress(int wParam) = 0;
    // The thread that made the dialog: shows it until it is closed.
    virtual void DoModal() = 0;
};

class IUpdaterUi {
public:
    virtual ~IUpdaterUi() = default;
    // Made on the thread that will show it; the caption replaces the
    // dialog's own when not empty.
    virtual std::unique_ptr<IProgressDlg> CreateProgressDlg(const std::string& caption) = 0;
    // These three run from any thread and return once the user has closed
    // the window.
    virtual void MessageBox(const std::string& caption, const std::string& text, bool errorIcon) = 0;
    // The notice that the system is about to be updated (caption as above).
    virtual void ShowUpdateInfo(const std::string& caption) = 0;
    // The notice that the terminal is too old, in Chinese or English, with
    // its address line.
    virtual void ShowProductOld(bool chinese, const std::string& addressLine) = 0;
};

// Everything logged to the run log, nothing shown.
class LoggingUi : public IUpdaterUi {
public:
    explicit LoggingUi(LevelLog& log) : log_(log) {}
    std::unique_ptr<IProgressDlg> CreateProgressDlg(const std::string& caption) override;
    void MessageBox(const std::string& caption, const std::string& text, bool errorIcon) override;
    void ShowUpdateInfo(const std::string& caption) override;
    void ShowProductOld(bool chinese, const std::string& addressLine) override;

private:
    LevelLog& log_;
};

// A progress "dialog" without a window: it keeps what it was told and
// DoModal waits until it is closed.
class LoggingProgressDlg : public IProgressDlg {
public:
    void SetRange(int low, int high) override;
    void SetStatusText(const std::string& text) override;
    void PostProgress(int wParam) override;
    void DoModal() override;

    int High() const;
    int Position() const;
    std::string StatusText() const;

private:
    mutable std::mutex lock_;
    std::condition_variable closed_;
    bool isClosed_ = false;
    int high_ = 100;
    int position_ = 0;
    std::string text_;
};

}  // namespace updater
