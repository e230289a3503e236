#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QPointer>

#include "kovra/ui/ZrKovraTreeView.h"

class QKeyEvent;

// The indicators a user may put into a work file: a database's catalogue,
// or the user's own indicators, in nine columns of their properties. Folder
// rows are caption bands; an indicator row is a grid row whose name cell
// starts with the note glyph of an indicator that has a note (a click on it
// opens the note). The rows are the tree binder's items (their catalogue
// nodes); the properties come from the host once the tree server has sent
// them. Its actions add the selection to the main frame's work file, load
// it, search and collapse. It owns its binder, the catalogue it shows, the
// property tooltip over its rows and the indicator search form. Main thread only: the base's
// platform::ThreadAffinity checks it.
namespace kovra {

struct TKovraTreeNode;
class IKovraMainFrame;
class TKovraTree;
class TKovraTreeHint;
class TZrKovraTreeWidgetBinder;
class TfrmKovraSearch;

class TIndictionTreeView : public TZrKovraTreeView {
public:
    static constexpr int kColumnCount = 9;

    explicit TIndictionTreeView(QWidget* AParent = nullptr);
    ~TIndictionTreeView() override;

    // --- the catalogue shown --------------------------------------------------------
    // The binder that fills the rows level by level (a folder's children
    // when it first opens).
    TZrKovraTreeWidgetBinder& Binder() const { return *FBinder; }
    // The catalogue shown (a share of it: the rows point into it); setting
    // it hands it to the binder and empties the rows until Bind.
    const std::shared_ptr<TKovraTree>& KovraTree() const { return FKovraTree; }
    void SetKovraTree(std::shared_ptr<TKovraTree> ATree);
    // Fills the top level from the catalogue afresh, then the actions.
    void Bind();
    // Opens every top-level folder by one level.
    void ExpandToLevel3();

    // The properties of a node, when the host has them (null: none yet).
    std::function<const TKovraTreeNodeProps4*(const TKovraTreeNode& ANode)> NodeProps;
    // The owner on every row: 0 for a database's catalogue.
    virtual std::int64_t OwnerId() const { return 0; }

    // The actions by index.
    enum : int { kActAddToWorkFile = 0, kActLoadData = 1, kActSearch = 2, kActCollapseAll = 3 };
    // The frame whose work file the actions fill (not owned; null: none).
    void SetMainFrame(IKovraMainFrame* AFrame);
    IKovraMainFrame* MainFrame() const { return FMainFrame; }
    // Action 0: the selection joins the work file (the data page only);
    // action 1 then loads it; 2 shows the search form (the data page
    // only, modeless, centred on the screen, its top at (height - 498) / 2);
    // 3 closes every folder.
    void AddToWorkFile();
    void LoadData();
    void ShowSearch();
    // The search form: the tree's own, made with it, kept between showings
    // and freed with it (null once the shell freed the program's windows).
    TfrmKovraSearch* SearchForm() const;
    void CollapseAll();
    // Enables the actions by the selection and the frame's page.
    virtual void UpdateActions();

    // Section widths by the screen's width (800 and 1024 share theirs).
    static std::array<int, kColumnCount> ColumnWidths(int AScreenWidth);
    virtual void UpdateUILanguage();
    // The row record of an item, as the rows are painted from it (false for
    // an item without a node).
    bool RowInfo(const QTreeWidgetItem* AItem, TZrKovraSeriesInfo5& AInfo) const { return GetNodeInfo(AItem, AInfo); }
    // The text painted in a cell of column 1 and up (the items keep only
    // their names).
    std::string CellText(const QTreeWidgetItem* AItem, int AColumn) const;
    // Whether a child of the item's parent has a note: the names of those
    // siblings start right of the glyphs' place. Cached per parent;
    // emptied when properties come.
    bool SiblingsHaveNote(const QTreeWidgetItem* AItem) const;
    void ClearSubNodeInfo();
    // The x of an indicator row's name (columns' coordinates).
    int NameLeft(const QTreeWidgetItem* AItem) const;

    // --- the property tooltip ---------------------------------------------------------
    // Shown after the cursor rests on an indicator's text (past its glyph)
    // for 3 seconds, gone after 6; the frame says where it may show.
    TKovraTreeHint* TreeHint() const { return FHint; }
    // Its lines for a row: "[caption]:value" for the description, the
    // identifier, frequency, units, start, end and update times, source and
    // country; none for a folder, a row without properties or a blank
    // description.
    std::vector<std::string> HintLines(const QTreeWidgetItem* AItem) const;

protected:
    // The actions' popup menu, filled from the actions.
    virtual void BuildPopupMenu(QMenu* AMenu);
    // The tree's keys: Ctrl+T loads, Ctrl+D adds, Ctrl+F searches, with
    // exactly Ctrl held; true when taken.
    virtual bool DoShortCut(QKeyEvent* AEvent);
    // The popup is about to show, the current node changed.
    virtual void DoPopup();
    virtual void DoTreeChange();
    // Rebuilds the popup menu from BuildPopupMenu.
    void RebuildPopupMenu();
    void keyPressEvent(QKeyEvent* AEvent) override;

    bool GetNodeInfo(const QTreeWidgetItem* AItem, TZrKovraSeriesInfo5& AInfo) const override;
    bool IsFolderRow(const QTreeWidgetItem* AItem) const override;
    void DrawFirstColumn(gfx::Canvas& ACanvas, const QTreeWidgetItem* AItem, const TZrKovraSeriesInfo5& AInfo,
                         const gfx::Rect& ARow, int ARight0) const override;
    std::string ColumnText(const QTreeWidgetItem* AItem, const TZrKovraSeriesInfo5& AInfo, int AColumn) const override;
    void DrawColumnText(gfx::Canvas& ACanvas, const std::string& AText, const gfx::Rect& ACell) const override;
    bool IsNoteGlyphHit(const QTreeWidgetItem* AItem, int AX, const QRect& ARow, const TZrKovraSeriesInfo5& AInfo,
                        int AY) const override;
    // A double click on an indicator adds it to the work file (loading is
    // Ctrl+T's); a folder opens or closes as in every tree.
    void DoTreeDblClick(const QPoint& AAt) override;

private:
    void showPopup(const QPoint& APos);

    IKovraMainFrame* FMainFrame = nullptr;
    std::unique_ptr<TZrKovraTreeWidgetBinder> FBinder;
    std::shared_ptr<TKovraTree> FKovraTree;
    TKovraTreeHint* FHint = nullptr;
    QPointer<TfrmKovraSearch> FSearchForm;
    mutable const QTreeWidgetItem* FNoteParent = nullptr;
    mutable bool FNoteParentKnown = false;
    mutable bool FNoteParentHasNote = false;
};

}  // namespace kovra
