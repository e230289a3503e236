/*
 * Checks the status form from both ends: one test raises broadcast events on a second thread and
 * reads the counter labels before and after the main queue is pumped, the other lets the context's
 * cache throw and collects the texts shown to the user. The broadcaster goes into the cache before
 * Attach, which hands it the callback the test then calls.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <string>
#include <thread>
#include <vector>

#include "core/addin/ZrAddInBase.h"
#include "core/contracts/ZrExceptions.h"
#include "outside/cache/ZrCache.h"
#include "shell/tests/ShellFakes.h"
#include "shell/ui/ufrmNimraStatus.h"

namespace {

// A broadcaster the test raises events through.
class TestBroadcast : public TZrRefCounted, public IZrNimraEventsBroadcast {
public:
    std::int32_t RegisterNimraEvent(TZrNimraEventCallBack cb) override {
        callback = std::move(cb);
        return 0;
    }
    // The id is ignored because one callback at most is held. Clearing it lets the test see that
    // Detach unregistered.
    void UnRegisterNimraEvent(std::int32_t) override { callback = nullptr; }
    TZrNimraEventCallBack callback;
};

TEST(NimraStatusTest, CountersFollowTheEventsOnTheMainThread) {
    platform::MsgTarget main;
    auto cache = zrMake<cachelib::TZrCache>();
    auto broadcast = zrMake<TestBroadcast>();
    cache->SetObject("IZrNimraEventsBroadcast", ZrPtr<IZrNimraEventsBroadcast>(broadcast.get()));
    auto ctx = zrMake<shelltest::FakeContext>();
    ctx->cache = cache;
    TfrmNimraStatus form(main.handle());
    EXPECT_EQ(form.windowTitle().toStdString(), "Nimra信息");
    form.SetContext(ctx.get());
    form.Attach();
    ASSERT_TRUE(broadcast->callback);
    std::thread client([&] {
        broadcast->callback(sefOnDisConnect, nullptr);
        broadcast->callback(sefOnSocketError, nullptr);
        broadcast->callback(sefOnSocketError, nullptr);
    });
    // With the thread joined, all three events have been raised before the "0" is read, so that
    // "0" shows the labels wait for pump() on this thread.
    client.join();
    EXPECT_EQ(form.lblOnSocketErrorCount->text().toStdString(), "0");
    main.pump();
    EXPECT_EQ(form.lblOnSocketErrorCount->text().toStdString(), "2");
    EXPECT_EQ(form.lblOnDisConnectCount->text().toStdString(), "1");
    EXPECT_EQ(form.lblConnectInfo->text().toStdString(), "Connected: False");

    form.show();  // no client in the cache: empty pages
    EXPECT_TRUE(form.mmoConnectInfo->toPlainText().isEmpty());
    form.Button1->click();
    EXPECT_FALSE(form.isVisible());
    form.Detach();
    EXPECT_FALSE(broadcast->callback);
}

// A context whose cache cannot be reached.
class BrokenContext : public shelltest::FakeContext {
public:
    ZrPtr<IZrCache> GetCache() override { throw EConfigurationError("no cache"); }
};

TEST(NimraStatusTest, HandlersHandTheirExceptionsToTheApplication) {
    // The application's handler is the module's plain message box here.
    struct Shown {
        Shown() {
            // The message box is shared by the whole program and the lambda holds this, so the
            // destructor must reset it before texts goes away.
            ZrModuleApplication::SetPlainMessageBox([this](const std::string& s) { texts.push_back(s); });
        }
        ~Shown() { ZrModuleApplication::SetPlainMessageBox(nullptr); }
        std::vector<std::string> texts;
    } shown;
    platform::MsgTarget main;
    auto ctx = zrMake<BrokenContext>();
    TfrmNimraStatus form(main.handle());
    form.SetContext(ctx.get());
    form.show();  // filling the pages fails
    EXPECT_TRUE(form.isVisible());
    form.btnRefresh->click();
    // One text comes from show() and one from the refresh click: each failure is reported once and
    // neither leaves the form.
    EXPECT_EQ(shown.texts, (std::vector<std::string>{"no cache", "no cache"}));
    form.Button1->click();  // still answers
    EXPECT_FALSE(form.isVisible());
}

}  // namespace
