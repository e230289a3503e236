#pragma once

// The browser factory and its pages: each page wraps one instance of the
// browser host library and adds what the terminal needs on top of it (the
// session header for the system's servers, service pages moved to their
// alias's server, trusted command links, new windows as pages). GUI thread.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "core/contracts/IContext.h"
#include "core/contracts/IMasterPage.h"
#include "core/contracts/IPagr.h"
#include "core/contracts/IPagrOwnPage.h"
#include "core/contracts/ISession.h"
#include "pagrhost/include/Pagrhost.h"
#include "platform/msgwin/WeakRef.h"

class TZrConnectionManager;

namespace shell::pagr {

// The text, trimmed, occurs in the headers, ignoring letter case.
bool HeadersContain(std::string_view AHeaders, std::string_view AText);
// A link that names a terminal command: "!PAGE(" anywhere (any case) or a
// last path segment starting with "!".
bool IsCommandLink(std::string_view AURL);
// The URL without its query and bookmark, for logs.
std::string WithoutQuery(std::string_view AURL);
// The text of one JSON string ("\"a\\\"b\"" is a"b, escapes decoded);
// nullopt for anything else, a lone quote inside included.
std::optional<std::string> JsonStringText(std::string_view AJson);
// Reads the frame document's cookie: ADone gets it later, at most once
// (never when the script fails or the frame goes first). False when the
// script did not start.
bool ReadDocumentCookie(PagrBrowser* AFrame, std::function<void(const std::string& ACookie)> ADone);
// The answer of the engine's request-headers callback: AHeaders points at
// the UTF-16 form of AUtf8, kept until the next answer (main thread only).
void AnswerRequestHeaders(PagrText* AHeaders, std::string_view AUtf8);

}  // namespace shell::pagr

class TZrPagr;

class TZrPagrPage : public TZrRefCounted, public IZrPagrPage, public IZrPagrServerContent, public IZrPagrOwnPage {
public:
    TZrPagrPage(TZrPagr& AOwner, IZrSession* ASession, IZrMasterPage* AMasterPage, uint32_t AID, bool AIsEmbedded);
    ~TZrPagrPage() override;

    uint32_t GetID() const { return FID; }
    bool GetIsEmbedded() const { return FIsEmbedded; }

    // IZrForm
    void Show() override;
    void Hide() override;
    void BringToFront() override;
    void Close() override;
    ZrHandle GetPageHandle() override;
    std::string GetPageCaption() override;
    void SetPageCaption(const std::string& Value) override;
    std::int32_t GetPageLeft() override { return IntOption(PageLeft); }
    void SetPageLeft(std::int32_t Value) override { SetIntOption(PageLeft, Value); }
    std::int32_t GetPageTop() override { return IntOption(PageTop); }
    void SetPageTop(std::int32_t Value) override { SetIntOption(PageTop, Value); }
    std::int32_t GetPageWidth() override { return IntOption(PageWidth); }
    void SetPageWidth(std::int32_t Value) override { SetIntOption(PageWidth, Value); }
    std::int32_t GetPageHeight() override { return IntOption(PageHeight); }
    void SetPageHeight(std::int32_t Value) override { SetIntOption(PageHeight, Value); }
    void SwitchLanguage() override {}

    // IZrPagrPage
    std::string GetURL() override { return FURL; }
    std::string GetSessionID() override { return FSessionID; }
    void SetSessionID(const std::string& AValue) override { FSessionID = AValue; }
    ZrPtr<IZrMasterPage> GetMasterPage() override { return FMasterPage; }
    std::string GetModule() override { return FModule; }
    void SetModule(const std::string& AValue) override { FModule = AValue; }
    std::string GetZelmCode() override { return FZelmCode; }
    void SetZelmCode(const std::string& AValue) override { FZelmCode = AValue; }
    bool GetDisableRightButton() override { return ByteOption(DisableRightButton); }
    void SetDisableRightButton(bool AValue) override { SetByteOption(DisableRightButton, AValue); }
    bool GetIsBindInputEvents() override { return FIsBindInputEvents; }
    void SetIsBindInputEvents(bool AValue) override { FIsBindInputEvents = AValue; }
    TZrBeforeUserNavigate GetOnBeforeUserNavigate() override { return FOnBeforeUserNavigate; }
    void SetOnBeforeUserNavigate(TZrBeforeUserNavigate AValue) override { FOnBeforeUserNavigate = std::move(AValue); }
    TZrNavigateInNewPagrPage GetOnNavigateInNewPagrPage() override { return FOnNavigateInNewPagrPage; }
    void SetOnNavigateInNewPagrPage(TZrNavigateInNewPagrPage AValue) override {
        FOnNavigateInNewPagrPage = std::move(AValue);
    }
    TZrNavigateComplete2 GetOnNavigateComplete2() override { return FOnNavigateComplete2; }
    void SetOnNavigateComplete2(TZrNavigateComplete2 AValue) override { FOnNavigateComplete2 = std::move(AValue); }
    TZrKeyDownEvent GetOnKeyDown() override { return {}; }
    void SetOnKeyDown(TZrKeyDownEvent) override {}
    TZrCloseQueryEvent GetOnPageCloseQuery() override { return FOnCloseQueryEvent; }
    void SetOnPageCloseQuery(TZrCloseQueryEvent AValue) override { FOnCloseQueryEvent = std::move(AValue); }
    std::int32_t ShowModal() override { return 0; }
    void* GetOleObject() override;
    bool GetAddressBarVisible() override { return ByteOption(AddressBarVisible); }
    void SetAddressBarVisible(bool AValue) override { SetByteOption(AddressBarVisible, AValue); }
    void Navigate(const std::string& AURL) override;
    void Next() override;
    void Back() override;
    void Home() override;
    bool GetNextEnable() override { return FNextEnable; }
    bool GetBackEnable() override { return FBackEnable; }
    TZrNotifyEvent GetCommandStateChanged() override { return FCommandStateChanged; }
    void SetCommandStateChanged(TZrNotifyEvent AValue) override { FCommandStateChanged = std::move(AValue); }
    // IZrPagrServerContent
    bool ShowServerContent() override;
    // IZrPagrOwnPage
    bool ShowOwnPage(const std::filesystem::path& AFile, const std::string& ABytes) override;

    // The library's events (user data: the page).
    void BeforeNavigate2(PagrBrowser* pDisp, PagrText* URL, int32_t* Flags, PagrText* Headers, int16_t* Cancel,
                         int16_t* Redo);
    void NewWindow2(PagrBrowser** ppDisp, int16_t* Cancel);
    void NavigateComplete2(PagrBrowser* pDisp, PagrText* URL);
    void DocumentComplete(PagrBrowser* pDisp, PagrText* URL);
    void WindowClosing(int16_t* Cancel);
    void CommandStateChange(int32_t Command, int32_t Enable);
    // Header lines for one request of the page's browser (CR LF after each);
    // AAsker is the origin of the document whose sub-resource it is, empty
    // for a navigation.
    std::string RequestHeaders(const std::string& AURL, const std::string& AAsker = {});

private:
    void RegisterBrowserEvents();
    void UnregisterBrowserEvents();
    std::int32_t IntOption(int32_t AOption);
    void SetIntOption(int32_t AOption, std::int32_t AValue);
    bool ByteOption(int32_t AOption);
    void SetByteOption(int32_t AOption, bool AValue);
    std::string GetServerAddressByAlias(const std::string& AAlias);
    // A navigation may name terminal commands only when the host's own
    // navigation vouches for it and the document that started it, if any,
    // is one of the terminal's: a page of its servers, a document of the
    // installation, or a page this page wrote itself (never a file the
    // program wrote from what a server sent).
    bool IsTrustedInitiator(PagrBrowser* pDisp);
    void BindInputEvents();
    void InputFocusChanged(bool AFocused);

    TZrPagr& FOwner;
    uint32_t FID;
    std::string FURL;
    ZrPtr<IZrSession> FSession;
    std::string FSessionID;
    TZrNavigateInNewPagrPage FOnNavigateInNewPagrPage;
    TZrNavigateComplete2 FOnNavigateComplete2;
    TZrCloseQueryEvent FOnCloseQueryEvent;
    ZrPtr<IZrMasterPage> FMasterPage;
    std::string FModule;
    std::string FZelmCode;
    bool FIsEmbedded;
    bool FIsBindInputEvents = false;
    bool FNextEnable = false;
    bool FBackEnable = false;
    bool FClosed = false;
    TZrNotifyEvent FCommandStateChanged;
    TZrBeforeUserNavigate FOnBeforeUserNavigate;
    PagrBrowser* FOleObject = nullptr;
    // The top frame: asked for request headers, and for the tokens of the
    // navigations this page issues.
    PagrBrowser* FBrowser = nullptr;
    std::set<uint32_t> FHostTokens;
    // The files of markup this page wrote and showed as its own (by their
    // canonical paths), with what it wrote: a file vouches for command links
    // while it holds exactly that.
    std::map<std::string, std::string> FOwnFiles;
    bool FIssuing = false;  // inside this page's own Pagr_Navigate
    // The last navigation of the top frame wants the session header.
    bool FNeedSession = true;
    // The field hooks of BindInputEvents: the browser they were made on.
    PagrBrowser* FFocusBrowser = nullptr;
    intptr_t FFocusSubscription = 0;
    // Texts handed back to the library stay alive until the next event.
    std::u16string FOutURL, FOutHeaders;
    // Answers the engine brings back later find the page alive or gone.
    platform::WeakFactory<TZrPagrPage> FWeakSelf{this};
};

class TZrPagr : public TZrRefCounted, public IZrPagr {
public:
    // The context gives new windows their master page and session.
    TZrPagr(IZrContext* AContext, TZrConnectionManager& AConnectionManager);

    ZrHandle GetApplicationHandle() override { return FApplicationHandle; }
    void SetApplicationHandle(ZrHandle AValue) override { FApplicationHandle = AValue; }
    ZrPtr<IZrPagrPage> GetPagrPage(IZrSession* ASession, IZrMasterPage* AMasterPage) override;
    ZrPtr<IZrPagrPage> GetPagrPageEmbedded(IZrSession* ASession, IZrMasterPage* AMasterPage, ZrHandle AHandle) override;

    TZrConnectionManager& ConnectionManager() { return FConnectionManager; }
    IZrContext* Context() { return FContext; }

private:
    void InitZelmServers(IZrSession* ASession);

    IZrContext* FContext;
    TZrConnectionManager& FConnectionManager;
    ZrHandle FApplicationHandle = 0;
    bool FIsZelmServerInitialized = false;
};
