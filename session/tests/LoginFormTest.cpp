/*
 * Operates the real login form with no person present. FormDriver watches the application's events
 * and, at each show of the form, queues a step that types and clicks. Login(false) returns only
 * when the form is done, so the prompter and the driver must both be in place before that call.
 */
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <functional>

#include "session/ZrUserConfig.h"
#include "session/tests/SessionFixture.h"
#include "session/ui/LoginForm.h"

using namespace sessiontest;

namespace {

// Acts on the login form each time it is shown: the step gets the form and
// its show count (0 first), run from the form's own event loop.
class FormDriver : public QObject {
public:
    explicit FormDriver(std::function<void(QWidget*, int)> step) : step_(std::move(step)) {
        qApp->installEventFilter(this);
    }
    ~FormDriver() override { qApp->removeEventFilter(this); }
    int count() const { return count_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o->objectName() == "frmLogin") {
            auto* form = static_cast<QWidget*>(o);
            const int n = count_++;
            // The zero timer holds the step back until the form's loop runs. With form as its
            // context object, the call is dropped if the form is destroyed first.
            QTimer::singleShot(0, form, [this, form, n] { step_(form, n); });
        }
        // False passes the event on; true would swallow the Show the form itself needs.
        return false;
    }

private:
    std::function<void(QWidget*, int)> step_;
    int count_ = 0;
};

}  // namespace

TEST_F(SessionFixture, LoginFormRetriesAfterAWrongPasswordAndRemembersTheUser) {
    session::TZrUserConfig c;
    c.LastLoginUser = "alice";
    c.Save();
    library().SetPrompter(session::MakeLoginFormPrompter());
    QString message;
    FormDriver driver([&](QWidget* form, int n) {
        auto* user = form->findChild<QLineEdit*>("edtUser");
        auto* password = form->findChild<QLineEdit*>("edtPassword");
        EXPECT_EQ(user->text(), "alice");
        EXPECT_EQ(password->echoMode(), QLineEdit::Password);
        if (n == 0) {
            password->setText("wrong");
        } else {
            message = form->findChild<QLabel*>("lblMessage")->text();
            // After a refusal the password is emptied while the user name stays, as the check on
            // "alice" runs in both rounds.
            EXPECT_TRUE(password->text().isEmpty());
            password->setText("p&ss=word");
        }
        form->findChild<QPushButton*>("btnOK")->click();
    });
    EXPECT_EQ(library().Login(false), lsSuccess);
    // One show for the wrong password and one for the right one.
    EXPECT_EQ(driver.count(), 2);
    EXPECT_TRUE(message.contains(QString::fromUtf8("密码错误")));
    EXPECT_EQ(library().User()->GetUserID(), "U100");
}

TEST_F(SessionFixture, CancellingTheFormFailsTheLoginAndStillLeavesTheUpgradeFile) {
    library().SetPrompter(session::MakeLoginFormPrompter());
    FormDriver driver([](QWidget* form, int) {
        // An empty user name is refused in the form itself.
        form->findChild<QLineEdit*>("edtUser")->clear();
        form->findChild<QPushButton*>("btnOK")->click();
        EXPECT_FALSE(form->findChild<QLabel*>("lblMessage")->text().isEmpty());
        form->findChild<QPushButton*>("btnCancel")->click();
    });
    EXPECT_EQ(library().Login(false), lsFailed);
    // The refused OK click left the same form open: a new round would have counted 2.
    EXPECT_EQ(driver.count(), 1);
    EXPECT_FALSE(library().User());
    // The same class name a failed automatic login records, so cancelling is reported like other
    // failures.
    EXPECT_NE(dir.read("user/upgrade/upgrade.ini").find("TfrmLogin"), std::string::npos);
}
