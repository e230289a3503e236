#include "quotes/addin/adapter/ui/HQFrameWindows.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include "widgets/framewin/FrameWindow.h"
#include "widgets/pageframe/GraphicsFrameEx.h"

namespace quotes::addin {

namespace {

// Alignments as the callers number them; only "client" changes the window.
constexpr std::int64_t kAlignClient = 5;
constexpr const char* kAlignProperty = "hqAlign";
constexpr const char* kTagProperty = "hqTag";
constexpr const char* kTabOrderProperty = "hqTabOrder";

std::int64_t IntOf(const ZrVariant& v) {
    if (const auto* i = std::get_if<std::int64_t>(&v))
        return *i;
    if (const auto* d = std::get_if<double>(&v))
        return static_cast<std::int64_t>(*d);
    if (const auto* b = std::get_if<bool>(&v))
        return *b ? 1 : 0;
    return 0;
}

bool BoolOf(const ZrVariant& v) { return IntOf(v) != 0; }

void FillParent(QWidget& w) {
    if (QWidget* p = w.parentWidget())
        w.setGeometry(p->rect());
}

}  // namespace

struct THQFrameWindows::TWindows {
    std::map<::widgets::TGraphicsFrameEx*, QPointer<::widgets::TFrameWindow>> map;
};

THQFrameWindows::THQFrameWindows() : FWindows(std::make_unique<TWindows>()) {}

THQFrameWindows::~THQFrameWindows() {
    for (auto& [frame, window] : FWindows->map)
        delete window.data();
}

::widgets::TFrameWindow* THQFrameWindows::WindowOf(::widgets::TGraphicsFrameEx& AFrame) const {
    const auto it = FWindows->map.find(&AFrame);
    return it == FWindows->map.end() ? nullptr : it->second.data();
}

void THQFrameWindows::Attach(::widgets::TGraphicsFrameEx& AFrame, void* AParent) {
    FThread.check();
    Detach(AFrame);
    auto* window = new ::widgets::TFrameWindow(AFrame, static_cast<QWidget*>(AParent));
    FWindows->map[&AFrame] = window;
}

void THQFrameWindows::Detach(::widgets::TGraphicsFrameEx& AFrame) {
    FThread.check();
    const auto it = FWindows->map.find(&AFrame);
    if (it == FWindows->map.end())
        return;
    delete it->second.data();
    FWindows->map.erase(it);
}

void THQFrameWindows::SetProp(::widgets::TGraphicsFrameEx& AFrame, HQFrameProp AProp, const ZrVariant& AValue) {
    FThread.check();
    ::widgets::TFrameWindow* w = WindowOf(AFrame);
    if (!w)
        return;
    const std::int64_t n = IntOf(AValue);
    const QRect g = w->geometry();
    switch (AProp) {
        case HQFrameProp::poAlign:
            w->setProperty(kAlignProperty, QVariant::fromValue<qint64>(n));
            if (n == kAlignClient)
                FillParent(*w);
            break;
        case HQFrameProp::poHandle:
            break;
        case HQFrameProp::poParentWindow: {
            // Only a window of this program: the number is never taken for an address.
            QWidget* parent = n ? QWidget::find(static_cast<WId>(n)) : nullptr;
            if (n && !parent)
                break;
            const bool visible = !w->isHidden();
            w->setParent(parent);
            w->setVisible(visible);
            if (w->property(kAlignProperty).toLongLong() == kAlignClient)
                FillParent(*w);
            break;
        }
        case HQFrameProp::poLeft:
            w->move(static_cast<int>(n), g.top());
            break;
        case HQFrameProp::poTop:
            w->move(g.left(), static_cast<int>(n));
            break;
        case HQFrameProp::poWidth:
            w->resize(static_cast<int>(n), g.height());
            break;
        case HQFrameProp::poHeight:
            w->resize(g.width(), static_cast<int>(n));
            break;
        case HQFrameProp::poEnable:
            w->setEnabled(BoolOf(AValue));
            break;
        case HQFrameProp::poVisible:
            w->setVisible(BoolOf(AValue));
            break;
        case HQFrameProp::poTag:
            w->setProperty(kTagProperty, QVariant::fromValue<qint64>(n));
            break;
        case HQFrameProp::poTabOrder:
            w->setProperty(kTabOrderProperty, QVariant::fromValue<qint64>(n));
            break;
        case HQFrameProp::poTabStop:
            w->setFocusPolicy(BoolOf(AValue) ? Qt::StrongFocus : Qt::ClickFocus);
            break;
    }
}

ZrVariant THQFrameWindows::GetProp(::widgets::TGraphicsFrameEx& AFrame, HQFrameProp AProp) {
    FThread.check();
    ::widgets::TFrameWindow* w = WindowOf(AFrame);
    if (!w)
        return {};
    switch (AProp) {
        case HQFrameProp::poAlign:
            return std::int64_t{w->property(kAlignProperty).toLongLong()};
        case HQFrameProp::poHandle:
            return static_cast<std::int64_t>(w->winId());
        case HQFrameProp::poParentWindow:
            return w->parentWidget() ? static_cast<std::int64_t>(w->parentWidget()->winId()) : std::int64_t{0};
        case HQFrameProp::poLeft:
            return std::int64_t{w->x()};
        case HQFrameProp::poTop:
            return std::int64_t{w->y()};
        case HQFrameProp::poWidth:
            return std::int64_t{w->width()};
        case HQFrameProp::poHeight:
            return std::int64_t{w->height()};
        case HQFrameProp::poEnable:
            return w->isEnabled();
        case HQFrameProp::poVisible:
            return !w->isHidden();
        case HQFrameProp::poTag:
            return std::int64_t{w->property(kTagProperty).toLongLong()};
        case HQFrameProp::poTabOrder:
            return std::int64_t{w->property(kTabOrderProperty).toLongLong()};
        case HQFrameProp::poTabStop:
            return w->focusPolicy() == Qt::StrongFocus || w->focusPolicy() == Qt::TabFocus;
    }
    return {};
}

}  // namespace quotes::addin
