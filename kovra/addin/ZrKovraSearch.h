#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kovra/calc/ZrKovraRecords.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The indicator search: the tree server matches words against the chosen
// databases' catalogues; the window lists the matches, narrows them within
// the results, adds indicators to the work file and shows one in the
// catalogue. Texts cross the wire as code page 936 bytes.
namespace kovra {

struct TKovraSearchItem {
    TKovraTreeNodeProps4 Props{};
    std::uint32_t NodeId = 0;
    std::int32_t DBId = 0;  // -1: a user indicator
    std::int32_t Language = 2052;
    std::uint32_t ParentId = 0;
    bool IsFolder = false;  // a table of the catalogue
};

struct TKovraSearchRequest {
    std::string Words, Kick, Source;  // UTF-8
    std::string DBList;               // "0,2"
    bool CaseSensitive = false, WholeWords = false, IncludeTableName = true, IncludeDesc = true;
    int Language = 2052;
};

// Trimmed, ideographic spaces as blanks, in code page 936, split at blanks.
std::vector<std::string> KovraSearchTokens(std::string_view AUtf8);
// The request's body: a byte 1, the words, the databases and the source as
// 32-bit lengths and bytes, the four option bytes, the language.
std::string EncodeKovraSearchRequest(const TKovraSearchRequest& ARequest);
// The unzipped answer: a count and the items; those whose description holds
// a word to eliminate are dropped. A count or length beyond the bytes left
// throws EReadError.
std::vector<TKovraSearchItem> DecodeKovraSearchAnswer(std::string_view AData, const TKovraSearchRequest& ARequest);
// Whether a listed item still matches (searching within the results).
bool KovraSearchItemMatches(const TKovraSearchItem& AItem, const TKovraSearchRequest& ARequest);
// The item's description in UTF-8.
std::string KovraSearchItemName(const TKovraSearchItem& AItem);

// What the window asks of the page.
struct TKovraSearchHost {
    std::function<bool(int ADBId)> SupportsDB;
    std::function<int()> CurrentDB;
    // Runs the request on a worker; the answer (or the failure) on the main thread.
    std::function<void(const TKovraSearchRequest&,
                       std::function<void(std::vector<TKovraSearchItem>, const std::string& AError)>)>
        Search;
    std::function<void(const std::vector<TKovraSearchItem>&)> AddToWorkFile;
    std::function<void(const TKovraSearchItem&)> Locate;
    // Before the window shows and after it closes (the smart input stays away).
    std::function<void(bool AShown)> Shown;
};

class TfrmKovraSearch : public QDialog {
public:
    TfrmKovraSearch(TKovraSearchHost AHost, QWidget* AParent);

    // Starts a search (or stops the one running); false when the words are
    // missing (told).
    bool Search();
    bool IsSearching() const { return FSearching; }
    QComboBox* Words() const { return FWords; }
    QCheckBox* InResult() const { return FInResult; }
    QTreeWidget* Results() const { return FResults; }
    const std::vector<TKovraSearchItem>& Items() const { return FItems; }
    void AddSelectedToWorkFile();
    void DeleteSelected();
    void UpdateUILanguage();

protected:
    void showEvent(QShowEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;

private:
    TKovraSearchRequest request() const;
    void listItems();
    void finish();
    void updateButtons();

    TKovraSearchHost FHost;
    QComboBox* FWords = nullptr;
    QComboBox* FSource = nullptr;
    QComboBox* FKick = nullptr;
    QCheckBox* FCase = nullptr;
    QCheckBox* FWhole = nullptr;
    QCheckBox* FTable = nullptr;
    QCheckBox* FSeries = nullptr;
    QCheckBox* FInResult = nullptr;
    std::vector<QCheckBox*> FDatabases;
    QPushButton* FSearchButton = nullptr;
    QPushButton* FCancel = nullptr;
    QPushButton* FDelete = nullptr;
    QPushButton* FAdd = nullptr;
    QLabel* FState = nullptr;
    QLabel* FResultLabel = nullptr;
    QTreeWidget* FResults = nullptr;
    std::vector<TKovraSearchItem> FItems;
    bool FSearching = false;
    int FSearchToken = 0;
    int FSortColumn = -1;
    Qt::SortOrder FSortOrder = Qt::AscendingOrder;
};

}  // namespace kovra
