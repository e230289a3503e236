#pragma once

#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/contracts/IContext.h"
#include "platform/msgwin/MsgTarget.h"
#include "platform/msgwin/WeakRef.h"
#include "timeseries/core/ZrTimeSeriesThreads.h"

class QCheckBox;
class QLabel;
class QMenu;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace kovra {
class TKovraTree;
class TZrKovraChartControl;
class TZrKovraChartWorkSpace;
class TKovraPageSettings;
class TZrKovraState;
class TZrKovraTreeWidgetBinder;
}  // namespace kovra

namespace screener::broker {
class TPelmoResponse;
}

// The time-series page's working surface: the indicator tree and the stock
// list on the left, the grid and the query's graph with its check tree of
// rows on the right. It runs the request threads and takes their results on
// the main thread.
namespace timeseries {

class TZrTimeSeriesGridView;
class TZrTimeSeriesChartAdapter;

// The most securities the stock list holds.
inline constexpr int kMaxTimeSeriesStocks = 20;
// The most values one query may ask for.
inline constexpr long kMaxTimeSeriesValues = 10000;

class TframeTimeSeries : public QWidget, public ITimeSeriesFrame {
public:
    // AContext gives the data server, the user's folder and the session's
    // HTTP settings; null serves the default address (tests).
    explicit TframeTimeSeries(IZrContext* AContext, QWidget* AParent = nullptr, std::string AServer = {});
    ~TframeTimeSeries() override;

    // --- ITimeSeriesFrame ---------------------------------------------------
    TTimeSeriesThreadList& RequestThreads() override { return FThreads; }
    platform::MsgTarget::Handle MainThread() override { return FTarget.handle(); }
    platform::WeakRef<ITimeSeriesFrame> FrameRef() override { return FWeak.ref(); }
    std::string DataServer() override { return FServer; }
    std::unique_ptr<core::TZrHTTPClientWrapper> CreateHTTPClient() override;
    core::log::WallClock LogClock() override { return {}; }
    bool IsCacheLoaded(int ALanguage) override;
    void AdjustCacheLoadedStates(int ALanguage) override;
    void BindTimeSeriesTree(std::unique_ptr<kovra::TKovraTree> ATree) override;
    TQueryContext& QueryContext() override;
    std::string CurrentCommand() override;
    void SetCurrentCommand(const std::string& ACommand) override;
    void DataResponsed(const std::string& AStream) override;
    bool StoreNodeProps(std::uint64_t ANodeId, const TTimeSeriesNodeProps& AProps) override;
    void RebindReport() override;
    void OpenDataTemplate(const std::filesystem::path& APath) override;
    void OpenGraphTemplate(const std::filesystem::path& APath) override;
    void LoadOldTemplate(const std::string& AFileName) override;

    // --- the page's operations ---------------------------------------------
    void StartRequestTSTree();
    // Checks the query and sends it; false (after a warning) when it may not go.
    bool DownloadData();
    // "code[short name]"; false when refused (full list) or already listed.
    bool AddAStock(const std::string& ASecID);
    // The selected nodes of the indicator tree (their leaves for folders)
    // become rows; the number of rows added.
    int AddSelectedIndicators();
    // Leaves below AItem (filled on the way) in tree order, AItem itself
    // when it is a leaf with a parent.
    void AddNodeToList(QTreeWidgetItem* AItem, std::vector<QTreeWidgetItem*>& AList);
    void AddNodeListToGrid(const std::vector<QTreeWidgetItem*>& AList);
    void ClearStocks();
    void DeleteSelectedStock();
    void MoveSelectedStock(int ADelta);
    void SetMultiStock(bool AValue);
    // The next page of the data/graph control, after the last the first.
    void SwitchTab();
    void RefreshGraph();
    void FillGraphIndictionTree();
    std::string GetGraphTreeNodeText(const TZrSeriesItem* AItem) const;
    // The graph tree's node of row AFrom goes to ATo (after the last: at the
    // end) with its text and check; the chart keeps its series.
    void MoveGraphTreeNode(int AFrom, int ATo);
    void UpdateUILanguage();
    // After a pick by words or pinyin: the tree opened along the indicator's
    // path, its item selected and scrolled to; null when no item shows it.
    QTreeWidgetItem* AddIndicationByIndex(std::int64_t AId);

    // --- templates and graph pages -------------------------------------------
    // A graph template open in a tab of its own (the frame owns the work space).
    struct TUserGraphBinder {
        kovra::TZrKovraChartWorkSpace* ChartWS = nullptr;
        std::filesystem::path FileName;
    };
    // Lists the folder's files of that extension by name without it and
    // selects ASelect (ignoring case) or the first entry.
    static void FillTemplateList(QListWidget& ABox, const std::string& AExt, bool AClear, const std::string& ASelect,
                                 const std::filesystem::path& AFolder);
    void FillTemplateLists();
    void UpdateTemplateTabs();
    // Whether the working template may be replaced: asks while it is unsaved
    // (Yes saves first, Cancel keeps everything).
    bool CheckSaveTemplate();
    void OpenMyTemplate(const std::string& AEntry);
    void OpenOldTemplate(const std::string& AEntry);
    void AfterLoadTemplate();
    void ResetGraph();
    // The selected templates of the focused list go to the trash.
    void DelTemplateAction();
    void RenameTemplate();
    void OpenGraphTemplateFrom(const std::filesystem::path& APath, const std::string* AStream);
    void CloseGraphTemplate(const kovra::TZrKovraChartWorkSpace* ASpace);
    // The chart's graph into a graph template; false when cancelled or failed.
    bool SaveGraph(kovra::TZrKovraChartControl& AChart);
    void SchemaAction();
    std::string SchemaHint() const;
    void AddOneSeries(int ASeriesIndex);
    void DelOneSeries(int ASeriesIndex);
    void AfterSortIndication();
    bool IsEditing() const;
    void DeleteSelectedChartObject();
    // The binder of a page of the data/graph control (null for the data and graph pages).
    const TUserGraphBinder* GetBinder(int APageIndex) const;
    const TUserGraphBinder* GetActiveBinder() const;
    const std::vector<TUserGraphBinder>& GraphBinders() const { return FGraphBinders; }
    QListWidget* MyTemplateList() const { return FMyTemplates; }
    QListWidget* MyGraphList() const { return FMyGraphs; }
    QListWidget* OldTemplateList() const { return FOldTemplates; }
    QTabWidget* IndicatorPages() const { return FIndicatorPages; }
    QCheckBox* MultiStockBox() const { return FMultiStock; }
    const std::filesystem::path& TemplateFolder() const { return FTemplateFolder; }
    const std::filesystem::path& OldTemplateFolder() const { return FOldTemplateFolder; }
    void SetTemplateFolders(const std::filesystem::path& AMine, const std::filesystem::path& AOld);

    // Where the templates' dialogs go: real dialogs unless a test replaces them.
    // The graph file to write (empty: cancelled), a template's new name
    // (empty: cancelled), the consent to drop withdrawn indicators.
    std::function<std::string(const std::string& AProposed)> ChooseGraphFile;
    std::function<std::string(const std::string& ACurrent)> AskTemplateName;
    std::function<bool(const std::string& AText, const std::string& AList)> ConfirmWithdrawn;
    std::function<void()> OnContextChanged;
    std::function<void(int AIndex)> OnTabChanged;
    std::function<void(const std::string& AHint)> OnSchemaHint;

    // Warnings and questions: message boxes unless a test replaces them.
    std::function<void(const std::string& AText)> Warn;
    std::function<bool(const std::string& AText)> Ask;
    std::function<void()> OnSelectStock;
    std::function<void(int AIndex)> OnTabChanging;
    std::function<void()> OnSearch;
    std::function<void()> OnPYSearch;

    TZrTimeSeriesGridView* GridView() const { return FGridView; }
    TZrTimeSeriesChartAdapter* ChartAdapter() const { return FAdapter.get(); }
    kovra::TZrKovraChartWorkSpace* ChartWorkSpace() const { return FChartSpace; }
    QTreeWidget* IndicatorTree() const { return FTreeView; }
    QTreeWidget* GraphTree() const { return FGraphTree; }
    QLabel* PinyinPanel() const { return FPinyin; }
    QPushButton* SearchButton() const { return FSearch; }
    QListWidget* StockList() const { return FStockList; }
    QLineEdit* CodeEdit() const { return FCodeEdit; }
    QTabWidget* DataGraphPages() const { return FPages; }
    QPushButton* SelectStockButton() const { return FSelStock; }
    kovra::TKovraTree* TimeSeriesTree() const { return FTree.get(); }
    int Language() const { return FLanguage; }

private:
    void CreateTemplatePages();
    void UpdateTemplateCaptions();
    void PageChanged(int AIndex);
    QListWidget* FocusedTemplateList() const;
    void StockSelected();
    void UpdateMoveButtons();
    void GraphItemChanged(QTreeWidgetItem* AItem);

    IZrContext* FContext;
    std::string FServer;
    int FLanguage = 2052;
    platform::MsgTarget FTarget;
    TTimeSeriesThreadList FThreads;
    std::mutex FLoadedLock;
    bool FLoadedChinese = false, FLoadedEnglish = false;
    std::unique_ptr<kovra::TKovraTree> FTree;
    // The frame's hold on the economic database's settings, which its page
    // shares; the charts and the export draw with its state.
    std::unique_ptr<kovra::TKovraPageSettings> FSettings;
    std::unique_ptr<screener::broker::TPelmoResponse> FResponse;
    std::unique_ptr<TZrTimeSeriesChartAdapter> FAdapter;
    std::unique_ptr<kovra::TZrKovraTreeWidgetBinder> FBinder;
    std::vector<int> FSelectedNodeList;
    bool FFillingGraphTree = false;
    bool IsGraphDataDirty = false;

    QSplitter* FSplit = nullptr;
    QTabWidget* FIndicatorPages = nullptr;
    QTreeWidget* FTreeView = nullptr;
    QLabel* FPinyin = nullptr;
    QPushButton* FSearch = nullptr;
    QPushButton* FAddIndicator = nullptr;
    QLabel* FStockCaption = nullptr;
    QCheckBox* FMultiStock = nullptr;
    QListWidget* FStockList = nullptr;
    QPushButton* FUp = nullptr;
    QPushButton* FDown = nullptr;
    QPushButton* FSelStock = nullptr;
    QPushButton* FDelStock = nullptr;
    QPushButton* FClearStock = nullptr;
    QLabel* FInputCaption = nullptr;
    QLineEdit* FCodeEdit = nullptr;
    QTabWidget* FPages = nullptr;
    TZrTimeSeriesGridView* FGridView = nullptr;
    kovra::TZrKovraChartWorkSpace* FChartSpace = nullptr;
    QLabel* FGraphCaption = nullptr;
    QTreeWidget* FGraphTree = nullptr;

    std::filesystem::path FTemplateFolder, FOldTemplateFolder;
    std::vector<TUserGraphBinder> FGraphBinders;
    QWidget* FMyTemplatePage = nullptr;
    QWidget* FOldTemplatePage = nullptr;
    QLabel* FMyDataCaption = nullptr;
    QLabel* FMyGraphCaption = nullptr;
    QListWidget* FMyTemplates = nullptr;
    QListWidget* FMyGraphs = nullptr;
    QListWidget* FOldTemplates = nullptr;
    QMenu* FTemplateMenu = nullptr;
    QListWidget* FLastTemplateList = nullptr;
    int FShownPage = 0;

public:
    platform::WeakFactory<ITimeSeriesFrame> FWeak{this};
};

}  // namespace timeseries
