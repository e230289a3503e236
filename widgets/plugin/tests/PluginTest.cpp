// Plug-in widgets from libQuarnix.so in the program's folder: created by
// tag, given their attributes by type, forwarded their events, and the
// host interface they see.

#include "widgets/frame/WidgetRegistry.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/frame/tests/PageTestKit.h"
#include "widgets/layout/LayoutLoader.h"
#include "widgets/plugin/GraphicsObjectIntf.h"
#include "widgets/plugin/HQCppBaseWidget.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace widgets::test {
namespace {

std::filesystem::path binFolder() {
    const char* bin = std::getenv("TARSK_BIN_DIR");
    return bin ? std::filesystem::path(bin) : std::filesystem::path();
}

void loadPlugins() {
    static const bool once = [] {
        registerStartupWidgets();
        WidgetRegistry().RegisterWidgetPluginDll("Quarnix.dll");
        WidgetRegistry().RegisterWidgetPluginDll("NoSuchPlugin.dll");
        WidgetRegistry().LoadWidgetPluginDlls(binFolder());
        return true;
    }();
    (void)once;
}

template <class T>
T propOf(THQCppBaseWidget& w, const char16_t* name, std::int32_t expectedType) {
    std::int32_t type = 0;
    void* v = w.GetObjectWrapper()->c_GetProp(name, type);
    EXPECT_EQ(type, expectedType);
    if constexpr (std::is_same_v<T, double>)
        return *static_cast<double*>(v);
    else if constexpr (std::is_same_v<T, std::u16string>)
        return static_cast<const char16_t*>(v);
    else
        return T(reinterpret_cast<std::intptr_t>(v));
}

struct Plugins : ::testing::Test {
    TestHost host{300, 200, true};
    PageFrame frame;
    TzrLayoutLoaderNewArt loader;
    void SetUp() override {
        loadPlugins();
        frame.AttachHost(&host);
    }
    THQCppBaseWidget* load(const std::string& attrs) {
        std::string defCode, defPage;
        loader.LoadConfigText(R"(<R><L name="X"><G name="K"><PAGE ID="1"><demowidget ID="5" )" + attrs +
                              R"(/><CONTAINER ID="6"/></PAGE></G></L></R>)");
        EXPECT_TRUE(loader.LoadLayout(&frame, "X", "K", defCode, defPage));
        return dynamic_cast<THQCppBaseWidget*>(frame.GetGraphicsByID(5));
    }
};

TEST_F(Plugins, TheLibrarysTagsCreateHostWidgetsAndAMissingLibraryAddsNothing) {
    EXPECT_EQ(WidgetRegistry().PluginClassNames(), (std::vector<std::string>{"DEMOWIDGET"}));
    THQCppBaseWidget* w = load("");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetClassName(), "DEMOWIDGET");
    EXPECT_EQ(std::filesystem::path(w->DllName()).filename(), "libQuarnix.so");
    EXPECT_TRUE(w->NewGraphics());
    EXPECT_EQ(w->GetWidgetType(), 30001);
}

TEST_F(Plugins, UnknownAttributesReachThePluginTypedByItsPropertyTypes) {
    THQCppBaseWidget* w = load(R"(Align="alClient" Title="hi" HandleClicks="tRuE" Ratio="1.5" Count="$10" Nope="x")");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Align(), TAlign::alClient);  // the host's own property
    EXPECT_EQ(propOf<std::u16string>(*w, u"Title", 18), u"hi");
    EXPECT_EQ(propOf<int>(*w, u"HandleClicks", 3), 1);
    EXPECT_EQ(propOf<double>(*w, u"Ratio", 4), 1.5);
    EXPECT_EQ(propOf<int>(*w, u"Count", 1), 16);
    for (const char* text : {"TRUE", "true", "yes", "1"}) {
        w->SetExternalProp("HandleClicks", text);
        EXPECT_EQ(propOf<int>(*w, u"HandleClicks", 3), std::string(text) == "yes" || std::string(text) == "1" ? 0 : 1)
            << text;
    }
}

TEST_F(Plugins, APluginThatDeclinesAPressMakesTheWidgetDeclineWithoutAScriptEvent) {
    THQCppBaseWidget* w = load(R"(HandleClicks="False" s_onlbuttondown="Clicked")");
    ASSERT_NE(w, nullptr);
    frame.scripts.clear();
    gfx::Point p{3, 3};
    EXPECT_FALSE(w->OnLButtonDown(0, p));
    EXPECT_TRUE(frame.scripts.empty());
    w->SetExternalProp("HandleClicks", "True");
    EXPECT_TRUE(w->OnLButtonDown(0, p));
}

TEST_F(Plugins, TheHostInterfaceIsUncountedAndGuardsRegisteredIDs) {
    THQCppBaseWidget* w = load("");
    ASSERT_NE(w, nullptr);
    quarnix::IGraphicsObject* intf = w->GetParentIntf();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(intf->AddRef(), 1);
        EXPECT_EQ(intf->Release(), 1);
    }
    void* out = &out;
    EXPECT_EQ(intf->QueryInterface(nullptr, &out), -1);
    EXPECT_EQ(frame.GetGraphicsByID(5), w);
    // The page's interface is the parent's; the page itself has none above.
    ASSERT_NE(intf->c_GetParent(), nullptr);
    EXPECT_EQ(intf->c_GetParent()->GetNativeObject(), static_cast<void*>(frame.FindWidget(1)));
    EXPECT_EQ(intf->c_GetParent()->c_GetParent(), nullptr);
    EXPECT_EQ(intf->c_GetPage()->c_GetID(), 1u);
    void* parentFrame = &out;
    intf->c_GetParentFrame(&parentFrame);
    EXPECT_EQ(parentFrame, nullptr);  // this frame offers no interface
    // A registered widget keeps its ID: the frame's keys must not go stale.
    intf->c_SetID(77);
    EXPECT_EQ(w->ID(), 5u);
    EXPECT_EQ(frame.GetGraphicsByID(5), w);
    intf->c_SetAutoDestroy(0);
    EXPECT_EQ(intf->c_GetAutoDestroy(), 0);
    intf->c_SetAutoDestroy(1);
}

TEST_F(Plugins, SetCodeCopiesTheRecordAndLeavesRelatedWidgetsAlone) {
    THQCppBaseWidget* w = load(R"(RelateCode="6")");
    ASSERT_NE(w, nullptr);
    quarnix::IGraphicsObject* intf = w->GetParentIntf();
    const quotedata::CodeData code = codeOf("600000.SH");
    quarnix::TCodeData raw;
    std::memcpy(&raw, &code, sizeof raw);
    intf->c_SetCode(raw);
    EXPECT_EQ(w->Code().GetZelmCode(), "600000.SH");
    EXPECT_EQ(frame.FindWidget(6)->Code().GetZelmCode(), "");
    intf->c_FireSetCode(raw);
    EXPECT_EQ(frame.FindWidget(6)->Code().GetZelmCode(), "600000.SH");
    quarnix::TCodeData back{};
    intf->c_GetCode(back);
    EXPECT_EQ(std::memcmp(&back, &code, sizeof back), 0);
}

}  // namespace
}  // namespace widgets::test
