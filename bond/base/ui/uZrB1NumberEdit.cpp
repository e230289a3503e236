#include "bond/base/ui/uZrB1NumberEdit.h"

#include <QFocusEvent>
#include <QPalette>
#include <QValidator>
#include <algorithm>
#include <utility>

#include "bond/base/uZrB1Common.h"
#include "core/format/ZrFormat.h"
#include "platform/text/Text.h"

namespace bond::base::ui {

namespace {

// What a keystroke or a paste may leave in the edit: a number or the start
// of one ("", "-", "1.", "1,0") of at most the maximum length; anything
// else is refused as typed.
class TNumberValidator : public QValidator {
public:
    TNumberValidator(TZrB1NumberFormat AFormat, QObject* AParent) : QValidator(AParent), FFormat(std::move(AFormat)) {}

    State validate(QString& AInput, int&) const override {
        const bool negatives = !FFormat.Min || *FFormat.Min < 0;
        // The length counts what was typed, not the separators the display adds.
        if (AInput.size() - AInput.count(u',') > FFormat.MaxLength)
            return Invalid;
        bool point = false, digit = false;
        for (int i = 0; i < AInput.size(); ++i) {
            const QChar c = AInput[i];
            if (c.isDigit() && c.unicode() < 128)
                digit = true;
            else if (c == u'-' && i == 0 && negatives)
                continue;
            else if (c == u'.' && FFormat.AllowDecimals && !point)
                point = true;
            else if (c == u',' && !point)
                continue;
            else
                return Invalid;
        }
        return digit ? Acceptable : Intermediate;
    }

private:
    const TZrB1NumberFormat FFormat;
};

}  // namespace

TZrB1NumberEdit::TZrB1NumberEdit(TZrB1NumberFormat AFormat, QWidget* AParent)
    : QLineEdit(AParent), FFormat(std::move(AFormat)) {
    setValidator(new TNumberValidator(FFormat, this));
    QPalette p = palette();
    p.setColor(QPalette::Disabled, QPalette::Base, p.color(QPalette::Active, QPalette::ToolTipBase));
    setPalette(p);
}

std::optional<double> TZrB1NumberEdit::Value() const {
    return platform::text::parseGroupedDecimal(text().toStdString());
}

std::string TZrB1NumberEdit::FormatValue(double AValue) const {
    double v = AValue;
    if (FFormat.Min)
        v = std::max(v, *FFormat.Min);
    if (FFormat.Max)
        v = std::min(v, *FFormat.Max);
    return FFormat.DisplayFormat.empty() ? core::format::FloatToStr(v)
                                         : core::format::FormatFloat(FFormat.DisplayFormat, v);
}

void TZrB1NumberEdit::SetValue(double AValue) { setText(QString::fromStdString(FormatValue(AValue))); }

void TZrB1NumberEdit::Reformat() {
    if (const std::optional<double> v = Value()) {
        const QString shown = QString::fromStdString(FormatValue(*v));
        if (shown != text())
            setText(shown);
    }
}

void TZrB1NumberEdit::focusOutEvent(QFocusEvent* AEvent) {
    Reformat();
    QLineEdit::focusOutEvent(AEvent);
}

}  // namespace bond::base::ui
