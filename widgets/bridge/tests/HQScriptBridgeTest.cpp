// The page-script bridge on a real script engine: widgets of a frame named by
// handle, methods and properties through the published registry, the
// application facts, and script files held to the layout folder.

#include "widgets/bridge/HQScriptBridge.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/contracts/tests/ContractFakes.h"
#include "core/rtti/PublishedClass.h"
#include "outside/Skrivo/Skrivo.h"
#include "quotedata/QuoteDataHost.h"
#include "testkit/TempDir.h"
#include "widgets/frame/ContainerObject.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/frame/tests/FrameTestKit.h"

namespace widgets::test {
namespace {

using core::rtti::TPropValue;
using core::rtti::TTypeKind;

// Keeps its published values in public fields, so a test can check what a script call changed on
// the object itself, not through the bridge again.
class BridgeProbe : public Probe {
public:
    using Probe::Probe;
    std::string_view ClassName() const override { return "TBridgeProbe"; }
    bool flag = false;
    std::string caption = "cap";
    std::int64_t count = 7;
    double ratio = 0;
    // Written only by the body of Poke, so an empty text proves that the method was never entered.
    std::string lastCall;
};

class BridgePage : public TContainerObject {
public:
    int GetWidgetType() const override { return kWidgetTypePage; }
};

class BridgeFrame : public TestFrame, public IScriptBridgeFrame {
public:
    std::vector<std::string> gotos;
    bool GotoTechAnalyzePage(const std::string& c, const std::string& p, const std::string& y) override {
        // Joined as code, page type, cycle. The script call gives the page type before the code,
        // so a mix-up of the two would show here.
        gotos.push_back(c + "|" + p + "|" + y);
        return true;
    }
    std::string ScriptFrameName() override { return "HQFrame"; }
    std::string ScriptFrameGUID() override { return "G7"; }
    // Declared last and so destroyed first: the frame leaves the table of frames before its other
    // members and its bases go.
    TScriptFrameHandle handle{this};
};

// Hands the script of a file to the engine; records the files asked for.
class FileLibrary : public quotedata::IQuoteScriptLibrary {
public:
    skrivo::TEngine engine;
    std::vector<std::string> asked;
    // Owns the characters that DeSpt returns. The pointer holds until the next file is read, which
    // is why FreeSpt has nothing to release.
    std::string text;
    std::string HQEvalStr(const std::string& s) override { return engine.Eval(s).text; }
    const char* DeSpt(const std::string& name) override {
        // Noted before the file is opened, so a name that finds no file is counted too.
        asked.push_back(name);
        std::ifstream in(name);
        if (!in)
            return nullptr;
        text.assign(std::istreambuf_iterator<char>(in), {});
        return text.c_str();
    }
    void FreeSpt(const char*) override {}
};

// The registry is shared by the whole program while SetUp runs for each test, so the class is
// entered on the first call only.
void RegisterProbeClass() {
    static bool done = false;
    if (done)
        return;
    done = true;
    // Comes first because the probe is registered under the base "THQBaseWidget".
    registerStartupWidgets();
    auto& cls = core::rtti::PublishedClasses().Register("TBridgeProbe", "THQBaseWidget");
    core::rtti::TClassBuilder<BridgeProbe> b(cls);
    b.String(
        "Caption", [](const BridgeProbe& p) { return p.caption; },
        [](BridgeProbe& p, const std::string& v) { p.caption = v; });
    b.Integer(
        "Count", [](const BridgeProbe& p) { return p.count; }, [](BridgeProbe& p, std::int64_t v) { p.count = v; });
    b.Float(
        "Ratio", [](const BridgeProbe& p) { return p.ratio; }, [](BridgeProbe& p, double v) { p.ratio = v; });
    using Span = std::span<const TPropValue>;
    // A Boolean result travels as an integer under tkEnumeration, here 1 for true.
    b.Method("IsReady", {}, TTypeKind::tkEnumeration, [](BridgeProbe&, Span) { return TPropValue(std::int64_t(1)); });
    // The bodies read their arguments with std::get, which throws on another type, so they rely on
    // the bridge converting each argument to the kind declared here.
    b.Method("Add", {TTypeKind::tkInteger, TTypeKind::tkInteger}, TTypeKind::tkInteger, [](BridgeProbe&, Span a) {
        return TPropValue(std::get<std::int64_t>(a[0]) + std::get<std::int64_t>(a[1]));
    });
    // tkUnknown declares a method without a result; the body hands back an empty value.
    b.Method("SetFlag", {TTypeKind::tkEnumeration}, TTypeKind::tkUnknown, [](BridgeProbe& p, Span a) {
        p.flag = std::get<std::int64_t>(a[0]) != 0;
        return TPropValue();
    });
    b.Method("Scale", {TTypeKind::tkFloat, TTypeKind::tkInteger}, TTypeKind::tkFloat, [](BridgeProbe&, Span a) {
        return TPropValue(std::get<double>(a[0]) * double(std::get<std::int64_t>(a[1])));
    });
    b.Method("Greet", {TTypeKind::tkUString}, TTypeKind::tkUString,
             [](BridgeProbe&, Span a) { return TPropValue("hi " + std::get<std::string>(a[0])); });
    b.Method("Poke", {TTypeKind::tkPointer}, TTypeKind::tkInteger, [](BridgeProbe& p, Span) {
        p.lastCall = "Poke";
        return TPropValue(std::int64_t(1));
    });
}

// Builds one page with three probes, two of them sharing the name "chart", and registers the
// bridge on a fresh engine for each test. The widget pointers are plain views: nothing here
// deletes them.
struct ScriptBridge : ::testing::Test {
    // Declared before the frame, which is given its address, so that it outlives the frame.
    TestHost host{300, 200, true};
    BridgeFrame frame;
    BridgePage* page = nullptr;
    BridgeProbe* a = nullptr;
    BridgeProbe* b = nullptr;
    BridgeProbe* c = nullptr;
    skrivo::TEngine engine;
    testkit::TempDir dir{"bridge"};
    FileLibrary library;
    ZrPtr<zrfakes::Context> context = zrMake<zrfakes::Context>();

    void SetUp() override {
        RegisterProbeClass();
        frame.AttachHost(&host);
        page = new BridgePage;
        page->SetID(100);
        page->SetVisible(true);
        a = add(1, "chart");
        b = add(2, "chart");
        c = add(3, "list");
        ASSERT_TRUE(frame.AddGraphics(page));
        TScriptBridgeServices s;
        // Returns the fixture's own context object, so a session that a test sets after
        // registration is still found when the script runs.
        s.Context = [this] { return ZrPtr<IZrContext>(context); };
        s.MainContractCode = [] { return std::string("IF2406.CFE"); };
        // A subfolder of the temporary folder, which leaves room for a real file just outside it.
        s.LayoutFolder = dir / "layout";
        s.Library = &library;
        // The length of kScriptFunctionNames; a function added there changes this number.
        ASSERT_EQ(RegisterScriptFunctions(engine, s), 23);
    }
    BridgeProbe* add(std::uint32_t id, const std::string& name) {
        auto* w = new BridgeProbe(id);
        w->SetName(name);
        page->AddChild(w, false);
        return w;
    }
    std::string eval(const std::string& s) { return engine.Eval(s).text; }
    std::string h(TGraphicsObject* o) { return std::to_string(o->Handle()); }
};

TEST_F(ScriptBridge, InvokeReachesRegisteredMethodsWithConvertedArguments) {
    // "add" reaches the method registered as "Add": method names match in any case.
    EXPECT_EQ(eval("(invoke-dword " + h(a) + " \"add\" 2 3)"), "5");
    EXPECT_EQ(eval("(invoke-dword " + h(a) + " \"IsReady\")"), "0");  // a Boolean is no integer
    // The answer is the number of the declared result kind, 3 for tkEnumeration, and 0 when there
    // is no such method.
    EXPECT_EQ(eval("(get-proc-result-type " + h(a) + " \"IsReady\")"), "3");
    EXPECT_EQ(eval("(get-proc-result-type " + h(a) + " \"Nope\")"), "0");
    eval("(invoke-proc " + h(a) + " \"SetFlag\" \"true\")");
    EXPECT_TRUE(a->flag);
    // A text that is not taken as true becomes 0. The flag was set just before, so its fall to
    // false shows that this call ran as well.
    eval("(invoke-proc " + h(a) + " \"SetFlag\" \"yes\")");
    EXPECT_FALSE(a->flag);
    EXPECT_EQ(eval("(invoke-double " + h(a) + " \"Scale\" 1.5 4)"), "6.0");
    // A result of another kind is not converted: the integer 3 from Add gives nil, not 3.0.
    EXPECT_EQ(eval("(invoke-double " + h(a) + " \"Add\" 1 2)"), "nil");
    EXPECT_EQ(eval("(invoke-string " + h(a) + " \"Greet\" \"you\")"), "hi you");
    EXPECT_EQ(eval("(invoke-string " + h(a) + " \"Add\" 1 2)"), "nil");
    // No address comes from a script.
    EXPECT_EQ(eval("(invoke-dword " + h(a) + " \"Poke\" 4096)"), "0");
    EXPECT_EQ(a->lastCall, "");
    // Unregistered methods, unknown and freed handles answer nothing.
    EXPECT_EQ(eval("(invoke-dword " + h(a) + " \"OnLButtonDown\" 0 0)"), "0");
    EXPECT_EQ(eval("(invoke-dword 999999 \"Add\" 1 2)"), "0");
    // Taken before the removal, since h() reads the widget; c must not be used afterwards.
    const std::string gone = h(c);
    frame.RemoveGraphics(3);
    EXPECT_EQ(eval("(invoke-dword " + gone + " \"Add\" 1 2)"), "0");
    EXPECT_EQ(eval("(invoke-string " + gone + " \"Greet\" \"x\")"), "nil");
    EXPECT_EQ(eval("(get-prop-type " + gone + " \"Caption\")"), "0");
}

TEST_F(ScriptBridge, PropertiesOnlyOfTheirKind) {
    // A setter of the wrong kind changes nothing, so the caption keeps its first value.
    eval("(set-integer-prop " + h(a) + " \"caption\" 5)");
    EXPECT_EQ(a->caption, "cap");
    eval("(set-string-prop " + h(a) + " \"CAPTION\" \"new\")");
    EXPECT_EQ(eval("(get-string-prop " + h(a) + " \"caption\")"), "new");
    eval("(set-integer-prop " + h(a) + " \"Count\" 12)");
    EXPECT_EQ(eval("(get-integer-prop " + h(a) + " \"count\")"), "12");
    EXPECT_EQ(eval("(get-integer-prop " + h(a) + " \"caption\")"), "0");
    eval("(set-double-prop " + h(a) + " \"Ratio\" 0.25)");
    EXPECT_EQ(eval("(get-double-prop " + h(a) + " \"ratio\")"), "0.25");
    // RegisterProbeClass does not enter "Visible"; it comes through the base class, and its value
    // is given by name, not number.
    EXPECT_EQ(eval("(get-enumerable-prop " + h(a) + " \"Visible\")"), "True");
    eval("(set-enumerable-prop " + h(a) + " \"visible\" \"False\")");
    EXPECT_FALSE(a->Visible());
    EXPECT_EQ(eval("(get-enumerable-prop " + h(a) + " \"Visible\")"), "False");
    EXPECT_EQ(eval("(get-prop-type " + h(a) + " \"Caption\")"), std::to_string(int(TTypeKind::tkUString)));
    EXPECT_EQ(eval("(get-prop-type " + h(a) + " \"Count\")"), "1");
    EXPECT_EQ(eval("(get-string-prop 0 \"caption\")"), "nil");
}

TEST_F(ScriptBridge, WidgetsAndFrames) {
    // Starts from a sibling and finds both widgets of that name in the order they were added.
    EXPECT_EQ(eval("(inner-get-widget-byname " + h(c) + " \"chart\")"), "'(" + h(a) + " " + h(b) + ")");
    // Unlike method and property names, widget names are matched with their case.
    EXPECT_EQ(eval("(inner-get-widget-byname " + h(c) + " \"Chart\")"), "'()");
    EXPECT_EQ(eval("(get-widget-byid " + h(a) + " 3)"), h(c));
    EXPECT_EQ(eval("(get-widget-byid " + h(a) + " 42)"), "0");
    EXPECT_EQ(eval("(get-widget-byid 0 3)"), "0");
    EXPECT_EQ(eval("(inner-get-frame-id " + h(a) + ")"), "HQFrame_G7");
    EXPECT_EQ(eval("(inner-get-frame-id 0)"), "");
    EXPECT_EQ(eval("(inner-get-assoc-widget " + h(a) + " \"x\")"), "'()");
    // Without a cycle argument the frame gets an empty text, hence the record ending in "|".
    eval("(goto-techanalyze-page " + std::to_string(frame.handle.Handle()) + " \"KLine\" \"600000.SH\")");
    EXPECT_EQ(frame.gotos, (std::vector<std::string>{"600000.SH|KLine|"}));
    // A widget's handle names no frame.
    eval("(goto-techanalyze-page " + h(a) + " \"KLine\" \"1\")");
    EXPECT_EQ(frame.gotos.size(), 1u);
    const std::uint32_t fh = frame.handle.Handle();
    {
        BridgeFrame other;
        EXPECT_NE(other.handle.Handle(), fh);
        EXPECT_EQ(ScriptFrames().Find(other.handle.Handle()), &other);
    }
    // The second frame has gone by now; its removal must take out its own entry only.
    EXPECT_EQ(ScriptFrames().Find(fh), &frame);
}

TEST_F(ScriptBridge, ApplicationFacts) {
    auto session = zrMake<zrfakes::Session>();
    session->servers.push_back(TZrServerItem("quote", "1.2.3.4", 9, 80, "say \"hi\""));
    context->session = session;
    // The list puts the 9 ahead of the address, and quotes inside a text are written as \x22 so
    // that they do not end the string early.
    EXPECT_EQ(eval("(inner-get-server-byalias \"quote\")"), "'(\"quote\" 9 \"1.2.3.4\" 80 \"say \\x22hi\\x22\")");
    EXPECT_EQ(eval("(inner-get-server-byalias \"none\")"), "nil");
    EXPECT_EQ(eval("(get-main-contract)"), "IF2406.CFE");
    EXPECT_EQ(eval("(get-login-user-type)"), "nil");  // no user
}

TEST_F(ScriptBridge, ScriptFilesLoadOnlyFromTheLayoutFolder) {
    dir.write("layout/page.hqs", "(+ 40 2)");
    dir.write("layout/sub/x.hqs", "(+ 1 1)");
    // Exists one level above the layout folder, so an empty answer for "../secret" cannot be put
    // down to a missing file.
    dir.write("secret.hqs", "(+ 6 6)");
    EXPECT_EQ(eval("(script_load_file_wrapper \"page\")"), "42");
    EXPECT_EQ(eval("(script_load_file_wrapper \"sub/x\")"), "2");
    for (const char* bad : {"../secret", "/etc/passwd", "sub/../../secret", "..\\\\secret", "C:x", ""})
        EXPECT_EQ(eval(std::string("(script_load_file_wrapper \"") + bad + "\")"), "") << bad;
    // Only "page" and "sub/x" got as far as the library; the other names were refused before any
    // file was asked for.
    EXPECT_EQ(library.asked.size(), 2u);
}

}  // namespace
}  // namespace widgets::test
