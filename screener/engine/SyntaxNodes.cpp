// The syntax tree's nodes: positions, tokens, and editing the source through
// the tree.
#include <algorithm>

#include "screener/engine/ScriptErrors.h"
#include "screener/engine/SyntaxParser.h"
#include "screener/engine/Variant.h"

namespace screener::engine {

// --- Children ------------------------------------------------------------------

TNoTerminalNode& TNoTerminalNodes::Add(std::int32_t ANoTermIndex) {
    // Nodes live on the heap, so the returned reference survives growth of the list and ends only
    // when the node is erased.
    items_.push_back(std::make_unique<TNoTerminalNode>(owner_->qeSyntaxParser(), this, ANoTermIndex));
    return *items_.back();
}

// Drops the node with its subtree but leaves the source text alone, unlike DeleteSubNode; an index
// out of range is ignored.
void TNoTerminalNodes::Delete(std::int32_t AIndex) {
    if (AIndex >= 0 && AIndex < Count())
        items_.erase(items_.begin() + AIndex);
}

std::int32_t TNoTerminalNodes::IndexOf(std::int32_t ANoTerminalIndex) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i]->NoTerminalIndex() == ANoTerminalIndex)
            return static_cast<std::int32_t>(i);
    return -1;
}

TNoTerminalNode* TNoTerminalNodes::FindByNoTerminalName(std::u16string_view AName) const {
    for (const auto& n : items_)
        if (SameName(n->NoTerminal().IdS, AName))
            return n.get();
    return nullptr;
}

std::int32_t TNoTerminalNodes::IndexOfNode(const TNoTerminalNode& ANode) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == &ANode)
            return static_cast<std::int32_t>(i);
    return -1;
}

// --- Nodes ---------------------------------------------------------------------

TNoTerminalNode::TNoTerminalNode(TQESyntaxParser& AParser, TNoTerminalNodes* AOwnerNodes, std::int32_t ANoTerminalIndex)
    : parser_(&AParser), ownerNodes_(AOwnerNodes), noTerminalIndex_(ANoTerminalIndex), nodes_(*this) {}

TNoTerminalNode::~TNoTerminalNode() = default;

// Positions are absolute, 1-based and inclusive, so an empty match ends one below its start. The
// include current at this moment fixes which buffer InputToken reads.
void TNoTerminalNode::SetInputInitialPos(std::int32_t APos) {
    initialPos_ = APos;
    include_ = parser_->CurrentInclude();
}

void TNoTerminalNode::SetInputFinalPos(std::int32_t APos) {
    // Both ends must index the same buffer, since InputToken cuts one string.
    if (parser_->CurrentInclude() != include_)
        throw Exception("Invalid included input buffer. Each nodes must begin and end on the same input buffer");
    finalPos_ = APos;
}

TNoTerminal& TNoTerminalNode::NoTerminal() const { return parser_->NoTerminals()[noTerminalIndex_]; }

std::u16string TNoTerminalNode::InputToken() const {
    // With initial 3 and final 5 in "abcdef", from is 2 and to is 5, which gives "cde". An empty
    // node or a start past the buffer gives an empty string; a final position past the end is
    // clipped.
    const std::u16string& buffer = include_ ? include_->InputBuffer : parser_->Input();
    if (initialPos_ < 1 || finalPos_ < initialPos_ || static_cast<std::size_t>(initialPos_) > buffer.size())
        return {};
    const std::size_t from = static_cast<std::size_t>(initialPos_) - 1;
    const std::size_t to = std::min(buffer.size(), static_cast<std::size_t>(finalPos_));
    return buffer.substr(from, to - from);
}

std::u16string TNoTerminalNode::StrToken() const { return parser_->stripRemark(InputToken()); }

// The answer counts from the parent's first character: a node at 12 under a parent at 10 answers
// 3. A node without a parent answers its absolute position.
std::int32_t TNoTerminalNode::InitialPos() const {
    const TNoTerminalNode* p = ParentNode();
    return p ? initialPos_ - p->initialPos_ + 1 : initialPos_;
}

std::int32_t TNoTerminalNode::FinalPos() const {
    const TNoTerminalNode* p = ParentNode();
    return p ? finalPos_ - p->initialPos_ + 1 : finalPos_;
}

// Inverse of InitialPos: 3 under a parent at 10 stores 12. Neither the text nor the children's
// positions follow.
void TNoTerminalNode::SetInitialPos(std::int32_t APos) {
    const TNoTerminalNode* p = ParentNode();
    initialPos_ = p ? p->initialPos_ + APos - 1 : APos;
}

void TNoTerminalNode::SetFinalPos(std::int32_t APos) {
    const TNoTerminalNode* p = ParentNode();
    finalPos_ = p ? p->initialPos_ + APos - 1 : APos;
}

void TNoTerminalNode::SetTokenLenght(std::int32_t ALength) { finalPos_ = initialPos_ + ALength - 1; }

char16_t TNoTerminalNode::CharAt(std::int32_t AOffset) const {
    const std::u16string t = InputToken();
    return AOffset >= 0 && static_cast<std::size_t>(AOffset) < t.size() ? t[static_cast<std::size_t>(AOffset)] : 0;
}

// --- Editing ---------------------------------------------------------------------

void TNoTerminalNode::checkRange(std::int32_t i, std::int32_t f) const {
    const std::u16string token = InputToken();
    // i and f are 1-based and inclusive within this node's text, so an empty range (f below i) is
    // refused.
    if (i < 1 || f < i || f > TokenLenght())
        throw Exception("Character range " + std::to_string(i) + ".." + std::to_string(f) + " is outside the text '" +
                        U8(token) + "'");
    const std::int32_t a = initialPos_ + i - 1, b = initialPos_ + f - 1;
    for (std::int32_t k = 0; k < Count(); ++k) {
        const TNoTerminalNode& c = Node(k);
        // For a child at 5..8, a range may start at 5 or end at 8, but a start at 6..8 or an end
        // at 5..7 would leave part of a child behind. Ranges that cover the child whole pass.
        if ((a > c.initialPos_ && a <= c.finalPos_) || (b >= c.initialPos_ && b < c.finalPos_))
            throw Exception("Range '" + U8(token.substr(static_cast<std::size_t>(i) - 1, f - i + 1)) + "' of '" +
                            U8(token) + "' cuts child node " + std::to_string(k) + " (" + U8(c.NoTerminal().IdS) + ")");
    }
}

void TNoTerminalNode::checkPoint(std::int32_t p) const {
    if (p < 1 || p > TokenLenght() + 1)
        throw Exception("Insertion point " + std::to_string(p) + " is outside the text '" + U8(InputToken()) + "'");
    const std::int32_t a = initialPos_ + p - 1;
    for (std::int32_t k = 0; k < Count(); ++k) {
        const TNoTerminalNode& c = Node(k);
        // Landing on a child's first character is allowed and means in front of it; for a child at
        // 5..8 only 6, 7 and 8 are refused.
        if (a > c.initialPos_ && a <= c.finalPos_)
            throw Exception("Insertion point " + std::to_string(p) + " in '" + U8(InputToken()) +
                            "' falls inside child node " + std::to_string(k) + " (" + U8(c.NoTerminal().IdS) + ")");
    }
}

void TNoTerminalNode::shiftAll(std::int32_t d) {
    initialPos_ += d;
    finalPos_ += d;
    for (std::int32_t k = 0; k < Count(); ++k)
        Node(k).shiftAll(d);
}

// The editing methods all change the text through here. AFrom and ATo are absolute, 1-based and
// half-open: 10 and 13 cover three characters, and equal values insert. Callers must see to it
// that no child is cut, as that is not checked again.
void TNoTerminalNode::replaceRange(std::int32_t AFrom, std::int32_t ATo, std::u16string_view s) {
    if (include_)
        throw Exception("Nodes of an included input cannot be edited");
    // Children wholly inside the replaced text go with it.
    if (ATo > AFrom) {
        // Must run before the text changes, while the children's positions still describe the old
        // source.
        auto& items = nodes_.items_;
        items.erase(std::remove_if(items.begin(), items.end(),
                                   [&](const std::unique_ptr<TNoTerminalNode>& c) {
                                       return c->initialPos_ >= AFrom && c->finalPos_ < ATo;
                                   }),
                    items.end());
    }
    std::u16string& input = parser_->input_;
    const auto from = static_cast<std::size_t>(std::max(1, AFrom)) - 1;
    const auto count = static_cast<std::size_t>(std::max(0, ATo - AFrom));
    if (from > input.size())
        throw Exception("Nodes of an edited tree no longer match the source");
    input.replace(from, std::min(count, input.size() - from), s);
    // Replacing 10 up to 13 by five characters gives d = 2; a deletion gives a negative d.
    const std::int32_t d = static_cast<std::int32_t>(s.size()) - (ATo - AFrom);
    if (d == 0)
        return;
    // This node and its ancestors grow; every other node after the edit moves.
    std::vector<const TNoTerminalNode*> path;
    for (TNoTerminalNode* n = this; n; n = n->ParentNode()) {
        n->finalPos_ += d;
        path.push_back(n);
    }
    auto visit = [&](auto& self, TNoTerminalNode& n) -> void {
        // A node starting at or after ATo moves with its whole subtree, and the return keeps it
        // from moving twice. On an insertion at a child's first character, that child therefore
        // slides right. Nodes on the path keep their start, since only their end was extended.
        if (std::find(path.begin(), path.end(), &n) == path.end() && n.initialPos_ >= ATo) {
            n.shiftAll(d);
            return;
        }
        for (std::int32_t k = 0; k < n.Count(); ++k)
            self(self, n.Node(k));
    };
    visit(visit, parser_->Node());
}

void TNoTerminalNode::ChangeNodeString(std::u16string_view s) {
    // The children describe text that is about to go. For an empty node finalPos_ + 1 equals
    // initialPos_, so the new text is simply inserted.
    nodes_.items_.clear();
    replaceRange(initialPos_, finalPos_ + 1, s);
}

void TNoTerminalNode::ChangeSubString(std::u16string_view s, std::int32_t i, std::int32_t f) {
    checkRange(i, f);
    replaceRange(initialPos_ + i - 1, initialPos_ + f, s);
}

// Replaces just the first occurrence, compared exactly; an empty or absent s changes nothing. A
// match that cuts a child makes ChangeSubString throw.
void TNoTerminalNode::FindAndReplaceSubString(std::u16string_view s, std::u16string_view s1) {
    const std::u16string token = InputToken();
    const std::size_t k = s.empty() ? std::u16string::npos : token.find(s);
    if (k == std::u16string::npos)
        return;
    ChangeSubString(s1, static_cast<std::int32_t>(k) + 1, static_cast<std::int32_t>(k + s.size()));
}

void TNoTerminalNode::InsertPrefixSubString(std::u16string_view s) { InsertSubString(s, 1); }

void TNoTerminalNode::InsertSufixSubString(std::u16string_view s) { InsertSubString(s, TokenLenght() + 1); }

void TNoTerminalNode::InsertSubString(std::u16string_view s, std::int32_t p) {
    checkPoint(p);
    replaceRange(initialPos_ + p - 1, initialPos_ + p - 1, s);
}

TNoTerminalNode& TNoTerminalNode::InsertSubNodeString(std::u16string_view s, std::int32_t p, std::int32_t ANoTerm) {
    InsertSubString(s, p);
    // The insertion leaves this node's start in place, so p still names the same point. Children
    // that began there have moved right by the length of s, which lets the search below keep the
    // list in source order.
    const std::int32_t at = initialPos_ + p - 1;
    auto node = std::make_unique<TNoTerminalNode>(*parser_, &nodes_, ANoTerm);
    node->initialPos_ = at;
    node->finalPos_ = at + static_cast<std::int32_t>(s.size()) - 1;
    node->include_ = include_;
    auto& items = nodes_.items_;
    auto where = std::find_if(items.begin(), items.end(), [&](const auto& c) { return c->initialPos_ > at; });
    return **items.insert(where, std::move(node));
}

void TNoTerminalNode::DeletePrefixSubstring(std::int32_t n) {
    checkRange(1, n);
    replaceRange(initialPos_, initialPos_ + n, u"");
}

void TNoTerminalNode::DeleteSufixSubString(std::int32_t n) {
    const std::int32_t len = TokenLenght();
    // For 10 characters and n = 3 this checks 8..10. An n of 0, or one above the length, throws.
    checkRange(len - n + 1, len);
    replaceRange(initialPos_ + len - n, initialPos_ + len, u"");
}

void TNoTerminalNode::DeleteSubNode(std::int32_t i) {
    if (i < 0 || i >= Count())
        RaiseListIndexError(i);
    TNoTerminalNode& c = Node(i);
    // Copied first, because erasing the child destroys c.
    const std::int32_t from = c.initialPos_, to = c.finalPos_ + 1;
    nodes_.items_.erase(nodes_.items_.begin() + i);
    replaceRange(from, std::max(from, to), u"");
}

void TNoTerminalNode::MoveToPosition(TNoTerminalNode* ARefNode, std::int32_t p) {
    TNoTerminalNode* parent = ParentNode();
    TNoTerminalNode* ref = ARefNode ? ARefNode : parent;
    if (!parent || !ref)
        throw Exception("The root node cannot be moved");
    // Walking up from the target finds this node if the target is the node itself or one of its
    // descendants.
    for (TNoTerminalNode* n = ref; n; n = n->ParentNode())
        if (n == this)
            throw Exception("A node cannot be moved into itself");
    ref->checkPoint(p);
    std::int32_t at = ref->initialPos_ + p - 1;
    const std::u16string text = InputToken();
    const auto len = static_cast<std::int32_t>(text.size());
    const std::int32_t oldStart = initialPos_;
    // Take the node out with its text, then put both back at the point.
    auto& siblings = ownerNodes_->items_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == this; });
    // Holding the pointer keeps this object alive once it has left the list. Being out of the
    // tree, it is also passed over by the shifting in both replaceRange calls.
    std::unique_ptr<TNoTerminalNode> self = std::move(*it);
    siblings.erase(it);
    parent->replaceRange(oldStart, oldStart + len, u"");
    // Cutting out the text pulls later points left: a node of length 3 at 5 with a target of 12
    // goes to 9.
    if (at > oldStart)
        at -= len;
    ref->replaceRange(at, at, text);
    // The detached subtree still has its old positions, so it is moved here by the net distance.
    shiftAll(at - oldStart);
    ownerNodes_ = &ref->nodes_;
    auto& items = ref->nodes_.items_;
    auto where = std::find_if(items.begin(), items.end(), [&](const auto& c) { return c->initialPos_ > at; });
    items.insert(where, std::move(self));
}

}  // namespace screener::engine
