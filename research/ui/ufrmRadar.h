#pragma once

// The opinion radar's windows and the institution filter they embed: the
// filter (a tri-state tree of the research server's institutions, turned
// into and read from a selection text), the settings window (radar on or
// off, institutions and rating levels kept in position.ini [RADAR]) and the
// notice that pops up for a new view, stays on top, takes no focus and
// closes itself after ten seconds. Main thread only (checked).

#include "platform/thread/ThreadAffinity.h"
#include "quotedata/IOrvaneManager.h"
#include "research/data/uZrSelectionRules.h"

#include <QDialog>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTabWidget;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace research::ui {

class TfrmStockAssessWriter : public QWidget {
public:
    // The institutions of the three categories (512 through the shared
    // research item), asked for here and shown when all three answers are
    // in; a category whose request fails stays empty. Until then the tree
    // holds its category roots, takes no ticks, and the selection is the
    // text last set.
    TfrmStockAssessWriter(const std::shared_ptr<quotedata::IOrvaneManager>& AManager, QWidget* AParent = nullptr);
    void SetShowList(int AShowList) { FShowList = AShowList; }
    void SetWriterList(const std::string& AText);
    std::string GetWriterList() const;
    std::string FindOrgName(const std::string& AOrgID) const { return FTree.FindOrgName(AOrgID); }
    QTreeWidget* Tree() const { return FView; }
    // The institutions are in.
    bool Loaded() const { return FLoaded; }
    // Runs once they are (for a host that reads names).
    std::function<void()> OnLoaded;

private:
    void Build();
    void Sync();
    platform::ThreadAffinity FThread;
    TWriterTree FTree;
    int FShowList = 0;
    QTreeWidget* FView = nullptr;
    std::vector<QTreeWidgetItem*> FItems;  // by node
    bool FSyncing = false;
    bool FLoaded = false;
    std::string FText;  // the selection set while the institutions are out
    std::vector<TWriterListItem> FLists[3];
    int FAnswers = 0;
    // The answers' receiver: they are dropped once the filter has gone.
    std::shared_ptr<int> FAlive = std::make_shared<int>(0);
};

// The institution filter as the tab "选择机构" of ATabs, of that list kind
// and starting with that selection; AOnLoaded runs once the institutions
// are in.
TfrmStockAssessWriter* AddWriterTab(QTabWidget& ATabs, const std::shared_ptr<quotedata::IOrvaneManager>& AManager,
                                    int AShowList, const std::string& AWriterList,
                                    std::function<void()> AOnLoaded = {});

class TfrmRadarSetting : public QDialog {
public:
    struct TDeps {
        std::shared_ptr<quotedata::IOrvaneManager> Manager;
        std::function<bool()> HasRight, IsPlovan;
    };
    explicit TfrmRadarSetting(TDeps ADeps, QWidget* AParent = nullptr);
    QPushButton* SaveButton() const { return FSave; }
    QTreeWidget* Ratings() const { return FRatings; }
    TfrmStockAssessWriter* Writers() const { return FWriter; }
    // The button: the radar on or off, stored at once.
    void Toggle();
    // "最新机构观点": the day's views of every security, then this window
    // again.
    void ShowLatestViews();

    ~TfrmRadarSetting() override;

protected:
    void closeEvent(QCloseEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;
    // While the window shows: Escape anywhere closes it, and it stays in
    // front of the program's other windows.
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    void ShowState(bool AOn);
    platform::ThreadAffinity FThread;
    TDeps FDeps;
    bool FFiltering = false;
    QPushButton* FSave = nullptr;
    QTreeWidget* FRatings = nullptr;
    TfrmStockAssessWriter* FWriter = nullptr;
};

// The settings window's one instance (made when absent), shown without
// waiting; AModal: modal to the user (the research menu's way), without a
// nested loop under the caller.
TfrmRadarSetting* ShowRadarSetting(TfrmRadarSetting::TDeps ADeps, bool AModal = false);

class TfrmRadarHint : public QWidget {
public:
    using TClick = std::function<void(const std::string& ATime, const std::string& ACode, quotedata::TQVDataType AMode,
                                      const std::string& AOrg)>;
    // AName: the security's short name (empty when the cache has none).
    TfrmRadarHint(TClick AOnClick, std::function<void()> AOnSettings);
    void ShowMessage(const std::string& AZelmCode, const std::string& AName, const std::string& AMsg);
    const TRadarHintLabels& Labels() const { return FLabels; }
    // What the notice's links do.
    void ClickStock();
    void ClickAll();
    void ClickSettings();
    QTimer* Timer() const { return FTimer; }

    ~TfrmRadarHint() override;

protected:
    void closeEvent(QCloseEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;
    // While the notice shows: it goes over a modal window that opens.
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;

private:
    platform::ThreadAffinity FThread;
    TClick FOnClick;
    std::function<void()> FOnSettings;
    std::string FCode;
    TRadarHintLabels FLabels;
    QLabel *FTime = nullptr, *FStock = nullptr, *FCondition = nullptr;
    QTimer* FTimer = nullptr;
    QPoint FGrab;
    bool FFiltering = false;
};

}  // namespace research::ui
