/*
 * Stands in for a real browser engine without loading any page: it logs what it is asked to do and
 * raises view events when a test says so. Host navigations and those a test raises both end in the
 * view's load, which asks the host first, then logs and reports completion before returning. Hosts
 * hold reference-counted frame objects whose function table leads back to the view through a
 * pointer that is nulled when the view dies. Script answers alone wait for the event loop.
 */
#include "pagrhost/fake/FakeEngine.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <map>
#include <memory>

namespace pagrhost {

namespace {

FakeFrame* self(PagrBrowser* b) { return reinterpret_cast<FakeFrame*>(b); }

// Returns the full length even when the text is cut, so a caller can measure with a null buffer
// first. With "abcde" and capacity 4, three units and the terminator are written and 5 is
// returned.
int32_t copyOut(const std::u16string& s, char16_t* buffer, int32_t capacity) {
    if (buffer && capacity > 0) {
        const auto n = std::min<size_t>(s.size(), static_cast<size_t>(capacity - 1));
        std::copy_n(s.data(), n, buffer);
        buffer[n] = 0;
    }
    return static_cast<int32_t>(s.size());
}

class FakeViewImpl;

uint32_t addRef(PagrBrowser* b) { return static_cast<uint32_t>(++self(b)->refs); }
uint32_t release(PagrBrowser* b);
int32_t location(PagrBrowser* b, char16_t* buf, int32_t cap) { return copyOut(self(b)->location, buf, cap); }
// Empty for every frame: a title given to raiseDocumentComplete goes into the event and is not
// kept.
int32_t title(PagrBrowser*, char16_t* buf, int32_t cap) { return copyOut(u"", buf, cap); }
int32_t initiator(PagrBrowser* b, char16_t* buf, int32_t cap) { return copyOut(self(b)->initiator, buf, cap); }
// Needs the complete FakeViewImpl, so its body follows that class, while the table below already
// takes its address.
int32_t navigate(PagrBrowser* b, const char16_t* url, const char16_t* headers, const uint8_t* post, int32_t size);
void stop(PagrBrowser*) {}
int32_t runScript(PagrBrowser* b, const char16_t* script, void* user, PagrScriptCallback* cb);

intptr_t subscribe(PagrBrowser* b, void* user, PagrFocusCallback* cb);
void unsubscribe(PagrBrowser* b, intptr_t id);
void setRequestHeaders(PagrBrowser* b, void* user, PagrRequestCallback* cb);
uint32_t hostToken(PagrBrowser* b);
uint32_t navigationToken(PagrBrowser* b) { return self(b)->token; }
// An empty name marks the top frame; a sub-frame, or a frame whose view has gone, gets 0. The flag
// is only recorded for tests to read.
int32_t restrictView(PagrBrowser* b) {
    if (!self(b)->view || !self(b)->name.empty())
        return 0;
    self(b)->view->restricted = true;
    return 1;
}

int32_t showServerContent(PagrBrowser* b) {
    if (!self(b)->view || !self(b)->name.empty())
        return 0;
    self(b)->view->serverContent = true;
    return 1;
}

// Filled by position, so the order must match PagrBrowserVtbl. Neighbours such as location, title
// and initiator share a signature, and swapping them would still compile.
const PagrBrowserVtbl kVtbl = {addRef,
                               release,
                               location,
                               title,
                               initiator,
                               navigate,
                               stop,
                               runScript,
                               subscribe,
                               unsubscribe,
                               setRequestHeaders,
                               hostToken,
                               navigationToken,
                               restrictView,
                               showServerContent};

class FakeViewImpl : public FakeView {
public:
    // The widget belongs to its Qt parent; the view's destructor does not delete it.
    FakeViewImpl(QWidget* parent, ViewEvents& events) : events_(events), widget_(new QWidget(parent)) {}
    ~FakeViewImpl() override {
        auto& v = PagrFakeEngine()->views;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
        // Frames still held by a host outlive the view, detached from it.
        for (auto& [name, f] : frames_) {
            // From here the frame's functions that need a view return 0 or do nothing, while its
            // location stays readable.
            f->view = nullptr;
            // Gives back the map's own reference. A frame the host also holds goes from 2 to 1 and
            // is deleted by the host's last release.
            if (--f->refs == 0)
                delete f;
        }
    }

    QWidget* widget() override { return widget_; }
    QWidget* hostWidget() override { return widget_->parentWidget(); }
    void navigate(const std::u16string& url, const std::u16string& headers) override {
        // The token is stored before load runs, so a host asking from inside beforeNavigate
        // already sees the new one. The first navigation gets 1, leaving 0 for none; a cancelled
        // navigation still uses up its token.
        hostToken = ++lastToken_;
        load(u"", url, headers, {}, {}, hostToken);
    }
    void back() override { ++backs; }
    void forward() override { ++forwards; }
    std::u16string location() override { return frameObject(u"")->location; }
    PagrBrowser* application() override {
        FakeFrame* f = frameObject(u"");
        ++f->refs;
        return &f->base;
    }
    void setContextMenuFlag(bool on) override { contextMenuFlag = on; }
    // The flag stays set: later subscriptions are refused, request headers come back empty, and
    // queued script answers arrive as failures.
    void dropHostCallbacks() override {
        hostCallbacksDropped = true;
        focus_.clear();
    }

    PagrBrowser* frame(const std::u16string& name) override { return &frameObject(name)->base; }

    // A navigation in a frame: the host may cancel it; what goes on is loaded.
    void load(const std::u16string& frameName, const std::u16string& url, const std::u16string& headers,
              const std::string& post, const std::u16string& initiator, uint32_t token) {
        FakeFrame* f = frameObject(frameName);
        // Set before the event, because the host reads both from the frame object while deciding.
        // They stay changed even if it cancels; the location does not.
        f->initiator = initiator;
        f->token = token;
        Navigation nav;
        nav.frame = &f->base;
        nav.url = url;
        nav.flags = 0;
        nav.headers = headers;
        nav.postData = post;
        if (!events_.beforeNavigate(nav))
            return;
        // Logs the fields of nav rather than the arguments, since the host may have rewritten
        // address, headers or post data in beforeNavigate.
        loads.push_back({frameName, nav.url, nav.headers, nav.postData});
        f->location = nav.url;
        events_.navigateComplete(&f->base, nav.url);
    }

    bool raiseNavigation(const std::u16string& frameName, const std::u16string& url, const std::u16string& initiator,
                         uint32_t token) override {
        // load returns nothing, so growth of the log tells the outcome: from 2 entries to 3 means
        // it went on, still 2 means the host cancelled.
        const auto before = loads.size();
        load(frameName, url, {}, {}, initiator, token);
        return loads.size() > before;
    }
    std::u16string requestHeaders(const std::u16string& url, const std::u16string& asker) override {
        if (!requestCallback_ || hostCallbacksDropped)
            return {};
        PagrText headers{u""};
        requestCallback_(requestUser_, url.c_str(), asker.c_str(), &headers);
        return headers.text ? headers.text : u"";
    }
    void setRequestHeaders(void* user, PagrRequestCallback* cb) {
        requestUser_ = user;
        requestCallback_ = cb;
    }
    void raiseDocumentComplete(const std::u16string& frameName, const std::u16string& url,
                               const std::u16string& title) override {
        FakeFrame* f = frameObject(frameName);
        f->location = url;
        events_.documentComplete(&f->base, url, title);
    }
    PagrBrowser* raiseNewWindow() override { return events_.newWindow(); }
    void raiseWindowClosing() override { events_.windowClosing(); }
    void raiseCommandState(int32_t command, bool enable) override { events_.commandStateChange(command, enable); }
    void raiseWindowSetWidth(int32_t w) override { events_.windowSetWidth(w); }
    void raiseWindowSetHeight(int32_t h) override { events_.windowSetHeight(h); }
    void raiseInputFocus(bool focused) override {
        // Iterates over a copy because a callback may subscribe or unsubscribe, which changes the
        // map during the loop.
        const auto copy = focus_;
        for (const auto& [id, s] : copy)
            s.second(s.first, focused ? 1 : 0);
    }
    size_t focusSubscriptions() const override { return focus_.size(); }
    intptr_t subscribe(void* user, PagrFocusCallback* cb) {
        // Ids start at 1 and are not reused, so 0 can mean that no subscription was made.
        focus_[++lastFocusId_] = {user, cb};
        return lastFocusId_;
    }
    void unsubscribe(intptr_t id) { focus_.erase(id); }

private:
    FakeFrame* frameObject(const std::u16string& name) {
        // The lookup inserts a null pointer for an unknown name, and the frame is then made on
        // first use. Its initial count of 1 is the reference the map holds until the view dies.
        auto& f = frames_[name];
        if (!f) {
            f = new FakeFrame;
            f->base.vtbl = &kVtbl;
            f->view = this;
            f->name = name;
        }
        return f;
    }

    ViewEvents& events_;
    QWidget* widget_;
    std::map<std::u16string, FakeFrame*> frames_;
    std::map<intptr_t, std::pair<void*, PagrFocusCallback*>> focus_;
    intptr_t lastFocusId_ = 0;
    uint32_t lastToken_ = 0;
    void* requestUser_ = nullptr;
    PagrRequestCallback* requestCallback_ = nullptr;
};

uint32_t release(PagrBrowser* b) {
    FakeFrame* f = self(b);
    // The count is kept in a local because the frame may be gone by the time it is returned.
    const int left = --f->refs;
    if (left == 0)
        delete f;
    return static_cast<uint32_t>(left);
}

int32_t navigate(PagrBrowser* b, const char16_t* url, const char16_t* headers, const uint8_t* post, int32_t size) {
    FakeFrame* f = self(b);
    if (!f->view)
        return 0;
    // The frame's current token is passed on, so this navigation keeps the one last handed with
    // it. The initiator is empty, as the host is the one navigating. The result is 1 even when
    // beforeNavigate cancels.
    static_cast<FakeViewImpl*>(f->view)->load(
        f->name, url ? url : u"", headers ? headers : u"",
        post && size > 0 ? std::string(reinterpret_cast<const char*>(post), static_cast<size_t>(size)) : std::string(),
        {}, f->token);
    return 1;
}

void setRequestHeaders(PagrBrowser* b, void* user, PagrRequestCallback* cb) {
    if (FakeView* view = self(b)->view)
        static_cast<FakeViewImpl*>(view)->setRequestHeaders(user, cb);
}

uint32_t hostToken(PagrBrowser* b) {
    FakeView* view = self(b)->view;
    return view && self(b)->name.empty() ? view->hostToken : 0;
}

int32_t runScript(PagrBrowser* b, const char16_t* script, void* user, PagrScriptCallback* cb) {
    FakeView* view = self(b)->view;
    if (!view || !script)
        return 0;
    view->scripts.emplace_back(script);
    QPointer<QWidget> alive = view->widget();
    // Queued, so the callback never runs inside this call. The answer text is copied now; changing
    // scriptAnswer afterwards affects only later scripts.
    QMetaObject::invokeMethod(
        qApp,
        [user, cb, answer = view->scriptAnswer, alive, view] {
            if (!cb)
                return;
            if (alive && !view->hostCallbacksDropped)
                cb(user, 1, answer.c_str());
            else
                cb(user, 0, "the page went before the script answered");
        },
        Qt::QueuedConnection);
    return 1;
}

intptr_t subscribe(PagrBrowser* b, void* user, PagrFocusCallback* cb) {
    FakeView* view = self(b)->view;
    return view && cb && !view->hostCallbacksDropped ? static_cast<FakeViewImpl*>(view)->subscribe(user, cb) : 0;
}

void unsubscribe(PagrBrowser* b, intptr_t id) {
    if (FakeView* view = self(b)->view)
        static_cast<FakeViewImpl*>(view)->unsubscribe(id);
}

class FakeEngineImpl : public FakeEngine {
public:
    std::unique_ptr<View> createView(QWidget* parent, ViewEvents& events) override {
        if (failNext) {
            // Cleared at once, so a single request fails and the next one succeeds.
            failNext = false;
            return nullptr;
        }
        auto view = std::make_unique<FakeViewImpl>(parent, events);
        // The list only borrows the view, which the caller owns; the view's destructor takes
        // itself out again.
        views.push_back(view.get());
        return view;
    }
};

}  // namespace

}  // namespace pagrhost

pagrhost::FakeEngine* PagrFakeEngine() {
    // Created on first use and never destroyed, since view destructors still reach for its list.
    // Host and tests get the same object.
    static auto* engine = new pagrhost::FakeEngineImpl;
    return engine;
}

TARSK_EXPORT pagrhost::Engine* PagrEngineInstance() { return PagrFakeEngine(); }
