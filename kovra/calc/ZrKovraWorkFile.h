#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kovra/calc/ZrKovraWorkFileStream.h"
#include "kovra/calc/uZrKovraSeriesCalc.h"

// The open work file without its view: every series it holds (the shown
// ones and the hidden ones they depend on), the tree of rows that shows
// them, its selection, sorting, moves and drags, derived series made from
// the selection, deletion with dependencies kept, and the work-file stream
// and series files (".qss") that store it. The Qt tree paints this model.
// It lives on the thread of its work file, as its series do.
namespace kovra {

class TZrKovraState;

// One row of the work-file tree. A row without Data (none is made here,
// but a view may hold one) sorts first and paints nothing.
struct TKovraWorkFileNode {
    TZrKovraWorkfileSeries* Data = nullptr;  // owned by the series list
    TKovraWorkFileNode* Parent = nullptr;
    std::vector<std::unique_ptr<TKovraWorkFileNode>> Children;
    bool Selected = false;

    int Level() const;
};

// The series of a work file; owns them.
class TSeriesListData {
public:
    TSeriesListData() = default;
    TSeriesListData(const TSeriesListData&) = delete;
    TSeriesListData& operator=(const TSeriesListData&) = delete;
    ~TSeriesListData() { ClearSeries(); }

    TZrKovraSeriesList SeriesList;

    TZrKovraWorkfileSeries* Add(std::unique_ptr<TZrKovraWorkfileSeries> ASeries);
    // Removes and frees it.
    void Remove(TZrKovraWorkfileSeries* ASeries);
    void ClearSeries();
    // Derived series not yet bound find their reference by GUID.
    void BindRefernces();
    // Among the series that are neither blank nor reserved, the first of
    // the lowest frequency code (the most frequent).
    TZrKovraWorkfileSeries* GetHighestFrequencySeries() const;
};

// The ten columns; the sort order of a column.
enum class TKovraSortMode : std::uint8_t { smNone, smAsc, smDesc };
inline constexpr int kWorkFileColumns = 10;

// The parent list's dependency question: some series of the list needs ASeries.
bool IsKovraDependencySeries(TZrKovraSeriesList& AList, const TZrKovraWorkfileSeries* ASeries);

// The work-file tree's 37 actions by index.
enum TKovraWorkFileAction : int {
    waTransformFrequency = 0,
    waChanges = 1,
    waSums = 2,
    waSmoothing = 3,
    waIndex = 4,
    waMathFunctions = 5,
    waLag = 6,
    waFillGaps = 7,
    waReplaceObs = 8,
    waExtractSample = 9,
    waChangeSample = 10,
    waUpdateXWithY = 11,
    waSpliceXOntoY = 12,
    waRound = 13,
    waPeriodToDate = 14,
    waNormalize = 15,
    waYSeries = 16,
    waKConstant = 17,
    waCalculateSelected = 18,
    waReference = 19,
    waLoadData = 20,
    waSaveTemplate = 21,
    waDeleteSeries = 22,
    waEditFormula = 23,
    waNewTemplate = 24,
    waNewBlank = 25,
    waUpgrade = 26,
    waDegrade = 27,
    waOpenTemplate = 28,
    waEditDescription = 29,
    waEditUnit = 30,
    waAddUserNote = 31,
    waSelectAll = 32,
    waDeleteAll = 33,
    waAddFavorite = 34,
    waMoveUp = 35,
    waMoveDown = 36,
    kWorkFileActionCount = 37
};

class TKovraWorkFileModel {
public:
    using TNode = TKovraWorkFileNode;
    // The callback of a derivation: fills ANew from the reference's node
    // ARef; false cancels it.
    using TAddNewSeriesEvent = std::function<bool(TNode* ARef, TNode* ANew)>;

    static constexpr std::uint8_t kStreamLayout = 7;
    // Series files are labelled 4 for layout 7 (3 stood for both 6 and 7).
    static constexpr std::uint8_t kSeriesFileVersion = 4;

    TKovraWorkFileModel();
    ~TKovraWorkFileModel();
    TKovraWorkFileModel(const TKovraWorkFileModel&) = delete;
    TKovraWorkFileModel& operator=(const TKovraWorkFileModel&) = delete;

    TSeriesListData& SeriesListData() { return FList; }
    const TZrKovraSeriesList& SeriesList() const { return FList.SeriesList; }

    // Asked before a series leaves the list: the data grid still shows it.
    std::function<bool(const TZrKovraWorkfileSeries*)> IsInGridList;
    // Naming of derived series; none leaves the copied names.
    TZrKovraState* State = nullptr;
    // Where the transformation dialogs' default boxes keep their choices for
    // later runs (the user profile); none keeps them for this run only.
    TZrKovraState* UserProfile = nullptr;
    bool IsDirty = false;

    // Rows.
    const std::vector<std::unique_ptr<TNode>>& Roots() const { return FRoots; }
    bool IsEmpty() const { return FRoots.empty(); }
    // Every row in index order (depth first, parents before children).
    std::vector<TNode*> Nodes() const;
    int NodeCount() const;
    // Appends a row as the last child of AParent (null: the top level).
    TNode* AppendNode(TNode* AParent, TZrKovraWorkfileSeries* ASeries);
    // Removes a row and its children (their series stay in the list).
    void DeleteNode(TNode* ANode);
    void ClearNodes();
    // Moves: right before ATarget; right after it (before its next sibling,
    // else the last child of its parent); the last child of AParent (null:
    // the top level). A move into the node's own subtree does nothing.
    void MoveBefore(TNode* ANode, TNode* ATarget);
    void MoveAfter(TNode* ANode, TNode* ATarget);
    void MoveToLastChild(TNode* ANode, TNode* AParent);
    TNode* NodeOf(const TZrKovraWorkfileSeries* ASeries) const;
    bool IsVisibleInTreeView(const TZrKovraWorkfileSeries* ASeries) const { return NodeOf(ASeries) != nullptr; }

    // Selection: the current row (the tree's selected node) and the rows
    // selected with it.
    TNode* Current() const { return FCurrent; }
    void SetCurrent(TNode* ANode);
    void Select(TNode* ANode, bool AValue = true);
    void SelectOnly(TNode* ANode);
    void SelectAll();
    void ClearSelection();
    std::vector<TNode*> SelectedNodes() const;
    // Selected rows without a selected ancestor, bottom-most first.
    std::vector<TNode*> CollectTopSelectedNodes() const;

    // A row closes its block with a bottom line when it is the last row or
    // the next row (index order) is a folder.
    bool HasClosingLine(const TNode* ANode) const;

    // Rows of a usable series: neither blank, without record nor a folder.
    static bool IsUsable(const TZrKovraWorkfileSeries* ASeries);
    static bool IsFolder(const TZrKovraWorkfileSeries* ASeries);
    // The first usable selected series in index order, or null.
    TZrKovraWorkfileSeries* FirstSelectedSeries() const;
    // Some selected usable series has a frequency other than the first's.
    bool SelectedFrequenciesDiffer() const;
    int GetValidVisibleSeriesCount() const;
    // The table name of the first series with a record (UTF-8), else empty.
    std::string GetDefaultFileName() const;

    void MoveSelected(bool AUp);
    void UpgradeSelected();
    void DegradeSelected();
    // The end of a drag of the current row onto ATarget: after it when the
    // drop lies in the lower half of the target's row, else before it.
    void DropCurrentOn(TNode* ATarget, bool ALowerHalf);

    // Sorting: the sort key of a column; every level sorted in place.
    static int CompareNodes(const TNode* A, const TNode* B, int ASection);
    void Sort(int ASection, TKovraSortMode AMode);

    // Adds a catalogue indicator after the previous one: under the previous
    // folder when the catalogue node lies deeper.
    struct TIndication {
        std::int64_t Id = 0;
        std::uint8_t Flags = 0;                       // the catalogue node's flag byte
        const TKovraTreeNodeProps4* Props = nullptr;  // none: no data yet
        std::string TableName, Text;                  // UTF-8
        int Depth = 0;                                // its depth in the catalogue
        std::int64_t ParentId = 0;                    // its catalogue parent
        std::int64_t OwnerId = 0;                     // a user indicator's owner, else 0
        int DBId = 0;                                 // the current database
    };
    TNode* AddANode(const TIndication& AIndication);
    // One derived series per usable selected series; stops at the first
    // cancel. Answers the number made.
    int AddNewSeries(const TAddNewSeriesEvent& AEvent);
    // One derived series for the whole selection; false when nothing usable
    // is selected.
    bool AddNewSeries2(const TAddNewSeriesEvent& AEvent);
    void NameDerivedSeries(TZrKovraWorkfileSeries& ASeries);
    void DeleteSelectedSeries();
    TNode* NewBlankSeries();
    // Frees every series that nothing shows, needs or lists in the grid.
    void PruneUnusedSeries();
    void ClearSeries();

    // The actions' enabled states; ALoadPossible: no load runs and the data
    // page shows.
    std::array<bool, kWorkFileActionCount> UpdateActions(bool ALoadPossible) const;
    // The action whose dialog edits an operation (-1 for none).
    static int ActionOfFuncIndex(int AFuncIndex);

    // The work-file stream. A damaged stream throws EReadError and changes
    // nothing: it is read into a list of its own first.
    std::string SaveToStream();
    void LoadFromStream(std::string_view AStream, bool AIsClear);
    // Rows for the series not yet shown, by the levels read.
    void UpdateUIAfterLoad(bool AIsClear);
    void LoadFromStreamAndUpdateUI(std::string_view AStream, bool AIsClear);
    // The same for series read already (LoadKovraWorkFileStream).
    void AddLoadedSeries(TKovraOwnedSeriesList ASeries, bool AIsClear);
    void AddLoadedSeriesAndUpdateUI(TKovraOwnedSeriesList ASeries, bool AIsClear);

    // Series files: the series, then each it depends on.
    std::string SaveSeriesToStream(TZrKovraWorkfileSeries& ASeries);
    void LoadSeriesFromStream(std::string_view AStream);

    // Files: writing throws EWriteError with the reason; missing files load
    // nothing (AppendFromFile answers false).
    void SaveToFile(const std::filesystem::path& AFileName);
    void LoadFromFile(const std::filesystem::path& AFileName);
    bool AppendFromFile(const std::filesystem::path& AFileName);
    void SaveSeriesToFile(const std::filesystem::path& AFileName, TZrKovraWorkfileSeries& ASeries);
    void LoadSeriesFromFile(const std::filesystem::path& AFileName);
    // The favourite's file name in AFolder: the description without the
    // characters a file name cannot hold, with ".qss".
    std::filesystem::path FavoriteFileName(const std::filesystem::path& AFolder) const;
    // The selected series a favourite can be made of, or null.
    TZrKovraWorkfileSeries* FavoriteSeries() const;
    // Saves the favourite (its folder made); empty, or the message to show.
    std::string AddFavorite(std::filesystem::path AFileName);

private:
    std::vector<std::unique_ptr<TNode>>& siblingsOf(TNode* ANode);
    std::unique_ptr<TNode> detach(TNode* ANode);
    void insertAt(std::unique_ptr<TNode> ANode, TNode* AParent, std::size_t AIndex);
    std::unique_ptr<TZrKovraWorkfileSeries> makeDerived(const TZrKovraWorkfileSeries& ARef, bool ACopyParams) const;
    void placeNewSeriesNodes();
    bool removeIfUnused(TZrKovraWorkfileSeries* ASeries);

    TSeriesListData FList;
    std::vector<std::unique_ptr<TNode>> FRoots;
    TNode* FCurrent = nullptr;
    std::vector<std::pair<TNode*, TNode*>> FAddNewNodeList;
    // The catalogue place of the indicator added last.
    bool FHasLastIndication = false;
    int FLastDepth = 0;
    std::int64_t FLastParent = 0;
};

}  // namespace kovra
