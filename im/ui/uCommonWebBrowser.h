#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "im/addin/uLumoCenter.h"
#include "platform/msgwin/WeakRef.h"
#include "platform/thread/ThreadAffinity.h"

struct PagrBrowser;

// The web browser of the IM add-in's embedded pages (the event frames and
// the log-in window's page): one browser of the browser host library,
// filling this widget. It hands on before-navigate (with the page's
// navigation as TLumoNavigation), document complete and window closing,
// asks its owner which header lines each request gets, and re-issues
// navigations in a frame after the event that asked has returned. Main
// thread only.
namespace im::ui {

// A frame object of the browser, held by reference: it stays valid (its
// navigations then do nothing) after the page that had it is gone.
class TPagrFrameRef {
public:
    explicit TPagrFrameRef(PagrBrowser* AFrame);  // takes a new reference
    ~TPagrFrameRef();
    TPagrFrameRef(const TPagrFrameRef&) = delete;
    TPagrFrameRef& operator=(const TPagrFrameRef&) = delete;
    PagrBrowser* get() const { return FFrame; }

private:
    PagrBrowser* FFrame;
};

// The host flags the page asks for: flat scroll bars 0x80, no 3D border
// 0x4, no help menu 0x2.
std::uint32_t HostInfoFlags(bool AFlatScrollBars, bool ABorder3DStyle, bool AHelpMenuStyle);

class TCommonWebBrowser : public QWidget {
public:
    // The page's navigation; ACancel false lets it go on.
    using TBeforeNavigate = std::function<void(PagrBrowser* AFrame, const TLumoNavigation& ANavigation, bool& ACancel)>;
    using TDocumentComplete = std::function<void(PagrBrowser* AFrame, const std::string& AURL)>;
    using TWindowClosing = std::function<void(bool& ACancel)>;
    // The header lines ("Name: value" CR LF) a request gets.
    using TRequestHeaders = std::function<std::string(const std::string& AURL, const std::string& AAsker)>;

    explicit TCommonWebBrowser(QWidget* AParent = nullptr);
    ~TCommonWebBrowser() override;

    bool IsValid() const { return FId != 0; }
    std::uint32_t BrowserId() const { return FId; }
    // The top frame (borrowed); null without an engine.
    PagrBrowser* TopFrame() const { return FBrowser; }

    // Flat scroll bars, no 3D border, no help menu.
    std::uint32_t HostFlags() const { return HostInfoFlags(true, false, false); }

    void SetOnBeforeNavigate2(TBeforeNavigate AEvent) { FOnBeforeNavigate2 = std::move(AEvent); }
    void SetOnDocumentComplete(TDocumentComplete AEvent) { FOnDocumentComplete = std::move(AEvent); }
    void SetOnWindowClosing(TWindowClosing AEvent) { FOnWindowClosing = std::move(AEvent); }
    void SetOnRequestHeaders(TRequestHeaders AEvent) { FOnRequestHeaders = std::move(AEvent); }

    // Navigates the top frame now (errors ignored).
    void Navigate(const std::string& AURL);
    // Issues the record in the frame from the event loop, after the event
    // that asked for it has returned; nothing when this browser is gone by then.
    void NavigateLater(PagrBrowser* AFrame, std::unique_ptr<TResendNavigationData> AData);
    // The record issued in the top frame now, unless it came from that
    // frame (a redirect naming its own browser is dropped).
    void ReNavigateBrowser(PagrBrowser* ARequestingFrame, std::unique_ptr<TResendNavigationData> AData);
    // The frame document's cookie text, handed to ADone later (not at all
    // when the browser goes first or the script fails).
    void ReadCookie(PagrBrowser* AFrame, std::function<void(const std::string& ACookie)> ADone);

    // The library's callbacks.
    void DoBeforeNavigate(PagrBrowser* AFrame, const TLumoNavigation& ANavigation, bool& ACancel);
    void DoDocumentComplete(PagrBrowser* AFrame, const std::string& AURL);
    void DoWindowClosing(bool& ACancel);
    std::string DoRequestHeaders(const std::string& AURL, const std::string& AAsker);

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    // The keys of the page's widgets (and of those added later) pass here first.
    void WatchKeys(QWidget* AWidget);
    static bool IsPageAccelerator(const QKeyEvent& AEvent);

    platform::ThreadAffinity FThread;
    std::uint32_t FId = 0;
    PagrBrowser* FBrowser = nullptr;
    TBeforeNavigate FOnBeforeNavigate2;
    TDocumentComplete FOnDocumentComplete;
    TWindowClosing FOnWindowClosing;
    TRequestHeaders FOnRequestHeaders;
    platform::WeakFactory<TCommonWebBrowser> FWeak{this};
};

// Issues the record in the frame (errors ignored).
void NavigateFrame(PagrBrowser* AFrame, const TResendNavigationData& AData);

}  // namespace im::ui
