/*
 * Paints the skinned buttons and pop-up menus: each Render gathers the widget's state, lets the
 * SkinControlsPaint functions draw it into a gfx::Bitmap, and drawBitmap puts that on the widget.
 * A button's look hangs on one state value, written by SetState and by the mouse and focus
 * handlers. TSkinPopupMenu::Popup raises LHPMenuShow in TfrmSkinMgr while its menu is open. The
 * application-wide filter behind TSkinMenuHook reads that flag when another menu is shown, and so
 * picks the skin frame or the menu's own style.
 */
#include "pad/ui/SkinControls.h"

#include "platform/gfx/ImageCanvas.h"

#include <QAction>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>

#include <map>

namespace pad::ui {

namespace {

void drawBitmap(QWidget* w, const gfx::Bitmap& bmp, const QRegion& region) {
    if (bmp.isNull())
        return;
    // The QImage borrows the bitmap's memory without copying it, so the bitmap must outlive the
    // painting; the temporary that a paintEvent passes in lives until this function returns.
    const QImage image(reinterpret_cast<const uchar*>(bmp.bits()), bmp.width(), bmp.height(), bmp.bytesPerLine(),
                       QImage::Format_RGB32);
    QPainter p(w);
    for (const QRect& r : region)
        p.drawImage(r.topLeft(), image, r);
}

gfx::Font menuFont() {
    gfx::Font f;
    f.face = "宋体";
    f.height = -12;
    f.charset = gfx::GB2312_CHARSET;
    return f;
}

// The skinned menu frame: no panel frame or margins (a skinned menu draws
// its own one-pixel frame).
class SkinMenuFrameStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric m, const QStyleOption* o, const QWidget* w) const override {
        if (m == PM_MenuPanelWidth || m == PM_MenuHMargin || m == PM_MenuVMargin)
            return 0;
        return QProxyStyle::pixelMetric(m, o, w);
    }
    void drawPrimitive(PrimitiveElement e, const QStyleOption* o, QPainter* p, const QWidget* w) const override {
        // Dropping just this primitive removes the panel border; everything else still goes to the
        // base style.
        if (e != PE_FrameMenu)
            QProxyStyle::drawPrimitive(e, o, p, w);
    }
};

// Sizes of a skinned menu: its frame, and every item 15 pixels wider than
// the style's.
class SkinMenuStyle : public SkinMenuFrameStyle {
public:
    QSize sizeFromContents(ContentsType t, const QStyleOption* o, const QSize& s, const QWidget* w) const override {
        QSize size = QProxyStyle::sizeFromContents(t, o, s, w);
        if (t == CT_MenuItem)
            size.rwidth() += 15;
        return size;
    }
};

// Watches every menu of the program as it is shown. A menu's own style is
// remembered while it wears the frame style, and given back when it is next
// shown outside a skinned popup or when the hook goes.
class SkinMenuHookFilter : public QObject {
public:
    // A widget does not own the style it is given, so the filter does; the style is deleted in
    // ~QObject, after the destructor body has taken it off the menus.
    SkinMenuHookFilter() { FFrameStyle->setParent(this); }
    ~SkinMenuHookFilter() override {
        for (auto& [menu, own] : FOwnStyles)
            Restore(menu, own);
    }

    bool eventFilter(QObject* o, QEvent* e) override {
        // Every path returns false, so the menu still receives its Show event.
        if (e->type() != QEvent::Show)
            return false;
        auto* menu = qobject_cast<QMenu*>(o);
        // TSkinPopupMenu declares no Q_OBJECT, so qobject_cast could not tell it from a plain
        // QMenu; dynamic_cast can.
        if (!menu || dynamic_cast<TSkinPopupMenu*>(menu))  // a skinned menu wears its frame always
            return false;
        const bool skinned = FOwnStyles.count(menu) != 0;
        if (TfrmSkinMgr::Instance().LHPMenuShow && !skinned) {
            // Null records that the menu had no style of its own. Handing null back to setStyle
            // makes it follow the application style again, whereas storing style() would pin the
            // style of the moment.
            FOwnStyles[menu] = menu->testAttribute(Qt::WA_SetStyle) ? menu->style() : nullptr;
            // The map is keyed by raw pointer: without this a dead menu would be restored later,
            // or a new one at the same address would count as already skinned.
            QObject::connect(menu, &QObject::destroyed, this, [this, menu] { FOwnStyles.erase(menu); });
            menu->setStyle(FFrameStyle);
            // The menu was sized with its old frame: it shrinks by it, as the
            // system's menu window did while being positioned.
            menu->resize(menu->sizeHint());
        } else if (!TfrmSkinMgr::Instance().LHPMenuShow && skinned) {
            const auto it = FOwnStyles.find(menu);
            Restore(menu, it->second);
            // The next skinning connects again, so the old connection has to go or they would pile
            // up. The entry is erased last because Restore reads from it.
            QObject::disconnect(menu, &QObject::destroyed, this, nullptr);
            FOwnStyles.erase(it);
            menu->resize(menu->sizeHint());
        }
        return false;
    }

private:
    // The QPointer turns null if the menu's own style was deleted meanwhile, which falls back to
    // the application style too.
    static void Restore(QMenu* menu, const QPointer<QStyle>& own) { menu->setStyle(own.data()); }

    QStyle* FFrameStyle = new SkinMenuFrameStyle;
    std::map<QMenu*, QPointer<QStyle>> FOwnStyles;
};

}  // namespace

// The application object must exist by now, since the filter is installed on it to see the events
// of all its widgets.
TSkinMenuHook::TSkinMenuHook() : FFilter(std::make_unique<SkinMenuHookFilter>()) {
    QCoreApplication::instance()->installEventFilter(FFilter.get());
}

TSkinMenuHook::~TSkinMenuHook() {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(FFilter.get());
}

TSkinButton::TSkinButton(QWidget* owner) : QPushButton(owner) {}

void TSkinButton::SetTextColor(gfx::Color c) {
    FThread.check();
    if (Colors.text == c)
        return;
    Colors.text = c;
    update();
}

void TSkinButton::SetState(TBtnState s) {
    FThread.check();
    FState = s;
    // bsDisable is the one state that disables the widget; any other state enables it again.
    setEnabled(s != bsDisable);
    repaint();
}

gfx::Bitmap TSkinButton::Render() const {
    // A widget of zero width or height still gets a bitmap of at least one pixel each way.
    gfx::Bitmap bmp(std::max(1, width()), std::max(1, height()), 0xFFFFFF);
    gfx::ImageCanvas c(bmp);
    const gfx::Rect client{0, 0, width(), height()};
    const QFont qf = QPushButton::font();
    gfx::Font font;
    font.face = qf.family().toStdString();
    // Qt reports -1 for the pixel size of a font set in points, so the point size is converted
    // then. A 12 pixel font gives height -12.
    font.height = qf.pixelSize() > 0 ? -qf.pixelSize() : gfx::Font::heightFromPoints(std::max(1, qf.pointSize()));
    if (Images)
        PaintPictureButton(c, client, FState, *Images, font, text().toStdString(), PageIndex);
    else
        PaintPlainButton(c, client, FState, Colors, font, text().toStdString());
    return bmp;
}

void TSkinButton::paintEvent(QPaintEvent* e) { drawBitmap(this, Render(), e->region()); }

void TSkinButton::enterEvent(QEnterEvent* e) {
    QPushButton::enterEvent(e);
    // A pushed button keeps its look under the pointer, and leaveEvent resets only the hover look,
    // so bsPushDown lasts until the focus goes or SetState is called.
    if (FState != bsPushDown) {
        FState = bsMove;
        update();
    }
}

void TSkinButton::leaveEvent(QEvent* e) {
    QPushButton::leaveEvent(e);
    if (FState == bsMove) {
        FState = bsNormal;
        update();
    }
}

void TSkinButton::mousePressEvent(QMouseEvent* e) {
    // A right press goes to the callback alone; QPushButton never sees it, so it neither presses
    // nor clicks the button.
    if (e->button() == Qt::RightButton) {
        if (OnRButtonDown)
            OnRButtonDown(this);
        return;
    }
    QPushButton::mousePressEvent(e);
    if (e->button() == Qt::LeftButton) {
        FState = bsPushDown;
        repaint();
    }
}

void TSkinButton::focusInEvent(QFocusEvent* e) {
    QPushButton::focusInEvent(e);
    // The focused button wears the pushed look, however the focus reached it.
    FState = bsPushDown;
    update();
}

void TSkinButton::focusOutEvent(QFocusEvent* e) {
    QPushButton::focusOutEvent(e);
    FState = bsNormal;
    update();
}

void TSkinButton::changeEvent(QEvent* e) {
    QPushButton::changeEvent(e);
    // Render reads the font, so a new one needs a repaint. It does not read the enabled flag: the
    // disabled look comes from SetState.
    if (e->type() == QEvent::EnabledChange || e->type() == QEvent::FontChange)
        update();
}

TSkinPopupMenu::TSkinPopupMenu(QWidget* owner) : QMenu(owner) {
    auto* style = new SkinMenuStyle;
    // setStyle takes no ownership; the parent link deletes the style with the menu.
    style->setParent(this);
    setStyle(style);
    setWindowFlag(Qt::FramelessWindowHint);
}

QAction* TSkinPopupMenu::CreateMenuItem(const QString& caption, int tag, const QString& hint) {
    FThread.check();
    // The menu is only the parent here: the action shows up once the caller adds it with
    // addAction. Render reads the tag and hint back from the action.
    auto* a = new QAction(caption, this);
    a->setData(tag);
    a->setProperty("hint", hint);
    return a;
}

QAction* TSkinPopupMenu::Popup(int x, int y) {
    FThread.check();
    TfrmSkinMgr& skin = TfrmSkinMgr::Instance();
    skin.LHPMenuShow = true;
    // exec runs its own event loop until the menu closes, so sub-menus opened meanwhile are shown
    // with the flag set. It returns null when nothing was chosen.
    QAction* chosen = exec(QPoint(x, y));
    skin.LHPMenuShow = false;
    return chosen;
}

gfx::Bitmap TSkinPopupMenu::Render() {
    // A menu that has no size yet is rendered at its size hint.
    const QSize s = size().isValid() && !size().isEmpty() ? size() : sizeHint();
    gfx::Bitmap bmp(std::max(1, s.width()), std::max(1, s.height()), 0xFFFFFF);
    gfx::ImageCanvas c(bmp);
    const TfrmSkinMgr& skin = TfrmSkinMgr::Instance();
    c.fillSolid(bmp.rect(), skin.MenuBgColor);
    for (QAction* a : actions()) {
        if (!a->isVisible())
            continue;
        const QRect g = actionGeometry(a);
        SkinMenuItem item;
        // PaintSkinMenuItem knows a separator by the caption "-", so an ordinary item with that
        // text is drawn as one too.
        item.caption = a->isSeparator() ? "-" : a->text().toStdString();
        item.enabled = a->isEnabled();
        item.selected = a == activeAction();
        item.checked = a->isChecked();
        item.hasSubMenu = a->menu() != nullptr;
        item.red = a->property("hint").toString() == QStringLiteral("red");
        item.tag = MenuItemTag(a);
        PaintSkinMenuItem(c, gfx::rectXYWH(g.x(), g.y(), g.width(), g.height()), item, skin, GroupMenu, menuFont());
    }
    // Separators and disabled items fill their whole row: the one-pixel
    // frame that stands for the system's border is closed once more.
    c.frameRect(bmp.rect(), gfx::Brush::solid(skin.MenuBorderColor));
    return bmp;
}

void TSkinPopupMenu::paintEvent(QPaintEvent* e) { drawBitmap(this, Render(), e->region()); }

void ApplyTabLayout(const TSkinTabBtnGroup& group, const std::vector<TSkinButton*>& buttons, TSkinButton* right,
                    TSkinButton* left) {
    const auto& layout = group.Layout();
    // Stops at the shorter list; buttons beyond the layout are left as they are.
    for (std::size_t i = 0; i < buttons.size() && i < layout.size(); ++i) {
        if (layout[i].visible) {
            const gfx::Rect& r = layout[i].rect;
            buttons[i]->setGeometry(r.left, r.top, r.width(), r.height());
            buttons[i]->show();
        } else {
            buttons[i]->hide();
        }
    }
    // Either scroll button may be null. One that cannot scroll further is disabled, not hidden.
    if (left)
        left->SetState(group.LeftEnabled() ? bsNormal : bsDisable);
    if (right)
        right->SetState(group.RightEnabled() ? bsNormal : bsDisable);
}

// An action without data counts as tag 0, which gets no group colour.
int MenuItemTag(const QAction* a) { return a->data().isValid() ? a->data().toInt() : 0; }

}  // namespace pad::ui
