/*
 * Keeps a day number and the edit line in step: SetValue is the one place that stores the day,
 * normalised to the frequency, and rewrites the text, while typed text becomes the value only once
 * Commit has parsed it.
 */
#include "kovra/ui/ZrKovraSpinDP.h"

#include <QDate>
#include <QLineEdit>

#include "kovra/calc/uZrKovraSpinDate.h"
#include "kovra/core/ZrKovraDates.h"

namespace kovra {

TSpinDatePicker::TSpinDatePicker(QWidget* AParent) : QAbstractSpinBox(AParent) {
    setObjectName(QStringLiteral("spinDatePicker"));
    setKeyboardTracking(true);
    const QDate today = QDate::currentDate();
    SetValue(EncodeKovraDay(today.year(), today.month(), today.day()));
}

void TSpinDatePicker::SetFrequency(TZrKovraFreqType AFrequency) {
    FFrequency = AFrequency;
    SetValue(FValue);
}

void TSpinDatePicker::SetValue(int ADay) {
    FValue = NormalizeSpinDate(FFrequency, ADay);
    lineEdit()->setText(QString::fromStdString(FormatSpinDate(FFrequency, FValue)));
}

// A failed parse rewrites the line from FValue; a parsed day equal to FValue leaves the typed text
// as it stands.
bool TSpinDatePicker::Commit() {
    int day = FValue;
    if (!ParseSpinDate(FFrequency, lineEdit()->text().toStdString(), day)) {
        SetValue(FValue);
        return false;
    }
    if (day != FValue)
        SetValue(day);
    return true;
}

void TSpinDatePicker::stepBy(int ASteps) {
    if (isReadOnly() || FFrequency == TZrKovraFreqType::ftUndated)
        return;
    // Steps count from the stored day, not from text still being typed.
    int day = FValue;
    for (int i = 0; i < std::abs(ASteps); ++i)
        day = StepSpinDate(FFrequency, day, ASteps > 0);
    SetValue(day);
}

QAbstractSpinBox::StepEnabled TSpinDatePicker::stepEnabled() const {
    return isReadOnly() ? StepNone : StepUpEnabled | StepDownEnabled;
}

void TSpinDatePicker::focusOutEvent(QFocusEvent* AEvent) {
    Commit();
    QAbstractSpinBox::focusOutEvent(AEvent);
}

}  // namespace kovra
