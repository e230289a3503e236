// The work-file model: rows, selection, moves, sorting, derived series and
// deletion. The stream and the files are in ZrKovraWorkFileStream.cpp.
#include "kovra/calc/ZrKovraWorkFile.h"

#include <algorithm>
#include <unordered_set>

#include "kovra/calc/ZrKovraWorkFileStream.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraDates.h"
#include "kovra/core/ZrKovraProfile.h"
#include "platform/text/Text.h"

namespace kovra {

namespace {

using TNode = TKovraWorkFileNode;

// Puts a row before its children, which is the order the rows appear in from top to bottom.
// Finding the row above or below another by its position in this list depends on it.
void collectNodes(const std::vector<std::unique_ptr<TNode>>& ALevel, std::vector<TNode*>& AOut) {
    for (const auto& n : ALevel) {
        AOut.push_back(n.get());
        collectNodes(n->Children, AOut);
    }
}

// ANode is AOf or lies under it.
bool isWithin(const TNode* ANode, const TNode* AOf) {
    // The walk starts at the row itself, so a row counts as within itself. The move methods use
    // this to refuse a target that is the moved row or lies under it.
    for (const TNode* n = ANode; n; n = n->Parent)
        if (n == AOf)
            return true;
    return false;
}

bool hasAncestorIn(const TNode* ANode, const std::vector<TNode*>& AList) {
    // Unlike isWithin, this starts at the parent: a row that is itself in the list does not count
    // as its own ancestor.
    for (const TNode* n = ANode->Parent; n; n = n->Parent)
        if (std::find(AList.begin(), AList.end(), n) != AList.end())
            return true;
    return false;
}

void setCp936(char* AField, std::size_t ASize, std::string_view AUtf8, std::size_t AMaxBytes) {
    const std::string b = platform::text::utf8ToCp936(platform::text::truncateCp936(AUtf8, AMaxBytes));
    // The whole field is cleared first so that nothing of a longer earlier text remains. The copy
    // leaves at least the last byte zero, so the text stays terminated.
    std::memset(AField, 0, ASize);
    std::memcpy(AField, b.data(), std::min(b.size(), ASize - 1));
}

template <std::size_t N>
int compareField(const TZrKovraSeriesInfo5* A, const TZrKovraSeriesInfo5* B,
                 const char (TZrKovraSeriesInfo5::*AField)[N]) {
    // A missing record compares as empty text and so sorts before others. The comparison is on the
    // stored bytes, not on language rules.
    const std::string_view a = A ? FieldText(A->*AField) : std::string_view{};
    const std::string_view b = B ? FieldText(B->*AField) : std::string_view{};
    return a.compare(b);
}

template <std::size_t N>
int comparePropsField(const TZrKovraSeriesInfo5* A, const TZrKovraSeriesInfo5* B,
                      const char (TKovraTreeNodeProps4::*AField)[N]) {
    // The same rules for fields one level deeper, in Props.
    const std::string_view a = A ? FieldText(A->Props.*AField) : std::string_view{};
    const std::string_view b = B ? FieldText(B->Props.*AField) : std::string_view{};
    return a.compare(b);
}

}  // namespace

int TKovraWorkFileNode::Level() const {
    int level = 0;
    // A root row has level 0, a row directly under it level 1.
    for (const TKovraWorkFileNode* n = Parent; n; n = n->Parent)
        ++level;
    return level;
}

// --- the series list -------------------------------------------------------------

TZrKovraWorkfileSeries* TSeriesListData::Add(std::unique_ptr<TZrKovraWorkfileSeries> ASeries) {
    // The list holds raw pointers but owns what they point to: the series leaves its unique_ptr
    // here and is deleted by Remove or ClearSeries. The returned pointer stays valid until then.
    ASeries->ParentList = &SeriesList;
    SeriesList.push_back(ASeries.release());
    return SeriesList.back();
}

void TSeriesListData::Remove(TZrKovraWorkfileSeries* ASeries) {
    const auto it = std::find(SeriesList.begin(), SeriesList.end(), ASeries);
    // A series that is not in the list is left alone and not deleted. Rows are not looked at here,
    // so the caller must first have taken away those that point to the series.
    if (it == SeriesList.end())
        return;
    SeriesList.erase(it);
    delete ASeries;
}

void TSeriesListData::ClearSeries() {
    // Rows that still point to these series would dangle, so a caller clears the rows beforehand.
    for (TZrKovraWorkfileSeries* s : SeriesList)
        delete s;
    SeriesList.clear();
}

void TSeriesListData::BindRefernces() { BindKovraSeriesReferences(SeriesList); }

TZrKovraWorkfileSeries* TSeriesListData::GetHighestFrequencySeries() const {
    TZrKovraWorkfileSeries* best = nullptr;
    for (TZrKovraWorkfileSeries* s : SeriesList) {
        // Blank series and those kept just because others refer to them do not count.
        if (s->IsBlankSeries() || s->IsDelReserved)
            continue;
        // A smaller TimeFrequency number means a higher frequency. The strict comparison keeps the
        // first of equals, and the result is null when no series qualifies.
        if (!best || s->Props()->TimeFrequency < best->Props()->TimeFrequency)
            best = s;
    }
    return best;
}

bool IsKovraDependencySeries(TZrKovraSeriesList& AList, const TZrKovraWorkfileSeries* ASeries) {
    TZrKovraSeriesList related;
    // Collects what all the series in the list need, then looks for ASeries among it. This walks
    // the whole list on each call, so it costs more as the work file grows.
    for (TZrKovraWorkfileSeries* s : AList) {
        s->ParentList = &AList;
        s->GetRelatedSeries(related);
    }
    return std::find(related.begin(), related.end(), ASeries) != related.end();
}

// --- rows ------------------------------------------------------------------------

TKovraWorkFileModel::TKovraWorkFileModel() = default;

TKovraWorkFileModel::~TKovraWorkFileModel() {
    // Rows point into the list: they go first.
    FRoots.clear();
}

std::vector<TNode*> TKovraWorkFileModel::Nodes() const {
    // A fresh list of pointers, so callers may move rows while going through it. After a row is
    // deleted, its pointer and those of its children in such a list must not be used.
    std::vector<TNode*> out;
    collectNodes(FRoots, out);
    return out;
}

int TKovraWorkFileModel::NodeCount() const { return static_cast<int>(Nodes().size()); }

// The level a row lives in. The reference belongs to the row's present parent, so it has to be
// fetched again after the row moves.
std::vector<std::unique_ptr<TNode>>& TKovraWorkFileModel::siblingsOf(TNode* ANode) {
    return ANode->Parent ? ANode->Parent->Children : FRoots;
}

std::unique_ptr<TNode> TKovraWorkFileModel::detach(TNode* ANode) {
    auto& level = siblingsOf(ANode);
    // ANode must be a row of this model, because the position found is used without a check.
    const auto it = std::find_if(level.begin(), level.end(), [ANode](const auto& n) { return n.get() == ANode; });
    // The row is moved out before the erase; erasing it in place would free the row and everything
    // under it.
    std::unique_ptr<TNode> out = std::move(*it);
    level.erase(it);
    out->Parent = nullptr;
    return out;
}

void TKovraWorkFileModel::insertAt(std::unique_ptr<TNode> ANode, TNode* AParent, std::size_t AIndex) {
    ANode->Parent = AParent;
    auto& level = AParent ? AParent->Children : FRoots;
    // The index is cut to the size of the level, so SIZE_MAX means "at the end".
    level.insert(level.begin() + static_cast<std::ptrdiff_t>(std::min(AIndex, level.size())), std::move(ANode));
}

TNode* TKovraWorkFileModel::AppendNode(TNode* AParent, TZrKovraWorkfileSeries* ASeries) {
    auto node = std::make_unique<TNode>();
    // The row just points to the series. Ownership stays with the list or, while a derived series
    // is being made, with the calling method.
    node->Data = ASeries;
    TNode* raw = node.get();
    insertAt(std::move(node), AParent, SIZE_MAX);
    return raw;
}

void TKovraWorkFileModel::DeleteNode(TNode* ANode) {
    if (!ANode)
        return;
    // The current row may lie deep inside the deleted branch, so the test covers the whole branch
    // and runs while the parent links still exist.
    if (FCurrent && isWithin(FCurrent, ANode))
        FCurrent = nullptr;
    // The pairs hold raw row pointers, and some could belong to the deleted branch.
    FAddNewNodeList.clear();
    // The returned pointer is dropped, which frees the row with its children. Their series stay in
    // the list until removeIfUnused or PruneUnusedSeries takes them out.
    detach(ANode);
}

void TKovraWorkFileModel::ClearNodes() {
    FRoots.clear();
    FCurrent = nullptr;
    FAddNewNodeList.clear();
}

void TKovraWorkFileModel::MoveBefore(TNode* ANode, TNode* ATarget) {
    // Moving a row next to something inside its own branch would cut that branch off from the
    // tree.
    if (!ANode || !ATarget || isWithin(ATarget, ANode))
        return;
    // Detach first, then look up the target, since removing a row from the same level shifts the
    // positions. To move A before C in A, B, C, the index of C is 1 once A is out, giving B, A, C;
    // the old index 2 would give B, C, A.
    std::unique_ptr<TNode> n = detach(ANode);
    auto& level = siblingsOf(ATarget);
    const auto it = std::find_if(level.begin(), level.end(), [ATarget](const auto& x) { return x.get() == ATarget; });
    insertAt(std::move(n), ATarget->Parent, static_cast<std::size_t>(it - level.begin()));
}

void TKovraWorkFileModel::MoveAfter(TNode* ANode, TNode* ATarget) {
    if (!ANode || !ATarget || isWithin(ATarget, ANode))
        return;
    std::unique_ptr<TNode> n = detach(ANode);
    auto& level = siblingsOf(ATarget);
    const auto it = std::find_if(level.begin(), level.end(), [ATarget](const auto& x) { return x.get() == ATarget; });
    // One past the target, which may be the end of the level.
    insertAt(std::move(n), ATarget->Parent, static_cast<std::size_t>(it - level.begin()) + 1);
}

void TKovraWorkFileModel::MoveToLastChild(TNode* ANode, TNode* AParent) {
    // A null AParent is allowed and means the end of the root level. The row's children travel
    // with it.
    if (!ANode || (AParent && isWithin(AParent, ANode)))
        return;
    insertAt(detach(ANode), AParent, SIZE_MAX);
}

TNode* TKovraWorkFileModel::NodeOf(const TZrKovraWorkfileSeries* ASeries) const {
    // Several rows can point to one series; the first in display order is returned.
    for (TNode* n : Nodes())
        if (n->Data == ASeries)
            return n;
    return nullptr;
}

// --- selection -------------------------------------------------------------------

void TKovraWorkFileModel::SetCurrent(TNode* ANode) { FCurrent = ANode; }
void TKovraWorkFileModel::Select(TNode* ANode, bool AValue) { ANode->Selected = AValue; }

void TKovraWorkFileModel::SelectOnly(TNode* ANode) {
    // With a null row this clears the selection and the current row as well.
    ClearSelection();
    if (ANode)
        ANode->Selected = true;
    FCurrent = ANode;
}

void TKovraWorkFileModel::SelectAll() {
    for (TNode* n : Nodes())
        n->Selected = true;
}

void TKovraWorkFileModel::ClearSelection() {
    for (TNode* n : Nodes())
        n->Selected = false;
}

std::vector<TNode*> TKovraWorkFileModel::SelectedNodes() const {
    std::vector<TNode*> out;
    for (TNode* n : Nodes())
        if (n->Selected)
            out.push_back(n);
    return out;
}

std::vector<TNode*> TKovraWorkFileModel::CollectTopSelectedNodes() const {
    const std::vector<TNode*> all = Nodes();
    std::vector<TNode*> selected, out;
    for (TNode* n : all)
        if (n->Selected)
            selected.push_back(n);
    // Goes backwards, so the result runs from the bottom row to the top one and back() is the
    // topmost. Rows under another selected row are left out because they move with it.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
        if (!hasAncestorIn(*it, selected))
            out.push_back(*it);
    return out;
}

bool TKovraWorkFileModel::HasClosingLine(const TNode* ANode) const {
    const std::vector<TNode*> all = Nodes();
    const auto at = std::find(all.begin(), all.end(), ANode);
    // True for the last row and for one directly followed by a folder; a row that is not found
    // also gives true.
    return at == all.end() || at + 1 == all.end() || IsFolder((*(at + 1))->Data);
}

bool TKovraWorkFileModel::IsFolder(const TZrKovraWorkfileSeries* ASeries) {
    // A series that is null or has no record is not a folder, so callers may pass a row's Data
    // untested.
    return ASeries && ASeries->POrigSeriesInfo && ASeries->POrigSeriesInfo->IsFolder != 0;
}

bool TKovraWorkFileModel::IsUsable(const TZrKovraWorkfileSeries* ASeries) {
    // The common test for a row that holds a real series. It guarantees a record, which callers
    // rely on when they read Props afterwards.
    return ASeries && ASeries->POrigSeriesInfo && !ASeries->IsBlankSeries() && !IsFolder(ASeries);
}

TZrKovraWorkfileSeries* TKovraWorkFileModel::FirstSelectedSeries() const {
    for (TNode* n : Nodes())
        if (n->Selected && IsUsable(n->Data))
            return n->Data;
    return nullptr;
}

bool TKovraWorkFileModel::SelectedFrequenciesDiffer() const {
    const TZrKovraWorkfileSeries* first = FirstSelectedSeries();
    if (!first)
        return false;
    // Comparing with the first usable series is enough: if none differs from it, they are all the
    // same.
    for (TNode* n : Nodes())
        if (n->Selected && IsUsable(n->Data) && n->Data->Props()->TimeFrequency != first->Props()->TimeFrequency)
            return true;
    return false;
}

int TKovraWorkFileModel::GetValidVisibleSeriesCount() const {
    int count = 0;
    for (TNode* n : Nodes()) {
        if (!n->Data || !n->Data->POrigSeriesInfo)
            break;
        if (!IsFolder(n->Data) && !n->Data->IsBlankSeries())
            ++count;
    }
    return count;
}

std::string TKovraWorkFileModel::GetDefaultFileName() const {
    for (const TZrKovraWorkfileSeries* s : FList.SeriesList)
        if (s->POrigSeriesInfo)
            return platform::text::cp936ToUtf8(FieldText(s->POrigSeriesInfo->TableName));
    return {};
}

// --- moves -----------------------------------------------------------------------

void TKovraWorkFileModel::MoveSelected(bool AUp) {
    const std::vector<TNode*> list = CollectTopSelectedNodes();
    // Tells whether a neighbour is moving too. Such a neighbour is not jumped over, so a selected
    // block keeps its inner order.
    const auto listed = [&list](const TNode* n) { return std::find(list.begin(), list.end(), n) != list.end(); };
    const auto indexIn = [this](TNode* n) {
        auto& level = siblingsOf(n);
        return static_cast<std::size_t>(
            std::find_if(level.begin(), level.end(), [n](const auto& x) { return x.get() == n; }) - level.begin());
    };
    if (AUp) {
        // The list runs bottom to top, so it is read in reverse to move the topmost row first.
        // With B and C selected in A, B, C, the steps give B, A, C and then B, C, A; when the
        // block is at the top, B finds a listed row above it and stays.
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            TNode* n = *it;
            const std::size_t i = indexIn(n);
            if (i > 0 && !listed(siblingsOf(n)[i - 1].get()))
                MoveBefore(n, siblingsOf(n)[i - 1].get());
        }
        return;
    }
    // Downward the lowest row goes first, for the same reason. Positions are within one level, so
    // a row does not leave its parent.
    for (TNode* n : list) {
        const std::size_t i = indexIn(n);
        auto& level = siblingsOf(n);
        if (i + 1 >= level.size() || listed(level[i + 1].get()))
            continue;
        // One place down means before the row two places below. When there is no such row, the end
        // of the level is that place.
        if (i + 2 < level.size())
            MoveBefore(n, level[i + 2].get());
        else
            MoveToLastChild(n, n->Parent);
    }
}

void TKovraWorkFileModel::UpgradeSelected() {
    // A row moves to the end of its grandparent's level, not to the place right after its old
    // parent. Root rows are skipped.
    const std::vector<TNode*> list = CollectTopSelectedNodes();
    // Top-most first, so the rows keep their order one level up.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if ((*it)->Parent)
            MoveToLastChild(*it, (*it)->Parent->Parent);
}

void TKovraWorkFileModel::DegradeSelected() {
    const std::vector<TNode*> list = CollectTopSelectedNodes();
    if (list.empty())
        return;
    const std::vector<TNode*> all = Nodes();
    // The last entry is the topmost selected row, so the row above it is neither selected nor
    // under a selected one. The moves below therefore cannot be refused for going into their own
    // branch.
    const auto top = std::find(all.begin(), all.end(), list.back());
    if (top == all.begin())
        return;
    TNode* above = *(top - 1);
    // Nothing happens unless the row above is a folder that does not already hold the topmost row.
    // That folder may lie at another level, since "above" is meant in display order.
    if (above == list.back()->Parent || !above->Data || !IsFolder(above->Data))
        return;
    // Topmost first, so the rows keep their order at the end of the folder.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        MoveToLastChild(*it, above);
}

void TKovraWorkFileModel::DropCurrentOn(TNode* ATarget, bool ALowerHalf) {
    // A target that is selected or lies under a selected row is refused, even though just the
    // current row is moved.
    if (!ATarget || !FCurrent || ATarget == FCurrent || ATarget->Selected)
        return;
    if (hasAncestorIn(ATarget, CollectTopSelectedNodes()))
        return;
    if (ALowerHalf)
        MoveAfter(FCurrent, ATarget);
    else
        MoveBefore(FCurrent, ATarget);
}

// --- sorting ---------------------------------------------------------------------

int TKovraWorkFileModel::CompareNodes(const TNode* A, const TNode* B, int ASection) {
    // Rows without a series come before those with one, and two such rows are equal.
    if (!A->Data || !B->Data)
        return A->Data ? 1 : (B->Data ? -1 : 0);
    const TZrKovraSeriesInfo5* a = A->Data->POrigSeriesInfo.get();
    const TZrKovraSeriesInfo5* b = B->Data->POrigSeriesInfo.get();
    // A missing record counts as 0 and so sorts with the lowest numbers.
    const auto number = [](const TZrKovraSeriesInfo5* i, auto field) {
        return i ? static_cast<int>(i->Props.*field) : 0;
    };
    switch (ASection) {
        case 0:
            return compareField(a, b, &TZrKovraSeriesInfo5::Description);
        case 1:
            return comparePropsField(a, b, &TKovraTreeNodeProps4::Identity);
        case 2:
            return compareField(a, b, &TZrKovraSeriesInfo5::Formula);
        case 3:
            return number(a, &TKovraTreeNodeProps4::TimeFrequency) - number(b, &TKovraTreeNodeProps4::TimeFrequency);
        case 4:
            return comparePropsField(a, b, &TKovraTreeNodeProps4::_Unit);
        case 5:
            return number(a, &TKovraTreeNodeProps4::BeginDate) - number(b, &TKovraTreeNodeProps4::BeginDate);
        case 6:
            return number(a, &TKovraTreeNodeProps4::EndDate) - number(b, &TKovraTreeNodeProps4::EndDate);
        case 8:
            return comparePropsField(a, b, &TKovraTreeNodeProps4::Source);
        case 9:
            return comparePropsField(a, b, &TKovraTreeNodeProps4::Country);
        // A column without a case makes all rows equal, so the stable sort leaves their order
        // unchanged.
        default:
            return 0;
    }
}

void TKovraWorkFileModel::Sort(int ASection, TKovraSortMode AMode) {
    if (AMode == TKovraSortMode::smNone)
        return;
    // Descending order flips the sign instead of reversing the result, so rows that compare equal
    // keep their earlier order both ways.
    const int sign = AMode == TKovraSortMode::smDesc ? -1 : 1;
    // Each level is sorted by itself, and children stay under their parent. The lambda receives
    // itself as an argument because it cannot otherwise call itself by name.
    const auto sortLevel = [&](auto& self, std::vector<std::unique_ptr<TNode>>& ALevel) -> void {
        std::stable_sort(ALevel.begin(), ALevel.end(), [&](const auto& x, const auto& y) {
            return sign * CompareNodes(x.get(), y.get(), ASection) < 0;
        });
        for (auto& n : ALevel)
            self(self, n->Children);
    };
    sortLevel(sortLevel, FRoots);
}

// --- adding ----------------------------------------------------------------------

TNode* TKovraWorkFileModel::AddANode(const TIndication& AIndication) {
    auto series = std::make_unique<TZrKovraWorkfileSeries>();
    TZrKovraSeriesInfo5& info = series->SeriesInfo();
    setCp936(info.Description, sizeof info.Description, AIndication.Text, 200);
    info.IsFolder = DecodeNodeFlags(AIndication.Flags).IsFolder ? 1 : 0;
    info.Id = AIndication.Id;
    info.DBId = AIndication.OwnerId != 0 ? 99 : static_cast<std::uint8_t>(AIndication.DBId & 0xFF);
    info.OwnerId = AIndication.OwnerId;
    setCp936(info.TableName, sizeof info.TableName, AIndication.TableName, 50);
    if (AIndication.Props) {
        // The copy overwrites the whole block, so HasData has to be set after it.
        info.Props = *AIndication.Props;
        info.Props.HasData = 1;
    } else {
        info.Props.HasData = 0;
    }
    // A weekly series takes its weekday from the end date of its own data. This has to follow the
    // copying of Props.
    if (static_cast<TZrKovraFreqType>(info.Props.TimeFrequency) == TZrKovraFreqType::ftWeekly)
        series->ParamsData.SetADay(DayOfWeekToWeekdayIndex(KovraDayOfWeek(info.Props.EndDate)));

    TNode* parent = nullptr;
    const std::vector<TNode*> all = Nodes();
    // The place is worked out against the indication added just before, so items must arrive in
    // tree order. Same depth and same parent id make a sibling. A deeper item goes under the last
    // row if that is a folder; otherwise a series goes beside it and a folder to the root. What is
    // left goes to the root.
    if (!all.empty() && FHasLastIndication && AIndication.Depth >= FLastDepth) {
        TNode* last = all.back();
        if (AIndication.Depth == FLastDepth && AIndication.ParentId == FLastParent)
            parent = last->Parent;
        else if (AIndication.Depth > FLastDepth)
            parent = IsFolder(last->Data) ? last : (info.IsFolder ? nullptr : last->Parent);
    }
    // The list takes ownership first, and the row then points to the stored series.
    TZrKovraWorkfileSeries* s = FList.Add(std::move(series));
    s->IsUpdateUI = true;
    TNode* node = AppendNode(parent, s);
    // Kept for the next call, which compares its own depth and parent id with these.
    FHasLastIndication = true;
    FLastDepth = AIndication.Depth;
    FLastParent = AIndication.ParentId;
    return node;
}

std::unique_ptr<TZrKovraWorkfileSeries> TKovraWorkFileModel::makeDerived(const TZrKovraWorkfileSeries& ARef,
                                                                         bool ACopyParams) const {
    // Builds a series one step further derived than ARef. It belongs to neither list nor row yet,
    // so the caller can still drop it.
    auto s = std::make_unique<TZrKovraWorkfileSeries>();
    s->IsDerived = true;
    s->DerivedLevel = static_cast<std::uint16_t>(ARef.DerivedLevel + 1);
    // A plain back pointer without ownership: it is how deletion finds out that the source is
    // still referred to.
    s->RefSeries = const_cast<TZrKovraWorkfileSeries*>(&ARef);
    s->ParentList = const_cast<TZrKovraSeriesList*>(&FList.SeriesList);
    TZrKovraSeriesInfo5& info = s->SeriesInfo();
    // ARef must have a record. Both callers make sure of this by taking usable rows only. The
    // fields that differ are set after the copy.
    info = *ARef.POrigSeriesInfo;
    if (ACopyParams)
        s->ParamsData = ARef.ParamsData;
    info.Props.HasNote = 0;
    setCp936(info.Props.Source, sizeof info.Props.Source, SelectTextByLanguage("内存", "Memory"), 40);
    return s;
}

int TKovraWorkFileModel::AddNewSeries(const TAddNewSeriesEvent& AEvent) {
    FAddNewNodeList.clear();
    // The sources are gathered before the first row is added, because the loop changes the tree.
    std::vector<TNode*> refs;
    for (TNode* n : Nodes())
        if (n->Selected && IsUsable(n->Data))
            refs.push_back(n);
    int made = 0;
    for (TNode* r : refs) {
        std::unique_ptr<TZrKovraWorkfileSeries> s = makeDerived(*r->Data, true);
        // The row is shown to AEvent while the series still belongs to this frame. On each way out
        // without success the row must therefore be detached before the series is destroyed.
        TNode* node = AppendNode(r->Parent, s.get());
        bool ok = false;
        try {
            ok = AEvent(r, node);
        } catch (...) {
            detach(node);  // its series goes with this frame
            throw;
        }
        // A refusal ends the whole run, not just this source. Series made before it are kept,
        // named and placed.
        if (!ok) {
            detach(node);
            break;
        }
        // Named before it joins the list: its record is a copy of the source's, and once in the
        // list its own identity would be counted as taken.
        NameDerivedSeries(*s);
        FList.Add(std::move(s))->IsUpdateUI = true;
        // The pair is remembered so that placeNewSeriesNodes can move the row next to its source.
        FAddNewNodeList.emplace_back(r, node);
        ++made;
    }
    placeNewSeriesNodes();
    IsDirty = true;
    return made;
}

bool TKovraWorkFileModel::AddNewSeries2(const TAddNewSeriesEvent& AEvent) {
    FAddNewNodeList.clear();
    // One series is made from the whole selection. The last usable row serves as its reference,
    // and its level is found from the selected rows that are not folders.
    TNode* r = nullptr;
    int level = 0;
    for (TNode* n : Nodes()) {
        if (!n->Selected || !n->Data)
            continue;
        if (!IsFolder(n->Data))
            level = std::max<int>(level, n->Data->DerivedLevel);
        if (IsUsable(n->Data))
            r = n;
    }
    if (!r)
        return false;
    // The parameters are not copied here, unlike in AddNewSeries; the new series starts with its
    // own defaults.
    std::unique_ptr<TZrKovraWorkfileSeries> s = makeDerived(*r->Data, false);
    // One above the highest selected level, not just above the reference. DeleteSelectedSeries
    // goes by this number and so takes the new series before the ones it was made from.
    s->DerivedLevel = static_cast<std::uint16_t>(level + 1);
    TNode* node = AppendNode(r->Parent, s.get());
    try {
        AEvent(r, node);
    } catch (...) {
        detach(node);
        throw;
    }
    NameDerivedSeries(*s);
    FList.Add(std::move(s))->IsUpdateUI = true;
    FAddNewNodeList.emplace_back(r, node);
    placeNewSeriesNodes();
    IsDirty = true;
    return true;
}

void TKovraWorkFileModel::NameDerivedSeries(TZrKovraWorkfileSeries& ASeries) {
    if (!ASeries.IsDerived || !State)
        return;
    const auto taken = [this](const std::string& AId) {
        // Identities are stored in code page 936, so the candidate is converted before the bytes
        // are compared.
        const std::string id = platform::text::utf8ToCp936(AId);
        for (const TZrKovraWorkfileSeries* s : FList.SeriesList)
            if (s->Props() && FieldText(s->Props()->Identity) == id)
                return true;
        return false;
    };
    std::string id = ASeries.ReplaceExprMacro(State->NumberFrom, State->Identifier);
    // Each step takes a new number, so the list's size bounds the search.
    for (std::size_t guard = 0; taken(id) && State->IsUsedNumberFrom() && guard <= FList.SeriesList.size(); ++guard) {
        ++State->NumberFrom;
        id = ASeries.ReplaceExprMacro(State->NumberFrom, State->Identifier);
    }
    TZrKovraSeriesInfo5& info = ASeries.SeriesInfo();
    // Expanded after the search, so the description carries the same number as the identity.
    setCp936(info.Description, sizeof info.Description, ASeries.ReplaceExprMacro(State->NumberFrom, State->Description),
             200);
    setCp936(info.Props.Identity, sizeof info.Props.Identity, id, 30);
    info.Props.Decimals = static_cast<std::uint8_t>(State->Decimals & 0xFF);
    // Moves on past the number just used, so the next series starts its search from a new one.
    ++State->NumberFrom;
}

void TKovraWorkFileModel::placeNewSeriesNodes() {
    for (auto it = FAddNewNodeList.rbegin(); it != FAddNewNodeList.rend(); ++it) {
        auto [ref, made] = *it;
        // Read again for each pair, because the move before it has changed the order.
        const std::vector<TNode*> all = Nodes();
        const auto at = std::find(all.begin(), all.end(), ref);
        if (at == all.end() || at + 1 == all.end())
            continue;
        TNode* next = *(at + 1);
        // The new row already stands directly below its source.
        if (next == made)
            continue;
        // In front of a following folder the new row would join that folder's level, which may not
        // be the source's. It goes to the end of the source's own level instead.
        if (next->Data && IsFolder(next->Data))
            MoveToLastChild(made, ref->Parent);
        else
            MoveBefore(made, next);
    }
    ClearSelection();
    // The new rows become the selection, and the last of them the current row.
    for (auto& [ref, made] : FAddNewNodeList) {
        made->Selected = true;
        FCurrent = made;
    }
    // The pairs are raw pointers to rows that may later be deleted, so they are not kept.
    FAddNewNodeList.clear();
}

// --- deleting --------------------------------------------------------------------

bool TKovraWorkFileModel::removeIfUnused(TZrKovraWorkfileSeries* ASeries) {
    // A series stays as long as a grid shows it, another series needs it or a row displays it. The
    // grid callback may be unset and is then passed over.
    if ((IsInGridList && IsInGridList(ASeries)) || IsKovraDependencySeries(FList.SeriesList, ASeries) ||
        IsVisibleInTreeView(ASeries))
        return false;
    FList.Remove(ASeries);
    return true;
}

void TKovraWorkFileModel::DeleteSelectedSeries() {
    // Each series is listed once, even if several selected rows show it.
    std::vector<TZrKovraWorkfileSeries*> series;
    for (TNode* n : SelectedNodes())
        if (n->Data && std::find(series.begin(), series.end(), n->Data) == series.end())
            series.push_back(n->Data);
    if (series.empty())
        return;
    std::stable_sort(series.begin(), series.end(),
                     [](const auto* a, const auto* b) { return a->DerivedLevel < b->DerivedLevel; });
    // Sorted by level and walked from the end, so the most derived series goes first. If C was
    // made from B and B from A, deleting in the order C, B, A means that each has lost its
    // dependents by its turn.
    for (auto it = series.rbegin(); it != series.rend(); ++it) {
        TZrKovraWorkfileSeries* s = *it;
        const std::vector<TNode*> all = Nodes();
        // A row still shows a series derived from this one. The mark stays on it if it has to
        // remain in the list without a row, and GetHighestFrequencySeries then skips it.
        if (std::any_of(all.begin(), all.end(), [s](const TNode* n) { return n->Data && n->Data->RefSeries == s; }))
            s->IsDelReserved = true;
        // Removes the lowest row that shows the series. The search must stop there, because the
        // list of rows may now contain freed ones.
        for (auto n = all.rbegin(); n != all.rend(); ++n)
            if ((*n)->Data == s) {
                DeleteNode(*n);
                break;
            }
        // Comes after the row is gone, since a visible row would keep the series.
        removeIfUnused(s);
    }
    // Deleting a folder also drops the rows of children that were not selected, and a kept source
    // may have lost its last user. This sweep takes out both kinds.
    PruneUnusedSeries();
    IsDirty = true;
}

TNode* TKovraWorkFileModel::NewBlankSeries() {
    auto series = std::make_unique<TZrKovraWorkfileSeries>();
    series->SeriesInfo();
    TZrKovraWorkfileSeries* s = FList.Add(std::move(series));
    s->IsUpdateUI = true;
    TNode* node = AppendNode(nullptr, s);
    // The row starts at the end of the root level and then moves into the level of the current
    // row, directly before it. Without a current row it stays at the end.
    if (FCurrent)
        MoveBefore(node, FCurrent);
    IsDirty = true;
    return node;
}

void TKovraWorkFileModel::PruneUnusedSeries() {
    std::unordered_set<const TZrKovraWorkfileSeries*> needed, shown;
    // Collects every series that some series in the list needs. It replaces the earlier set, so
    // users that have been removed no longer count.
    const auto gather = [&] {
        TZrKovraSeriesList related;
        for (TZrKovraWorkfileSeries* s : FList.SeriesList) {
            s->ParentList = &FList.SeriesList;
            s->GetRelatedSeries(related);
        }
        needed = {related.begin(), related.end()};
    };
    gather();
    // Gathered once, since this method changes no rows.
    for (TNode* n : Nodes())
        shown.insert(n->Data);
    // Goes from the end, so removing an entry leaves the positions still to be visited unchanged.
    // In a list A, B, C where B needs A and C needs B, one pass can free C, then B, then A.
    for (std::size_t i = FList.SeriesList.size(); i-- > 0;) {
        TZrKovraWorkfileSeries* s = FList.SeriesList[i];
        if (needed.count(s) || shown.count(s) || (IsInGridList && IsInGridList(s)))
            continue;
        FList.Remove(s);
        // What the freed series needed may be free now, but only below it
        // in this pass: the dependencies are gathered again.
        gather();
    }
}

void TKovraWorkFileModel::ClearSeries() {
    // The rows go first, because they point into the list that is emptied next.
    ClearNodes();
    FList.ClearSeries();
}

// --- actions ---------------------------------------------------------------------

std::array<bool, kWorkFileActionCount> TKovraWorkFileModel::UpdateActions(bool ALoadPossible) const {
    bool usable = false, formula = false;
    bool anySelected = false;
    for (TNode* n : Nodes()) {
        if (!n->Selected)
            continue;
        anySelected = true;
        usable = usable || IsUsable(n->Data);
        // A FuncIndex of -1 marks a series without a function, so it has no formula to edit.
        formula = formula || (n->Data && !IsFolder(n->Data) && n->Data->FuncIndex != -1);
    }
    std::array<bool, kWorkFileActionCount> on{};
    // The starting rule is that an action needs at least one usable selected series. The lines
    // below replace it for the actions that follow another rule.
    on.fill(usable);
    // Editing a text or a note concerns one series, so the current row must be usable too.
    const bool currentUsable = usable && FCurrent && IsUsable(FCurrent->Data);
    on[waEditFormula] = usable && formula;
    on[waEditDescription] = on[waEditUnit] = on[waAddUserNote] = currentUsable;
    // With nothing selected, loading is offered for the whole work file; with a selection, it must
    // include a usable series.
    on[waLoadData] = ALoadPossible && !IsEmpty() && (!anySelected || usable);
    on[waSaveTemplate] = on[waNewTemplate] = on[waNewBlank] = on[waOpenTemplate] = on[waSelectAll] = true;
    // Changing a row's level needs a second row to move relative to.
    on[waUpgrade] = on[waDegrade] = NodeCount() > 1;
    on[waDeleteSeries] = on[waDeleteAll] = on[waMoveUp] = on[waMoveDown] = !IsEmpty();
    return on;
}

int TKovraWorkFileModel::ActionOfFuncIndex(int AFuncIndex) {
    struct TRange {
        int From, To, Action;
    };
    // The ranges cover 0 to 50 without gaps or overlaps, so the order of the entries does not
    // affect the result. Number 50 stands apart from 11 to 14 but leads to the same action: 13 and
    // 50 both give waSums.
    static constexpr TRange kRanges[] = {
        {0, 7, waTransformFrequency},
        {8, 10, waChanges},
        {11, 14, waSums},
        {15, 18, waSmoothing},
        {19, 19, waIndex},
        {20, 25, waMathFunctions},
        {26, 26, waLag},
        {27, 27, waFillGaps},
        {28, 28, waReplaceObs},
        {29, 29, waExtractSample},
        {30, 30, waChangeSample},
        {31, 31, waRound},
        {32, 32, waPeriodToDate},
        {33, 33, waUpdateXWithY},
        {34, 34, waSpliceXOntoY},
        {35, 36, waNormalize},
        {37, 41, waYSeries},
        {42, 46, waKConstant},
        {47, 47, waReference},
        {48, 49, waCalculateSelected},
        {50, 50, waSums},
    };
    for (const TRange& r : kRanges)
        if (AFuncIndex >= r.From && AFuncIndex <= r.To)
            return r.Action;
    // Reached for numbers outside the table, including the -1 of a series without a function.
    return -1;
}

}  // namespace kovra
