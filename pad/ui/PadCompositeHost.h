#pragma once

// The component windows' host over the real pad: the manager's catalogue,
// rights, monitors and audit log, and the page the panel shows. The frames
// come from a maker the owner hands in (the frame factory's adapter, or
// none). Main thread only.

#include "pad/CompositeWidgetsMgr.h"
#include "pad/ui/FormComposite.h"
#include "platform/thread/ThreadAffinity.h"

#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pad::ui {

class TPadCompositeHost : public ICompositeHost {
public:
    explicit TPadCompositeHost(TCompositeWidgetsMgr& AMgr) : FMgr(AMgr) {}
    // The windows that asked it for a frame let go of it and of the host.
    ~TPadCompositeHost();
    TPadCompositeHost(const TPadCompositeHost&) = delete;
    TPadCompositeHost& operator=(const TPadCompositeHost&) = delete;

    // The page whose windows are shown; none between views.
    std::function<IFreePadPage*()> CurrentPage;
    std::function<std::unique_ptr<ICompositeFrame>(QWidget* owner, const PadWindowLink& link)> MakeFrame;
    std::function<std::optional<std::string>(const std::string& code)> StockNameOf;
    // The context's command registered under a code, and the smart input of
    // the active master page (none without them).
    std::function<std::optional<LinkCommand>(const std::string& code)> CommandOfCode;
    std::function<std::optional<LinkCommand>(gfx::Point at, const std::string& typed)> SmartInput;

    const CompositeRegistration* FindComponentByName(const std::string& name) override;
    int SupportScreenCount() override { return FMgr.GetSupportScreenCount(); }
    int ScreenIDFromPoint(gfx::Point p) override { return FMgr.ScreenIDFromPoint(p); }
    int ScreenIDFromPointPermission(gfx::Point p) override { return FMgr.ScreenIDFromPointPermission(p); }
    std::unique_ptr<ICompositeFrame> CreateFrame(QWidget* owner, const PadWindowLink& link) override;
    QWidget* ActiveHQForm() override { return FMgr.ActiveHQForm(); }
    // The manager takes the window with its quote frame, on which the HQ
    // commands addressed to the pad then run.
    void SetActiveHQForm(QWidget* form) override;
    bool HasLayout(const std::string& name, const std::string& guid) override;
    void SetDefComponent(const std::string& name, const std::string& guid) override;
    void SetPageDirty() override;
    std::optional<std::string> StockName(const std::string& code) override;
    std::optional<LinkCommand> CommandForCode(const std::string& code) override {
        return CommandOfCode ? CommandOfCode(code) : std::nullopt;
    }
    std::optional<LinkCommand> ShowSmartInput(gfx::Point at, const std::string& typed) override {
        return SmartInput ? SmartInput(at, typed) : std::nullopt;
    }
    void WriteAudit(const std::string& key, const std::string& detail, const std::vector<std::string>& names,
                    const std::vector<std::string>& values) override;

private:
    TCompositeWidgetsMgr& FMgr;
    std::map<std::string, CompositeRegistration> FRegistrations;
    // The windows that asked it for a frame; a window whose delete is still
    // pending when the host goes lets go of its frame then.
    std::vector<QPointer<TFormComposite>> FWindows;
    platform::ThreadAffinity FThread;
};

}  // namespace pad::ui
