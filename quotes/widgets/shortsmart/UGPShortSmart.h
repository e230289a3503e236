#pragma once

// TGPShortSmart ("SHORTSMART", 10120): the one-line ticker of the latest
// short-term alert. It binds the whole-market alert security, subscribes to
// its feed with the default filter, shares it with the alert list and the
// statistics of the floating window, and a press opens or closes that
// window. Main thread only; the graphics object base checks it
// (platform::ThreadAffinity).

#include "hqcalc/uZrHQDataType.h"
#include "widgets/frame/HQBaseWidget.h"
#include "widgets/pageframe/QuoteWidgetIntf.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quotedata {
class TAlertEventManager;
class IZrHQSecurityNew;
}  // namespace quotedata

namespace widgets {
class TGraphicsFrame;
}

namespace quotes::widgets::shortsmart {

class IShortSmartSource;

// The security that carries the alert feed and the data id subscribed.
inline constexpr const char* kAlertSecurity = "881001.ZL";
inline constexpr std::int32_t kAlertDataID = 155;

// The floating alert window as the ticker drives it (screen coordinates).
class IShortSmartPopup {
public:
    virtual ~IShortSmartPopup() = default;
    virtual bool Showing() const = 0;
    virtual gfx::Point Position() const = 0;
    virtual int Height() const = 0;
    virtual void ShowAt(gfx::Point topLeft, bool topMost) = 0;
    virtual void Close() = 0;
    virtual void SetTopMost(bool topMost) = 0;
    // The window's page frame, whose current page holds the alert list and
    // the statistics; none while it has no frame.
    virtual ::widgets::TGraphicsFrame* PageFrame() const { return nullptr; }
};

// The program's floating alert window: the window registers itself here
// while it lives (one for the program's life); none until it is made.
IShortSmartPopup*& ShortSmartWindow();

class TGPShortSmart : public ::widgets::THQBaseWidget, public ::widgets::IShortSmart {
public:
    TGPShortSmart();
    ~TGPShortSmart() override;

    std::string_view ClassName() const override { return "TGPShortSmart"; }
    int GetWidgetType() const override { return ::widgets::kWidgetShortSmart; }

    void OnInitialize() override;
    void OnDataUpdate(bool bSelfUpdate) override;
    // The ticker shows the market's alerts whatever its page's security: an
    // update it missed while hidden stays due across a change of code.
    void OnChangeCode() override;
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;
    bool OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnLButtonDblClk(std::uint32_t, gfx::Point&) override { return false; }

    // Opens the window just above the ticker the first time, where it was
    // left afterwards; closes it when it is open.
    void ShowAll() override;
    // Top-most while shown, or not (a modal dialog over it).
    void SetPopModalLevel(bool AIsTop);

    void SetSource(IShortSmartSource* s) { m_source = s; }
    void SetAlertManager(const quotedata::TAlertEventManager* m) { FMgrShortSmartInfo = m; }
    // Links the window: the first alert list and statistics widget of its
    // page frame's current page share this ticker's data object (their own
    // comes back when the ticker goes); the statistics takes the event ids
    // and this ticker as its main widget.
    void SetPopForm(IShortSmartPopup* v);
    // The short name of a code; empty when unknown (default: the frame's
    // security look-up).
    std::function<std::string(const std::string& code)> SecurityName;
    std::function<void(std::uint32_t flags, gfx::Point& pt)> OnShowShortSmartWindows;

    const std::string& AlertEventIDs() const { return FAlertIDs; }
    void SetAlertIDs(const std::string& v) { FAlertIDs = v; }
    bool HaveShortSmartItem() const { return FHaveShortSmartItem; }

    // The linked alert list and statistics widget (none when gone).
    ::widgets::THQBaseWidget* SmartTotal() const;
    ::widgets::THQBaseWidget* Statistic() const;

private:
    std::string NameOf(const std::string& code) const;
    // The window handed in, else the program's while it is there.
    IShortSmartPopup* PopForm();
    // Gives the linked widgets their own data objects back.
    void Unlink();

    hqcalc::TZrShortSmartItem FShortSmartItem;
    bool FHaveShortSmartItem = false;
    IShortSmartPopup* FPopForm = nullptr;
    bool m_bPopFromRegistry = false;
    // A linked widget by its live-object handle, with the data object it had.
    struct TLinked {
        std::uint32_t handle = 0;
        quotedata::IZrHQSecurityNew* own = nullptr;
    };
    TLinked FSmartTotal, FStatistic;
    IShortSmartSource* m_source = nullptr;
    // The data object's own feed, when no source was handed in.
    std::unique_ptr<IShortSmartSource> m_ownSource;
    IShortSmartSource* Source();
    const quotedata::TAlertEventManager* FMgrShortSmartInfo = nullptr;
    std::string FAlertIDs;
};

}  // namespace quotes::widgets::shortsmart
