#pragma once

// The pad model's window host over the component windows: their placement
// (normal rectangle and show state), freeing one after its current event,
// and what the model asks of a window's frame (its configuration folder,
// its current code and page). Main thread only.

#include "pad/PadHost.h"
#include "platform/thread/ThreadAffinity.h"

namespace pad::ui {

class PadWindowHost : public pad::IPadWindowHost {
public:
    bool GetWindowPlacement(QWidget* AForm, pad::TWindowPlacement& APlacement) override;
    // Sets the normal rectangle and the show state; a hidden window is not
    // shown by it (the pad main panel shows the current page's windows).
    bool SetWindowPlacement(QWidget* AForm, const pad::TWindowPlacement& APlacement) override;
    void FreeWindow(QWidget* AForm) override;
    void SetFrameConfigPath(QWidget* AForm, const std::string& AViewName, const std::string& APageName) override;
    bool GetFrameCurrentPage(QWidget* AForm, quotedata::CodeData& ACode, quotedata::PageData& APage) override;

private:
    platform::ThreadAffinity FThread;
};

}  // namespace pad::ui
