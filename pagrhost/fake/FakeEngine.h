#pragma once

// A browser engine for tests: records what it is asked to load and raises
// the view events on command. Tests reach it through PagrFakeEngine().

#include "pagrhost/engine/Engine.h"

#include <string>
#include <vector>

namespace pagrhost {

class FakeView;

// A frame of a fake view: its navigations land in the view's log.
struct FakeFrame {
    PagrBrowser base;  // first member: the object hosts see
    int refs = 1;
    FakeView* view = nullptr;
    std::u16string name;  // "" for the top frame
    std::u16string location;
    std::u16string initiator;
    uint32_t token = 0;  // of the navigation last handed with it
};

struct FakeLoad {
    std::u16string frame;
    std::u16string url;
    std::u16string headers;
    std::string postData;
};

class FakeView : public View {
public:
    // What the view was asked to load, in order.
    std::vector<FakeLoad> loads;
    bool contextMenuFlag = false;
    bool restricted = false;     // made a restricted view
    bool serverContent = false;  // shows what a server sent: no page script
    bool hostCallbacksDropped = false;
    // Scripts run through the automation object, and the JSON they answer
    // (from the event loop, as the real engine does).
    std::vector<std::u16string> scripts;
    std::string scriptAnswer = "null";
    int backs = 0;
    int forwards = 0;

    virtual QWidget* hostWidget() = 0;
    // A frame by name ("" the top frame); borrowed, lives as long as the view.
    virtual PagrBrowser* frame(const std::u16string& name) = 0;
    // Raises a navigation as a page would; true when it goes on. A token
    // of 0 stands for a navigation the host's token does not vouch for.
    virtual bool raiseNavigation(const std::u16string& frameName, const std::u16string& url,
                                 const std::u16string& initiator = {}, uint32_t token = 0) = 0;
    // The headers the host asks for on a request to the URL (`asker` as the
    // library's callback has it: empty for a frame's navigation).
    virtual std::u16string requestHeaders(const std::u16string& url, const std::u16string& asker = {}) = 0;
    // The token of the host's latest navigation.
    uint32_t hostToken = 0;
    virtual void raiseDocumentComplete(const std::u16string& frameName, const std::u16string& url,
                                       const std::u16string& title) = 0;
    virtual PagrBrowser* raiseNewWindow() = 0;
    virtual void raiseWindowClosing() = 0;
    virtual void raiseCommandState(int32_t command, bool enable) = 0;
    virtual void raiseWindowSetWidth(int32_t w) = 0;
    virtual void raiseWindowSetHeight(int32_t h) = 0;
    // An input field of the page gains or loses the focus.
    virtual void raiseInputFocus(bool focused) = 0;
    virtual size_t focusSubscriptions() const = 0;
};

class FakeEngine : public Engine {
public:
    // Views alive, oldest first.
    std::vector<FakeView*> views;
    // Makes the next createView fail.
    bool failNext = false;
};

}  // namespace pagrhost

TARSK_EXPORT pagrhost::FakeEngine* PagrFakeEngine();
