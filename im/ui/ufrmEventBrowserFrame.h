#pragma once

#include <QFrame>

#include <memory>
#include <string>

#include "im/addin/uLumoCenter.h"
#include "im/protocol/uIMCommonType.h"
#include "im/ui/uCommonWebBrowser.h"
#include "im/ui/uIMRiser.h"
#include "platform/thread/ThreadAffinity.h"

class TZrConnectionManager;

// The event function's web pages: a frame holding one browser whose
// navigations are made absolute against the event service's base and
// routed to the panel's other frames, the session header added request by
// request to the base's origin until the service's cookie holds the
// session. Main thread only.
namespace im::ui {

// Event pages (relative to the base).
inline constexpr const char* kEventBackgroundPage = "iZelm/iZelmBackGround.aspx";
inline constexpr const char* kEventCalendarPage = "iZelm/EventsManager/CalendarList.aspx";
inline constexpr const char* kEventAllEventsPage = "iZelm/EventsManager/CalendarList.aspx?type=2";
inline constexpr const char* kEventNewEventPage = "iZelm/EventsManager/ScheduleAdd.aspx";

// The panel main window as its event pages see it: what they post to it
// runs later from its message loop, after the page's event has returned.
class ILumoEventPanel {
public:
    virtual ~ILumoEventPanel() = default;
    // 11067 (PostRight: the detail frame) and 11068 (PostLeft: the calendar
    // page, selected first): the frame that asked and the navigation.
    virtual void PostResendNavigate(TLumoNavAction ADirection, std::shared_ptr<TPagrFrameRef> AFrame,
                                    std::unique_ptr<TResendNavigationData> AData) = 0;
    // 2067: an event reminder to raise (notice kind 4).
    virtual void PostEventRiser(std::unique_ptr<TScheduleRiserStruct> AData) = 0;
    // 2068: the answer of the offline reminders' query.
    virtual void PostOfflineEvents(std::unique_ptr<TMQSEventMsgReturn> AData) = 0;
};

// The connection manager of the event pages; the base is its one server.
TZrConnectionManager& LumoConnectionManager();

// The header lines of one request of an event or log-in page.
std::string LumoRequestHeaders(const std::string& AURL, const std::string& AAsker);
// A completed document's cookie goes to the connection manager.
void NoteDocumentCookie(TCommonWebBrowser& ABrowser, PagrBrowser* AFrame, const std::string& AURL);

// The rewriting of one navigation and what follows from it: a record
// issued in the same frame later, or posted to the panel (none: the log-in
// window, whose directed redirects are dropped).
void LumoNavigate(TCommonWebBrowser& ABrowser, ILumoEventPanel* APanel, PagrBrowser* AFrame,
                  const TLumoNavigation& ANavigation, bool& ACancel);

// The before-navigate filter of an event or log-in page: blank addresses,
// pages closing their window and command links are cancelled, the rest
// rewritten (LumoNavigate).
void LumoBeforeNavigate(TCommonWebBrowser& ABrowser, ILumoEventPanel* APanel, PagrBrowser* AFrame,
                        const TLumoNavigation& ANavigation, bool& ACancel);

class TfrmEventBrowserFrame : public QFrame {
public:
    explicit TfrmEventBrowserFrame(QWidget* AParent = nullptr, ILumoEventPanel* AMainHandle = nullptr);
    ~TfrmEventBrowserFrame() override;

    TCommonWebBrowser* wbEvent() const { return FwbEvent; }
    ILumoEventPanel* MainHandle() const { return FMainHandle; }
    void SetMainHandle(ILumoEventPanel* AValue) { FMainHandle = AValue; }

    // The page's navigations go through the filter from here on.
    void InitOnBeforeNavigate2();
    // The page made absolute against the base.
    void NavigateTo(const std::string& AURL);
    void DoNewEvent();
    // A resend message's navigation (11067, 11068).
    void ReNavigate(const std::shared_ptr<TPagrFrameRef>& AFrame, std::unique_ptr<TResendNavigationData> AData);

    // The filter: empty addresses, pages closing the window and terminal
    // command links are dropped, everything else rewritten.
    void EventBeforeNavigate(PagrBrowser* AFrame, const TLumoNavigation& ANavigation, bool& ACancel);

private:
    platform::ThreadAffinity FThread;
    TCommonWebBrowser* FwbEvent = nullptr;
    ILumoEventPanel* FMainHandle = nullptr;
};

}  // namespace im::ui
