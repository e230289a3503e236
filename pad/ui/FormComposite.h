#pragma once

// TFormComposite: the floating window of one pad component. It hosts the
// component's widget frame in its client area, shows the component's
// caption, instance id and linked code or sector in its title, passes a
// chosen code or sector to the windows of its link group, runs its
// function-key commands, and keeps its centre on a monitor the user may
// use. What it needs of the pad manager, the context and its page comes
// through ICompositeHost; the frame through ICompositeFrame. Main thread
// only.

#include "pad/ui/FreePadBase.h"

#include "core/rtti/PublishedClass.h"
#include "quotedata/UFreePadIntf.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace widgets {
class IHQCommandFrame;
}

namespace pad::ui {

enum class CompositeCaptionType { Normal, ZelmCode, Sector };

struct CompositeCommandReg {
    std::string name;
    std::uint16_t shortKey = 0;  // the virtual key F1 .. F12 (core::vk::F1 + n), 0 for none
    std::vector<std::string> params;
};

// A component's registration as its window reads it.
struct CompositeRegistration {
    std::string caption;
    CompositeCaptionType captionType = CompositeCaptionType::Normal;
    std::vector<std::string> acceptSignals;
    std::vector<std::string> acceptHQConfigCommands;
    std::string signalAction;
    std::vector<std::string> signalParams;
    std::vector<CompositeCommandReg> commands;
};

// A command of the context as linking sees it.
struct LinkCommand {
    std::string className;  // "TZrSecurityCommand", "TZrHQConfigCommand", ...
    std::string name;       // a security command's name is its code
    std::function<void(const std::vector<std::pair<std::string, std::string>>& params)> execute;
};

// The widget frame a component window shows.
class ICompositeFrame {
public:
    virtual ~ICompositeFrame() = default;
    virtual QWidget* Widget() = 0;
    virtual bool HasCurrentPage() = 0;
    virtual quotedata::CodeData CurrentCode() = 0;
    virtual void FireSetCode(const quotedata::CodeData& code) = 0;
    virtual void DoHQCommand(const std::string& name, const std::vector<std::string>& args) = 0;
    // Back one page; false when there is none.
    virtual bool UndoPage() = 0;
    // Offers a key to the visible widgets in order; true when one took it.
    virtual bool OfferKeyToWidgets(int key) = 0;
    virtual void OnFrameShow() = 0;
    virtual void OnFrameHide() = 0;
    // The frame's layout for a monitor (its "JKP" + n layout command).
    virtual void LoadLayoutMonitor(int monitor) = 0;
    // The folder of the frame's files under the user's views:
    // "Views/<view>/<page>/<component>_<id>/".
    virtual void SetFrameConfigPath(const std::string& view, const std::string& page) = 0;
    // The current layout page's reference: the first associated market and
    // the page's id; both empty when it has no associated market.
    virtual quotedata::PageData PageRef() = 0;
    // A copy of another window starts with what that window's frame shows
    // now; called before the frame loads its first layout page. Frames that
    // keep no page settings ignore it.
    virtual void TakeLiveLayoutOf(ICompositeFrame& source) { (void)source; }
    // The quote frame that the HQ commands addressed to the pad run on while
    // this window is the active one; null for frames that run none.
    virtual widgets::IHQCommandFrame* HQCommandFrame() { return nullptr; }
};

class ICompositeHost {
public:
    virtual const CompositeRegistration* FindComponentByName(const std::string& name) = 0;
    virtual int SupportScreenCount() = 0;
    virtual int ScreenIDFromPoint(gfx::Point p) = 0;
    virtual int ScreenIDFromPointPermission(gfx::Point p) = 0;
    // The frame of a component (null when it has none).
    virtual std::unique_ptr<ICompositeFrame> CreateFrame(QWidget* owner, const PadWindowLink& link) = 0;
    virtual QWidget* ActiveHQForm() = 0;
    virtual void SetActiveHQForm(QWidget* form) = 0;
    // The parent page holds a layout of that component and instance.
    virtual bool HasLayout(const std::string& name, const std::string& guid) = 0;
    virtual void SetDefComponent(const std::string& name, const std::string& guid) = 0;
    virtual void SetPageDirty() = 0;
    virtual std::optional<std::string> StockName(const std::string& code) = 0;
    virtual std::optional<LinkCommand> CommandForCode(const std::string& code) = 0;
    virtual std::optional<LinkCommand> ShowSmartInput(gfx::Point at, const std::string& typed) = 0;
    virtual void WriteAudit(const std::string& key, const std::string& detail, const std::vector<std::string>& names,
                            const std::vector<std::string>& values) = 0;

protected:
    ~ICompositeHost() = default;
};

// Also the form whose published host properties the widgets of its frame
// set by name (RegisterFormCompositeProperties).
class TFormComposite : public TfrmFreePadBase, public core::rtti::TPublished {
public:
    TFormComposite(const PadWindowLink& link, ICompositeHost* host, QWidget* owner = nullptr);
    ~TFormComposite() override;

    std::function<void(TFormComposite*)> OnCloseEvent;
    std::function<void(TFormComposite*)> OnStateChangeEvent;
    // The short-key editor the file button opens (modal; set by the panel).
    std::function<void(TFormComposite*)> OnEditShortKeys;
    bool ShowSmartInput = true;
    bool DisableProcessSignal = false;

    ICompositeFrame* Frame() const { return m_frame.get(); }
    // The frame goes now and the host is forgotten: what made them (the
    // host, its frame factory and pad manager) is going before this window,
    // whose delete may still be pending. The window shows nothing after.
    void ReleaseFrame();
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& text);
    void RefreshCaption();

    // The frame's signal: a code or sector chosen in it.
    void OnFireSignalProc(ICompositeFrame* sender, const quotedata::CodeData& code);
    void BroadcastCommand(ICompositeFrame* sender, const LinkCommand* command, bool excludeSender);
    void BroadcastSector(ICompositeFrame* sender, const quotedata::CodeData& code, bool excludeSender);

    quotedata::CodeData WindowCodeData() const;
    std::string GetCurrentCode() const;

    bool FixedToPermissionRange();
    bool FormKeyDown(int key, Qt::KeyboardModifiers mods) override;
    void FormKeyPress(const std::string& text) override;
    void Moving(gfx::Rect& r) override;

    std::string_view ClassName() const override { return "TFormComposite"; }
    // The host properties: flags and texts kept for the widgets that set
    // them (false and empty until written).
    bool HostFlag(const std::string& name) const;
    void SetHostFlag(const std::string& name, bool value) { hostFlags_[name] = value; }
    std::string HostText(const std::string& name) const;
    void SetHostText(const std::string& name, const std::string& value) { hostTexts_[name] = value; }
    void SetLoadLayoutMonitor(int monitor);

protected:
    void SkinFormCreate() override;
    void SkinFormResize() override;
    void SkinFormActivate() override;
    void SkinFormClose() override;
    void SkinFormShow() override;
    void SkinFormHide() override;
    void SkinFormMove() override;
    void PaintCaptionText(gfx::Canvas& c, const gfx::Rect& window) override;
    std::string GetFileButtonHint() override { return "设置快捷键"; }
    std::string GetOptionButtonHint() override { return "复制该组件"; }
    std::string GetHelpButtonHint() override { return "复制该组件"; }
    void FileButtonClick() override;
    void OptionButtonClick() override;
    void HelpButtonClick() override;
    void GroupChanged(int oldGroup, int newGroup) override;
    void CtrlKeyDown(int key) override;
    void NcLButtonDblClk(int code, gfx::Point screen) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;

private:
    std::vector<TFormComposite*> PageComposites();
    void SetPageSignalsDisabled(bool disabled);
    std::string MonitorOfCentre();

    ICompositeHost* host_;
    std::unique_ptr<ICompositeFrame> m_frame;
    std::string caption_;
    bool m_bHadShowSmartInput = false;
    int m_nSupportScreenCount = 0;
    gfx::Rect m_rcSize;
    std::map<std::string, bool> hostFlags_;
    std::map<std::string, std::string> hostTexts_;
};

// The window of most quote pad components, and the base of the web video
// and short-term alert windows: a component window that also names the
// colour style its frame defaults to.
class TFormCompositeExt : public TFormComposite {
public:
    using TFormComposite::TFormComposite;
    std::string FDefaultStyle;
};

// Registers the component window's published host properties (start-up of
// the pad windows; running it again changes nothing).
void RegisterFormCompositeProperties(core::rtti::TPublishedRegistry& registry = core::rtti::PublishedClasses());

// Moves a window once around a circle of `radius`, one step per timer tick
// (the event loop keeps running), and back to where it started.
void ShakeWindow(QWidget* window, int radius, int stepMs = 5);

}  // namespace pad::ui
