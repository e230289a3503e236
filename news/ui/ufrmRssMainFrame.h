#pragma once

// The RSS reader: the channel tree (the shipped recommended channels, then
// the user's own from DJN/usermenu.xml) on the left, the chosen channel's
// items in a grid, and the channel's page (or the focused item's) in an
// embedded browser. The user adds and deletes groups and channels, renames
// nodes and sets the refresh interval; channels update one at a time on the
// download thread, by hand or by timer. TfrmRssGlobalPage is the child page
// that holds the frame; TfrmRssNews shows an item's own page. Main thread only.

#include <pugixml.hpp>

#include <QWidget>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/contracts/IPage.h"
#include "news/uZrDJNDLThread.h"
#include "news/uZrDJNTools.h"
#include "platform/msgwin/MsgTarget.h"
#include "platform/msgwin/WeakRef.h"
#include "platform/thread/ThreadAffinity.h"
#include "widgets/pages/ufrmChildPageBase.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QTimer;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace widgets {
class TZrF9DataGridView;
}

namespace news::ui {

class TZrFeedBrowser;

class TfrmRssMainFrame : public QWidget {
public:
    TfrmRssMainFrame(QWidget* AOwner, IZrContext* AContext);
    ~TfrmRssMainFrame() override;

    // Builds the tree and starts the timer; throws when the recommended menu
    // does not read.
    void Init();

    void actRefreshAllExecute();
    void actRefreshExecute();
    void actRefreshGroupExecute();
    void actAddFeedGroupExecute();
    void actAddFeedExecute();
    void actDelFeedExecute();
    void actAttributeExecute();

    QTreeWidget* tv1;
    QLineEdit* edtLink;
    TZrFeedBrowser* wb1;
    widgets::TZrF9DataGridView* InfoGrid;
    QLabel* stb1;
    QTimer* tmr1;
    QMenu* pm1;
    QAction* actRefreshAll;
    QAction* actRefresh;
    QAction* actAddFeedGroup;
    QAction* actAddFeed;
    QAction* actDelFeed;
    QAction* actAttribute;
    QAction* actRefreshGroup;
    bool PageState = false;

    std::int32_t RefreshInterval() const { return FRefreshInterval; }
    const std::vector<TZrDJNNewsItem>& Items() const { return FItems; }
    const std::filesystem::path& DJNFolder() const { return FDJNFolder; }
    bool Updating() const;
    // The node's record (null for none).
    const TZrDJNInfo* InfoOf(const QTreeWidgetItem* ANode) const;
    std::string ChannelTitleOf(const QTreeWidgetItem* ANode) const;
    // The fetch the thread and the new-channel check use (tests give their own).
    void SetFetcher(TZrFeedFetcher AFetch) { FFetch = std::move(AFetch); }

private:
    struct TNode {
        TZrDJNInfo Info;
        pugi::xml_node Element;  // in the user menu; null for the recommended channels
    };

    void AddMenuNodes(QTreeWidgetItem* AParent, pugi::xml_node AElement, bool AUser);
    QTreeWidgetItem* AddTreeNode(QTreeWidgetItem* AParent, const TZrDJNInfo& AInfo, pugi::xml_node AElement);
    TNode* NodeOf(const QTreeWidgetItem* ANode) const;
    void SetNodeIcon(QTreeWidgetItem* ANode);
    bool IsFirstNode(const QTreeWidgetItem* ANode) const;
    void SaveUserMenu();
    void tv1Change(QTreeWidgetItem* ANode, QTreeWidgetItem* APrevious);
    void ShowSelected();
    void ShowChannel(QTreeWidgetItem* ANode);
    void ClearGrid();
    void FocusRow();
    void OpenItem();
    void StartThread(std::vector<TZrDJNInfo> ANodes, bool AIsAll);
    void WMRunState();
    void WMChannel(const std::string& ACurrent, const std::string& ANext, int ANew);
    void Post(std::function<void(TfrmRssMainFrame&)> AMessage);
    void Box(const std::string& AText);

    ZrPtr<IZrContext> FContext;
    std::filesystem::path FDJNFolder;
    std::filesystem::path FUserMenuFile;
    pugi::xml_document FRemMenu;
    pugi::xml_document FMenuDoc;
    bool FHasUserMenu = false;
    std::int32_t FRefreshInterval = 900000;
    std::vector<std::unique_ptr<TNode>> FNodes;
    std::vector<TZrDJNNewsItem> FItems;
    TZrFeedFetcher FFetch;
    std::unique_ptr<TZrDJNDLThread> FThread;
    QTreeWidgetItem* FSelected = nullptr;
    // From a run's start until its end has been taken from the queue.
    bool FRunning = false;
    platform::MsgTarget FWindow;
    platform::WeakFactory<TfrmRssMainFrame> FWeak{this};
    platform::ThreadAffinity FUiThread;
};

class TfrmRssGlobalPage : public widgets::TfrmChildPageBase {
public:
    // Throws what the frame's Init throws.
    TfrmRssGlobalPage(QWidget* AParent, IZrContext* AContext);
    void PageEnter() override;
    void PageLeave() override;
    std::int32_t GetToolButtonCount() override { return 13; }
    PMbToolItem GetToolButton(std::int32_t AIndex) override;
    TfrmRssMainFrame& MainFrame() const { return *FMainFrame; }
    QToolBar* tlbRSSBar;

protected:
    ZrPtr<IZrContext> PageContext() override { return FContext; }

private:
    ZrPtr<IZrContext> FContext;
    TfrmRssMainFrame* FMainFrame;
    std::array<TMbToolItem, 13> FItems;
    platform::ThreadAffinity FThread;
};

// One item's own page, in a window of its own; Esc closes it.
class TfrmRssNews : public QWidget {
public:
    TfrmRssNews(QWidget* AOwner, const std::string& AURL);
    TZrFeedBrowser* WebBrowserContent;

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;

private:
    std::string FURL;
    platform::ThreadAffinity FThread;
};

}  // namespace news::ui
