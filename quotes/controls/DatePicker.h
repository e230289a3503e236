#pragma once

// TGPDatetimePicker: a virtual control that owns a real date-time editor
// (a Qt edit on the frame's window, kept over the control's rectangle) and
// passes its properties through. TDatePicker ("DATETIMEPICKER"): a widget
// with an "HH:mm" time picker that, a short while after the user stops
// changing the time, calls a page-script function with it. Main thread only;
// the graphics object and virtual control bases check it
// (platform::ThreadAffinity).

#include "widgets/frame/HQBaseWidget.h"
#include "widgets/frame/VirtualControl.h"

#include <functional>
#include <memory>
#include <string>

class QDateTimeEdit;

namespace quotes::controls {

enum class TDateTimeKind { dtkDate, dtkTime };

class TGPDatetimePicker : public widgets::TGPVirtualControl {
public:
    explicit TGPDatetimePicker(widgets::TGraphicsObject* AOwner);
    ~TGPDatetimePicker() override;

    std::string_view ClassName() const override { return "TGPDatetimePicker"; }

    void SetRect(const gfx::Rect& Value) override;
    void SetVisible(bool Value) override;
    // Keeps the editor at the stored corner with the control's size.
    void OnParentSizeChange();

    // Days since 1899-12-30, the fraction the time of day.
    double DateTime() const;
    void SetDateTime(double v);
    double Time() const;  // the fraction of a day
    void SetTime(double v);
    double Date() const;  // whole days
    void SetDate(double v);
    std::string Format() const;
    void SetFormat(const std::string& v);
    TDateTimeKind Kind() const { return FKind; }
    void SetKind(TDateTimeKind v);
    bool Enabled() const;
    void SetEnabled(bool v);
    int FontSize() const;
    void SetFontSize(int v);
    // 0 while the editor has no parent window; a write is then ignored.
    gfx::Color BackColor() const;
    void SetBackColor(gfx::Color v);
    // The editor; a new one (without a window) when the window that held
    // the last one has gone.
    QDateTimeEdit* Editor() const;

    // Raised after the user changed the value.
    std::function<void(TGPDatetimePicker* sender)> OnChange;

private:
    void EditorChanged();

    // Owned, unless the frame's window took it as a child: the window frees
    // it with itself and the destroyed signal clears this.
    mutable QDateTimeEdit* m_datetimePicker = nullptr;
    TDateTimeKind FKind = TDateTimeKind::dtkDate;
    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    bool m_bApplying = false;
};

class TDatePicker : public widgets::THQBaseWidget {
public:
    // The tick of the notification timer.
    static constexpr std::uint32_t kTickMs = 30;

    TDatePicker();
    ~TDatePicker() override;

    std::string_view ClassName() const override { return "TDatePicker"; }

    void OnFirstShow() override;
    void OnSizeChange() override;
    void OnChangeVisible(bool bFireSource) override;

    // A change of the picker: the count of ticks starts again.
    void OnChange(TGPDatetimePicker* sender);
    // Runs s_OnNotifyTime with the widget's handle and the picked time.
    void NotifyDateTime();

    double DateTime() const;
    void SetDateTime(double v);
    int NotifyInterval() const { return FNotifyInterval; }
    void SetNotifyInterval(int v) { FNotifyInterval = v; }
    const std::string& s_OnNotifyTime() const { return Fs_OnNotifyTime; }
    void Sets_OnNotifyTime(const std::string& v) { Fs_OnNotifyTime = v; }
    TGPDatetimePicker* Picker() const { return m_DatePicker; }
    bool TimerRunning() const { return m_timer != 0; }

private:
    void PlacePicker();
    void Tick();
    void StopTimer();

    int m_intervalCount = 0;
    std::uint32_t m_timer = 0;                  // the frame's widget timer, 0 when stopped
    TGPDatetimePicker* m_DatePicker = nullptr;  // held in the control list
    mutable double FDateTime = 0;
    int FNotifyInterval = 5;
    std::string Fs_OnNotifyTime;
};

}  // namespace quotes::controls
