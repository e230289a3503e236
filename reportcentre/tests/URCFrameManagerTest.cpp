#include <gtest/gtest.h>

#include <QFocusEvent>
#include <filesystem>
#include <fstream>

#include <QCoreApplication>
#include <QLabel>
#include <mutex>
#include <string>
#include <vector>

#include "core/base/ZrTrace.h"
#include "core/http/tests/ZipFixture.h"
#include "outside/tools/Tools.h"
#include "reportcentre/ui/URCF9Grid.h"
#include "reportcentre/ui/URCFrameManager.h"
#include "testkit/HttpServer.h"
#include "testkit/PelmoWire.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"
#include "widgets/grid/F9DataGridView.h"

namespace reportcentre::tests {
namespace {

using ui::TfrmBinderFrame;
using ui::TZrURCFrameManager;

// A demo layout: a label, a data grid over a report command, a chart of two
// series and the binding document listing them (and a name that is none).
constexpr const char* kDemoLayout = R"(object frmDemo: TfrmDemo
  Width = 300
  Height = 200
  object lblState: TLabel
    Caption = 'waiting'
  end
  object gridData: TZrURCF9Grid
    Align = alClient
    Command = 'URC_DEMO'
    Columns = <
      item
        Caption = #20195#30721
        Width = 80
      end
      item
        Caption = 'Close'
        Format = '0.00'
      end>
  end
  object chtMain: TZMChart
    Align = alBottom
    object serClose: TLineSeries
    end
    object serVolume: TBarSeries
    end
  end
  object cscript: TURCScript
    Lines.Strings = (
      '<root><components><a n="gridData"/><a n="chtMain"/><a n="lblState"/>'
      '<a n="missing"/></components><script>'
      'procedure GridLoaded;'
      'begin'
      '  lblState.Caption := gridData.Cell2Str[0, 1] + '#39' '#39' + serClose + '#39','#39' + serVolume;'
      'end;'
      'begin'
      '  gridData.OnLoaded := '#39'GridLoaded'#39';'
      '  gridData.LoadGridData;'
      'end.</script></root>')
  end
end
)";

struct FrameManagerFixture : ::testing::Test {
    testkit::HttpServer Server;
    std::mutex LogLock;
    std::vector<std::string> Log;
    QWidget Page;
    QWidget* Panel = new QWidget(&Page);
    std::vector<std::string> Bodies;

    std::unique_ptr<TZrURCFrameManager> Manager() {
        auto m = std::make_unique<TZrURCFrameManager>([this] {
            layout::TURCRequestSettings s;
            s.ServerAddress = "127.0.0.1:" + std::to_string(Server.port());
            return s;
        });
        m->OnMessage = [this](TZrURCFrameManager&, const std::string& ALine) {
            std::lock_guard lock(LogLock);
            Log.push_back(ALine);
        };
        return m;
    }
    bool Logged(const std::string& APart) {
        std::lock_guard lock(LogLock);
        for (const std::string& l : Log)
            if (l.find(APart) != std::string::npos)
                return true;
        return false;
    }
    static bool Until(const std::function<bool()>& ACondition) {
        return testkit::waitFor([&] {
            QCoreApplication::processEvents();
            return ACondition();
        });
    }
    void ServeLayout(const std::string& AName, const std::string& AText) {
        Server.answer("GET", "/pelmo/URC110519/dfm/chinese/" + AName + ".dfm.zip",
                      testkit::httpAnswer(200, httptest::zipOneEntry("f.dfm", AText)));
    }
};

TEST_F(FrameManagerFixture, ALayoutBecomesALiveFrameWhoseGridLoadsItsCommand) {
    ServeLayout("Demo/uframeDemo", kDemoLayout);
    const std::string report =
        testkit::pelmo::encodeTextReport({"ZELMCODE", "CLOSE"}, {{"600000", "9.5"}, {"000001", "12.25"}});
    Server.on("POST", "/Pelmo/DataBroker.aspx", [&](const testkit::HttpRequest& r) {
        Bodies.push_back(r.body);
        return testkit::httpAnswer(200, testkit::pelmo::reportAnswer(report), "application/octet-stream");
    });
    Server.start();
    auto manager = Manager();
    TfrmBinderFrame* frame = nullptr;
    manager->OnDecodedDFM = [&](TfrmBinderFrame& F) { frame = &F; };
    manager->DownloadDFM(&Page, Panel, "uframeDemo", "Demo");
    ASSERT_TRUE(Until([&] { return frame != nullptr; }));
    EXPECT_EQ(frame->parentWidget(), Panel);
    EXPECT_EQ(frame->ScriptVariables(),
              (std::vector<std::pair<std::string, std::string>>{{"serClose", "serClose"}, {"serVolume", "serVolume"}}));
    ASSERT_NE(frame->Container(), nullptr);
    // The script's main block asked for the grid's data; its OnLoaded
    // handler saw the filled grid and the chart's series names.
    widgets::TZrF9DataGridView* view = frame->GridView("gridData");
    ASSERT_NE(view, nullptr);
    auto& grid = static_cast<ui::TZrURCF9Grid&>(view->grid());
    auto* label = dynamic_cast<QLabel*>(frame->FindComponent("lblState"));
    ASSERT_TRUE(Until([&] { return label->text() != "waiting"; }));
    ASSERT_EQ(Bodies.size(), 1u);
    EXPECT_EQ(Bodies[0], std::string("\x08\x00\x00\x00URC_DEMO", 12));
    EXPECT_EQ(grid.VisibleNodeCount(), 2);
    EXPECT_EQ(grid.Cell2Str(1, 1), "12.25");
    EXPECT_EQ(label->text(), "000001 serClose,serVolume");
    EXPECT_TRUE(Logged(" ReportRequest : URC_DEMO"));
    EXPECT_TRUE(Logged(" DFMLoad : http://127.0.0.1:"));
}

TEST_F(FrameManagerFixture, UnreadableLayoutsAndMissingScriptsAreLogged) {
    ServeLayout("Demo/broken", "object f: TfrmX\n  object b: TButton\n    Shell = 'x'\n  end\nend\n");
    ServeLayout("Demo/plain", "object f: TfrmX\n  object b: TButton\n    Caption = 'ok'\n  end\nend\n");
    Server.start();
    auto manager = Manager();
    int decoded = 0;
    TfrmBinderFrame* last = nullptr;
    manager->OnDecodedDFM = [&](TfrmBinderFrame& F) {
        ++decoded;
        last = &F;
    };
    manager->DownloadDFM(&Page, Panel, "broken", "Demo");
    ASSERT_TRUE(Until([&] { return Logged("DecodeDFM Error : line 3: Error reading b.Shell"); }));
    EXPECT_EQ(decoded, 0);
    manager->DownloadDFM(&Page, Panel, "plain", "Demo");
    ASSERT_TRUE(Until([&] { return decoded == 1; }));
    EXPECT_TRUE(Logged("TfrmBinderFrame.Init Error : Script = nil"));
    ASSERT_NE(last->FindComponent("b"), nullptr);

    // A script that does not compile leaves the controls without behaviour.
    ServeLayout("Demo/badscript",
                "object f: TfrmX\n  object b: TButton\n  end\n  object cscript: TURCScript\n"
                "    Lines.Strings = (\n      '<root><components><a n=\"b\"/></components>'\n"
                "      '<script>begin b.Caption := ; end.</script></root>')\n  end\nend\n");
    manager->DownloadDFM(&Page, Panel, "badscript", "Demo");
    ASSERT_TRUE(Until([&] { return decoded == 2; }));
    EXPECT_TRUE(Logged("fsScript Compile Error:"));
    EXPECT_TRUE(Logged("Source position: "));
    EXPECT_NE(last->FindComponent("b"), nullptr);
}

TEST_F(FrameManagerFixture, FocusInTheLayoutsControlsRaisesTheEnterAndExitEvents) {
    ServeLayout("Demo/inputs",
                "object f: TfrmX\n  object edtCode: TEdit\n  end\n  object spnYears: TSpinEdit\n"
                "  end\n  object chart: TZMChart\n  end\n  object cscript: TURCScript\n"
                "    Lines.Strings = (\n      '<root><components><a n=\"edtCode\"/><a n=\"spnYears\"/>"
                "<a n=\"chart\"/></components><script>begin end.</script></root>')\n  end\nend\n");
    Server.start();
    auto manager = Manager();
    std::vector<std::string> events;
    auto record = [&](const char* AKind) {
        return [&events, AKind](QObject& ASender) {
            events.push_back(std::string(AKind) + " " + ASender.objectName().toStdString());
        };
    };
    manager->OnEditEnter = record("edit-enter");
    manager->OnEditExit = record("edit-exit");
    manager->OnZelmCodeEnter = record("code-enter");
    manager->OnZelmCodeExit = record("code-exit");
    TfrmBinderFrame* frame = nullptr;
    manager->OnDecodedDFM = [&](TfrmBinderFrame& F) { frame = &F; };
    Page.show();
    manager->DownloadDFM(&Page, Panel, "inputs", "Demo");
    ASSERT_TRUE(Until([&] { return frame != nullptr; }));
    for (const char* name : {"edtCode", "spnYears", "chart"}) {
        auto* w = qobject_cast<QWidget*>(frame->FindComponent(name));
        ASSERT_NE(w, nullptr) << name;
        QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
        QCoreApplication::sendEvent(w, &in);
        QCoreApplication::sendEvent(w, &out);
    }
    EXPECT_EQ(events, (std::vector<std::string>{"code-enter edtCode", "code-exit edtCode", "edit-enter spnYears",
                                                "edit-exit spnYears", "edit-enter chart", "edit-exit chart"}));
}

TEST_F(FrameManagerFixture, TheDebugSwitchFileCopiesLogLinesToTheDeveloperLog) {
    testkit::TempDir dir;
    std::vector<std::string> traced;
    core::SetZrTraceSink([&](const std::string& ALine) { traced.push_back(ALine); });
    tools::Configure({dir.path() / "install", dir.path() / "user"});
    {
        auto quiet = Manager();
        EXPECT_FALSE(quiet->IsSendCodeSite());
        quiet->AddLog("not copied");
    }
    std::filesystem::create_directories(dir.path() / "install" / "bin");
    std::ofstream(dir.path() / "install" / "bin" / "ludex.debug") << "";
    {
        auto loud = Manager();
        EXPECT_TRUE(loud->IsSendCodeSite());
        loud->AddLog("copied");
    }
    tools::Configure({});
    core::SetZrTraceSink(nullptr);
    EXPECT_EQ(traced, std::vector<std::string>{"copied"});
    // OnMessage hears every line either way.
    EXPECT_TRUE(Logged("not copied"));
}

}  // namespace
}  // namespace reportcentre::tests
