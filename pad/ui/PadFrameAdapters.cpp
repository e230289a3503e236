#include "pad/ui/PadFrameAdapters.h"

#include "core/contracts/ZrTypes.h"
#include "pad/ui/PadCompositeHost.h"
#include "widgets/framewin/FrameWindow.h"
#include "widgets/pageframe/FrameFiles.h"
#include "widgets/tabs/GPPage.h"

namespace pad::ui {

namespace {

bool hasView(IFreePadViews& set, const std::string& name) {
    for (std::int32_t i = 0; i < set.GetViewCount(); ++i)
        if (set.GetViewByIndex(i)->GetName() == name)
            return true;
    return false;
}

class PadFrame : public ICompositeFrame {
public:
    PadFrame(widgets::TGraphicsFrameFactory& factory, widgets::TGraphicsFrameEx& frame, QWidget* owner)
        : factory_(factory), frame_(frame), window_(new widgets::TFrameWindow(frame, owner)) {
        // A code or sector chosen in the frame goes to the window's link group.
        frame_.OnFireSignalProc = [this, owner](widgets::TGraphicsFrameEx&, const quotedata::CodeData& code) {
            if (auto* form = dynamic_cast<TFormComposite*>(owner ? owner->window() : nullptr))
                form->OnFireSignalProc(this, code);
        };
        frame_.FIsFreePad = true;
    }
    ~PadFrame() override {
        // The window goes before its frame.
        delete window_;
        factory_.FreeFrame(&frame_);
    }
    QWidget* Widget() override { return window_; }
    bool HasCurrentPage() override { return frame_.CurPage() != nullptr; }
    quotedata::CodeData CurrentCode() override {
        quotedata::CodeData c;
        c.Clear();
        if (widgets::TGPPage* page = frame_.CurPage(); page && !page->CurrentCode().empty()) {
            c.SetZelmCode(page->CurrentCode());
            c.t |= 1;
        }
        if (!frame_.CurrentSector().empty()) {
            c.SetSectorName(frame_.CurrentSector());
            c.t |= 2;
        }
        return c;
    }
    void FireSetCode(const quotedata::CodeData& code) override {
        if (code.t & 2)
            frame_.SetCurrentSector(code.GetSectorName());
        if (code.t & 1)
            frame_.SetCode(code.GetZelmCode());
    }
    void DoHQCommand(const std::string& name, const std::vector<std::string>& args) override {
        std::vector<ZrVariant> params(args.begin(), args.end());
        frame_.DoHQCommand(name, params);
    }
    bool UndoPage() override { return frame_.UndoPageByID(); }
    bool OfferKeyToWidgets(int) override { return false; }
    void OnFrameShow() override { frame_.OnFrameShow(); }
    void OnFrameHide() override { frame_.OnFrameHide(); }
    void LoadLayoutMonitor(int monitor) override {
        frame_.PostFrameMessage(std::uint32_t(widgets::TPageFrameMessage::DoLoadLayoutMonitor), std::uintptr_t(monitor),
                                0);
    }
    void SetFrameConfigPath(const std::string& view, const std::string& page) override {
        widgets::TFreePadInfo info = frame_.FInfo;
        info.ViewName = view;
        info.PageName = page;
        if (const auto path = widgets::MakeFrameConfigPath(frame_.FUserConfigPath, info)) {
            frame_.FInfo = info;
            frame_.SetFrameConfigPath(*path);
        }
    }
    void TakeLiveLayoutOf(ICompositeFrame& source) override {
        if (auto* other = dynamic_cast<PadFrame*>(&source))
            other->frame_.CopyLiveLayoutTo(frame_);
    }
    widgets::IHQCommandFrame* HQCommandFrame() override { return &frame_; }
    quotedata::PageData PageRef() override {
        widgets::TGPPage* page = frame_.CurPage();
        if (!page || page->AssocMarkets().empty())
            return {};
        return {*page->AssocMarkets().begin(), std::to_string(page->ID())};
    }

private:
    widgets::TGraphicsFrameFactory& factory_;
    widgets::TGraphicsFrameEx& frame_;
    widgets::TFrameWindow* window_;
};

}  // namespace

bool TPadFrameViews::HasSysView(const std::string& AName) {
    FThread.check();
    return FMgr.SysViews() && hasView(*FMgr.SysViews(), AName);
}

bool TPadFrameViews::HasUsrView(const std::string& AName) {
    FThread.check();
    return FMgr.UsrViews() && hasView(*FMgr.UsrViews(), AName);
}

std::unique_ptr<ICompositeFrame> MakePadFrame(widgets::TGraphicsFrameFactory& AFactory, QWidget* AOwner,
                                              const PadWindowLink& ALink) {
    widgets::TGraphicsFrameEx* frame =
        AFactory.CreateFrame({ALink.LayoutStyle, ALink.ViewName, ALink.PageName, ALink.FrameName, ALink.GUID});
    if (!frame)
        return nullptr;
    return std::make_unique<PadFrame>(AFactory, *frame, AOwner);
}

void UseFrameFactory(TPadCompositeHost& AHost, widgets::TGraphicsFrameFactory& AFactory) {
    AHost.MakeFrame = [&AFactory](QWidget* owner, const PadWindowLink& link) {
        return MakePadFrame(AFactory, owner, link);
    };
}

}  // namespace pad::ui
