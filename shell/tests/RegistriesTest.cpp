#include <gtest/gtest.h>

#include "outside/cache/ZrCache.h"
#include "shell/uZrCacheImpl.h"
#include "shell/uZrConnectionManager.h"
#include "shell/uZrFormHandler.h"

namespace {

TEST(FormHandlerTest, FirstHandleOfANameStays) {
    TZrFormHandler h;
    h.SetHandle("短线精灵", 11);
    h.SetHandle("短线精灵", 12);
    h.SetHandle("Alert", 21);
    h.SetHandle("ALERT", 22);
    EXPECT_EQ(h.GetFormHandle("短线精灵"), 11);
    EXPECT_EQ(h.GetFormHandle("alert"), 21);
    EXPECT_EQ(h.GetFormHandle("none"), 0);
}

// The owner of a handler, as an add-in is.
class Owner : public core::WeakTarget {
public:
    int calls = 0;
};

TEST(FrameworkEventTest, OnlyTheLastHandlerIsKeptAndOnlyWhileItsOwnerLives) {
    TZrFrameworkEvent e;
    e.OnAddinFinished()(nullptr);  // none set: nothing happens
    int which = 0;
    Owner first;
    e.SetAddinFinishedEvent({first, [&](void*) { which = 1; }});
    e.SetAddinFinishedEvent({first, [&](void*) { which = 2; }});
    e.OnAddinFinished()(nullptr);
    EXPECT_EQ(which, 2);

    // An add-in unloaded before the shell calls it back: its handler would
    // touch the freed add-in, so it is not called.
    auto gone = std::make_unique<Owner>();
    e.SetAddinFinishedEvent({*gone, [o = gone.get()](void*) { ++o->calls; }});
    gone.reset();
    EXPECT_FALSE(e.OnAddinFinished());
    e.OnAddinFinished()(nullptr);
}

TEST(ConnectionManagerTest, ServerKeysAndSessionCookie) {
    TZrConnectionManager m;
    m.AddZelmServers({"news.example.cn", "", "data.example.cn:8080", "https://secure.example.cn:8443"});
    EXPECT_EQ(m.ServerKey("http://news.example.cn/a/b"), "NEWS.EXAMPLE.CN");
    // https servers are the system's as well, under the same host policy.
    EXPECT_EQ(m.ServerKey("https://news.example.cn/a"), "NEWS.EXAMPLE.CN");
    EXPECT_EQ(m.ServerKey("https://secure.example.cn:8443/x"), "SECURE.EXAMPLE.CN");
    EXPECT_EQ(m.ServerKey("http://secure.example.cn:8443/x"), "");  // the entry names https
    EXPECT_EQ(m.ServerKey("HTTP://DATA.EXAMPLE.CN:8080/"), "DATA.EXAMPLE.CN");
    EXPECT_EQ(m.ServerKey("http://data.example.cn:81/"), "");  // the entry names its port
    EXPECT_EQ(m.ServerKey("news.example.cn/x"), "");           // not a URL
    // A host that merely contains a known name is foreign.
    EXPECT_FALSE(m.IsZelmServer("http://news.example.cn.evil.test/"));
    EXPECT_FALSE(m.IsZelmServer("https://evilnews.example.cn/"));

    EXPECT_TRUE(m.IsConnected("http://foreign.test/"));
    EXPECT_FALSE(m.IsConnected("http://news.example.cn/"));
    m.Connect("http://news.example.cn/", "a=1; other=2");
    EXPECT_FALSE(m.IsConnected("http://news.example.cn/"));
    m.Connect("https://news.example.cn/page", "a=1; Zelm.SessionId=abc");
    EXPECT_TRUE(m.IsConnected("http://news.example.cn/other"));
    EXPECT_FALSE(m.IsConnected("http://data.example.cn:8080/"));
}

class Node : public TZrRefCounted {
public:
    ~Node() override { ++*freed; }
    ZrPtr<IZrUnknown> other;
    int* freed = nullptr;
};

TEST(CacheImplTest, EntriesAreReleasedWithTheRegistry) {
    int freed = 0;
    {
        TZrCacheImpl impl;
        ZrPtr<IZrCache> cache = impl.Cache();
        auto a = zrMake<Node>();
        a->freed = &freed;
        cache->SetObject("vasko", a);
        EXPECT_EQ(cache->GetObject("VASKO").get(), static_cast<IZrUnknown*>(a.get()));
        EXPECT_EQ(cache->GetObject("none"), nullptr);
    }
    EXPECT_EQ(freed, 1);
}

}  // namespace
