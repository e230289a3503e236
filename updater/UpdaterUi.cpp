/*
 * Replaces windows by log lines: the notices and boxes write one line and return at once. The
 * progress dialog keeps its range, position and text under one mutex, so worker threads can post
 * while others read. DoModal does block, until some thread posts kProgressClose, so the work must
 * run on another thread than the one that calls it.
 */
#include "updater/UpdaterUi.h"

#include "updater/LevelLog.h"

namespace updater {

std::unique_ptr<IProgressDlg> LoggingUi::CreateProgressDlg(const std::string&) {
    return std::make_unique<LoggingProgressDlg>();
}

void LoggingUi::MessageBox(const std::string& caption, const std::string& text, bool) {
    log_.LogMessage(LOG_INFO, kRunLogTag, "Message box(%s): %s", caption.c_str(), text.c_str());
}

void LoggingUi::ShowUpdateInfo(const std::string& caption) {
    log_.LogMessage(LOG_INFO, kRunLogTag, "Dialog 135(%s) taken as confirmed", caption.c_str());
}

void LoggingUi::ShowProductOld(bool chinese, const std::string& addressLine) {
    log_.LogMessage(LOG_INFO, kRunLogTag, "Dialog %d(%s) taken as confirmed", chinese ? 131 : 132, addressLine.c_str());
}

// The lower bound is dropped, and the position is neither reset nor held below the new upper
// bound.
void LoggingProgressDlg::SetRange(int, int high) {
    std::lock_guard guard(lock_);
    high_ = high;
}

void LoggingProgressDlg::SetStatusText(const std::string& text) {
    std::lock_guard guard(lock_);
    text_ = text;
}

void LoggingProgressDlg::PostProgress(int wParam) {
    std::lock_guard guard(lock_);
    if (wParam == kProgressClose) {
        // The flag stays set, so a close posted before DoModal starts is not lost: the wait then
        // ends at once.
        isClosed_ = true;
        closed_.notify_all();
    } else {
        ++position_;
    }
}

void LoggingProgressDlg::DoModal() {
    std::unique_lock guard(lock_);
    // Waiting releases the lock, which lets other threads post; the condition also guards against
    // spurious wake-ups.
    closed_.wait(guard, [this] { return isClosed_; });
}

int LoggingProgressDlg::High() const {
    std::lock_guard guard(lock_);
    return high_;
}

int LoggingProgressDlg::Position() const {
    std::lock_guard guard(lock_);
    return position_;
}

std::string LoggingProgressDlg::StatusText() const {
    std::lock_guard guard(lock_);
    return text_;
}

}  // namespace updater
