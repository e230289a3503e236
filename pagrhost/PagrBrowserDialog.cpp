#include "pagrhost/PagrBrowserDialog.h"

#include "pagrhost/Layout.h"
#include "platform/registry/Registry.h"
#include "platform/text/Text.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QString>

namespace pagrhost {

namespace {

// The library's settings in the user's store.
constexpr const char* kSettingsKey = "Software\\Pagrhost";

int eventSlot(int32_t event) {
    switch (event) {
        case 205:
            return 0;
        case 201:
            return 1;
        case 202:
            return 2;
        case 204:
            return 4;
        case 206:
            return 5;
        case 207:
            return 6;
        default:
            return -1;
    }
}

QString toQString(const std::u16string& s) { return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())); }

std::u16string fromText(const PagrText& t) { return t.text ? std::u16string(t.text) : std::u16string(); }

// Holds one reference of a frame until the re-issue runs or is dropped with
// its instance.
struct FrameRef {
    PagrBrowser* frame;
    explicit FrameRef(PagrBrowser* f) : frame(f) { frame->vtbl->AddRef(frame); }
    ~FrameRef() { frame->vtbl->Release(frame); }
    FrameRef(const FrameRef&) = delete;
    FrameRef& operator=(const FrameRef&) = delete;
};

}  // namespace

PagrBrowserDialog::PagrBrowserDialog(uint32_t id, bool autoFree, QWidget* parent, bool inner)
    : QWidget(parent, inner ? Qt::Widget : Qt::Window), id_(id), autoFree_(autoFree ? 1 : 0), inner_(inner ? 1 : 0) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    hide();
}

PagrBrowserDialog::~PagrBrowserDialog() {
    // A child instance may go with its host window before any close message.
    forgetInstance(id_, this);
    detached_ = true;  // the engine's last events while it goes reach nobody
    view_.reset();
}

bool PagrBrowserDialog::setUp(Engine& engine) {
    label_ = new QLabel(QString::fromUtf8("地址"), this);
    edit_ = new QLineEdit(this);
    view_ = engine.createView(this, *this);
    if (!view_ || !view_->widget())
        return false;
    edit_->setText(toQString(url_));
    setWindowIcon(windowIcon());
    applyGeometry();
    if (inner_) {
        label_->hide();
        edit_->hide();
    }
    layOut();
    return true;
}

void PagrBrowserDialog::applyGeometry() {
    setGeometry(left_, top_, width_, height_);
    layOut();
}

void PagrBrowserDialog::layOut() {
    if (!view_)
        return;
    const DialogLayout l = layoutDialog(width(), height(), inner_ != 0, addressBar_ != 0);
    label_->setVisible(l.labelVisible);
    edit_->setVisible(l.editVisible);
    if (l.labelVisible)
        label_->setGeometry(l.label.x, l.label.y, l.label.width, l.label.height);
    if (l.editVisible)
        edit_->setGeometry(l.edit.x, l.edit.y, l.edit.width, l.edit.height);
    view_->widget()->setGeometry(l.browser.x, l.browser.y, l.browser.width, l.browser.height);
}

void PagrBrowserDialog::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

bool PagrBrowserDialog::setOption(int32_t option, const void* value) {
    if (option < PageWidth || option > DisableRightButton)
        return true;
    if (!value)
        return true;  // nothing to store
    switch (option) {
        case PageWidth:
            width_ = *static_cast<const int32_t*>(value);
            break;
        case PageHeight:
            height_ = *static_cast<const int32_t*>(value);
            break;
        case PageLeft:
            left_ = *static_cast<const int32_t*>(value);
            break;
        case PageTop:
            top_ = *static_cast<const int32_t*>(value);
            break;
        case PageCaption:
            caption_ = static_cast<const char16_t*>(value);
            return true;
        case ExtraHeaders:
            extraHeaders_ = static_cast<const char16_t*>(value);
            return true;
        case AddressBarVisible:
            addressBar_ = *static_cast<const uint8_t*>(value);
            QMetaObject::invokeMethod(
                this, [this] { layOut(); }, Qt::QueuedConnection);
            return true;
        case DisableRightButton:
            contextMenuFlag_ = *static_cast<const uint8_t*>(value);
            if (view_)
                view_->setContextMenuFlag(contextMenuFlag_ != 0);
            return true;
    }
    applyGeometry();
    return true;
}

const void* PagrBrowserDialog::option(int32_t option) const {
    switch (option) {
        case PageWidth:
            return &width_;
        case PageHeight:
            return &height_;
        case PageLeft:
            return &left_;
        case PageTop:
            return &top_;
        case PageCaption:
            return caption_.c_str();
        case AddressBarVisible:
            return &addressBar_;
        case ExtraHeaders:
            return extraHeaders_.c_str();
        case DisableRightButton:
            return &contextMenuFlag_;
        default:
            return nullptr;
    }
}

bool PagrBrowserDialog::setCallback(int32_t event, intptr_t user, PagrCallbackFn fn) {
    if (event == 203)
        return true;
    const int slot = eventSlot(event);
    if (slot < 0)
        return false;
    callbacks_[slot] = {user, fn};
    return true;
}

template <class Fn>
Fn PagrBrowserDialog::callback(int32_t event) const {
    if (detached_)
        return nullptr;
    return reinterpret_cast<Fn>(callbacks_[eventSlot(event)].fn);
}

void PagrBrowserDialog::navigate(std::u16string url) {
    url_ = std::move(url);
    if (edit_)
        edit_->setText(toQString(url_));
    show();
    if (view_)
        view_->navigate(url_, extraHeaders_);
}

void PagrBrowserDialog::home() {
    if (!view_)
        return;
    const auto page = platform::registry::readString(platform::registry::Root::CurrentUser, kSettingsKey, "HomePage");
    view_->navigate(page && !page->empty() ? platform::text::utf8ToUtf16(*page) : u"about:blank", {});
}

void PagrBrowserDialog::detach() {
    detached_ = true;
    if (view_)
        view_->dropHostCallbacks();
}

void PagrBrowserDialog::postClose() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            forgetInstance(id_, this);
            hide();
            deleteLater();
        },
        Qt::QueuedConnection);
}

void PagrBrowserDialog::cancel() {
    hide();
    if (autoFree_) {
        forgetInstance(id_, this);
        deleteLater();
    }
}

void PagrBrowserDialog::escape() {
    if (inner_) {
        if (QWidget* parent = parentWidget())
            QApplication::postEvent(parent, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        return;
    }
    cancel();
}

void PagrBrowserDialog::closeEvent(QCloseEvent* event) {
    if (inner_) {
        QWidget::closeEvent(event);
        return;
    }
    event->ignore();
    cancel();
}

bool PagrBrowserDialog::beforeNavigate(Navigation& nav) {
    const auto fn = callback<PagrBeforeNavigate2Fn>(201);
    if (!fn)
        return true;
    PagrText url{nav.url.c_str()};
    PagrText target{nav.targetFrame.c_str()};
    PagrText headers{nav.headers.c_str()};
    PagrBytes post{reinterpret_cast<const uint8_t*>(nav.postData.data()), static_cast<int32_t>(nav.postData.size())};
    int32_t flags = nav.flags;
    int16_t cancelFlag = 0;
    int16_t redo = 0;
    fn(callbacks_[eventSlot(201)].user, nav.frame, &url, &flags, &target, &post, &headers, &cancelFlag, &redo);
    // Copy what the callback handed back before its texts go.
    nav.url = fromText(url);
    nav.targetFrame = fromText(target);
    nav.headers = fromText(headers);
    if (post.data && post.size > 0)
        nav.postData.assign(reinterpret_cast<const char*>(post.data), static_cast<size_t>(post.size));
    else
        nav.postData.clear();
    nav.flags = flags;
    if (redo != -1)
        return cancelFlag != -1;
    // Issue it again, from the event loop, in the frame that raised it.
    auto ref = std::make_shared<FrameRef>(nav.frame);
    QMetaObject::invokeMethod(
        this,
        [ref, url = nav.url, headers = nav.headers, post = nav.postData] {
            ref->frame->vtbl->Navigate(ref->frame, url.c_str(), headers.empty() ? nullptr : headers.c_str(),
                                       reinterpret_cast<const uint8_t*>(post.data()),
                                       static_cast<int32_t>(post.size()));
        },
        Qt::QueuedConnection);
    return false;
}

void PagrBrowserDialog::navigateComplete(PagrBrowser* frame, const std::u16string& url) {
    if (const auto fn = callback<PagrNavigateComplete2Fn>(202)) {
        PagrText text{url.c_str()};
        fn(callbacks_[eventSlot(202)].user, frame, &text);
    }
}

void PagrBrowserDialog::documentComplete(PagrBrowser* frame, const std::u16string& url, const std::u16string& title) {
    if (!view_)
        return;
    edit_->setText(toQString(view_->location()));
    setWindowTitle(toQString(caption_.empty() ? title : caption_));
    if (const auto fn = callback<PagrDocumentCompleteFn>(205)) {
        PagrText text{url.c_str()};
        fn(callbacks_[eventSlot(205)].user, frame, &text);
    }
}

PagrBrowser* PagrBrowserDialog::newWindow() {
    const auto fn = callback<PagrNewWindow2Fn>(204);
    if (!fn) {
        // No host window to load it into: the library's own window takes it,
        // freed when the user closes it.
        const uint32_t id = Pagr_Create(nullptr, 1);
        PagrBrowser* own = nullptr;
        if (!id || !Pagr_GetWebBrowser(id, &own))
            return nullptr;
        if (auto* window = static_cast<QWidget*>(Pagr_GetHWnd(id)))
            window->show();
        return own;
    }
    PagrBrowser* browser = nullptr;
    int16_t cancelFlag = 0;
    fn(callbacks_[eventSlot(204)].user, &browser, &cancelFlag);
    if (cancelFlag == -1) {
        if (browser)
            browser->vtbl->Release(browser);
        return nullptr;
    }
    return browser;
}

void PagrBrowserDialog::windowClosing() {
    int16_t cancelFlag = 0;
    if (const auto fn = callback<PagrWindowClosingFn>(206))
        fn(callbacks_[eventSlot(206)].user, inner_, &cancelFlag);
    if (cancelFlag != -1)
        postClose();
}

void PagrBrowserDialog::commandStateChange(int32_t command, bool enable) {
    if (const auto fn = callback<PagrCommandStateChangeFn>(207))
        fn(callbacks_[eventSlot(207)].user, command, enable ? 1 : 0);
}

void PagrBrowserDialog::windowSetWidth(int32_t w) {
    width_ = pageRequestedWidth(w);
    applyGeometry();
}

void PagrBrowserDialog::windowSetHeight(int32_t h) {
    height_ = pageRequestedHeight(h, addressBar_ != 0);
    applyGeometry();
}

}  // namespace pagrhost
