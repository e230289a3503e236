#pragma once

#include <QDialog>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/msgwin/MsgTarget.h"
#include "platform/msgwin/WeakRef.h"
#include "timeseries/core/ZrTimeSeriesSearch.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;

// The indicator search of the time-series page: the words of a text found
// in the names of the page's local catalogue, on a thread of the window's
// own; hits listed with their words in bold, located in the page's tree by
// a double click and added to the template from the popup menu.
namespace timeseries {

class TframeTimeSeries;
class TZrTimeSeriesProfile;

class TfrmTimeSeriesSearch : public QDialog {
public:
    // AProfileFile holds the search history (read now, written at the end).
    TfrmTimeSeriesSearch(TframeTimeSeries* AMainFrame, std::filesystem::path AProfileFile, QWidget* AParent = nullptr);
    // Ends the walk and joins the thread: no hit reaches a closed window.
    ~TfrmTimeSeriesSearch() override;

    // Starts a search of the input's text, or stops the running one.
    void BtnSearchClick();
    // Double click: the selected hit shown in the page's tree.
    void LocateSelectedHit();
    // The popup's "add to template": the selected hits become rows.
    void AddSelectedHitsToTemplate();
    void UpdateUILanguage();

    bool IsSearching() const { return FIsSearching; }
    // The words of the running or last search.
    const std::vector<std::string>& Words() const { return FWords; }
    std::vector<std::string> History() const;

    QComboBox* Input() const { return FInput; }
    QPushButton* SearchButton() const { return FSearch; }
    QPushButton* CancelButton() const { return FCancel; }
    QCheckBox* CaseSensitiveBox() const { return FCase; }
    QCheckBox* WholeWordsBox() const { return FWhole; }
    QCheckBox* TableBox() const { return FTable; }
    QCheckBox* SeriesBox() const { return FSeries; }
    QLabel* NumberLabel() const { return FNumber; }
    QTreeWidget* Results() const { return FResults; }
    QMenu* ResultMenu() const { return FMenu; }

    // The catalogue searched: the page's local copy unless a test names one.
    std::filesystem::path CatalogueFile;
    std::function<void()> BeforeShowEvent;
    std::function<void()> BeforeCloseEvent;
    // The empty-text message: a message box unless a test replaces it.
    std::function<void(const std::string& AText)> Inform;

protected:
    void showEvent(QShowEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;
    void done(int AResult) override;

private:
    void Search(int ASearch, std::vector<std::string> AWords, TTimeSeriesSearchOptions AOptions,
                std::filesystem::path AFile);
    void AddHits(int ASearch, std::vector<TTimeSeriesSearchHit>&& AHits);
    void SearchEnded(int ASearch);
    void ShowResults(bool AShown);
    void UpdateSearchCaption();
    void StoreHistory();
    void StopSearch();

    TframeTimeSeries* MainFrame;
    std::unique_ptr<TZrTimeSeriesProfile> FProfile;
    std::vector<std::string> FWords;
    bool FCaseSensitive = false;
    bool FWholeWords = false;
    std::atomic<bool> FIsSearching{false};
    int FHitCount = 0;
    // Which search the thread's posts belong to.
    int FSearchId = 0;
    platform::MsgTarget FTarget;
    std::thread FWorker;

    QLabel* FWordsCaption = nullptr;
    QComboBox* FInput = nullptr;
    QPushButton* FSearch = nullptr;
    QPushButton* FCancel = nullptr;
    QLabel* FResultCaption = nullptr;
    QLabel* FNumber = nullptr;
    QGroupBox* FOption = nullptr;
    QCheckBox* FCase = nullptr;
    QCheckBox* FWhole = nullptr;
    QGroupBox* FWhere = nullptr;
    QCheckBox* FTable = nullptr;
    QCheckBox* FSeries = nullptr;
    QTreeWidget* FResults = nullptr;
    QMenu* FMenu = nullptr;
    QAction* FAddToTemplate = nullptr;

public:
    platform::WeakFactory<TfrmTimeSeriesSearch> FWeak{this};
};

}  // namespace timeseries
