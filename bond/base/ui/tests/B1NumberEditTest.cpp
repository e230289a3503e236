// The numeric edit: what typing leaves in it, the display format once it is
// left, its range and its colour while disabled.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QTest>

#include "bond/base/ui/uZrB1NumberEdit.h"
#include "testkit/NumberTexts.h"

namespace {

using bond::base::ui::TZrB1NumberEdit;

void leave(TZrB1NumberEdit& AEdit) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&AEdit, &out);
}

TEST(B1NumberEdit, TypingLeavesOnlyNumbersAndLeavingShowsTheFormat) {
    struct Case {
        const char* keys;
        const char* typed;  // what the edit holds after the keys
        const char* left;   // after it was left
    };
    TZrB1NumberEdit price({",0.0000;-,0.0000", std::nullopt, 1000.0});
    for (const Case& c : std::vector<Case>{{"abc", "", ""},
                                           {"12.5", "12.5", "12.5000"},
                                           {"-1x2.5.3", "-12.53", "-12.5300"},
                                           {"1 x=2", "12", "12.0000"},
                                           {"5000", "5000", "1,000.0000"},
                                           {"-", "-", "-"},
                                           {"1e9", "19", "19.0000"}}) {
        price.clear();
        QTest::keyClicks(&price, c.keys);
        EXPECT_EQ(price.text().toStdString(), c.typed) << c.keys;
        leave(price);
        EXPECT_EQ(price.text().toStdString(), c.left) << c.keys;
    }
    // A formatted text edited again reads as its number.
    price.setText("1,000.0000");
    EXPECT_EQ(price.Value(), 1000.0);
    price.setText("-");
    EXPECT_FALSE(price.Value()) << "the text of a disabled edit is no number";

    TZrB1NumberEdit amount({",0;-0", 0.0, std::nullopt, false, 5});
    QTest::keyClicks(&amount, "-1.2345678");
    EXPECT_EQ(amount.text().toStdString(), "12345") << "no sign, no point, five characters";
    leave(amount);
    EXPECT_EQ(amount.text().toStdString(), "12,345");
    amount.SetValue(-3);
    EXPECT_EQ(amount.text().toStdString(), "0") << "brought into range";
}

// What an edit holds reads as every reader of a number reads it, with the
// display's separators in the whole part dropped.
TEST(B1NumberEdit, ItsTextReadsAsTheSharedTableSays) {
    TZrB1NumberEdit edit({",0.00;-,0.00", std::nullopt, std::nullopt});
    for (const testkit::TNumberText& c : testkit::kNumberTexts) {
        edit.setText(QString::fromUtf8(c.text.data(), static_cast<qsizetype>(c.text.size())));
        if (c.text.find(',') == std::string_view::npos) {
            EXPECT_EQ(edit.Value(), c.value) << "'" << c.text << "'";
        }
    }
    for (const testkit::TNumberText& c : std::initializer_list<testkit::TNumberText>{
             {"1,234.5", 1234.5}, {"-12,345,678.25", -12345678.25}, {"1.2,3", std::nullopt}, {",5", std::nullopt}}) {
        edit.setText(QString::fromUtf8(c.text.data(), static_cast<qsizetype>(c.text.size())));
        EXPECT_EQ(edit.Value(), c.value) << "'" << c.text << "'";
    }
}

TEST(B1NumberEdit, ADisabledEditHasTheInfoTipBackground) {
    TZrB1NumberEdit rate({",0.0000;-0.0000", -100.0, 100.0});
    rate.setEnabled(false);
    EXPECT_EQ(rate.palette().color(QPalette::Disabled, QPalette::Base),
              rate.palette().color(QPalette::Active, QPalette::ToolTipBase));
    rate.SetValue(150);
    EXPECT_EQ(rate.text().toStdString(), "100.0000");
}

}  // namespace
