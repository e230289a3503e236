#pragma once

// TFrameHint: the frame's one hint window as its widgets reach it. The
// frame's window makes it with itself and frees it when it goes; it places
// the borderless hint form, fills it with a text or a page and remembers who
// showed it. Main thread only.

#include "platform/thread/ThreadAffinity.h"
#include "widgets/frame/FrameTypes.h"

#include <memory>
#include <string>

namespace widgets {

class TFormHint;

class TFrameHint : public IFrameHint {
public:
    TFrameHint();
    ~TFrameHint() override;
    TFrameHint(const TFrameHint&) = delete;
    TFrameHint& operator=(const TFrameHint&) = delete;

    void ShowAt(const gfx::Rect& screen, const std::string& message, const void* owner) override;
    void ShowPageAt(const gfx::Rect& screen, const std::string& url, const void* owner) override;
    void Close() override;
    bool IsShown() const override;
    const void* Owner() const override { return IsShown() ? owner_ : nullptr; }

    TFormHint& Form() { return *form_; }

private:
    void Place(const gfx::Rect& screen, const void* owner);

    std::unique_ptr<TFormHint> form_;
    const void* owner_ = nullptr;
    platform::ThreadAffinity FThread;
};

}  // namespace widgets
