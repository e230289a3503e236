#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "core/httpclient/ZrHTTPClientWrapper.h"
#include "platform/msgwin/MsgTarget.h"
#include "platform/msgwin/WeakRef.h"

class QPlainTextEdit;
class QPushButton;

// An indicator's note, fetched from the data service's help page on a
// thread of the window's own while the window is open.
namespace timeseries {

// The note of a help answer: a 32-bit little-endian length n, then n UTF-16LE
// units, as UTF-8; n below 1 gives an empty note. Null when the answer is
// shorter than its length says.
std::optional<std::string> ReadHelpNote(std::string_view AAnswer);
// "/PelmoUIService/TreeNodeHelp.aspx?id=1&nodeid=<id>&lan=c" (or "e").
std::string HelpNotePath(std::uint32_t ANodeId, bool AChinese);

class TfrmTimeSeriesIndictorHelp : public QDialog {
public:
    using TClientFactory = std::function<std::unique_ptr<core::TZrHTTPClientWrapper>()>;
    TfrmTimeSeriesIndictorHelp(std::string AServer, TClientFactory AClients, QWidget* AParent = nullptr);
    // Stops the transfer and joins the thread: no answer outlives the window.
    ~TfrmTimeSeriesIndictorHelp() override;

    std::uint32_t NodeId = 0;
    std::string Note() const;
    QPushButton* CloseButton() const { return FClose; }
    // Whether the thread has ended.
    bool IsIdle() const;

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    void Fetch(std::string AUrl);
    void StopFetch();

    std::string FServer;
    TClientFactory FClients;
    QPlainTextEdit* FMemo = nullptr;
    QPushButton* FClose = nullptr;
    platform::MsgTarget FTarget;
    mutable std::mutex FLock;
    bool FExiting = false;
    bool FDone = true;
    core::TZrHTTPClientWrapper* FClient = nullptr;
    std::thread FWorker;

public:
    platform::WeakFactory<TfrmTimeSeriesIndictorHelp> FWeak{this};
};

}  // namespace timeseries
