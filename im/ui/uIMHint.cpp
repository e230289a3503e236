/*
 * Shows one tool-tip at a time, either at once or after a timed check, and lays out its text. A
 * timed request is queued and starts the timer; on a tick CheckTick keeps the current hint while
 * its check holds, else hides it and shows the newest queued request whose check passes. The
 * stored check id tells which asker the queue belongs to, and a request with another id closes the
 * hint and empties the queue. Measuring, drawing and the timer sit behind the surface.
 */
#include "im/ui/uIMHint.h"

#include <QCursor>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

#include "im/ui/IMControl.h"
#include "platform/gfx/ImageCanvas.h"

namespace im::ui {

// The cut-off rest of a long line is carried into the next one. With characters of one full width,
// 50 in a row come out as 19, 19 and 12: the 20th already reaches the limit, so the cut falls
// before it. A cut head keeps at least 19 characters, so the rest shrinks and the loop ends.
std::vector<std::string> LayoutHintLines(std::string_view AText, const std::function<int(std::string_view)>& AWidth) {
    std::vector<std::string> in;
    std::size_t from = 0;
    // The <= gives an empty text one empty line, and a text ending in a newline a last empty one.
    while (from <= AText.size()) {
        std::size_t end = AText.find('\n', from);
        if (end == std::string_view::npos)
            end = AText.size();
        std::string line(AText.substr(from, end - from));
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        in.push_back(std::move(line));
        from = end + 1;
    }
    // Twenty full-width characters.
    std::string reference;
    for (int i = 0; i < 20; ++i)
        reference += "\xE4\xB8\x80";
    const int limit = AWidth(reference);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < in.size(); ++i) {
        std::string& line = in[i];
        const int length = Utf8Length(line);
        if (length <= 20) {
            out.push_back(line);
            continue;
        }
        // Stays the whole line when narrow characters never reach the limit.
        int n = length;
        for (int k = 20; k <= length; ++k)
            if (AWidth(Utf8Prefix(line, k)) >= limit) {
                n = k - 1;
                break;
            }
        // Both parts are copies, since push_back below may reallocate the vector and leave the
        // line reference dangling.
        const std::string head = Utf8Prefix(line, n);
        std::string rest = line.substr(head.size());
        out.push_back(head);
        if (rest.empty())
            continue;
        if (i + 1 < in.size())
            in[i + 1] = rest + in[i + 1];
        else
            in.push_back(rest);
    }
    return out;
}

namespace {
std::unique_ptr<TIMHintWindow>& Single() {
    static std::unique_ptr<TIMHintWindow> single;
    return single;
}
}  // namespace

TIMHintWindow& TIMHintWindow::CreateHintWindow() {
    if (!Single())
        Single() = std::make_unique<TIMHintWindow>(MakeQtHintSurface());
    return *Single();
}

void TIMHintWindow::FreeHintWindow() { Single().reset(); }

bool TIMHintWindow::Exists() { return Single() != nullptr; }

TIMHintWindow::TIMHintWindow(std::unique_ptr<IIMHintSurface> ASurface) : FSurface(std::move(ASurface)) {}

TIMHintWindow::~TIMHintWindow() {
    EnableTimer(false);
    FIsExiting = true;
    FCurrentHintCheck.reset();
    FHintQueue.clear();
}

void TIMHintWindow::SetSurface(std::unique_ptr<IIMHintSurface> ASurface) {
    FThread.check();
    FSurface = std::move(ASurface);
}

int TIMHintWindow::ApplyATimeCheckHintId() {
    FThread.check();
    // 0 means "no asker": the count wraps from 99999 back to 1.
    FCheckCount = FCheckCount % 99999 + 1;
    return FCheckCount;
}

// Asking again while the timer runs must not reach the surface: starting a running QTimer restarts
// its interval, and steady requests could keep putting the tick off.
void TIMHintWindow::EnableTimer(bool AOn) {
    if (FTimerEnabled == AOn)
        return;
    FTimerEnabled = AOn;
    if (FSurface)
        FSurface->SetTimerEnabled(AOn);
}

void TIMHintWindow::DropTimed() {
    FHintQueue.clear();
    FCurrentHintCheck.reset();
    EnableTimer(false);
}

void TIMHintWindow::Hide() {
    if (FSurface)
        FSurface->HideHint();
    FTarget = nullptr;
    FCurrentHint.clear();
}

void TIMHintWindow::ShowText(std::string_view AText) {
    if (!FSurface)
        return;
    const std::vector<std::string> lines =
        LayoutHintLines(AText, [this](std::string_view s) { return FSurface->TextWidth(s); });
    int width = 0;
    for (const std::string& l : lines)
        width = std::max(width, FSurface->TextWidth(l));
    // The 6 extra pixels leave 3 on each side of the text, which the Qt window draws from x = 3.
    // Each row takes the text height plus 1: two lines of height 12 give 26, with rows at 0 and
    // 13.
    FSurface->ShowLines(lines, width + 6, (FSurface->TextHeight() + 1) * int(lines.size()));
    FCurrentHint = std::string(AText);
}

void TIMHintWindow::DoShowTimeHint(int ACheckHintId, const void* ASender, TIMHintCheckMethord AHintCheckFunc,
                                   std::string_view AHint) {
    FThread.check();
    if (FIsExiting || !ASender || ACheckHintId == 0 || AHint.empty())
        return;
    if (!AHintCheckFunc) {
        DoShowHint(ASender, AHint);
        return;
    }
    // A new asker drops the shown hint and the queue of the former one. DoCloseHint sets the id to
    // 0, so the new id is stored after it.
    if (ACheckHintId != FCurrentHintTimeCheckId)
        DoCloseHint(this);
    FCurrentHintTimeCheckId = ACheckHintId;
    // The sender's timed hint is already up, so asking again neither queues it nor changes its
    // text.
    if (FCurrentHintCheck && FCurrentHintCheck->Sender == ASender)
        return;
    FHintQueue.push_back({ASender, std::string(AHint), std::move(AHintCheckFunc)});
    EnableTimer(true);
}

// The timer has to stop here: a tick that finds a text but no check record would hide the hint.
void TIMHintWindow::DoShowHint(const void*, std::string_view AHint) {
    FThread.check();
    DropTimed();
    ShowText(AHint);
}

void TIMHintWindow::DoCloseHint(const void*) {
    FThread.check();
    FCurrentHintTimeCheckId = 0;
    DropTimed();
    Hide();
}

void TIMHintWindow::Init() { Hide(); }

void TIMHintWindow::CheckTick() {
    FThread.check();
    if (FCurrentHintCheck && FCurrentHintCheck->HintCheckMethord(FCurrentHintCheck->Sender))
        return;
    if (FCurrentHintCheck || !FCurrentHint.empty())
        Hide();
    FCurrentHintCheck.reset();
    if (FHintQueue.empty()) {
        EnableTimer(false);
        return;
    }
    std::unique_ptr<TIMHintRecord> chosen;
    for (auto it = FHintQueue.rbegin(); it != FHintQueue.rend(); ++it)
        if (it->Sender && it->HintCheckMethord(it->Sender)) {
            chosen = std::make_unique<TIMHintRecord>(std::move(*it));
            break;
        }
    // Older requests and those whose check failed are dropped together. With none chosen the timer
    // runs on until the next tick, which finds the queue empty and stops it.
    FHintQueue.clear();
    if (chosen) {
        FCurrentHintCheck = std::move(chosen);
        ShowText(FCurrentHintCheck->Hint);
    }
}

// --- the Qt window ------------------------------------------------------------------

namespace {

class THintWidget : public QWidget {
public:
    THintWidget()
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus), FSurface(this) {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFocusPolicy(Qt::NoFocus);
        setObjectName("TIMHintWindow");
    }
    void Show(const std::vector<std::string>& ALines, int AWidth, int AHeight, int ALineHeight) {
        FSurface.resize(std::max(AWidth, 1), std::max(AHeight, 1), 0xE1FFFF);
        gfx::ImageCanvas c(FSurface.bitmap());
        c.fillSolid(FSurface.bitmap().rect(), 0xE1FFFF);  // the info background
        c.setFont(IMUIFont(9));
        c.setBkMode(gfx::BkMode::Transparent);
        for (std::size_t i = 0; i < ALines.size(); ++i)
            c.textOut(3, int(i) * (ALineHeight + 1), ALines[i]);
        const QPoint at = QCursor::pos() + QPoint(0, 20);
        setGeometry(at.x(), at.y(), AWidth, AHeight);
        show();
        update();
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        FSurface.paint(p, e->region());
    }

private:
    gfx::WindowSurface FSurface;
};

class TQtHintSurface : public IIMHintSurface {
public:
    // The window and its timer are made when first needed: asking for a
    // check id shows nothing.
    TQtHintSurface() { FMeasure = gfx::Bitmap(4, 4); }
    // Neither object has a parent, so both are deleted here; without the timer no late tick can
    // make the single instance anew.
    ~TQtHintSurface() override {
        delete FWidget.data();
        delete FTimer.data();
    }
    void ShowLines(const std::vector<std::string>& ALines, int AWidth, int AHeight) override {
        if (!FWidget)
            FWidget = new THintWidget;
        FWidget->Show(ALines, AWidth, AHeight, TextHeight());
    }
    void HideHint() override {
        if (FWidget)
            FWidget->hide();
    }
    void SetTimerEnabled(bool AEnabled) override {
        if (!FTimer && AEnabled) {
            FTimer = new QTimer;
            FTimer->setInterval(1000);
            // The tick goes to the single instance, whichever TIMHintWindow holds this surface.
            QObject::connect(FTimer.data(), &QTimer::timeout, [] { TIMHintWindow::CreateHintWindow().CheckTick(); });
        }
        if (FTimer)
            AEnabled ? FTimer->start() : FTimer->stop();
    }
    int TextWidth(std::string_view AText) const override { return Canvas().textExtent(AText).cx; }
    int TextHeight() const override { return Canvas().textMetrics().height; }

private:
    // Made at the first measurement, over a small bitmap that is never shown. Its font must match
    // the one in THintWidget::Show, or the widths would not fit the drawn text.
    gfx::ImageCanvas& Canvas() const {
        if (!FCanvas) {
            FCanvas = std::make_unique<gfx::ImageCanvas>(FMeasure);
            FCanvas->setFont(IMUIFont(9));
        }
        return *FCanvas;
    }
    QPointer<THintWidget> FWidget;
    QPointer<QTimer> FTimer;
    mutable gfx::Bitmap FMeasure;
    mutable std::unique_ptr<gfx::ImageCanvas> FCanvas;
};

}  // namespace

std::unique_ptr<IIMHintSurface> MakeQtHintSurface() { return std::make_unique<TQtHintSurface>(); }

}  // namespace im::ui
