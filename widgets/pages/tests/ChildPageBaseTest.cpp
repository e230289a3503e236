// The child-page base form against test doubles of the context.
#include "widgets/pages/ufrmChildPageBase.h"

#include "core/commands/ZrCommand.h"
#include "core/context/tests/ContextFakes.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace core::ui {
namespace {

class Publisher : public TZrRefCounted, public IZrPublisher {
public:
    std::vector<std::string> subscribed;  // actions
    std::vector<IZrSubscriber*> withdrawn;
    void SubscribeData(std::unique_ptr<TZrDataReq> r, IZrSubscriber*) override { subscribed.push_back(r->FAction); }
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

    ZrPtr<IZrSecurity> s = page.ShowSmartInputAt(&button, 101);  // keypad 5
    EXPECT_EQ(page.context->master->key, U'5');
    EXPECT_TRUE(page.context->master->onlyEquity);
    EXPECT_EQ(page.context->master->anchor, anTopLeft);
    const QPoint expected = page.mapToGlobal(QPoint(10, 20 + 25 + 1));
    EXPECT_EQ(page.context->master->pos.X, expected.x());
    EXPECT_EQ(page.context->master->pos.Y, expected.y());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->GetZelmCode(), "600000.SH");

    page.ShowSmartInputAt(&button, 'A');
    EXPECT_EQ(page.context->master->key, U'A');
    page.context->master->choice = nullptr;  // cancelled
    EXPECT_FALSE(page.ShowSmartInputAt(&button, 'A'));
}

}  // namespace
}  // namespace core::ui
