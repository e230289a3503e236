/*
 * Builds and runs a frameless log-in window that the core reaches through a small handle object.
 * Answers arrive as posted messages: the mail answer picks the log-in page or the activation page,
 * and the log-in answer either fires the success event or puts the error on the page. The other
 * way, the button, Enter in the password box and closing the window all go out through one log
 * event, whose first argument tells a cancel from an attempt. Account, name and log text are plain
 * members that reach the labels only when a page is shown, so they must be set before the message
 * that shows it. The web pages share one browser, created on first use and deleted before the
 * window.
 */
#include "im/ui/uLumoLogInForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "im/addin/uLumoCenter.h"
#include "im/common/IMGlobals.h"
#include "im/ui/uCommonWebBrowser.h"
#include "im/ui/ufrmEventBrowserFrame.h"
#include "platform/http/Http.h"

namespace im::ui {

namespace {

// The lowest byte is red and the third is blue, the reverse of Qt's own 0xRRGGBB order, so such a
// number can't go to QColor directly. 15987183 is 0xF3F1EF and gives red 239, green 241, blue 243.
QColor Bgr(unsigned AColor) { return QColor(AColor & 0xFF, (AColor >> 8) & 0xFF, (AColor >> 16) & 0xFF); }

// Sized in pixels, not points, because the texts sit in rectangles with fixed pixel sizes and
// would outgrow them if the font followed the screen's DPI.
QFont UiFont(int APixels, bool ABold = false) {
    QFont f(QString::fromStdString(IMFontName()));
    f.setPixelSize(APixels);
    f.setBold(ABold);
    return f;
}

// The log-in page: its pictures are drawn here (the band above, the panel
// behind the fields, the service's name).
class TLogInPage : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The coordinates belong to the page, not the window, and pair with the setGeometry calls in
    // the window's constructor: the account caption ends at x 313 and its box starts at 317.
    // Moving a box means moving its caption here too. The two gradients meet at y 401 in the same
    // colour, which is also where the panel ends (227 + 174).
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QLinearGradient up(0, 0, 0, 401);
        up.setColorAt(0, QColor(0x2a, 0x5c, 0x9a));
        up.setColorAt(1, QColor(0x9c, 0xc3, 0xe6));
        p.fillRect(QRect(0, 0, width(), 401), up);
        QLinearGradient down(0, 401, 0, height());
        down.setColorAt(0, QColor(0x9c, 0xc3, 0xe6));
        down.setColorAt(1, Qt::white);
        p.fillRect(QRect(0, 401, width(), height() - 401), down);
        p.setPen(Qt::white);
        p.setFont(UiFont(48, true));
        p.drawText(QRect(325, 40, 150, 82), Qt::AlignCenter, "iZelm");
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(0x12, 0x3a, 0x6b, 200));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRect(200, 227, 398, 174), 8, 8);
        p.setPen(Qt::white);
        p.setFont(UiFont(12));
        p.drawText(QRect(243, 277, 70, 15), Qt::AlignLeft | Qt::AlignVCenter, "邮箱账号");
        p.drawText(QRect(272, 316, 40, 14), Qt::AlignLeft | Qt::AlignVCenter, "密码");
    }
};

// The parent owns the button. Without a focus policy, a click on the bar leaves the keyboard focus
// in the box where the user was typing.
QPushButton* BarButton(QWidget* AParent, const char* AName, const char* AText, int AWidth) {
    auto* b = new QPushButton(QString::fromUtf8(AText), AParent);
    b->setObjectName(AName);
    b->setFixedSize(AWidth, 17);
    b->setFlat(true);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// What the core holds: the window goes with deleteLater.
class TLumoLogInFormHandle final : public ILumoLogInForm {
public:
    // The window has no parent, so no other widget deletes it; this handle does.
    TLumoLogInFormHandle() : FForm(new TLumoLogInForm) {}
    ~TLumoLogInFormHandle() override {
        if (FForm) {
            // Both events are emptied before the window is hidden and deleted, so nothing that
            // happens on the way down can call back into the owner that is letting go.
            FForm->SetLogEvent({});
            FForm->SetSuccessEvent({});
            FForm->hide();
            // At once: its owner frees it outside the window's own handlers
            // (the log-on defers that free), and at the add-in's end the
            // browser it holds must go before the browser's library does.
            delete FForm.data();
        }
    }
    void SetLogEvent(TLogEvent AEvent) override {
        if (FForm)
            FForm->SetLogEvent(std::move(AEvent));
    }
    void SetSuccessEvent(std::function<void()> AEvent) override {
        if (FForm)
            FForm->SetSuccessEvent(std::move(AEvent));
    }
    // Only stored; the account box takes it when ShowLogInPage next runs.
    void SetEmail(const std::string& AEmail) override {
        if (FForm)
            FForm->SetEmail(AEmail);
    }
    void SetLogName(const std::string& AName) override {
        if (FForm)
            FForm->SetLogName(AName);
    }
    void SetLogText(const std::string& AText) override {
        if (FForm)
            FForm->SetLogText(AText);
    }
    void SetIsSuccess(bool AValue) override {
        if (FForm)
            FForm->SetIsSuccess(AValue);
    }
    void PostMessage(std::uint32_t AMessage, std::int64_t AWParam) override {
        if (FForm)
            FForm->PostFormMessage(AMessage, AWParam);
    }
    void SetUserAsked(bool AValue) override {
        if (FForm)
            FForm->SetUserAsked(AValue);
    }
    // False as well when the window no longer exists.
    bool IsVisible() override { return FForm && FForm->isVisible(); }
    void ShowFront() override {
        if (FForm)
            FForm->ShowFront();
    }

private:
    // Turns null by itself if the window is destroyed elsewhere, which is why each method tests it
    // before the call.
    QPointer<TLumoLogInForm> FForm;
};

}  // namespace

// Codes without a case of their own, 0 included, get the general text about account and password.
// The mail answer's 707 doesn't come through here; WMMailAnswer has its own wording for it.
std::string LumoLogInErrorText(std::uint16_t ACode) {
    switch (ACode) {
        case 622:
            return "登录失败——原因：帐户无相应权限";
        case 707:
            return "登录失败——原因：不存在此帐户";
        case 713:
            return "登录失败——原因：更新数据库失败";
        case 715:
            return "登录失败——原因：激活失败";
        case 716:
            return "登录失败——原因；解绑失败";
        case 717:
            return "登录失败——原因；绑定失败";
        case 718:
            return "登录失败——原因；帐户未激活";
        default:
            return "登录不成功，请检查账号和密码是否匹配";
    }
}

std::string LumoWelcomeText(const std::string& AName) { return "尊敬的用户 " + AName + "，欢迎使用iZelm"; }

// With no system frame, the bar built here has to supply minimising, closing and dragging. The
// fixed size matters, since the log-in page's boxes are placed by absolute coordinates, not by a
// layout.
TLumoLogInForm::TLumoLogInForm(QWidget* AParent) : QWidget(AParent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName("TLumoLogInForm");
    setWindowTitle("iZelm登录");
    resize(800, 600);
    setFont(UiFont(11));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    FpnlBase = new QWidget(this);
    FpnlBase->setObjectName("pnlBase");
    FpnlBase->setFixedHeight(16);
    // The bar has no class of its own, so its mouse events are watched in eventFilter to drag the
    // window.
    FpnlBase->installEventFilter(this);
    auto* bar = new QHBoxLayout(FpnlBase);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(0);
    bar->addStretch(1);
    FbtnRestoreMin = BarButton(FpnlBase, "btnRestoreMin", "_", 26);
    FbtnClose = BarButton(FpnlBase, "btnClose", "×", 38);
    bar->addWidget(FbtnRestoreMin);
    bar->addWidget(FbtnClose);
    connect(FbtnRestoreMin, &QPushButton::clicked, this, [this] { showMinimized(); });
    connect(FbtnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
    layout->addWidget(FpnlBase);

    FpcMain = new QStackedWidget(this);
    FpcMain->setObjectName("pcMain");
    layout->addWidget(FpcMain, 1);
    FtsLogin = new TLogInPage(FpcMain);
    FtsLogin->setObjectName("tsLogin");
    FtsReg = new QWidget(FpcMain);
    FtsReg->setObjectName("tsReg");
    // A plain child widget draws no background, so without this the page would show what lies
    // behind it until the browser covers it.
    FtsReg->setAutoFillBackground(true);
    FpcMain->addWidget(FtsLogin);
    FpcMain->addWidget(FtsReg);

    FlblUserName = new QLabel(FtsLogin);
    FlblUserName->setObjectName("lblUserName");
    // The welcome line contains a name passed in from outside. As plain text, markup in it is
    // shown as typed and not rendered.
    FlblUserName->setTextFormat(Qt::PlainText);
    FlblUserName->setGeometry(272, 200, 249, 21);
    FlblUserName->setFont(UiFont(15, true));
    FlblUserName->setStyleSheet("color: white;");
    FlblNoactive = new QLabel(FtsLogin);
    FlblNoactive->setObjectName("lblNoactive");
    FlblNoactive->setTextFormat(Qt::PlainText);
    FlblNoactive->setGeometry(518, 279, 80, 15);
    FlblNoactive->setStyleSheet("color: white;");
    FlblLogText = new QLabel(FtsLogin);
    FlblLogText->setObjectName("lblLogText");
    FlblLogText->setTextFormat(Qt::PlainText);
    FlblLogText->setGeometry(243, 385, 320, 15);
    FlblLogText->setStyleSheet("color: white;");
    FedtAccount = new QLineEdit(FtsLogin);
    FedtAccount->setObjectName("edtAccount");
    FedtAccount->setGeometry(317, 274, 193, 22);
    FedtAccount->setFont(UiFont(13));
    FedtPassword = new QLineEdit(FtsLogin);
    FedtPassword->setObjectName("edtPassword");
    FedtPassword->setGeometry(317, 313, 121, 22);
    FedtPassword->setEchoMode(QLineEdit::Password);
    FedtPassword->setFont(UiFont(13));
    // Lets eventFilter turn Enter in this box into a log-in. The account box has no such filter.
    FedtPassword->installEventFilter(this);
    Fimgbtnlogin = new QPushButton("登录", FtsLogin);
    Fimgbtnlogin->setObjectName("imgbtnlogin");
    Fimgbtnlogin->setGeometry(358, 356, 79, 25);
    connect(Fimgbtnlogin, &QPushButton::clicked, this, [this] { LogIn(); });
    FshpRemember = new QLabel("忘记密码", FtsLogin);
    FshpRemember->setObjectName("shpRemember");
    FshpRemember->setGeometry(443, 312, 66, 24);
    FshpRemember->setCursor(Qt::PointingHandCursor);
    FshpRemember->setStyleSheet("color: white; text-decoration: underline;");
    // A label has no clicked signal, so its presses are picked up in eventFilter.
    FshpRemember->installEventFilter(this);

    // Empty for now, but it has to exist: RegPage adds the browser through FtsReg->layout().
    auto* regLayout = new QVBoxLayout(FtsReg);
    regLayout->setContentsMargins(0, 0, 0, 0);

    // Centres on the area left free by task bars. With 1920 x 1040 available from (0, 0), the
    // centres are (959, 519) and (399, 299), so the window goes to (560, 220).
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TLumoLogInForm::~TLumoLogInForm() {
    // The page's events reach this window: its browser goes first.
    delete FRegBrowser;
    FRegBrowser = nullptr;
}

void TLumoLogInForm::PostFormMessage(std::uint32_t AMessage, std::int64_t AWParam) {
    // Queued even when the caller is on the window's own thread, so the caller's code returns
    // before a handler runs. With this window as the context, Qt drops calls still waiting when it
    // is destroyed. Other message numbers are ignored.
    QMetaObject::invokeMethod(
        this,
        [this, AMessage, AWParam] {
            if (AMessage == WM_IM_MAIL_ANSWER)
                WMMailAnswer(AWParam);
            else if (AMessage == WM_IM_LOGIN_ANSWER)
                WMLoginAnswer(AWParam);
        },
        Qt::QueuedConnection);
}

// Picks the first page to show. 0 and 707 lead to the log-in page, 707 with an error line, and 718
// leads to activation.
void TLumoLogInForm::WMMailAnswer(std::int64_t ACode) {
    FThread.check();
    switch (ACode) {
        case 0:
            ShowLogInPage();
            break;
        case 707:
            // Set before ShowLogInPage, which copies FLogText into the label.
            FLogText = "帐户不存在，请联系客户经理";
            ShowLogInPage();
            break;
        case 718:
            FlblNoactive->setText("(邮箱未激活)");
            ShowActivationPage();
            break;
        default:
            // For any other code the name and address are dropped, so the page comes up with an
            // empty account box and a welcome line without a name.
            FLogName.clear();
            FEmail.clear();
            ShowLogInPage();
            break;
    }
}

// FIsSuccess has to be set before this message is handled, as the flag and not the parameter
// decides for success. On failure the low 16 bits are the code: 66243 is 65536 + 707 and reads as
// 707.
void TLumoLogInForm::WMLoginAnswer(std::int64_t AWParam) {
    FThread.check();
    if (FIsSuccess && FSuccessEvent) {
        // The handler may free this window (later): nothing runs after it.
        auto event = FSuccessEvent;
        event();
        return;
    }
    FLogText = LumoLogInErrorText(static_cast<std::uint16_t>(AWParam & 0xFFFF));
    // Undoes the lock set by LogIn, so the user can try again.
    SetLoginEnabled(true);
    FlblLogText->setText(QString::fromStdString(FLogText));
    TIMFormManager::Instance().ShowMessage(FLogText);
    FedtPassword->setFocus();
}

void TLumoLogInForm::ShowLogInPage() {
    FpcMain->setCurrentWidget(FtsLogin);
    // Overwrites what was typed in the account box with the stored address.
    FedtAccount->setText(QString::fromStdString(FEmail));
    FlblUserName->setText(QString::fromStdString(LumoWelcomeText(FLogName)));
    FlblLogText->setText(QString::fromStdString(FLogText));
    ShowUp();
    if (FedtPassword->isEnabled())
        FedtPassword->setFocus();
}

void TLumoLogInForm::ShowUp() {
    FThread.check();
    // It comes up over the terminal. Asked for, it takes the keys at once
    // (the password typed next must not land in the terminal's smart input);
    // come up by itself, keys the user is typing into another window of the
    // program stay there, and the password box has the focus once the user
    // comes to it.
    QWidget* active = QApplication::activeWindow();
    // True only when the log-on started by itself and another window of this program is active.
    // With no active window of the program at all, it is false and the window is activated.
    const bool elsewhere = !FUserAsked && active && active != this;
    setAttribute(Qt::WA_ShowWithoutActivating, elsewhere);
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    // Reset at once, as the attribute would otherwise also hold for later shows, including those
    // the user asks for.
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    if (!elsewhere)
        activateWindow();
}

void TLumoLogInForm::ShowFront() {
    FThread.check();
    // Stays set, so a later ShowUp from an answer also activates the window.
    FUserAsked = true;
    ShowUp();
    // focusWidget() is the child that had the focus last; if there is one, such as the account
    // box, it keeps it.
    if (FpcMain->currentWidget() == FtsLogin && FedtPassword->isEnabled() && !focusWidget())
        FedtPassword->setFocus();
}

// The page's browser, made on the first page that needs it: the log-in
// page alone never starts the browser engine.
TCommonWebBrowser& TLumoLogInForm::RegPage() {
    if (FRegBrowser)
        return *FRegBrowser;
    // The web page widget becomes the parent, and FRegBrowser keeps the same browser for both the
    // activation and the forgotten-password page.
    FRegBrowser = new TCommonWebBrowser(FtsReg);
    FtsReg->layout()->addWidget(FRegBrowser);
    FRegBrowser->SetOnRequestHeaders(&LumoRequestHeaders);
    FRegBrowser->SetOnBeforeNavigate2([this](PagrBrowser* AFrame, const TLumoNavigation& ANavigation, bool& ACancel) {
        LumoBeforeNavigate(*FRegBrowser, nullptr, AFrame, ANavigation, ACancel);
    });
    FRegBrowser->SetOnWindowClosing([this](bool& ACancel) {
        // The page's script may ask to close its window. That is refused here and becomes a cancel
        // of the log-on.
        ACancel = true;
        // From the event loop: the page's event returns first.
        QMetaObject::invokeMethod(
            this, [this] { FireCancel(); }, Qt::QueuedConnection);
    });
    return *FRegBrowser;
}

void TLumoLogInForm::ShowActivationPage() {
    FpcMain->setCurrentWidget(FtsReg);
    RegPage().Navigate(MakeLumoUrl(kLumoActivationPage));
    ShowUp();
}

// Reached from the button and from Enter. The button's enabled state doubles as the "request
// running" flag, so Enter is blocked too while an answer is awaited.
void TLumoLogInForm::LogIn() {
    FThread.check();
    if (!FLogEvent || !Fimgbtnlogin->isEnabled())
        return;
    // Until the answer (2070) comes, no second request.
    SetLoginEnabled(false);
    auto event = FLogEvent;
    // The password comes before the account. Both are strings, so swapped arguments would still
    // compile.
    event(false, FedtPassword->text().toStdString(), FedtAccount->text().toStdString());
}

void TLumoLogInForm::ForgetPassword() {
    FpcMain->setCurrentWidget(FtsReg);
    // The account is a value of the query: it cannot add or split parameters.
    RegPage().Navigate(MakeLumoUrl(std::string(kLumoForgetPassPage) +
                                   platform::http::percentEncode(FedtAccount->text().toStdString())));
}

void TLumoLogInForm::btnCloseClick() { close(); }

void TLumoLogInForm::closeEvent(QCloseEvent* AEvent) {
    // The window manager's close (Alt+F4) as the own button's: the log-on
    // ends, so the command starts a new one (a hidden window would leave
    // the log-on waiting for good, and the command only showing it).
    QWidget::closeEvent(AEvent);
    // A refused close leaves the window open and must not end the log-on.
    if (AEvent->isAccepted())
        FireCancel();
}

// A cancel is the log event with true and two empty strings. Without a handler, as after the
// handle has cleared it, nothing happens.
void TLumoLogInForm::FireCancel() {
    if (!FLogEvent)
        return;
    auto event = FLogEvent;
    event(true, std::string(), std::string());
}

// The forgotten-password label is locked along with the button, so the user can't leave the page
// while a log-in is running.
void TLumoLogInForm::SetLoginEnabled(bool AValue) {
    Fimgbtnlogin->setEnabled(AValue);
    FshpRemember->setEnabled(AValue);
}

// Returning true consumes the event; other events go on to their widget.
bool TLumoLogInForm::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AWatched == FedtPassword && AEvent->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(AEvent)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            LogIn();
            return true;
        }
    } else if (AWatched == FshpRemember && AEvent->type() == QEvent::MouseButtonPress) {
        // The enabled state is tested here because the filter sees the press before the label
        // does. Presses with other buttons are swallowed as well.
        if (static_cast<QMouseEvent*>(AEvent)->button() == Qt::LeftButton && FshpRemember->isEnabled())
            ForgetPassword();
        return true;
    } else if (AWatched == FpnlBase) {
        if (AEvent->type() == QEvent::MouseButtonPress) {
            auto* e = static_cast<QMouseEvent*>(AEvent);
            if (e->button() == Qt::LeftButton && !isMaximized()) {
                FDragging = true;
                // Remembers where in the window it was gripped. Window at (100, 50) and press at
                // (300, 58) give (200, 8); with the cursor at (340, 78) the window moves to (140,
                // 70).
                FDragFrom = e->globalPosition().toPoint() - frameGeometry().topLeft();
            }
        } else if (AEvent->type() == QEvent::MouseMove && FDragging) {
            move(static_cast<QMouseEvent*>(AEvent)->globalPosition().toPoint() - FDragFrom);
        } else if (AEvent->type() == QEvent::MouseButtonRelease) {
            FDragging = false;
        }
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

void TLumoLogInForm::paintEvent(QPaintEvent* AEvent) {
    QWidget::paintEvent(AEvent);
    QPainter p(this);
    // The top bar: 15987183 down to 12826547.
    QLinearGradient g(0, 0, 0, 16);
    g.setColorAt(0, Bgr(15987183));
    g.setColorAt(1, Bgr(12826547));
    // 16 is the fixed height of FpnlBase, which draws no background, so this gradient shows
    // through it. The two numbers must change together.
    p.fillRect(QRect(0, 0, width(), 16), g);
}

std::unique_ptr<ILumoLogInForm> CreateLumoLogInForm() { return std::make_unique<TLumoLogInFormHandle>(); }

// Hands over only the function; no window is made until it is called.
void RegisterLumoLogInForm() { TIMFormManager::Instance().SetLogInFormFactory(&CreateLumoLogInForm); }

}  // namespace im::ui
