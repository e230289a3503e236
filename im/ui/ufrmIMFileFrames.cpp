/*
 * Draws one file transfer as a strip of fixed height and turns the user's clicks into callbacks;
 * it moves no file data itself. Progress feeds the bar, the amount and the rate meter, and its
 * first call also starts the meter and the timer that ticks it between reports. The meter answers
 * through OnUpdateRate, which writes and colours the rate text. The send and receive frames add
 * their buttons on top of the shared layout and re-anchor whatever they move.
 */
#include "im/ui/ufrmIMFileFrames.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <chrono>

namespace im::ui {

namespace fileframes {

// Passes the length explicitly, so the text needs no terminating zero and the bytes are read as
// UTF-8.
QString q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The lowest byte is red: 0x0000FF gives (255, 0, 0). The shift binds tighter than the mask, so
// each term is one shifted byte.
QColor bgr(std::uint32_t c) { return QColor(c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF); }

}  // namespace fileframes

TIMFileFrameBase::TIMFileFrameBase(std::uint64_t AFileSize, const std::string& AFileName, const char* AStatus,
                                   QWidget* AParent)
    : QWidget(AParent), FFileSize(AFileSize) {
    using namespace fileframes;
    // Designed 329 wide; narrower panes keep the right-hand controls in view.
    setFixedHeight(93);
    setMinimumWidth(240);
    resize(kDesignWidth, 93);
    // A child widget does not paint its palette's window colour by itself; without this the white
    // set below would not show.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    FStatus = new QLabel(QString::fromUtf8(AStatus), this);
    FSize = new QLabel(this);
    FRate = new QLabel(this);
    // Only the last path component is shown: "/a/b.txt" becomes "b.txt".
    FFileName = new QLabel(q(std::filesystem::path(AFileName).filename().string()), this);
    // The name is the peer's text, never markup.
    for (QLabel* l : {FStatus, FSize, FRate, FFileName})
        l->setTextFormat(Qt::PlainText);
    // The maximum is kept at 1 or more, because Qt shows a range of 0 to 0 as a busy indicator. A
    // 500-byte file divides to 0 and so gets 1.
    FBar = new QProgressBar(this);
    // The bar counts kilobytes: a range of bytes would not fit past 2 GB.
    FBar->setRange(0, static_cast<int>(std::max<std::uint64_t>(1, AFileSize / 1024)));
    FBar->setTextVisible(false);
    FCancel = new QPushButton(QString::fromUtf8("取消"), this);
    FStatus->setGeometry(9, 7, 64, 14);
    FSize->setGeometry(75, 7, 158, 14);
    FRate->setGeometry(235, 7, 90, 14);
    FFileName->setGeometry(9, 23, 316, 14);
    FBar->setGeometry(0, 42, 325, 16);
    FCancel->setGeometry(248, 64, 65, 23);
    // Fitting and anchoring read the positions set above, so both have to come after the
    // setGeometry calls.
    FitStatus();
    AnchorRight(FRate);
    AnchorRight(FCancel);
    FTimer = new QTimer(this);
    // Only the interval is set here; the timer stays idle until the first Progress.
    FTimer->setInterval(static_cast<int>(TIMFileRateMeter::kStallMs));
    connect(FTimer, &QTimer::timeout, this, [this] { TimerTick(); });
    // A steady clock does not jump when the system time is changed, so the intervals the meter
    // measures stay true.
    Now = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    FFileChecker.OnUpdateRate = [this](double ARate) {
        FRate->setText(q(im::RateText(ARate)));
        QPalette lp = FRate->palette();
        lp.setColor(QPalette::WindowText, bgr(RateColour(ARate)));
        FRate->setPalette(lp);
    };
}

// The status grows with its text (longer ones, "等待对方确认", were cut) and
// pushes the size text right.
void TIMFileFrameBase::FitStatus() {
    // A short text gives the width 64 and puts the size label at 9 + 64 + 2 = 75, its designed
    // place. A text 100 pixels wide gives 102 and moves the label to 113.
    const int width = std::max(64, FStatus->fontMetrics().horizontalAdvance(FStatus->text()) + 2);
    FStatus->resize(width, FStatus->height());
    FSize->move(std::max(75, FStatus->x() + width + 2), FSize->y());
}

// Records the current x as the place at the designed width, so it must run before a resize has
// moved the widget.
void TIMFileFrameBase::AnchorRight(QWidget* AWidget) { FRightAnchored.emplace_back(AWidget, AWidget->x()); }

// Works from the recorded positions and not from the current ones, so repeated resizes do not add
// up. At a width of 400 the shift is 71: the rate label goes from 235 to 306 and the bar becomes
// 396 wide. At the minimum of 240 the shift is -89.
void TIMFileFrameBase::resizeEvent(QResizeEvent*) {
    const int dx = width() - kDesignWidth;
    for (const auto& [w, x] : FRightAnchored)
        w->move(x + dx, w->y());
    FBar->resize(325 + dx, FBar->height());
    FFileName->resize(316 + dx, FFileName->height());
}

// The meter has to begin before it gets its first amount, so the first report starts it together
// with the timer.
void TIMFileFrameBase::Progress(std::uint64_t ABytes) {
    FThread.check();
    if (!FFileChecker.IsWorking()) {
        FFileChecker.BeginWork(Now());
        FTimer->start();
    }
    // The amount is capped at the file size before it is divided, so a report beyond the end
    // cannot leave the bar's range: 5000 bytes of a 4096-byte file give 4.
    FBar->setValue(static_cast<int>(std::min(ABytes, FFileSize) / 1024));
    FSize->setText(fileframes::q(im::SizeText(ABytes, FFileSize)));
    FFileChecker.UpdateFileRate(ABytes, Now());
}

void TIMFileFrameBase::Status(const std::string& AText) {
    FThread.check();
    FStatus->setText(fileframes::q(AText));
    FitStatus();
}

// A finished transfer can no longer be cancelled, and stopping the timer ends the meter's ticks.
// The status text is left to a separate Status call.
void TIMFileFrameBase::Success() {
    FThread.check();
    FCancel->setEnabled(false);
    FTimer->stop();
}

void TIMFileFrameBase::TimerTick() {
    FThread.check();
    FFileChecker.Tick(Now());
}

QString TIMFileFrameBase::RateText() const { return FRate->text(); }
QColor TIMFileFrameBase::RateColor() const { return FRate->palette().color(QPalette::WindowText); }
QString TIMFileFrameBase::SizeText() const { return FSize->text(); }
// In kilobytes, the bar's unit, not in bytes.
int TIMFileFrameBase::Position() const { return FBar->value(); }

TIMFileSendFrame::TIMFileSendFrame(std::uint64_t AFileSize, const std::string& AFileName, QWidget* AParent)
    : TIMFileFrameBase(AFileSize, AFileName, "发送中", AParent) {
    connect(FCancel, &QPushButton::clicked, this, [this] { Cancel(); });
}

// The frame hides first and does nothing after the callback. Without a handler it only disappears.
void TIMFileSendFrame::Cancel() {
    FThread.check();
    hide();
    if (OnCancelEvent)
        OnCancelEvent();
}

TIMFileReceiverFrame::TIMFileReceiverFrame(std::uint64_t AFileSize, const std::string& AFileName,
                                           const std::filesystem::path& AFolder, QWidget* AParent)
    : TIMFileFrameBase(AFileSize, AFileName, "接收中", AParent), FFilePath(AFolder) {
    FAccept = new QPushButton(QString::fromUtf8("接收"), this);
    FSave = new QPushButton(QString::fromUtf8("另存为"), this);
    FAccept->setGeometry(121, 64, 65, 23);
    FSave->setGeometry(192, 64, 65, 23);
    FCancel->setGeometry(263, 64, 65, 24);
    // The base constructor anchored the cancel button at 248, but here it sits at 263. Without
    // clearing the old entries the next resize would place it from both records.
    FRightAnchored.clear();
    AnchorRight(FRate);
    for (QPushButton* b : {FAccept, FSave, FCancel})
        AnchorRight(b);
    FCancel->setText(QString::fromUtf8("拒接"));
    connect(FAccept, &QPushButton::clicked, this, [this] { Accept(); });
    connect(FCancel, &QPushButton::clicked, this, [this] { CancelOrRefuse(); });
    // The offer may end (the sender cancels, the window closes) while the
    // folder is chosen: the dialog is the frame's child and answers through
    // it, so it goes with the frame instead of returning into a freed one.
    connect(FSave, &QPushButton::clicked, this, [this] {
        auto* dialog = new QFileDialog(this, QString::fromUtf8("Select Directory"));
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& ADir) {
            if (!ADir.isEmpty())
                AcceptInto(ADir.toStdString());
        });
        // Returns at once, so the choice arrives later through fileSelected; a dialog closed
        // without a choice leaves the offer open.
        dialog->open();
    });
}

// FReceived is set before the callback, so from then on the remaining button reports a cancel and
// not a refusal.
void TIMFileReceiverFrame::Accept() {
    FThread.check();
    FAccept->hide();
    FSave->hide();
    FReceived = true;
    FCancel->setText(QString::fromUtf8("取消"));
    if (OnReceiveEvent)
        OnReceiveEvent(0);
}

// The folder is stored first, because a handler of OnReceiveEvent may already read FilePath.
void TIMFileReceiverFrame::AcceptInto(const std::filesystem::path& AFolder) {
    FFilePath = AFolder;
    Accept();
}

// Reports 1 before the offer was accepted and 2 afterwards. The frame does not change its own look
// here.
void TIMFileReceiverFrame::CancelOrRefuse() {
    FThread.check();
    if (OnReceiveEvent)
        OnReceiveEvent(FReceived ? 2 : 1);
}

QString TIMFileReceiverFrame::CancelCaption() const { return FCancel->text(); }

}  // namespace im::ui
