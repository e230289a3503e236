/*
 * Reads the numbers a user types and words the refusal of a text that is none; the integer reader
 * builds on the decimal one, and parsing and the message's example follow the same decimal mark.
 */
#include "core/ui/TypedNumber.h"

#include <QLocale>
#include <QString>

#include <cmath>

#include "platform/text/Text.h"

namespace core::ui {

char UserDecimalMark() { return QLocale().decimalPoint() == QStringLiteral(",") ? ',' : '.'; }

std::optional<double> ReadTypedNumber(const QString& AText) {
    return platform::text::parseTypedDecimal(AText.toStdString(), UserDecimalMark());
}

std::optional<std::int64_t> ReadTypedInteger(const QString& AText, std::int64_t AMin, std::int64_t AMax) {
    const std::optional<double> v = ReadTypedNumber(AText);
    // The floor test refuses fractions (2.5 has the floor 2) and also NaN, which never equals
    // itself.
    if (!v || std::floor(*v) != *v || *v < static_cast<double>(AMin) || *v > static_cast<double>(AMax))
        return std::nullopt;
    return static_cast<std::int64_t>(*v);
}

QString TypedNumberRefusal(const QString& AField, const QString& AText, bool AWhole) {
    const QString what = AWhole ? QString::fromUtf8("整数") : QString::fromUtf8("数字");
    const QString example = UserDecimalMark() == ',' ? QStringLiteral("1234,5") : QStringLiteral("1234.5");
    // One arg() call fills all four places in a single pass, so a "%3" typed by the user stays as
    // typed; chained calls would replace it.
    return QString::fromUtf8("“%1”的值“%2”不是可用的%3（例如 %4）。")
        .arg(AField, AText, what, AWhole ? QStringLiteral("1234") : example);
}

}  // namespace core::ui
