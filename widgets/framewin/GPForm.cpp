/*
 * Gives a hosted form two owners, the frame's window as its Qt parent and the holder the object
 * keeps, joined by a QPointer so that whichever goes first frees the form once.
 */
#include "widgets/framewin/GPForm.h"

#include "platform/thread/ThreadAffinity.h"
#include "widgets/framewin/FrameWindow.h"

namespace widgets {

TGPForm::TGPForm(TGraphicsFrame& frame, TGraphicsObject& obj) : QWidget(TFrameWindow::Of(frame)), m_obj(&obj) {}

namespace {

class TGPFormHolder final : public IGPForm {
public:
    explicit TGPFormHolder(TGPForm* form) : form_(form) {}
    // A form already freed with its window reads as null here, and deleting null does nothing.
    ~TGPFormHolder() override { delete form_.data(); }

    void SetFormVisible(bool visible) override {
        FThread.check();
        if (form_)
            form_->setVisible(visible);
    }
    void SetFormBounds(const gfx::Rect& r) override {
        FThread.check();
        if (form_)
            form_->setGeometry(r.left, r.top, r.width(), r.height());
    }
    void SetFormFocus() override {
        FThread.check();
        if (form_)
            form_->setFocus();
    }
    // Null once the form has gone, so callers must ask again rather than keep the pointer.
    TGPFormEvents* Events() override { return form_.data(); }

private:
    QPointer<TGPForm> form_;
    platform::ThreadAffinity FThread;
};

}  // namespace

std::unique_ptr<IGPForm> HoldForm(TGPForm* form) { return std::make_unique<TGPFormHolder>(form); }

}  // namespace widgets
