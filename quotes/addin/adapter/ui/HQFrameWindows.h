#pragma once

// The windows of the quotes frames handed to callers outside the quotes
// module: each frame gets its own frame window under the caller's widget,
// and the window properties the callers read and set map onto it. Main thread
// only: the windows keep a platform::ThreadAffinity and check it at each call.

#include <map>
#include <memory>

#include "platform/thread/ThreadAffinity.h"
#include "quotes/addin/adapter/uHQ3rdInvoke.h"

namespace widgets {
class TFrameWindow;
}

namespace quotes::addin {

class THQFrameWindows final : public IHQFrameWindows {
public:
    THQFrameWindows();
    ~THQFrameWindows() override;

    // AParent: a QWidget* or null.
    void Attach(::widgets::TGraphicsFrameEx& AFrame, void* AParent) override;
    void Detach(::widgets::TGraphicsFrameEx& AFrame) override;
    // poParentWindow takes the window id of a widget of this program; an id
    // that names none is ignored.
    void SetProp(::widgets::TGraphicsFrameEx& AFrame, HQFrameProp AProp, const ZrVariant& AValue) override;
    ZrVariant GetProp(::widgets::TGraphicsFrameEx& AFrame, HQFrameProp AProp) override;

    ::widgets::TFrameWindow* WindowOf(::widgets::TGraphicsFrameEx& AFrame) const;

private:
    struct TWindows;
    std::unique_ptr<TWindows> FWindows;
    platform::ThreadAffinity FThread;
};

}  // namespace quotes::addin
