#pragma once

// The pad's side of the frame factory: the manager's view sets as the
// factory reaches them, and a component window's frame over a page frame
// of the factory shown in its own frame window. Main thread only.

#include "pad/CompositeWidgetsMgr.h"
#include "pad/ui/FormComposite.h"
#include "platform/thread/ThreadAffinity.h"
#include "widgets/pageframe/UGraphicsFrameFactory.h"

#include <memory>

namespace pad::ui {

class TPadCompositeHost;

class TPadFrameViews : public widgets::IFramePadViews {
public:
    explicit TPadFrameViews(TCompositeWidgetsMgr& AMgr) : FMgr(AMgr) {}
    bool HasSysView(const std::string& AName) override;
    bool HasUsrView(const std::string& AName) override;
    bool MakeUsrViews(const TFreePadInfo& AInfo) override { return FMgr.MakeUsrViews(AInfo); }
    bool SaveUsrViews() override { return FMgr.UsrViews()->Save(); }

private:
    TCompositeWidgetsMgr& FMgr;
    platform::ThreadAffinity FThread;
};

// A frame of the factory for a component window; null when the factory
// makes none. The frame goes back to the factory with the adapter.
std::unique_ptr<ICompositeFrame> MakePadFrame(widgets::TGraphicsFrameFactory& AFactory, QWidget* AOwner,
                                              const PadWindowLink& ALink);

// Points the host's frames at the factory.
void UseFrameFactory(TPadCompositeHost& AHost, widgets::TGraphicsFrameFactory& AFactory);

}  // namespace pad::ui
