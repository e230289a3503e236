/*
 * Makes the host frames for the panel's areas and passes the panel's calls on to the engine
 * window. The Build methods come first, in any order; Excute then gives the four frames to the
 * window and starts it. In the other direction the window asks for its page through
 * ChangeCurrentEvent, which ends in SwitchFunc on the panel's interface. A factory may return no
 * window, so the forwarding methods test for it.
 */
#include "im/ui/uLumoIMAddin.h"

#include <QVBoxLayout>
#include <QWidget>

#include "im/addin/uLumoCenter.h"
#include "im/ui/ufrmIMMainForm.h"
#include "im/user/IMMessages.h"

namespace im::ui {

namespace {

// The engine window's clear-the-front-pop notice: the IM page is in front.
constexpr std::uint32_t kIMPageActive = 2075;

template <class T>
T* BuildFrame(QWidget* AParent, const char* AName) {
    // Without a parent the frame is a top-level widget that nothing here deletes, as the add-in
    // holds it only weakly.
    auto* frame = new T(AParent);
    frame->setObjectName(AName);
    if (AParent) {
        QLayout* layout = AParent->layout();
        if (!layout) {
            layout = new QVBoxLayout(AParent);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
        }
        layout->addWidget(frame);
    }
    // The frame lays out what the engine window builds into it.
    auto* inner = new QVBoxLayout(frame);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(0);
    return frame;
}

}  // namespace

TfrmLumoBaseFrame::TfrmLumoBaseFrame(QWidget* AParent) : QFrame(AParent) {
    resize(320, 240);
    setFrameShape(QFrame::NoFrame);
}

TLumoIMAddin::TLumoIMAddin(TMainFormFactory AFactory) {
    FMainForm = AFactory ? AFactory() : std::make_unique<TfrmIMMainForm>();
    if (!FMainForm)
        return;
    // Capturing this is sound because the add-in owns the window and destroys it in its own
    // destructor.
    FMainForm->ChangeCurrentEvent = [this] { ChangeCurrent(); };
    // Its parts live in the panel's frames; the window itself never shows.
    FMainForm->hide();
}

TLumoIMAddin::~TLumoIMAddin() {
    // The engine window's parts sit in frames the panel frees later: they go with it now.
    FMainForm.reset();
}

TfrmLumoIMInfo* TLumoIMAddin::BuildInfoArea(QWidget* AParent) {
    FInfoParent = BuildFrame<TfrmLumoIMInfo>(AParent, "TfrmLumoIMInfo");
    return FInfoParent;
}

TfrmLumoIMMainList* TLumoIMAddin::BuildFuncArea(QWidget* AParent) {
    FFuncParent = BuildFrame<TfrmLumoIMMainList>(AParent, "TfrmLumoIMMainList");
    return FFuncParent;
}

TfrmLumoIMChatList* TLumoIMAddin::BuildDetailArea(QWidget* AParent) {
    FDetailParent = BuildFrame<TfrmLumoIMChatList>(AParent, "TfrmLumoIMChatList");
    return FDetailParent;
}

TfrmLumoIMTooList* TLumoIMAddin::BuildTitleArea(QWidget* AParent) {
    FTitleParent = BuildFrame<TfrmLumoIMTooList>(AParent, "TfrmLumoIMTooList");
    return FTitleParent;
}

void TLumoIMAddin::Excute() {
    FThread.check();
    if (!FMainForm)
        return;
    // A frame not built yet, or already deleted with its parent, arrives here as null. BuidUI
    // comes before Run, so the parts have their places when the window starts.
    FMainForm->BuidUI(FInfoParent, FFuncParent, FDetailParent, FTitleParent);
    FMainForm->Run();
}

IIMTrayEvent* TLumoIMAddin::GetITrayEventIntf() const { return FMainForm ? FMainForm->GetTrayEventInf() : nullptr; }

// Without an engine window nothing can object, so the exit is allowed.
bool TLumoIMAddin::CheckExit() { return FMainForm ? FMainForm->TryExit() : true; }

void TLumoIMAddin::CheckModalForm() {
    if (FMainForm)
        FMainForm->CheckAllModalForm();
}

void TLumoIMAddin::InformActiveMsg(QWidget* AOther) {
    if (FMainForm)
        FMainForm->InformActiveMsg(false, AOther);
}

void TLumoIMAddin::DoMainFormMove() {
    if (FMainForm)
        FMainForm->DoMainFormMove();
}

void TLumoIMAddin::SetCheckMainFrontEvent(std::function<bool()> AEvent) {
    if (FMainForm)
        FMainForm->CheckMainFront = std::move(AEvent);
}

void TLumoIMAddin::DoActive() {
    // Posted rather than called, so DoActive does not handle the notice itself.
    if (FMainForm)
        FMainForm->PostMessage(MakeIMMessage(kIMPageActive));
}

void TLumoIMAddin::ChangeCurrent() {
    FThread.check();
    // Until SetLumoIntf has been called the request is dropped, not kept for later.
    if (FLumoIntf)
        FLumoIntf->SwitchFunc(fcIM);
}

}  // namespace im::ui
