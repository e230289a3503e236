// The page's files: graph files on pages of their own, and work files saved
// as graph files that carry the work file's series and time frame.
#include <QAction>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFont>
#include <QLabel>
#include <QMetaObject>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <system_error>

#include "core/contracts/IMasterPage.h"
#include "core/contracts/ZrExceptions.h"
#include "core/format/UILanguage.h"
#include "core/format/ZrFormat.h"
#include "core/httpclient/ZrHTTPClientWrapper.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/OutsideText.h"
#include "core/ui/ZrQtBoundary.h"
#include "core/url/ServerAddress.h"
#include "kovra/addin/ZrKovraGraphPages.h"
#include "kovra/addin/ZrKovraPage.h"
#include "kovra/addin/ZrKovraPageFrame.h"
#include "kovra/addin/ZrKovraSavedFiles.h"
#include "kovra/addin/ZrKovraSavedFilesPane.h"
#include "kovra/addin/ZrKovraTemplateList.h"
#include "kovra/chart/uZrKovraGraphTool.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraContext.h"
#include "kovra/core/ZrKovraLog.h"
#include "kovra/ui/ZrKovraChartWidget.h"
#include "kovra/ui/ZrKovraDataGrid.h"
#include "kovra/ui/ZrKovraPageSettings.h"
#include "kovra/ui/ZrKovraUi.h"
#include "kovra/ui/ZrKovraWorkFileTree.h"
#include "kovra/ui/uZrKovraExportDlg.h"
#include "kovra/ui/uZrKovraSmallForms.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"

namespace kovra {

namespace {

// Opens, saves and resets the page's work file and the graph files that have pages of their own. A
// graph whose attachment stream holds series opens as the work file, and one without gets a
// separate page. When a graph or data template replaces the work file, its series are decoded into
// a local list first, and the old ones are cleared only after that has worked. Saving goes the
// other way: the series are put into the chart's attachment and the whole is written as one file.
// Two dirty marks, the work file's and the chart's, decide whether the user is asked to save.
void kovraFilesLog(const std::string& AText) { TZrKovraLog::CreateLog().AddOneLog(AText); }

// Graph files stay far below this size.
constexpr std::size_t kMaxGraphFile = std::size_t{64} << 20;

constexpr const char* kFilesCaptionCn = "经济数据库(Kovra)";
constexpr const char* kFilesCaptionEn = "Economic Database(Kovra)";

// Takes the path by value, so the caller's stays unchanged. Only the text after the last dot is
// replaced: gdp.v2.qgt becomes gdp.v2.qet, and a name with no dot gets the extension added.
std::filesystem::path withExtension(std::filesystem::path AName, const char* AExtension) {
    AName.replace_extension(AExtension);
    return AName;
}

}  // namespace

namespace {
std::filesystem::path kovraPageUserFolder(IZrContext* AContext) {
    return GetKovraUserFolder(AContext ? AContext->GetUserID() : std::string());
}
}  // namespace

void TfrmKovraPage::OpenGraph() {
    const std::filesystem::path folder = kovraPageUserFolder(FContext.get());
    std::filesystem::path file;
    // When ChooseGraphFile is set it takes the place of the dialog. An empty path from either one
    // ends the call with nothing opened.
    if (ChooseGraphFile)
        file = ChooseGraphFile(folder);
    else
        file = std::filesystem::u8path(
            core::ui::AskOpenFileName(
                this, QString::fromUtf8(SelectTextByLanguage("打开图形", "Open Graph")),
                QString::fromStdString(folder.string()),
                QString::fromUtf8(SelectTextByLanguage("图形文件 (*.qgt)", "Graph files (*.qgt)")), nullptr,
                QFileDialog::DontUseNativeDialog)
                .toStdString());
    if (!file.empty())
        OpenGraphFile(file);
}

// Shows the failure in the series title, with the file's stem and no folder or extension. The
// result is always false, so that a caller can report and fail in a single return statement.
bool TfrmKovraPage::cannotOpen(const std::filesystem::path& AFileName) {
    core::ui::SetOutsideText(FSeriesTitle, QString::fromUtf8(AFileName.stem().string() +
                                                             SelectTextByLanguage(" 无法打开", " cannot be opened")));
    return false;
}

bool TfrmKovraPage::OpenGraphFile(const std::filesystem::path& AFileName) {
    // A file shown already: its page comes to the front.
    if (FGraphs->FrontGraphFile(AFileName))
        return true;
    const std::optional<std::string> bytes = platform::file::readFile(AFileName, kMaxGraphFile);
    // ReadGraph gets the optional itself, without a test here. The *bytes below therefore relies
    // on ReadGraph giving no space when the file could not be read; keep that rule if either side
    // changes.
    std::unique_ptr<TZrKovraChartWorkSpace> space = FGraphs->ReadGraph(bytes);
    if (!space)
        return cannotOpen(AFileName);
    // A graph that carries a work file opens as the work file.
    if (!space->ChartControl()->Control().AttachmentStream.empty())
        return openWorkFileGraph(AFileName, *bytes);
    FGraphs->AddGraphPage(std::move(space), AFileName);
    return true;
}

// Adds a saved file's series to the open work file without clearing it, and returns true only if
// at least one series was added. The decoding fills a local list, so a file that fails leaves the
// work file alone.
bool TfrmKovraPage::AppendSavedFile(const std::filesystem::path& AFileName) {
    TKovraOwnedSeriesList series;
    try {
        const std::optional<std::string> bytes = platform::file::readFile(AFileName, kMaxGraphFile);
        // A file that cannot be read is turned into an exception, so it takes the same path
        // through the log and the message as a damaged one.
        if (!bytes)
            throw EReadError("cannot read " + AFileName.string());
        // The extension is lowered first, so .QDT also counts as a bare series stream. Anything
        // else is taken for a graph.
        if (platform::text::asciiLower(AFileName.extension().string()) == ".qdt") {
            series = LoadKovraWorkFileStream(*bytes);
        } else {
            // A graph file keeps its work file's series beside the graph.
            TZrKovraChartControl probe(&FSettings->State(), nullptr, nullptr);
            // The probe is a throwaway control, used to get at AttachmentStream; the page's own
            // chart is not involved.
            probe.LoadFromStream(*bytes);
            series = LoadKovraWorkFileStream(probe.AttachmentStream);
        }
    } catch (const std::exception& e) {
        kovraFilesLog(std::string("Read template failure, Exception : ") + e.what());
        return cannotOpen(AFileName);
    }
    // A readable file without series returns false with no message, and the work file is not
    // marked as changed.
    if (series.empty())
        return false;
    // Series that join the work file are passed with false; the two places that replace the work
    // file clear it first and pass true.
    FWorkFileView->Model().AddLoadedSeriesAndUpdateUI(std::move(series), false);
    refreshWorkFileView();
    setWorkFileDirty(true);
    return true;
}

// Reads the stream twice. The first pass, into a probe, shows that both the graph and its series
// list can be decoded; the second loads the page's own chart, after the old work file has been
// cleared.
bool TfrmKovraPage::openWorkFileGraph(const std::filesystem::path& AFileName, std::string_view AStream) {
    TZrKovraChartWorkSpace& chart = *ChartSpace();
    TZrKovraChartControl& control = chart.ChartControl()->Control();
    // The series first: a damaged list changes nothing.
    TKovraOwnedSeriesList series;
    std::string attachment;
    try {
        TZrKovraChartControl probe(&FSettings->State(), nullptr, nullptr);
        probe.LoadFromStream(AStream);
        attachment = probe.AttachmentStream;
        series = LoadKovraWorkFileStream(attachment);
    } catch (const std::exception& e) {
        kovraFilesLog(std::string("Read Graph Error:") + e.what());
        return cannotOpen(AFileName);
    }
    // The page changes from here on. The request is stopped before the series are cleared, so it
    // is not left running for series that are gone.
    stopDataRequest();
    clearWorkFile();
    FGraphs->ResetGraph();
    control.LoadFromStream(AStream);
    // Copied straight after loading and written back further down, so the values from the file
    // hold whatever the steps in between do to the control.
    const bool hasTimeFrame = control.IsSetTimeFrame;
    const TZrKovraTimeFrameSetting timeFrame = control.TimeFrameSetting;
    FWorkFileView->Model().AddLoadedSeriesAndUpdateUI(std::move(series), true);
    FWorkFileName = AFileName;
    FGraphs->SetWorkFileGraphFile(AFileName);
    // The time frame the work file was saved with.
    if (hasTimeFrame) {
        // Only a file saved with a time frame changes the session's state; otherwise the present
        // frame stays in force. This must come before ViewData at the end, which is meant to work
        // within the restored frame.
        TZrKovraState& state = FSettings->State();
        state.TFPeriodType = timeFrame.TFPeriodType;
        state.LastObs = timeFrame.LastObs;
        state.LastType = timeFrame.LastType;
        state.ObsFrom = timeFrame.ObsFrom;
        state.ObsTo = timeFrame.ObsTo;
    }
    // What was just read is what is saved.
    control.TimeFrameSetting = timeFrame;
    control.IsSetTimeFrame = hasTimeFrame;
    control.SetIsGraphDirty(false);
    control.IsSetTimeFrame = hasTimeFrame;
    refreshWorkFileView();
    setWorkFileDirty(false);
    SetPageCaption(SelectTextByLanguage("经济数据库(Kovra)", "Economic Database(Kovra)") + " - " +
                   AFileName.filename().string());
    chart.SeriesBar()->UpdateSeriesListBox();
    control.UpdateActions();
    chart.ChartControl()->SyncActions();
    // Brings back the tab that was in front at saving: saveGraphTo sets IsInGraphTab when page 1
    // was showing, and otherwise page 0 is chosen.
    DataGraphPages()->setCurrentIndex(control.IsInGraphTab ? 1 : 0);
    chart.ChartControl()->RepaintChart();
    // The observations again, within the saved time frame.
    FJustAdded.clear();
    FWorkFileView->clearSelection();
    ViewData();
    return true;
}

// The grid's list and FJustAdded, which holds bare pointers, are emptied before the work-file
// model clears its series, so neither is left pointing at a removed one. The graph and the dirty
// mark are not touched here; callers reset them themselves.
void TfrmKovraPage::clearWorkFile() {
    FDataView->Model().ClearSeriesList();
    FDataView->Model().DisplayDateList.clear();
    FDataView->Bind(true);
    FJustAdded.clear();
    FWorkFileView->Model().ClearSeries();
    FWorkFileName.clear();
    refreshWorkFileView();
}

// True tells the caller that it may drop the present state: nothing was dirty, the user answered
// No, or answered Yes and the save succeeded. After a No both dirty marks are still set, and it is
// the caller who clears them.
bool TfrmKovraPage::PromptSaveWhenDirty() {
    const bool graphDirty = ChartSpace()->ChartControl()->Control().IsGraphDirty();
    if (!FWorkFileDirty && !graphDirty)
        return true;
    const int answer =
        ShowLanguageMessageBoxEx("数据发生了修改,是否进行保存?", "Data has been modified.Do you save it?",
                                 kFilesCaptionCn, miQuestion | kMsgYesNoCancel, kFilesCaptionEn);
    // A save that fails or is cancelled keeps the work file: the caller stops.
    if (answer == kMsgYes)
        return SaveGraphExecute();
    return answer != kMsgCancel;
}

// False means that the prompt stopped the call before any reset, so the page still has its work
// file.
bool TfrmKovraPage::NewWorkFile() {
    if (!PromptSaveWhenDirty())
        return false;
    stopDataRequest();
    clearWorkFile();
    setWorkFileDirty(false);
    FSettings->ResetStateFromUser();
    FGraphs->ResetGraph();
    FSeriesTitle->clear();
    SetPageCaption(SelectTextByLanguage("经济数据库(Kovra)", "Economic Database(Kovra)"));
    return true;
}

// A null AGraphPage means the work file: its chart is saved together with its series. A graph page
// is saved as it is, with its attachment left alone. Exceptions are logged and shown to the user,
// and the caller just gets false.
bool TfrmKovraPage::saveGraphTo(const std::filesystem::path& AFileName, TZrKovraChartWorkSpace* AGraphPage) {
    try {
        std::filesystem::create_directories(AFileName.parent_path());
        std::string bytes;
        if (AGraphPage) {
            AGraphPage->ChartControl()->Control().SaveToStream(bytes);
        } else {
            TZrKovraChartControl& control = ChartSpace()->ChartControl()->Control();
            // The tab and the series must be in the control before SaveToStream, since that call
            // produces the bytes. The attachment is also what later makes OpenGraphFile treat the
            // file as a work file.
            control.IsInGraphTab = DataGraphPages()->currentIndex() == 1;
            control.AttachmentStream = FWorkFileView->Model().SaveToStream();
            control.SaveToStream(bytes);
        }
        // Written whole under a temporary name: a failure keeps the old file.
        platform::file::writeFileAtomic(AFileName, {bytes});
    } catch (const std::exception& e) {
        kovraFilesLog(std::string("Save graph failure, Exception : ") + e.what());
        ShowLanguageMessageBoxEx(core::format::Format("保存文件失败,原因:%s", {std::string(e.what())}),
                                 core::format::Format("File save fail due to %s", {std::string(e.what())}),
                                 kFilesCaptionCn, miError, kFilesCaptionEn);
        return false;
    }
    return true;
}

// Saves either the graph page in front or the work file. False means that the user cancelled or
// the write failed, and in both cases the file names and dirty marks are as before.
bool TfrmKovraPage::SaveGraphExecute() {
    const std::filesystem::path folder = kovraPageUserFolder(FContext.get());
    // Pages 0 and 1 are the work file's data and graph; from index 2 on, a page holds a graph of
    // its own. So graphPage stays null while the work file is in front.
    TZrKovraChartWorkSpace* graphPage = DataGraphPages()->currentIndex() > 1 ? CurrentChartSpace() : nullptr;
    const std::filesystem::path* graphFile = FGraphs->GraphFileOf(graphPage);
    const bool isGraphFile = graphFile != nullptr;
    // The proposed name comes from the graph page's own file, then from the work file's graph
    // file, then from the work file's name. If all of these are empty, the first series'
    // description is used, or "New Template" when there is no series to take it from.
    std::filesystem::path proposed = isGraphFile                             ? *graphFile
                                     : !FGraphs->WorkFileGraphFile().empty() ? FGraphs->WorkFileGraphFile()
                                                                             : FWorkFileName;
    if (proposed.empty()) {
        const TZrKovraSeriesList& all = WorkFile();
        std::string name = all.empty() || !all.front()->POrigSeriesInfo
                               ? std::string(SelectTextByLanguage("新建模板", "New Template"))
                               : (FieldText(all.front()->POrigSeriesInfo->Description,
                                            sizeof all.front()->POrigSeriesInfo->Description));
        // A description may hold characters that a file name must not, so they are removed before
        // it becomes a path.
        proposed = std::filesystem::u8path(RemoveInvalidFileNameChars(name) + ".qet");
    }
    // Only the bare name survives: the folder becomes the user's and the extension .qet. A work
    // file opened from another folder as gdp.qgt is proposed as gdp.qet in the user's folder.
    proposed = folder / withExtension(proposed.filename(), ".qet");
    std::filesystem::path chosen;
    if (ChooseSaveFile)
        chosen = ChooseSaveFile(proposed);
    else
        chosen = std::filesystem::u8path(
            core::ui::AskSaveFileName(this, QString::fromUtf8(SelectTextByLanguage("保存模板", "Save Template")),
                                      QString::fromStdString(proposed.string()),
                                      QStringLiteral("Zelm kovra template files (*.qet)"), nullptr,
                                      QFileDialog::DontUseNativeDialog)
                .toStdString());
    if (chosen.empty())
        return false;
    // Applied again after the choice, because a user can type any extension: sales.qgt is saved as
    // sales.qet.
    chosen = withExtension(chosen, ".qet");
    if (!saveGraphTo(chosen, graphPage))
        return false;
    // Saving a separate graph ends here, so the work file's name, dirty marks and caption are not
    // changed by it.
    if (isGraphFile) {
        FGraphs->GraphFileSaved(graphPage, chosen);
        FSavedFiles->LoadMyKovra();
        return true;
    }
    // Reached only after a successful write. A failed save thus keeps the old name and both marks,
    // and PromptSaveWhenDirty still sees unsaved work the next time.
    FWorkFileName = chosen;
    FGraphs->SetWorkFileGraphFile(chosen);
    setWorkFileDirty(false);
    FSavedFiles->LoadMyKovra();
    ChartSpace()->ChartControl()->Control().SetIsGraphDirty(false);
    SetPageCaption(SelectTextByLanguage("经济数据库(Kovra)", "Economic Database(Kovra)") + " - " +
                   chosen.filename().string());
    return true;
}

bool TfrmKovraPage::OpenTemplateFile(const std::filesystem::path& AFileName) {
    // With an error_code, is_regular_file returns false instead of throwing when the path cannot
    // be examined.
    std::error_code ec;
    const std::string ext = AFileName.extension().string();
    // A series file is handled before the save prompt because it adds to the work file and
    // replaces nothing. Afterwards the work file counts as changed.
    if (ext == ".qss" && std::filesystem::is_regular_file(AFileName, ec)) {
        // A series file joins the open work file; a damaged one changes nothing.
        stopDataRequest();
        try {
            FWorkFileView->Model().LoadSeriesFromFile(AFileName);
        } catch (const std::exception& e) {
            kovraFilesLog(std::string("Read series file failure, Exception : ") + e.what());
            return cannotOpen(AFileName);
        }
        refreshWorkFileView();
        setWorkFileDirty(true);
        return true;
    }
    // Other extensions and paths that are not regular files are turned away before the user is
    // asked about saving.
    if (!std::filesystem::is_regular_file(AFileName, ec) || (ext != ".qet" && ext != ".qgt" && ext != ".qdt"))
        return false;
    if (!PromptSaveWhenDirty())
        return false;
    setWorkFileDirty(false);
    ChartSpace()->ChartControl()->Control().SetIsGraphDirty(false);
    if (ext != ".qdt")
        return OpenGraphFile(AFileName);
    // A data template: the work file's series alone.
    const std::optional<std::string> bytes = platform::file::readFile(AFileName, kMaxGraphFile);
    TKovraOwnedSeriesList series;
    try {
        if (!bytes)
            throw EReadError("cannot read " + AFileName.string());
        series = LoadKovraWorkFileStream(*bytes);
    } catch (const std::exception& e) {
        kovraFilesLog(std::string("Read template failure, Exception : ") + e.what());
        return cannotOpen(AFileName);
    }
    // The series are decoded by now, so the old work file can go. A data template brings no graph,
    // hence the reset chart and the data page in front.
    stopDataRequest();
    clearWorkFile();
    FGraphs->ResetGraph();
    FWorkFileView->Model().AddLoadedSeriesAndUpdateUI(std::move(series), true);
    FWorkFileName = AFileName;
    refreshWorkFileView();
    DataGraphPages()->setCurrentIndex(0);
    return true;
}

void TfrmKovraPage::DoOpenTemplateFile() {
    if (!PromptSaveWhenDirty())
        return;
    const std::filesystem::path folder = kovraPageUserFolder(FContext.get());
    std::filesystem::path file;
    if (ChooseTemplateFile)
        file = ChooseTemplateFile(folder);
    else
        file = std::filesystem::u8path(
            core::ui::AskOpenFileName(this, QString::fromUtf8(SelectTextByLanguage("打开模板", "Open Template")),
                                      QString::fromStdString(folder.string()),
                                      QStringLiteral("Zelm kovra template files (*.qet);;Zelm graph template "
                                                     "files (*.qgt);;Zelm data template files (*.qdt)"),
                                      nullptr, QFileDialog::DontUseNativeDialog)
                .toStdString());
    if (file.empty())
        return;
    // Asked already.
    setWorkFileDirty(false);
    // OpenTemplateFile prompts again if either mark is set, so both are cleared to avoid asking
    // twice. This waits until a file has been chosen: a cancelled dialog leaves the marks in
    // place.
    ChartSpace()->ChartControl()->Control().SetIsGraphDirty(false);
    OpenTemplateFile(file);
}

void TfrmKovraPage::ImportActionExecute() { core::ui::ExecWatched(new TfrmKovraImport(this)); }

QTabWidget* TfrmKovraPage::DataGraphPages() const { return FGraphs->Pages(); }
// ChartSpace is the work file's chart whichever tab is in front, while CurrentChartSpace follows
// the tab and can be null, so its result needs a test.
TZrKovraChartWorkSpace* TfrmKovraPage::ChartSpace() const { return FGraphs->WorkFileChart(); }
TZrKovraChartWorkSpace* TfrmKovraPage::ChartSpaceOfPage(int AIndex) const { return FGraphs->ChartSpaceOfPage(AIndex); }
TZrKovraChartWorkSpace* TfrmKovraPage::CurrentChartSpace() const { return FGraphs->CurrentChartSpace(); }
void TfrmKovraPage::ViewGraph(bool AKeepVisibleState) { FGraphs->ViewGraph(AKeepVisibleState); }
void TfrmKovraPage::SetGraphDataDirty() { FGraphs->SetGraphDataDirty(); }
bool TfrmKovraPage::GraphDataDirty() const { return FGraphs->GraphDataDirty(); }
QToolBar* TfrmKovraPage::GraphToolBar() const { return FGraphs->Bar(); }
QToolButton* TfrmKovraPage::GraphButton(int AIndex) const { return FGraphs->GraphButton(AIndex); }

}  // namespace kovra
