#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kovra/core/uZrKovraCustomCommon.h"

// The user's indicators in files: a ".UPD" file per folder level holding the
// level's records, each indicator's observations in a ".csv" file beside
// it, and a worksheet of one indicator per column. Every name read from a
// file passes CheckNodeName before it joins a path, so nothing is read or
// written outside the chosen folder.
namespace kovra {

using TZrKovraIndicateList = std::vector<std::unique_ptr<TZrKovraCustomIndicate>>;

class TZrKovraCustomCommonHelper {
public:
    // uint16 version 1, uint16 count, the records without observations.
    static bool IndicateListToStream(const TZrKovraIndicateList& AIndicateList, std::string& AStream);
    // Appends the records of a ".UPD" image; false (nothing appended) on any error.
    static bool LoadIndicateFromUPD(TZrKovraIndicateList& AIndicateList, std::string_view AUPDStream);
    // The file's records; a file that cannot be read throws EReadError.
    static bool LoadIndicateFromUPD(TZrKovraIndicateList& AIndicateList, const std::filesystem::path& AUPDPath);
    // A ".UPD" file with its folders and observation files, parents before
    // children. A refused name stops the import with CheckNodeName's message.
    static bool ImportFromUPD(TZrKovraCustomTree& ACustomTree, const std::filesystem::path& AUPDPath);
    // "yyyy-mm-dd,value" lines in code page 936, CR LF, 15 significant digits.
    static bool IndicateToCSV(const TZrKovraCustomIndicate& AIndicate, const std::filesystem::path& ACSVName);
    // Replaces the observations by the file's; a byte-order mark selects
    // UTF-8 or UTF-16, else code page 936. A bad date or value throws the
    // cell message followed by the path.
    static bool LoadIndicateDataFromCSV(TZrKovraCustomIndicate& AIndicate, const std::filesystem::path& ACSVPath);
    // The same over a file's bytes; APath only names the file in messages.
    static bool LoadIndicateDataFromCSVBytes(TZrKovraCustomIndicate& AIndicate, std::string_view ABytes,
                                             const std::filesystem::path& APath);
    // One new indicator per column 2.. of the first sheet of an ".xlsx" or
    // ".xls" workbook; AIsLastDay: dates are period ends, else the first day
    // of the observation's month. An unreadable workbook throws naming it.
    static void LoadIndicateListFromExcel(TZrKovraIndicateList& AIndicateList, const std::filesystem::path& AExcelPath,
                                          bool AIsLastDay);
};

// A tree of the user's indicators as the import sees it (a tree view's
// nodes); null stands for the top level.
class IKovraCustomTreeView {
public:
    using Node = void*;
    virtual ~IKovraCustomTreeView() = default;
    virtual std::vector<Node> ChildrenOf(Node ANode) = 0;
    virtual Node ParentOf(Node ANode) = 0;
    virtual TZrKovraCustomIndicate* DataOf(Node ANode) = 0;
    virtual std::string TextOf(Node ANode) = 0;
    // Adds a child with that caption and data; returns it.
    virtual Node AddChild(Node AParent, const std::string& AText, TZrKovraCustomIndicate* AData) = 0;
};

// Merges an imported tree into the user's: folders of the same name merge,
// new folders and indicators are added with their whole subtree, and an
// indicator of a name the destination already holds goes to the handler.
// Events get the destination parent's indicator (null at the top).
class TZrKovraCustomImportHelper {
public:
    using TAddFolderEvent = std::function<void(TZrKovraCustomIndicate* AParent, TZrKovraCustomIndicate* ASrc)>;
    using TProcessSameIndicateEvent = std::function<void(TZrKovraCustomIndicate* AParent, TZrKovraCustomIndicate* ADes,
                                                         TZrKovraCustomIndicate* ASrc, bool& AIsCover)>;
    TAddFolderEvent OnAddFolder;
    TAddFolderEvent OnAddIndicate;
    TProcessSameIndicateEvent OnProcessSameIndicate;

    void MergeNode(IKovraCustomTreeView::Node ASrcNode, IKovraCustomTreeView::Node ADesNode,
                   IKovraCustomTreeView& ASrcTreeView, IKovraCustomTreeView& ADesTreeView);

private:
    void copySubtree(IKovraCustomTreeView::Node ASrc, IKovraCustomTreeView::Node ADesParent,
                     IKovraCustomTreeView& ASrcTreeView, IKovraCustomTreeView& ADesTreeView);
};

// A worksheet's used range from A1 as values: a cell is empty, a number
// (dates as day serials) or a text.
struct TKovraSheetCell {
    enum Kind { Empty, Number, Text } kind = Empty;
    double number = 0;
    std::string text;  // UTF-8
};
using TKovraSheet = std::vector<std::vector<TKovraSheetCell>>;  // rows of columns, rectangular

// The first sheet of a workbook; throws Exception naming the file when it
// cannot be read.
TKovraSheet ReadKovraWorksheet(const std::filesystem::path& APath);
// The indicators of a sheet's values (the rules of LoadIndicateListFromExcel).
void LoadIndicateListFromSheet(TZrKovraIndicateList& AIndicateList, const TKovraSheet& ASheet, bool AIsLastDay);

}  // namespace kovra
