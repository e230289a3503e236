#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "reportcentre/layout/URCFormInfo.h"

namespace pugi {
class xml_node;
}

// The user's favourite reports: a tree of folders and report entries kept in
// the user's "urc/urc.xml", converted once from the older
// "topic/userreport.xml" with the server's list of all reports. Qt-free;
// main thread.
namespace reportcentre::layout {

class TZrURCFavItem {
public:
    explicit TZrURCFavItem(TZrURCFavItem* AParent = nullptr) : Parent(AParent) {}
    TZrURCFavItem(const TZrURCFavItem&) = delete;
    TZrURCFavItem& operator=(const TZrURCFavItem&) = delete;

    TZrURCFavItem* Add();
    TZrURCFavItem* AddFirst();
    TZrURCFavItem* AddGroup();
    // Frees the child and its subtree; nothing for an index out of range.
    void Delete(int AIndex);
    // Removes this very child (and its subtree); false when it is none of ours.
    bool Remove(const TZrURCFavItem* AChild);
    void Clear();
    int Count() const { return static_cast<int>(FItems.size()); }
    // Null when out of range.
    TZrURCFavItem* GetItem(int AIndex) const;
    // Copies the facts and the children (not the parent).
    void AssignTo(TZrURCFavItem& ADest) const;
    // Adds one child read from an element: a "c" element is a folder (also
    // when empty), anything else a report entry.
    void LoadFromXmlNode(const pugi::xml_node& ANode);

    bool IsGroup = false;
    bool IsHot = false;
    bool ShowSector = false;
    std::string Catalog;
    std::string ID;
    std::string EnName;
    std::string Name;
    TURCFrameType ReportType = tfStock;
    TZrURCFavItem* Parent = nullptr;

private:
    std::vector<std::unique_ptr<TZrURCFavItem>> FItems;
};

// One row of a favourites tree view: what the view shows and which item it
// stands for; images of the report centre's list.
struct TZrURCFavRow {
    std::string Caption;
    int ImageIndex = 0;  // 7 the root, 1 a folder, 3 a report, 4 a hot report
    int Depth = 0;       // 0 the root
    TZrURCFavItem* Item = nullptr;
};

class TZrURCFavManager {
public:
    // The server's list of all reports ("reports.xml", unzipped); throws on
    // failure. Called only on a first start that still has to convert.
    using TReportListFetcher = std::function<std::string()>;

    // AUserFolder is the user's own folder; its "urc" folder is made when
    // missing, and a missing urc.xml is created (converting the older file
    // once per folder).
    TZrURCFavManager(const std::filesystem::path& AUserFolder, TReportListFetcher AFetcher);
    ~TZrURCFavManager();

    // Adds urc.xml's entries under the root; faults are logged.
    void LoadFromFile();
    // Writes the tree under the root to urc.xml (replacing it whole, or
    // leaving it unchanged on a fault, which is logged). False on a fault.
    bool SaveFile() const;
    // The root and the whole tree in display order, captions in the current
    // interface language.
    std::vector<TZrURCFavRow> TreeRows() const;

    TZrURCFavItem& Root() { return *FRoot; }
    const std::filesystem::path& UserFilePath() const { return FUserFilePath; }
    const std::filesystem::path& UserIniFile() const { return FUserIniFile; }
    const std::filesystem::path& OldUserFilePath() const { return FOldUserFilePath; }

    // The XML text of the first report named AName in the list, or of the
    // first whose former name ("oldn") it is; empty when none.
    static std::string FindReportXml(const std::string& AReportList, const std::string& AName);

private:
    void CreateFavouriteFile();
    bool IsConvertNeeded() const;
    // The "t" elements of the older file's reports, in its order.
    std::string ConvertUserReports(const std::string& AReportList) const;

    std::unique_ptr<TZrURCFavItem> FRoot;
    std::filesystem::path FUserFilePath;
    std::filesystem::path FUserIniFile;
    std::filesystem::path FOldUserFilePath;
    TReportListFetcher FFetcher;
};

}  // namespace reportcentre::layout
