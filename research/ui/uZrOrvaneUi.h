#pragma once

// What the research pages and dialogs share: what they need of the program
// (the data centre, rights, the cache, message boxes, smart input, the
// K-line picture's server), the weak receiver of the data centre's replies,
// the rating tree and the K-line picture. Main thread only (checked).

#include "core/contracts/ZrInterface.h"
#include "core/http/UHttpCommIntf.h"
#include "platform/thread/ThreadAffinity.h"
#include "quotedata/IOrvaneManager.h"
#include "quotedata/QuoteDataHost.h"
#include "research/data/uZrSelectionRules.h"

#include <QImage>
#include <QLabel>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class IZrCache;
class IZrContext;
class QKeyEvent;
class QTreeWidget;
class QWidget;

namespace core {
class TZrHttpDownLoader;
}

namespace research::ui {

struct TOrvaneUiDeps {
    std::shared_ptr<quotedata::IOrvaneManager> Manager;
    std::function<bool()> HasRight;  // "F_ORVANE"
    std::function<bool()> IsPlovan;  // the user's role
    ZrPtr<IZrCache> Cache;           // securities and sectors
    std::shared_ptr<quotedata::IQuoteMessageBox> MessageBox;
    std::function<std::string()> Phone;  // the login's phone
    // Runs a command by id; false when there is none.
    std::function<bool(std::uint32_t)> RunCommand;
    // Smart input at the control for the key typed: the picked code, or "".
    std::function<std::string(QWidget*, const QKeyEvent&)> PickSecurity;
    std::function<void(const std::string&)> SetCurrentCode;
    // The quote module's chart of a security.
    std::function<void(const std::string&)> OpenChart;
    // The qualified address of the server alias "KLineChart".
    std::function<std::string()> KLineAddress;
    ZrPtr<core::IComm> Comm;  // "vasko"
    std::function<std::chrono::system_clock::time_point()> Now = [] { return std::chrono::system_clock::now(); };
    // The active master page's key capture (off while a date is typed).
    std::function<void(bool)> CaptureKeys;
};
// The program's: everything from the context.
TOrvaneUiDeps OrvaneUiDepsOf(IZrContext* AContext, std::shared_ptr<quotedata::IOrvaneManager> AManager);

// The data centre's notice of a queued reply, held weakly by the data
// centre; the window clears it when it goes.
class TOrvaneReceiver : public quotedata::IOrvaneWindow {
public:
    explicit TOrvaneReceiver(std::function<void(std::uint32_t)> AOnData) : FOnData(std::move(AOnData)) {}
    void OrvaneDataArrived(std::uint32_t ARequestID) override {
        if (FOnData)
            FOnData(ARequestID);
    }
    void Detach() { FOnData = nullptr; }

private:
    std::function<void(std::uint32_t)> FOnData;
};

QString OrvaneText(const std::string& AText);
// 0x00BBGGRR as a colour.
QColor OrvaneColour(std::uint32_t ABgr);

// A message box of the window's (a warning or error with OK, unless given).
void OrvaneMessage(const TOrvaneUiDeps& ADeps, const std::string& AText, const std::string& ACaption,
                   quotedata::TMsgIcon AIcon = quotedata::TMsgIcon::Warning);

// The rating tree: a root "全部评级" over the five levels, tri-state.
QTreeWidget* MakeRatingTree(QWidget* AParent, const TRatingTicks& ATicks);
TRatingTicks RatingTreeTicks(QTreeWidget* ATree);

// The daily K-line picture of a security from the "KLineChart" server,
// read by its content and shown scaled; the latest request wins.
class TKLinePicture : public QLabel {
public:
    TKLinePicture(ZrPtr<core::IComm> AComm, std::function<std::string()> AAddress, QWidget* AParent = nullptr);
    ~TKLinePicture() override;
    // The picture of a code (empty: none); AStamp defeats caches.
    void ShowCode(const std::string& ACode, const std::string& AStamp);
    const QImage& Picture() const { return FImage; }
    const std::string& LastPath() const { return FLastPath; }
    // Largest picture accepted, in bytes and pixels a side.
    static constexpr std::size_t kMaxBytes = 8u << 20;
    static constexpr int kMaxSide = 4096;

protected:
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    void Arrived(bool AOk, const std::string& ABody, std::uint32_t AToken);
    void Rescale();
    platform::ThreadAffinity FThread;
    std::function<std::string()> FAddress;
    std::unique_ptr<core::TZrHttpDownLoader> FLoader;
    std::uint32_t FToken = 0;
    std::string FLastPath;
    QImage FImage;
};

// "hhmmss" of a moment on the servers' clock.
std::string OrvaneStamp(std::chrono::system_clock::time_point ANow);

}  // namespace research::ui
