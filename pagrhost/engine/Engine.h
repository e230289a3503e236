#pragma once

// What the browser host library asks of a browser engine. Each engine lives
// in a shared library of its own that exports PagrEngineInstance(); the host
// library loads it at the first create and keeps it for the process. Engine
// and host are built together, so C++ types cross this boundary.

#include "pagrhost/include/Pagrhost.h"

#include <cstdint>
#include <memory>
#include <string>

class QWidget;

namespace pagrhost {

// One navigation as the engine is about to start it.
struct Navigation {
    PagrBrowser* frame = nullptr;  // borrowed for the call
    std::u16string url;
    int32_t flags = 0;
    std::u16string targetFrame;
    std::string postData;
    std::u16string headers;
};

// The instance's side of a view: the engine raises these on the GUI thread.
class ViewEvents {
public:
    virtual ~ViewEvents() = default;
    // False cancels the navigation.
    virtual bool beforeNavigate(Navigation& navigation) = 0;
    virtual void navigateComplete(PagrBrowser* frame, const std::u16string& url) = 0;
    // Once per completed frame, with the title of the top document.
    virtual void documentComplete(PagrBrowser* frame, const std::u16string& url, const std::u16string& title) = 0;
    // The page opens a window: the browser it loads into (a new reference),
    // or null when the host refused.
    virtual PagrBrowser* newWindow() = 0;
    virtual void windowClosing() = 0;
    virtual void commandStateChange(int32_t command, bool enable) = 0;
    virtual void windowSetWidth(int32_t width) = 0;
    virtual void windowSetHeight(int32_t height) = 0;
};

class View {
public:
    virtual ~View() = default;
    virtual QWidget* widget() = 0;
    virtual void navigate(const std::u16string& url, const std::u16string& headers) = 0;
    virtual void back() = 0;
    virtual void forward() = 0;
    virtual std::u16string location() = 0;
    // The top frame's automation object, a new reference.
    virtual PagrBrowser* application() = 0;
    // Non-zero lets the standard context menu show everywhere.
    virtual void setContextMenuFlag(bool on) = 0;
    // The host let go: script answers and focus reports still on their way
    // reach nobody.
    virtual void dropHostCallbacks() = 0;
};

class Engine {
public:
    virtual ~Engine() = default;
    // Null when the engine cannot make a view.
    virtual std::unique_ptr<View> createView(QWidget* parent, ViewEvents& events) = 0;
};

using EngineInstanceFn = Engine* (*)();
inline constexpr const char* kEngineInstanceSymbol = "PagrEngineInstance";

}  // namespace pagrhost
