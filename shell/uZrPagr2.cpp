/*
 * Runs the terminal's browser pages on top of the Pagr library, which knows each view by a number
 * and reports back through callbacks carrying the page's pointer. A navigation starts in Navigate
 * or ShowOwnPage, goes through Show into the library and returns as BeforeNavigate2, which may
 * refuse it, change it or let it pass. While it loads, RequestHeaders decides for each request
 * whether the session header goes along. When a document is complete, its cookie goes to the
 * connection manager shared by the pages, whose answers steer the later headers and address
 * changes. The factory at the end gives that manager the session's servers before it creates the
 * first page for a session.
 */
#include "shell/uZrPagr2.h"

#include "core/http/SessionHeader.h"
#include "core/log/uZrFrameLog.h"
#include "core/url/ServerAddress.h"
#include "platform/file/AtomicFile.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "platform/thread/ThreadAffinity.h"
#include "shell/uZrConnectionManager.h"

#include <QApplication>
#include <QIcon>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QObject>
#include <QUrl>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

namespace shell::pagr {

using platform::text::asciiLower;

// Compares without regard to case, after trimming AText. An empty text counts as contained in any
// headers, which is why BeforeNavigate2 tests for empty added headers separately.
bool HeadersContain(std::string_view AHeaders, std::string_view AText) {
    return asciiLower(AHeaders).find(asciiLower(platform::text::trim(AText))) != std::string::npos;
}

// The log lines use this to keep query values out of the log: "page.aspx?a=1#top" becomes
// "page.aspx". Without either mark the cut is npos and the whole text is returned.
std::string WithoutQuery(std::string_view AURL) {
    const auto cut = AURL.find_first_of("?#");
    return std::string(AURL.substr(0, cut));
}

std::optional<std::string> JsonStringText(std::string_view AJson) {
    // Inside an array, so that a bare string is a whole document.
    const QByteArray doc = "[" + QByteArray(AJson.data(), static_cast<qsizetype>(AJson.size())) + "]";
    QJsonParseError error{};
    const QJsonDocument parsed = QJsonDocument::fromJson(doc, &error);
    if (error.error != QJsonParseError::NoError || !parsed.isArray())
        return std::nullopt;
    // The text "a=1" in its JSON quotes becomes an array of one string and gives a=1. A number or
    // null is not a string, and two values separated by a comma make two items, so these give
    // nothing.
    const QJsonArray items = parsed.array();
    if (items.size() != 1 || !items.at(0).isString())
        return std::nullopt;
    return items.at(0).toString().toStdString();
}

// Returns whether the script was started, not whether a cookie was read. ADone is called only when
// the script succeeded and its result is a JSON string; in the other cases it is dropped without a
// call.
bool ReadDocumentCookie(PagrBrowser* AFrame, std::function<void(const std::string& ACookie)> ADone) {
    if (!AFrame)
        return false;
    // The engine hands the request back exactly once, also with a failure
    // when the frame goes first.
    auto* request = new std::function<void(const std::string&)>(std::move(ADone));
    const int32_t started =
        AFrame->vtbl->RunScript(AFrame, u"document.cookie", request, [](void* AUser, int32_t AOk, const char* AJson) {
            // Takes the request over first, so it is freed on the early returns below as well.
            std::unique_ptr<std::function<void(const std::string&)>> done(
                static_cast<std::function<void(const std::string&)>*>(AUser));
            if (!AOk || !AJson)
                return;
            if (const auto cookie = JsonStringText(AJson))
                (*done)(*cookie);
        });
    // Only a request the engine did not accept is freed here. An accepted one belongs to the
    // callback, which may already have run and deleted it, so it must not be used after this
    // point.
    if (!started)
        delete request;
    return started != 0;
}

void AnswerRequestHeaders(PagrText* AHeaders, std::string_view AUtf8) {
    // One buffer serves every page: the engine copies the text before it asks again.
    static const platform::ThreadAffinity thread;
    // The buffer is shared without a lock, so all calls must come from one thread. AHeaders->text
    // points into it and holds only until the next call.
    thread.check();
    static std::u16string out;
    out = platform::text::utf8ToUtf16(AUtf8);
    AHeaders->text = out.c_str();
}

// Recognises two forms: "!page(" anywhere in the address, the query included, or a last path part
// that begins with "!". BeforeNavigate2 bases its refusal on this answer, so a new form of command
// link has to be added here too.
bool IsCommandLink(std::string_view AURL) {
    if (asciiLower(AURL).find("!page(") != std::string::npos)
        return true;
    // The query is cut off before the last slash is looked for, since a slash inside it would hide
    // the command. From "dir\!cmd?x=a/b" this leaves "dir/!cmd", whose last part is "!cmd". A name
    // like "a!b.htm" does not count.
    std::string path = WithoutQuery(AURL);
    for (char& c : path)
        if (c == '\\')
            c = '/';
    const auto slash = path.rfind('/');
    const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    // A percent-encoded "!" counts as well.
    return (!last.empty() && last[0] == '!') || asciiLower(last).rfind("%21", 0) == 0;
}

namespace {

std::string Utf8(const char16_t* s) { return s ? platform::text::utf16ToUtf8(s) : std::string(); }

// Compares canonical paths, so ".." parts and symbolic links are resolved first. For the folder
// /opt/z, the file /opt/z/web/a.htm gives "web/a.htm" and is under it, while /opt/zz/a.htm gives
// "../zz/a.htm" and is not. The folder itself gives "." and counts. An empty folder or a path
// error gives false.
bool IsUnder(const std::filesystem::path& file, const std::filesystem::path& folder) {
    if (folder.empty())
        return false;
    std::error_code ec;
    const auto f = std::filesystem::weakly_canonical(file, ec);
    if (ec)
        return false;
    const auto d = std::filesystem::weakly_canonical(folder, ec);
    if (ec)
        return false;
    const auto rel = f.lexically_relative(d);
    return !rel.empty() && *rel.begin() != "..";
}

// Turns the number registered in RegisterBrowserEvents back into the page. It is valid only while
// that page exists, so the destructor has to end the callbacks.
TZrPagrPage* Page(intptr_t user) { return reinterpret_cast<TZrPagrPage*>(user); }

void OnBefore(intptr_t u, PagrBrowser* pDisp, PagrText* URL, int32_t* Flags, PagrText*, PagrBytes*, PagrText* Headers,
              int16_t* Cancel, int16_t* Redo) {
    Page(u)->BeforeNavigate2(pDisp, URL, Flags, Headers, Cancel, Redo);
}
void OnNewWindow(intptr_t u, PagrBrowser** ppDisp, int16_t* Cancel) { Page(u)->NewWindow2(ppDisp, Cancel); }
void OnNavigateComplete(intptr_t u, PagrBrowser* pDisp, PagrText* URL) { Page(u)->NavigateComplete2(pDisp, URL); }
void OnDocumentComplete(intptr_t u, PagrBrowser* pDisp, PagrText* URL) { Page(u)->DocumentComplete(pDisp, URL); }
void OnWindowClosing(intptr_t u, int32_t, int16_t* Cancel) { Page(u)->WindowClosing(Cancel); }
void OnCommandState(intptr_t u, int32_t Command, int32_t Enable) { Page(u)->CommandStateChange(Command, Enable); }
void OnRequest(void* u, const char16_t* url, const char16_t* asker, PagrText* headers) {
    AnswerRequestHeaders(headers, static_cast<TZrPagrPage*>(u)->RequestHeaders(Utf8(url), Utf8(asker)));
}

// Must hold the same ids as RegisterBrowserEvents. An id left out here would keep its callback,
// with the pointer of a page that is gone.
constexpr int32_t kEvents[] = {201, 204, 202, 206, 205, 207};

// The flags handed back with every navigation: no history, no
// cache read, no cache write, auto-search.
constexpr int32_t kNavigateFlags = 30;

}  // namespace

}  // namespace shell::pagr

using namespace shell::pagr;

TZrPagrPage::TZrPagrPage(TZrPagr& AOwner, IZrSession* ASession, IZrMasterPage* AMasterPage, uint32_t AID,
                         bool AIsEmbedded)
    : FOwner(AOwner), FID(AID), FSession(ASession), FMasterPage(AMasterPage), FIsEmbedded(AIsEmbedded) {
    // The session id is read once, at creation. Without a session it is empty, and BeforeNavigate2
    // then does not count the navigation as needing one.
    FSessionID = ASession ? ASession->GetSessionID() : std::string();
    RegisterBrowserEvents();
    // The session header goes on in the engine, request by request.
    if (Pagr_GetWebBrowser(FID, &FBrowser) && FBrowser)
        FBrowser->vtbl->SetRequestHeaders(FBrowser, this, &OnRequest);
}

TZrPagrPage::~TZrPagrPage() {
    if (FBrowser) {
        // The hook carries this page's pointer, so it is taken off before the reference to the
        // browser is given up. The focus subscription below follows the same order.
        FBrowser->vtbl->SetRequestHeaders(FBrowser, nullptr, nullptr);
        FBrowser->vtbl->Release(FBrowser);
    }
    if (FFocusBrowser) {
        FFocusBrowser->vtbl->UnsubscribeInputFocus(FFocusBrowser, FFocusSubscription);
        FFocusBrowser->vtbl->Release(FFocusBrowser);
    }
    if (FOleObject)
        FOleObject->vtbl->Release(FOleObject);
    // After Close the view is already freed and FID must not be used again. Otherwise an embedded
    // view is freed along with its page, while a window of its own stays open and only loses its
    // callbacks.
    if (FClosed)
        return;
    // The library's callbacks name this page: they go with it.
    if (FIsEmbedded)
        Pagr_Free(FID);
    else
        UnregisterBrowserEvents();
}

void TZrPagrPage::RegisterBrowserEvents() {
    const auto user = reinterpret_cast<intptr_t>(this);
    // The casts hide the handlers' real parameter lists from the compiler, so each handler must
    // match what the library passes for its event number.
    Pagr_SetEventCallBack(FID, 201, user, reinterpret_cast<PagrCallbackFn>(&OnBefore));
    Pagr_SetEventCallBack(FID, 204, user, reinterpret_cast<PagrCallbackFn>(&OnNewWindow));
    Pagr_SetEventCallBack(FID, 202, user, reinterpret_cast<PagrCallbackFn>(&OnNavigateComplete));
    Pagr_SetEventCallBack(FID, 206, user, reinterpret_cast<PagrCallbackFn>(&OnWindowClosing));
    Pagr_SetEventCallBack(FID, 205, user, reinterpret_cast<PagrCallbackFn>(&OnDocumentComplete));
    Pagr_SetEventCallBack(FID, 207, user, reinterpret_cast<PagrCallbackFn>(&OnCommandState));
}

void TZrPagrPage::UnregisterBrowserEvents() {
    for (int32_t e : kEvents)
        Pagr_SetEventCallBack(FID, e, 0, nullptr);
}

// The library returns a pointer to the option's value, or null, which reads as 0 here. The width
// has to fit the option: four bytes here, a single byte in ByteOption.
std::int32_t TZrPagrPage::IntOption(int32_t AOption) {
    const auto* p = static_cast<const int32_t*>(Pagr_GetOption(FID, AOption));
    return p ? *p : 0;
}

void TZrPagrPage::SetIntOption(int32_t AOption, std::int32_t AValue) { Pagr_SetOption(FID, AOption, &AValue); }

bool TZrPagrPage::ByteOption(int32_t AOption) {
    const auto* p = static_cast<const uint8_t*>(Pagr_GetOption(FID, AOption));
    return p && *p != 0;
}

void TZrPagrPage::SetByteOption(int32_t AOption, bool AValue) {
    const uint8_t b = AValue ? 1 : 0;
    Pagr_SetOption(FID, AOption, &b);
}

void TZrPagrPage::Show() {
    if (!FURL.empty()) {
        const std::u16string url = platform::text::utf8ToUtf16(FURL);
        // Set only around the call, so that IsTrustedInitiator can recognise this navigation when
        // the library calls back from inside Pagr_Navigate, before the token is stored below.
        FIssuing = true;
        Pagr_Navigate(FID, url.c_str());
        FIssuing = false;
        // What this navigation loads, and the links of its document, are the
        // host's own.
        if (FBrowser)
            if (const uint32_t token = FBrowser->vtbl->GetHostToken(FBrowser))
                FHostTokens.insert(token);
    }
}

void TZrPagrPage::Hide() {
    // The page's stored position and size are not touched, so BringToFront can restore the window
    // from them.
    if (auto* w = static_cast<QWidget*>(Pagr_GetHWnd(FID))) {
        w->setGeometry(0, 0, 0, 0);
        w->hide();
    }
}

void TZrPagrPage::BringToFront() {
    if (auto* w = static_cast<QWidget*>(Pagr_GetHWnd(FID))) {
        w->setGeometry(GetPageLeft(), GetPageTop(), GetPageWidth(), GetPageHeight());
        w->show();
        w->raise();
    }
}

void TZrPagrPage::Close() {
    if (FClosed)
        return;
    // Set before the view is freed, so that a Close coming in during Pagr_Free returns at once and
    // the destructor does not free the view a second time.
    FClosed = true;
    Pagr_Free(FID);
}

ZrHandle TZrPagrPage::GetPageHandle() { return reinterpret_cast<ZrHandle>(Pagr_GetHWnd(FID)); }

std::string TZrPagrPage::GetPageCaption() {
    return Utf8(static_cast<const char16_t*>(Pagr_GetOption(FID, PageCaption)));
}

void TZrPagrPage::SetPageCaption(const std::string& Value) {
    const std::u16string text = platform::text::utf8ToUtf16(Value);
    Pagr_SetOption(FID, PageCaption, text.c_str());
}

// Each call fetches a new reference and only then releases the one held before, so a browser that
// is returned twice keeps at least one in between. A caller that needs the pointer beyond the next
// call must add a reference of its own, as NewWindow2 does.
void* TZrPagrPage::GetOleObject() {
    PagrBrowser* b = nullptr;
    if (!Pagr_GetWebBrowser(FID, &b) || !b)
        return nullptr;
    if (FOleObject)
        FOleObject->vtbl->Release(FOleObject);
    FOleObject = b;  // held by the page; callers borrow it
    return b;
}

void TZrPagrPage::Navigate(const std::string& AURL) {
    // Only the first character decides: "<b>text</b>" is markup, while the same text after a blank
    // is taken as an address.
    if (!AURL.empty() && AURL[0] == '<') {
        // A text of markup (an alert log): shown from a file in the user's
        // folder, whose command links count as the terminal's own for this
        // page.
        std::shared_ptr<platform::file::PrivateFile> file;
        try {
            file = std::make_shared<platform::file::PrivateFile>(platform::paths::userDir() / "pages", "zrpagr-",
                                                                 ".html", AURL);
        } catch (const std::system_error&) {
            // FURL is unchanged at this point, so the view keeps showing what it had.
            GetHQLog().AddLog("[Navigate] cannot write the page text to a file", "uZrPagr2", true);
            return;
        }
        const std::string name = file->path().string();
        FURL = QUrl::fromLocalFile(QString::fromStdString(name)).toString().toStdString();
        std::error_code canonicalError;
        // Stored under the canonical path, the form in which IsTrustedInitiator looks files up,
        // together with the text that the file is compared with there.
        FOwnFiles[std::filesystem::weakly_canonical(name, canonicalError).string()] = AURL;
        // The file is the view's: it goes when the view's window does (with
        // the connection that holds it).
        if (auto* window = static_cast<QWidget*>(Pagr_GetHWnd(FID)))
            QObject::connect(window, &QObject::destroyed, [file] {});
    } else {
        FURL = AURL;
    }
    Show();
}

// Returns false when the file cannot be written or its path cannot be resolved, and the view then
// stays as it was. True means the navigation was handed to Show, not that the page has loaded.
bool TZrPagrPage::ShowOwnPage(const std::filesystem::path& AFile, const std::string& ABytes) {
    try {
        std::filesystem::create_directories(AFile.parent_path());
        platform::file::writeFileAtomic(AFile, {ABytes});
    } catch (const std::exception& e) {
        GetHQLog().AddLog(std::string("[ShowOwnPage] cannot write the page: ") + e.what(), "uZrPagr2", true);
        return false;
    }
    std::error_code ec;
    const std::filesystem::path exact = std::filesystem::weakly_canonical(AFile, ec);
    if (ec)
        return false;
    // Entered before Show, because the library may ask about the navigation while Show is still
    // running.
    FOwnFiles[exact.string()] = ABytes;
    FURL = QUrl::fromLocalFile(QString::fromStdString(exact.string())).toString().toStdString();
    Show();
    return true;
}

bool TZrPagrPage::ShowServerContent() { return FBrowser && FBrowser->vtbl->ShowServerContent(FBrowser) == 1; }

void TZrPagrPage::Next() {
    // CommandStateChange keeps this flag and the one for Back. While the library reports no such
    // step, the call does nothing.
    if (FNextEnable)
        Pagr_Next(FID);
}

void TZrPagrPage::Back() {
    if (FBackEnable)
        Pagr_Back(FID);
}

void TZrPagrPage::Home() { Pagr_Home(FID); }

std::string TZrPagrPage::GetServerAddressByAlias(const std::string& AAlias) {
    if (!FSession)
        return {};
    const TZrServerItem* s = FSession->GetServerByAlias(AAlias);
    return s ? s->FServerAddress : std::string();
}

// Two tests must pass. The navigation's token has to be one that Show or this method recorded for
// the host, and the initiator has to be the host itself, a page of a known server, an unchanged
// page written by this object, or a file of the installation outside the user's folder. Other
// schemes are refused.
bool TZrPagrPage::IsTrustedInitiator(PagrBrowser* pDisp) {
    if (!pDisp)
        return false;
    // Never by the mere absence of an initiator: new windows and steps
    // through the history have none either.
    const uint32_t token = pDisp->vtbl->GetNavigationToken(pDisp);
    // An engine may ask about the navigation before Pagr_Navigate returns.
    if (FIssuing && FBrowser && token != 0 && token == FBrowser->vtbl->GetHostToken(FBrowser))
        FHostTokens.insert(token);
    if (token == 0 || !FHostTokens.count(token))
        return false;
    char16_t buffer[2048];
    const int32_t n = pDisp->vtbl->GetInitiator(pDisp, buffer, 2048);
    if (n == 0)
        return true;  // the host's navigation itself
    // An initiator that does not fit the buffer is refused, since judging its cut-off beginning
    // could take it for another address.
    if (n >= 2048)
        return false;
    const std::string initiator = platform::text::utf16ToUtf8(buffer);
    const std::string lower = asciiLower(initiator);
    if (lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0)
        return FOwner.ConnectionManager().IsZelmServer(initiator);
    if (lower.rfind("file:", 0) == 0) {
        const QUrl url(QString::fromStdString(initiator));
        if (!url.isLocalFile())
            return false;
        const std::filesystem::path file = url.toLocalFile().toStdString();
        std::error_code ec;
        // If the path cannot be resolved, no written page can match and the folder test decides,
        // which itself answers false on a path error.
        const std::filesystem::path exact = std::filesystem::weakly_canonical(file, ec);
        // A page this page wrote, as long as nothing else was written there since.
        if (const auto own = ec ? FOwnFiles.end() : FOwnFiles.find(exact.string()); own != FOwnFiles.end())
            return platform::file::readFile(exact, own->second.size() + 1) == own->second;
        // The user's folder holds what the program wrote from servers'
        // answers (news texts, feeds): none of it is the terminal's own.
        return IsUnder(file, platform::paths::installRoot()) && !IsUnder(file, platform::paths::userDir());
    }
    return false;
}

void TZrPagrPage::BeforeNavigate2(PagrBrowser* pDisp, PagrText* URL, int32_t* Flags, PagrText* Headers, int16_t* Cancel,
                                  int16_t* Redo) {
    const std::string inURL = Utf8(URL->text);
    const std::string inHeaders = Utf8(Headers->text);
    // The working copy that the handler and the address rules may change. inURL keeps the text as
    // it came, for the comparison at the end.
    std::string sURL = inURL;

    // Command links act in the terminal: only the host and its own documents
    // may use them.
    if (IsCommandLink(sURL) && !IsTrustedInitiator(pDisp)) {
        *Cancel = PagrTrue;
        *Redo = PagrFalse;
        GetHQLog().AddLog("[BeforeNavigate2] command link from an untrusted page refused: " + WithoutQuery(sURL),
                          "uZrPagr2", true);
        return;
    }

    bool isNeedSession = true;
    std::string addHeaders = inHeaders;
    if (FOnBeforeUserNavigate) {
        bool cancel = *Cancel == PagrTrue;
        // The handler gets copies by reference. They are written back before cancel is looked at,
        // so a cancelled navigation can still change the module and the code.
        std::string module = FModule, code = FZelmCode;
        FOnBeforeUserNavigate(this, sURL, module, code, addHeaders, cancel, isNeedSession);
        FModule = module;
        FZelmCode = code;
        if (cancel) {
            *Cancel = PagrTrue;
            *Redo = PagrFalse;
            return;
        }
    }

    // The session header itself is added request by request
    // (RequestHeaders): a navigation is never issued again for it.
    TZrConnectionManager& cm = FOwner.ConnectionManager();
    // Only the page's main browser sets the flag that RequestHeaders reads. A navigation in a
    // frame arrives with another browser pointer and leaves the setting of the whole page alone.
    if (pDisp && pDisp == FBrowser)
        FNeedSession = isNeedSession;
    const bool needsSession = !HeadersContain(inHeaders, core::kSessionHeaderName) && !FSessionID.empty();
    const bool connected = cm.IsConnected(sURL);
    const std::string newHeaders = addHeaders;
    const bool hasNewHeaders = !addHeaders.empty() && !HeadersContain(inHeaders, addHeaders);

    // Addresses are exchanged only for a server that still lacks the session, or when the handler
    // added headers. Otherwise the navigation keeps its host.
    if ((needsSession && !connected) || hasNewHeaders) {
        // The texts are searched in a lower-cased address, so they must be written in lower case,
        // and one match is enough. lower turns the whole rewritten address to lower case.
        struct Rule {
            std::vector<const char*> texts;
            const char* alias;
            bool lower;
        };
        static const Rule rules[] = {
            {{"zelm.home/home.aspx"}, "communitiesserver", false},
            {{"ksn_home.php"}, "ksnserver", true},
            {{"zelmuser/usermanager.aspx", "customerserviceweb/zelmaccountmanager.aspx",
              "customerserviceweb/zelmaccountmanager2.aspx"},
             "onlineservice",
             false},
        };
        for (const Rule& rule : rules) {
            const std::string lower = asciiLower(sURL);
            bool matches = false;
            for (const char* t : rule.texts)
                matches = matches || lower.find(t) != std::string::npos;
            if (!matches)
                continue;
            const std::string address = GetServerAddressByAlias(rule.alias);
            // An alias the session does not know leaves the URL as it is.
            if (address.empty())
                continue;
            const core::url::TUrlParts u = core::url::SplitUrl(sURL);
            // Already on the right host: without this test the address would be rebuilt for
            // nothing, and the search goes on with the next rule.
            if (asciiLower(address) == asciiLower(u.Host))
                continue;
            // Only the host is exchanged. With host "srv1", port "8080" and an alias address of
            // "srv2", the result has "srv2:8080"; an empty port adds no colon. The first rule that
            // gets here ends the loop.
            sURL = u.Protocol + "://" + address + (u.Port.empty() ? std::string() : ":" + u.Port) + u.Path + u.Document;
            if (rule.lower)
                sURL = asciiLower(sURL);
            break;
        }
    }

    // A change cancels the navigation and asks for it again with the new text, so it passes
    // through here a second time. A handler must therefore leave its own result alone; one that
    // adds to the headers on each pass would have the navigation repeated each time.
    const bool changed = sURL != inURL || newHeaders != inHeaders;
    *Flags = kNavigateFlags;
    // Kept in members because the library reads the texts through these pointers after the method
    // has returned, when local strings would be gone.
    FOutURL = platform::text::utf8ToUtf16(sURL);
    FOutHeaders = platform::text::utf8ToUtf16(newHeaders);
    URL->text = FOutURL.c_str();
    Headers->text = FOutHeaders.c_str();
    *Cancel = changed ? PagrTrue : PagrFalse;
    *Redo = changed ? PagrTrue : PagrFalse;
}

// Gives either an empty text or one complete header line with its line end. Both the session flag
// and the connection state are looked at for each request, so the header stops as soon as the
// manager reports the server as connected.
std::string TZrPagrPage::RequestHeaders(const std::string& AURL, const std::string& AAsker) {
    // Only over https, only to the terminal's own servers (core's host
    // policy), and only until the server holds the session cookie. A
    // sub-resource gets it only when an own page asks: a redirect would take
    // it along unseen, so foreign pages cannot have it fetched through one.
    if (!FNeedSession || asciiLower(AURL).rfind("https://", 0) != 0)
        return {};
    TZrConnectionManager& cm = FOwner.ConnectionManager();
    if (!cm.IsZelmServer(AURL) || cm.IsConnected(AURL))
        return {};
    if (!AAsker.empty() && !cm.IsZelmServer(AAsker + "/"))
        return {};
    const std::string line = core::SessionHeaderLine(FSessionID);
    return line.empty() ? std::string() : line + "\r\n";
}

// Opens the new window as a page of its own and hands its browser to the library. If no page or
// browser can be had, ppDisp stays as it came.
void TZrPagrPage::NewWindow2(PagrBrowser** ppDisp, int16_t*) {
    const int32_t left = GetPageLeft(), top = GetPageTop(), width = GetPageWidth(), height = GetPageHeight();
    IZrContext* context = FOwner.Context();
    ZrPtr<IZrMasterPage> master = context ? context->GetActiveMasterPage() : nullptr;
    ZrPtr<IZrSession> session = context ? context->GetSession() : nullptr;
    // This reference ends with the method unless the handler keeps one. The window stays open even
    // then, because a page that is not embedded only removes its callbacks when it is destroyed.
    ZrPtr<IZrPagrPage> page = FOwner.GetPagrPage(session.get(), master.get());
    auto* browser = static_cast<PagrBrowser*>(page ? page->GetOleObject() : nullptr);
    if (!browser)
        return;
    browser->vtbl->AddRef(browser);  // the library takes this reference
    *ppDisp = browser;
    page->SetPageLeft(left);
    page->SetPageTop(top);
    page->SetPageWidth(width);
    page->SetPageHeight(height);
    if (FOnNavigateInNewPagrPage)
        FOnNavigateInNewPagrPage(this, page.get());
    // If the handler left all four values alone, the window moves by 20 each way so that it does
    // not cover the old one: 100, 80 becomes 120, 100. Once it changes any of them, its placement
    // stands.
    if (page->GetPageLeft() == left && page->GetPageTop() == top && page->GetPageWidth() == width &&
        page->GetPageHeight() == height) {
        page->SetPageLeft(left + 20);
        page->SetPageTop(top + 20);
    }
    if (auto* w = reinterpret_cast<QWidget*>(page->GetPageHandle()))
        w->show();
}

void TZrPagrPage::NavigateComplete2(PagrBrowser* pDisp, PagrText* URL) {
    if (!FOnNavigateComplete2)
        return;
    FOnNavigateComplete2(pDisp, Utf8(URL->text));
}

void TZrPagrPage::DocumentComplete(PagrBrowser* pDisp, PagrText* URL) {
    // Copied now, because the cookie arrives after this call, when the library's text may no
    // longer be there.
    const std::string url = Utf8(URL->text);
    if (!pDisp)
        return;
    // The cookie text comes back later; the request holds the page weakly,
    // so a closed page is not kept alive.
    ReadDocumentCookie(pDisp, [weak = FWeakSelf.ref(), url](const std::string& cookie) {
        TZrPagrPage* page = weak.get();
        if (!page)
            return;
        page->FOwner.ConnectionManager().Connect(url, cookie);
        if (asciiLower(cookie).find("zelm.sessionid") != std::string::npos)
            GetHQLog().AddLog("TZrPagrPage[AddConnectByCookie] URL:" + WithoutQuery(url), "uZrPagr2", true);
    });
    if (FIsBindInputEvents && FIsEmbedded)
        BindInputEvents();
}

void TZrPagrPage::BindInputEvents() {
    // DocumentComplete comes here for each finished document, and one subscription is enough.
    if (FFocusBrowser)
        return;  // the hooks cover every document the browser loads
    PagrBrowser* b = nullptr;
    if (!Pagr_GetWebBrowser(FID, &b) || !b)
        return;
    const intptr_t id = b->vtbl->SubscribeInputFocus(
        b, this, [](void* user, int32_t focused) { static_cast<TZrPagrPage*>(user)->InputFocusChanged(focused != 0); });
    if (!id) {
        // FFocusBrowser stays null on failure, so the next finished document tries again. On
        // success the reference is kept until the destructor has ended the subscription.
        b->vtbl->Release(b);
        return;
    }
    FFocusBrowser = b;
    FFocusSubscription = id;
}

// While the user types in a field of the page, the master page leaves the
// keys to it.
void TZrPagrPage::InputFocusChanged(bool AFocused) {
    // The active master page is looked up at each change, so the switch goes to the one in front
    // now and not to the one given when the page was created.
    IZrContext* context = FOwner.Context();
    if (ZrPtr<IZrMasterPage> master = context ? context->GetActiveMasterPage() : nullptr)
        master->SetIsCaptureKeyEvent(!AFocused);
}

void TZrPagrPage::WindowClosing(int16_t* Cancel) {
    if (!FOnCloseQueryEvent)
        return;
    // The library speaks of cancelling and the handler of closing, so the value is turned round on
    // the way in and out. The handler starts from the library's choice, and without a handler
    // Cancel stays as it is.
    bool canClose = *Cancel != PagrTrue;
    FOnCloseQueryEvent(this, canClose);
    *Cancel = canClose ? PagrFalse : PagrTrue;
}

void TZrPagrPage::CommandStateChange(int32_t Command, int32_t Enable) {
    // Commands other than forward and back have no flag and are ignored. A state equal to the
    // stored one is dropped too, so the handler hears of real changes only.
    bool* flag = Command == PagrCommandForward ? &FNextEnable : Command == PagrCommandBack ? &FBackEnable : nullptr;
    if (!flag || *flag == (Enable != 0))
        return;
    *flag = Enable != 0;
    if (FCommandStateChanged)
        FCommandStateChanged(this);
}

TZrPagr::TZrPagr(IZrContext* AContext, TZrConnectionManager& AConnectionManager)
    : FContext(AContext), FConnectionManager(AConnectionManager) {
    const QIcon icon = QApplication::windowIcon();
    Pagr_SetIcon(&icon);
}

void TZrPagr::InitZelmServers(IZrSession* ASession) {
    // A null session does not use up the one run, so the first real session fills the list.
    // Servers of later sessions are not added.
    if (FIsZelmServerInitialized || !ASession)
        return;
    for (std::int32_t i = 0; i < ASession->GetServerCount(); ++i)
        if (const TZrServerItem* s = ASession->GetServer(i))
            FConnectionManager.AddZelmServer(s->FServerAddress);
    const std::string login = ASession->GetLoginServer();
    if (!login.empty())
        FConnectionManager.AddZelmServer(login);
    FIsZelmServerInitialized = true;
}

ZrPtr<IZrPagrPage> TZrPagr::GetPagrPage(IZrSession* ASession, IZrMasterPage* AMasterPage) {
    InitZelmServers(ASession);
    const uint32_t id = Pagr_Create(reinterpret_cast<PagrWindow>(FApplicationHandle), 1);
    // The number 0 means that the library made no view, so callers have to expect null.
    if (id == 0)
        return nullptr;
    return ZrPtr<IZrPagrPage>(new TZrPagrPage(*this, ASession, AMasterPage, id, false));
}

ZrPtr<IZrPagrPage> TZrPagr::GetPagrPageEmbedded(IZrSession* ASession, IZrMasterPage* AMasterPage, ZrHandle AHandle) {
    InitZelmServers(ASession);
    const uint32_t id = Pagr_CreateInner(reinterpret_cast<PagrWindow>(AHandle), 1);
    if (id == 0)
        return nullptr;
    // The last argument marks the page as embedded: its view is freed with it, and only such a
    // page can follow the input focus.
    return ZrPtr<IZrPagrPage>(new TZrPagrPage(*this, ASession, AMasterPage, id, true));
}
