/*
 * Ranks friends and groups against typed text, shows them in a drop-down tree and turns a choice
 * into notices for the main window. SetFilter scores the source's candidates through SearchRows,
 * while ShowHistorySearch takes the remembered rows; both end in Fill, which replaces the tree's
 * content. Double click, Enter and TryDoChatEvent meet in ChooseItem, which reads kind, id and
 * score back from the item's data roles, records the history and then calls the sink. The history
 * manager is optional and owned elsewhere. Filling does not show the window; ShowSearch does that.
 */
#include "im/ui/ufrmSearchSmart.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <algorithm>

#include "im/common/IMCommon.h"
#include "im/user/uIMFriendManager.h"
#include "im/user/uIMGroupManager.h"
#include "platform/text/Text.h"

namespace im::ui {

namespace {

constexpr int kKindRole = Qt::UserRole;
constexpr int kIdRole = Qt::UserRole + 1;
constexpr int kStateRole = Qt::UserRole + 2;

// UTF-16 makes a common Chinese character one unit, so positions and the initials' indexes count
// characters instead of UTF-8 bytes.
std::u16string upperUnits(std::string_view AText) {
    return platform::text::utf8ToUtf16(platform::text::asciiUpper(AText));
}

}  // namespace

// Tries three matches in turn: the filter inside the name, inside the initials, then inside the
// initials with "*" as a wildcard. The first that succeeds decides the score. Adding 1 to the
// position keeps a hit at the very start apart from 0, which means no match; an empty filter
// matches nothing.
int SearchMatchScore(std::string_view AFilter, std::string_view AName) {
    const std::u16string filter = upperUnits(AFilter);
    if (filter.empty())
        return 0;
    const std::string upperName = platform::text::asciiUpper(AName);
    const std::u16string name = platform::text::utf8ToUtf16(upperName);
    if (const auto at = name.find(filter); at != std::u16string::npos)
        return static_cast<int>(at) + 1;
    const std::u16string initials = platform::text::utf8ToUtf16(GetPinYinInitials(upperName, false));
    if (const auto at = initials.find(filter); at != std::u16string::npos)
        return static_cast<int>(at) + 1;
    if (initials.size() < filter.size())
        return 0;
    // Slides the filter over the initials, and the leftmost window that fits gives the score.
    // Filter "ZB" on initials "X*B": at i = 0, X differs from Z and ends that window; at i = 1,
    // "*" stands in for Z at a penalty of 10 and B matches, so the result is 1 + 1 + 10 = 12.
    for (std::size_t i = 0; i + filter.size() <= initials.size(); ++i) {
        int penalty = 0;
        std::size_t j = 0;
        for (; j < filter.size(); ++j) {
            const char16_t c = initials[i + j];
            if (c == filter[j])
                continue;
            if (c != u'*')
                break;
            // A wildcard costs more the later it falls in the filter, 10 for the first character,
            // 20 for the second, and the costs add up.
            penalty += static_cast<int>(j + 1) * 10;
        }
        if (j == filter.size())
            return static_cast<int>(i) + 1 + penalty;
    }
    return 0;
}

void TManagerSearchSource::ForEachCandidate(const std::function<void(const TSearchCandidate&)>& AVisit) const {
    // One candidate object is refilled for each visit, so a visitor must copy what it wants to
    // keep after returning.
    TSearchCandidate c;
    c.Kind = ctPerson;
    for (const auto& [key, team] : FFriends.Teams())
        for (const auto& [id, person] : team->UserList()) {
            c.Id = person->PersonBaseInfo().CRMUserID;
            c.Name = person->PersonBaseInfo().IMUserName;
            c.Signature = person->PersonStateInfo().Signature;
            AVisit(c);
        }
    c.Kind = ctGroup;
    // Without this, groups would carry the signature of the last person visited.
    c.Signature.clear();
    for (std::uint32_t id : FGroups.GetAllSubGroupId())
        if (const TIMGroup* g = FGroups.SearchGroup(id)) {
            c.Id = g->GrpInfo().GrpID;
            c.Name = g->GrpInfo().GrpName;
            AVisit(c);
        }
}

// Any kind but person or group counts as gone, so CheckHistory removes such entries too.
bool TManagerSearchSource::Exists(TIMChatType AKind, std::uint32_t AId) const {
    if (AKind == ctPerson)
        return FFriends.SearchPerson(AId) != nullptr;
    if (AKind == ctGroup)
        return FGroups.GroupExist(AId);
    return false;
}

std::vector<TSearchRow> SearchRows(std::string_view AFilter, const ISearchSource& ASource) {
    std::vector<TSearchRow> rows;
    ASource.ForEachCandidate([&](const TSearchCandidate& c) {
        const int score = SearchMatchScore(AFilter, c.Name);
        if (score <= 0)
            return;
        // The score is computed from the name alone; the signature is appended for display, though
        // it does take part in the text comparison between equal scores.
        TSearchRow row{c.Name, score, c.Kind, c.Id};
        if (c.Kind == ctPerson && !c.Signature.empty())
            row.Text += "  (" + c.Signature + ")";
        rows.push_back(std::move(row));
    });
    std::stable_sort(rows.begin(), rows.end(), [](const TSearchRow& a, const TSearchRow& b) {
        return a.State != b.State ? a.State < b.State : a.Text < b.Text;
    });
    return rows;
}

// --- history ----------------------------------------------------------------------

bool TSearchHistoryManager::Contains(TIMChatType AKind, std::uint32_t AId) const {
    return std::any_of(FHistoryList.begin(), FHistoryList.end(),
                       [&](const TImSearchHistoryItem& i) { return i.Kind == AKind && i.Id == AId; });
}

// A chat chosen again keeps its old place. With 100 entries stored, a new one first pushes out the
// entry at the front.
void TSearchHistoryManager::AddARecord(TImSearchHistoryItem AItem) {
    if (Contains(AItem.Kind, AItem.Id))
        return;
    if (FHistoryList.size() >= kMaxItems)
        FHistoryList.erase(FHistoryList.begin());
    FHistoryList.push_back(std::move(AItem));
}

void TSearchHistoryManager::CheckHistory(const ISearchSource& ASource) {
    std::erase_if(FHistoryList, [&](const TImSearchHistoryItem& i) { return !ASource.Exists(i.Kind, i.Id); });
}

void TSearchHistoryManager::DeleteARecord(TIMChatType AKind, std::uint32_t AId) {
    std::erase_if(FHistoryList, [&](const TImSearchHistoryItem& i) { return i.Kind == AKind && i.Id == AId; });
}

// --- the window -------------------------------------------------------------------

namespace {
// QPointer turns null by itself when the panel is destroyed, so readers never get a dangling
// window.
QPointer<QWidget>& lumoPanel() {
    static QPointer<QWidget> panel;
    return panel;
}
}  // namespace

void SetLumoPanelWindow(QWidget* APanel) { lumoPanel() = APanel; }

QWidget* LumoPanelWindow() { return lumoPanel().data(); }

// The window has no Qt parent, so its creator must delete it; the tree and the empty-list panel
// are its children and go with it.
TfrmSearchSmart::TfrmSearchSmart(const ISearchSource& ASource, TIMWindowSink AMain)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      FSource(ASource),
      FMain(std::move(AMain)) {
    // Showing the list must not take the keyboard from the box the user is typing in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QStringLiteral("好友搜索"));
    setWindowOpacity(191 / 255.0);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    setFont(f);
    resize(298, 120);

    FTree = new QTreeWidget(this);
    FTree->setHeaderHidden(true);
    FTree->setColumnCount(1);
    FTree->setRootIsDecorated(false);
    FTree->setIndentation(19);
    FTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTree->setGeometry(rect());
    // Key presses go to the tree when it has the focus, not to this window, hence the filter on
    // it.
    FTree->installEventFilter(this);
    QObject::connect(FTree, &QTreeWidget::itemDoubleClicked, this,
                     [this](QTreeWidgetItem* AItem, int) { ChooseItem(AItem); });

    FNonResult = new QWidget(this);
    FNonResult->resize(97, 17);
    FNonResultLabel = new QLabel(QStringLiteral("无搜索结果......"), FNonResult);
    FNonResultLabel->setTextFormat(Qt::PlainText);
    FNonResultLabel->setAlignment(Qt::AlignCenter);
    FNonResultLabel->setGeometry(FNonResult->rect());
    FNonResult->hide();
}

TfrmSearchSmart::~TfrmSearchSmart() = default;

// Clearing deletes the old items, so no item pointer may be kept across a call. The first row
// becomes current, which lets Enter choose the best match without moving the selection.
void TfrmSearchSmart::Fill(const std::vector<TSearchRow>& ARows, const char* AEmptyText) {
    FTree->setUpdatesEnabled(false);
    FTree->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(ARows.size()));
    for (const TSearchRow& r : ARows) {
        auto* item = new QTreeWidgetItem(QStringList{QString::fromStdString(r.Text)});
        item->setData(0, kKindRole, static_cast<int>(r.Kind));
        item->setData(0, kIdRole, static_cast<qulonglong>(r.Id));
        item->setData(0, kStateRole, r.State);
        items.push_back(item);
    }
    FTree->addTopLevelItems(items);
    if (!items.isEmpty())
        FTree->setCurrentItem(items.front());
    FTree->setUpdatesEnabled(true);
    FNonResultLabel->setText(QString::fromUtf8(AEmptyText));
    FNonResult->setVisible(items.isEmpty());
    FNonResult->raise();
}

void TfrmSearchSmart::SetFilter(const std::string& AValue) {
    FThread.check();
    FFilter = AValue;
    Fill(SearchRows(FFilter, FSource), "无搜索结果......");
}

void TfrmSearchSmart::ShowHistorySearch() {
    FThread.check();
    std::vector<TSearchRow> rows;
    if (FHistoryManager) {
        // Prune before copying, so that deleted friends and groups are not offered.
        FHistoryManager->CheckHistory(FSource);
        rows = FHistoryManager->Items();
    }
    Fill(rows, "无历史记录......");
}

// True for history rows as well as for matches.
bool TfrmSearchSmart::HasSearched() const { return FTree->topLevelItemCount() > 0; }

std::vector<std::string> TfrmSearchSmart::RowTexts() const {
    std::vector<std::string> out;
    for (int i = 0; i < FTree->topLevelItemCount(); ++i)
        out.push_back(FTree->topLevelItem(i)->text(0).toStdString());
    return out;
}

void TfrmSearchSmart::TryDoChatEvent() { ChooseItem(FTree->currentItem()); }

// A null item, as when the list is empty, does nothing. The item is read completely before the
// sink runs, so a refill during a notice cannot pull it away.
void TfrmSearchSmart::ChooseItem(QTreeWidgetItem* AItem) {
    if (!AItem)
        return;
    auto kind = static_cast<TIMChatType>(AItem->data(0, kKindRole).toInt());
    std::uint32_t id = static_cast<std::uint32_t>(AItem->data(0, kIdRole).toULongLong());
    if (kind != ctPerson && kind != ctGroup) {
        kind = ctNone;
        id = 0;
    }
    if (FHistoryManager && !FHistoryManager->Contains(kind, id))
        FHistoryManager->AddARecord({AItem->text(0).toStdString(), AItem->data(0, kStateRole).toInt(), kind, id});
    if (id != 0 && FMain) {
        // Locate goes out before chat, so the sink receives the two in that order.
        FMain(MakeIMMessage(WM_IM_SEARCH_LOCATE, id));
        FMain(MakeIMMessage(WM_IM_SEARCH_CHAT, kind, id));
    }
}

void TfrmSearchSmart::ReturnFocus() {
    if (FOnReturnFocus)
        FOnReturnFocus();
}

// Runs on each ShowSearch, as the children do not follow a resize by themselves. At 298 x 120 the
// 97 x 17 panel lands at 149 - 48 = 101, 60 - 8 = 52.
void TfrmSearchSmart::CenterPanel() {
    FTree->setGeometry(rect());
    FNonResult->move(width() / 2 - FNonResult->width() / 2, height() / 2 - FNonResult->height() / 2);
}

void TfrmSearchSmart::ShowSearch() {
    CenterPanel();
    show();
    raise();
}

// Returning true swallows the key, false leaves it to the tree.
bool TfrmSearchSmart::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AWatched != FTree || AEvent->type() != QEvent::KeyPress)
        return QWidget::eventFilter(AWatched, AEvent);
    switch (static_cast<QKeyEvent*>(AEvent)->key()) {
        case Qt::Key_Escape:
            hide();
            ReturnFocus();
            return true;
        case Qt::Key_Up:
            // Up on the first row, or in an empty list, leaves the list; on lower rows the tree
            // moves the selection.
            if (!HasSearched() || FTree->currentItem() == FTree->topLevelItem(0)) {
                ReturnFocus();
                return true;
            }
            return false;
        case Qt::Key_Backspace:
        case Qt::Key_Left:
            ReturnFocus();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            TryDoChatEvent();
            return true;
        default:
            return false;
    }
}

void TfrmSearchSmart::changeEvent(QEvent* AEvent) {
    QWidget::changeEvent(AEvent);
    // Once the user clicked into it, the list closes as the activation goes
    // elsewhere, but to the panel it drops down over.
    if (AEvent->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow()) {
        const QWidget* active = QApplication::activeWindow();
        // The null test must stay: with no window of this program active and no panel published,
        // both pointers are null, and the comparison alone would keep the list open.
        if (!active || active != LumoPanelWindow())
            hide();
    }
}

}  // namespace im::ui
