// The child-page base form against test doubles of the context.
#include "widgets/pages/ufrmChildPageBase.h"

#include "core/addin/ZrAddInBase.h"
#include "core/addin/tests/ShellDouble.h"
#include "core/commands/ZrCommand.h"
#include "core/context/tests/ContextFakes.h"
#include "core/contracts/ZrExceptions.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>

#include <gtest/gtest.h>

namespace widgets {
namespace {

// Keeps its subscribers as the shell's publisher does: by weak handle.
class Publisher : public TZrRefCounted, public IZrPublisher {
public:
    std::vector<std::string> subscribed;  // actions
    std::vector<core::Weak<IZrSubscriber>> subscribers;
    std::vector<IZrSubscriber*> withdrawn;
    void SubscribeData(std::unique_ptr<TZrDataReq> r, IZrSubscriber* s) override {
        subscribed.push_back(r->FAction);
        subscribers.emplace_back(s);
    }
    void SubscribeData(std::unique_ptr<TZrDataReq> r, IZrSubscriber* s, bool& ok) override {
        SubscribeData(std::move(r), s);
        ok = true;
    }
    void UnSubscribeData(const TZrDataReq&, IZrSubscriber*) override {}
    void UnSubscribeData(IZrSubscriber* s) override { withdrawn.push_back(s); }
};

class MasterPage : public fakes::MasterPage {
public:
    TZrCommand* ShowSmartInputEx(TPoint p, TZrAnchor a, char32_t c, bool only) override {
        pos = p;
        anchor = a;
        key = c;
        onlyEquity = only;
        return choice;
    }
    bool onlyEquity = false;
};

class Context : public fakes::Context {
public:
    ZrPtr<Publisher> publisher{new Publisher};
    ZrPtr<MasterPage> master{new MasterPage};
    ZrPtr<IZrPublisher> GetPublisher() override { return publisher; }
    ZrPtr<IZrMasterPage> GetActiveMasterPage() override { return master; }
};

class Page : public TfrmChildPageBase {
public:
    ZrPtr<Context> context{new Context};
    int userMessages = 0;
    bool throwInUserMessage = false;
    void DoUserMessage() override {
        ++userMessages;
        if (throwInUserMessage)
            throw ENoDataException("no data");
    }

protected:
    ZrPtr<IZrContext> PageContext() override { return context; }
};

TEST(ChildPageBase, HidingWithdrawsSubscriptionsAndRestoresKeyCapture) {
    Page page;
    auto req = NewDataReq();
    req->FAction = "/quote?code=1";
    page.InternalReqData(std::move(req));
    EXPECT_EQ(page.context->publisher->subscribed, (std::vector<std::string>{"/quote?code=1"}));
    page.Show();
    EXPECT_TRUE(page.isVisible());
    page.Hide();
    EXPECT_FALSE(page.isVisible());
    ASSERT_EQ(page.context->publisher->withdrawn.size(), 1u);
    EXPECT_EQ(page.context->publisher->withdrawn[0], static_cast<IZrSubscriber*>(&page));
    EXPECT_TRUE(page.context->master->capture);
}

// A page that Qt deletes while subscribed (closed, never hidden through its
// interface) leaves nothing the publisher could call.
TEST(ChildPageBase, ADeletedPageLeavesOnlyADeadHandleWithThePublisher) {
    auto* page = new Page;
    ZrPtr<Context> context = page->context;
    page->InternalReqData(NewDataReq());
    ASSERT_EQ(context->publisher->subscribers.size(), 1u);
    EXPECT_EQ(context->publisher->subscribers[0].get(), static_cast<IZrSubscriber*>(page));
    delete page;
    EXPECT_TRUE(context->publisher->subscribers[0].expired());
    EXPECT_EQ(context->publisher->subscribers[0].get(), nullptr);
}

// A page its command keeps in the shared cache is found there while it
// lives and gone from it once Qt deletes it (the cache never releases a freed
// page); a key that holds another object by then is left alone.
TEST(ChildPageBase, AKeptPageTakesItselfOutOfTheCacheWhenItGoes) {
    ZrPtr<shelldouble::Cache> cache(new shelldouble::Cache);
    auto* page = new Page;
    page->KeepInCache(cache, "TfrmSomePage");
    EXPECT_EQ(cache->GetObject("TfrmSomePage").get(), static_cast<IZrUnknown*>(static_cast<IZrChildPage*>(page)));
    delete page;
    EXPECT_EQ(cache->GetObject("TfrmSomePage"), nullptr);

    auto* replaced = new Page;
    replaced->KeepInCache(cache, "TfrmSomePage");
    const ZrPtr<IZrUnknown> other(static_cast<IZrTextValue*>(new TZrTextValue("another")));
    cache->SetObject("TfrmSomePage", other);
    delete replaced;
    EXPECT_EQ(cache->GetObject("TfrmSomePage").get(), other.get());
}

// The user message reaches DoUserMessage through the event loop; what it
// raises goes to the module's exception handler, and a page deleted before
// the loop gets to it is not called.
TEST(ChildPageBase, UserMessageRunsDoUserMessage) {
    std::vector<std::string> shown;
    ZrModuleApplication::SetPlainMessageBox([&](const std::string& s) { shown.push_back(s); });
    Page page;
    PostUserMessage(&page);
    EXPECT_EQ(page.userMessages, 0);  // posted, not yet run
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(page.userMessages, 1);

    page.throwInUserMessage = true;
    PostUserMessage(&page);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(page.userMessages, 2);
    EXPECT_EQ(shown, std::vector<std::string>{"no data"});

    auto* closed = new Page;
    PostUserMessage(closed);
    delete closed;
    QCoreApplication::sendPostedEvents();
    ZrModuleApplication::SetPlainMessageBox(nullptr);
}

TEST(ChildPageBase, ToolButtonIndexAndToolBarRebuild) {
    Page page;
    EXPECT_EQ(page.GetToolButtonDownIndex(), 0);
    int changes = 0;
    IZrChildPage* seen = nullptr;
    page.SetOnDownIndexChange([&](IZrChildPage* p) {
        ++changes;
        seen = p;
    });
    page.SetToolButtonDownIndex(0);  // unchanged: no event
    EXPECT_EQ(changes, 0);
    page.SetToolButtonDownIndex(2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(seen, static_cast<IZrChildPage*>(&page));

    EXPECT_FALSE(page.ReBuildToolBar());  // no listener: unchanged
    EXPECT_EQ(page.GetToolButtonDownIndex(), 2);
    int rebuilt = 0;
    page.SetOnReBuildToolBar([&](IZrChildPage* p) {
        ++rebuilt;
        EXPECT_EQ(p->GetToolButtonDownIndex(), 2);  // reset after the listener ran
    });
    EXPECT_TRUE(page.ReBuildToolBar());
    EXPECT_EQ(rebuilt, 1);
    EXPECT_EQ(page.GetToolButtonDownIndex(), -1);
}

TEST(ChildPageBase, NeutralDefaultsAndGeometry) {
    Page page;
    EXPECT_FALSE(page.DoCommand(7));
    EXPECT_FALSE(page.DoSecurityCommand("600000.SH"));
    EXPECT_EQ(page.GetToolButtonCount(), 0);
    EXPECT_EQ(page.GetToolButton(0), nullptr);
    page.SetPageCaption("行情");
    EXPECT_EQ(page.GetPageCaption(), "行情");
    page.SetPageWidth(320);
    page.SetPageHeight(200);
    page.SetPageLeft(5);
    EXPECT_EQ(page.GetPageWidth(), 320);
    EXPECT_EQ(page.GetPageHeight(), 200);
    EXPECT_EQ(page.GetPageLeft(), 5);
    EXPECT_EQ(page.AddRef(), -1);  // not counted
}

TEST(ChildPageBase, SmartInputBelowAControl) {
    Page page;
    page.resize(300, 200);
    QPushButton button(&page);
    button.setGeometry(10, 20, 80, 25);
    page.context->cache->security("600000.SH", "Stock", "A");
    TZrCommand chosen(1, "600000.SH", "F1");
    page.context->master->choice = &chosen;

    // Keys come as Qt gives them: the keypad's 5 types the digit 5.
    const QKeyEvent keypad5(QEvent::KeyPress, Qt::Key_5, Qt::KeypadModifier, QStringLiteral("5"));
    ZrPtr<IZrSecurity> s = page.ShowSmartInputAt(&button, keypad5);
    EXPECT_EQ(page.context->master->key, U'5');
    EXPECT_TRUE(page.context->master->onlyEquity);
    EXPECT_EQ(page.context->master->anchor, anTopLeft);
    const QPoint expected = page.mapToGlobal(QPoint(10, 20 + 25 + 1));
    EXPECT_EQ(page.context->master->pos.X, expected.x());
    EXPECT_EQ(page.context->master->pos.Y, expected.y());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->GetZelmCode(), "600000.SH");

    const QKeyEvent letterA(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    page.ShowSmartInputAt(&button, letterA);
    EXPECT_EQ(page.context->master->key, U'A');
    page.context->master->choice = nullptr;  // cancelled
    EXPECT_FALSE(page.ShowSmartInputAt(&button, letterA));
}

}  // namespace
}  // namespace widgets
