/*
 * Sets the form's place and content before showing it, so that it does not appear with the last
 * hint's text or position. Calls belong on the thread that made the object.
 */
#include "widgets/framewin/FrameHint.h"

#include "widgets/hint/ufrmHint.h"

#include <QWidget>

namespace widgets {

TFrameHint::TFrameHint() : form_(std::make_unique<TFormHint>()) {}

// Defined here because the header only declares TFormHint, and unique_ptr needs the full type to
// delete it.
TFrameHint::~TFrameHint() = default;

void TFrameHint::Place(const gfx::Rect& screen, const void* owner) {
    FThread.check();
    form_->Form()->setGeometry(screen.left, screen.top, screen.width(), screen.height());
    owner_ = owner;
}

void TFrameHint::ShowAt(const gfx::Rect& screen, const std::string& message, const void* owner) {
    FThread.check();
    Place(screen, owner);
    form_->SetShowMessage(message);
    form_->Form()->show();
}

void TFrameHint::ShowPageAt(const gfx::Rect& screen, const std::string& url, const void* owner) {
    FThread.check();
    Place(screen, owner);
    form_->SetURL(url);
    form_->Form()->show();
}

void TFrameHint::Close() {
    FThread.check();
    form_->Close();
    owner_ = nullptr;
}

bool TFrameHint::IsShown() const { return form_->Form()->isVisible(); }

}  // namespace widgets
