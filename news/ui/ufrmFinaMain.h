#pragma once

// TfrmFinaMain: the information centre's working area for one information
// type at a time: the column tree (with favourites and subscriptions), the
// paged title list, the title search bar and the preview pane. It reads
// through its manager's reader and keeps the listed items in the manager.
// Tree changes, rebuilds and previews run later on the frame's own message
// target (the posted 11025 to 11027), addressed through a weak handle.
// Main thread only.

#include <QWidget>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/contracts/ZrInterface.h"
#include "core/contracts/ZrTypes.h"
#include "news/uZrInfoReader.h"
#include "platform/msgwin/MsgTarget.h"
#include "platform/msgwin/WeakRef.h"
#include "platform/thread/ThreadAffinity.h"
#include "widgets/pages/EmbeddedPagrPage.h"

class IZrPagrPage;
class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace widgets {
class TZrF9DataGridView;
}

namespace news {
class TZrFinaInfoManager;
}

namespace news::ui {

class TZrFinaGird;

inline constexpr int WM_FINA_LOADCOLUMNS = 11025;
inline constexpr int WM_FINA_COLUMNCHANGED = 11026;
inline constexpr int WM_FINA_SHOWPREVIEW = 11027;

class TfrmFinaMain : public QWidget {
public:
    using TDownloadAttachmentsEvent =
        std::function<void(const std::vector<std::string>& AURLs, const std::filesystem::path& AFolder)>;

    TfrmFinaMain(QWidget* AOwner, TZrFinaInfoManager& AManager);
    ~TfrmFinaMain() override;

    // Makes the preview's browser page once.
    void Init();
    void SetInfoType(std::uint8_t AType);
    std::uint8_t CurrentInfoType() const { return FCurrentInfoType; }
    // Posts 11025: the column tree is rebuilt from the reader once the loop gets to it.
    void PostLoadColumns();
    void DoAddToMyFavorites(const TZrRecordItem* AItem);

    bool ShowFavorites = true;
    bool ShowSubscribes = true;
    TDownloadAttachmentsEvent OnGetAttachment;
    std::function<void()> OnSetButtonState;
    std::function<void()> OnEditEnter;
    std::function<void()> OnEditExit;

    QTreeWidgetItem* FavoriteNode() const { return FFavoriteNode; }
    QTreeWidgetItem* SubscribeNode() const { return FSubscribeNode; }
    bool IsShowFavorite() const { return FIsShowFavorite; }
    TZrInfoListRequest& InfoListRequest() { return FInfoListRequest; }
    TZrFinaInfoCondition& CurrentCondition() { return *FCurrentCondition; }
    TZrFinaGird& Grid();
    widgets::TZrF9DataGridView* GridView() const { return FGridView; }
    QTreeWidget* Tree() const { return tvColumn; }
    IZrPagrPage* PreviewPage() const { return FPreview ? FPreview->Page() : nullptr; }
    QWidget* PreviewPane() const { return pnlPanel4; }
    // The preview header's texts: caption, date label, date, source label, unit.
    std::vector<std::string> PreviewTexts() const;
    // The address the preview went to last.
    const std::string& PreviewAddress() const { return FPreviewAddress; }

    // The save dialog's close check of the list export: false (with the
    // warning) for a file another program holds open.
    bool DoExportFileCheck(const std::filesystem::path& AFile);
    // Whether the user may export; the warning otherwise.
    bool CheckExportRight();

    // The actions the host pages bind their tool buttons to.
    QAction* actTitleSearch;
    QAction* actAdvSearch;
    QAction* actPageUp;
    QAction* actPageDown;
    QAction* actHomePage;
    QAction* actRefresh;
    QAction* actNewSubscribe;
    QAction* actEditSubscribe;
    QAction* actDelSubscribe;
    QAction* actPreview;
    QAction* actColumn;
    QAction* actFavorite;
    QAction* actExportList;
    QAction* actHelp;
    QAction* actRemoveFavorite;
    QAction* actFullSearch;

    QLineEdit* edtSearchText;
    QLabel* lblPageNo;
    QStackedWidget* pgeButton;
    QWidget* shtSearch;
    QWidget* shtOther;
    QWidget* pnlJTInfo;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void BuildControls();
    void BindActions();
    void UpdateSearchActions();
    void RebuildColumnTree(TZrInfoColumnItem* ARoot);
    void FillSubscribeNodes();
    void FillColumnTree(TZrInfoColumnItem* ARoot);
    void AddColumnNode(QTreeWidgetItem* AParent, TZrInfoColumnItem* AItem, QTreeWidgetItem*& AFirst);
    void tvColumnChange(QTreeWidgetItem* ANode);
    void WMLoadColumns();
    void WMColumnChanged(QTreeWidgetItem* ANode);
    void WMShowPreview(const TZrRecordItem& AItem);
    // The page's own condition or the request's subscription found anew;
    // null (with the message) when that subscription is gone.
    PZrFinaInfoCondition RequestCondition();
    // False when the request ended without asking.
    bool RequestInfoList();
    void QueryAndShow();
    void BuildListColumns();
    void ShowInfoList(const TZrRecordItems& AList);
    void SetGridEvents(bool AOn);
    void TogglePreview();
    const TZrRecordItem* FocusedRecord() const;
    // Runs on the frame's message target, later, unless the frame is gone.
    void Post(std::function<void(TfrmFinaMain&)> AMessage);

    TZrFinaInfoManager& FInfoManager;
    std::uint8_t FCurrentInfoType = 11;
    TZrInfoListRequest FInfoListRequest;
    std::unique_ptr<TZrFinaInfoCondition> FCurrentCondition;
    // The identity of the subscription the request lists; 0 for FCurrentCondition.
    std::uint64_t FRequestSubscribe = 0;
    platform::ThreadAffinity FThread;
    bool FIsShowFavorite = false;
    QTreeWidgetItem* FFavoriteNode = nullptr;
    QTreeWidgetItem* FSubscribeNode = nullptr;
    QTreeWidgetItem* FFirstNode = nullptr;
    // Counts tree rebuilds, so a posted column change for a node of an
    // earlier tree is dropped.
    unsigned FTreeGeneration = 0;
    std::unique_ptr<widgets::TEmbeddedPagrPage> FPreview;
    std::string FPreviewAddress;

    QTreeWidget* tvColumn;
    widgets::TZrF9DataGridView* FGridView;
    QWidget* pnlPanel4;
    QWidget* pnlWeb;
    QLabel* lblCaption;
    QLabel* txtCaption;
    QLabel* lblDate;
    QLabel* txtDate;
    QLabel* lblSource;
    QLabel* txtUnit;

    platform::MsgTarget FWindow;
    platform::WeakFactory<TfrmFinaMain> FWeak{this};
};

}  // namespace news::ui
