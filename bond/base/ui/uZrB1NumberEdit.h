#pragma once

// The numeric edit of the bond pages. It takes only what can become a
// number: digits, a "." when decimals are allowed, a leading "-" when its
// range allows negatives, and the "," its display format writes; at most
// its maximum length. Once left, it shows its value by its FormatFloat
// pattern, a value outside its range brought to the nearer bound. While
// disabled it has the info-tip background. A text the program sets (the
// "-" of a disabled edit) is shown as it is. Main thread.

#include <QLineEdit>
#include <optional>
#include <string>

namespace bond::base::ui {

struct TZrB1NumberFormat {
    std::string DisplayFormat;  // a FormatFloat pattern (",0.0000;-,0.0000")
    std::optional<double> Min{}, Max{};
    bool AllowDecimals = true;
    int MaxLength = 20;
};

class TZrB1NumberEdit : public QLineEdit {
public:
    explicit TZrB1NumberEdit(TZrB1NumberFormat AFormat, QWidget* AParent = nullptr);

    // The number the text holds; nullopt for a blank, "-" or any text that is
    // no number.
    std::optional<double> Value() const;
    // Shows AValue, brought into range, by the display format.
    void SetValue(double AValue);
    // The text as it shows once left: a number by the display format, a
    // text that is no number as it is. A frame that compares the texts of
    // its inputs calls it before it reads the text of an edit being left.
    void Reformat();
    const TZrB1NumberFormat& NumberFormat() const { return FFormat; }
    // The value by the display format; what Reformat shows.
    std::string FormatValue(double AValue) const;

protected:
    void focusOutEvent(QFocusEvent* AEvent) override;

private:
    TZrB1NumberFormat FFormat;
};

}  // namespace bond::base::ui
