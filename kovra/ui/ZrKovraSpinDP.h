#pragma once

#include <QAbstractSpinBox>

#include "kovra/core/ZrKovraCommon.h"

// A one-line date edit whose spin steps and text follow a series frequency:
// the value is always normalised to the frequency and shown in its long date
// format; typed text that does not parse shows the old value again.
namespace kovra {

class TSpinDatePicker : public QAbstractSpinBox {
public:
    explicit TSpinDatePicker(QWidget* AParent = nullptr);

    TZrKovraFreqType Frequency() const { return FFrequency; }
    // Re-normalises and re-shows the value.
    void SetFrequency(TZrKovraFreqType AFrequency);
    int Value() const { return FValue; }
    void SetValue(int ADay);
    // The edit line the user types in.
    QLineEdit* Editor() const { return lineEdit(); }
    // Reads the typed text as focus leaving does; false keeps the value.
    bool Commit();

    void stepBy(int ASteps) override;

protected:
    StepEnabled stepEnabled() const override;
    void focusOutEvent(QFocusEvent* AEvent) override;

private:
    TZrKovraFreqType FFrequency = TZrKovraFreqType::ftEveryday;
    int FValue = 0;
};

}  // namespace kovra
