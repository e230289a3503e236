// Outside text shows the characters it holds, whatever Qt would take it for.
#include "core/ui/OutsideText.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>
#include <QTabBar>
#include <QTextDocument>

namespace {

TEST(OutsideText, MarkupFromOutsideIsShownAsItsCharacters) {
    const QString texts[] = {QStringLiteral("<b>bold</b>"), QStringLiteral("<img src=\"file:///etc/passwd\">"),
                             QStringLiteral("a < b & c > d"), QStringLiteral("平常的名字")};
    for (const QString& t : texts) {
        // The label starts with markup in it, so the plain format has to be set by the call and
        // cannot be left over from the old text.
        QLabel label(QStringLiteral("<i>old</i>"));
        core::ui::SetOutsideText(&label, t);
        EXPECT_EQ(label.textFormat(), Qt::PlainText);
        EXPECT_EQ(label.text(), t);

        QMessageBox box;
        core::ui::SetOutsideText(&box, t);
        EXPECT_EQ(box.textFormat(), Qt::PlainText);

        // A tool tip that Qt takes for markup renders to the same characters.
        const QString tip = core::ui::PlainToolTip(t);
        // Takes the same decision Qt takes for a tool tip, then compares what a reader would see.
        // The tip itself may hold escapes, so comparing it with the text directly would be wrong.
        QTextDocument doc;
        if (Qt::mightBeRichText(tip))
            doc.setHtml(tip);
        else
            doc.setPlainText(tip);
        EXPECT_EQ(doc.toPlainText(), t);
    }
    // The std::string overload reads its bytes as UTF-8.
    QLabel utf8;
    core::ui::SetOutsideText(&utf8, std::string("<u>债券</u>"));
    EXPECT_EQ(utf8.text(), QStringLiteral("<u>债券</u>"));
}

TEST(OutsideText, TabCaptionsKeepTheirAmpersands) {
    QTabBar bar;
    bar.addTab(QString());
    core::ui::SetOutsideTabText(&bar, 0, QStringLiteral("R&D"));
    // A single ampersand in a tab caption marks a shortcut letter; a doubled one shows as one.
    EXPECT_EQ(bar.tabText(0), QStringLiteral("R&&D"));
}

}  // namespace
