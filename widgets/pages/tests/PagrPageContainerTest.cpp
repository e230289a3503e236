// The browser-page container against a test double of the browser factory.
#include "widgets/pages/ufrmPagrPageContainer.h"

#include "core/addin/ZrAddInBase.h"
#include "core/context/tests/ContextFakes.h"
#include "core/contracts/ZrExceptions.h"
#include "core/contracts/tests/ContractFakes.h"

#include <QToolButton>

#include <gtest/gtest.h>

namespace widgets {
namespace {

// The contract fakes' browser page, recording as well what the container
// asks of it.
class PagrPage : public zrfakes::PagrPage {
public:
    PagrPage() { left = top = -1; }  // so that a placement at 0, 0 shows
    std::vector<std::string> calls;
    bool failBack = false;
    void Show() override { calls.push_back("Show"); }
    void BringToFront() override { calls.push_back("BringToFront"); }
    void Next() override { calls.push_back("Next"); }
    void Back() override {
        calls.push_back("Back");
        if (failBack)
            throw EConfigurationError("no history");
    }
    void Home() override { calls.push_back("Home"); }
};

// Hands out the same page on each embedded call, counting the calls and keeping the last host
// handle, so a test can tell one making from two.
class Pagr : public TZrRefCounted, public IZrPagr {
public:
    ZrPtr<PagrPage> page{new PagrPage};
    int made = 0;
    ZrHandle host = 0;
    ZrHandle GetApplicationHandle() override { return 0; }
    void SetApplicationHandle(ZrHandle) override {}
    ZrPtr<IZrPagrPage> GetPagrPage(IZrSession*, IZrMasterPage*) override { return nullptr; }
    ZrPtr<IZrPagrPage> GetPagrPageEmbedded(IZrSession*, IZrMasterPage*, ZrHandle h) override {
        ++made;
        host = h;
        return page;
    }
};

class PagrPageContainerContext : public fakes::Context {
public:
    ZrPtr<Pagr> pagr{new Pagr};
    ZrPtr<IZrPagr> GetPagr() override { return pagr; }
    std::string GetCaption() override { return "资讯"; }
};

// Overriding ContainerContext replaces the look-up of the news add-in, so these tests run without
// a loaded module.
class Container : public TfrmPagrPageContainer {
public:
    ZrPtr<PagrPageContainerContext> context{new PagrPageContainerContext};

protected:
    ZrPtr<IZrContext> ContainerContext() override { return context; }
};

// The container reaches the factory only from showEvent. The count is therefore 0 after the size
// setters, 1 after the first Show, and still 1 after a Hide and a second Show.
TEST(PagrPageContainer, MakesItsBrowserPageOnceAtFirstShowing) {
    Container c;
    EXPECT_EQ(c.GetToolButtonDownIndex(), -1);
    c.SetPageWidth(400);  // before the first showing: only the form
    c.SetPageHeight(300);
    EXPECT_EQ(c.width(), 400);
    EXPECT_EQ(c.PagrPage(), nullptr);
    EXPECT_EQ(c.context->pagr->made, 0);

    c.Show();
    ASSERT_NE(c.PagrPage(), nullptr);
    PagrPage& page = *c.context->pagr->page;
    EXPECT_EQ(c.context->pagr->host, reinterpret_cast<ZrHandle>(c.Panel1));
    EXPECT_EQ(page.left, 0);
    EXPECT_EQ(page.top, 0);
    // Compared with the panel and not with the form's 400 by 300, because the tool bar takes part
    // of the form's height.
    EXPECT_EQ(page.width, c.Panel1->width());
    EXPECT_EQ(page.height, c.Panel1->height());
    EXPECT_EQ(page.caption, "资讯");
    // Comparing the whole list also proves that each call came once and in this order.
    EXPECT_EQ(page.calls, (std::vector<std::string>{"Show", "BringToFront"}));

    c.Hide();
    EXPECT_TRUE(c.context->page->capture);  // key capture back on
    c.Show();
    EXPECT_EQ(c.context->pagr->made, 1);

    c.SetPageHeight(500);
    EXPECT_EQ(page.height, c.Panel1->height());
    // Only the form moves to 30. The page's position is relative to the panel, so it stays at 0.
    c.SetPageLeft(30);
    EXPECT_EQ(page.left, 0);
    EXPECT_EQ(c.x(), 30);
}

TEST(PagrPageContainer, ButtonsNavigate) {
    Container c;
    c.Show();
    c.ToolButton1->click();
    c.ToolButton2->click();
    c.ToolButton3->click();
    // A reference, so the clicks made further down show up in it as well.
    const auto& calls = c.context->pagr->page->calls;
    // Show and BringToFront were recorded by the first showing, so only the last three entries
    // belong to the clicks.
    EXPECT_EQ(std::vector<std::string>(calls.end() - 3, calls.end()),
              (std::vector<std::string>{"Back", "Next", "Home"}));
    EXPECT_FALSE(c.ReBuildToolBar());
    c.SetToolButtonDownIndex(3);
    EXPECT_EQ(c.GetToolButtonDownIndex(), 3);

    // What the browser page raises goes to the module's exception handler,
    // not into the event loop, and the buttons go on working.
    std::vector<std::string> shown;
    ZrModuleApplication::SetPlainMessageBox([&](const std::string& s) { shown.push_back(s); });
    // The double records Back before it throws, so the later check for Home at the end proves that
    // the third button still ran after the failure.
    c.context->pagr->page->failBack = true;
    c.ToolButton1->click();
    c.ToolButton3->click();
    // The message box function holds a reference to shown, so it is removed before that local goes
    // out of scope.
    ZrModuleApplication::SetPlainMessageBox(nullptr);
    EXPECT_EQ(shown, std::vector<std::string>{"no history"});
    EXPECT_EQ(calls.back(), "Home");
}

}  // namespace
}  // namespace widgets
