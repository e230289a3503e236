// The page's files: graph files on pages of their own, work files saved as
// graph files that carry the work file's series and time frame, and the
// graph tool bar that serves the chart in front.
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
#include "kovra/addin/ZrKovraPage.h"
#include "kovra/addin/ZrKovraPageFrame.h"
#include "kovra/addin/ZrKovraSavedFiles.h"
#include "kovra/addin/ZrKovraSavedFilesPane.h"
#include "kovra/addin/ZrKovraTemplateList.h"
#include "kovra/chart/uZrKovraGraphTool.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraContext.h"
#include "kovra/core/ZrKovraLog.h"
#include "kovra/core/ZrKovraProfileManager.h"
#include "kovra/ui/ZrKovraChartWidget.h"
#include "kovra/ui/ZrKovraDataGrid.h"
#include "kovra/ui/ZrKovraUi.h"
#include "kovra/ui/ZrKovraWorkFileTree.h"
#include "kovra/ui/uZrKovraExportDlg.h"
#include "kovra/ui/uZrKovraSmallForms.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"

namespace kovra {

namespace {

void kovraFilesLog(const std::string& AText) { TZrKovraLog::CreateLog().AddOneLog(AText); }

// Graph files stay far below this size.
constexpr std::size_t kMaxGraphFile = std::size_t{64} << 20;

constexpr const char* kFilesCaptionCn = "经济数据库(Kovra)";
constexpr const char* kFilesCaptionEn = "Economic Database(Kovra)";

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

bool TfrmKovraPage::cannotOpen(const std::filesystem::path& AFileName) {
    core::ui::SetOutsideText(FSeriesTitle, QString::fromUtf8(AFileName.stem().string() +
                                                             SelectTextByLanguage(" 无法打开", " cannot be opened")));
    return false;
}

bool TfrmKovraPage::OpenGraphFile(const std::filesystem::path& AFileName) {
    const std::string name = AFileName.stem().string();
    // A file shown already: its page comes to the front.
    for (const TUserGraphBinder& b : FGraphBinders)
        if (b.FileName == AFileName) {
            FPages->setCurrentWidget(b.ChartWS);
            return true;
        }
    const std::optional<std::string> bytes = platform::file::readFile(AFileName, kMaxGraphFile);
    auto space = std::make_unique<TZrKovraChartWorkSpace>(FChartState, &FProfiles->CreateUserProfile(),
                                                          &FProfiles->CreateDefaultProfile());
    TZrKovraChartControlWidget& widget = *space->ChartControl();
    TZrKovraChartControl& control = widget.Control();
    control.Logger = [](const std::string& s) { kovraFilesLog(s); };
    bool loaded = false;
    try {
        if (bytes) {
            control.LoadFromStream(*bytes);
            loaded = true;
        }
    } catch (const EReadError& e) {
        kovraFilesLog(std::string("Read Graph Error:") + e.what());
    }
    if (!loaded) {
        return cannotOpen(AFileName);
    }
    // A graph that carries a work file opens as the work file.
    if (!control.AttachmentStream.empty())
        return openWorkFileGraph(AFileName, *bytes);
    control.SetIsGraphDirty(false);
    TZrKovraChartWorkSpace* page = space.release();
    wireChart(*page);
    // Its own "Close Graph" closes the page, after the action has run.
    control.OnClosePage = [this, page](void*) {
        QMetaObject::invokeMethod(
            this, [this, page] { core::Guarded(this, [&] { closeGraphPage(page); }); }, Qt::QueuedConnection);
    };
    control.OnSaveGraph = [this](void*) {
        QMetaObject::invokeMethod(
            this, [this] { core::Guarded(this, [&] { SaveGraphExecute(); }); }, Qt::QueuedConnection);
    };
    FGraphBinders.push_back({page, AFileName});
    FPages->addTab(page, QString::fromUtf8(name));
    page->SetIsShowSeriesBar(true);
    page->SeriesBar()->UpdateSeriesListBox();
    control.UpdateActions();
    widget.SyncActions();
    FPages->setCurrentWidget(page);
    widget.RepaintChart();
    return true;
}

bool TfrmKovraPage::AppendSavedFile(const std::filesystem::path& AFileName) {
    TKovraOwnedSeriesList series;
    try {
        const std::optional<std::string> bytes = platform::file::readFile(AFileName, kMaxGraphFile);
        if (!bytes)
            throw EReadError("cannot read " + AFileName.string());
        if (platform::text::asciiLower(AFileName.extension().string()) == ".qdt") {
            series = LoadKovraWorkFileStream(*bytes);
        } else {
            // A graph file keeps its work file's series beside the graph.
            TZrKovraChartControl probe(FChartState, nullptr, nullptr);
            probe.LoadFromStream(*bytes);
            series = LoadKovraWorkFileStream(probe.AttachmentStream);
        }
    } catch (const std::exception& e) {
        kovraFilesLog(std::string("Read template failure, Exception : ") + e.what());
        return cannotOpen(AFileName);
    }
    if (series.empty())
        return false;
    FWorkFileView->Model().AddLoadedSeriesAndUpdateUI(std::move(series), false);
    refreshWorkFileView();
    setWorkFileDirty(true);
    return true;
}

bool TfrmKovraPage::openWorkFileGraph(const std::filesystem::path& AFileName, std::string_view AStream) {
    TZrKovraChartControl& control = FChartSpace->ChartControl()->Control();
    // The series first: a damaged list changes nothing.
    TKovraOwnedSeriesList series;
    std::string attachment;
    try {
        TZrKovraChartControl probe(FChartState, nullptr, nullptr);
        probe.LoadFromStream(AStream);
        attachment = probe.AttachmentStream;
        series = LoadKovraWorkFileStream(attachment);
    } catch (const std::exception& e) {
        kovraFilesLog(std::string("Read Graph Error:") + e.what());
        return cannotOpen(AFileName);
    }
    stopDataRequest();
    clearWorkFile();
    resetGraph();
    control.LoadFromStream(AStream);
    const bool hasTimeFrame = control.IsSetTimeFrame;
    const TZrKovraTimeFrameSetting timeFrame = control.TimeFrameSetting;
    FWorkFileView->Model().AddLoadedSeriesAndUpdateUI(std::move(series), true);
    FWorkFileName = AFileName;
    FWorkFileGraph = AFileName;
    // The time frame the work file was saved with.
    if (hasTimeFrame) {
        FChartState->TFPeriodType = timeFrame.TFPeriodType;
        FChartState->LastObs = timeFrame.LastObs;
        FChartState->LastType = timeFrame.LastType;
        FChartState->ObsFrom = timeFrame.ObsFrom;
        FChartState->ObsTo = timeFrame.ObsTo;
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
    FChartSpace->SeriesBar()->UpdateSeriesListBox();
    control.UpdateActions();
    FChartSpace->ChartControl()->SyncActions();
    FPages->setCurrentIndex(control.IsInGraphTab ? 1 : 0);
    FChartSpace->ChartControl()->RepaintChart();
    // The observations again, within the saved time frame.
    FJustAdded.clear();
    FWorkFileView->clearSelection();
    ViewData();
    return true;
}

void TfrmKovraPage::clearWorkFile() {
    FDataView->Model().ClearSeriesList();
    FDataView->Model().DisplayDateList.clear();
    FDataView->Bind(true);
    FJustAdded.clear();
    FWorkFileView->Model().ClearSeries();
    FWorkFileName.clear();
    refreshWorkFileView();
}

bool TfrmKovraPage::PromptSaveWhenDirty() {
    const bool graphDirty = FChartSpace->ChartControl()->Control().IsGraphDirty();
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

bool TfrmKovraPage::NewWorkFile() {
    if (!PromptSaveWhenDirty())
        return false;
    stopDataRequest();
    clearWorkFile();
    setWorkFileDirty(false);
    FProfiles->CopyUserProfileToState();
    resetGraph();
    FSeriesTitle->clear();
    SetPageCaption(SelectTextByLanguage("经济数据库(Kovra)", "Economic Database(Kovra)"));
    return true;
}

bool TfrmKovraPage::saveGraphTo(const std::filesystem::path& AFileName, TZrKovraChartWorkSpace* AGraphPage) {
    try {
        std::filesystem::create_directories(AFileName.parent_path());
        std::string bytes;
        if (AGraphPage) {
            AGraphPage->ChartControl()->Control().SaveToStream(bytes);
        } else {
            TZrKovraChartControl& control = FChartSpace->ChartControl()->Control();
            control.IsInGraphTab = FPages->currentIndex() == 1;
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

bool TfrmKovraPage::SaveGraphExecute() {
    const std::filesystem::path folder = kovraPageUserFolder(FContext.get());
    TZrKovraChartWorkSpace* graphPage = FPages->currentIndex() > 1 ? CurrentChartSpace() : nullptr;
    TUserGraphBinder* binder = nullptr;
    for (TUserGraphBinder& b : FGraphBinders)
        if (b.ChartWS == graphPage)
            binder = &b;
    std::filesystem::path proposed = binder                    ? binder->FileName
                                     : !FWorkFileGraph.empty() ? FWorkFileGraph
                                                               : FWorkFileName;
    if (proposed.empty()) {
        const TZrKovraSeriesList& all = WorkFile();
        std::string name = all.empty() || !all.front()->POrigSeriesInfo
                               ? std::string(SelectTextByLanguage("新建模板", "New Template"))
                               : (FieldText(all.front()->POrigSeriesInfo->Description,
                                            sizeof all.front()->POrigSeriesInfo->Description));
        proposed = std::filesystem::u8path(RemoveInvalidFileNameChars(name) + ".qet");
    }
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
    chosen = withExtension(chosen, ".qet");
    if (!saveGraphTo(chosen, graphPage))
        return false;
    if (binder) {
        binder->FileName = chosen;
        FSavedFiles->LoadMyKovra();
        FPages->setTabText(FPages->indexOf(graphPage), QString::fromUtf8(chosen.stem().string()));
        graphPage->ChartControl()->Control().SetIsGraphDirty(false);
        return true;
    }
    FWorkFileName = chosen;
    FWorkFileGraph = chosen;
    setWorkFileDirty(false);
    FSavedFiles->LoadMyKovra();
    FChartSpace->ChartControl()->Control().SetIsGraphDirty(false);
    SetPageCaption(SelectTextByLanguage("经济数据库(Kovra)", "Economic Database(Kovra)") + " - " +
                   chosen.filename().string());
    return true;
}

bool TfrmKovraPage::OpenTemplateFile(const std::filesystem::path& AFileName) {
    std::error_code ec;
    const std::string ext = AFileName.extension().string();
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
    if (!std::filesystem::is_regular_file(AFileName, ec) || (ext != ".qet" && ext != ".qgt" && ext != ".qdt"))
        return false;
    if (!PromptSaveWhenDirty())
        return false;
    setWorkFileDirty(false);
    FChartSpace->ChartControl()->Control().SetIsGraphDirty(false);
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
    stopDataRequest();
    clearWorkFile();
    resetGraph();
    FWorkFileView->Model().AddLoadedSeriesAndUpdateUI(std::move(series), true);
    FWorkFileName = AFileName;
    refreshWorkFileView();
    FPages->setCurrentIndex(0);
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
    FChartSpace->ChartControl()->Control().SetIsGraphDirty(false);
    OpenTemplateFile(file);
}

void TfrmKovraPage::ImportActionExecute() { core::ui::ExecWatched(new TfrmKovraImport(this)); }

TZrKovraChartWorkSpace* TfrmKovraPage::ChartSpaceOfPage(int AIndex) const {
    if (AIndex == 1)
        return FChartSpace;
    for (const TUserGraphBinder& b : FGraphBinders)
        if (FPages->indexOf(b.ChartWS) == AIndex)
            return b.ChartWS;
    return nullptr;
}

TZrKovraChartWorkSpace* TfrmKovraPage::CurrentChartSpace() const { return ChartSpaceOfPage(FPages->currentIndex()); }

QToolButton* TfrmKovraPage::GraphButton(int AIndex) const {
    for (const auto& [button, index] : FGraphButtons)
        if (index == AIndex)
            return button;
    return nullptr;
}

void TfrmKovraPage::wireChart(TZrKovraChartWorkSpace& ASpace) {
    TZrKovraChartControlWidget* widget = ASpace.ChartControl();
    // Typing into a text object is no short-cut for the smart input.
    widget->OnTextEditing = [this](bool AEditing) {
        if (const ZrPtr<IZrMasterPage> master = FContext ? FContext->GetActiveMasterPage() : nullptr)
            master->SetIsCaptureKeyEvent(!AEditing);
    };
    // The current tool's button is the pressed one.
    for (int i = 0; i < kKovraActionCount; ++i)
        if (IsKovraToolAction(i))
            widget->Action(i)->setCheckable(true);
    const auto pressTool = [widget] {
        const int pressed = KovraToolAction(widget->Control().ToolBoxType());
        for (int i = 0; i < kKovraActionCount; ++i)
            if (IsKovraToolAction(i))
                widget->Action(i)->setChecked(i == pressed);
    };
    widget->Control().OnToolBoxTypeChange = [pressTool](void*) { pressTool(); };
    pressTool();
    // The chart's export: to a document or the clipboard.
    widget->Control().OnGraphExport = [this](void*) {
        if (FMainFrame)
            core::Guarded(this, [&] { core::ui::ExecWatched(new TfrmKovraGraphExpDlg(*FMainFrame, this)); });
    };
    // The tools need a shown series: the bar follows the series bar's checks.
    ASpace.SetIsShowSeriesBar(true);
    ASpace.SeriesBar()->OnListBoxCheckChanged = [this, space = &ASpace] {
        if (CurrentChartSpace() == space)
            FGraphBar->setEnabled(space->ChartControl()->Control().Chart->GetSeriesCount(true) > 0);
    };
    widget->Control().UpdateActions();
    widget->SyncActions();
}

void TfrmKovraPage::bindGraphButtons(TZrKovraChartWorkSpace* ASpace) {
    for (const auto& [button, index] : FGraphButtons) {
        QAction* action = ASpace ? ASpace->ChartControl()->Action(index) : nullptr;
        // A button keeps one action: the one of the chart it now serves.
        for (QAction* old : button->actions())
            button->removeAction(old);
        if (action)
            button->setDefaultAction(action);
    }
}

void TfrmKovraPage::pageChanged(int AIndex) {
    TZrKovraChartWorkSpace* space = ChartSpaceOfPage(AIndex);
    if (space && space == FChartSpace && FGraphDataDirty)
        ViewGraph(true);
    // The data page has no graph tools.
    FGraphBar->setVisible(space != nullptr && !FIsFullChart);
    if (!space)
        return;
    TZrKovraChartControlWidget& widget = *space->ChartControl();
    widget.Control().UpdateActions();
    widget.SyncActions();
    bindGraphButtons(space);
    FGraphBar->setEnabled(widget.Control().Chart->GetSeriesCount(true) > 0);
}

void TfrmKovraPage::closeGraphPage(const TZrKovraChartWorkSpace* ASpace) {
    const auto it = std::find_if(FGraphBinders.begin(), FGraphBinders.end(),
                                 [ASpace](const TUserGraphBinder& b) { return b.ChartWS == ASpace; });
    if (it == FGraphBinders.end())
        return;
    const int index = FPages->indexOf(it->ChartWS);
    TZrKovraChartWorkSpace* space = it->ChartWS;
    FGraphBinders.erase(it);
    // The page before the closed one comes to the front.
    FPages->setCurrentIndex(std::max(0, index - 1));
    FPages->removeTab(index);
    bindGraphButtons(CurrentChartSpace());
    delete space;
}

}  // namespace kovra
