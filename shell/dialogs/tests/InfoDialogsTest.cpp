/*
 * Drives the server list, user rights and about dialogs against fake sessions, users and
 * principals, then reads their public widgets directly. Each test fills a fake, hands the dialog a
 * raw pointer to it, and checks the texts that result. Because exec() blocks, key presses and
 * clicks are queued on timers before it is called. A second timer ends a dialog that fails to
 * close, with a result code that the assertions reject.
 */
#include "shell/dialogs/ufrmAbout.h"
#include "shell/dialogs/ufrmServersInfo.h"
#include "shell/dialogs/ufrmUserFunctionsInfo.h"

#include "core/contracts/tests/ContractFakes.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// The rights are a plain vector that a test may replace between calls. An index outside it gives a
// default right instead of reading past the end.
class Principal : public TZrRefCounted, public IZrPrincipal {
public:
    std::vector<TZrUserFunction> rights;
    bool IsAuthorized(const std::string&) override { return false; }
    std::int32_t GetUserFunctionCount() override { return std::int32_t(rights.size()); }
    TZrUserFunction GetUserFunction(std::int32_t i) override {
        return i >= 0 && i < GetUserFunctionCount() ? rights[std::size_t(i)] : TZrUserFunction{};
    }
    ZrPtr<IZrUser> GetUser() override { return nullptr; }
    std::int32_t GetServerDate() override { return 0; }
};

// Supplies the login server that the about dialog is expected to show unchanged.
class Session : public zrfakes::Session {
public:
    std::string GetLoginServer() override { return "10.0.0.5:8601"; }
};

class User : public zrfakes::User {
public:
    std::string GetUserCompany() override { return "测试公司"; }
};

using Context = zrfakes::BasicContext<IZrCache, Session, User>;

// Presses Esc on the dialog once it is shown and reports whether it closed.
bool EscCloses(QDialog& ADialog) {
    // Queued before exec(), since nothing after that call runs until the dialog ends. A zero delay
    // fires once the dialog's own event loop is turning.
    QTimer::singleShot(0, &ADialog, [&] { QTest::keyClick(&ADialog, Qt::Key_Escape); });
    // 99 is neither Rejected nor Accepted, so a dialog that ignores Esc makes the comparison false
    // after five seconds. With the dialog as context object, the timer is dropped if the dialog is
    // destroyed first.
    QTimer::singleShot(5000, &ADialog, [&] { ADialog.done(99); });  // never left waiting
    return ADialog.exec() == QDialog::Rejected;
}

}  // namespace

TEST(ServersInfo, NumbersServersAndCopiesTheAddress) {
    auto session = zrMake<Session>();
    session->servers = {{"行情主站", "10.0.0.1:8601"}, {"资讯", "news.example:80"}};
    TfrmServersInfo dlg;
    // The dialog gets a raw pointer; the local `session` keeps the object alive for the whole
    // test.
    dlg.SetSession(session.get());
    dlg.FillServerList();
    ASSERT_EQ(dlg.lvServers->topLevelItemCount(), 2);
    EXPECT_EQ(dlg.lvServers->topLevelItem(0)->text(0), "1");
    EXPECT_EQ(dlg.lvServers->topLevelItem(1)->text(0), "2");
    EXPECT_EQ(dlg.lvServers->topLevelItem(1)->text(1), QString::fromUtf8("资讯"));
    EXPECT_EQ(dlg.lvServers->topLevelItem(1)->text(2), "news.example:80");

    // A known text goes on the clipboard first, so that an unwanted copy would show as a change.
    QApplication::clipboard()->setText("before");
    dlg.lvServersDblClick();  // nothing selected
    EXPECT_EQ(QApplication::clipboard()->text(), "before");
    dlg.lvServers->setCurrentItem(dlg.lvServers->topLevelItem(1));
    dlg.lvServersDblClick();
    EXPECT_EQ(QApplication::clipboard()->text(), "news.example:80");

    // No servers, or no session: an empty list, and a double click does nothing.
    session->servers.clear();
    // Filling again replaces the rows instead of appending to them: two rows become none. The row
    // that was current goes too, so the following double click has nothing to copy.
    dlg.FillServerList();
    EXPECT_EQ(dlg.lvServers->topLevelItemCount(), 0);
    dlg.lvServersDblClick();
    EXPECT_EQ(QApplication::clipboard()->text(), "news.example:80");
    TfrmServersInfo none;
    none.FillServerList();
    EXPECT_EQ(none.lvServers->topLevelItemCount(), 0);
    EXPECT_TRUE(EscCloses(none));
}

TEST(UserFunctions, ListsRightsWithTheirDates) {
    auto principal = zrMake<Principal>();
    principal->rights = {{"F_BASE", 20240101, 20251231}, {"F_L2", 0, 0}};
    TfrmUserFunctions dlg;
    dlg.SetPrincipal(principal.get());
    // The row count is checked inside the modal loop, because the list is filled by showing the
    // dialog and not by SetPrincipal.
    QTimer::singleShot(0, &dlg, [&] {
        EXPECT_EQ(dlg.lvUserFunctions->topLevelItemCount(), 2);  // filled when shown
        QTest::keyClick(&dlg, Qt::Key_Escape);
    });
    QTimer::singleShot(5000, &dlg, [&] { dlg.done(99); });
    EXPECT_EQ(dlg.exec(), QDialog::Rejected);
    // The rows are still there after the dialog has closed. Dates appear as the plain integers of
    // the right, so 20240101 is not given dashes, and a zero date reads "0" instead of blank.
    auto* first = dlg.lvUserFunctions->topLevelItem(0);
    EXPECT_EQ(first->text(0), "F_BASE");
    EXPECT_EQ(first->text(1), "20240101");
    EXPECT_EQ(first->text(2), "20251231");
    EXPECT_EQ(dlg.lvUserFunctions->topLevelItem(1)->text(2), "0");
}

// The first case shows that the code is compared without regard to case and that the first match
// wins: "f_base" gives 2025-12-31 although a later "F_BASE" ends in 2030. The others give an empty
// text: no such right, a zero date, month 13, 29 February in the non-leap year 2023, and no rights
// at all.
TEST(About, ExpiryOfTheFirstBaseRight) {
    auto principal = zrMake<Principal>();
    struct Case {
        std::vector<TZrUserFunction> rights;
        std::string expected;
    } cases[] = {
        {{{"F_L2", 0, 20991231}, {"f_base", 0, 20251231}, {"F_BASE", 0, 20301231}}, "2025-12-31"},
        {{{"F_L2", 0, 20251231}}, ""},
        {{{"F_BASE", 0, 0}}, ""},
        {{{"F_BASE", 0, 20231399}}, ""},
        {{{"F_BASE", 0, 20230229}}, ""},
        {{}, ""},
    };
    for (const auto& c : cases) {
        principal->rights = c.rights;
        EXPECT_EQ(shell::BaseRightExpiry(principal.get()), c.expected);
    }
    EXPECT_EQ(shell::BaseRightExpiry(nullptr), "");
}

TEST(About, ShowsTheLoginAndTheModules) {
    Context ctx;
    ctx.session = zrMake<Session>();
    ctx.user = zrMake<User>();
    ctx.user->name = "张三";
    // Lower case on purpose of the check: the dialog folds the role to upper case before it
    // compares, so "s7" selects the branch that keeps the second legal line.
    ctx.user->role = "s7";
    auto principal = zrMake<Principal>();
    principal->rights = {{"F_BASE", 20240101, 20260630}};
    ctx.principal = principal;
    TfrmAbout dlg(nullptr, &ctx, {"Tarsk (1.2.3.4)", "libTavro.so (1.2.3.4)"}, "1.2.3.4");
    EXPECT_EQ(dlg.lblUserName->text(), QString::fromUtf8("张三"));
    EXPECT_EQ(dlg.lblUserCompany->text(), QString::fromUtf8("测试公司"));
    EXPECT_EQ(dlg.lblUserId->text(), "u1");
    EXPECT_EQ(dlg.lblLoginServer->text(), "10.0.0.5:8601");
    EXPECT_EQ(dlg.lblExpireDate->text(), "2026-06-30");
    EXPECT_EQ(dlg.lblVersion->text(), QString::fromUtf8("版本号: 1.2.3.4"));
    EXPECT_EQ(dlg.mmAddIns->toPlainText(), "Tarsk (1.2.3.4)\nlibTavro.so (1.2.3.4)");
    EXPECT_FALSE(dlg.lblLegal2->text().isEmpty());
    EXPECT_TRUE(EscCloses(dlg));

    // The role is read in the constructor only, so the change needs a new dialog to show. "Kaplen"
    // folds to "KAPLEN", whose branch clears the second legal line.
    ctx.user->role = "Kaplen";
    TfrmAbout kaplen(nullptr, &ctx, {}, "");
    EXPECT_TRUE(kaplen.lblLegal2->text().isEmpty());
    // No context at all: empty labels, nothing dereferenced.
    TfrmAbout empty(nullptr, nullptr, {}, "");
    EXPECT_TRUE(empty.lblExpireDate->text().isEmpty());
    // A click closes it.
    QTimer::singleShot(0, &empty, [&] { QTest::mouseClick(&empty, Qt::LeftButton, {}, QPoint(5, 5)); });
    QTimer::singleShot(5000, &empty, [&] { empty.done(99); });
    // Accepted tells a click from Esc, which ends the dialog with Rejected.
    EXPECT_EQ(empty.exec(), QDialog::Accepted);
}
