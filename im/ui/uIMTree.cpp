/*
 * Keeps, paints and drives the messenger's scrolling lists of friends, groups, members,
 * invitations and recent contacts. A base view owns the node tree and works out row positions
 * afresh from the open nodes, their heights and the scroll offset, so painting, hit testing and
 * scrolling agree. Mouse and key input moves the current and hot nodes, asks for repaints and
 * calls the owner's callbacks; the derived trees supply order, head and row content. Painting a
 * friend or member also stores screen areas in its person record, which the hints test later.
 * Current node, hot node and hint hold raw node pointers, so they are let go when nodes are
 * removed.
 */
#include "im/ui/uIMTree.h"

#include <Qt>

#include <algorithm>

#include "im/common/IMCommon.h"
#include "im/common/uIMConfiger.h"
#include "im/common/uZrIMLog.h"
#include "im/data/uIMPerson.h"
#include "im/ui/IMSkinImages.h"
#include "im/ui/IMTextFit.h"
#include "im/ui/uIMDM.h"
#include "im/ui/uIMHint.h"
#include "im/ui/uIMPortrait.h"
#include "im/user/uIMFriendManager.h"
#include "im/user/uIMGroupManager.h"

namespace im::ui {

namespace {
constexpr gfx::Color kBlack = 0x000000;
constexpr gfx::Color kGray = 0x808080;
constexpr gfx::Color kTeamArrow = 0x505050;  // a team's open or closed arrow
constexpr gfx::Color kRed = 0x0000FF;
constexpr gfx::Color kFuchsia = 0xFF00FF;

// The cast checks nothing, so the caller must know the node holds a person; a friend team's node
// does not. Member and recent rows read the same pointer both as TIMPerson and as their own type,
// so the person part has to lie at the start of those objects.
const TIMPerson* PersonOf(const TIMTreeNode* n) { return n ? static_cast<const TIMPerson*>(n->Data) : nullptr; }

// Callers subtract the first rank from the second, so a higher rank sorts earlier: online against
// away gives 2 - 4 = -2, online first. States not listed share -1, and the member list relies on
// that sign to tell present from absent.
int PersonRank(TIMUserState s) {
    switch (s) {
        case STONLINE:
            return 4;
        case STBUSY:
            return 3;
        case STAWAY:
            return 2;
        case STINTERRUPT:
            return 1;
        default:
            return -1;
    }
}
// The tie-break of the member and invitation lists: the names' initials.
int CompareInitials(const TIMPerson& A, const TIMPerson& B) {
    return ComparePinYin(GetPinYinInitials(A.PersonBaseInfo().IMUserName, false),
                         GetPinYinInitials(B.PersonBaseInfo().IMUserName, false));
}
}  // namespace

// ARight is a position, not a width: the room is ARight - AX, so text starting at 60 in a row
// ending at 200 has 140 to fill. The canvas must already carry the font the text will be drawn in,
// as the measuring uses it.
std::string CutToWidth(gfx::Canvas& ACanvas, const std::string& AText, int AX, int ARight) {
    return PrefixBelow(AText, ARight - AX, [&](std::string_view s) { return ACanvas.textExtent(s).cx; });
}

// Like CutToWidth but marks the cut with dots. The canvas font must be set first, since both the
// test and the later drawing depend on it.
std::string CutWithDots(gfx::Canvas& ACanvas, const std::string& AText, int AX, int ARight) {
    // The dots are counted even for the whole text, so a text that would fit bare but not with
    // dots is cut as well.
    const auto fits = [&](std::string_view s) { return AX + ACanvas.textExtent(std::string(s) + "...").cx < ARight; };
    if (fits(AText))
        return AText;
    // The longest prefix short of the whole text that fits with the dots.
    const TUtf8Prefixes p(AText);
    // The search looks for the first prefix that is too wide and steps back one: if prefixes of 1
    // to 4 characters fit and 5 does not, n is 4. When even one character is too wide n is 0 and
    // the dots stand alone, whatever room there is.
    const int n = FirstTrue(1, p.Count() - 1, [&](int k) { return !fits(p.Prefix(k)); }) - 1;
    return n > 0 ? std::string(p.Prefix(n)) + "..." : std::string("...");
}

// --- the base -----------------------------------------------------------------------------

TIMBaseTreeView::TIMBaseTreeView(TIMTreeType ATreeType, THeadStruct AHeadStruct)
    : FHeadStruct(AHeadStruct), FFTreeType(ATreeType) {
    // The state width and the margins are set here whatever the caller passed; the item height and
    // head width stay the caller's.
    FHeadStruct.FStateWidth = 9;
    FHeadStruct.FMarginLeft = FHeadStruct.FMarginRight = FHeadStruct.FMarginTop = FHeadStruct.FMarginBottom = 4;
    // This id marks the hints this tree puts up, so CloseOwnHint can tell them from those of other
    // users of the shared hint window.
    FCheckHintId = TIMHintWindow::CreateHintWindow().ApplyATimeCheckHintId();
}

// The hint's check holds a pointer to this tree, so the hint has to be closed before the tree is
// gone.
TIMBaseTreeView::~TIMBaseTreeView() { CloseOwnHint(); }

// The hint window is shared. Comparing ids leaves a hint alone when some other view put it up.
void TIMBaseTreeView::CloseOwnHint() {
    TIMHintWindow& hint = TIMHintWindow::CreateHintWindow();
    if (hint.CurrentHintTimeCheckId() == FCheckHintId)
        hint.DoCloseHint(this);
}

// The returned pointer stays good while the node is in the tree: levels hold unique_ptrs, so
// growing or sorting a level moves the owners and not the nodes. Sorting is not done here;
// AlphaSort has to be called for that.
TIMTreeNode* TIMBaseTreeView::AddANode(TIMTreeNode* AParent, const std::string& ACaption, void* ANodeData,
                                       bool AddFirst) {
    FThread.check();
    auto node = std::make_unique<TIMTreeNode>();
    node->Text = ACaption;
    node->Data = ANodeData;
    node->Parent = AParent;
    // A default height, which NodeAdded may replace.
    node->Height = FHeadStruct.FItemHeight;
    TIMTreeNode* raw = node.get();
    auto& level = AParent ? AParent->Children : FItems;
    if (AddFirst)
        level.push_back(std::move(node));
    else
        level.insert(level.begin(), std::move(node));
    // Called once text, data, parent and height are set, because an override may read them: the
    // friend tree picks the row height from the node's text.
    NodeAdded(raw);
    InvalidateAll();
    return raw;
}

// Walks up from the hot node and then from the current one. If ANode is met on the way, that node
// is ANode itself or lies below it and is about to be destroyed, so the pointer is dropped.
void TIMBaseTreeView::DetachNode(const TIMTreeNode* ANode) {
    // The node and its children leave the current and hot places.
    for (const TIMTreeNode* p = FPreMouseNode; p; p = p->Parent)
        if (p == ANode) {
            FPreMouseNode = nullptr;
            break;
        }
    for (const TIMTreeNode* p = FCurrentNode; p; p = p->Parent)
        if (p == ANode) {
            FCurrentNode = nullptr;
            break;
        }
}

void TIMBaseTreeView::DeleteANode(TIMTreeNode* ANode) {
    FThread.check();
    if (!ANode)
        return;
    try {
        // The owner hears of the loss of the current node while ANode still exists. This happens
        // whichever node is deleted, so a current node elsewhere in the tree is deselected too.
        SetCurrentNode(nullptr);
        // The hint may hold this node as its subject, so it goes before the node does.
        CloseOwnHint();
        DetachNode(ANode);
        auto& level = ANode->Parent ? ANode->Parent->Children : FItems;
        const auto it = std::find_if(level.begin(), level.end(), [&](const auto& n) { return n.get() == ANode; });
        // Erasing the owner destroys the node with all its children; ANode must not be used after
        // this.
        if (it != level.end())
            level.erase(it);
        // The content may have become shorter; scrolling to the present offset clamps it to the
        // new range.
        ScrollTo(FTopY);
        InvalidateAll();
    } catch (const std::exception&) {
        WriteIMLog("TIMBaseTreeView.DeleteANode Error!");
    }
}

// Empties the tree without calling OnNodeChanged, unlike DeleteANode. The hint is closed first
// because its check compares and reads nodes.
void TIMBaseTreeView::Clear() {
    CloseOwnHint();
    FItems.clear();
    FPreMouseNode = FCurrentNode = nullptr;
    FTopY = 0;
    InvalidateAll();
}

void TIMBaseTreeView::UpdateNode(TIMTreeNode* ADrawNode) { RepaintNode(ADrawNode); }

// Searches depth first through closed teams too and repaints the first node that holds this
// pointer. A node hidden in a closed team has an empty rectangle.
void TIMBaseTreeView::UpdateNodeByData(const void* AData) {
    if (!AData)
        return;
    // The lambda calls itself for the children, which is why it is kept in a std::function
    // captured by reference.
    std::function<TIMTreeNode*(const std::vector<std::unique_ptr<TIMTreeNode>>&)> find =
        [&](const auto& level) -> TIMTreeNode* {
        for (const auto& n : level) {
            if (n->Data == AData)
                return n.get();
            if (TIMTreeNode* c = find(n->Children))
                return c;
        }
        return nullptr;
    };
    if (TIMTreeNode* n = find(FItems))
        RepaintNode(n);
}

// The sort is stable, so nodes that compare as 0 keep their present order; with the base
// CompareNodes nothing moves. Each level is sorted on its own, and a child never leaves its
// parent.
void TIMBaseTreeView::SortLevel(std::vector<std::unique_ptr<TIMTreeNode>>& ALevel) {
    std::stable_sort(ALevel.begin(), ALevel.end(),
                     [this](const auto& a, const auto& b) { return CompareNodes(a.get(), b.get()) < 0; });
    for (auto& n : ALevel)
        SortLevel(n->Children);
}

void TIMBaseTreeView::AlphaSort() {
    FThread.check();
    SortLevel(FItems);
    InvalidateAll();
}

void TIMBaseTreeView::SetExpanded(TIMTreeNode* ANode, bool AExpanded) {
    // StateIndex is set before the early return, so it is brought in line even when the node
    // already is in the wanted state. The friend tree's arrow is drawn from it.
    if (ANode)
        ANode->StateIndex = AExpanded ? 1 : 0;
    if (!ANode || ANode->Expanded == AExpanded)
        return;
    ANode->Expanded = AExpanded;
    if (!AExpanded) {
        // A hot node below the closed one is no longer on screen and is dropped. The test looks at
        // the parent, so ANode itself may stay hot. The current node is kept even when it becomes
        // hidden.
        for (TIMTreeNode* p = FPreMouseNode; p; p = p->Parent)
            if (p->Parent == ANode) {
                FPreMouseNode = nullptr;
                break;
            }
    }
    ScrollTo(FTopY);
    InvalidateAll();
}

// Repaints the new node but not the old one, so callers that want the old highlight gone repaint
// that row themselves. OnNodeChanged is called also when the node is the same or null.
void TIMBaseTreeView::SetCurrentNode(TIMTreeNode* ANode) {
    FCurrentNode = ANode;
    RepaintNode(ANode);
    if (OnNodeChanged)
        OnNodeChanged(this, ANode);
}

void TIMBaseTreeView::SetIsConnect(bool AValue) {
    FIsConnect = AValue;
    InvalidateAll();
}

// Lists the rows from top to bottom: a node, then its children if it is open. The list is built
// anew on each call, and row positions, content height, hit testing and key moves are all read
// from it.
std::vector<TIMTreeNode*> TIMBaseTreeView::VisibleNodes() const {
    std::vector<TIMTreeNode*> out;
    std::function<void(const std::vector<std::unique_ptr<TIMTreeNode>>&)> walk = [&](const auto& level) {
        for (const auto& n : level) {
            out.push_back(n.get());
            if (n->Expanded)
                walk(n->Children);
        }
    };
    walk(FItems);
    return out;
}

int TIMBaseTreeView::ContentHeight() const {
    int h = 0;
    for (const TIMTreeNode* n : VisibleNodes())
        h += n->Height;
    return h;
}

void TIMBaseTreeView::ScrollTo(int ATop) {
    // With 500 of content in a view 200 high the offset runs from 0 to 300. Content shorter than
    // the view gives a range of 0, so the list then sits at the top.
    const int top = std::clamp(ATop, 0, std::max(0, ContentHeight() - FHeight));
    if (top != FTopY) {
        FTopY = top;
        InvalidateAll();
    }
}

// The result is in client coordinates and is negative for a row scrolled off above.
int TIMBaseTreeView::RowTop(const TIMTreeNode* ANode) const {
    int y = 0;
    for (const TIMTreeNode* n : VisibleNodes()) {
        if (n == ANode)
            return y - FTopY;
        y += n->Height;
    }
    // Stands for "not among the visible rows", far below any real offset. GetNodeRect tests for
    // this same value and returns an empty rectangle.
    return -1 << 30;
}

gfx::Rect TIMBaseTreeView::GetNodeRect(const TIMTreeNode* ANode) const {
    if (!ANode)
        return {};
    const int top = RowTop(ANode);
    if (top == -1 << 30)
        return {};
    return {0, top, FWidth, top + ANode->Height};
}

// Row bounds are half open: with rows 20 high at offset 0, y = 20 belongs to the second row.
// Points beside the rows or below the last one give null.
TIMTreeNode* TIMBaseTreeView::NodeAt(gfx::Point APoint) const {
    if (APoint.x < 0 || APoint.x >= FWidth)
        return nullptr;
    int y = -FTopY;
    for (TIMTreeNode* n : VisibleNodes()) {
        if (APoint.y >= y && APoint.y < y + n->Height)
            return n;
        y += n->Height;
    }
    return nullptr;
}

bool TIMBaseTreeView::IsTeamNode(const TIMTreeNode*) const { return false; }

// Zero means equal, which leaves the order of insertion untouched in a tree that does not override
// this.
int TIMBaseTreeView::CompareNodes(const TIMTreeNode*, const TIMTreeNode*) const { return 0; }

// The head is a square centred on the row's height: a row from 0 to 30 with a head of 22 puts it
// from 4 to 26.
gfx::Rect TIMBaseTreeView::GetHeadRect(const gfx::Rect& ARow) const {
    const int left = ARow.left + FHeadStruct.FMarginLeft;
    const int top = (ARow.top + ARow.bottom - FHeadStruct.FHeadWidth) / 2;
    return {left, top, left + FHeadStruct.FHeadWidth, top + FHeadStruct.FHeadWidth};
}

// Paint passes 0 for the current row, 1 for the hot one and 2 for the others.
gfx::Color TIMBaseTreeView::GetStateColor(int ADrawState) const {
    return ADrawState == 0 ? kIMSelectedNodeColor : ADrawState == 1 ? kIMHotNodeColor : kIMNodeColor;
}

void TIMBaseTreeView::DrawHead(gfx::Canvas& ACanvas, const TIMTreeNode* ANode, const gfx::Rect& ARow) {
    DrawPortrait(ACanvas, GetHeadRect(ARow), GetHeadBitmap(ANode));
}

void TIMBaseTreeView::RepaintNode(const TIMTreeNode* ANode) {
    if (ANode)
        Invalidate(GetNodeRect(ANode));
}

// The transparent mode lets the row's fill show behind the text. Call this before measuring as
// well as before drawing, since text extents follow the font.
void TIMBaseTreeView::PrepareFont(gfx::Canvas& ACanvas, int APoints) const {
    ACanvas.setPen(gfx::Pen::solid(ACanvas.pen().color, 1));
    ACanvas.setFont(IMUIFont(APoints));
    ACanvas.setBkMode(gfx::BkMode::Transparent);
}

void TIMBaseTreeView::DrawPortrait(gfx::Canvas& ACanvas, const gfx::Rect& ARect, const gfx::Bitmap* ABitmap) const {
    if (!ABitmap || ABitmap->isNull())
        return;
    if (!(FNodeStyle & tsRoundHead)) {
        ACanvas.stretchBlit(ARect, *ABitmap, ABitmap->rect(), false);
        return;
    }
    const gfx::CanvasState saved = ACanvas.saveState();
    // The rectangle is moved by the viewport origin because the clip region is not subject to that
    // shift, while the drawing below is.
    gfx::Region round = gfx::Region::roundRect(ARect.offset(ACanvas.viewportOrg().x, ACanvas.viewportOrg().y), 4, 4);
    // Without the intersection the rounded clip would replace the present one and the portrait
    // could paint outside the area being updated.
    if (ACanvas.hasClip())
        round.intersect(ACanvas.clipRegion());
    ACanvas.setClipRegion(round);
    ACanvas.stretchBlit(ARect, *ABitmap, ABitmap->rect(), true);
    ACanvas.restoreState(saved);
}

// The grey picture is used for a person who is not available and for everyone while the connection
// is down.
const gfx::Bitmap* TIMBaseTreeView::PersonPortrait(const TIMPerson& APerson) const {
    const int pic = APerson.PersonStateInfo().HeadPicID;
    if (FIsConnect && APerson.IsPersonAvailable())
        return TIMPortrait::CreatePortraitFrame().GetPortrait(pic);
    return TIMPortraitGray::CreatePortraitGrayFrame().GetPortrait(pic);
}

void TIMBaseTreeView::DrawStateIcon(gfx::Canvas& ACanvas, const TIMPerson& APerson, const gfx::Rect& AHead) const {
    const TIMUserState s = APerson.State();
    if (!FIsConnect || !(s == STONLINE || s == STBUSY || s == STINTERRUPT || s == STAWAY))
        return;
    const int w = FHeadStruct.FStateWidth;
    // The state's numeric value is the picture's index, so the enum and the image list must keep
    // the same order. The icon sits in the head's lower right corner: with the head's right edge
    // at 30 and a width of 9 it starts at 21.
    TIMDM::GetIMDM().ImageListState9().draw(ACanvas, int(s), AHead.right - w, AHead.bottom - w);
}

// AArea names which rectangle of the person the cursor must be in. It is looked up at each check,
// so the hint follows the place where the row was last painted.
void TIMBaseTreeView::ShowNodeHint(TIMTreeNode* ANode, const std::string& AText, gfx::Rect TPersonUIInfo::*AArea) {
    // The check reads the tree only while its own hint is up: the tree
    // closes that hint before it goes.
    TIMHintWindow::CreateHintWindow().DoShowTimeHint(
        FCheckHintId, ANode,
        [this, AArea](const void* s) {
            const auto* n = static_cast<const TIMTreeNode*>(s);
            // The comparison comes first on purpose: a node that is no longer hot fails it and is
            // not read.
            return n == PreMouseNode() && n->Data &&
                   IsCursorInRect(static_cast<TIMPerson*>(n->Data)->PersonUiInfo().*AArea);
        },
        AText);
}

void TIMBaseTreeView::Paint(gfx::Canvas& ACanvas) {
    FThread.check();
    ACanvas.fillSolid(ClientRect(), kIMNodeColor);
    const gfx::Rect clip = ACanvas.clipBox();
    const std::vector<TIMTreeNode*> shown = VisibleNodes();
    int y = -FTopY;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        TIMTreeNode* n = shown[i];
        const gfx::Rect row{0, y, FWidth, y + n->Height};
        // The position moves on before any row is skipped, so rows without data or outside the
        // clip still take their space.
        y += n->Height;
        gfx::Rect meet;
        // The row drawers read Data without testing it, so nodes lacking it must not reach them.
        if (!n->Data || !gfx::intersectRect(meet, row, clip))
            continue;
        // Current wins over hot when a row is both.
        const int state = n == FCurrentNode ? 0 : n == FPreMouseNode ? 1 : 2;
        // A failure in one row is logged and the remaining rows are still drawn.
        try {
            const gfx::CanvasState saved = ACanvas.saveState();
            DrawNode(ACanvas, n, row, GetStateColor(state));
            ACanvas.restoreState(saved);
        } catch (const std::exception& e) {
            WriteIMLog(std::string("DrawNode: ") + e.what());
        }
        // The line separates two neighbouring person rows; there is none next to a team row or
        // below the last row.
        if ((FNodeStyle & tslLineDown) && !IsTeamNode(n) && i + 1 < shown.size() && !IsTeamNode(shown[i + 1])) {
            gfx::ScopedPen pen(ACanvas, gfx::Pen::solid(kIMSeparatorColor));
            ACanvas.moveTo({row.left + 3, row.bottom - 2});
            ACanvas.lineTo({row.right, row.bottom - 2});
        }
    }
}

// A press selects the row first and calls the click or menu callbacks afterwards, so their
// handlers can read the current node. A right press on empty space leaves the selection alone and
// asks for the blank menu.
void TIMBaseTreeView::MouseDown(TIMMouseButton AButton, gfx::Point APoint, bool ADouble) {
    FMousePos = APoint;
    TIMTreeNode* n = NodeAt(APoint);
    if (AButton == TIMMouseButton::Right) {
        if (!n) {
            if (OnPopUpBlankMenuEvent)
                OnPopUpBlankMenuEvent(this);
            return;
        }
        if (n == FCurrentNode) {
            RepaintNode(n);
        } else {
            // SetCurrentNode does not repaint the row that loses the highlight, so the old current
            // and hot rows are repainted while their pointers are still held.
            RepaintNode(FCurrentNode);
            RepaintNode(FPreMouseNode);
            FPreMouseNode = n;
            SetCurrentNode(n);
        }
        if (OnPopUpMenuEvent)
            OnPopUpMenuEvent(this);
        return;
    }
    if (AButton != TIMMouseButton::Left || !n)
        return;
    if (n != FCurrentNode) {
        RepaintNode(FCurrentNode);
        SetCurrentNode(n);
    } else {
        RepaintNode(n);
    }
    if (IsTeamNode(FCurrentNode)) {
        const int x = APoint.x, i = FIndent;
        TIMTreeNode* team = FCurrentNode;
        bool fire = false;
        // Where the press falls decides what it does. With an indent of 20, x from 3 to 22 is the
        // expand button, 23 to 39 fires the click unless a double press meets a team with
        // children, and other positions fire it.
        if (i + 2 < x && x < 2 * i) {
            fire = !(ADouble && team->HasChildren());
        } else if (2 < x && x <= i + 2 && x < 2 * i) {
            // The expand button: it opens or closes the team.
            SetExpanded(team, !team->Expanded);
            // A team with children only opens or closes here; an empty one has nothing to show, so
            // the press counts as a click.
            fire = !team->HasChildren();
        } else {
            fire = true;
        }
        if (ADouble && team->HasChildren())
            SetExpanded(team, !team->Expanded);
        if (fire && OnNodeClick)
            OnNodeClick(this, team);
    } else if (ADouble && OnNodeDblClick) {
        OnNodeDblClick(this, FCurrentNode);
    }
}

void TIMBaseTreeView::MouseMove(gfx::Point APoint) {
    // Repeated moves to the same point, including one right after a press there, are ignored.
    if (APoint == FMousePos)
        return;
    FMousePos = APoint;
    TIMTreeNode* n = NodeAt(APoint);
    if (!n) {
        if (FPreMouseNode) {
            TIMTreeNode* old = FPreMouseNode;
            FPreMouseNode = nullptr;
            RepaintNode(old);
        }
        return;
    }
    // Raised on each move over a person's row and not just on entering it, since a hint can belong
    // to a small area inside the row.
    if (!IsTeamNode(n) && OnShowHintEvent)
        OnShowHintEvent(this, n);
    if (n != FPreMouseNode) {
        TIMTreeNode* old = FPreMouseNode;
        FPreMouseNode = n;
        RepaintNode(old);
        RepaintNode(n);
    }
}

void TIMBaseTreeView::MouseLeave() {
    // A point outside the view, so coming back at the very place the mouse left is not taken for a
    // repeated move.
    FMousePos = {-1, -1};
    if (FPreMouseNode) {
        TIMTreeNode* old = FPreMouseNode;
        FPreMouseNode = nullptr;
        RepaintNode(old);
    }
}

// One notch moves a tenth of the scroll range whatever the delta's size: content of 1000 in a view
// of 400 has a range of 600 and steps by 60. The step is at least 1, so short ranges still move,
// and ScrollTo holds the ends.
void TIMBaseTreeView::Wheel(int ADelta) {
    const int range = std::max(0, ContentHeight() - FHeight);
    const int step = std::max(1, range / 10);
    ScrollTo(ADelta > 0 ? FTopY - step : FTopY + step);
}

void TIMBaseTreeView::KeyDown(int AKey) {
    const std::vector<TIMTreeNode*> shown = VisibleNodes();
    // A node that is not visible gives shown.size(). Both arrow branches refuse that index, so the
    // arrows do nothing while the current node is hidden in a closed team.
    const auto at = [&](TIMTreeNode* n) { return int(std::find(shown.begin(), shown.end(), n) - shown.begin()); };
    TIMTreeNode* next = nullptr;
    switch (AKey) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!FCurrentNode)
                return;
            if (IsTeamNode(FCurrentNode)) {
                if (OnNodeClick)
                    OnNodeClick(this, FCurrentNode);
            } else if (OnNodeDblClick) {
                OnNodeDblClick(this, FCurrentNode);
            }
            return;
        case Qt::Key_Up:
            // Without a current node Up takes the first row, while Down below takes the second and
            // does nothing in a list of one row.
            if (!FCurrentNode)
                next = shown.empty() ? nullptr : shown.front();
            else if (const int i = at(FCurrentNode); i > 0 && i < int(shown.size()))
                next = shown[std::size_t(i - 1)];
            break;
        case Qt::Key_Down:
            if (!FCurrentNode)
                next = shown.size() > 1 ? shown[1] : nullptr;
            else if (const int i = at(FCurrentNode); i + 1 < int(shown.size()))
                next = shown[std::size_t(i + 1)];
            break;
        default:
            return;
    }
    if (!next)
        return;
    TIMTreeNode* oldCurrent = FCurrentNode;
    TIMTreeNode* oldHot = FPreMouseNode;
    // The keyboard makes the row hot as well as current, as a right press does.
    FPreMouseNode = next;
    RepaintNode(oldCurrent);
    if (oldHot != oldCurrent)
        RepaintNode(oldHot);
    SetCurrentNode(next);
    // Keep it in view.
    const gfx::Rect r = GetNodeRect(next);
    // Scrolls just far enough: a top of -12 moves the view up by 12, and a bottom of 230 in a view
    // 200 high moves it down by 30.
    if (r.top < 0)
        ScrollTo(FTopY + r.top);
    else if (r.bottom > FHeight)
        ScrollTo(FTopY + r.bottom - FHeight);
}

// --- friends --------------------------------------------------------------------------------

TIMFriendTree::TIMFriendTree(THeadStruct AHeadStruct, int ATeamMulti, int AFriendMulti, const TConfigerData* ADocument)
    : TIMBaseTreeView(ttFriend, AHeadStruct), FTeamMulti(ATeamMulti), FFriendMulti(AFriendMulti) {
    // When the configuration is not available or has no such picture, FBackImg stays empty and
    // DrawNode paints team rows with a gradient.
    const TConfigerData& doc = ADocument ? *ADocument : TConfigerData::CreateConfigData();
    if (doc.IsAvaiable())
        if (auto img = GetConfigImage(doc, "TIMFriendTree", "img_teamback"))
            FBackImg = std::move(img->Picture);
    OnShowHintEvent = [this](TIMBaseTreeView*, TIMTreeNode* n) { ShowSignHint(n); };
}

// In this tree the node's text is a kind and not a caption: "0" is a team and "1" a person. A null
// node asks about the current one.
bool TIMFriendTree::IsTeamNode(const TIMTreeNode* ANode) const {
    const TIMTreeNode* n = ANode ? ANode : CurrentNode();
    return n && n->Text == "0";
}

void TIMFriendTree::ClearCurrentNode() {
    TIMTreeNode* old = CurrentNode();
    // The old node is remembered first because SetCurrentNode repaints the new node, which is null
    // here.
    SetCurrentNode(nullptr);
    RepaintNode(old);
}

void TIMFriendTree::NodeAdded(TIMTreeNode* ANode) {
    // With an item height of 20 and multipliers of 1 and 2, team rows are 20 high and friend rows
    // 40.
    ANode->Height = FHeadStruct.FItemHeight * (IsTeamNode(ANode) ? FTeamMulti : FFriendMulti);
}

int TIMFriendTree::CompareNodes(const TIMTreeNode* A, const TIMTreeNode* B) const {
    if (!A || !B || !A->Data || !B->Data)
        return 0;
    // While connected, friends go by presence and then by name; while disconnected by name alone,
    // as their states then say nothing useful for the order.
    if (A->Text == "1" && B->Text == "1") {
        const TIMPerson& a = *PersonOf(A);
        const TIMPerson& b = *PersonOf(B);
        if (IsConnect())
            if (const int r = PersonRank(b.State()) - PersonRank(a.State()); r != 0)
                return r;
        return ComparePinYin(a.PersonBaseInfo().IMUserName, b.PersonBaseInfo().IMUserName);
    }
    if (A->Text == "0" && B->Text == "0") {
        // Fixed places for the special teams, higher first: against a normal team, tcMyFriend
        // gives 1 - 2 = -1 and stands before it. Teams of equal rank go by name.
        const auto rank = [](TTeamClass c) {
            switch (c) {
                case tcZelm:
                    return 255;
                case tcOnline:
                    return 254;
                case tcOffline:
                    return 253;
                case tcMyFriend:
                    return 2;
                case tcNormal:
                    return 1;
                default:
                    return 0;
            }
        };
        const auto& a = *static_cast<const TIMFriendTeam*>(A->Data);
        const auto& b = *static_cast<const TIMFriendTeam*>(B->Data);
        if (const int r = rank(b.TeamClass()) - rank(a.TeamClass()); r != 0)
            return r;
        return ComparePinYin(a.TeamInfo().TeamName, b.TeamInfo().TeamName);
    }
    // A team against a person, or texts of another kind, count as equal and keep their order.
    return 0;
}

gfx::Rect TIMFriendTree::GetHeadRect(const gfx::Rect& ARow) const {
    gfx::Rect r = TIMBaseTreeView::GetHeadRect(ARow);
    // One more margin than in the base, so the head starts 8 from the row's left edge.
    return r.offset(FHeadStruct.FMarginLeft, 0);
}

const gfx::Bitmap* TIMFriendTree::GetHeadBitmap(const TIMTreeNode* ANode) const {
    // A team has no portrait; its Data is not a person and must not be read as one.
    return IsTeamNode(ANode) ? nullptr : PersonPortrait(*PersonOf(ANode));
}

gfx::Color TIMFriendTree::GetStateColor(int ADrawState) const {
    if (ADrawState == 0) {
        // A team that is current but not hot gets the plain colour. DrawNode uses the colour for
        // person rows only.
        if (IsTeamNode(CurrentNode()) && CurrentNode() != PreMouseNode())
            return kIMNodeColor;
        return kIMSelectedNodeColor;
    }
    return ADrawState == 1 ? kIMHotNodeColor : kIMNodeColor;
}

void TIMFriendTree::DrawHead(gfx::Canvas& ACanvas, const TIMTreeNode* ANode, const gfx::Rect& ARow) {
    const gfx::Rect head = GetHeadRect(ARow);
    DrawPortrait(ACanvas, head, GetHeadBitmap(ANode));
    // Reads the node as a person without a test, so this may be called for person rows only.
    DrawStateIcon(ACanvas, *PersonOf(ANode), head);
}

void TIMFriendTree::DrawNode(gfx::Canvas& ACanvas, const TIMTreeNode* ANode, const gfx::Rect& ARow, gfx::Color AColor) {
    if (IsTeamNode(ANode)) {
        if (FBackImg)
            ACanvas.stretchBlit(ARow, *FBackImg, FBackImg->rect());
        else
            ACanvas.gradientFill(ARow, 0x00DDD3C9, 0x00C5BCAF, false);
        const auto& team = *static_cast<const TIMFriendTeam*>(ANode->Data);
        // The arrow left of the caption: right while closed, down while open.
        {
            // For a row at 0, 0 and 20 high the centre is (13, 10), and the closed arrow runs
            // through (11, 6), (15, 10) and (11, 14).
            const int cx = ARow.left + 13, cy = ARow.top + ARow.height() / 2;
            const gfx::Point closed[3] = {{cx - 2, cy - 4}, {cx + 2, cy}, {cx - 2, cy + 4}};
            const gfx::Point open[3] = {{cx - 4, cy - 2}, {cx + 4, cy - 2}, {cx, cy + 2}};
            const gfx::Pen pen = ACanvas.setPen(gfx::Pen::solid(kTeamArrow));
            const gfx::Brush brush = ACanvas.setBrush(gfx::Brush::solid(kTeamArrow));
            ACanvas.polygon(ANode->StateIndex == 1 ? std::span<const gfx::Point>(open)
                                                   : std::span<const gfx::Point>(closed));
            ACanvas.setPen(pen);
            ACanvas.setBrush(brush);
        }
        PrepareFont(ACanvas, 12);
        ACanvas.setTextColor(kBlack);
        // TeamCaption, when set, supplies the text in place of the team's bare name.
        ACanvas.textOut(ARow.left + 26, ARow.top + ARow.height() / 4,
                        TeamCaption ? TeamCaption(team) : team.TeamInfo().TeamName);
        return;
    }
    auto* person = static_cast<TIMPerson*>(ANode->Data);
    ACanvas.fillSolid(ARow, AColor);
    DrawHead(ACanvas, ANode, ARow);
    TPersonUIInfo& ui = person->PersonUiInfo();
    // The areas are stored as painted, in the view's coordinates, and the hint check compares the
    // cursor with them. A person's row must therefore have been painted before its areas mean
    // anything.
    ui.NodeRect = ARow;
    ui.HeadRect = GetHeadRect(ARow);
    const int w = FHeadStruct.FHeadWidth;
    // The name starts one and two thirds head widths in: a head of 24 gives 24 + 16 = 40.
    const int x = ARow.left + w + (2 * w) / 3;
    const int y = ARow.top + (3 * FHeadStruct.FMarginTop) / 2;
    PrepareFont(ACanvas, 10);
    ACanvas.setTextColor(ANode == CurrentNode() ? kRed : person->IsPersonAvailable() ? kBlack : kGray);
    const std::string& name = person->PersonBaseInfo().IMUserName;
    ACanvas.textOut(x, y, name);
    const gfx::Size ne = ACanvas.textExtent(name);
    ui.NameRect = {x, y, x + ne.cx, y + ne.cy};
    const std::string& sign = person->PersonStateInfo().Signature;
    // Cleared before the early return, so a signature since removed leaves no area behind that
    // could keep a hint up.
    ui.SignRect = {};
    if (sign.empty())
        return;
    // The smaller font is set before cutting, because CutToWidth measures with the canvas's font.
    PrepareFont(ACanvas, 8);
    ACanvas.setTextColor(kGray);
    const int sy = y + ARow.height() / 2;
    const std::string shown = CutToWidth(ACanvas, sign, x, ARow.right);
    ACanvas.textOut(x, sy, shown);
    const gfx::Size se = ACanvas.textExtent(shown);
    // Covers the part of the signature that is shown, so the room to its right does not count.
    ui.SignRect = {x, sy, x + se.cx, sy + se.cy};
}

// The hint carries the whole signature, while the row may show it cut.
void TIMFriendTree::ShowSignHint(TIMTreeNode* ANode) {
    if (!ANode || IsTeamNode(ANode) || !ANode->Data)
        return;
    const auto* person = static_cast<TIMPerson*>(ANode->Data);
    const std::string& sign = person->PersonStateInfo().Signature;
    if (sign.empty())
        return;
    ShowNodeHint(ANode, "个性签名：" + sign, &TPersonUIInfo::SignRect);
}

// --- groups ------------------------------------------------------------------------------

int TIMGroupTree::CompareNodes(const TIMTreeNode* A, const TIMTreeNode* B) const {
    if (!A || !B || !A->Data || !B->Data)
        return 0;
    return ComparePinYin(static_cast<const TIMGroup*>(A->Data)->GrpInfo().GrpName,
                         static_cast<const TIMGroup*>(B->Data)->GrpInfo().GrpName);
}

const gfx::Bitmap* TIMGroupTree::GetHeadBitmap(const TIMTreeNode* ANode) const {
    // Groups have no presence, so their picture is not greyed when the connection is down.
    return TIMPortrait::CreatePortraitFrame().GetPortrait(
        static_cast<const TIMGroup*>(ANode->Data)->GrpInfo().HeadPicID);
}

void TIMGroupTree::DrawNode(gfx::Canvas& ACanvas, const TIMTreeNode* ANode, const gfx::Rect& ARow, gfx::Color AColor) {
    ACanvas.fillSolid(ARow, AColor);
    DrawHead(ACanvas, ANode, ARow);
    PrepareFont(ACanvas, 9);
    ACanvas.setTextColor(ANode == CurrentNode() ? kFuchsia : kBlack);
    // The text starts 48 from the left and, as 28 / 3 is a whole division, 9 from the top.
    ACanvas.textOut(ARow.left + 28 + 20, ARow.top + 28 / 3,
                    static_cast<const TIMGroup*>(ANode->Data)->GrpInfo().GrpName);
}

// --- group members ---------------------------------------------------------------------------

TIMGroupMemberTree::TIMGroupMemberTree(THeadStruct AHeadStruct, std::uint32_t ACreateUser)
    : TIMBaseTreeView(ttGroupMember, AHeadStruct), FCreateUser(ACreateUser) {
    OnShowHintEvent = [this](TIMBaseTreeView*, TIMTreeNode* n) { ShowRoleHint(n); };
}

int TIMGroupMemberTree::CompareNodes(const TIMTreeNode* A, const TIMTreeNode* B) const {
    if (!A || !B || !A->Data || !B->Data)
        return 0;
    const auto& a = *static_cast<const TIMGroupMember*>(A->Data);
    const auto& b = *static_cast<const TIMGroupMember*>(B->Data);
    if (IsConnect()) {
        // Present members rank 10, 9 or 8 as chair, admin or other, absent ones -1, -2 or -5. An
        // ordinary member who is present (8) thus stands before an absent chair (-1). Online, busy
        // and away make no difference here.
        const auto rank = [](const TIMGroupMember& m) {
            int r = PersonRank(m.State());
            if (r < 0)
                r = -5;
            const TGroupMemberType t = m.MemberType();
            if (r > 0)
                return t == gmChair ? 10 : t == gmAdmin ? 9 : 8;
            return t == gmChair ? -1 : t == gmAdmin ? -2 : -5;
        };
        if (const int r = rank(b) - rank(a); r != 0)
            return r;
    }
    return CompareInitials(a, b);
}

gfx::Rect TIMGroupMemberTree::GetHeadRect(const gfx::Rect& ARow) const {
    // Shifts the head to leave room on its left for the role icon that DrawNode puts there.
    return TIMBaseTreeView::GetHeadRect(ARow).offset(FHeadStruct.FMarginLeft + FMemJobPicWidth, 0);
}

const gfx::Bitmap* TIMGroupMemberTree::GetHeadBitmap(const TIMTreeNode* ANode) const {
    return PersonPortrait(*PersonOf(ANode));
}

void TIMGroupMemberTree::DrawNode(gfx::Canvas& ACanvas, const TIMTreeNode* ANode, const gfx::Rect& ARow,
                                  gfx::Color AColor) {
    auto* m = static_cast<TIMGroupMember*>(ANode->Data);
    ACanvas.fillSolid(ARow, AColor);
    gfx::Rect& flat = m->PersonUiInfo().FlatRect;
    // A square of 16, stored for each member painted whether or not an icon follows; ShowRoleHint
    // asks for a hint just for chair and admin, so the others' area is not used for one.
    flat = {ARow.left, ARow.top + 3, ARow.left + 16, ARow.top + 19};
    if (m->MemberType() == gmChair)
        TIMDM::GetIMDM().ImageListICO().draw(ACanvas, icoChair, flat.left, flat.top);
    else if (m->MemberType() == gmAdmin)
        TIMDM::GetIMDM().ImageListICO().draw(ACanvas, icoAdmin, flat.left, flat.top);
    DrawHead(ACanvas, ANode, ARow);
    PrepareFont(ACanvas, 8);
    ACanvas.setTextColor(IsConnect() && m->IsPersonAvailable() ? kBlack : kGray);
    // With margins of 4 the name starts 40 past the role icon's width.
    ACanvas.textOut(ARow.left + FMemJobPicWidth + 2 * FHeadStruct.FMarginLeft + 22 + 10, ARow.top + 5,
                    m->PersonBaseInfo().IMUserName);
}

void TIMGroupMemberTree::ShowRoleHint(TIMTreeNode* ANode) {
    if (!ANode || !ANode->Data)
        return;
    const auto* m = static_cast<TIMGroupMember*>(ANode->Data);
    if (m->MemberType() != gmChair && m->MemberType() != gmAdmin)
        return;
    ShowNodeHint(ANode, m->GetMemberFlag(), &TPersonUIInfo::FlatRect);
}

// --- invitations ------------------------------------------------------------------------------

int TIMInivtTree::CompareNodes(const TIMTreeNode* A, const TIMTreeNode* B) const {
    if (!A || !B || !A->Data || !B->Data)
        return 0;
    const TIMPerson& a = *PersonOf(A);
    const TIMPerson& b = *PersonOf(B);
    // The same order by presence as among friends, but ties are settled by the names' initials
    // instead of the full names.
    if (IsConnect())
        if (const int r = PersonRank(b.State()) - PersonRank(a.State()); r != 0)
            return r;
    return CompareInitials(a, b);
}

const gfx::Bitmap* TIMInivtTree::GetHeadBitmap(const TIMTreeNode* ANode) const {
    return PersonPortrait(*PersonOf(ANode));
}

void TIMInivtTree::DrawNode(gfx::Canvas& ACanvas, const TIMTreeNode* ANode, const gfx::Rect& ARow, gfx::Color AColor) {
    const TIMPerson& p = *PersonOf(ANode);
    ACanvas.fillSolid(ARow, AColor);
    DrawHead(ACanvas, ANode, ARow);
    PrepareFont(ACanvas, 8);
    // The text colour follows the person's availability alone, while the portrait is also grey
    // when the connection is down.
    ACanvas.setTextColor(p.IsPersonAvailable() ? kBlack : kGray);
    ACanvas.textOut(ARow.left + 22 + 10, ARow.top + 5, p.PersonBaseInfo().IMUserName);
}

// --- recent contacts -----------------------------------------------------------------------------

int TIMRecentTree::CompareNodes(const TIMTreeNode* A, const TIMTreeNode* B) const {
    if (!A || !B || !A->Data || !B->Data)
        return 0;
    // The larger Wage comes first: 7 against 3 gives 3 - 7 = -4. The connection plays no part, so
    // this order holds when it drops.
    return static_cast<const TIMRecentMember*>(B->Data)->Wage() - static_cast<const TIMRecentMember*>(A->Data)->Wage();
}

const gfx::Bitmap* TIMRecentTree::GetHeadBitmap(const TIMTreeNode* ANode) const {
    return PersonPortrait(*PersonOf(ANode));
}

void TIMRecentTree::DrawHead(gfx::Canvas& ACanvas, const TIMTreeNode* ANode, const gfx::Rect& ARow) {
    const gfx::Rect head = GetHeadRect(ARow);
    DrawPortrait(ACanvas, head, GetHeadBitmap(ANode));
    DrawStateIcon(ACanvas, *PersonOf(ANode), head);
}

void TIMRecentTree::DrawNode(gfx::Canvas& ACanvas, const TIMTreeNode* ANode, const gfx::Rect& ARow, gfx::Color AColor) {
    const TIMPerson& p = *PersonOf(ANode);
    ACanvas.fillSolid(ARow, AColor);
    DrawHead(ACanvas, ANode, ARow);
    PrepareFont(ACanvas, 9);
    ACanvas.setTextColor(ANode == CurrentNode() ? kRed : p.IsPersonAvailable() ? kBlack : kGray);
    const int x = ARow.left + 40 + 20, y = ARow.top + 6;
    const std::string& name = p.PersonBaseInfo().IMUserName;
    ACanvas.textOut(x, y, name);
    const std::string& sign = p.PersonStateInfo().Signature;
    if (sign.empty())
        return;
    // The signature follows the name on the same line, so its start depends on the name's width.
    // Both are drawn in the one font set above, which keeps the measuring right.
    const int sx = x + ACanvas.textExtent(name).cx + 8;
    ACanvas.setTextColor(kGray);
    ACanvas.textOut(sx, y, CutToWidth(ACanvas, sign, sx, ARow.right));
}

// --- the detail list --------------------------------------------------------------------------------

const gfx::Bitmap* TIMDetailList::GetHeadBitmap(const TIMTreeNode* ANode) const {
    // Uses the normal picture whatever the person's state or the connection.
    return TIMPortrait::CreatePortraitFrame().GetPortrait(PersonOf(ANode)->PersonStateInfo().HeadPicID);
}

void TIMDetailList::DrawNode(gfx::Canvas& ACanvas, const TIMTreeNode* ANode, const gfx::Rect& ARow, gfx::Color AColor) {
    const TIMPerson& p = *PersonOf(ANode);
    ACanvas.fillSolid(ARow, AColor);
    DrawHead(ACanvas, ANode, ARow);
    PrepareFont(ACanvas, 8);
    ACanvas.setTextColor(ANode == CurrentNode() ? kRed : kBlack);
    const int x = ARow.left + 40 + 10, y = ARow.top + 6;
    // The name and alias come held to their editors' lengths; the row still
    // cuts what does not fit its width.
    const std::string text = CutWithDots(
        ACanvas, p.PersonBaseInfo().IMUserName + "(" + p.PersonBaseInfo().IMUserMailAlias + ")", x, ARow.right);
    ACanvas.textOut(x, y, text);
    const std::string& sign = p.PersonStateInfo().Signature;
    if (sign.empty())
        return;
    // The signature starts 3 before the measured end of the name. It keeps the name's colour, so
    // it turns red with the current row.
    const int sx = x + ACanvas.textExtent(text).cx - 3;
    ACanvas.textOut(sx, y, CutWithDots(ACanvas, sign, sx, ARow.right));
}

}  // namespace im::ui
