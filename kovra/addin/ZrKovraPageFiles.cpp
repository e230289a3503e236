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
#include "core/ui/ZrQtBoundary.h"
#include "core/url/ServerAddress.h"
#include "kovra/addin/ZrKovraPage.h"
#include "kovra/addin/ZrKovraPageFrame.h"
#include "kovra/addin/ZrKovraSavedFiles.h"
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
            QFileDialog::getOpenFileName(
                this, QString::fromUtf8(SelectTextByLanguage("打开图形", "Open Graph")),
                QString::fromStdString(folder.string()),
                QString::fromUtf8(SelectTextByLanguage("图形文件 (*.qgt)", "Graph files (*.qgt)")), nullptr,
                QFileDialog::DontUseNativeDialog)
                .toStdString());
    if (!file.empty())
        OpenGraphFile(file);
}

bool TfrmKovraPage::cannotOpen(const std::filesystem::path& AFileName) {
    FSeriesTitle->setText(
        QString::fromUtf8(AFileName.stem().string() + SelectTextByLanguage(" 无法打开", " cannot be opened")));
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
    FViewSeries.clear();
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
            QFileDialog::getSaveFileName(this, QString::fromUtf8(SelectTextByLanguage("保存模板", "Save Template")),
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
        LoadMyKovra();
        FPages->setTabText(FPages->indexOf(graphPage), QString::fromUtf8(chosen.stem().string()));
        graphPage->ChartControl()->Control().SetIsGraphDirty(false);
        return true;
    }
    FWorkFileName = chosen;
    FWorkFileGraph = chosen;
    setWorkFileDirty(false);
    LoadMyKovra();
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
            QFileDialog::getOpenFileName(this, QString::fromUtf8(SelectTextByLanguage("打开模板", "Open Template")),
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
            core::Guarded(this, [&] {
                TfrmKovraGraphExpDlg dialog(*FMainFrame, this);
                dialog.exec();
            });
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

// --- the user's saved files ----------------------------------------------------------

// The saved files' tree (a class of its own, told apart from the catalogue).
namespace {

constexpr int kSavedPathRole = Qt::UserRole, kSavedKindRole = Qt::UserRole + 1;

}  // namespace

// An entry dragged onto one of the view's folders moves into it; the view
// is then listed again from the folder.
class TZrKovraSavedFilesView : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;
    std::function<void(QTreeWidgetItem* AEntry, QTreeWidgetItem* AFolder)> OnDropEntry;

protected:
    QTreeWidgetItem* dropFolder(const QDropEvent& AEvent) const {
        QTreeWidgetItem* target = itemAt(AEvent.position().toPoint());
        return AEvent.source() == this && target && target->data(0, kSavedKindRole).toInt() == 0 && currentItem() &&
                       target != currentItem()
                   ? target
                   : nullptr;
    }
    void dragMoveEvent(QDragMoveEvent* AEvent) override {
        QTreeWidget::dragMoveEvent(AEvent);
        if (dropFolder(*AEvent))
            AEvent->acceptProposedAction();
        else
            AEvent->ignore();
    }
    void dropEvent(QDropEvent* AEvent) override {
        QTreeWidgetItem* folder = dropFolder(*AEvent);
        QTreeWidgetItem* entry = currentItem();
        // The items stay as they are until the folder is listed again.
        AEvent->setDropAction(Qt::IgnoreAction);
        AEvent->accept();
        if (folder && OnDropEntry)
            OnDropEntry(entry, folder);
    }
};

namespace {

TKovraSavedFile savedEntryOf(const QTreeWidgetItem* AItem) {
    TKovraSavedFile f;
    f.Path = std::filesystem::u8path(AItem->data(0, kSavedPathRole).toString().toStdString());
    f.Kind = AItem->data(0, kSavedKindRole).toInt();
    return f;
}

void allSavedCaptions(const QTreeWidgetItem* AItem, std::vector<std::string>& AOut) {
    for (int i = 0; i < AItem->childCount(); ++i) {
        AOut.push_back(AItem->child(i)->text(0).toStdString());
        allSavedCaptions(AItem->child(i), AOut);
    }
}

}  // namespace

QTreeWidget* TfrmKovraPage::makeSavedFilesView(QWidget* AParent) {
    auto* view = new TZrKovraSavedFilesView(AParent);
    view->setObjectName(QStringLiteral("tvKovraSavedFiles"));
    view->setHeaderHidden(true);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setEditTriggers(QAbstractItemView::EditKeyPressed);
    view->setContextMenuPolicy(Qt::ActionsContextMenu);
    view->setDragEnabled(true);
    view->setAcceptDrops(true);
    view->setDragDropMode(QAbstractItemView::DragDrop);
    view->setDefaultDropAction(Qt::MoveAction);
    view->OnDropEntry = [this](QTreeWidgetItem* AEntry, QTreeWidgetItem* AFolder) {
        core::Guarded(this, [&] { MoveSavedFile(AEntry, AFolder); });
    };
    const auto action = [this, view](const char* ACn, const char* AEn, QKeySequence AKey, std::function<void()> ARun) {
        auto* a = new QAction(QString::fromUtf8(SelectTextByLanguage(ACn, AEn)), view);
        a->setShortcut(AKey);
        a->setShortcutContext(Qt::WidgetShortcut);
        connect(a, &QAction::triggered, this, [this, ARun = std::move(ARun)] { core::Guarded(this, ARun); });
        view->addAction(a);
        return a;
    };
    action("打开(&O)", "Open...", {}, [this] {
        if (QTreeWidgetItem* item = FSavedView->currentItem(); item && item->data(0, kSavedKindRole).toInt() != 0)
            OpenTemplateFile(savedEntryOf(item).Path);
    });
    action("追加到当前模板(&A)", "Append to Current Work File...", {}, [this] {
        if (QTreeWidgetItem* item = FSavedView->currentItem(); item && item->data(0, kSavedKindRole).toInt() != 0)
            AppendSavedFile(savedEntryOf(item).Path);
    });
    action("打开目录", "Open Folder", {}, [this] {
        OpenOnDesktop(QUrl::fromLocalFile(QString::fromStdString(kovraPageUserFolder(FContext.get()).string())));
    });
    action("全部收缩", "Collapse All...", {}, [this] { FSavedView->collapseAll(); });
    action("全部展开", "Expand All...", {}, [this] { FSavedView->expandAll(); });
    action("新建目录", "New Folder...", {}, [this] { NewSavedFolder(false); });
    action("新建子目录", "New Subfolder...", {}, [this] { NewSavedFolder(true); });
    action("重命名", "Rename...", QKeySequence(Qt::Key_F2), [this] {
        if (QTreeWidgetItem* item = FSavedView->currentItem())
            FSavedView->editItem(item);
    });
    action("删除", "Delete...", QKeySequence(QKeySequence::Delete), [this] { DeleteSavedFiles(); });
    action("刷新", "Refresh", {}, [this] { LoadMyKovra(); });
    // The import wizard's action is kept hidden.
    QAction* import = action("导入数据", "Import Data", {}, [this] { ImportActionExecute(); });
    import->setObjectName(QStringLiteral("actKovraImport"));
    import->setVisible(false);
    connect(view, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* AItem) {
        core::Guarded(this, [&] {
            if (AItem->data(0, kSavedKindRole).toInt() != 0)
                OpenTemplateFile(savedEntryOf(AItem).Path);
        });
    });
    // The name edited in place: the entry is renamed, or the name refused.
    connect(view, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* AItem) {
        if (FLoadingSaved)
            return;
        const std::string caption = AItem->text(0).toStdString();
        QMetaObject::invokeMethod(
            this,
            [this, path = AItem->data(0, kSavedPathRole).toString(), caption] {
                core::Guarded(this, [&] {
                    for (QTreeWidgetItemIterator it(FSavedView); *it; ++it)
                        if ((*it)->data(0, kSavedPathRole).toString() == path) {
                            RenameSavedFile(*it, caption);
                            return;
                        }
                });
            },
            Qt::QueuedConnection);
    });
    QMetaObject::invokeMethod(
        this, [this] { core::Guarded(this, [&] { LoadMyKovra(); }); }, Qt::QueuedConnection);
    return view;
}

void TfrmKovraPage::ImportActionExecute() {
    TfrmKovraImport wizard(this);
    wizard.exec();
}

void TfrmKovraPage::LoadMyKovra() {
    FLoadingSaved = true;
    std::set<QString> open;
    for (QTreeWidgetItemIterator it(FSavedView); *it; ++it)
        if ((*it)->isExpanded())
            open.insert((*it)->data(0, kSavedPathRole).toString());
    FSavedView->clear();
    const std::function<void(QTreeWidgetItem*, const std::vector<TKovraSavedFile>&)> add =
        [&](QTreeWidgetItem* AParent, const std::vector<TKovraSavedFile>& AFiles) {
            for (const TKovraSavedFile& f : AFiles) {
                auto* item = AParent ? new QTreeWidgetItem(AParent) : new QTreeWidgetItem(FSavedView);
                item->setText(0, QString::fromUtf8(f.Caption));
                item->setData(0, kSavedPathRole, QString::fromStdString(f.Path.string()));
                item->setData(0, kSavedKindRole, f.Kind);
                item->setFlags(item->flags() | Qt::ItemIsEditable);
                // The open work file in bold.
                if (f.Kind != 0 && !FWorkFileName.empty() && f.Path == FWorkFileName) {
                    QFont font = item->font(0);
                    font.setBold(true);
                    item->setFont(0, font);
                }
                add(item, f.Children);
                if (open.count(QString::fromStdString(f.Path.string())))
                    item->setExpanded(true);
            }
        };
    add(nullptr, ListKovraSavedFiles(kovraPageUserFolder(FContext.get())));
    FLoadingSaved = false;
}

bool TfrmKovraPage::NewSavedFolder(bool AUnderSelected) {
    QTreeWidgetItem* under = AUnderSelected ? FSavedView->currentItem() : nullptr;
    if (AUnderSelected && (!under || under->data(0, kSavedKindRole).toInt() != 0))
        return false;
    std::vector<std::string> captions;
    allSavedCaptions(FSavedView->invisibleRootItem(), captions);
    const std::string name = NextKovraNewFolderName(captions);
    const std::filesystem::path parent = under ? savedEntryOf(under).Path : kovraPageUserFolder(FContext.get());
    std::error_code ec;
    std::filesystem::create_directories(parent / std::filesystem::u8path(name), ec);
    if (ec)
        return false;
    LoadMyKovra();
    const QString path = QString::fromStdString((parent / std::filesystem::u8path(name)).string());
    for (QTreeWidgetItemIterator it(FSavedView); *it; ++it)
        if ((*it)->data(0, kSavedPathRole).toString() == path) {
            if ((*it)->parent())
                (*it)->parent()->setExpanded(true);
            FSavedView->setCurrentItem(*it);
            // Its name is edited at once.
            FSavedView->editItem(*it);
            return true;
        }
    return false;
}

bool TfrmKovraPage::RenameSavedFile(QTreeWidgetItem* AItem, const std::string& ACaption) {
    const TKovraSavedFile entry = savedEntryOf(AItem);
    const std::optional<std::filesystem::path> target = KovraRenamedPath(entry, ACaption);
    bool renamed = false;
    if (!target) {
        ShowLanguageMessageBoxEx("文件名当中包含非法字符!", "invalid char exists in filename", kFilesCaptionCn,
                                 miInformation, kFilesCaptionEn);
    } else if (*target != entry.Path) {
        std::error_code ec;
        if (!std::filesystem::exists(*target, ec)) {
            std::filesystem::rename(entry.Path, *target, ec);
            renamed = !ec;
        }
        if (renamed && entry.Path == FWorkFileName)
            FWorkFileName = *target;
    }
    // Listed again, under the name the entry now has.
    QMetaObject::invokeMethod(
        this, [this] { core::Guarded(this, [&] { LoadMyKovra(); }); }, Qt::QueuedConnection);
    return renamed;
}

bool TfrmKovraPage::MoveSavedFile(QTreeWidgetItem* AEntry, QTreeWidgetItem* AFolder) {
    if (!AEntry || !AFolder || AFolder->data(0, kSavedKindRole).toInt() != 0)
        return false;
    const TKovraSavedFile entry = savedEntryOf(AEntry), folder = savedEntryOf(AFolder);
    const std::optional<std::filesystem::path> target = KovraDropTarget(entry.Path, folder.Path);
    const bool moved = target && MoveKovraSavedEntry(entry.Path, *target);
    // The open work file, itself or in the folder moved, keeps its name.
    if (moved && !FWorkFileName.empty()) {
        const std::filesystem::path relative = FWorkFileName.lexically_relative(entry.Path);
        if (!relative.empty() && *relative.begin() != "..")
            FWorkFileName = relative == "." ? *target : *target / relative;
    }
    QMetaObject::invokeMethod(
        this, [this] { core::Guarded(this, [&] { LoadMyKovra(); }); }, Qt::QueuedConnection);
    return moved;
}

void TfrmKovraPage::DeleteSavedFiles() {
    // To the trash, where the user can find them again.
    for (QTreeWidgetItem* item : FSavedView->selectedItems()) {
        const QString path = item->data(0, kSavedPathRole).toString();
        if (!QFile::moveToTrash(path))
            kovraFilesLog("Move to trash failure: " + path.toStdString());
    }
    LoadMyKovra();
}

// --- the maker's templates ---------------------------------------------------------------

// The template list (a class of its own, told apart from the catalogue).
class TZrKovraTemplateListView : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;
};

namespace {
constexpr int kTemplateUrlRole = Qt::UserRole;
constexpr const char* kTemplatePath = "/KovraTreeServerWeb/template/";
}  // namespace

QTreeWidget* TfrmKovraPage::makeTemplateListView(QWidget* AParent) {
    auto* view = new TZrKovraTemplateListView(AParent);
    view->setObjectName(QStringLiteral("tvKovraZelmTemplates"));
    view->setHeaderHidden(true);
    connect(view, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* AItem) {
        core::Guarded(this, [&] {
            const QString url = AItem->data(0, kTemplateUrlRole).toString();
            if (!url.isEmpty())
                DoOpenServerTemplate(url.toStdString());
        });
    });
    return view;
}

void TfrmKovraPage::requestTemplateList() {
    if (FTemplateListAsked || !FContext)
        return;
    FTemplateListAsked = true;
    std::string url =
        core::url::UrlOnAddress(GetKovraServerAddress(*FContext), std::string(kTemplatePath) + "zelmtemp2.xml");
    auto client = std::make_shared<std::unique_ptr<core::TZrHTTPClientWrapper>>(CreateKovraHTTPClient(*FContext));
    startWorker([this, url = std::move(url), client] {
        core::TZrHTTPClientWrapper* http = client->get();
        {
            std::lock_guard lock(FClientLock);
            FClients.insert(http);
        }
        std::vector<TZrKovraZelmTempNode> nodes;
        bool ok = false;
        try {
            std::string xml;
            if (!FExiting)
                http->Get(url, xml);
            nodes = ParseKovraTemplateList(xml);
            ok = true;
        } catch (const std::exception& e) {
            kovraFilesLog(
                core::format::Format("Request Zelm template failure, Exception : %s", {std::string(e.what())}));
        }
        {
            std::lock_guard lock(FClientLock);
            FClients.erase(http);
        }
        if (!ok || FExiting)
            return;
        QMetaObject::invokeMethod(
            this,
            [this, nodes = std::move(nodes)] {
                core::Guarded(this, [&] {
                    const bool chinese = core::format::UILanguageID() == 2052;
                    FTemplateView->clear();
                    const std::function<void(QTreeWidgetItem*, const std::vector<TZrKovraZelmTempNode>&)> add =
                        [&](QTreeWidgetItem* AParent, const std::vector<TZrKovraZelmTempNode>& ANodes) {
                            for (const TZrKovraZelmTempNode& n : ANodes) {
                                auto* item =
                                    AParent ? new QTreeWidgetItem(AParent) : new QTreeWidgetItem(FTemplateView);
                                item->setText(0, QString::fromUtf8(n.Caption(chinese)));
                                if (n.HasTemplate)
                                    item->setData(0, kTemplateUrlRole, QString::fromUtf8(n.Url(chinese)));
                                add(item, n.Children);
                            }
                        };
                    add(nullptr, nodes);
                });
            },
            Qt::QueuedConnection);
    });
}

void TfrmKovraPage::DoOpenServerTemplate(const std::string& AUrl) {
    if (!FContext || !PromptSaveWhenDirty())
        return;
    setWorkFileDirty(false);
    FChartSpace->ChartControl()->Control().SetIsGraphDirty(false);
    std::string url = core::url::UrlOnAddress(GetKovraServerAddress(*FContext), kTemplatePath + AUrl);
    auto client = std::make_shared<std::unique_ptr<core::TZrHTTPClientWrapper>>(CreateKovraHTTPClient(*FContext));
    startWorker([this, url = std::move(url), client, address = AUrl] {
        core::TZrHTTPClientWrapper* http = client->get();
        {
            std::lock_guard lock(FClientLock);
            FClients.insert(http);
        }
        std::string bytes;
        bool ok = !FExiting;
        try {
            if (ok)
                http->Get(url, bytes);
        } catch (const std::exception& e) {
            ok = false;
            kovraFilesLog(core::format::Format("Request Zelm Item failure, Exception : %s", {std::string(e.what())}));
        }
        {
            std::lock_guard lock(FClientLock);
            FClients.erase(http);
        }
        if (!ok || FExiting)
            return;
        QMetaObject::invokeMethod(
            this,
            [this, address, bytes = std::move(bytes)] {
                core::Guarded(this, [&] { openDownloadedTemplate(address, bytes); });
            },
            Qt::QueuedConnection);
    });
}

void TfrmKovraPage::openDownloadedTemplate(const std::string& AUrl, const std::string& ABytes) {
    // The server's address names a file of the user's folder alone.
    const std::optional<std::filesystem::path> local =
        KovraTemplateLocalFile(kovraPageUserFolder(FContext.get()), AUrl);
    if (!local) {
        kovraFilesLog("Zelm template refused, its address names no file: " + AUrl);
        return;
    }
    const std::string ext = local->extension().string();
    if (ext != ".qdt" && ext != ".qgt" && ext != ".qet")
        return;
    try {
        platform::file::writeFileAtomic(*local, {ABytes});
    } catch (const std::exception& e) {
        kovraFilesLog(std::string("Save Zelm template failure, Exception : ") + e.what());
        return;
    }
    OpenTemplateFile(*local);
    LoadMyKovra();
}

}  // namespace kovra
