/*
 * Reads the same kinds of typed text under a Chinese and a German locale and compares the number
 * and the whole number found. An empty optional means that the text was refused.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <QString>

#include "core/ui/TypedNumber.h"

namespace {

// The locale's decimal mark decides what a comma means; the program's own
// '.' reads under either, and nothing unreadable becomes 0.
TEST(TypedNumber, ReadsByTheUsersDecimalMark) {
    // The default locale belongs to the whole process, so it is kept here and put back at the end
    // for the tests that follow.
    const QLocale saved;
    struct Case {
        QLocale::Language language;
        QLocale::Territory territory;
        const char* text;
        std::optional<double> number;
        std::optional<std::int64_t> whole;
    };
    // "1,234" is 1234 under the Chinese locale but 1.234 under the German one, where it is
    // therefore no whole number. Mixing both marks, as in "1.234,5", is refused there.
    const Case cases[] = {
        {QLocale::Chinese, QLocale::China, "1,234", 1234, 1234},
        {QLocale::Chinese, QLocale::China, "12.5", 12.5, std::nullopt},
        {QLocale::Chinese, QLocale::China, "1,234x", std::nullopt, std::nullopt},
        {QLocale::German, QLocale::Germany, "1,5", 1.5, std::nullopt},
        {QLocale::German, QLocale::Germany, "1,234", 1.234, std::nullopt},
        {QLocale::German, QLocale::Germany, "12.5", 12.5, std::nullopt},
        {QLocale::German, QLocale::Germany, "-7", -7, -7},
        {QLocale::German, QLocale::Germany, "1.234,5", std::nullopt, std::nullopt},
        {QLocale::German, QLocale::Germany, "", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        QLocale::setDefault(QLocale(c.language, c.territory));
        EXPECT_EQ(core::ui::ReadTypedNumber(QString::fromUtf8(c.text)), c.number) << c.text;
        EXPECT_EQ(core::ui::ReadTypedInteger(QString::fromUtf8(c.text)), c.whole) << c.text;
    }
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(core::ui::ReadTypedInteger("3000000000"), std::nullopt);  // beyond the field's range
    EXPECT_EQ(core::ui::ReadTypedInteger("70000", 0, 65535), std::nullopt);
    // The refusal quotes what was typed, so the user can find the mistake.
    EXPECT_TRUE(core::ui::TypedNumberRefusal("N", "1,2x", true).contains("1,2x"));
    QLocale::setDefault(saved);
}

}  // namespace
