// The browser-page container against a test double of the browser factory.
#include "widgets/pages/ufrmPagrPageContainer.h"

#include "core/addin/ZrAddInBase.h"
#include "core/context/tests/ContextFakes.h"
#include "core/contracts/ZrExceptions.h"

#include <QToolButton>

#include <gtest/gtest.h>

namespace widgets {
namespace {

// Records what the container asks of its browser page.
class PagrPage : public TZrRefCounted, public IZrPagrPage {
public:
    std::vector<std::string> calls;
    std::int32_t left = -1, top = -1, width = 0, height = 0;
    std::string caption;
    void Show() override { calls.push_back("Show"); }
    void Hide() override {}
    void BringToFront() override { calls.push_back("BringToFront"); }
    void Close() override {}
    ZrHandle GetPageHandle() override { return 0; }
    std::string GetPageCaption() override { return caption; }
    void SetPageCaption(const std::string& v) override { caption = v; }
    std::int32_t GetPageLeft() override { return left; }
    void SetPageLeft(std::int32_t v) override { left = v; }
    std::int32_t GetPageTop() override { return top; }
    void SetPageTop(std::int32_t v) override { top = v; }
    std::int32_t GetPageWidth() override { return width; }
    void SetPageWidth(std::int32_t v) override { width = v; }
    std::int32_t GetPageHeight() override { return height; }
    void SetPageHeight(std::int32_t v) override { height = v; }
    void SwitchLanguage() override {}
    std::string GetURL() override { return {}; }
    std::string GetSessionID() override { return {}; }
    void SetSessionID(const std::string&) override {}
    ZrPtr<IZrMasterPage> GetMasterPage() override { return nullptr; }
    std::string GetModule() override { return {}; }
    void SetModule(const std::string&) override {}
    std::string GetZelmCode() override { return {}; }
    void SetZelmCode(const std::string&) override {}
    bool GetDisableRightButton() override { return false; }
    void SetDisableRightButton(bool) override {}
    bool GetIsBindInputEvents() override { return false; }
    void SetIsBindInputEvents(bool) override {}
    TZrBeforeUserNavigate GetOnBeforeUserNavigate() override { return nullptr; }
    void SetOnBeforeUserNavigate(TZrBeforeUserNavigate) override {}
    TZrNavigateInNewPagrPage GetOnNavigateInNewPagrPage() override { return nullptr; }
    void SetOnNavigateInNewPagrPage(TZrNavigateInNewPagrPage) override {}
    TZrNavigateComplete2 GetOnNavigateComplete2() override { return nullptr; }
    void SetOnNavigateComplete2(TZrNavigateComplete2) override {}
    TZrKeyDownEvent GetOnKeyDown() override { return nullptr; }
    void SetOnKeyDown(TZrKeyDownEvent) override {}
    TZrCloseQueryEvent GetOnPageCloseQuery() override { return nullptr; }
    void SetOnPageCloseQuery(TZrCloseQueryEvent) override {}
    std::int32_t ShowModal() override { return 0; }
    void* GetOleObject() override { return nullptr; }
    bool GetAddressBarVisible() override { return false; }
    void SetAddressBarVisible(bool) override {}
    void Navigate(const std::string&) override {}
    void Next() override { calls.push_back("Next"); }
    void Back() override {
        calls.push_back("Back");
        if (failBack)
            throw EConfigurationError("no history");
    }
    bool failBack = false;
    void Home() override { calls.push_back("Home"); }
    bool GetNextEnable() override { return true; }
    bool GetBackEnable() override { return true; }
    TZrNotifyEvent GetCommandStateChanged() override { return nullptr; }
    void SetCommandStateChanged(TZrNotifyEvent) override {}
};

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

class Context : public fakes::Context {
public:
    ZrPtr<Pagr> pagr{new Pagr};
    ZrPtr<IZrPagr> GetPagr() override { return pagr; }
    std::string GetCaption() override { return "资讯"; }
};

class Container : public TfrmPagrPageContainer {
public:
    ZrPtr<Context> context{new Context};

protected:
    ZrPtr<IZrContext> ContainerContext() override { return context; }
};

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
    EXPECT_EQ(page.width, c.Panel1->width());
    EXPECT_EQ(page.height, c.Panel1->height());
    EXPECT_EQ(page.caption, "资讯");
    EXPECT_EQ(page.calls, (std::vector<std::string>{"Show", "BringToFront"}));

    c.Hide();
    EXPECT_TRUE(c.context->page->capture);  // key capture back on
    c.Show();
    EXPECT_EQ(c.context->pagr->made, 1);

    c.SetPageHeight(500);
    EXPECT_EQ(page.height, c.Panel1->height());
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
    const auto& calls = c.context->pagr->page->calls;
    EXPECT_EQ(std::vector<std::string>(calls.end() - 3, calls.end()),
              (std::vector<std::string>{"Back", "Next", "Home"}));
    EXPECT_FALSE(c.ReBuildToolBar());
    c.SetToolButtonDownIndex(3);
    EXPECT_EQ(c.GetToolButtonDownIndex(), 3);

    // What the browser page raises goes to the module's exception handler,
    // not into the event loop, and the buttons go on working.
    std::vector<std::string> shown;
    ZrModuleApplication::SetPlainMessageBox([&](const std::string& s) { shown.push_back(s); });
    c.context->pagr->page->failBack = true;
    c.ToolButton1->click();
    c.ToolButton3->click();
    ZrModuleApplication::SetPlainMessageBox(nullptr);
    EXPECT_EQ(shown, std::vector<std::string>{"no history"});
    EXPECT_EQ(calls.back(), "Home");
}

}  // namespace
}  // namespace widgets
