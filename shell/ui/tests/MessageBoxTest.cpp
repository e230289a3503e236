/*
 * Checks what the message box shows and that it can be used without a person at the screen. A
 * presenter hook takes the place of the modal loop: it receives the finished dialog, copies its
 * texts and returns at once. The hook is global, so the test that sets one clears it at the end,
 * and an empty hook brings the default presenter back.
 */
#include "shell/ui/ufrmMessageBox.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include "core/contracts/tests/ContractFakes.h"

namespace {

// Rights with their dates.
class DatedPrincipal : public zrfakes::Principal {
public:
    std::vector<TZrUserFunction> functions;
    std::int32_t GetUserFunctionCount() override { return static_cast<std::int32_t>(functions.size()); }
    // at() throws on a bad index, so a wrong loop over the count shows up as a failed test.
    TZrUserFunction GetUserFunction(std::int32_t i) override { return functions.at(static_cast<std::size_t>(i)); }
};

// Roles S and S7 get the product name before the caption, S5 and Plovan the plain word. The other
// texts are the same for all four.
TEST(MessageBox, ShowsTheMessageWithTheCaptionOfTheRole) {
    struct Case {
        const char* role;
        const char* caption;
    } cases[] = {{"S", "Zelm资讯 :: 错误"}, {"S5", "错误"}, {"Plovan", "错误"}, {"S7", "Zelm资讯 :: 错误"}};
    for (const Case& c : cases) {
        auto user = zrMake<zrfakes::User>();
        user->role = c.role;
        user->id = "u1";
        auto principal = zrMake<DatedPrincipal>();
        // The expected expiry is 20291231, from F_BASE. F_HK comes first in the list and ends
        // later, so neither the first nor the latest date may win.
        principal->functions = {{"F_HK", 0, 20300101}, {"F_BASE", 20200101, 20291231}};
        std::string shown;
        QString caption, expiry, userId;
        // Stays true only if all four labels are hidden; a single shown one turns it false. The
        // labels carry their texts even so.
        bool labelsHidden = true;
        shell::SetModalPresenter([&](QDialog& d, const std::string& t) {
            // The cast holds because ShowErrorMessage presents this type of dialog.
            auto& box = static_cast<TfrmMessageBox&>(d);
            shown = box.mmInfo->toPlainText().toStdString();
            caption = box.windowTitle();
            expiry = box.lblExpireDate->text();
            userId = box.lblUserID->text();
            for (QLabel* l : {box.lblVersion, box.lblUserID, box.lblExpireDate, box.lblLoginServer})
                labelsHidden = labelsHidden && l->isHidden();
            EXPECT_EQ(t, "kaputt");
            return 0;
        });
        TfrmMessageBox::ShowErrorMessage(nullptr, user.get(), "kaputt", principal.get());
        EXPECT_EQ(shown, "kaputt") << c.role;
        EXPECT_EQ(caption.toStdString(), c.caption) << c.role;
        EXPECT_EQ(expiry.toStdString(), "20291231") << c.role;
        EXPECT_EQ(userId.toStdString(), "u1") << c.role;
        EXPECT_TRUE(labelsHidden) << c.role;
    }
    // The hook refers to locals of the loop body, which no longer exist here.
    shell::SetModalPresenter({});
}

TEST(MessageBox, LongMessagesScrollAndEscapeClosesTheFixedBox) {
    TfrmMessageBox box;
    std::string many;
    for (int i = 0; i < 200; ++i)
        many += "line " + std::to_string(i) + "\n";
    box.FillProductInfo(nullptr, nullptr, many, nullptr);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    // The scroll range is known only after layout, hence the wait for exposure above. 200 lines
    // exceed the box, so the maximum is above zero.
    EXPECT_GT(box.mmInfo->verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(box.mmInfo->isReadOnly());
    // Equal limits are what makes the size fixed.
    EXPECT_EQ(box.minimumSize(), box.maximumSize());
    EXPECT_EQ(box.size(), QSize(629, 384));
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), 0);
}

TEST(MessageBox, OffscreenBoxesDoNotWaitForSomeoneToCloseThem) {
    // The test runs on the offscreen platform: the default presenter returns.
    shell::SetModalPresenter({});
    TfrmMessageBox::ShowErrorMessage(nullptr, nullptr, "nobody reads this", nullptr);
    shell::ShowPlainMessageBox("应用程序已经运行！");
    // Getting here is the check: a presenter that waited for a user would never return. The null
    // user and principal must be accepted as well.
    SUCCEED();
}

}  // namespace
