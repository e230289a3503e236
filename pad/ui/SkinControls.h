#pragma once

// The skinned controls of the pad workspace: TSkinButton, a push button
// drawn in the skin's look (a coloured box, or a picture with a caption and
// a page badge), and TSkinPopupMenu, a pop-up menu in the skin's menu
// colours without the system's menu border. Both paint through gfx::Canvas
// (SkinControlsPaint.h). Main thread only.

#include "pad/ui/SkinControlsPaint.h"
#include "platform/thread/ThreadAffinity.h"

#include <QMenu>
#include <QPushButton>

#include <functional>
#include <memory>

class QAction;

namespace pad::ui {

class TSkinButton : public QPushButton {
public:
    explicit TSkinButton(QWidget* owner = nullptr);

    SkinButtonColors Colors;
    // Writing a different caption colour repaints.
    void SetTextColor(gfx::Color c);
    TBtnState State() const { return FState; }
    // Stores the state; the button is disabled exactly in bsDisable.
    void SetState(TBtnState s);
    int PageIndex = -1;
    // With an image list the picture look, without one the plain look.
    const gfx::ImageList* Images = nullptr;
    std::function<void(TSkinButton*)> OnRButtonDown;

    // Paints the button into a bitmap of its size.
    gfx::Bitmap Render() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    TBtnState FState = bsNormal;
    platform::ThreadAffinity FThread;
};

class TSkinPopupMenu : public QMenu {
public:
    explicit TSkinPopupMenu(QWidget* owner = nullptr);

    bool GroupMenu = false;

    // A new item owned by the menu; `tag` picks its group colour, `hint`
    // "red" draws it in red.
    QAction* CreateMenuItem(const QString& caption, int tag = 0, const QString& hint = {});
    // Shows the menu at the screen point until it closes, with the skin's
    // menu flag set meanwhile.
    QAction* Popup(int x, int y);

    // The menu as it paints itself, for tests.
    gfx::Bitmap Render();

protected:
    void paintEvent(QPaintEvent* e) override;
    platform::ThreadAffinity FThread;
};

// The menu-window hook: while one exists (the pad main panel holds one), a
// menu of the program shown during a skinned menu's Popup (its sub-menus)
// takes the skinned menu frame, without panel frame or margins; a menu
// shown at any other time keeps its own frame, or gets it back. Removing the
// hook gives every menu it changed its own frame again. Main thread only.
class TSkinMenuHook {
public:
    TSkinMenuHook();
    ~TSkinMenuHook();
    TSkinMenuHook(const TSkinMenuHook&) = delete;
    TSkinMenuHook& operator=(const TSkinMenuHook&) = delete;

private:
    std::unique_ptr<QObject> FFilter;
};

// Places the page buttons of a strip as its layout says (shown in their
// slots, others hidden) and sets the two scroll buttons' states.
void ApplyTabLayout(const TSkinTabBtnGroup& group, const std::vector<TSkinButton*>& buttons, TSkinButton* right,
                    TSkinButton* left);

// The tag and hint a skinned menu item carries.
int MenuItemTag(const QAction* a);

}  // namespace pad::ui
