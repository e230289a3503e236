#include "im/ui/ufrmIMBaseForm.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegion>
#include <QResizeEvent>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include "platform/gfx/Geometry.h"

#include <atomic>

namespace im::ui {

namespace {
std::atomic<int> GFormIds{0};
}

TIMBaseForm::TIMBaseForm(QWidget* AParent) : QDialog(AParent, Qt::FramelessWindowHint | Qt::Window) {
    FFormId = ++GFormIds;
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(1, 1, 1, 1);
    outer->setSpacing(0);
    setStyleSheet("TIMBaseForm { background: #DCDFE4; border: 1px solid #8A96A8; }");
    FTitle = new QWidget(this);
    FTitle->setObjectName("pnlTitle");
    FTitle->setFixedHeight(26);
    FTitle->setAutoFillBackground(true);
    FTitle->setStyleSheet(
        "#pnlTitle { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #C6E7F6, "
        "stop:1 #8FB8D8); }");
    auto* bar = new QHBoxLayout(FTitle);
    bar->setContentsMargins(8, 0, 4, 0);
    FCaption = new QLabel(FTitle);
    FCaption->setObjectName("lblFormCaption");
    FCaption->setTextFormat(Qt::PlainText);
    FClose = new QToolButton(FTitle);
    FClose->setObjectName("btnClose");
    FClose->setText("×");
    FClose->setAutoRaise(true);
    FClose->setToolTip("关闭");
    bar->addWidget(FCaption, 1);
    bar->addWidget(FClose);
    QObject::connect(FClose, &QToolButton::clicked, this, [this] { btnCloseClick(); });
    FTitle->installEventFilter(this);
    FCaption->installEventFilter(this);
    outer->addWidget(FTitle);
    FMain = new QWidget(this);
    FMain->setObjectName("pnlMain");
    outer->addWidget(FMain, 1);
}

TIMBaseForm::~TIMBaseForm() = default;

void TIMBaseForm::FinishCreate() {
    InitUI();
    ApplyPrincipals();
}

void TIMBaseForm::SetTitle(const std::string& AText) {
    FThread.check();
    FCaption->setText(QString::fromStdString(AText));
    setWindowTitle(QString::fromStdString(AText));
}

std::string TIMBaseForm::Title() const { return FCaption->text().toStdString(); }

void TIMBaseForm::btnCloseClick() {
    FThread.check();
    if (isModal())
        reject();
    else
        hide();
}

void TIMBaseForm::ShowNormal() {
    FThread.check();
    showNormal();
    raise();
    activateWindow();
}

void TIMBaseForm::ActivateForm() {
    raise();
    activateWindow();
}

void TIMBaseForm::PostActivate() {
    QTimer::singleShot(0, this, [this] { ActivateForm(); });
}

void TIMBaseForm::resizeEvent(QResizeEvent* AEvent) {
    QDialog::resizeEvent(AEvent);
    if (!(RunStyle() & rslRoundCorner))
        return;
    QRegion mask;
    const gfx::Region round = gfx::Region::roundRect({0, 0, width(), height()}, 5, 5);
    for (const gfx::Rect& r : round.rects())
        mask += QRect(r.left, r.top, r.width(), r.height());
    setMask(mask);
}

bool TIMBaseForm::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if ((AWatched == FTitle || AWatched == FCaption) && AEvent->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(AEvent)->button() == Qt::LeftButton && !isMaximized() && windowHandle()) {
        windowHandle()->startSystemMove();
        return true;
    }
    return QDialog::eventFilter(AWatched, AEvent);
}

TIMDialogBaseForm::TIMDialogBaseForm(QWidget* AParent) : TIMBaseForm(AParent) {
    auto* layout = new QVBoxLayout(pnlMain());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FMiddle = new QWidget(pnlMain());
    FMiddle->setObjectName("pnlMiddle");
    FMiddle->setStyleSheet("#pnlMiddle { background: white; }");
    FMiddle->setAutoFillBackground(true);
    layout->addWidget(FMiddle, 1);
    FBottom = new QWidget(pnlMain());
    FBottom->setObjectName("pnlBottom");
    FBottom->setFixedHeight(35);
    FBottom->setStyleSheet(
        "#pnlBottom { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #DFDFDF, "
        "stop:1 #BFBFBF); }");
    auto* bar = new QHBoxLayout(FBottom);
    bar->setContentsMargins(5, 5, 5, 5);
    bar->addStretch(1);
    FOK = new QPushButton("确定", FBottom);
    FOK->setObjectName("btnOK");
    FOK->setDefault(true);
    FCancel = new QPushButton("取消", FBottom);
    FCancel->setObjectName("btnCancel");
    bar->addWidget(FOK);
    bar->addWidget(FCancel);
    layout->addWidget(FBottom);
    QObject::connect(FOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    QObject::connect(FCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    resize(293, 163 + 26);
}

void TIMDialogBaseForm::btnOKClick() {
    FIsOK = true;
    btnCloseClick();
}

void TIMDialogBaseForm::btnCancelClick() {
    FIsOK = false;
    btnCloseClick();
}

bool TIMDialogBaseForm::ShowOut() {
    FThread.check();
    // The title bar's close leaves what the last button said.
    raise();
    exec();
    return FIsOK;
}

TIMDialogService& TIMDialogService::Instance() {
    static TIMDialogService single{
        [](QWidget* p, const std::string& title, const std::string& start) -> std::optional<std::string> {
            const QString dir =
                QFileDialog::getExistingDirectory(p, QString::fromStdString(title), QString::fromStdString(start));
            if (dir.isEmpty())
                return std::nullopt;
            return dir.toStdString();
        },
        [](const std::string& AUrl) {
            const QUrl url(QString::fromStdString(AUrl));
            const QString scheme = url.scheme().toLower();
            if (scheme != "mailto" && scheme != "http" && scheme != "https")
                return false;
            return QDesktopServices::openUrl(url);
        }};
    return single;
}

}  // namespace im::ui
