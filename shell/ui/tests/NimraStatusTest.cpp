#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <thread>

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
    void UnRegisterNimraEvent(std::int32_t) override { callback = nullptr; }
    TZrNimraEventCallBack callback;
};

TEST(NimraStatusTest, CountersFollowTheEventsOnTheMainThread) {
    platform::MsgTarget main;
    auto cache = zrMake<TZrCache>();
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

}  // namespace
