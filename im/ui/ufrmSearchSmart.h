#pragma once

#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "im/user/IMMessages.h"
#include "platform/thread/ThreadAffinity.h"

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

// The drop-down of the IM main frame's search box: the friends and groups
// whose names match the typed text literally or by pinyin initials, best
// first, and the history of what was chosen. Choosing opens a chat through
// the IM main window (2058, then 2059). Entries keep the chat kind and id,
// never the person or group object, so a friend deleted meanwhile is looked
// up again and dropped. Main thread only.
namespace im {
class TIMFriendManager;
class TIMGroupManager;
}  // namespace im

namespace im::ui {

// The match score of a name for a filter, 0 for none, smaller for better:
// the 1-based position (in characters) of the filter in the name, else in
// the name's pinyin initials, where an initial-less character ("*") matches
// any filter character j at a cost of j x 10. Upper case is ASCII only.
int SearchMatchScore(std::string_view AFilter, std::string_view AName);

// A friend or a group the search may list.
struct TSearchCandidate {
    TIMChatType Kind = ctNone;  // ctPerson or ctGroup
    std::uint32_t Id = 0;
    std::string Name;
    std::string Signature;  // persons only
};

// Where the candidates come from; the managers' adapter below in the
// program, a list in tests.
class ISearchSource {
public:
    virtual ~ISearchSource() = default;
    virtual void ForEachCandidate(const std::function<void(const TSearchCandidate&)>& AVisit) const = 0;
    virtual bool Exists(TIMChatType AKind, std::uint32_t AId) const = 0;
};

// Every person of every friend team, then every group. The managers belong
// to the IM user object, which outlives the main frame that owns the window.
class TManagerSearchSource : public ISearchSource {
public:
    TManagerSearchSource(const TIMFriendManager& AFriends, const TIMGroupManager& AGroups)
        : FFriends(AFriends), FGroups(AGroups) {}
    void ForEachCandidate(const std::function<void(const TSearchCandidate&)>& AVisit) const override;
    bool Exists(TIMChatType AKind, std::uint32_t AId) const override;

private:
    const TIMFriendManager& FFriends;
    const TIMGroupManager& FGroups;
};

// One listed entry: the row's text, its score, the chat it opens.
struct TSearchRow {
    std::string Text;
    int State = 0;
    TIMChatType Kind = ctNone;
    std::uint32_t Id = 0;
};

// "张三  (签名)" or "张三"; by score, then by text (ordinal).
std::vector<TSearchRow> SearchRows(std::string_view AFilter, const ISearchSource& ASource);

using TImSearchHistoryItem = TSearchRow;

// What was chosen, in the order first chosen, each chat at most once. Kept
// in memory for the main frame's life, at most kMaxItems (the oldest go).
class TSearchHistoryManager {
public:
    static constexpr std::size_t kMaxItems = 100;
    // Appends unless the chat is already there.
    void AddARecord(TImSearchHistoryItem AItem);
    // Drops the entries whose friend or group is gone.
    void CheckHistory(const ISearchSource& ASource);
    void DeleteARecord(TIMChatType AKind, std::uint32_t AId);
    void Clear() { FHistoryList.clear(); }
    bool Contains(TIMChatType AKind, std::uint32_t AId) const;
    const std::vector<TImSearchHistoryItem>& Items() const { return FHistoryList; }

private:
    std::vector<TImSearchHistoryItem> FHistoryList;
};

// The notices choosing posts to the IM main window.
enum TSearchNotice : std::uint32_t {
    WM_IM_SEARCH_LOCATE = 2058,  // wParam: the id (the friend list shows it)
    WM_IM_SEARCH_CHAT = 2059,    // wParam: the chat kind, lParam: the id
};

// The event and notice panel's window, published by the panel: the search
// stays open when the activation goes there. Null while there is none.
void SetLumoPanelWindow(QWidget* APanel);
QWidget* LumoPanelWindow();

class TfrmSearchSmart : public QWidget {
public:
    // ASource and the history (SetHistoryManager) must outlive the window;
    // AMain receives the notices.
    TfrmSearchSmart(const ISearchSource& ASource, TIMWindowSink AMain);
    ~TfrmSearchSmart() override;

    void SetFilter(const std::string& AValue);
    const std::string& Filter() const { return FFilter; }
    void ShowHistorySearch();
    bool HasSearched() const;
    void TryDoChatEvent();
    void SetHistoryManager(TSearchHistoryManager* AManager) { FHistoryManager = AManager; }
    void SetOnReturnFocus(std::function<void()> AEvent) { FOnReturnFocus = std::move(AEvent); }
    // Shows the window without taking the activation, the empty-list panel centred.
    void ShowSearch();

    QTreeWidget* tvSearch() const { return FTree; }
    QWidget* pnlNonResult() const { return FNonResult; }
    QLabel* lblNonResult() const { return FNonResultLabel; }
    // The rows as listed, top to bottom.
    std::vector<std::string> RowTexts() const;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void changeEvent(QEvent* AEvent) override;

private:
    void Fill(const std::vector<TSearchRow>& ARows, const char* AEmptyText);
    void ChooseItem(QTreeWidgetItem* AItem);
    void ReturnFocus();
    void CenterPanel();

    const ISearchSource& FSource;
    TIMWindowSink FMain;
    std::string FFilter;
    std::function<void()> FOnReturnFocus;
    TSearchHistoryManager* FHistoryManager = nullptr;
    QTreeWidget* FTree = nullptr;
    QWidget* FNonResult = nullptr;
    QLabel* FNonResultLabel = nullptr;
    platform::ThreadAffinity FThread;
};

}  // namespace im::ui
