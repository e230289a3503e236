#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/contracts/IForm.h"

class IZrMasterPage;
class IZrPagrPage;
class IZrSession;

// Raised before a navigation the user started; the handler may rewrite the
// address, module, security code and extra headers, cancel the navigation and
// ask for the session header.
using TZrBeforeUserNavigate =
    std::function<void(IZrPagrPage* APagrPage, std::string& AURL, std::string& AModule, std::string& AZelmCode,
                       std::string& AAdditionalHeaders, bool& ACancel, bool& AIsNeedZelmSession)>;
using TZrNavigateInNewPagrPage = std::function<void(IZrPagrPage* AParentPagrPage, IZrPagrPage* ANewPagrPage)>;
using TZrNavigateComplete2 = std::function<void(void* ASender, const std::string& URL)>;
using TZrKeyDownEvent = std::function<void(void* Sender, std::uint16_t& Key, TShiftState Shift)>;
using TZrCloseQueryEvent = std::function<void(void* Sender, bool& CanClose)>;
using TZrNotifyEvent = std::function<void(void* Sender)>;

// One browser page.
class ZR_INTERFACE IZrPagrPage : public IZrForm {
public:
    virtual std::string GetURL() = 0;
    virtual std::string GetSessionID() = 0;
    virtual void SetSessionID(const std::string& AValue) = 0;
    virtual ZrPtr<IZrMasterPage> GetMasterPage() = 0;
    virtual std::string GetModule() = 0;
    virtual void SetModule(const std::string& AValue) = 0;
    virtual std::string GetZelmCode() = 0;
    virtual void SetZelmCode(const std::string& AValue) = 0;
    virtual bool GetDisableRightButton() = 0;
    virtual void SetDisableRightButton(bool AValue) = 0;
    virtual bool GetIsBindInputEvents() = 0;
    virtual void SetIsBindInputEvents(bool AValue) = 0;
    virtual TZrBeforeUserNavigate GetOnBeforeUserNavigate() = 0;
    virtual void SetOnBeforeUserNavigate(TZrBeforeUserNavigate AValue) = 0;
    virtual TZrNavigateInNewPagrPage GetOnNavigateInNewPagrPage() = 0;
    virtual void SetOnNavigateInNewPagrPage(TZrNavigateInNewPagrPage AValue) = 0;
    virtual TZrNavigateComplete2 GetOnNavigateComplete2() = 0;
    virtual void SetOnNavigateComplete2(TZrNavigateComplete2 AValue) = 0;
    virtual TZrKeyDownEvent GetOnKeyDown() = 0;
    virtual void SetOnKeyDown(TZrKeyDownEvent AValue) = 0;
    virtual TZrCloseQueryEvent GetOnPageCloseQuery() = 0;
    virtual void SetOnPageCloseQuery(TZrCloseQueryEvent AValue) = 0;
    virtual std::int32_t ShowModal() = 0;
    // The browser's automation object, null where there is none.
    virtual void* GetOleObject() = 0;
    virtual bool GetAddressBarVisible() = 0;
    virtual void SetAddressBarVisible(bool AValue) = 0;
    virtual void Navigate(const std::string& AURL) = 0;
    virtual void Next() = 0;
    virtual void Back() = 0;
    virtual void Home() = 0;
    virtual bool GetNextEnable() = 0;
    virtual bool GetBackEnable() = 0;
    virtual TZrNotifyEvent GetCommandStateChanged() = 0;
    virtual void SetCommandStateChanged(TZrNotifyEvent AValue) = 0;
};

// What a browser page of the shell can do beyond its contract: show what a
// server sent (a news text, a feed's item) with the pages' scripts off,
// their windows closed and no other file or address reached from a local
// page. Asked of a page before its first navigation; false when it cannot.
class IZrPagrServerContent {
public:
    virtual bool ShowServerContent() = 0;

protected:
    ~IZrPagrServerContent() = default;
};

// The embedded-browser factory.
class ZR_INTERFACE IZrPagr : public virtual IZrUnknown {
public:
    virtual ZrHandle GetApplicationHandle() = 0;
    virtual void SetApplicationHandle(ZrHandle AValue) = 0;
    virtual ZrPtr<IZrPagrPage> GetPagrPage(IZrSession* ASession, IZrMasterPage* AMasterPage) = 0;
    virtual ZrPtr<IZrPagrPage> GetPagrPageEmbedded(IZrSession* ASession, IZrMasterPage* AMasterPage,
                                                   ZrHandle AHandle) = 0;
};
