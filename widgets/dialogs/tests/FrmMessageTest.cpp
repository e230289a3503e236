// The explanation window offscreen.

#include "widgets/dialogs/UFrmMessage.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>

namespace widgets::test {
namespace {

TEST(FrmMessage, IndicatorExplanationAndPlainMessage) {
    TfrmMessage form;
    // Only the rule text is given, so the empty summary and function leave no heading behind.
    form.ShowIndicaInfoMessage("MACD", "", "", "金叉");
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("[MACD]指标说明"));
    // The final newline comes from the empty entry that closes the section's lines.
    EXPECT_EQ(form.RichEdit1->toPlainText(), QString::fromUtf8("【应用规则】\n金叉\n"));
    EXPECT_TRUE(form.RichEdit1->isReadOnly());
    EXPECT_EQ(form.RichEdit1->textCursor().position(), 0);
    // Unlike the explanation, this replaces the earlier text.
    form.ShowInfoMessage("only this");
    EXPECT_EQ(form.RichEdit1->toPlainText(), "only this");
}

}  // namespace
}  // namespace widgets::test
