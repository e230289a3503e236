// The browser engine on Qt WebEngine: the only code that includes it.
#include "pagrhost/engine/Engine.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMetaObject>
#include <QPointer>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSGRendererInterface>
#include <QUuid>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineHistory>
#include <QWebEngineHttpRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace pagrhost {

namespace {

// Host script runs in a world of its own so the pages' scripts never see it
// nor what it leaves behind.
constexpr quint32 kHostWorld = QWebEngineScript::ApplicationWorld + 1;
// Our own reports travel as console lines; anything longer is not ours.
constexpr qsizetype kMaxReport = 8192;
// A script answer longer than this reaches the host as an error.
constexpr qsizetype kMaxScriptAnswer = 1 << 20;
// The share of a document's text its view carries for the screen's readers.
constexpr qsizetype kMaxDocumentText = 16384;

QString qs(const std::u16string& s) { return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())); }
std::u16string us(const QString& s) { return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), s.size()); }

int32_t copyOut(const std::u16string& s, char16_t* buffer, int32_t capacity) {
    if (buffer && capacity > 0) {
        const auto n = std::min<size_t>(s.size(), static_cast<size_t>(capacity - 1));
        std::copy_n(s.data(), n, buffer);
        buffer[n] = 0;
    }
    return static_cast<int32_t>(s.size());
}

// Only what a browser page may show; other schemes never load.
bool allowedScheme(const QUrl& url) {
    const QString s = url.scheme().toLower();
    return s == "http" || s == "https" || s == "file" || s == "about" || s == "data" || s == "blob";
}

// "Name: value" lines, as the headers argument carries them.
std::vector<std::pair<QByteArray, QByteArray>> parseHeaders(const std::u16string& text) {
    std::vector<std::pair<QByteArray, QByteArray>> out;
    for (const QString& line : qs(text).split(QRegularExpression("[\r\n]+"), Qt::SkipEmptyParts)) {
        const auto colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLatin1();
        const QByteArray value = line.mid(colon + 1).trimmed().toUtf8();
        // A header may not smuggle further lines or odd names.
        if (name.isEmpty() || name.contains(' ') || value.contains('\r') || value.contains('\n'))
            continue;
        out.emplace_back(name, value);
    }
    return out;
}

class WebView;

// The profile of restricted views, made at the first (GUI thread).
QWebEngineProfile* restrictedProfile(const QString& token);

struct FrameObject {
    PagrBrowser base;  // first member: what hosts see
    int refs = 1;
    QPointer<QObject> owner;  // the view's page; null once it is gone
    WebView* view = nullptr;
    bool top = true;
    std::u16string location;  // a sub-frame's address
    std::u16string initiator;
    uint32_t token = 0;  // of the navigation last handed with this object
};

FrameObject* self(PagrBrowser* b) { return reinterpret_cast<FrameObject*>(b); }
WebView* liveView(PagrBrowser* b) { return self(b)->owner ? self(b)->view : nullptr; }

uint32_t addRef(PagrBrowser* b) { return static_cast<uint32_t>(++self(b)->refs); }
uint32_t release(PagrBrowser* b) {
    const int left = --self(b)->refs;
    if (left == 0)
        delete self(b);
    return static_cast<uint32_t>(std::max(left, 0));
}
int32_t getLocation(PagrBrowser* b, char16_t* buf, int32_t cap);
int32_t getTitle(PagrBrowser* b, char16_t* buf, int32_t cap);
int32_t getInitiator(PagrBrowser* b, char16_t* buf, int32_t cap) { return copyOut(self(b)->initiator, buf, cap); }
int32_t navigateFrame(PagrBrowser* b, const char16_t* url, const char16_t* headers, const uint8_t* post, int32_t size);
void stopFrame(PagrBrowser* b);
int32_t runScript(PagrBrowser* b, const char16_t* script, void* user, PagrScriptCallback* cb);

intptr_t subscribeFocus(PagrBrowser* b, void* user, PagrFocusCallback* cb);
void unsubscribeFocus(PagrBrowser* b, intptr_t id);
void setRequestHeaders(PagrBrowser* b, void* user, PagrRequestCallback* cb);
uint32_t getHostToken(PagrBrowser* b);
uint32_t getNavigationToken(PagrBrowser* b) { return self(b)->token; }
int32_t restrictView(PagrBrowser* b);
int32_t showServerContent(PagrBrowser* b);

const PagrBrowserVtbl kVtbl = {addRef,
                               release,
                               getLocation,
                               getTitle,
                               getInitiator,
                               navigateFrame,
                               stopFrame,
                               runScript,
                               subscribeFocus,
                               unsubscribeFocus,
                               setRequestHeaders,
                               getHostToken,
                               getNavigationToken,
                               restrictView,
                               showServerContent};

FrameObject* newFrame(QObject* owner, WebView* view, bool top) {
    auto* f = new FrameObject;
    f->base.vtbl = &kVtbl;
    f->owner = owner;
    f->view = view;
    f->top = top;
    return f;
}

// Adds to each request what the host asks for it, and the headers of
// navigations the host re-issued in sub-frames. Runs on the GUI thread.
class HeaderInterceptor : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    std::map<QUrl, std::u16string> pending;
    void* hostUser = nullptr;
    PagrRequestCallback* host = nullptr;

    // The names of the host's headers on the latest navigation request of
    // the top frame and of any sub-frame: a redirect keeps what its request
    // carried, so the navigation checks each redirect against them.
    std::set<QByteArray> topCarried, subCarried;

    // What the host asks for on a request to the URL; `asker` is the origin
    // of the document whose sub-resource it is, empty for a frame's
    // navigation.
    std::vector<std::pair<QByteArray, QByteArray>> hostHeaders(const QUrl& url, const QString& asker = {}) const {
        if (!host)
            return {};
        const std::u16string text = us(url.toString());
        const std::u16string origin = us(asker);
        PagrText headers{u""};
        host(hostUser, text.c_str(), origin.c_str(), &headers);
        return headers.text ? parseHeaders(headers.text) : std::vector<std::pair<QByteArray, QByteArray>>{};
    }

    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        const bool navigation = info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame ||
                                info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeSubFrame;
        // A sub-resource that redirects takes its headers along, and nothing
        // here sees that happen: the host judges it by who asks for it.
        const QString asker = navigation ? QString() : info.initiator().toString(QUrl::RemovePath);
        const auto given = hostHeaders(info.requestUrl(), navigation ? QString() : (asker.isEmpty() ? "null" : asker));
        std::set<QByteArray> names;
        for (const auto& [name, value] : given) {
            info.setHttpHeader(name, value);
            names.insert(name.toLower());
        }
        if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame)
            topCarried = names;
        else if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeSubFrame)
            subCarried = names;
        if (info.resourceType() != QWebEngineUrlRequestInfo::ResourceTypeSubFrame)
            return;
        auto it = pending.find(info.requestUrl());
        if (it == pending.end())
            return;
        for (const auto& [name, value] : parseHeaders(it->second))
            info.setHttpHeader(name, value);
        pending.erase(it);
    }

    // True when following a redirect to the URL would take headers of the
    // host's there that the host does not give it.
    bool redirectWouldCarry(const QUrl& url, bool isMainFrame) const {
        const std::set<QByteArray>& carried = isMainFrame ? topCarried : subCarried;
        if (carried.empty())
            return false;
        std::set<QByteArray> allowed;
        for (const auto& [name, value] : hostHeaders(url))
            allowed.insert(name.toLower());
        return !std::includes(allowed.begin(), allowed.end(), carried.begin(), carried.end());
    }
};

// One script call whose answer is still due: answered exactly once, by the
// engine or, when the page goes first, with an error.
struct PendingScript {
    void* user = nullptr;
    PagrScriptCallback* cb = nullptr;
    bool done = false;
    // Set when the page goes: the error is on its way, and an engine answer
    // that the event loop delivers before it no longer counts.
    bool withdrawn = false;

    void answer(int32_t ok, const char* json) {
        if (done)
            return;
        done = true;
        if (cb)
            cb(user, ok, json);
    }
};

class WebPage : public QWebEnginePage {
public:
    WebPage(QWebEngineProfile* profile, WebView& view, const QString& token)
        : QWebEnginePage(profile), view_(view), token_(token) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int, const QString&) override;
    // Script dialogs answer silently.
    void javaScriptAlert(const QUrl&, const QString&) override {}
    bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override { return false; }

private:
    WebView& view_;
    QString token_;
};

class BrowserWidget : public QWebEngineView {
public:
    using QWebEngineView::QWebEngineView;
    bool menuEverywhere = false;
    bool menuOverLinks = false;  // a restricted view's rule

protected:
    // The standard menu shows over selected text and form controls, and
    // everywhere once the host allows it; plain page content gets none. A
    // restricted view shows it over selected text and links only.
    void contextMenuEvent(QContextMenuEvent* event) override {
        const QWebEngineContextMenuRequest* request = lastContextMenuRequest();
        const bool selection = request && !request->selectedText().isEmpty();
        const bool standard =
            menuEverywhere || (menuOverLinks ? selection || (request && request->linkUrl().isValid())
                                             : selection || (request && request->isContentEditable()));
        if (!standard) {
            event->accept();
            return;
        }
        QMenu* menu = createStandardContextMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    }
};

class WebView : public View {
public:
    WebView(QWebEngineProfile* profile, QWidget* parent, ViewEvents& events, const QString& token)
        : events_(events), widget_(new BrowserWidget(parent)), token_(token) {
        widget_->setAcceptDrops(false);
        top_ = newFrame(nullptr, this, true);
        attach(profile);
    }

    // Restricted views keep nothing: a profile of their own without cache,
    // and the standard menu only over selections and links. Their page is
    // made again on it, before anything has loaded.
    bool restrict() {
        if (restricted_)
            return true;
        QWebEngineProfile* profile = restrictedProfile(token_);
        if (!profile)
            return false;
        restricted_ = true;
        widget_->menuOverLinks = true;
        PagrRequestCallback* host = interceptor_->host;
        void* hostUser = interceptor_->hostUser;
        QObject::disconnect(page_, nullptr, page_, nullptr);
        QWebEnginePage* old = page_;
        attach(profile);
        interceptor_->host = host;
        interceptor_->hostUser = hostUser;
        delete old;
        return true;
    }

    // What a server sent: no script of its pages, no window they open, and
    // no other file or address a local page of it reaches.
    void showServerContent() {
        serverContent_ = true;
        applyServerContent();
    }

    ~WebView() override {
        failPendingScripts();
        release(&top_->base);
        // The view does not own its page: the page goes after it, and frames
        // still held by hosts then see their owner gone.
        QObject::disconnect(page_, nullptr, page_, nullptr);
        delete widget_;
        delete page_;
    }

private:
    void attach(QWebEngineProfile* profile) {
        page_ = new WebPage(profile, *this, token_);
        widget_->setPage(page_);
        interceptor_ = new HeaderInterceptor(page_);
        page_->setUrlRequestInterceptor(interceptor_);
        top_->owner = page_;
        QObject::connect(page_, &QWebEnginePage::urlChanged, page_,
                         [this](const QUrl& url) { events_.navigateComplete(&top_->base, us(url.toString())); });
        // The view carries the document's title, for whoever reads what the
        // windows show.
        QObject::connect(page_, &QWebEnginePage::titleChanged, page_,
                         [this](const QString& title) { widget_->setWindowTitle(title); });
        // And, once loaded, the document's text (its start), for the same readers.
        QObject::connect(page_, &QWebEnginePage::loadFinished, page_, [this](bool) {
            page_->toPlainText([view = QPointer<QWidget>(widget_)](const QString& text) {
                if (view)
                    view->setProperty("documentText", text.left(kMaxDocumentText));
            });
        });
        QObject::connect(page_, &QWebEnginePage::windowCloseRequested, page_, [this] { events_.windowClosing(); });
        QObject::connect(page_, &QWebEnginePage::geometryChangeRequested, page_, [this](const QRect& r) {
            events_.windowSetWidth(r.width());
            events_.windowSetHeight(r.height());
        });
        QObject::connect(page_, &QWebEnginePage::certificateError, page_,
                         [](const QWebEngineCertificateError&) { /* never accepted */ });
        watchCommand(QWebEnginePage::Back, PagrCommandBack);
        watchCommand(QWebEnginePage::Forward, PagrCommandForward);
        applyServerContent();
    }
    void applyServerContent() {
        if (!serverContent_)
            return;
        // The main world's scripts only: the library's reports and the
        // host's script run in worlds of their own.
        QWebEngineSettings* s = page_->settings();
        s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
        s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    }

public:
    QWidget* widget() override { return widget_; }
    QWebEnginePage* page() { return page_; }
    ViewEvents& events() { return events_; }
    HeaderInterceptor& interceptor() { return *interceptor_; }
    FrameObject* top() { return top_; }

    void navigate(const std::u16string& url, const std::u16string& headers) override { load(url, headers, {}, 0); }

    // The host's navigation of the top frame; a re-issue carries on the
    // token of the navigation it replaces.
    void load(const std::u16string& url, const std::u16string& headers, const std::string& post, uint32_t token) {
        QWebEngineHttpRequest request(QUrl(qs(url)));
        for (const auto& [name, value] : parseHeaders(headers))
            request.setHeader(name, value);
        if (!post.empty()) {
            request.setMethod(QWebEngineHttpRequest::Post);
            request.setPostData(QByteArray(post.data(), static_cast<qsizetype>(post.size())));
        }
        hostLoad_ = true;
        hostToken_ = token ? token : ++lastToken_;
        if (!token)
            lastHostToken_ = hostToken_;
        hostHeaders_ = headers;
        page_->load(request);
    }
    uint32_t lastHostToken() const { return lastHostToken_; }

    // Keeps the call until its answer; failed if the page goes first.
    std::shared_ptr<PendingScript> pendingScript(void* user, PagrScriptCallback* cb) {
        std::erase_if(scripts_, [](const std::shared_ptr<PendingScript>& p) { return p->done; });
        auto p = std::make_shared<PendingScript>(PendingScript{user, cb});
        scripts_.push_back(p);
        return p;
    }
    void back() override { page_->triggerAction(QWebEnginePage::Back); }
    void forward() override { page_->triggerAction(QWebEnginePage::Forward); }
    std::u16string location() override { return us(page_->url().toString()); }
    PagrBrowser* application() override {
        addRef(&top_->base);
        return &top_->base;
    }
    void setContextMenuFlag(bool on) override { widget_->menuEverywhere = on; }
    void dropHostCallbacks() override {
        hostCallbacksDropped_ = true;
        focus_.clear();
        interceptor_->host = nullptr;
        failPendingScripts();
    }
    void setRequestHeaders(void* user, PagrRequestCallback* cb) {
        if (hostCallbacksDropped_)
            return;
        interceptor_->hostUser = user;
        interceptor_->host = cb;
    }
    bool hostCallbacksDropped() const { return hostCallbacksDropped_; }

    // The page's navigation as the host sees it.
    bool accept(const QUrl& url, QWebEnginePage::NavigationType type, bool isMainFrame) {
        if (!allowedScheme(url))
            return false;
        if (type == QWebEnginePage::NavigationTypeRedirect && interceptor_->redirectWouldCarry(url, isMainFrame)) {
            // The engine would follow it with the headers of the request it
            // answers: the top frame goes there afresh instead (asked for
            // its own headers, vouched for by nobody); a sub-frame stays.
            if (isMainFrame)
                QMetaObject::invokeMethod(
                    page_,
                    [this, url] {
                        freshLoad_ = true;
                        page_->load(url);
                    },
                    Qt::QueuedConnection);
            return false;
        }
        FrameObject* frame = isMainFrame ? top_ : subFrame(us(url.toString()));
        const bool byHost =
            isMainFrame && hostLoad_ && !freshLoad_ &&
            (type == QWebEnginePage::NavigationTypeTyped || type == QWebEnginePage::NavigationTypeOther);
        const bool fresh = isMainFrame && freshLoad_;
        if (isMainFrame) {
            hostLoad_ = false;
            freshLoad_ = false;
        }
        const bool throughHistory = type == QWebEnginePage::NavigationTypeBackForward ||
                                    type == QWebEnginePage::NavigationTypeReload ||
                                    type == QWebEnginePage::NavigationTypeRedirect;
        // A frame of another origin that had the user's input may navigate
        // the top, and nothing here names the frame that starts a
        // navigation: from then on, what the top document's own link did not
        // start counts as that frame's.
        const bool byFrame = isMainFrame && !byHost && !throughHistory && !fresh && !activeFrame_.empty() &&
                             !(type == QWebEnginePage::NavigationTypeLinkClicked && url == topLink_);
        if (isMainFrame)
            topLink_.clear();
        if (byHost || type == QWebEnginePage::NavigationTypeBackForward)
            frame->initiator.clear();
        else
            frame->initiator = byFrame ? activeFrame_ : us(page_->url().toString());
        // Only the host's own navigation, and what the document it loaded
        // starts in the top frame, is vouched for by the host's token.
        frame->token = !isMainFrame || throughHistory || fresh || byFrame ? 0 : byHost ? hostToken_ : documentToken_;
        Navigation nav;
        nav.frame = &frame->base;
        nav.url = us(url.toString());
        // The host sees the headers its own navigation goes with.
        if (byHost)
            nav.headers = hostHeaders_;
        else if (!isMainFrame)
            if (auto it = interceptor_->pending.find(url); it != interceptor_->pending.end())
                nav.headers = it->second;
        bool goOn = events_.beforeNavigate(nav);
        if (isMainFrame && goOn)
            documentToken_ = byHost ? hostToken_ : 0;
        if (!isMainFrame)
            release(&frame->base);
        return goOn;
    }

    void frameLoaded(const QString& url, bool isTop) {
        if (isTop) {
            events_.documentComplete(&top_->base, us(url), us(page_->title()));
            return;
        }
        FrameObject* frame = subFrame(us(url));
        events_.documentComplete(&frame->base, us(url), us(page_->title()));
        release(&frame->base);
    }

    // The user's input reached a frame (a press, a key): one of another
    // origin than the top document may navigate the top from now on.
    void frameActivated(const QString& url, const QString& origin) {
        const QUrl top = page_->url();
        const QString topOrigin = top.toString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery |
                                               QUrl::RemoveFragment | QUrl::StripTrailingSlash);
        if (activeFrame_.empty() && (origin != topOrigin || top.isLocalFile()))
            activeFrame_ = us(url);
    }
    // A new top document: none of its frames has had the user's input.
    void topCreated() {
        activeFrame_.clear();
        topLink_.clear();
    }
    // The user clicked a link of the top document.
    void topLinkClicked(const QString& url) { topLink_ = QUrl(url); }

    void inputFocus(bool focused) {
        const auto copy = focus_;
        for (const auto& [id, s] : copy)
            if (focus_.count(id))
                s.second(s.first, focused ? 1 : 0);
    }
    intptr_t subscribe(void* user, PagrFocusCallback* cb) {
        if (hostCallbacksDropped_)
            return 0;
        focus_[++lastFocusId_] = {user, cb};
        return lastFocusId_;
    }
    void unsubscribe(intptr_t id) { focus_.erase(id); }

private:
    void failPendingScripts() {
        auto pending = std::move(scripts_);
        scripts_.clear();
        for (const auto& p : pending)
            if (!p->done) {
                p->withdrawn = true;
                // From the event loop: the host may be in the middle of letting go.
                QMetaObject::invokeMethod(
                    qApp, [p] { p->answer(0, "the page went before the script answered"); }, Qt::QueuedConnection);
            }
    }
    FrameObject* subFrame(const std::u16string& url) {
        FrameObject* f = newFrame(page_, this, false);
        f->location = url;
        return f;
    }
    void watchCommand(QWebEnginePage::WebAction action, int32_t command) {
        QAction* a = page_->action(action);
        QObject::connect(a, &QAction::changed, page_, [this, a, command] {
            const bool enabled = a->isEnabled();
            bool& last = command == PagrCommandBack ? backEnabled_ : forwardEnabled_;
            if (enabled != last) {
                last = enabled;
                events_.commandStateChange(command, enabled);
            }
        });
    }

    ViewEvents& events_;
    BrowserWidget* widget_;
    QString token_;
    WebPage* page_ = nullptr;
    bool restricted_ = false;
    bool serverContent_ = false;
    HeaderInterceptor* interceptor_ = nullptr;
    FrameObject* top_ = nullptr;
    bool hostLoad_ = false;
    bool freshLoad_ = false;  // a redirect taken afresh, without the headers it would have carried
    uint32_t lastToken_ = 0;
    uint32_t hostToken_ = 0;      // of the host's navigation on its way
    uint32_t lastHostToken_ = 0;  // of the host's latest Pagr_Navigate
    uint32_t documentToken_ = 0;  // of the host's navigation that loaded the top document
    std::u16string activeFrame_;  // a frame of another origin that had the user's input, since the top loaded
    QUrl topLink_;                // the top document's link the user clicked last
    std::u16string hostHeaders_;
    std::vector<std::shared_ptr<PendingScript>> scripts_;
    bool backEnabled_ = false;
    bool forwardEnabled_ = false;
    std::map<intptr_t, std::pair<void*, PagrFocusCallback*>> focus_;
    intptr_t lastFocusId_ = 0;
    bool hostCallbacksDropped_ = false;
};

bool WebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    return view_.accept(url, type, isMainFrame);
}

QWebEnginePage* WebPage::createWindow(WebWindowType) {
    PagrBrowser* browser = view_.events().newWindow();
    if (!browser)
        return nullptr;
    QWebEnginePage* page = nullptr;
    if (browser->vtbl == &kVtbl)
        if (WebView* target = liveView(browser))
            page = target->page();
    release(browser);
    return page;
}

// Only our own reports count: they carry the token no page script can read,
// are of a known kind and bounded in size. Everything else is dropped.
void WebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int, const QString&) {
    if (message.size() > kMaxReport || !message.startsWith(token_))
        return;
    const QJsonDocument doc = QJsonDocument::fromJson(message.mid(token_.size()).toUtf8());
    if (!doc.isObject())
        return;
    const QJsonObject o = doc.object();
    const QString kind = o.value("k").toString();
    if (kind == "load" && o.value("url").isString())
        view_.frameLoaded(o.value("url").toString(), o.value("top").toBool());
    else if (kind == "focus" && o.value("on").isBool())
        view_.inputFocus(o.value("on").toBool());
    else if (kind == "act" && o.value("url").isString())
        view_.frameActivated(o.value("url").toString(), o.value("origin").toString());
    else if (kind == "top")
        view_.topCreated();
    else if (kind == "link" && o.value("url").isString())
        view_.topLinkClicked(o.value("url").toString());
}

int32_t getLocation(PagrBrowser* b, char16_t* buf, int32_t cap) {
    WebView* v = liveView(b);
    if (!v)
        return copyOut({}, buf, cap);
    return copyOut(self(b)->top ? v->location() : self(b)->location, buf, cap);
}

int32_t getTitle(PagrBrowser* b, char16_t* buf, int32_t cap) {
    WebView* v = liveView(b);
    return copyOut(v ? us(v->page()->title()) : std::u16string(), buf, cap);
}

QString jsString(const QString& s) {
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"s", s}}).toJson(QJsonDocument::Compact)).mid(5).chopped(1);
}

int32_t navigateFrame(PagrBrowser* b, const char16_t* url, const char16_t* headers, const uint8_t* post, int32_t size) {
    WebView* v = liveView(b);
    if (!v || !url)
        return 0;
    const std::u16string target = url;
    const std::u16string hdrs = headers ? headers : u"";
    if (self(b)->top) {
        v->load(target, hdrs,
                post && size > 0 ? std::string(reinterpret_cast<const char*>(post), static_cast<size_t>(size))
                                 : std::string(),
                self(b)->token);
        return 1;
    }
    // A sub-frame: point the frame elements that show the old address at the
    // new one, with the headers added on the way out.
    if (!hdrs.empty())
        v->interceptor().pending[QUrl(qs(target))] = hdrs;
    const QString script =
        QString(
            "(function(oldUrl,newUrl){var n=0;for(const f of document.querySelectorAll('iframe,frame'))"
            "{if(f.src===oldUrl){f.src=newUrl;++n;}}return n;})(%1,%2)")
            .arg(jsString(qs(self(b)->location)), jsString(qs(target)));
    self(b)->location = target;
    v->page()->runJavaScript(script, kHostWorld);
    return 1;
}

void stopFrame(PagrBrowser* b) {
    if (WebView* v = liveView(b))
        v->page()->triggerAction(QWebEnginePage::Stop);
}

int32_t runScript(PagrBrowser* b, const char16_t* script, void* user, PagrScriptCallback* cb) {
    WebView* v = liveView(b);
    if (!v || !script)
        return 0;
    if (v->hostCallbacksDropped())
        return 0;
    std::shared_ptr<PendingScript> pending = v->pendingScript(user, cb);
    const bool top = self(b)->top;
    // The engine runs script in the top document only: a sub-frame's script
    // runs from there over the frame's own document and window, which host
    // script reaches for frames of the same origin.
    const QString source =
        top ? qs(script)
            : QString(
                  "(function(target,src){function find(d){var fs=d.querySelectorAll('iframe,frame');"
                  "for(var i=0;i<fs.length;i++){var w=null;try{w=fs[i].contentWindow;"
                  "if(w&&w.location.href===target)return fs[i];}catch(e){}"
                  "try{if(w&&w.document){var g=find(w.document);if(g)return g;}}catch(e){}}return null;}"
                  "var f=find(document);if(!f)return [0,'the frame cannot be reached'];"
                  "return [1,(function(document,window){return eval(src);})(f.contentDocument,f.contentWindow)];"
                  "})(%1,%2)")
                  .arg(jsString(qs(self(b)->location)), jsString(qs(script)));
    v->page()->runJavaScript(source, kHostWorld, [pending, top](const QVariant& answer) {
        if (pending->done || pending->withdrawn)
            return;
        QVariant value = answer;
        if (!top) {
            const QVariantList pair = answer.toList();
            if (pair.size() != 2 || pair[0].toInt() != 1) {
                pending->answer(0, pair.size() == 2 ? pair[1].toString().toUtf8().constData() : "no answer");
                return;
            }
            value = pair[1];
        }
        const QByteArray json =
            QJsonDocument::fromVariant(QVariantList{value}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
        if (json.size() > kMaxScriptAnswer) {
            pending->answer(0, "script answer too large");
            return;
        }
        pending->answer(1, json.isEmpty() ? "null" : json.constData());
    });
    return 1;
}

intptr_t subscribeFocus(PagrBrowser* b, void* user, PagrFocusCallback* cb) {
    WebView* v = liveView(b);
    return v && cb ? v->subscribe(user, cb) : 0;
}

void unsubscribeFocus(PagrBrowser* b, intptr_t id) {
    if (WebView* v = liveView(b))
        v->unsubscribe(id);
}

void setRequestHeaders(PagrBrowser* b, void* user, PagrRequestCallback* cb) {
    if (WebView* v = liveView(b))
        v->setRequestHeaders(user, cb);
}

int32_t restrictView(PagrBrowser* b) {
    WebView* v = liveView(b);
    return v && self(b)->top && v->restrict() ? 1 : 0;
}

int32_t showServerContent(PagrBrowser* b) {
    WebView* v = liveView(b);
    if (!v || !self(b)->top)
        return 0;
    v->showServerContent();
    return 1;
}

uint32_t getHostToken(PagrBrowser* b) {
    WebView* v = liveView(b);
    return v && self(b)->top ? v->lastHostToken() : 0;
}

// Reports each frame's load and the focus of its text fields to the host,
// from a world of its own.
QString loadReporter(const QString& token) {
    return QString(
               "(function(){function send(o){console.log(%1+JSON.stringify(o));}"
               "function field(e){if(!e||!e.tagName)return false;var t=e.tagName.toLowerCase();"
               "if(t==='textarea')return true;if(t!=='input')return false;var y=String(e.type).toLowerCase();"
               "return y==='text'||y==='password';}"
               "document.addEventListener('focusin',function(e){if(field(e.target))send({k:'focus',on:true});},true);"
               "document.addEventListener('focusout',function(e){if(field(e.target))send({k:'focus',on:false});},true);"
               "function report(){send({k:'load',url:location.href,top:window===window.top});}"
               "if(document.readyState==='complete')report();else window.addEventListener('load',report);})();")
        .arg(jsString(token));
}

// Reports to the host, before any script of the document runs (so no
// listener of the page's stops it first): a new top document, and the
// user's input: a press or a key in a sub-frame, a click on a link of the
// top document that navigates it. Only trusted events
// count: a page's script can make others, but no user activation with them.
QString inputReporter(const QString& token) {
    return QString(
               "(function(){function send(o){console.log(%1+JSON.stringify(o));}"
               "if(window!==window.top){var sent=false;"
               "['mousedown','pointerdown','pointerup','touchend','keydown','click'].forEach(function(t){"
               "window.addEventListener(t,function(e){if(e.isTrusted&&!sent){sent=true;"
               "send({k:'act',url:location.href,origin:location.origin});}},true);});return;}"
               "send({k:'top'});"
               "window.addEventListener('click',function(e){if(!e.isTrusted)return;"
               "for(var n=e.target;n;n=n.parentNode){if(n.tagName&&n.tagName.toLowerCase()==='a'&&n.href){"
               "var t=String(n.target||'').toLowerCase();"
               "if(!t||t==='_self'||t==='_top')send({k:'link',url:String(n.href)});return;}}},true);})();")
        .arg(jsString(token));
}

// An off-the-record profile (nothing on disk) with the pages' settings and
// the host's load and input reporters.
QWebEngineProfile* makeProfile(const QString& token) {
    auto* profile = new QWebEngineProfile(qApp);
    QWebEngineSettings* s = profile->settings();
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::ErrorPageEnabled, true);
    const auto addReporter = [profile](const char* AName, const QString& ASource,
                                       QWebEngineScript::InjectionPoint AWhen) {
        QWebEngineScript script;
        script.setName(AName);
        script.setSourceCode(ASource);
        script.setInjectionPoint(AWhen);
        script.setWorldId(kHostWorld);
        script.setRunsOnSubFrames(true);
        profile->scripts()->insert(script);
    };
    addReporter("pagr-load", loadReporter(token), QWebEngineScript::DocumentReady);
    addReporter("pagr-input", inputReporter(token), QWebEngineScript::DocumentCreation);
    return profile;
}

QWebEngineProfile* restrictedProfile(const QString& token) {
    static QPointer<QWebEngineProfile> restricted;
    if (!restricted) {
        // Of its own (cookies too), and without even a memory cache.
        restricted = makeProfile(token);
        restricted->setHttpCacheType(QWebEngineProfile::NoCache);
        restricted->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    }
    return restricted;
}

class WebEngine : public Engine {
public:
    std::unique_ptr<View> createView(QWidget* parent, ViewEvents& events) override {
        if (!profile_ && !start())
            return nullptr;
        return std::make_unique<WebView>(profile_, parent, events, token_);
    }

private:
    bool start() {
        // No GPU: pages render in software, so grabbing a view shows them.
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        flags += " --disable-gpu --disable-gpu-compositing";
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
            std::fprintf(stderr, "Pagrhost: running as root, the browser engine's sandbox is off\n");
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        }
        token_ = "pagr:" + QUuid::createUuid().toString(QUuid::Id128) + ":";
        // One profile in memory for the process: nothing is written to disk.
        profile_ = makeProfile(token_);
        return true;
    }

    QWebEngineProfile* profile_ = nullptr;
    QString token_;
};

}  // namespace

}  // namespace pagrhost

TARSK_EXPORT pagrhost::Engine* PagrEngineInstance() {
    static auto* engine = new pagrhost::WebEngine;
    return engine;
}
