#pragma once

// What the quotes add-in and its commands reach above their own Qt-free
// layer: the quotes page, the pad windows, the dialogs of the other quote
// helpers, message boxes and the desktop. The add-in's UI target fills these
// hooks when it makes the add-in; tests fill them with recorders. A hook left
// empty does nothing (a box logs its text).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/contracts/ZrInterface.h"
#include "core/contracts/ZrTypes.h"
#include "platform/msgwin/MsgTarget.h"
#include "quotedata/QuoteDataHost.h"
#include "widgets/commands/HQCommandHosts.h"

class TZrCommandForm;

namespace quotedata {
struct TTavroConnectionStatus;
}  // namespace quotedata
namespace widgets {
class TGraphicsFrameEx;
}

namespace quotes::addin {

// The module's constants.
inline constexpr const char* kAddinDescription = "PlovanHQ";
inline constexpr const char* kLayoutStyle = "ZelmDefault";
inline constexpr const char* kViewMain = "ViewMain";
inline constexpr const char* kPageMain = "PageMain";
inline constexpr const char* kQuotesFrameName = "FP0001";
inline constexpr const char* kIndexBarFrameName = "FP0002";
inline constexpr const char* kShortSmartFrameName = "FP0010";
inline constexpr const char* kTechAnalyze = "HQCMD_TECHANALYZE";

// Command ids the module runs by id.
enum THQCommandId : std::uint32_t {
    cidHistoryFallback = 900,
    cidQuotesPage = 10000,
    cidKLine = 10001,
    cidFreePad = 1003,
    cidUserConfig = 204,
    cidHKNews = 21516,
};

// The quotes page as the commands see it (cache "TFormHQ"); also the child
// page (IZrChildPage) that becomes the active page.
class ZR_INTERFACE IHQFormPage : public ::widgets::IQuotesForm {
public:
    virtual ::widgets::TGraphicsFrameEx* GetFrameEx() = 0;
    // The frame fills the page's client rectangle.
    virtual void RepositionFrame() = 0;
    virtual bool IsPageVisible() = 0;
    virtual void FocusPage() = 0;
    // The page becomes the pad manager's ActiveHQForm.
    virtual void BecomeActiveHQForm() = 0;
};

// A plain object registered in the cache under a class or manager name: a
// reference that neither counts nor owns (its owner, as a rule the add-in,
// takes the entry back before it frees the object).
class TZrObjectRefBase : public IZrUnknown {
public:
    explicit TZrObjectRefBase(const void* AOwner) : FOwner(AOwner) {}
    std::int32_t AddRef() override { return ++FRefs; }
    std::int32_t Release() override {
        const std::int32_t n = --FRefs;
        if (n == 0)
            delete this;
        return n;
    }
    const void* Owner() const { return FOwner; }

private:
    const void* FOwner;
    std::int32_t FRefs = 0;
};

template <class T>
class TZrObjectRef : public TZrObjectRefBase {
public:
    TZrObjectRef(T* AObject, const void* AOwner) : TZrObjectRefBase(AOwner), FObject(AObject) {}
    T* Object() const { return FObject; }

private:
    T* FObject;
};

template <class T>
ZrPtr<IZrUnknown> zrObjectRef(T* AObject, const void* AOwner = nullptr) {
    return ZrPtr<IZrUnknown>(new TZrObjectRef<T>(AObject, AOwner));
}

// The object registered with zrObjectRef under the key, or null.
template <class T>
T* zrCacheObject(IZrContext* AContext, const std::string& AKey) {
    ZrPtr<IZrCache> cache = AContext ? AContext->GetCache() : nullptr;
    ZrPtr<IZrUnknown> o = cache ? cache->GetObject(AKey) : nullptr;
    auto* ref = dynamic_cast<TZrObjectRef<T>*>(o.get());
    return ref ? ref->Object() : nullptr;
}

// A screen rectangle.
struct THQRect {
    std::int32_t Left = 0, Top = 0, Width = 0, Height = 0;
};

enum class THQBoxKind : std::uint8_t { Warning, Information, Question };

// A modal dialog of the module, shown for the command that asks for it.
struct THQDialogArgs {
    IZrContext* Context = nullptr;
    std::uint32_t CommandID = 0;
    // Command 21516: show the research of the current security.
    bool IsSecurity = false;
};
using THQDialogFactory = std::function<void(const THQDialogArgs&)>;

struct THQAddinUi {
    // Makes the quotes page under the master page's window; the form command
    // owns it. The page registers itself in the cache as it is made.
    std::function<std::unique_ptr<TZrCommandForm>(IZrContext* AContext, ZrHandle AParent)> CreateHQForm;
    // Opens the pad main panel (the command checked rights and instances).
    std::function<void(IZrContext* AContext)> OpenFreePadMain;
    // Whether the pad main panel is open.
    std::function<bool()> FreePadMainOpen;
    // The frame of the pad manager's ActiveHQForm; null when it holds none.
    std::function<::widgets::TGraphicsFrameEx*()> ActivePadFrame;
    // A modal box; Question answers true for Yes.
    std::function<bool(const std::string& AText, const std::string& ACaption, THQBoxKind AKind)> MessageBox;
    // The quote data layer's boxes with their buttons and the button pressed
    // (a Retry reaches the file operations); the program installs the Qt box.
    // Null: the box hook above, answering Ok.
    quotedata::IQuoteMessageBox* QuoteMessageBox = nullptr;
    // The market-data connection dialog (a frame's TavroStatus property).
    std::function<void(const quotedata::TTavroConnectionStatus&)> ShowTavroStatus;
    // Opens an http(s) address in the desktop's browser.
    std::function<void(const std::string& AUrl)> OpenUrl;
    // The screen's work area: left, top, width, height.
    std::function<THQRect()> WorkArea;
    // Posts a callable to the main loop (the request service's answers).
    std::function<void(std::function<void()>)> PostToMain;
    // A repeating main-loop timer: ATick runs every AIntervalMs until the
    // handle goes (the report engine's live rankings).
    std::function<std::shared_ptr<void>(std::uint32_t AIntervalMs, std::function<void()> ATick)> StartTimer;
    // The main loop as the Qt-free libraries' host executor.
    platform::HostPostFn HostPost = nullptr;
    void* HostContext = nullptr;
    // The modal dialogs of the module by command id (203, 204, 206, 509,
    // 21516, 23003), filled by the UI target.
    std::map<std::uint32_t, THQDialogFactory> Dialogs;
};

}  // namespace quotes::addin
