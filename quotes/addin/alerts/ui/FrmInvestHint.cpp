/*
 * Fills, shows and times the alert pop-up. An alert enters through the callback set in
 * ConnectInvestHint, which stores the message, then the code, then shows the window; SetZelmCode
 * renders the stored message, so SetMsg has to come first. Showing the window starts tmrClose, and
 * the close button, the links and the timer all end in close(), which hides the window for the
 * next alert. Signals run through Guard, which hands exceptions to the context. The place on
 * screen and the sound switch are both kept in the position configuration under kPositionName.
 */
#include "quotes/addin/alerts/ui/FrmInvestHint.h"

#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>
#include <vector>

#include "core/contracts/ICache.h"
#include "core/contracts/ICommand.h"
#include "core/contracts/IContext.h"
#include "core/infofiles/uZrPositionUtils.h"
#include "core/log/AppLogs.h"
#include "core/quote/UHQGlobalCommandIntf.h"
#include "core/ui/OutsideText.h"
#include "platform/paths/Paths.h"
#include "platform/sound/Sound.h"
#include "quotes/addin/alerts/uZrInvestAssist.h"

namespace quotes::addin::alerts {
namespace {

// The size is passed along so that a zero byte inside the text does not cut it short.
QString InvestHintU(const std::string& AText) {
    return QString::fromUtf8(AText.data(), static_cast<qsizetype>(AText.size()));
}

// The target is a dummy: it makes the label emit linkActivated, and the handlers ignore its value.
// AText goes in unescaped, so it has to be valid rich text.
QString Link(const char* AText) { return QStringLiteral("<a href=\"#\">%1</a>").arg(QString::fromUtf8(AText)); }

// Accepts LF and CR LF. Blank lines inside the text are kept, so positions still count, while a
// final line break adds no extra entry: "a\r\n\r\nb\r\n" gives "a", "" and "b".
std::vector<std::string> SplitLines(const std::string& AText) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < AText.size()) {
        std::size_t end = AText.find('\n', start);
        if (end == std::string::npos)
            end = AText.size();
        std::string line = AText.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        // For a last line without a break, end is the size, so start goes past it and the loop
        // ends.
        start = end + 1;
    }
    return lines;
}

// The quotes command of the quotes page, when the quotes module is there.
ZrPtr<IHQGlobalCommand> GlobalCommand(IZrContext* AContext) {
    if (!AContext)
        return nullptr;
    ZrPtr<IZrCache> cache = AContext->GetCache();
    return zrCacheGet<IHQGlobalCommand>(cache.get(), core::kHQGlobalCommandKey);
}

}  // namespace

// The child widgets and the timer belong to the window through Qt's parent links, so nothing is
// deleted by hand.
TfrmInvestHint::TfrmInvestHint(IZrContext* AContext, QWidget* AParent)
    : QWidget(AParent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), FContext(AContext) {
    setWindowTitle(QString::fromUtf8("到价提示！"));
    setObjectName("frmInvestHint");
    // The pop-up must not take the keyboard focus from the window the user is typing in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The selector is the object name set above; it keeps the border off the child widgets, and
    // renaming the object would lose the style.
    setStyleSheet("#frmInvestHint { background: #fffbe6; border: 1px solid #8a6d3b; }");

    pnlCaption = new QFrame(this);
    pnlCaption->setStyleSheet("background: #8a6d3b; color: white;");
    lblCaption = new QLabel(QString::fromUtf8(" 到价提示"), pnlCaption);
    lblTime = new QLabel(pnlCaption);
    btnClose = new QToolButton(pnlCaption);
    btnClose->setText(QString::fromUtf8("×"));
    btnClose->setAutoRaise(true);
    auto* caption = new QHBoxLayout(pnlCaption);
    caption->setContentsMargins(4, 2, 2, 2);
    caption->addWidget(lblCaption);
    caption->addStretch(1);
    caption->addWidget(lblTime);
    caption->addWidget(btnClose);
    // Without a frame there is no title bar to drag, so eventFilter turns mouse events on the
    // caption into moves.
    pnlCaption->installEventFilter(this);

    lblStock = new QLabel(this);
    lblStock->setTextFormat(Qt::RichText);
    lblPrice = new QLabel(this);
    lblCondition = new QLabel(this);
    lblCondition->setWordWrap(true);
    lblSetup =
        new QLabel(QString::fromUtf8("进入到价提示设置界面") + Link(" 这里 ") + QString::fromUtf8(" 单击"), this);
    lblSetup->setTextFormat(Qt::RichText);

    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(1, 1, 1, 4);
    body->setSpacing(4);
    body->addWidget(pnlCaption);
    for (QLabel* l : {lblStock, lblPrice, lblCondition, lblSetup}) {
        l->setContentsMargins(8, 0, 8, 0);
        body->addWidget(l);
    }
    body->addStretch(1);

    tmrClose = new QTimer(this);
    // The timer is not started here; showEvent and ShowHint do that.
    tmrClose->setInterval(kCloseIntervalMs);

    connect(btnClose, &QToolButton::clicked, this, [this] { Guard([this] { btnCloseClick(); }); });
    connect(lblStock, &QLabel::linkActivated, this, [this] { Guard([this] { lblStockClick(); }); });
    connect(lblSetup, &QLabel::linkActivated, this, [this] { Guard([this] { lblSetupClick(); }); });
    connect(tmrClose, &QTimer::timeout, this, [this] { Guard([this] { tmrCloseTimer(); }); });

    resize(260, 150);
    std::int32_t left = 0, top = 0, width = 0, height = 0;
    bool placed = false;
    try {
        // A stored size of zero or less counts as no position, and an exception while loading is
        // logged; both lead to the default corner.
        placed =
            core::TZrPositionConfig::LoadPosition(kPositionName, left, top, width, height) && width > 0 && height > 0;
    } catch (const std::exception& e) {
        AppLog::Caught("InvestHint: the window's position", e);
    }
    if (placed) {
        setGeometry(left, top, width, height);
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // First show: the lower right corner of the work area.
        const QRect area = screen->availableGeometry();
        // The qualifier is needed because the locals width and height hide the methods. On a work
        // area of 1920 by 1040 at the origin, right() is 1919 and bottom() 1039, so a 260 by 150
        // window goes to (1651, 881).
        move(area.right() - this->width() - 8, area.bottom() - this->height() - 8);
    }
}

TfrmInvestHint::~TfrmInvestHint() = default;

// Keeps a handler's exception from passing through Qt's signal delivery. The thread check stands
// outside the try, and without a context the exception is dropped.
template <class F>
void TfrmInvestHint::Guard(F&& AHandler) {
    FThread.check();
    try {
        AHandler();
    } catch (const std::exception& e) {
        if (FContext)
            FContext->DoException(this, e);
    }
}

void TfrmInvestHint::SetZelmCode(const std::string& Value) {
    FThread.check();
    FZelmCode = Value;
    // Both texts fall back to the raw code when the cache has no such security.
    std::string name = Value, stockCode = Value;
    if (FContext)
        if (ZrPtr<IZrCache> cache = FContext->GetCache())
            if (ZrPtr<IZrSecurity> security = cache->GetSecurity(Value)) {
                name = security->GetStockName();
                stockCode = security->GetStockCode();
            }
    // The label is rich text, so markup characters in a name are escaped. Both values go in with
    // one arg call, so a "%2" inside the name is not taken for a placeholder.
    lblStock->setText(QStringLiteral("<a href=\"#\">%1 ( %2 ) </a>")
                          .arg(InvestHintU(name).toHtmlEscaped(), InvestHintU(stockCode).toHtmlEscaped()));
    const std::vector<std::string> lines = SplitLines(FMsg);
    // Time, price and at least one more line are needed; a shorter message leaves these three
    // labels as they were.
    if (lines.size() > 2) {
        core::ui::SetOutsideText(lblTime, InvestHintU(lines[0]));
        core::ui::SetOutsideText(lblPrice, InvestHintU(lines[1]));
        QPalette p = lblPrice->palette();
        // A minus anywhere in the price line means a fall: "9.650  -3.50%" is green, while "10.500
        // 3.50%" and an unchanged price are red.
        p.setColor(QPalette::WindowText, lines[1].find('-') == std::string::npos ? QColor(Qt::red) : QColor(0, 128, 0));
        lblPrice->setPalette(p);
        QStringList rest;
        for (std::size_t i = 2; i < lines.size(); ++i)
            if (!lines[i].empty())
                rest << InvestHintU(lines[i]);
        core::ui::SetOutsideText(lblCondition, rest.join('\n'));
    }
}

void TfrmInvestHint::ShowHint() {
    FThread.check();
    // A new alert on a pop-up still showing gets its full minute too.
    if (isVisible())
        tmrClose->start();
    // On a window already visible show() sends no show event, so the sound is not played a second
    // time.
    show();
    raise();
}

void TfrmInvestHint::showEvent(QShowEvent* AEvent) {
    QWidget::showEvent(AEvent);
    tmrClose->start();
    // Qt calls this directly, not through Guard, so the exception has to be caught here.
    try {
        std::string sound;
        if (core::TZrPositionConfig::LoadPositionForName(kPositionName, "Sound", sound) && sound == "1")
            if (const auto wav = platform::paths::findEtcFile("sound/sound.wav"))
                platform::sound::playAsync(*wav);
    } catch (const std::exception&) {
        // An unreadable position file keeps the pop-up silent.
    }
}

bool TfrmInvestHint::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AWatched == pnlCaption) {
        switch (AEvent->type()) {
            case QEvent::MouseButtonPress: {
                auto* e = static_cast<QMouseEvent*>(AEvent);
                if (e->button() == Qt::LeftButton) {
                    FDragging = true;
                    // The offset from the window's corner to the pointer stays fixed during the
                    // drag. With the window at (20, 30) and a press at (26, 36) it is (6, 6), so a
                    // pointer at (46, 56) puts the window at (40, 50).
                    FDragOffset = e->globalPosition().toPoint() - frameGeometry().topLeft();
                    return true;
                }
                break;
            }
            case QEvent::MouseMove:
                if (FDragging) {
                    move(static_cast<QMouseEvent*>(AEvent)->globalPosition().toPoint() - FDragOffset);
                    return true;
                }
                break;
            case QEvent::MouseButtonRelease:
                FDragging = false;
                break;
            default:
                break;
        }
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

// This is the one way of closing that stores the place; after the timer or a link a dragged
// position is not written.
void TfrmInvestHint::btnCloseClick() {
    FThread.check();
    const QRect g = geometry();
    core::TZrPositionConfig::SavePosition(kPositionName, g.left(), g.top(), g.width(), g.height());
    close();
}

void TfrmInvestHint::lblStockClick() {
    FThread.check();
    close();
    if (ZrPtr<IHQGlobalCommand> command = GlobalCommand(FContext)) {
        // The quotes page is created before the command that is addressed to it.
        command->CreateHQForm();
        command->DoHQCommand("HQCMD_TECHANALYZE", {ZrVariant(FZelmCode), ZrVariant(std::string("Minute"))});
    }
}

void TfrmInvestHint::lblSetupClick() {
    FThread.check();
    // Closed first, because command 203 runs a modal dialog and the pop-up would stay on top of
    // it.
    close();
    if (FContext)
        if (ZrPtr<IZrCommand> commands = FContext->GetCommands())
            commands->DoCommand(203u, nullptr);
}

void TfrmInvestHint::tmrCloseTimer() {
    FThread.check();
    // The timer repeats, so it is stopped here or it would fire again on the hidden window.
    tmrClose->stop();
    close();
}

void ConnectInvestHint(TZrInvestAssistManager& AManager, TfrmInvestHint* AForm) {
    // The callback may outlive the pop-up; the QPointer turns null when the window is deleted, and
    // the alert is then dropped.
    QPointer<TfrmInvestHint> form(AForm);
    AManager.SetOnHint([form](const std::string& ACode, const std::string& AMsg) {
        if (!form)
            return;
        form->SetMsg(AMsg);
        form->SetZelmCode(ACode);
        form->ShowHint();
    });
}

}  // namespace quotes::addin::alerts
