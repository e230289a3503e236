#pragma once

// TfrmShortSmartBase: the floating short-term alert window. It is a pad
// window of the workspace, which lives above this module, so the class is a
// template over its base (a QWidget): the quotes add-in instantiates it over
// the pad's form, tests over a plain widget. A frameless tool window (no
// task-bar entry) with a dark caption strip of our own: the caption text and
// three buttons (close, settings, statistics/detail), hints on them, a
// strip that moves the window and a double click that does nothing. It goes
// and comes back with the application. While it lives it is the program's
// alert window that the tickers open and whose page they feed. Main thread
// only: the window keeps a platform::ThreadAffinity and checks it at its entry
// points.
//
// Include it only where the window is instantiated: it needs Qt's classes.

#include "core/ui/OutsideText.h"
#include "platform/thread/ThreadAffinity.h"
#include "quotes/widgets/shortsmart/ShortSmartRules.h"
#include "quotes/widgets/shortsmart/UGPShortSmart.h"
#include "widgets/framewin/FrameWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include <functional>
#include <string>

namespace quotes::widgets::shortsmart {

template <class Base>
class TfrmShortSmartBase : public Base, public IShortSmartPopup {
public:
    static constexpr int kHintMs = 3000;

    template <class... A>
    explicit TfrmShortSmartBase(A&&... args) : Base(std::forward<A>(args)...) {
        this->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        this->setWindowTitle(QString::fromUtf8(kWindowCaption));
        this->setMouseTracking(true);
        m_hintTimer.setSingleShot(true);
        m_hintTimer.setInterval(kHintMs);
        QObject::connect(&m_hintTimer, &QTimer::timeout, [this] { OnHintTimer(); });
        ShortSmartWindow() = this;
    }
    ~TfrmShortSmartBase() override {
        FThread.check();
        if (ShortSmartWindow() == this)
            ShortSmartWindow() = nullptr;
    }

    // IShortSmartPopup: the window in screen coordinates, its page frame.
    bool Showing() const override { return this->isVisible(); }
    gfx::Point Position() const override { return {this->x(), this->y()}; }
    int Height() const override { return this->height(); }
    void ShowAt(gfx::Point topLeft, bool topMost) override {
        FThread.check();
        this->move(topLeft.x, topLeft.y);
        SetTopMost(topMost);
        this->show();
        this->raise();
    }
    void Close() override {
        FThread.check();
        this->close();
    }
    ::widgets::TGraphicsFrame* PageFrame() const override {
        for (QWidget* child : this->template findChildren<QWidget*>())
            if (auto* window = dynamic_cast<::widgets::TFrameWindow*>(child))
                return &window->Frame();
        return nullptr;
    }

    // The frame command the buttons run ("HQCMD_SWITCHALERT" with "Alert" or
    // "Stat", "HQCMD_SHORTSMARTOPTION"); the window's page frame answers.
    std::function<void(const std::string& command, const std::string& arg)> FrameCommand;

    bool Flag() const { return FFlag; }
    bool FollowWindow() const { return m_follow.Follow(); }
    const TCaptionHint& Hint() const { return m_hint; }
    const QString& HintText() const { return m_hintText; }
    TBorders Borders() const { return {3, 23, 3, 3}; }

    int HitTest(QPoint p) const { return CaptionHitTest({p.x(), p.y()}, this->width(), Borders(), FFlag); }

    // Top-most or not, where it is.
    void SetTopMost(bool top) override {
        FThread.check();
        const bool shown = this->isVisible();
        this->setWindowFlag(Qt::WindowStaysOnTopHint, top);
        if (shown)
            this->show();
    }

    void SwitchToAlert() {
        FThread.check();
        FFlag = true;
        this->update();
        if (FrameCommand)
            FrameCommand("HQCMD_SWITCHALERT", "Alert");
    }
    void SwitchToStat() {
        FThread.check();
        FFlag = false;
        this->update();
        if (FrameCommand)
            FrameCommand("HQCMD_SWITCHALERT", "Stat");
    }
    void ShowOption() {
        FThread.check();
        if (FrameCommand)
            FrameCommand("HQCMD_SHORTSMARTOPTION", "");
    }

    // The application was minimised / restored (the main program's notices).
    void AppMinimized() {
        FThread.check();
        if (m_follow.OnAppMinimize(this->isVisible()))
            this->close();
    }
    void AppRestored() {
        FThread.check();
        if (m_follow.OnAppRestore())
            this->show();
    }

    // A non-client mouse move with its hit code (the strip's own moves come
    // here too).
    void NcMouseMove(int code) {
        const TCaptionHint::TAction a = m_hint.OnMouseMove(code);
        if (a.hide) {
            m_hintTimer.stop();
            m_hintText.clear();
            QToolTip::hideText();
        }
        if (a.show) {
            m_hintTimer.stop();
            m_hintText = QString::fromUtf8(a.text.c_str());
            QToolTip::showText(QCursor::pos() + QPoint(0, 16), core::ui::PlainToolTip(m_hintText), this);
            m_hintTimer.start();
        }
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        Base::paintEvent(e);
        QPainter p(this);
        const QColor bk(48, 48, 48), text(255, 255, 255);
        const TBorders b = Borders();
        const int w = this->width(), h = this->height();
        p.fillRect(0, 0, w, b.top, bk);
        p.fillRect(0, h - b.bottom, w, b.bottom, bk);
        p.fillRect(0, 0, b.left, h, bk);
        p.fillRect(w - b.right, 0, b.right, h, bk);
        p.setPen(text);
        p.drawText(QRect(5, 0, w - 64, b.top), Qt::AlignLeft | Qt::AlignVCenter, this->windowTitle());
        const gfx::Rect W{0, 0, w, b.top};
        const std::pair<gfx::Rect, const char*> buttons[] = {
            {GetCloseBtnRect(W), "×"}, {GetOptionBtnRect(W), "设"}, {GetStatBtnRect(W), FFlag ? "统" : "详"}};
        for (const auto& [r, glyph] : buttons) {
            const QRect q(r.left, r.top, r.width(), r.height());
            p.fillRect(q, bk);
            p.drawText(q, Qt::AlignCenter, QString::fromUtf8(glyph));
        }
    }

    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton)
            return Base::mousePressEvent(e);
        switch (HitTest(e->position().toPoint())) {
            case kHitCloseBtn:
                m_follow.OnCloseButton();
                this->close();
                return;
            case kHitOption:
                ShowOption();
                return;
            case kHitStat:
                SwitchToStat();
                return;
            case kHitDetail:
                SwitchToAlert();
                return;
            case kHitCaption:
                if (QWindow* win = this->windowHandle())
                    win->startSystemMove();
                return;
            default:
                Base::mousePressEvent(e);
        }
    }

    void mouseDoubleClickEvent(QMouseEvent* e) override {
        // The strip neither maximises nor restores.
        if (HitTest(e->position().toPoint()) != kHitNone)
            return;
        Base::mouseDoubleClickEvent(e);
    }

    void mouseMoveEvent(QMouseEvent* e) override {
        const int code = HitTest(e->position().toPoint());
        NcMouseMove(code);
        Base::mouseMoveEvent(e);
    }

    void leaveEvent(QEvent* e) override {
        NcMouseMove(kHitNone);
        Base::leaveEvent(e);
    }

    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape) {
            this->close();
            return;
        }
        Base::keyPressEvent(e);
    }

private:
    void OnHintTimer() {
        m_hint.OnTimer();
        m_hintText.clear();
        QToolTip::hideText();
    }

    bool FFlag = true;
    TCaptionHint m_hint;
    TFollowWindow m_follow;
    QTimer m_hintTimer;
    QString m_hintText;
    platform::ThreadAffinity FThread;
};

}  // namespace quotes::widgets::shortsmart
