/*
 * Wraps a Qt date-time editor as a control inside a drawn widget and reports a picked time to a
 * page script once the user pauses. The editor is created on demand, joins the frame's window at
 * the first SetRect that finds one, and follows the control's rectangle and visibility from then
 * on. Its change signal passes through EditorChanged, which drops changes made by code, to the
 * widget's OnChange. That starts or prolongs a timer, and Tick stops it and runs the script after
 * enough quiet ticks.
 */
#include "quotes/controls/DatePicker.h"

#include "quotedata/uZrHQUtils.h"
#include "widgets/frame/GraphicsFrame.h"

#include <QDateTimeEdit>
#include <QPalette>

#include <cmath>

namespace quotes::controls {

namespace {

const QDate kEpoch(1899, 12, 30);

// Whole days count from kEpoch and the time of day is the fraction: 1899-12-31 06:00 gives 1 +
// 21600000 / 86400000 = 1.25.
double toDateTime(const QDateTime& dt) {
    return double(kEpoch.daysTo(dt.date())) + dt.time().msecsSinceStartOfDay() / 86400000.0;
}

QDateTime fromDateTime(double v) {
    // Rounds down rather than towards zero, so the fraction is a forward time of day for negative
    // values too: -0.25 gives day -1 and 0.75, which is 1899-12-29 18:00.
    const double days = std::floor(v);
    const int ms = int(std::lround((v - days) * 86400000.0)) % 86400000;
    return QDateTime(kEpoch.addDays(qint64(days)), QTime::fromMSecsSinceStartOfDay(ms));
}

}  // namespace

// ---- TGPDatetimePicker -------------------------------------------------------------------

TGPDatetimePicker::TGPDatetimePicker(widgets::TGraphicsObject* AOwner) : widgets::TGPVirtualControl(AOwner) {
    Editor();
}

TGPDatetimePicker::~TGPDatetimePicker() {
    if (m_datetimePicker) {
        // Cuts the lambdas, which hold a bare pointer to this control, before the delete raises
        // the destroyed signal. Qt also takes a deleted child off its parent, so the window does
        // not free it again.
        QObject::disconnect(m_datetimePicker, nullptr, nullptr, nullptr);
        delete m_datetimePicker;
    }
}

QDateTimeEdit* TGPDatetimePicker::Editor() const {
    if (!m_datetimePicker) {
        m_datetimePicker = new QDateTimeEdit();
        // The pointer is already set, so this inner call returns at once. The start value goes in
        // before the signals are connected and therefore raises no change.
        Editor()->setDateTime(fromDateTime(0));
        auto* self = const_cast<TGPDatetimePicker*>(this);
        QObject::connect(m_datetimePicker, &QDateTimeEdit::dateTimeChanged, [self] { self->EditorChanged(); });
        // Covers the window deleting the editor as its child; the next call then creates a new one
        // instead of using a dangling pointer.
        QObject::connect(m_datetimePicker, &QObject::destroyed, [self] { self->m_datetimePicker = nullptr; });
    }
    return m_datetimePicker;
}

void TGPDatetimePicker::EditorChanged() {
    // Set while SetDateTime writes to the editor, so only changes from elsewhere, such as typing,
    // reach OnChange.
    if (m_bApplying)
        return;
    if (OnChange)
        OnChange(this);
}

void TGPDatetimePicker::SetRect(const gfx::Rect& Value) {
    Thread().check();
    TGPVirtualControl::SetRect(Value);
    FLeft = FControlRect.left;
    FTop = FControlRect.top;
    FWidth = FControlRect.width();
    FHeight = FControlRect.height();
    if (!Editor()->parentWidget() && FParent)
        if (widgets::TGraphicsFrame* f = Frame())
            if (auto* window = dynamic_cast<QWidget*>(f->Host())) {
                Editor()->setParent(window);
                // Qt hides a widget when its parent changes, so the stored visibility has to be
                // applied again here.
                Editor()->setVisible(FVisible);
            }
    // The editor sits on the frame's window: place it in window coordinates.
    const gfx::Rect abs = FParent ? FParent->ClientRect2WindowRect(FControlRect) : FControlRect;
    Editor()->setGeometry(abs.left, abs.top, FWidth, FHeight);
}

void TGPDatetimePicker::OnParentSizeChange() {
    const gfx::Point corner = FParent ? FParent->ClientPoint2WindowPoint({FLeft, FTop}) : gfx::Point{FLeft, FTop};
    Editor()->setGeometry(corner.x, corner.y, FControlRect.width(), FControlRect.height());
}

void TGPDatetimePicker::SetVisible(bool Value) {
    Thread().check();
    TGPVirtualControl::SetVisible(Value);
    // An editor without a parent would open as a window of its own. The base has kept the value,
    // and SetRect applies it once a window is found.
    if (Editor()->parentWidget())
        Editor()->setVisible(Value);
}

double TGPDatetimePicker::DateTime() const { return toDateTime(Editor()->dateTime()); }

void TGPDatetimePicker::SetDateTime(double v) {
    Thread().check();
    // Qt emits dateTimeChanged inside setDateTime, so the flag needs to cover just this one call.
    m_bApplying = true;
    Editor()->setDateTime(fromDateTime(v));
    m_bApplying = false;
}

double TGPDatetimePicker::Time() const { return Editor()->time().msecsSinceStartOfDay() / 86400000.0; }

void TGPDatetimePicker::SetTime(double v) {
    Thread().check();
    // Keeps the day and takes only the fraction of v: with 45000.25 stored, 0.5 and 7.5 both give
    // 45000.5.
    SetDateTime(std::floor(DateTime()) + (v - std::floor(v)));
}

double TGPDatetimePicker::Date() const { return std::floor(DateTime()); }

void TGPDatetimePicker::SetDate(double v) {
    Thread().check();
    SetDateTime(std::floor(v) + Time());
}

std::string TGPDatetimePicker::Format() const { return Editor()->displayFormat().toStdString(); }

void TGPDatetimePicker::SetFormat(const std::string& v) {
    Thread().check();
    Editor()->setDisplayFormat(QString::fromUtf8(v.data(), qsizetype(v.size())));
}

void TGPDatetimePicker::SetKind(TDateTimeKind v) {
    Thread().check();
    FKind = v;
    // Replaces the display format, so a custom SetFormat has to come after this call, as in
    // TDatePicker::OnFirstShow.
    Editor()->setDisplayFormat(v == TDateTimeKind::dtkTime ? "HH:mm:ss" : "yyyy-MM-dd");
}

bool TGPDatetimePicker::Enabled() const { return Editor()->isEnabled(); }

void TGPDatetimePicker::SetEnabled(bool v) {
    Thread().check();
    Editor()->setEnabled(v);
}

int TGPDatetimePicker::FontSize() const { return Editor()->font().pointSize(); }

void TGPDatetimePicker::SetFontSize(int v) {
    Thread().check();
    QFont f = Editor()->font();
    f.setPointSize(v);
    Editor()->setFont(f);
}

gfx::Color TGPDatetimePicker::BackColor() const {
    if (!Editor()->parentWidget())
        return 0;
    const QColor c = Editor()->palette().color(QPalette::Base);
    return gfx::rgb(std::uint8_t(c.red()), std::uint8_t(c.green()), std::uint8_t(c.blue()));
}

void TGPDatetimePicker::SetBackColor(gfx::Color v) {
    Thread().check();
    if (!Editor()->parentWidget())
        return;
    QPalette p = Editor()->palette();
    // Red is in the low byte: 0x112233 means red 0x33, green 0x22 and blue 0x11.
    p.setColor(QPalette::Base, QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)));
    Editor()->setPalette(p);
}

// ---- TDatePicker ----------------------------------------------------------------------------

TDatePicker::TDatePicker() : m_DatePicker(new TGPDatetimePicker(this)) {}

// The timer's callback holds this widget's bare pointer, so it must not outlive the widget.
TDatePicker::~TDatePicker() { StopTimer(); }

void TDatePicker::PlacePicker() {
    // 60 x 20 pixels, 3 in from the widget's corner (object coordinates).
    m_DatePicker->SetRect({3, 3, 63, 23});
}

void TDatePicker::OnFirstShow() {
    Thread().check();
    THQBaseWidget::OnFirstShow();
    PlacePicker();
    m_DatePicker->SetVisible(Visible());
    m_DatePicker->SetKind(TDateTimeKind::dtkTime);
    m_DatePicker->SetFormat("HH:mm");
    // Hooked up last, so the setup above cannot start the notification timer.
    m_DatePicker->OnChange = [this](TGPDatetimePicker* sender) { OnChange(sender); };
}

void TDatePicker::OnSizeChange() {
    THQBaseWidget::OnSizeChange();
    PlacePicker();
    m_DatePicker->OnParentSizeChange();
}

void TDatePicker::OnChangeVisible(bool bFireSource) {
    Thread().check();
    m_DatePicker->SetVisible(Visible());
    THQBaseWidget::OnChangeVisible(bFireSource);
}

void TDatePicker::OnChange(TGPDatetimePicker*) {
    // A further change while the timer runs only resets the count. With the default interval of 5
    // the script runs about 150 ms after the last change.
    m_intervalCount = 0;
    if (m_timer)
        return;
    if (widgets::TGraphicsFrame* f = ParentFrame())
        m_timer = f->SetWidgetTimer(this, kTickMs, [this] { Tick(); });
}

void TDatePicker::StopTimer() {
    Thread().check();
    if (m_timer)
        if (widgets::TGraphicsFrame* f = ParentFrame())
            f->KillWidgetTimer(this, m_timer);
    m_timer = 0;
}

void TDatePicker::Tick() {
    // With an interval of 5, four ticks return here and the fifth notifies; an interval of 1 or
    // less notifies on the first tick.
    if (++m_intervalCount < FNotifyInterval)
        return;
    m_intervalCount = 0;
    // Stopped before the script runs, so one pause in the changes gives one call.
    StopTimer();
    NotifyDateTime();
}

void TDatePicker::NotifyDateTime() {
    if (Fs_OnNotifyTime.empty())
        return;
    // The widget goes as its handle in the table of live objects, never as
    // its address, so a script cannot reach a freed widget.
    std::string ignored;
    // The time goes as a fraction of a day without the date: 18:00 is passed as 0.75.
    DoEvent(Fs_OnNotifyTime, {quotedata::ScriptInteger(Handle()), quotedata::ScriptFloat(m_DatePicker->Time())},
            ignored);
}

double TDatePicker::DateTime() const {
    FDateTime = m_DatePicker->DateTime();
    return FDateTime;
}

void TDatePicker::SetDateTime(double v) {
    Thread().check();
    FDateTime = v;
    m_DatePicker->SetDateTime(v);
}

}  // namespace quotes::controls
