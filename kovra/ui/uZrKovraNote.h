#pragma once

#include <QDialog>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

class IZrContext;
class QPlainTextEdit;
class QPushButton;

namespace core {
class TZrHTTPClientWrapper;
}

// The note of one indicator, read only: a catalogue indicator's from the
// tree server, the user's own from the loaded user tree or else the
// user-data store; another owner's indicator shows nothing. Main thread;
// the request runs on a worker that the form stops and joins when it goes,
// and an answer after the form closed is dropped.
namespace kovra {

class IKovraMainFrame;
class TZrKovraCustomDataAdapter;

class TfrmKovraNote : public QDialog {
public:
    TfrmKovraNote(IZrContext* AContext, QWidget* AParent);
    ~TfrmKovraNote() override;

    void SetMainFrame(IKovraMainFrame* AFrame) { FMainFrame = AFrame; }
    void SetNodeId(std::int64_t AId) { FNodeId = AId; }
    // 0: a catalogue indicator; else the user who owns the user indicator.
    void SetOwnerID(std::int64_t AId) { FOwnerID = AId; }
    // The logged-in user and the store of the user's indicators.
    std::int64_t CurrentUserID = 0;
    TZrKovraCustomDataAdapter* Adapter = nullptr;
    // The note handler's server address and the client; by default the
    // context's "KovraServer".
    std::string ServerAddress;
    std::function<std::unique_ptr<core::TZrHTTPClientWrapper>()> MakeClient;

    QPlainTextEdit* MemoNote = nullptr;
    QPushButton* BtnClose = nullptr;
    bool IsRequesting() const { return !*FDone; }
    // Set when the request thread is done; shared, so it outlives the form.
    std::shared_ptr<const std::atomic<bool>> RequestDone() const { return FDone; }

protected:
    void showEvent(QShowEvent* AEvent) override;
    void done(int AResult) override;

private:
    void addNote(const std::string& ANote);
    void startThread(bool AIsCustom);

    IZrContext* FContext;
    IKovraMainFrame* FMainFrame = nullptr;
    std::int64_t FNodeId = 0, FOwnerID = 0;
    // The request thread is left to finish on its own (the user-data store
    // cannot be stopped): it shares only these flags and the client, never
    // the form, and delivers through a weak handle.
    bool FStarted = false;
    std::shared_ptr<std::atomic<bool>> FIsExitting = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> FDone = std::make_shared<std::atomic<bool>>(true);
    std::shared_ptr<core::TZrHTTPClientWrapper> FClient;
};

}  // namespace kovra
