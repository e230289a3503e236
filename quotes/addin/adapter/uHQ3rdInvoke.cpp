/*
 * Hands frames of the quotes module to outside callers and takes them back. CreateFrame gets a
 * frame from the factory, has a window attached and pairs it with a command; the pair goes to the
 * caller and into FHanded. Later calls look the frame up in the factory before touching it,
 * because it may have been freed there first. A frame ends through FreeFrame one at a time, or
 * ReleaseFrames cuts all of them loose before the factory goes.
 */
#include "quotes/addin/adapter/uHQ3rdInvoke.h"

#include <string>

#include "core/contracts/IContext.h"
#include "platform/text/Text.h"
#include "quotes/addin/adapter/UHQGlobalCommand.h"
#include "widgets/pageframe/UGraphicsFrameFactory.h"

namespace quotes::addin {

namespace {

std::string Text(const char16_t* AText) { return AText ? platform::text::utf16ToUtf8(AText) : std::string(); }

}  // namespace

// Only the plain pointer is kept, so the context has to outlive this object.
THQ3rdInvoke::THQ3rdInvoke(ZrPtr<IZrContext> AContext, TFactorySource AFactory,
                           std::shared_ptr<IHQFrameWindows> AWindows)
    : FContext(AContext.get()), FFactory(std::move(AFactory)), FWindows(std::move(AWindows)) {}

// Defined here because the header only declares THQ3rdCommand, and destroying FHanded needs the
// full type.
THQ3rdInvoke::~THQ3rdInvoke() = default;

THQFrameData THQ3rdInvoke::CreateFrame(void* AParent, const TCFreePadInfo& AInfo) {
    FThread.check();
    ::widgets::TGraphicsFrameFactory* factory = FFactory ? FFactory() : nullptr;
    if (!factory)
        return {};
    const ::widgets::TFreePadInfo info{Text(AInfo.LayoutStyle), Text(AInfo.ViewName), Text(AInfo.PageName),
                                       Text(AInfo.FrameName), Text(AInfo.GUID)};
    ::widgets::TGraphicsFrameEx* frame = factory->CreateFrame(info);
    if (!frame)
        return {};
    if (FWindows)
        FWindows->Attach(*frame, AParent);
    ZrPtr<THQ3rdCommand> command = zrMake<THQ3rdCommand>(FContext);
    command->SetFrame(frame);
    // The second reference lets ReleaseFrames reach the command even if the caller has dropped its
    // record.
    FHanded.push_back({frame, command});
    return {frame, ZrPtr<IHQGlobalCommand>(command.get())};
}

bool THQ3rdInvoke::InFactory(const ::widgets::TGraphicsFrameEx* AFrame) const {
    ::widgets::TGraphicsFrameFactory* factory = AFrame && FFactory ? FFactory() : nullptr;
    if (!factory)
        return false;
    // Compares addresses without reading through AFrame, so the pointer of a freed frame may be
    // passed in.
    for (const auto& frame : factory->Frames())
        if (frame.get() == AFrame)
            return true;
    return false;
}

::widgets::TGraphicsFrameEx* THQ3rdInvoke::LiveFrame(const THQFrameData& AFrame) const {
    return InFactory(AFrame.pData) ? AFrame.pData : nullptr;
}

void THQ3rdInvoke::ReleaseFrames() {
    FThread.check();
    std::vector<THanded> handed;
    // The list is emptied before any window goes, so a FreeFrame call made from within Detach
    // cannot change the vector being walked.
    handed.swap(FHanded);
    for (THanded& h : handed) {
        h.command->SetFrame(nullptr);
        if (FWindows && InFactory(h.frame))
            FWindows->Detach(*h.frame);
    }
    // Comes last because InFactory needs the source during the loop.
    FFactory = nullptr;
}

void THQ3rdInvoke::FreeFrame(THQFrameData& AFrame) {
    FThread.check();
    if (!AFrame.pData)
        return;
    ::widgets::TGraphicsFrameEx* frame = AFrame.pData;
    // Gives null for an empty interface or another implementation; the factory check then decides
    // alone.
    auto* command = dynamic_cast<THQ3rdCommand*>(AFrame.pDataIntf.get());
    // A copy of a record already freed still names the frame; its command
    // no longer does. A frame its factory freed is not touched either.
    const bool live = (!command || command->Frame() == frame) && LiveFrame(AFrame);
    // Cleared before Detach, so a nested call with the same record returns at once.
    AFrame.pData = nullptr;
    if (live)
        std::erase_if(FHanded, [frame](const THanded& h) { return h.frame == frame; });
    // The command may outlive the frame in a caller's hands: it forgets it.
    if (command)
        command->SetFrame(nullptr);
    // FHanded has already let go of its reference, so this may be the last one; command must not
    // be used below.
    AFrame.pDataIntf = nullptr;
    if (!live)
        return;
    if (FWindows)
        FWindows->Detach(*frame);
    // Asked for again, since Detach may have led to ReleaseFrames, which empties FFactory.
    if (::widgets::TGraphicsFrameFactory* factory = FFactory ? FFactory() : nullptr)
        factory->FreeFrame(frame);
}

void THQ3rdInvoke::GetCommandIntf(const THQFrameData& AFrame, ZrPtr<IHQGlobalCommand>& AIntf) {
    FThread.check();
    // AIntf is always overwritten, with null for a freed record. The factory is not consulted
    // here.
    AIntf = AFrame.pData ? AFrame.pDataIntf : nullptr;
}

void THQ3rdInvoke::SetProp(const THQFrameData& AFrame, HQFrameProp AProp, const ZrVariant& AValue) {
    FThread.check();
    // The window's handle is its own.
    ::widgets::TGraphicsFrameEx* frame = LiveFrame(AFrame);
    if (!frame || AProp == HQFrameProp::poHandle || !FWindows)
        return;
    FWindows->SetProp(*frame, AProp, AValue);
}

ZrVariant THQ3rdInvoke::GetProp(const THQFrameData& AFrame, HQFrameProp AProp) {
    FThread.check();
    ::widgets::TGraphicsFrameEx* frame = LiveFrame(AFrame);
    // A frame that is gone or has no window side gives an empty value. Unlike in SetProp, poHandle
    // is passed on.
    if (!frame || !FWindows)
        return {};
    return FWindows->GetProp(*frame, AProp);
}

}  // namespace quotes::addin
