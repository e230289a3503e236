/*
 * Times the path from layout text to a live frame: the text is prepared, read as a form
 * description, built into a TURCLayoutFrame, and its embedded script extracted or compiled and
 * run. One generated layout feeds three of the benchmarks, so the plain read can be set against
 * the build and the run. The other two time the script engine itself, on a counting loop and on a
 * grid repaint that calls a script handler. Except in the plain read, a wrong result throws
 * std::runtime_error.
 */
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <stdexcept>
#include <string>

#include "bench/BenchApp.h"
#include "bench/BenchTargets.h"
#include "platform/gfx/Bitmap.h"
#include "reportcentre/grid/URCReportGrid.h"
#include "reportcentre/layout/DfmReader.h"
#include "reportcentre/layout/URCFrameContainer.h"
#include "reportcentre/ui/URCGridViews.h"
#include "reportcentre/ui/URCLayoutFactory.h"
#include "reportcentre/ui/URCScriptEngine.h"
#include "screener/broker/PelmoResponse.h"
#include "screener/libraries/ScreenerLibraries.h"
#include "testkit/PelmoWire.h"

namespace {

// 300 controls in 30 panels of 9 (labels, edits, buttons, combo boxes),
// and a binding document with a 2,000-line script.
std::string LayoutOf300Controls() {
    std::string text = "object frmBench: TfrmBench\n  Width = 1000\n  Height = 800\n";
    // Counts panels and their children together: 30 panels times 1 + 9 gives the 300 controls, to
    // which the cscript object below adds one more component.
    int n = 0;
    for (int p = 0; p < 30; ++p) {
        text += "  object pnl" + std::to_string(p) + ": TPanel\n    Align = alTop\n    Height = 24\n";
        ++n;
        for (int c = 0; c < 9; ++c, ++n) {
            static const char* kClasses[] = {"TLabel", "TEdit", "TButton", "TComboBox"};
            const std::string cls = kClasses[c % 4];
            text += "    object c" + std::to_string(n) + ": " + cls + "\n      Left = " + std::to_string(c * 100) +
                    "\n      Width = 90\n      Hint = 'control " + std::to_string(n) + "'\n";
            if (cls == "TComboBox")
                text += "      Items.Strings = (\n        'a'\n        'b')\n";
            else
                text += "      Caption = 'c" + std::to_string(n) + "'\n";
            text += "      OnClick = Handler\n    end\n";
        }
        text += "  end\n";
    }
    // Each quoted literal is one entry of Lines. The first holds the component list, 30 entries in
    // steps of 10, and also opens the script, so markup and code share one string list.
    text += "  object cscript: TURCScript\n    Lines.Strings = (\n      '<root><components>";
    for (int i = 0; i < 300; i += 10)
        text += "<a n=\"c" + std::to_string(i) + "\"/>";
    text += "</components><script>var x;'\n      'begin'\n      '  x := 0;'\n";
    for (int i = 0; i < 2000; ++i)
        text += "      '  x := x + " + std::to_string(i) + ";'\n";
    text += "      'end.</script></root>')\n  end\nend\n";
    return text;
}

// One untimed build is checked first. Each iteration then repeats the whole path with a new frame,
// so the time also includes destroying that frame.
void BM_LayoutTextToFrame(benchmark::State& state) {
    bench::EnsureApp<QApplication>();
    const std::string layout = LayoutOf300Controls();
    {
        reportcentre::ui::TURCLayoutFrame check;
        reportcentre::ui::BuildLayoutInto(
            check, reportcentre::layout::ReadDfmText(*reportcentre::layout::PrepareLayoutText(layout)));
        // dynamic_cast gives null for a missing or differently typed component, and the null test
        // comes before script->Lines is read. The 301 components are the 300 controls plus
        // cscript.
        auto* script = dynamic_cast<reportcentre::ui::TURCScript*>(check.FindComponent("cscript"));
        if (check.Components().size() != 301 || !script ||
            reportcentre::layout::TFrameContainer(script->Lines).Controls().size() != 30)
            throw std::runtime_error("the bench layout did not build whole");
    }
    for (auto _ : state) {
        reportcentre::ui::TURCLayoutFrame frame;
        reportcentre::ui::BuildLayoutInto(
            frame, reportcentre::layout::ReadDfmText(*reportcentre::layout::PrepareLayoutText(layout)));
        auto* script = static_cast<reportcentre::ui::TURCScript*>(frame.FindComponent("cscript"));
        benchmark::DoNotOptimize(reportcentre::layout::TFrameContainer(script->Lines).GetScript());
    }
}
BENCHMARK(BM_LayoutTextToFrame)->Unit(benchmark::kMillisecond);

// From text to a running frame: the layout built, its 2,000-line script
// compiled and run over the listed controls.
void BM_LayoutTextToRunningFrame(benchmark::State& state) {
    bench::EnsureApp<QApplication>();
    const std::string layout = LayoutOf300Controls();
    // The engine is declared after the frame and so is destroyed first; the components handed to
    // it by pointer outlive it.
    auto run = [&] {
        reportcentre::ui::TURCLayoutFrame frame;
        reportcentre::ui::BuildLayoutInto(
            frame, reportcentre::layout::ReadDfmText(*reportcentre::layout::PrepareLayoutText(layout)));
        auto* script = static_cast<reportcentre::ui::TURCScript*>(frame.FindComponent("cscript"));
        const reportcentre::layout::TFrameContainer container(script->Lines);
        reportcentre::ui::TURCLayoutScript engine;
        for (const auto& record : container.Controls())
            engine.AddComponent(record.Name, frame.ComponentClass(record.Name), frame.FindComponent(record.Name));
        std::string error;
        bool compile = false;
        if (!engine.CompileAndRun(container.GetScript(), error, compile))
            throw std::runtime_error("the bench script failed: " + error);
    };
    // An untimed pass first: a script failure throws before timing starts, and work done only on
    // first use stays out of the figures.
    run();
    for (auto _ : state)
        run();
}
BENCHMARK(BM_LayoutTextToRunningFrame)->Unit(benchmark::kMillisecond);

// Simple script statements in a loop, the count checked afterwards; the
// 100,000-statement run is the baseline of the same run.
void BM_ScriptStatements(benchmark::State& state) {
    bench::EnsureApp<QApplication>();
    // The program's scripters have the system library, whose IntToStr this calls.
    registerStartupScreenerLibraries();
    const int count = static_cast<int>(state.range(0));
    QLabel label;
    reportcentre::ui::TURCLayoutScript engine;
    engine.AddComponent("lblSum", "TLabel", &label);
    engine.Limits.InstructionBudget = 0;
    engine.Limits.TimeBudgetMs = 60000;
    // The count becomes the loop bound, so for 100,000 the script must leave 100000 in the label.
    // The source is built once, but each iteration compiles it again.
    const std::string source = "var i, x; begin x := 0; for i := 1 to " + std::to_string(count) +
                               " do x := x + 1; lblSum.Caption := IntToStr(x); end.";
    for (auto _ : state) {
        // Emptied so that the text left by the previous iteration cannot pass the check below.
        label.clear();
        std::string error;
        bool compile = false;
        if (!engine.CompileAndRun(source, error, compile) || label.text() != QString::number(count))
            throw std::runtime_error("the statements did not all run: " + error);
    }
}
BENCHMARK(BM_ScriptStatements)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The reading alone, the baseline of the same run.
void BM_LayoutTextRead(benchmark::State& state) {
    const std::string layout = LayoutOf300Controls();
    for (auto _ : state)
        benchmark::DoNotOptimize(reportcentre::layout::ReadDfmText(*reportcentre::layout::PrepareLayoutText(layout)));
}
BENCHMARK(BM_LayoutTextRead)->Unit(benchmark::kMillisecond);

// A report grid drawn by its layout's script: a page of 5,000 rows of 10
// columns repainted with the script's OnCustomDraw handler called for every
// visible cell (it rewrites the texts of one column), the engine checking
// its own time budget on each call. Target: a page in 8 ms, as the plain
// grid's page; the baseline is the same view's repaint without a handler.
namespace customdraw {

constexpr int kRows = 5000;
constexpr int kCols = 10;

// Encodes the rows as a broker answer and lets TPelmoResponse decode them into the report, whose
// ownership passes to the caller. Column 0 is text, from 60100000 to 60104999; the others are
// doubles, such as 4 at row 4, column 1.
std::unique_ptr<reportcentre::TPelmoReport> report() {
    namespace pelmo = testkit::pelmo;
    std::vector<pelmo::Column> columns;
    for (int c = 0; c < kCols; ++c)
        columns.push_back({"C" + std::to_string(c), c == 0 ? pelmo::String : pelmo::Double});
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < kRows; ++r) {
        std::vector<std::string> row{"60" + std::to_string(100000 + r)};
        for (int c = 1; c < kCols; ++c)
            row.push_back(pelmo::raw<double>(r * 1.25 - c));
        rows.push_back(std::move(row));
    }
    screener::broker::TPelmoResponse response;
    response.Deserialize(pelmo::reportAnswer(pelmo::encodeReport(3, columns, rows)));
    return std::move(response.Report);
}

// Compares whole texts, so S60100000 does not count as 60100000; the benchmark's final check
// depends on this.
bool painted(const reportcentre::ui::TZrURCReportGridView& AView, const std::string& AText) {
    for (const auto& t : AView.surface().paintedTexts())
        if (t.text == AText)
            return true;
    return false;
}

void BM_CustomDrawnGridPage(benchmark::State& state) {
    bench::EnsureApp<QApplication>();
    // painted() relies on this text layer, so it is switched on before the first redraw and off
    // again at the end.
    gfx::Bitmap::setTextLayerEnabled(true);
    // The grid receives a plain pointer to this report, which is declared before the view and so
    // outlives it.
    auto rows = report();
    reportcentre::ui::TZrURCReportGridView view;
    view.resize(1600, 900);
    reportcentre::TZrGridBand& band = view.grid().AddBand();
    for (int c = 0; c < kCols; ++c) {
        reportcentre::TZrGridColumn& col = band.AddColumn();
        col.Caption = col.ColumnName = "C" + std::to_string(c);
    }
    view.grid().SetReport(rows.get());
    view.Rebind();
    // Measured before the script is bound, since afterwards each redraw would run the handler too.
    const double baselineMs = bench::MedianMs(5, [&] { view.Redraw(); });
    if (!painted(view, "60100000")) {
        std::string seen;
        for (std::size_t i = 0; i < view.surface().paintedTexts().size() && i < 12; ++i)
            seen += " [" + view.surface().paintedTexts()[i].text + "]";
        throw std::runtime_error("the plain page was not painted:" + seen);
    }

    QLabel label;
    reportcentre::ui::TURCLayoutScript script;
    script.AddComponent("lblState", "TLabel", &label);
    script.AddComponent("gridReport", "TZrURCReportGrid", &view);
    std::string error;
    bool compile = false;
    // The main block binds GridDraw by name, and the caption set after it shows that the block ran
    // to its end. AText is a var parameter, so the handler's assignment changes the drawn text:
    // 60100000 becomes S60100000 in column 0, while other columns keep theirs.
    if (!script.CompileAndRun("procedure GridDraw(ACol, ARow, ACanvas; var AText: string);\n"
                              "begin if ACol = 0 then AText := 'S' + AText; end;\n"
                              "begin gridReport.OnCustomDraw := 'GridDraw'; lblState.Caption := 'bound'; end.",
                              error, compile) ||
        label.text() != "bound")
        throw std::runtime_error("the draw handler was not bound: " + error);
    bench::Timed timed;
    for (auto _ : state)
        timed([&] { view.Redraw(); });
    if (!painted(view, "S60100000") || painted(view, "60100000"))
        throw std::runtime_error("the handler did not draw the page");
    gfx::Bitmap::setTextLayerEnabled(false);
    bench::Report(state, timed.MsPerIteration(state), 8.0, baselineMs);
}
BENCHMARK(BM_CustomDrawnGridPage)->Unit(benchmark::kMillisecond);

}  // namespace customdraw

}  // namespace
