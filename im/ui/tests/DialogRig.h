#pragma once
// The IM dialogs' test rig: a user folder, the rights, the messages the
// dialogs show, and a user logged on over the stand-in IM server when asked.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

#include "im/addin/IMForms.h"
#include "im/addin/uIMAddin.h"
#include "im/common/IMGlobals.h"
#include "im/common/uIMSetOption.h"
#include "im/data/IMSubscribeManagement.h"
#include "im/tests/IMTestSupport.h"
#include "im/ui/uIMHook.h"
#include "im/ui/uIMPortrait.h"
#include "im/ui/ufrmIMBaseForm.h"
#include "im/ui/ufrmIMDialogs.h"
#include "im/user/uIMUser.h"
#include "platform/time/Clock.h"
#include "testkit/Paths.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"
#include "testkit/standin/ImServer.h"
#include "widgets/grid/F9DataGridView.h"

namespace dialogstest {
using namespace im;
using namespace im::ui;
using imtest::kUserA;

constexpr const char* kAllRights = "F_IM,F_IM_FRIEND_MANAGE,F_IM_GROUP_QUERY,F_IM_GROUP_MANAGE,F_IM_USERINFO_MODIFY";

// A user folder, the rights, the messages the dialogs show; a logged-on
// user over the stand-in when asked.
struct DialogRig {
    imtest::IMFolder folder;
    std::vector<std::string> messages;
    std::unique_ptr<imtest::IMServer> server;
    std::unique_ptr<testkit::standin::ImServer> standin;
    ZrPtr<IBaseNimraClient> a;
    std::unique_ptr<TIMUser> user;
    std::vector<std::uint32_t> seen;
    // Set before logOn: the stand-in's timed scenario runs on it.
    platform::ManualClock* scenarioClock = nullptr;
    // Every notice of the core, after the rig's own steps.
    std::function<void(TIMWindowMessage&)> onMessage;

    explicit DialogRig(const std::string& rights = kAllRights) {
        SetRightFlag({}, false);
        IMInitPrincipals(true, rights);
        RegisterIMDialogFactories();
        TIMFormManager::Instance().SetMessageBox([this](const std::string& t) { messages.push_back(t); });
    }
    ~DialogRig() {
        FreeIMDialogs();
        user.reset();
        TIMFormManager::Instance().Clear();
        FreeIMSubscribeManagement();
        FreeIMClient();
        SetIMBaseNimraClient(nullptr, false);
        IMMainTarget().pump();
        FreeIMMainTarget();
        TIMSetOption::FreeIMSetOption();
        // The stand-in's pushes end first; then the server, whose threads still answer through it.
        if (standin)
            standin->stop();
        server.reset();
        standin.reset();
        SetRightFlag({}, false);
        SetIMRightsInitialized(false);
    }
    std::filesystem::path journal() const { return folder.dir().path() / "im-requests.txt"; }
    std::string journalText() const {
        std::ifstream in(journal());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The stand-in reached and its client the IM core's; no user yet (a
    // window under test may make its own and log on).
    bool connect() {
        server = std::make_unique<imtest::IMServer>();
        standin = std::make_unique<testkit::standin::ImServer>(
            testkit::standin::ImServer::Account{kUserA, "wangming", "王明", "standin"}, journal(), &server->server(),
            folder.dir().path() / "im" / "im.db");
        if (scenarioClock)
            standin->setScenarioClock(scenarioClock);
        server->answer([this](const testkit::NimraRequest& r) { return standin->answer(r); });
        a = server->connect("A");
        if (!a)
            return false;
        SetIMBaseNimraClient(a, false);
        return true;
    }
    // Connected, with a user of the rig's own logged on.
    bool logOn() {
        if (!connect())
            return false;
        user = std::make_unique<TIMUser>(MakeTargetSink(IMMainTarget().handle(), [this](TIMWindowMessage& m) {
            seen.push_back(m.Msg);
            if (m.Msg == WM_IM_SELFINFO)
                user->DoLogStepEvent(SUpdateSelfInfo, true);
            else if (m.Msg == WM_IM_FRIENDLIST)
                user->FriendManager().SubscribeFriendList();
            else if (m.Msg == WM_IM_GROUPLIST)
                user->GroupManager().SubscribeGroupInfo();
            if (onMessage)
                onMessage(m);
        }));
        if (!user->Start())
            return false;
        return pump([&] { return std::count(seen.begin(), seen.end(), WM_IM_LOGGED_ON) == 1; });
    }
    // The IM core's target and the Qt loop until the condition holds.
    bool pump(const std::function<bool()>& cond, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        return testkit::waitFor(
            [&] {
                IMMainTarget().pump();
                QApplication::processEvents();
                return cond();
            },
            timeout);
    }
};

// The shown top-level window of type W (the last Qt lists); null while
// none is shown.
template <class W>
W* ShownWindow() {
    W* shown = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = dynamic_cast<W*>(w); f && f->isVisible())
            shown = f;
    return shown;
}

// Types a text into a widget as key presses carrying it (Chinese too).
inline void TypeText(QWidget* AWidget, const QString& AText) {
    for (const QChar c : AText) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(AWidget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(AWidget, &release);
    }
}

inline QStringList TabTexts(const QTabWidget* t) {
    QStringList out;
    for (int i = 0; i < t->count(); ++i)
        out << t->tabText(i);
    return out;
}

}  // namespace dialogstest
