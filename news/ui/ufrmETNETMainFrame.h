#pragma once

// The Hong Kong news page: the channel tree of etc "DJN/ETNETNEWSMENU.XML" on
// the left, the chosen channel's news in a list, its page (or the focused
// news's) in a browser below, and a window of its own for a news on a double
// click. The feed is updated every 30 seconds and when the page is entered;
// an update that merged new news puts them on top of the list. TfrmETNGlobalPage
// is the child page that holds the frame. Main thread only.

#include <QWidget>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/contracts/IPage.h"
#include "news/uZrDJNMenu.h"
#include "news/uZrDJNTools.h"
#include "news/uZrETNDownloader.h"
#include "news/uZrETNETTools.h"
#include "platform/msgwin/MsgTarget.h"
#include "platform/msgwin/WeakRef.h"
#include "platform/thread/ThreadAffinity.h"
#include "widgets/pages/ufrmChildPageBase.h"

class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace widgets {
class TZrF9DataGridView;
}

namespace news::ui {

class TZrFeedBrowser;

inline constexpr int kETNUpdateInterval = 30000;

// The news of a channel file in file order ("YYYYMMDD" dates as
// "YYYY-MM-DD", a blank and the time); nullopt when the file does not read.
// With AUntilNewsID, the rows before the first of that id only.
std::optional<std::vector<TZrETNItem>> ReadETNChannel(const std::filesystem::path& AFile,
                                                      const std::string& AUntilNewsID = {});

class TfrmETNETMain : public QWidget {
public:
    TfrmETNETMain(QWidget* AOwner, IZrContext* AContext);
    ~TfrmETNETMain() override;

    void DoPageEnter();
    void DoPageLeave();
    // Message 2383: an automatic update unless one runs.
    void PostStartUpdate();

    QTreeWidget* tv1;
    widgets::TZrF9DataGridView* FInfoGrid;
    TZrFeedBrowser* wb1;
    QTimer* tmr1;

    const std::vector<TZrETNItem>& Items() const { return FItems; }
    const std::string& LatestOrder() const { return FOrder; }
    const std::vector<std::string>& CategoryCodes() const { return FCodes; }
    const std::filesystem::path& NewsFolder() const { return FFolder; }
    // Updates run so far (started, finished).
    int UpdatesStarted() const { return FStarted; }
    int UpdatesFinished() const { return FFinishedCount; }
    // The fetch updates use (tests give their own).
    void SetFetch(TZrETNFetch AFetch, std::string AServerAddress);

private:
    void BuildTree();
    QTreeWidgetItem* AddNode(QTreeWidgetItem* AParent, const TZrDJNMenuNode& ANode);
    const TZrDJNInfo* InfoOf(const QTreeWidgetItem* ANode) const;
    std::string ChannelTitleOf(const QTreeWidgetItem* ANode) const;
    void tv1Change(QTreeWidgetItem* ANode);
    void ShowNode(QTreeWidgetItem* ANode);
    void LoadChannel(const TZrDJNInfo& AInfo);
    void ShowChannelPage(QTreeWidgetItem* ANode);
    void FillList();
    void ShowFocusedItem();
    void OpenPopNews();
    void StartUpdate();
    void WMUpdated(const TZrETNUpdateResult& AResult);
    void Post(std::function<void(TfrmETNETMain&)> AMessage);
    int ItemIndexOfRow(int ARow) const;

    ZrPtr<IZrContext> FContext;
    std::filesystem::path FFolder;
    bool FPstate = true;
    std::vector<std::unique_ptr<TZrDJNInfo>> FInfoList;
    std::vector<TZrETNItem> FItems;
    std::vector<std::string> FCodes;
    std::string FOrder = "0";
    TZrETNFetch FFetch;
    std::string FServerAddress;
    std::unique_ptr<TZrETNNetNewsThread> FThread;
    int FStarted = 0;
    int FFinishedCount = 0;
    platform::MsgTarget FWindow;
    platform::WeakFactory<TfrmETNETMain> FWeak{this};
    platform::ThreadAffinity FUiThread;
};

class TfrmETNGlobalPage : public widgets::TfrmChildPageBase {
public:
    TfrmETNGlobalPage(QWidget* AParent, IZrContext* AContext);
    void PageEnter() override;
    void PageLeave() override;
    TfrmETNETMain& MainFrame() const { return *FMainFrame; }

protected:
    ZrPtr<IZrContext> PageContext() override { return FContext; }

private:
    ZrPtr<IZrContext> FContext;
    TfrmETNETMain* FMainFrame;
    platform::ThreadAffinity FThread;
};

}  // namespace news::ui
