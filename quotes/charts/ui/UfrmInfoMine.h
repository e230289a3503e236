#pragma once

// TfrmInfoMine ("信息地雷"): the list of a security's info mines over the
// content of the selected one. It opens at once; the content of a history
// mine is fetched asynchronously (a later selection supersedes an earlier
// one), a real-time mine's comes from the list. Main thread only: the window
// keeps a platform::ThreadAffinity and checks it at its entry points.

#include "platform/msgwin/WeakRef.h"
#include "platform/thread/ThreadAffinity.h"
#include "quotes/charts/addins/UKLineInfoMineAddin.h"

#include <QDialog>

#include <functional>
#include <string>

class QSplitter;
class QTextEdit;
class QTreeWidget;

namespace quotes::charts::ui {

class TfrmInfoMine : public QDialog {
public:
    explicit TfrmInfoMine(addins::TInfoMineWindowArgs args, QWidget* AOwner = nullptr);
    ~TfrmInfoMine() override;

    void FormShow();
    void vtInfoMineCaptionClick();
    void ShowMineContent(const std::string& guid);
    // Shows a failed request's error; a message box "提示" by default.
    std::function<void(const std::string&)> ShowError;

    // Runs on the dialog's thread with a fetched content.
    void OnContentArrived(std::uint64_t request, bool ok, const std::string& content, const std::string& error);
    bool Fetching() const { return m_nFetching != 0; }

    QSplitter* RzSplitter1 = nullptr;
    QTreeWidget* vtInfoMineCaption = nullptr;
    QTextEdit* edtContent = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    addins::TInfoMineWindowArgs m_args;
    bool m_bShown = false;
    std::uint64_t m_nRequest = 0;
    std::uint64_t m_nFetching = 0;
    addins::TInfoMineJob m_job;
    platform::WeakFactory<TfrmInfoMine> m_weak{this};
    platform::ThreadAffinity FThread;
};

// Makes the info-mine stars open this window (modal).
void registerStartupInfoMineWindow();

}  // namespace quotes::charts::ui
