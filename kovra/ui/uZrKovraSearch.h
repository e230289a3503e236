#pragma once

#include <QDialog>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "kovra/calc/uZrKovraSearch.h"
#include "kovra/ui/ZrKovraTreeView.h"

class IZrContext;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

namespace core {
class TZrHTTPClientWrapper;
}

// The indicator search form: words, a source, words to eliminate and the
// databases go to the tree server; the answer lists in an owner-drawn
// result list (matched words bold) that can be narrowed locally, sorted,
// thinned, added to the work file, and whose double click shows the
// indicator in the catalogue. Main thread; each search runs on a worker of
// its own, which the form stops and joins when it goes.
namespace kovra {

class IKovraMainFrame;
class TZrKovraProfile;

class TSearchResultTreeView : public TZrKovraTreeView {
public:
    explicit TSearchResultTreeView(QWidget* AParent);

    TKovraSearchFilter Filter;  // tokens and options of the shown result
    IKovraMainFrame* MainFrame = nullptr;
    // Opens the note of an item (its icon clicked).
    std::function<void(const TZrKovraSearchItem&)> OnShowNote;
    // The pieces of the last painted description: text (UTF-8), bold.
    mutable std::vector<std::pair<std::string, bool>> LastPaintedRuns;

    void InitHeader();
    void UpdateUILanguage();
    void ClearSearchResultCache();
    void ClearTreeView();
    // Appends a row for an item that the cache now owns.
    void AddItem(const TZrKovraSearchItem& AItem);
    // Lists the cached items again in cache order.
    void RelistCache();
    // Drops from the cache and the list what no longer matches Filter.
    void NarrowCache();
    const TZrKovraSearchItem* ItemOf(const QTreeWidgetItem* ARow) const;
    int CacheCount() const { return static_cast<int>(FCache.size()); }
    // Removes the selected rows and their items.
    void DeleteSelected();
    // Selected rows that are indicators (not tables).
    std::vector<const TZrKovraSearchItem*> SelectedIndicators() const;
    // Sorts by a header section, toggling the direction on the same one.
    void DoHeaderSectionClick(int ASection);
    int SortSection() const { return FSortSection; }
    void ResetSort() { FSortSection = -1; }
    // Whether a viewport point lies on a row's note icon (at the right end
    // of the description's section).
    bool IsOnNoteIcon(const QTreeWidgetItem* ARow, const QPoint& APos) const;
    // Selects the row's indicator in the catalogue (switching databases).
    void DoTreeDblClick(const QTreeWidgetItem* ARow);
    bool IsSearching = false;

protected:
    using TZrKovraTreeView::DoTreeDblClick;
    // A row is its item's series record: the description, the node, the
    // properties; every row an indicator's grid row (tables too).
    bool GetNodeInfo(const QTreeWidgetItem* AItem, TZrKovraSeriesInfo5& AInfo) const override;
    // The description with the matched words bold, the note icon at the
    // section's right end; then frequency, units and source.
    void DrawFirstColumn(gfx::Canvas& ACanvas, const QTreeWidgetItem* AItem, const TZrKovraSeriesInfo5& AInfo,
                         const gfx::Rect& ARow, int ARight0) const override;
    std::string ColumnText(const QTreeWidgetItem* AItem, const TZrKovraSeriesInfo5& AInfo, int AColumn) const override;
    bool DoNoteClick(QTreeWidgetItem* AItem, const TZrKovraSeriesInfo5& AInfo, const QPoint& AAt,
                     const QRect& ARow) override;

private:
    void addRow(std::size_t AIndex);

    std::vector<std::unique_ptr<TZrKovraSearchItem>> FCache;
    int FSortSection = -1;
    bool FSortDesc = false;
};

class TfrmKovraSearch : public QDialog {
public:
    TfrmKovraSearch(IZrContext* AContext, QWidget* AParent);
    ~TfrmKovraSearch() override;

    // The frame the results go to, also the result list's (null: none).
    void SetMainFrame(IKovraMainFrame* AFrame);
    void SetProfile(TZrKovraProfile* AProfile) { FProfile = AProfile; }
    // The session the searches' server and client come from (null: none).
    void SetContext(IZrContext* AContext) { FContext = AContext; }
    // Stops the running searches and waits for their threads; what they
    // would still deliver is dropped.
    void StopSearches();
    std::function<void()> BeforeShowEvent, BeforeCloseEvent;
    // The search handler's address and the client of a search; by default
    // from the context's "KovraServer".
    std::string SearchUrl;
    std::function<std::unique_ptr<core::TZrHTTPClientWrapper>()> MakeClient;

    bool IsSearching() const { return FIsSearching; }
    void UpdateUILanguage();
    void BtnSearchClick();
    void BtnCancelClick();
    void chkInResultClick();
    void btnDeleteSelectedClick();
    void btnAddToWorkFileClick();
    // The databases sent: the visible, enabled, ticked boxes ("0,2").
    std::string DatabaseList() const;
    // Searches started so far (tests).
    int SearchCount() const { return FGeneration; }

    QComboBox* CBInput = nullptr;
    QComboBox* CBSource = nullptr;
    QComboBox* cbbKick = nullptr;
    QCheckBox* CBCaseSensitive = nullptr;
    QCheckBox* CBWholeWords = nullptr;
    QCheckBox* CBTable = nullptr;
    QCheckBox* CBSeries = nullptr;
    QCheckBox* chkInResult = nullptr;
    QPushButton* BtnSearch = nullptr;
    QPushButton* BtnCancel = nullptr;
    QPushButton* btnDeleteSelected = nullptr;
    QPushButton* btnAddToWorkFile = nullptr;
    QLabel* lblState = nullptr;
    QLabel* lblResult = nullptr;
    QLabel* lblNumber = nullptr;
    std::array<QCheckBox*, 8> FDBCheckBoxList{};
    TSearchResultTreeView* ResultTreeView() const { return FResultTreeView; }

protected:
    void showEvent(QShowEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void changeEvent(QEvent* AEvent) override;

private:
    void finishSearch(int AGeneration);
    void updateActionButtons();
    void resetDatabaseBoxes();
    void startThread();

    IZrContext* FContext = nullptr;
    IKovraMainFrame* FMainFrame = nullptr;
    TZrKovraProfile* FProfile = nullptr;
    bool FIsNeedReset = true;
    bool FIsSearching = false;
    // The latest search; answers and ends of earlier ones are dropped.
    int FGeneration = 0;
    QLabel* LbLWords = nullptr;
    QLabel* LblSource = nullptr;
    QLabel* lblKick = nullptr;
    QGroupBox* GBOption = nullptr;
    QGroupBox* GBWhere = nullptr;
    QGroupBox* grpFilter = nullptr;
    QWidget* Panel1 = nullptr;
    TSearchResultTreeView* FResultTreeView = nullptr;
    struct TRunning {
        std::shared_ptr<TZrKovraSearchThread> Request;
        std::shared_ptr<std::atomic<bool>> Ended;
        std::thread Thread;
    };
    std::vector<TRunning> FThreads;
};

}  // namespace kovra
