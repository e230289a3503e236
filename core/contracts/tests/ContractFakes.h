/*
 * Stands in for the user, session, commands, pages and browser of the running program: getters
 * answer from public fields or with fixed neutral values, and many setters drop what they get.
 * BasicContext is the way in for code under test, which reaches through it the objects a test hung
 * in its fields. Pagr and EmbeddingPagr make PagrPage objects and keep them for the test to
 * inspect, while CommPool brings both request kinds to one overridable method. Doubles built on
 * TZrRefCounted start at count zero and delete themselves when the last reference goes, so create
 * them with zrMake rather than on the stack if a ZrPtr will ever hold them.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/contracts/IAutoEvent.h"
#include "core/contracts/ICache.h"
#include "core/contracts/ICommPool.h"
#include "core/contracts/ICommand.h"
#include "core/contracts/IConfiguration.h"
#include "core/contracts/IContext.h"
#include "core/contracts/IMasterPage.h"
#include "core/contracts/IPage.h"
#include "core/contracts/IPagr.h"
#include "core/contracts/IPagrOwnPage.h"
#include "core/contracts/IPublisher.h"
#include "core/contracts/ISession.h"
#include "platform/text/Text.h"

// Test doubles of the framework contracts that the tests of several modules
// share (header only, so any test binary above core can use them). Each hands
// out what the test put in its public fields.
namespace zrfakes {

// Both bases derive virtually from IZrUnknown, so the AddRef and Release of TZrRefCounted also
// serve the IZrUser side and there is one count per object. The other counted doubles rely on the
// same arrangement.
class User : public TZrRefCounted, public IZrUser {
public:
    User() = default;
    explicit User(std::string r) : role(std::move(r)) {}
    // The same text as the default PlovanUser::id and the fixed answer of BasicContext::GetUserID.
    // Nothing links the three, so a test that changes one has to change the others itself where
    // the code compares them.
    std::string id = "u1";
    std::string name = "user";
    std::string role;
    std::string GetUserID() override { return id; }
    std::string GetUserName() override { return name; }
    std::string GetUserCompany() override { return {}; }
    std::string GetUserPhone() override { return {}; }
    std::string GetRole() override { return role; }
    std::string GetEmail() override { return {}; }
    bool GetIsAnonymous() override { return false; }
};

// Holds the rights it is given (codes compared ignoring case), open-ended.
class Principal : public TZrRefCounted, public IZrPrincipal {
public:
    // Starts without rights, so IsAuthorized refuses every id until the test fills the list.
    Principal() = default;
    // Copies the codes out of any container or array whose elements convert to std::string; later
    // changes to the source do not show here. A bare braced list gives no type to deduce, so name
    // the container type.
    template <class Range>
    explicit Principal(const Range& r) : rights(std::begin(r), std::end(r)) {}
    std::vector<std::string> rights;
    // Null until the test sets it, and GetUser then answers null too.
    ZrPtr<IZrUser> user;
    // Compares whole codes, not prefixes: with rights {"F10"}, "f10" is granted and "F1" is
    // refused. No date is looked at, so GetServerDate has no influence on the answer.
    bool IsAuthorized(const std::string& id) override {
        // Refused before the search, so that an empty entry in the list cannot grant an empty id.
        if (id.empty())
            return false;
        for (const auto& r : rights)
            if (platform::text::asciiEqualNoCase(r, id))
                return true;
        return false;
    }
    std::int32_t GetUserFunctionCount() override { return static_cast<std::int32_t>(rights.size()); }
    TZrUserFunction GetUserFunction(std::int32_t i) override {
        // The index is checked while still signed; cast first, -1 would become a huge std::size_t.
        if (i < 0 || i >= GetUserFunctionCount())
            return {};
        // Both dates are 0, which TZrUserFunction defines as open, so the record agrees with
        // IsAuthorized, which ignores dates.
        return {rights[static_cast<std::size_t>(i)], 0, 0};
    }
    ZrPtr<IZrUser> GetUser() override { return user; }
    std::int32_t GetServerDate() override { return 0; }
};

class Session : public TZrRefCounted, public IZrSession {
public:
    Session() = default;
    explicit Session(std::string sessionId) : id(std::move(sessionId)) {}
    // Not empty, so a default session looks like one after login. Pass an empty id to the
    // constructor for the state before it.
    std::string id = "S-1";
    TKey128 key{};
    // GetServer and GetServerByAlias return pointers into this vector. Fill it before the code
    // under test asks, because adding or removing entries can leave earlier pointers dangling.
    std::vector<TZrServerItem> servers;
    std::string GetSessionID() override { return id; }
    // Zero is midnight of 1899-12-30 in TDateTime, so code that computes with the login time gets
    // a very old date unless a test overrides this.
    TDateTime GetLastUpdateTime() override { return 0; }
    TKey128 GetKey() override { return key; }
    std::string GetLoginServer() override { return {}; }
    std::int32_t GetServerCount() override { return static_cast<std::int32_t>(servers.size()); }
    const TZrServerItem* GetServer(std::int32_t i) override {
        return i >= 0 && i < GetServerCount() ? &servers[static_cast<std::size_t>(i)] : nullptr;
    }
    // When several entries share an alias, the first in list order is returned.
    const TZrServerItem* GetServerByAlias(const std::string& a) override {
        for (const auto& s : servers)
            if (platform::text::asciiEqualNoCase(s.FServerAlias, a))
                return &s;
        return nullptr;
    }
    // Looks the entry up through the virtual GetServerByAlias, so a double that overrides that one
    // changes this answer too. FServerPort is not used: a port appears only when the address text
    // already carries it.
    std::string GetQualifiedServerByAlias(const std::string& a) override {
        const TZrServerItem* s = GetServerByAlias(a);
        return s ? "http://" + s->FServerAddress : std::string();
    }
    TZrAgentInfo GetAgentInfo() override { return {}; }
    // Takes no reference and keeps nothing, so the publisher's lifetime is not affected.
    void SetPublisher(IZrPublisher*) override {}
    std::string GetMinVersion() override { return {}; }
};

class Configuration : public TZrRefCounted, public IZrConfiguration {
public:
    // The one setting a test can change through a field; the setters below discard their argument,
    // and a getter called afterwards still gives its fixed answer.
    std::string locale = "CHS";
    std::string GetLocale() override { return locale; }
    TZrProxySetting GetProxySetting() override { return {}; }
    void SetProxySetting(const TZrProxySetting&) override {}
    TZrUpgradeSetting GetUpgradeSetting() override { return {}; }
    void SetUpgradeSetting(const TZrUpgradeSetting&) override {}
    // Layout, style and currency table are null, so code that uses them without a check needs a
    // derived double that supplies them.
    ZrPtr<IZrLayoutSetting> GetLayoutSetting() override { return nullptr; }
    ZrPtr<IZrStyleSetting> GetStyleSetting() override { return nullptr; }
    TZrCurrencyTable* GetCurrencyTable() override { return nullptr; }
    void SetCurrencyTable(TZrCurrencyTable*) override {}
    void SetupConfig(TZrConfigTypeSet) override {}
    bool GetIsFullScreen() override { return false; }
    void SetIsFullScreen(bool) override {}
};

// A pool without lines: GET and POST both go to Fetch, which answers success
// with no data unless a test overrides it.
class CommPool : public TZrRefCounted, public IZrCommPool {
public:
    std::int32_t GetPoolSize() override { return 0; }
    TZrLineState GetLineState(std::int32_t) override { return lsInit; }
    // Stays null even after SetSession, which drops its argument; the same holds for the
    // configuration.
    ZrPtr<IZrSession> GetSession() override { return nullptr; }
    void SetSession(IZrSession*) override {}
    ZrPtr<IZrConfiguration> GetConfiguration() override { return nullptr; }
    void SetConfiguration(IZrConfiguration*) override {}
    TZrLineStateChangeEvent GetOnLineStateChange() override { return {}; }
    void SetOnLineStateChange(TZrLineStateChangeEvent) override {}
    std::int64_t GetBytesReceivedByIndex(std::int32_t) override { return 0; }
    // The request must not be null, because it is dereferenced for Fetch. The string list is
    // dropped here, so a test that wants to see it has to override this method rather than Fetch.
    void HTTPGet(TZrDataReq* r, const TStringList&, TZrResponseStatus& s, std::string& d,
                 TZrDownloadProgressEvent p) override {
        Fetch(false, *r, s, d, p);
    }
    // Differs from HTTPGet only in the flag, by which an override of Fetch tells the two apart.
    void HTTPPost(TZrDataReq* r, const TStringList&, TZrResponseStatus& s, std::string& d,
                  TZrDownloadProgressEvent p) override {
        Fetch(true, *r, s, d, p);
    }

protected:
    // The single place to script answers: an override sets the status and fills the string, both
    // of which are the caller's own variables. The progress handler is a reference to the
    // parameter of the calling method, so copy it if it must outlive the call.
    virtual void Fetch(bool /*post*/, const TZrDataReq&, TZrResponseStatus& s, std::string&,
                       const TZrDownloadProgressEvent&) {
        // Sets the status alone; text the caller already had in the data string stays there.
        s = rsSuccess;
    }
};

// The product-line user record ("IPLOVANUSER").
class PlovanUser : public TZrRefCounted, public IPlovanUser {
public:
    std::string id = "u1";
    std::string loginUserType;
    std::string GetUserID() override { return id; }
    std::string GetLoginUserType() override { return loginUserType; }
    std::string GetApplicationTitle() override { return {}; }
    std::string GetServerid() override { return {}; }
    // The value is dropped, so nothing can be read back from this double.
    void SetPassword(const std::string&) override {}
    std::string GetLocalVersion() override { return {}; }
    std::string GetOemSessionid() override { return {}; }
    std::string GetRoleCode() override { return {}; }
};

// Records the smart-input call it gets and, when given a list, its id on Close.
class MasterPage : public TZrRefCounted, public IZrMasterPage {
public:
    MasterPage() = default;
    // The list is borrowed and must outlive the page. Several pages may share one list, which then
    // shows the closing order: closing page 2 and then page 1 leaves {2, 1}.
    MasterPage(std::vector<int>* closedList, int pageId) : closed(closedList), id(pageId) {}
    std::vector<int>* closed = nullptr;
    // Also serves as both the page handle and the master page handle. The default 0 reads as no
    // window, so give pages distinct non-zero ids when the code tells them apart by handle.
    int id = 0;
    bool capture = false;
    TPoint pos;
    TZrAnchor anchor = anTopLeft;
    char32_t key = 0;
    TZrBaseSectorCategorySet set = 0;
    // Returned by ShowSmartInputEx2 as the user's pick. The pointer is not owned, so the command
    // must live as long as the code may use it; null stands for no pick.
    TZrCommand* choice = nullptr;
    ZrHandle GetPageHandle() override { return id; }
    ZrHandle GetMasterPageHandle() override { return id; }
    ZrHandle GetStatusBarHandle() override { return 0; }
    void* GetStatusBar() override { return nullptr; }
    TZrVisualStates GetVisualStates() override { return 0; }
    void SetVisualStates(TZrVisualStates) override {}
    void AttachChildPage(IZrChildPage*) override {}
    ZrPtr<IZrCommand> GetCommands() override { return nullptr; }
    ZrPtr<IZrPage> GetPages() override { return nullptr; }
    std::string GetZelmCode() override { return {}; }
    void SetZelmCode(const std::string&) override {}
    std::string GetSectorName() override { return {}; }
    void SetSectorName(const std::string&) override {}
    bool GetIsCaptureKeyEvent() override { return capture; }
    void SetIsCaptureKeyEvent(bool v) override { capture = v; }
    std::int32_t GetLeft() override { return 0; }
    std::int32_t GetWidth() override { return 0; }
    std::int32_t GetTop() override { return 0; }
    std::int32_t GetHeight() override { return 0; }
    // This form and ShowSmartInputEx record nothing and ignore choice; only ShowSmartInputEx2 is
    // watched.
    TZrCommand* ShowSmartInput(std::int32_t, std::int32_t, char32_t, bool) override { return nullptr; }
    TZrCommand* ShowSmartInputEx(TPoint, TZrAnchor, char32_t, bool) override { return nullptr; }
    // Each call overwrites the fields of the one before, so check them between calls when the code
    // shows the input more than once.
    TZrCommand* ShowSmartInputEx2(TPoint p, TZrAnchor a, char32_t c, TZrBaseSectorCategorySet s) override {
        pos = p;
        anchor = a;
        key = c;
        set = s;
        return choice;
    }
    void NewMasterPage() override {}
    // Does not release or destroy the page, and a second call adds the id a second time, which
    // lets a test notice a double close.
    void Close() override {
        if (closed)
            closed->push_back(id);
    }
};

// A browser page that records where it is put, what it is shown and told.
class PagrPage : public TZrRefCounted, public IZrPagrPage, public IZrPagrOwnPage {
public:
    // Every address given to Navigate, oldest first, including those that ShowOwnPage passes on;
    // url holds just the latest.
    std::vector<std::string> navigated;
    // The pages the host wrote through it, as their files.
    std::vector<std::filesystem::path> ownPages;
    std::string url;  // the page's address as the handler sees it
    bool shown = false, addressBar = false;
    std::string caption;
    int left = 0, top = 0, width = 0, height = 0;
    // Run by the lower-case navigate of this class, not by Navigate.
    TZrBeforeUserNavigate before;
    // Stored and handed back but not called by this class; a test that wants a new-page request
    // calls the field itself.
    TZrNavigateInNewPagrPage inNew;
    void Show() override { shown = true; }
    void Hide() override {}
    void BringToFront() override {}
    void Close() override {}
    ZrHandle GetPageHandle() override { return 0; }
    std::string GetPageCaption() override { return caption; }
    void SetPageCaption(const std::string& v) override { caption = v; }
    std::int32_t GetPageLeft() override { return left; }
    void SetPageLeft(std::int32_t v) override { left = v; }
    std::int32_t GetPageTop() override { return top; }
    void SetPageTop(std::int32_t v) override { top = v; }
    std::int32_t GetPageWidth() override { return width; }
    void SetPageWidth(std::int32_t v) override { width = v; }
    std::int32_t GetPageHeight() override { return height; }
    void SetPageHeight(std::int32_t v) override { height = v; }
    void SwitchLanguage() override {}
    std::string GetURL() override { return url; }
    std::string GetSessionID() override { return {}; }
    void SetSessionID(const std::string&) override {}
    // Null even for a page that Pagr made for a given master page, since Pagr does not pass it on.
    ZrPtr<IZrMasterPage> GetMasterPage() override { return nullptr; }
    std::string GetModule() override { return {}; }
    void SetModule(const std::string&) override {}
    std::string GetZelmCode() override { return {}; }
    void SetZelmCode(const std::string&) override {}
    bool GetDisableRightButton() override { return false; }
    void SetDisableRightButton(bool) override {}
    bool GetIsBindInputEvents() override { return false; }
    void SetIsBindInputEvents(bool) override {}
    TZrBeforeUserNavigate GetOnBeforeUserNavigate() override { return before; }
    void SetOnBeforeUserNavigate(TZrBeforeUserNavigate v) override { before = std::move(v); }
    TZrNavigateInNewPagrPage GetOnNavigateInNewPagrPage() override { return inNew; }
    void SetOnNavigateInNewPagrPage(TZrNavigateInNewPagrPage v) override { inNew = std::move(v); }
    TZrNavigateComplete2 GetOnNavigateComplete2() override { return {}; }
    void SetOnNavigateComplete2(TZrNavigateComplete2) override {}
    TZrKeyDownEvent GetOnKeyDown() override { return {}; }
    void SetOnKeyDown(TZrKeyDownEvent) override {}
    TZrCloseQueryEvent GetOnPageCloseQuery() override { return {}; }
    void SetOnPageCloseQuery(TZrCloseQueryEvent) override {}
    std::int32_t ShowModal() override { return 0; }
    void* GetOleObject() override { return nullptr; }
    bool GetAddressBarVisible() override { return addressBar; }
    void SetAddressBarVisible(bool v) override { addressBar = v; }
    // The host's own navigation: it records the address without asking the before handler and
    // reports no completion. The lower-case navigate plays the user's part.
    void Navigate(const std::string& u) override {
        navigated.push_back(u);
        url = u;
    }
    // Writes a real file, so the test should name a path in a directory it may write to and clean
    // up. Binary mode keeps the bytes as given, and an existing file is replaced.
    bool ShowOwnPage(const std::filesystem::path& AFile, const std::string& ABytes) override {
        std::ofstream out(AFile, std::ios::binary | std::ios::trunc);
        // A file that could not be opened leaves the stream failed, so this one check covers
        // opening as well as writing. On failure neither ownPages nor navigated changes.
        if (!out.write(ABytes.data(), static_cast<std::streamsize>(ABytes.size())))
            return false;
        ownPages.push_back(AFile);
        // An absolute path brings its own leading slash, so the recorded address has three slashes
        // after the colon; compare against that form.
        Navigate("file://" + AFile.string());
        return true;
    }
    void Next() override {}
    void Back() override {}
    void Home() override {}
    bool GetNextEnable() override { return false; }
    bool GetBackEnable() override { return false; }
    TZrNotifyEvent GetCommandStateChanged() override { return {}; }
    void SetCommandStateChanged(TZrNotifyEvent) override {}

    // Runs the page's before-navigate handler as the browser would.
    struct Outcome {
        // These starting values are also the result when no handler is set: not cancelled, session
        // wanted.
        bool cancel = false;
        bool session = true;
    };
    // Asks the handler but does not go anywhere: url and navigated stay as they were even when the
    // outcome is not cancelled.
    Outcome navigate(const std::string& to) {
        Outcome o;
        // Local texts for the handler's other arguments, with the address copied because the
        // parameter is const. Whatever a handler writes into them is lost on return; only the two
        // flags reach the test.
        std::string u = to, module, code, headers;
        if (before)
            before(this, u, module, code, headers, o.cancel, o.session);
        return o;
    }
};

// Hands out a new recording page each time.
class Pagr : public TZrRefCounted, public IZrPagr {
public:
    // Holds a reference to each page, so a test can still inspect a page after the code under test
    // has let go of it.
    std::vector<ZrPtr<PagrPage>> pages;
    ZrHandle GetApplicationHandle() override { return 0; }
    void SetApplicationHandle(ZrHandle) override {}
    ZrPtr<IZrPagrPage> GetPagrPage(IZrSession*, IZrMasterPage*) override {
        pages.push_back(zrMake<PagrPage>());
        // Converting to the interface pointer takes a second reference: the count is 1 for the
        // list and 2 once the caller holds the result.
        return pages.back();
    }
    // Code that needs an embedded page gets null here; use EmbeddingPagr for it.
    ZrPtr<IZrPagrPage> GetPagrPageEmbedded(IZrSession*, IZrMasterPage*, ZrHandle) override { return nullptr; }
};

// And a new recording page for each embedded one, with the window it is in.
class EmbeddingPagr : public Pagr {
public:
    std::vector<ZrPtr<PagrPage>> embedded;
    // Runs parallel to embedded: hosts[i] is the window given for embedded[i]. Pages that are not
    // embedded still go to the inherited list.
    std::vector<ZrHandle> hosts;
    ZrPtr<IZrPagrPage> GetPagrPageEmbedded(IZrSession*, IZrMasterPage*, ZrHandle AHost) override {
        embedded.push_back(zrMake<PagrPage>());
        hosts.push_back(AHost);
        return embedded.back();
    }
};

// The command list as the code under test runs commands on it: what ran,
// an id as its decimal text or a name; nothing is registered.
class RecordingCommands : public TZrRefCounted, public IZrCommand {
public:
    std::vector<std::string> ran;
    TStringList prohibited;
    // Zero agrees with the null answers of the lookups below, so a loop over the commands ends at
    // once. RegisterCommand does not change that.
    std::int32_t GetCount() override { return 0; }
    TZrCommand* GetCommand(std::int32_t) override { return nullptr; }
    TZrCommand* GetCommandByID(std::uint32_t) override { return nullptr; }
    TZrCommand* GetCommandByName(const std::string&) override { return nullptr; }
    void RegisterCommand(TZrCommand*) override {}
    void RemoveCommand(TZrCommand*) override {}
    // Id 12 and the name "12" both leave "12", so the list alone cannot tell which overload ran.
    // The parameter object is ignored.
    void DoCommand(std::uint32_t AId, TZrParamInfo*) override { ran.push_back(std::to_string(AId)); }
    void DoCommand(const std::string& AName, TZrParamInfo*) override { ran.push_back(AName); }
    // The stepping and home commands leave no trace in the list of what ran.
    void DoNextCommand() override {}
    void DoPriorCommand() override {}
    void DoFirstCommand() override {}
    void DoLastCommand() override {}
    void DoHomeCommand() override {}
    // Returns the field itself by reference, so edits by the code under test are visible to the
    // test, and the reference is valid only while this object lives.
    TStringList& GetProhibitList() override { return prohibited; }
};

// A child page that is only a window handle, with neutral answers; tests
// override what they watch.
class ChildPage : public virtual IZrChildPage {
public:
    // Unlike the other doubles, this class does not derive from TZrRefCounted and adds no counting
    // of its own; see to that in the derived class before a ZrPtr such as Pages::active holds the
    // page.
    ZrHandle handle = 0;
    void Show() override {}
    void Hide() override {}
    void BringToFront() override {}
    void Close() override {}
    ZrHandle GetPageHandle() override { return handle; }
    std::string GetPageCaption() override { return {}; }
    void SetPageCaption(const std::string&) override {}
    std::int32_t GetPageLeft() override { return 0; }
    void SetPageLeft(std::int32_t) override {}
    std::int32_t GetPageTop() override { return 0; }
    void SetPageTop(std::int32_t) override {}
    std::int32_t GetPageWidth() override { return 0; }
    void SetPageWidth(std::int32_t) override {}
    std::int32_t GetPageHeight() override { return 0; }
    void SetPageHeight(std::int32_t) override {}
    void SwitchLanguage() override {}
    bool DoSecurityCommand(const std::string&) override { return false; }
    bool DoSectorCommand(const std::string&) override { return false; }
    bool DoCommand(std::uint32_t) override { return false; }
    // Zero buttons match the null from GetToolButton; a test that overrides one should override
    // the other as well.
    std::int32_t GetToolButtonCount() override { return 0; }
    PMbToolItem GetToolButton(std::int32_t) override { return nullptr; }
    void PageEnter() override {}
    void PageLeave() override {}
    void FullScreenChanged(bool) override {}
    void PageResized(std::int32_t, std::int32_t) override {}
    std::int32_t GetToolButtonDownIndex() override { return 0; }
    void SetToolButtonDownIndex(std::int32_t) override {}
    TDownIndexChangeEvent GetOnDownIndexChange() override { return {}; }
    // The handler is dropped, so setting the down index notifies no one.
    void SetOnDownIndexChange(TDownIndexChangeEvent) override {}
    TDownIndexChangeEvent GetOnReBuildToolBar() override { return {}; }
    void SetOnReBuildToolBar(TDownIndexChangeEvent) override {}
    bool ReBuildToolBar() override { return false; }
};

// The page list: records the pages made active and holds the last one as
// the active page, unless a test frees its pages itself (holdActive false).
class Pages : public TZrRefCounted, public IZrPage {
public:
    // Raw pointers without a reference, in call order and with null and repeats included. Compare
    // them for identity only, since a page may be gone by the time the test looks.
    std::vector<IZrChildPage*> activated;
    ZrPtr<IZrChildPage> active;
    bool holdActive = true;
    std::int32_t GetCount() override { return 0; }
    ZrPtr<IZrChildPage> GetActivePage() override { return active; }
    // Activating A and then B leaves activated as {A, B} and active at B, with the reference to A
    // released. Null is recorded as well and clears active.
    void SetActivePage(IZrChildPage* v) override {
        activated.push_back(v);
        // When holdActive is false the old value of active stays, so GetActivePage does not follow
        // the calls; by default it is then null.
        if (holdActive)
            active = ZrPtr<IZrChildPage>(v);
    }
    // The lookups do not see activated pages, and the closing methods below neither record the
    // call nor clear active.
    ZrPtr<IZrChildPage> GetPage(std::int32_t) override { return nullptr; }
    ZrPtr<IZrChildPage> GetPageByCaption(const std::string&) override { return nullptr; }
    void ClosePageByCaption(const std::string&) override {}
    void ClosePage(IZrChildPage*) override {}
    void ClosePageAt(std::int32_t) override {}
    void ResizePage(IZrChildPage*) override {}
};

// A context over the objects in its fields; a test picks the fields' types
// when it wants to reach its own doubles through them.
template <class TCache = IZrCache, class TSession = IZrSession, class TUser = IZrUser,
          class TConfiguration = IZrConfiguration, class TCommands = IZrCommand>
class BasicContext : public TZrRefCounted, public IZrContext {
public:
    // The concrete type lets a test reach its double's own fields without a cast. Each type must
    // convert to the interface its getter returns, as the getters hand out a new reference of that
    // type.
    ZrPtr<TCommands> commands;
    ZrPtr<TConfiguration> configuration;
    ZrPtr<TUser> user;
    ZrPtr<IZrPrincipal> principal;
    ZrPtr<TCache> cache;
    ZrPtr<TSession> session;
    // The first entry counts as the active master page, so reorder the list to switch; when it is
    // empty, GetActiveMasterPage answers null.
    std::vector<ZrPtr<IZrMasterPage>> masterPages;
    ZrPtr<IZrPagr> pagr;
    std::string caption;
    std::string current;
    std::string currentSector;
    bool smartInputOff = false;

    std::string GetCurrentZelmCode() override { return current; }
    // Only stores the code; no master page or command is told of the change.
    void SetCurrentZelmCode(const std::string& v) override { current = v; }
    std::string GetCurrentSectorName() override { return currentSector; }
    void SetCurrentSectorName(const std::string& v) override { currentSector = v; }
    ZrPtr<IZrMasterPage> GetActiveMasterPage() override { return masterPages.empty() ? nullptr : masterPages.front(); }
    ZrHandle GetMasterPageHandle() override { return 0; }
    ZrHandle GetApplicationHandle() override { return 0; }
    ZrPtr<IZrConfiguration> GetConfiguration() override { return configuration; }
    ZrPtr<IZrSession> GetSession() override { return session; }
    // Publisher, communication pool, pages and events have no field here, so a test that needs
    // one, for instance Pages, derives from this class and overrides the getter.
    ZrPtr<IZrPublisher> GetPublisher() override { return nullptr; }
    ZrPtr<IZrCommPool> GetCommPool() override { return nullptr; }
    ZrPtr<IZrCache> GetCache() override { return cache; }
    ZrPtr<IZrCommand> GetCommands() override { return commands; }
    ZrPtr<IZrPage> GetPages() override { return nullptr; }
    ZrPtr<IZrAutoEvent> GetEvents() override { return nullptr; }
    ZrPtr<IZrPagr> GetPagr() override { return pagr; }
    std::string GetCaption() override { return caption; }
    // Fixed, and independent of the user field: a different id put there does not show here.
    std::string GetUserID() override { return "u1"; }
    ZrPtr<IZrUser> GetUser() override { return user; }
    ZrPtr<IZrPrincipal> GetPrincipal() override { return principal; }
    std::int32_t GetMasterPageCount() override { return static_cast<std::int32_t>(masterPages.size()); }
    ZrPtr<IZrMasterPage> GetMasterPage(std::int32_t i) override {
        // Out of range gives null, checked before the cast so that a negative index cannot turn
        // into a large one.
        if (i < 0 || i >= GetMasterPageCount())
            return nullptr;
        return masterPages[static_cast<std::size_t>(i)];
    }
    bool GetIsDisableSmartInput() override { return smartInputOff; }
    TDateTime GetServerDateTime() override { return 0; }
    void SetIsDisableSmartInput(bool v) override { smartInputOff = v; }
    // Swallows the exception, so an error reported this way passes unnoticed unless a test
    // overrides the method to record it.
    void DoException(void*, const std::exception&) override {}
    void SwitchLanguage() override {}
    void SetSystemKeyCommand(std::uint8_t, std::uint32_t, TShiftState) override {}
    std::int32_t GetMonitorID() override { return 0; }
};
using Context = BasicContext<>;

}  // namespace zrfakes
