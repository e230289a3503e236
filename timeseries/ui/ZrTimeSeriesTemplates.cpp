// The frame's templates (data, graph and old ones) and its graph pages: the
// query's chart with its check tree of rows and a tab per graph template.
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMetaObject>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <system_error>

#include "core/ui/ModalSteps.h"
#include "core/ui/ZrQtBoundary.h"
#include "kovra/ui/ZrKovraChartWidget.h"
#include "kovra/ui/ZrKovraPageSettings.h"
#include "kovra/ui/uZrKovraSmallForms.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"
#include "timeseries/core/ZrTimeSeriesChartAdapter.h"
#include "timeseries/core/ZrTimeSeriesGrid.h"
#include "timeseries/core/ZrTimeSeriesLog.h"
#include "timeseries/core/ZrTimeSeriesOldTemplate.h"
#include "timeseries/core/ZrTimeSeriesWire.h"
#include "timeseries/core/uZrTimeSeriesCommon.h"
#include "timeseries/ui/ZrTimeSeriesFrame.h"
#include "timeseries/ui/ZrTimeSeriesGridView.h"
#include "timeseries/ui/ZrTimeSeriesMessageBox.h"

namespace fs = std::filesystem;

namespace timeseries {

namespace {

// The literals are UTF-8, which is also what fromStdString expects.
QString templateText(const char* ACn, const char* AEn) { return QString::fromStdString(PickByLanguage(ACn, AEn)); }

// Replaces the first %s only, so a name that itself contains %s is not expanded again: "[%s]
// exists" with "Rates" gives "[Rates] exists". A format without %s comes back unchanged.
std::string withName(std::string AFormat, const std::string& AName) {
    if (const std::size_t p = AFormat.find("%s"); p != std::string::npos)
        AFormat.replace(p, 2, AName);
    return AFormat;
}

// The dot belongs to each extension: they are appended directly to entry names and compared with
// path::extension(), which includes it as well.
const char* const kDataTemplateExt = ".qdt";
const char* const kGraphTemplateExt = ".qgt";
const char* const kOldTemplateExt = ".dat";
const char* const kTemplateListStyle = "background-color: #E6F2F2;";

}  // namespace

// May be called before or after CreateTemplatePages: without the lists only the folders are
// stored, and CreateTemplatePages fills the lists itself at its end.
void TframeTimeSeries::SetTemplateFolders(const fs::path& AMine, const fs::path& AOld) {
    FTemplateFolder = AMine;
    FOldTemplateFolder = AOld;
    FGridView->grid().WorkFilePath = AMine;
    if (FMyTemplates)
        FillTemplateLists();
}

// Builds the template pages and connects them with the grid and the query's chart, so the
// indicator pages, the grid view and the chart space must exist by now. Tabs, labels and menu
// items are created without text; UpdateTemplateCaptions supplies it.
void TframeTimeSeries::CreateTemplatePages() {
    const auto list = [this](const char* AName, QWidget* AParent) {
        auto* l = new QListWidget(AParent);
        l->setObjectName(QString::fromLatin1(AName));
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        l->setStyleSheet(QString::fromLatin1(kTemplateListStyle));
        return l;
    };
    FMyTemplatePage = new QWidget(FIndicatorPages);
    FMyTemplatePage->setObjectName(QStringLiteral("TabSheet3"));
    auto* mine = new QVBoxLayout(FMyTemplatePage);
    mine->setContentsMargins(0, 0, 0, 0);
    FMyDataCaption = new QLabel(FMyTemplatePage);
    FMyDataCaption->setObjectName(QStringLiteral("PLMyData"));
    FMyTemplates = list("LBMyTemplate", FMyTemplatePage);
    FMyGraphCaption = new QLabel(FMyTemplatePage);
    FMyGraphCaption->setObjectName(QStringLiteral("PLMyGraph"));
    FMyGraphs = list("LBMyGraph", FMyTemplatePage);
    mine->addWidget(FMyDataCaption);
    mine->addWidget(FMyTemplates, 1);
    mine->addWidget(FMyGraphCaption);
    mine->addWidget(FMyGraphs, 1);
    FIndicatorPages->addTab(FMyTemplatePage, QString());

    FOldTemplatePage = new QWidget(FIndicatorPages);
    FOldTemplatePage->setObjectName(QStringLiteral("TabSheet4"));
    auto* old = new QVBoxLayout(FOldTemplatePage);
    old->setContentsMargins(0, 0, 0, 0);
    FOldTemplates = list("LBOldTemplate", FOldTemplatePage);
    FOldTemplates->setSelectionMode(QAbstractItemView::SingleSelection);
    old->addWidget(FOldTemplates);
    FIndicatorPages->addTab(FOldTemplatePage, QString());

    // UpdateTemplateCaptions addresses the two actions by position, rename first and delete
    // second, so their order here must match.
    FTemplateMenu = new QMenu(this);
    FTemplateMenu->setObjectName(QStringLiteral("pmTemplateControl"));
    FTemplateMenu->addAction(QString(), this, [this] { core::Guarded(this, [&] { RenameTemplate(); }); })
        ->setObjectName(QStringLiteral("MIRenameTemplate"));
    FTemplateMenu->addAction(QString(), this, [this] { core::Guarded(this, [&] { DelTemplateAction(); }); })
        ->setObjectName(QStringLiteral("N1"));
    for (QListWidget* l : {FMyTemplates, FMyGraphs}) {
        l->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(l, &QListWidget::customContextMenuRequested, this, [this, l](const QPoint& APos) {
            // The rename and delete commands learn their list from FocusedTemplateList, which
            // falls back to this one when neither list has the focus.
            FLastTemplateList = l;
            FTemplateMenu->popup(l->viewport()->mapToGlobal(APos));
        });
        // Only the user's own pick counts, not a list refilled.
        connect(l, &QListWidget::itemPressed, this, [this, l] { FLastTemplateList = l; });
    }
    // With extended selection the current item can be unselected, for instance after a Ctrl+click;
    // the result is then empty and the open handlers do nothing.
    const auto entry = [](QListWidget* AList) {
        const QListWidgetItem* item = AList->currentItem();
        return item && item->isSelected() ? item->text().toStdString() : std::string();
    };
    connect(FMyTemplates, &QListWidget::itemDoubleClicked, this,
            [this, entry] { core::Guarded(this, [&] { OpenMyTemplate(entry(FMyTemplates)); }); });
    connect(FMyGraphs, &QListWidget::itemDoubleClicked, this, [this, entry] {
        core::Guarded(this, [&] {
            // The empty entry is caught here, as it would otherwise become a file named only
            // ".qgt"; the other two handlers leave that test to the methods they call.
            if (const std::string e = entry(FMyGraphs); !e.empty())
                OpenGraphTemplate(FTemplateFolder / (e + kGraphTemplateExt));
        });
    });
    connect(FOldTemplates, &QListWidget::itemDoubleClicked, this,
            [this, entry] { core::Guarded(this, [&] { OpenOldTemplate(entry(FOldTemplates)); }); });
    // Focus on the data list gives the template commands a definite target as soon as the page
    // opens.
    connect(FIndicatorPages, &QTabWidget::currentChanged, this, [this](int AIndex) {
        if (FIndicatorPages->widget(AIndex) == FMyTemplatePage)
            FMyTemplates->setFocus();
    });

    TZrTimeSeriesGrid& grid = FGridView->grid();
    // Only the data list can have changed. A file saved outside the template folder is not listed,
    // and the first row becomes current instead.
    grid.OnAfterSaveTemplate = [this](const std::string& AFileName) {
        FillTemplateList(*FMyTemplates, kDataTemplateExt, true, AFileName, FTemplateFolder);
        UpdateTemplateTabs();
    };
    grid.OnAfterLoadTemplate = [this] { AfterLoadTemplate(); };
    // The grid reports its row changes so that node i of the check tree goes on standing for row i
    // of the query.
    grid.OnAddOneSeries = [this](int AIndex) { AddOneSeries(AIndex); };
    grid.OnDelOneSeries = [this](int AIndex) { DelOneSeries(AIndex); };

    // The query's chart has no time frame of its own nor graph settings.
    kovra::TZrKovraChartControlWidget* chart = FChartSpace->ChartControl();
    chart->Action(37)->setVisible(false);
    chart->SetGraphSettingVisible(false);
    // The save is queued so that its file dialog opens after the chart's own handler has returned.
    chart->Control().OnSaveGraph = [this, chart](void*) {
        QMetaObject::invokeMethod(
            this, [this, chart] { core::Guarded(this, [&] { SaveGraph(chart->Control()); }); }, Qt::QueuedConnection);
    };

    // The dialogs are held as functions so that they can be replaced. SaveGraph takes an empty
    // result as no file chosen.
    ChooseGraphFile = [this](const std::string& AProposed) {
        return core::ui::AskSaveFileName(
                   this, templateText("保存图形模板", "Save graph template"), QString::fromStdString(AProposed),
                   QStringLiteral("Zelm graph template files (*.qgt)"), nullptr, QFileDialog::DontUseNativeDialog)
            .toStdString();
    };
    // The economic database's template-name form over the file's full path;
    // the name it settles on is the template's new name.
    AskTemplateName = [this](const std::string& ACurrent) {
        // The kind is taken from the focus and not passed in, so it must be settled before the
        // dialog opens. RenameTemplate calls only with a list at hand, hence anything but the data
        // list means graph.
        const bool graph = FocusedTemplateList() != FMyTemplates;
        const fs::path file = FTemplateFolder / (ACurrent + (graph ? kGraphTemplateExt : kDataTemplateExt));
        auto* dialog = new kovra::TfrmKovraSaveWF(this);
        dialog->SetFileType(graph ? kovra::TfrmKovraSaveWF::TFileType::ftGraph
                                  : kovra::TfrmKovraSaveWF::TFileType::ftData);
        dialog->FileName = file.string();
        dialog->EdName->setText(QString::fromStdString(file.string()));
        // Stays empty unless the dialog is accepted, and RenameTemplate drops an empty name.
        std::string name;
        core::ui::ExecAccepted(dialog, [&] { name = dialog->EdName->text().trimmed().toStdString(); });
        return name;
    };
    // True lets LoadOldTemplate go on without the listed series; false leaves the current query as
    // it is.
    ConfirmWithdrawn = [this](const std::string& AText, const std::string& AList) {
        auto* box = new TfrmTimeSeriesMessageBox(this);
        box->setWindowTitle(templateText("导入旧模板", "Load old template"));
        box->SetMessage(AText);
        box->SetList(AList);
        return core::ui::ExecAccepted(box);
    };
    FillTemplateLists();
}

// Gives the texts of the current language to the pages, the menu and every open chart; it needs
// the widgets of CreateTemplatePages.
void TframeTimeSeries::UpdateTemplateCaptions() {
    FIndicatorPages->setTabText(FIndicatorPages->indexOf(FMyTemplatePage), templateText("我的模板", "My Template"));
    FIndicatorPages->setTabText(FIndicatorPages->indexOf(FOldTemplatePage), templateText("旧版模板", "Old template"));
    FMyDataCaption->setText(templateText("数据模板", "Data Template"));
    FMyGraphCaption->setText(templateText("图形模板", "Graph Template"));
    // Position 0 is rename and 1 is delete, as CreateTemplatePages added them.
    const QList<QAction*> items = FTemplateMenu->actions();
    items[0]->setText(templateText("更名模板", "Rename template"));
    items[1]->setText(templateText("删除模板", "Delete template"));
    // The query's chart is not among the binders, so it is put in first and the graph tabs follow.
    std::vector<kovra::TZrKovraChartControlWidget*> charts{FChartSpace->ChartControl()};
    for (const TUserGraphBinder& b : FGraphBinders)
        charts.push_back(b.ChartWS->ChartControl());
    for (kovra::TZrKovraChartControlWidget* chart : charts) {
        chart->Control().UILanguage = FLanguage;
        chart->Control().UpdateUILanguage();
        chart->SyncActions();
    }
    if (OnSchemaHint)
        OnSchemaHint(SchemaHint());
}

// Lists the files of AFolder with the extension AExt, by name without it, and makes the one named
// by ASelect current. With AClear false the new names, sorted among themselves, go behind the
// existing ones.
void TframeTimeSeries::FillTemplateList(QListWidget& ABox, const std::string& AExt, bool AClear,
                                        const std::string& ASelect, const fs::path& AFolder) {
    if (AClear)
        ABox.clear();
    std::vector<std::string> names;
    std::error_code ec;
    // An unset folder lists nothing, and neither does one that cannot be opened: with the error
    // code given, the iterator is simply at its end.
    if (!AFolder.empty())
        for (const auto& e : fs::directory_iterator(AFolder, ec)) {
            const std::string file = e.path().filename().string();
            // The extension is compared exactly, so "Rates.QDT" is not listed under ".qdt".
            if (!e.is_regular_file(ec) || e.path().extension().string() != AExt)
                continue;
            std::string name = file;
            for (std::size_t p; (p = name.find(AExt)) != std::string::npos;)
                name.erase(p, AExt.size());
            names.push_back(name);
        }
    // The directory gives its entries in no defined order. The sort goes by character code, so
    // capitals come before small letters.
    std::sort(names.begin(), names.end());
    for (const std::string& n : names)
        ABox.addItem(QString::fromStdString(n));
    if (ABox.count() == 0)
        return;
    // A full path and a bare name both serve: "/t/Rates.qdt" and "Rates" each give "Rates".
    const QString wanted = QString::fromStdString(fs::path(ASelect).stem().string());
    // Row 0 stands when ASelect is empty or names nothing in the list.
    int at = 0;
    for (int i = 0; i < ABox.count(); ++i)
        if (ABox.item(i)->text().compare(wanted, Qt::CaseInsensitive) == 0)
            at = i;
    ABox.setCurrentRow(at);
}

void TframeTimeSeries::FillTemplateLists() {
    FillTemplateList(*FMyGraphs, kGraphTemplateExt, true, {}, FTemplateFolder);
    FillTemplateList(*FMyTemplates, kDataTemplateExt, true, {}, FTemplateFolder);
    FillTemplateList(*FOldTemplates, kOldTemplateExt, true, {}, FOldTemplateFolder);
    // Comes last, since what is shown depends on the counts of the lists just filled.
    UpdateTemplateTabs();
}

// Hides what has nothing to offer: the old-template tab and the graph list with its caption. The
// data list always stays. Call it after any refill that can empty a list or give it its first
// entry.
void TframeTimeSeries::UpdateTemplateTabs() {
    FIndicatorPages->setTabVisible(FIndicatorPages->indexOf(FOldTemplatePage), FOldTemplates->count() > 0);
    const bool graphs = FMyGraphs->count() > 0;
    FMyGraphs->setVisible(graphs);
    FMyGraphCaption->setVisible(graphs);
}

// Tells the caller whether the working query may be replaced. It may when nothing has changed,
// when the grid has no dialogs to ask with, when the user declines to save, or when the save
// succeeds.
bool TframeTimeSeries::CheckSaveTemplate() {
    TZrTimeSeriesGrid& grid = FGridView->grid();
    if (!QueryContext().isChanged || !grid.Dialogs)
        return true;
    switch (grid.Dialogs->AskYesNoCancel(
        PickByLanguage("当前模板未保存,是否现在保存模板？", "Save the working template?"), GetAddInCaption())) {
        case ITimeSeriesGridDialogs::TAnswer::Yes:
            // A save that did not happen keeps the work.
            return grid.SaveTemplate();
        case ITimeSeriesGridDialogs::TAnswer::No:
            return true;
        case ITimeSeriesGridDialogs::TAnswer::Cancel:
            break;
    }
    return false;
}

// The question about unsaved work comes before WorkFileName is changed, so a cancelled answer
// leaves the grid on its present file.
void TframeTimeSeries::OpenMyTemplate(const std::string& AEntry) {
    if (AEntry.empty() || !CheckSaveTemplate())
        return;
    TZrTimeSeriesGrid& grid = FGridView->grid();
    grid.WorkFileName = grid.WorkFilePath / (AEntry + kDataTemplateExt);
    // A damaged file throws part of the way through. What was read until then is kept, the user is
    // warned, and Rebind below shows the result in either case.
    try {
        grid.LoadContextFromFile(grid.WorkFileName);
    } catch (const std::exception& e) {
        TimeSeriesLog(std::string("Load template error:") + e.what());
        Warn(
            withName(PickByLanguage("模板[%s]已损坏,只读入了部分内容。", "The template [%s] is damaged: read in part."),
                     AEntry));
    }
    FGridView->Rebind();
}

// Empties the query's chart, its check tree and the adapter's binders together, so that none of
// them refers to rows of the query before.
void TframeTimeSeries::ResetGraph() {
    kovra::TZrKovraChartControlWidget* chart = FChartSpace->ChartControl();
    chart->Control().Initialize();
    chart->RepaintChart();
    FAdapter->IsUserEdited = false;
    // The flag marks changes of the tree made by the code and not by the user; it must be lowered
    // again right after the change.
    FFillingGraphTree = true;
    FGraphTree->clear();
    FFillingGraphTree = false;
    FAdapter->ClearBinderList();
}

void TframeTimeSeries::AfterLoadTemplate() {
    ResetGraph();
    const bool multi = QueryContext().MultiSec();
    // The box and the mode are touched only when the loaded query differs from what is shown.
    if (FMultiStock->isChecked() != multi) {
        FMultiStock->setChecked(multi);
        SetMultiStock(multi);
    }
    // The chart has only been emptied so far; the flag records that its data no longer fit the
    // query.
    IsGraphDataDirty = true;
    if (OnContextChanged)
        OnContextChanged();
}

// Decides which list the rename and delete commands act on: the focused one first, then the last
// one used. It gives null when another page shows, and the commands then do nothing. The
// old-template list is never returned, so its files are out of their reach.
QListWidget* TframeTimeSeries::FocusedTemplateList() const {
    if (FMyTemplates->hasFocus())
        return FMyTemplates;
    if (FMyGraphs->hasFocus())
        return FMyGraphs;
    // A tool button takes no focus: the list last worked in, while its page shows.
    if (FIndicatorPages->currentWidget() == FMyTemplatePage)
        return FLastTemplateList;
    return nullptr;
}

void TframeTimeSeries::DelTemplateAction() {
    QListWidget* list = FocusedTemplateList();
    if (!list)
        return;
    // The list is one of the two of the first page, so whatever is not the data list holds graph
    // templates.
    const char* ext = list == FMyTemplates ? kDataTemplateExt : kGraphTemplateExt;
    for (const QListWidgetItem* item : list->selectedItems()) {
        const fs::path file = FTemplateFolder / (item->text().toStdString() + ext);
        std::error_code ec;
        // A file already gone is passed over; the refill below drops its entry.
        if (!fs::exists(file, ec))
            continue;
        // The trash keeps it for the user to restore.
        if (!QFile::moveToTrash(QString::fromStdString(file.string())))
            TimeSeriesLog("Delete template failed:" + file.string());
    }
    // Filled from the folder and not by removing items, so a file that could not be moved to the
    // trash shows up again.
    FillTemplateList(*list, ext, true, {}, FTemplateFolder);
    UpdateTemplateTabs();
}

// Renames the file behind the current entry, not the whole selection. Every way out before
// fs::rename leaves the folder and the list untouched.
void TframeTimeSeries::RenameTemplate() {
    QListWidget* list = FocusedTemplateList();
    const QListWidgetItem* item = list ? list->currentItem() : nullptr;
    if (!item)
        return;
    const char* ext = list == FMyTemplates ? kDataTemplateExt : kGraphTemplateExt;
    const std::string current = item->text().toStdString();
    const fs::path from = FTemplateFolder / (current + ext);
    std::error_code ec;
    if (!fs::exists(from, ec) || !AskTemplateName)
        return;
    // The new name stays in the template folder.
    fs::path name = fs::path(AskTemplateName(current)).filename();
    // A typed extension is taken off so that it is not doubled: for a data template "New" and
    // "New.qdt" both end as "New.qdt".
    if (name.extension() == ext)
        name.replace_extension();
    // An abandoned dialog gives an empty name; "." and ".." are names of folders, not of
    // templates.
    if (name.empty() || name == "." || name == "..")
        return;
    const fs::path to = FTemplateFolder / (name.string() + ext);
    // An unchanged name ends quietly here; the next test would otherwise report the template's own
    // file as a clash.
    if (to == from)
        return;
    // Needed because fs::rename can replace an existing file without asking.
    if (fs::exists(to, ec)) {
        Warn(withName(PickByLanguage("模板[%s]已经存在。", "The template [%s] exists already."), name.string()));
        return;
    }
    fs::rename(from, to, ec);
    if (ec) {
        Warn(withName(PickByLanguage("模板更名失败:%s", "Renaming the template failed: %s"), ec.message()));
        return;
    }
    // When the renamed template is the one being worked on, the grid follows it, or its work file
    // name would point to a path that is gone.
    if (list == FMyTemplates && FGridView->grid().WorkFileName == from)
        FGridView->grid().WorkFileName = to;
    FillTemplateList(*list, ext, true, name.string(), FTemplateFolder);
    UpdateTemplateTabs();
}

// Unsaved work is settled here for both ways on, since LoadOldTemplate does not ask about it.
void TframeTimeSeries::OpenOldTemplate(const std::string& AEntry) {
    if (AEntry.empty() || !CheckSaveTemplate())
        return;
    const std::string file = (FOldTemplateFolder / (AEntry + kOldTemplateExt)).string();
    // Old series are translated through the mapping list; once it has been filled, later templates
    // load directly.
    if (!OldFuncMappingList().Empty()) {
        LoadOldTemplate(file);
        return;
    }
    // The function list comes first; its arrival loads the template.
    FThreads.Start(
        std::make_shared<TZrTimeSDownLoadFileThread>(*this, std::string(kTemplatePath) + kOldFuncListName, file));
}

// Reads the old file into a loader with its own context, so the working query stays intact until
// the file has been read and the user has accepted the loss of withdrawn series.
void TframeTimeSeries::LoadOldTemplate(const std::string& AFileName) {
    TZrTimeSeriesOldLoader loader;
    loader.KovraTree = FTree.get();
    loader.Mapping = &OldFuncMappingList();
    try {
        loader.LoadFormFile(fs::path(AFileName));
    } catch (const std::exception& e) {
        TimeSeriesLog(std::string("Load old template error:") + e.what());
        Warn(withName(PickByLanguage("无法读入旧模板:%s", "The old template cannot be read: %s"), e.what()));
        return;
    }
    // The series without a successor are shown one to a line. A refusal, or no ConfirmWithdrawn to
    // ask, ends the load before anything is changed.
    if (!loader.MissingList.empty()) {
        std::string list;
        for (const std::string& m : loader.MissingList)
            list += m + "\n";
        if (!ConfirmWithdrawn ||
            !ConfirmWithdrawn(PickByLanguage("以下旧指标已经停止更新,转换为新模板后将自动删除以下指标.",
                                             "Series listed below have not been suppored anymore,system will delete "
                                             "these series after conversion automatically!"),
                              list))
            return;
    }
    AfterLoadTemplate();
    TQueryContext& q = QueryContext();
    q.AssignFrom(loader.Context.get());
    // Types that came with the template are kept; only an empty set is filled by the rule.
    if (q.YQTypes().empty())
        q.AddYQBy51Rule();
    // ids[i] belongs to FoundList[i]; the loop stops at the shorter of the two, so an entry
    // without an id is not added.
    const std::vector<std::uint32_t> ids = IdsOfNameIdEntries(loader.FoundList);
    for (std::size_t i = 0; i < loader.FoundList.size() && i < ids.size(); ++i) {
        q.AddSeriesItem(NameOfNameIdEntry(loader.FoundList[i]), ids[i]);
        // The row just added is the last one: with four rows, index 3 is rebuilt.
        q.ReBuildIndicationList(static_cast<int>(q.IndicationList().size()) - 1);
    }
    FGridView->grid().RefreshGrid();
    FGridView->Rebind();
    if (OnContextChanged)
        OnContextChanged();
    // The rows already show in the grid when the thread sets out with the same entries.
    FThreads.Start(std::make_shared<TZrTimeSeriesPropsByIDThread>(*this, loader.FoundList));
}

// --- graph pages -----------------------------------------------------------------------------

const TframeTimeSeries::TUserGraphBinder* TframeTimeSeries::GetBinder(int APageIndex) const {
    // The tab index is looked up each time and not stored, because closing a tab shifts those
    // behind it. Pages 0 and 1 have no binder and give null. The pointer leads into FGraphBinders,
    // so do not keep it over a tab being opened or closed.
    for (const TUserGraphBinder& b : FGraphBinders)
        if (FPages->indexOf(b.ChartWS) == APageIndex)
            return &b;
    return nullptr;
}

const TframeTimeSeries::TUserGraphBinder* TframeTimeSeries::GetActiveBinder() const {
    return GetBinder(FPages->currentIndex());
}

// Page 0 shows the left pane beside it, page 1 is the query's chart, and later pages are graph
// templates. OnTabChanging is called before the new page is refreshed and sized, OnTabChanged
// after.
void TframeTimeSeries::PageChanged(int AIndex) {
    QWidget* left = FSplit->widget(0);
    if (AIndex != 0) {
        // The graph pages take the whole width.
        left->hide();
        FSplit->setHandleWidth(0);
        // FShownPage still names the page being left here, so an edit open in its chart can be
        // finished; it is updated only below.
        if (FShownPage == 1)
            FChartSpace->ChartControl()->Control().FinishEditting();
        else if (const TUserGraphBinder* b = GetBinder(FShownPage))
            b->ChartWS->ChartControl()->Control().FinishEditting();
    } else {
        FSplit->setHandleWidth(7);
        left->show();
    }
    FShownPage = AIndex;
    if (OnTabChanging)
        OnTabChanging(AIndex);
    if (const TUserGraphBinder* b = GetBinder(AIndex)) {
        b->ChartWS->SetControlSizeBaseResolution();
    } else if (AIndex == 1) {
        // The query's chart is brought up to date before it is sized.
        RefreshGraph();
        FChartSpace->SetControlSizeBaseResolution();
    }
    if (OnTabChanged)
        OnTabChanged(AIndex);
}

// Opens a graph template in a tab of its own. With AStream the content comes from those bytes, and
// APath serves only as the tab's title and identity; otherwise the file is read.
void TframeTimeSeries::OpenGraphTemplateFrom(const fs::path& APath, const std::string* AStream) {
    for (const TUserGraphBinder& b : FGraphBinders)
        if (b.FileName == APath) {
            FPages->setCurrentWidget(b.ChartWS);
            return;
        }
    auto* space = new kovra::TZrKovraChartWorkSpace(&FSettings->State(), nullptr, nullptr, FPages);
    space->setObjectName(QStringLiteral("GraphTemplateWorkSpace"));
    kovra::TZrKovraChartControlWidget* widget = space->ChartControl();
    kovra::TZrKovraChartControl& control = widget->Control();
    control.Logger = [](const std::string& AText) { TimeSeriesLog(AText); };
    // LoadFromFile can report failure by its result or by throwing, LoadFromStream here only by
    // throwing; the flag brings both to one test.
    bool loaded = false;
    try {
        if (AStream) {
            control.LoadFromStream(*AStream);
            loaded = true;
        } else {
            loaded = control.LoadFromFile(APath);
        }
    } catch (const std::exception& e) {
        TimeSeriesLog(std::string("Read Graph Error:") + e.what());
    }
    if (!loaded) {
        // The workspace has neither a tab nor a binder yet, so deleting it undoes everything done
        // so far.
        delete space;
        Warn(withName(PickByLanguage("无法打开图形模板[%s]。", "The graph template [%s] cannot be opened."),
                      APath.filename().string()));
        return;
    }
    widget->Action(37)->setVisible(false);
    control.UILanguage = FLanguage;
    control.UpdateUILanguage();
    // The edit and export hooks are taken from the query's chart as they stand now; setting new
    // ones there later does not change tabs already open.
    const kovra::TZrKovraChartControl& main = FChartSpace->ChartControl()->Control();
    control.BeforeEdit = main.BeforeEdit;
    control.AfterEdit = main.AfterEdit;
    control.OnGraphExport = main.OnGraphExport;
    control.OnSaveGraph = [this, widget](void*) {
        QMetaObject::invokeMethod(
            this, [this, widget] { core::Guarded(this, [&] { SaveGraph(widget->Control()); }); }, Qt::QueuedConnection);
    };
    // Its own close action closes the tab, after the action has run.
    control.OnClosePage = [this, space](void*) {
        QMetaObject::invokeMethod(
            this, [this, space] { core::Guarded(this, [&] { CloseGraphTemplate(space); }); }, Qt::QueuedConnection);
    };
    // Setting up a chart is not an edit by the user, so the tab starts out as unchanged.
    control.SetIsGraphDirty(false);
    control.UpdateActions();
    widget->SyncActions();
    // The binder must be in place before the tab becomes current, as PageChanged finds the page
    // through GetBinder.
    FGraphBinders.push_back({space, APath});
    FPages->addTab(space, QString::fromStdString(APath.stem().string()));
    FPages->setCurrentWidget(space);
    widget->RepaintChart();
}

// ASpace is only compared, never dereferenced, so a second queued request for a tab already closed
// finds no binder and ends here.
void TframeTimeSeries::CloseGraphTemplate(const kovra::TZrKovraChartWorkSpace* ASpace) {
    const auto it = std::find_if(FGraphBinders.begin(), FGraphBinders.end(),
                                 [ASpace](const TUserGraphBinder& b) { return b.ChartWS == ASpace; });
    if (it == FGraphBinders.end())
        return;
    // The pointer is copied out first, because erasing the binder invalidates the iterator. With
    // the binder gone, GetBinder no longer finds the page that is on its way out.
    kovra::TZrKovraChartWorkSpace* space = it->ChartWS;
    const int index = FPages->indexOf(space);
    FGraphBinders.erase(it);
    // The page before it comes to the front.
    FPages->setCurrentIndex(std::max(0, index - 1));
    // removeTab takes the page out of the tab widget without deleting it, so the workspace is
    // deleted by hand. The page in front has changed already: closing tab 3 shows tab 2.
    FPages->removeTab(index);
    delete space;
}

// Saves either the query's chart or that of a graph tab and returns true only once the file is
// written. The chart is told apart by its address; without a matching binder it is the query's.
bool TframeTimeSeries::SaveGraph(kovra::TZrKovraChartControl& AChart) {
    TUserGraphBinder* binder = nullptr;
    for (TUserGraphBinder& b : FGraphBinders)
        if (&b.ChartWS->ChartControl()->Control() == &AChart)
            binder = &b;
    // A graph tab proposes the file it came from, the query's chart a default name in the template
    // folder.
    fs::path proposed =
        binder ? binder->FileName : FTemplateFolder / (QueryContext().GetDefaultFileName() + kGraphTemplateExt);
    proposed.replace_extension(kGraphTemplateExt);
    const std::string chosen = ChooseGraphFile ? ChooseGraphFile(proposed.string()) : std::string();
    if (chosen.empty())
        return false;
    fs::path name(chosen);
    // The extension is set whatever was chosen: "Rates" and "Rates.txt" both become "Rates.qgt".
    name.replace_extension(kGraphTemplateExt);
    try {
        // A bare file name has no folder part, and there is nothing to create for it.
        if (name.has_parent_path())
            fs::create_directories(name.parent_path());
        // The chart is written to memory in full first, so an error while saving it never touches
        // the file.
        std::string bytes;
        AChart.SaveToStream(bytes);
        // A failed write leaves the old file whole.
        platform::file::writeFileAtomic(name, {bytes});
    } catch (const std::exception& e) {
        TimeSeriesLog(std::string("Save Graph Error:") + e.what());
        Warn(PickByLanguage(std::string("保存文件失败,原因:") + e.what(),
                            std::string("File save fail due to ") + e.what()));
        return false;
    }
    // Reached only after the write, so a failed save leaves the chart marked as changed.
    AChart.SetIsGraphDirty(false);
    if (binder) {
        // The tab now belongs to the new file: opening that path later brings this tab to the
        // front, and the old path can be opened again beside it.
        binder->FileName = name;
        FPages->setTabText(FPages->indexOf(binder->ChartWS), QString::fromStdString(name.stem().string()));
    }
    FillTemplateList(*FMyGraphs, kGraphTemplateExt, true, name.filename().string(), FTemplateFolder);
    UpdateTemplateTabs();
    return true;
}

std::string TframeTimeSeries::SchemaHint() const {
    return FAdapter->GraphSchema == TZrTimeSeriesGraphSchema::gsIndictor
               ? PickByLanguage("指标对比图", "Series comparison")
               : PickByLanguage("股票对比图", "Stock comparision");
}

// Switches the kind of comparison and binds the checked rows again under it. Node i of the tree
// stands for row i of the query, and the loop stops at the shorter of the two.
void TframeTimeSeries::SchemaAction() {
    FAdapter->ChangeChartType();
    auto& rows = QueryContext().MutableIndicationList();
    for (int i = 0; i < FGraphTree->topLevelItemCount() && i < static_cast<int>(rows.size()); ++i)
        if (FGraphTree->topLevelItem(i)->checkState(0) == Qt::Checked)
            FAdapter->BindOneSeriesToGraph(rows[static_cast<std::size_t>(i)].get());
    FChartSpace->ChartControl()->RepaintChart();
    if (OnSchemaHint)
        OnSchemaHint(SchemaHint());
}

// Adds the tree node for a row inserted behind ASeriesIndex, so -1 means the new row is the first.
// The row must be in the query already. An empty tree is left empty.
void TframeTimeSeries::AddOneSeries(int ASeriesIndex) {
    const auto& rows = QueryContext().IndicationList();
    const int at = ASeriesIndex + 1;
    if (FGraphTree->topLevelItemCount() == 0 || at < 0 || at >= static_cast<int>(rows.size()))
        return;
    auto* item =
        new QTreeWidgetItem({QString::fromStdString(GetGraphTreeNodeText(rows[static_cast<std::size_t>(at)].get()))});
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Covers both the check state and the insertion, so neither is taken for a click of the user.
    FFillingGraphTree = true;
    item->setCheckState(0, Qt::Unchecked);
    if (at >= FGraphTree->topLevelItemCount())
        FGraphTree->addTopLevelItem(item);
    else
        FGraphTree->insertTopLevelItem(at, item);
    FFillingGraphTree = false;
    // The checked rows behind it move down with their nodes.
    for (int& row : FSelectedNodeList)
        if (row >= at)
            ++row;
}

// Takes the node of a deleted row out of the tree and moves the later row indexes up; an index
// without a node changes nothing.
void TframeTimeSeries::DelOneSeries(int ASeriesIndex) {
    QTreeWidgetItem* item = FGraphTree->topLevelItem(ASeriesIndex);
    if (!item)
        return;
    // Unchecked while the flag is still down, so that this counts as an ordinary change of the
    // node, unlike the deletion that follows.
    if (item->checkState(0) == Qt::Checked)
        item->setCheckState(0, Qt::Unchecked);
    FFillingGraphTree = true;
    delete item;
    FFillingGraphTree = false;
    // Must come before the shift: deleting row 3 from 1, 3, 4 leaves 1, 4 and then 1, 3. Shifted
    // first, the old 4 would become 3 and be erased too.
    std::erase(FSelectedNodeList, ASeriesIndex);
    for (int& row : FSelectedNodeList)
        if (row > ASeriesIndex)
            --row;
    FChartSpace->ChartControl()->RepaintChart();
}

void TframeTimeSeries::AfterSortIndication() {
    // Cleared ahead of the refresh, so that RefreshGraph does not find the chart marked as edited
    // by the user.
    FAdapter->IsUserEdited = false;
    RefreshGraph();
}

// On every page without a binder, the grid page included, the query's chart gives the answer.
bool TframeTimeSeries::IsEditing() const {
    if (const TUserGraphBinder* b = GetActiveBinder())
        return b->ChartWS->ChartControl()->Control().IsEditing();
    return FChartSpace->ChartControl()->Control().IsEditing();
}

// Unlike IsEditing, this does nothing on the grid page: page 0 is not the chart's page and has no
// binder.
void TframeTimeSeries::DeleteSelectedChartObject() {
    const int page = FPages->currentIndex();
    if (page == 1) {
        FChartSpace->ChartControl()->Control().DeleteSelected();
        FChartSpace->ChartControl()->RepaintChart();
    } else if (const TUserGraphBinder* b = GetBinder(page)) {
        b->ChartWS->ChartControl()->Control().DeleteSelected();
        b->ChartWS->ChartControl()->RepaintChart();
    }
}

}  // namespace timeseries
