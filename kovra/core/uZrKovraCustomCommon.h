#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kovra/calc/ZrKovraRecords.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraTree.h"

// The user's own indicators: one indicator with its properties, note and
// dated observations, the user's whole set of them, the binding of that set
// to a tree, the rules for node names (names become folder and file names)
// and the record that stores an indicator in files and on the user-data
// store. Texts are UTF-8 to callers and code page 936 in the fields.
namespace kovra {

struct TZrKovraCustomObs {
    std::uint16_t Date = 0;  // day number
    double Value = 0;
};

// Today's day number by the local clock; tests may fix it.
int KovraToday();
void SetKovraTodayForTesting(std::function<int()> AToday);

class TZrKovraCustomIndicate {
public:
    static constexpr std::size_t kNoteSize = 501;
    static constexpr std::uint8_t kFolderFlags = 17, kIndicatorFlags = 1;

    // A zeroed node, properties and note; UpdateDate today.
    TZrKovraCustomIndicate();

    // Id, ParentId and PFlags (bit 4 folder, bit 0 fetched).
    TKovraTreeNode Node;
    TKovraTreeNodeProps4 Props{};
    char Note[kNoteSize] = {};
    std::vector<TZrKovraCustomObs> DataList;
    std::string NodePath;

    std::int64_t Id() const { return Node.Id; }
    void SetId(std::int64_t AId) { Node.Id = AId; }
    std::int64_t ParentId() const { return Node.ParentId; }
    void SetParentId(std::int64_t AId) { Node.ParentId = AId; }

    std::string IndicateName() const;
    void SetIndicateName(std::string_view s);
    std::string IndicateCode() const;
    void SetIndicateCode(std::string_view s);
    std::string IndicateCountry() const;
    void SetIndicateCountry(std::string_view s);
    std::string IndicateSource() const;
    void SetIndicateSource(std::string_view s);
    std::string IndicateUnit() const;
    void SetIndicateUnit(std::string_view s);
    // Setting the note also sets IndicateHasNote to whether it is not empty.
    std::string IndicateNote() const;
    void SetIndicateNote(std::string_view s);
    std::uint8_t IndicateDecimals() const { return Props.Decimals; }
    void SetIndicateDecimals(std::uint8_t v) { Props.Decimals = v; }
    TZrKovraFreqType IndicateFreq() const { return static_cast<TZrKovraFreqType>(Props.TimeFrequency); }
    void SetIndicateFreq(TZrKovraFreqType f) { Props.TimeFrequency = static_cast<std::uint8_t>(f); }
    bool IndicateHasNote() const { return Props.HasNote == 1; }
    void SetIndicateHasNote(bool v) { Props.HasNote = v ? 1 : 0; }
    bool IsFolder() const { return (Node.PFlags & 0x10) != 0; }
    void SetIsFolder(bool v) { Node.PFlags = v ? kFolderFlags : kIndicatorFlags; }

    void ClearDataList() { DataList.clear(); }
    void SortDataList();
    // Sorts, then BeginDate and EndDate become the first and last Date
    // (both today without observations).
    void Update();
    void CopyFrom(const TZrKovraCustomIndicate& ASource, bool AIncludeData);

    // Appends the version-2 record (observations only with AIncludeData
    // and only for an indicator, as the reader takes them).
    // Throws EWriteError when more than 65535 observations would not fit
    // their count.
    void WriteStream(std::string& AStream, bool AIncludeData) const;
    // Reads a version-1 or version-2 record at `at` and advances it. Counts
    // and lengths beyond the bytes left, and an early end, throw EReadError
    // and leave the indicator as it was.
    void ReadStream(std::string_view AStream, std::size_t& at, bool AIncludeData);
};

// The user's indicators keyed by the decimal text of their ids; keys may
// repeat (look-ups find the first). The set owns nothing until Clear(true)
// or its destructor frees them.
class TZrKovraCustomTree {
public:
    TZrKovraCustomTree() = default;
    ~TZrKovraCustomTree() { Clear(true); }
    TZrKovraCustomTree(const TZrKovraCustomTree&) = delete;
    TZrKovraCustomTree& operator=(const TZrKovraCustomTree&) = delete;

    std::int64_t OwnerID = 0;

    void Clear(bool AIsFreeNode);
    void AddIndicate(TZrKovraCustomIndicate* AIndicate);
    void DeleteIndicate(TZrKovraCustomIndicate* AIndicate);
    int IndexOfIndicate(const TZrKovraCustomIndicate* AIndicate) const;
    TZrKovraCustomIndicate* Indicates(int AIndex) const;
    TZrKovraCustomIndicate* IndicateById(std::int64_t AId) const;
    int Count() const { return static_cast<int>(FList.size()); }

private:
    int indexOfKey(std::int64_t AId) const;
    std::vector<TZrKovraCustomIndicate*> FList;
};

// A tree the binder fills, reached through callbacks so the rule runs
// without a widget. Node handles are opaque; null is the root.
class TZrKovraCustomTreeBinder {
public:
    using Node = void*;
    // Creates a child of AParent with AText and AData, returns it.
    using TAddNodeEvent = std::function<Node(Node AParent, const std::string& AText, TZrKovraCustomIndicate* AData)>;
    // A node's data and children in order (for the reverse walk).
    struct TTreeAccess {
        std::function<TZrKovraCustomIndicate*(Node)> DataOf;
        std::function<std::vector<Node>(Node)> ChildrenOf;  // of null: the top level
    };

    static void BindTreeView(const TZrKovraCustomTree& AKovraTree, Node ARootNode, const TAddNodeEvent& AAddNode,
                             bool AIsUseCaption);
    static void TreeViewToKovraTree(TZrKovraCustomTree& AKovraTree, const TTreeAccess& ATreeView);
    static void NodesToKovraTree(TZrKovraCustomTree& AKovraTree, const TTreeAccess& ATreeView, Node ANode);
};

// The user's set as an indicator tree (database 99, owned by the set's
// owner) that the catalogue's binder shows: a root, then the indicators in
// the set's order, which must be depth first; an indicator whose parent is
// not in the set stands at the top. Names are the indicators' names.
std::unique_ptr<TKovraTree> KovraTreeOfUserTree(const TZrKovraCustomTree& ATree, int ALanguage);

// True for a valid node name; otherwise throws core's Exception with the
// rule's message in the interface language. "." and ".." are refused with
// the character message: names become folder and file names.
bool CheckNodeName(std::string_view AName);

// The cell message "The content of cell (r, c) is not valid '<kind>' data"
// in the interface language, with a line of reason when one is given.
std::string KovraCellMessage(int ARow, int ACol, std::string_view AKindCn, std::string_view AKindEn,
                             std::string_view AReason = {});

}  // namespace kovra
