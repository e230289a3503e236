/*
 * Turns a group of node names into bit strings in five passes run in order by Build. Discovery
 * collects candidate phrases, counting finds where they occur, selection places the heaviest
 * without overlap, Huffman coding gives the survivors their codes, and encoding writes out each
 * name. The passes hand over through shared members: the phrase objects and their text index, the
 * weight-sorted list, and the placed ranges kept per name. Positions inside names are 1-based byte
 * positions throughout, while string offsets are 0-based, hence the many steps of one between
 * them.
 */
#include "kovra/core/ZrKovraCompress.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "core/contracts/ZrExceptions.h"
#include "kovra/core/ZrKovraCommon.h"

namespace kovra {

namespace {

[[noreturn]] void assertionFailure() { throw Exception("Assertion failure"); }

// Bytes that end an English word.
bool isSeparator(unsigned char b) {
    static constexpr std::string_view kSeparators = " !#$%&()*+,-./:<=>?@_|~`";
    return b < 128 && kSeparators.find(static_cast<char>(b)) != std::string_view::npos;
}

// Control characters count as blank too, and an empty name is blank.
bool isBlankName(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) > ' ')
            return false;
    return true;
}

// Bytes covered by the phrase: 4 bytes occurring 3 times weigh 12. A negative Count is taken as 0,
// because converting it to unsigned would give a huge weight.
std::uint32_t weightOf(const TKovraPhrase& p) {
    return static_cast<std::uint32_t>(p.Text.size()) * static_cast<std::uint32_t>(std::max(p.Count, 0));
}

void sortByWeight(std::vector<TKovraPhrase*>& list) {
    if (list.size() < 2)
        return;
    SortListByFloatKey(
        0, static_cast<int>(list.size()) - 1, [&](int i) { return static_cast<double>(weightOf(*list[i])); },
        [&](int a, int b) { std::swap(list[a], list[b]); });
}

}  // namespace

// The order of calls fixes the index that Encoded takes. Build must follow the last call, as the
// per-name results are sized there.
void TKovraCompressHelper::AddName(std::string_view ANameCp936) { names_.emplace_back(ANameCp936); }

TKovraPhrase* TKovraCompressHelper::find(std::string_view text) {
    auto it = index_.find(std::string(text));
    return it == index_.end() ? nullptr : it->second;
}

// Each phrase is a separate heap object, so the raw pointers in index_, sorted_ and placedPhrases_
// stay valid while phrases_ grows. Call it only for a text that find does not know, or the index
// entry of the earlier phrase is overwritten.
TKovraPhrase& TKovraCompressHelper::add(std::string_view text) {
    phrases_.push_back(std::make_unique<TKovraPhrase>());
    TKovraPhrase& p = *phrases_.back();
    p.Text = std::string(text);
    index_[p.Text] = &p;
    return p;
}

// Adds the phrase on first sight, and that first call settles its UnitCount. Occurrences are kept
// just for phrases of two or more units, since select places only those; single units fill
// whatever is left.
void TKovraCompressHelper::count(std::string_view text, int units, int nameIndex, int pos) {
    TKovraPhrase* p = find(text);
    if (!p) {
        p = &add(text);
        p->UnitCount = static_cast<std::uint8_t>(units);
    }
    ++p->Count;
    if (p->UnitCount >= 2)
        p->Occurrences.emplace_back(nameIndex, static_cast<std::uint8_t>(pos));
}

namespace {

struct NameUnit {
    int pos, len;
};

// Splits into characters: a byte below 128 stands alone, a higher one takes the next byte with it.
// A high byte at the very end has no partner and becomes a unit of length 1, so the units always
// cover the whole string.
std::vector<NameUnit> unitsOf(std::string_view s) {
    std::vector<NameUnit> units;
    for (std::size_t i = 0; i < s.size();) {
        const int len = static_cast<unsigned char>(s[i]) < 128 || i + 1 == s.size() ? 1 : 2;
        units.push_back({static_cast<int>(i) + 1, len});
        i += static_cast<std::size_t>(len);
    }
    return units;
}

}  // namespace

// Grows phrases by one unit each time a known one is met again. In "ABAB" the pairs AB and BA are
// added, then the second AB is recognised and becomes the prefix; a later "ABC" extends it to ABC.
// The counts made here serve only to register phrases, as countAll starts them again from zero.
void TKovraCompressHelper::discover() {
    for (int n = 0; n < NameCount(); ++n) {
        const std::string& name = names_[static_cast<std::size_t>(n)];
        if (isBlankName(name))
            continue;
        // The prefix starts empty for each name, so no phrase spans two names.
        std::string prefix;
        int prefixStart = 0, prefixUnits = 0;
        for (const NameUnit& u : unitsOf(name)) {
            const std::string_view unit =
                std::string_view(name).substr(static_cast<std::size_t>(u.pos - 1), static_cast<std::size_t>(u.len));
            count(unit, 1, n, u.pos);
            if (!prefix.empty()) {
                std::string joined = prefix + std::string(unit);
                // A known run stays open as the prefix for the next unit. An unknown one is
                // registered below, and the current unit starts a new prefix.
                if (find(joined)) {
                    count(joined, prefixUnits + 1, n, prefixStart);
                    prefix = std::move(joined);
                    ++prefixUnits;
                    continue;
                }
                count(joined, prefixUnits + 1, n, prefixStart);
            }
            prefix = std::string(unit);
            prefixStart = u.pos;
            prefixUnits = 1;
        }
    }
}

// Recounts against the finished phrase list, now including overlapping occurrences. Blank names
// are not skipped here, because encode needs a phrase for every unit of every name.
void TKovraCompressHelper::countAll() {
    for (auto& p : phrases_) {
        p->Count = 0;
        p->Occurrences.clear();
        p->CodeLength = 0;
        p->Code = 0;
    }
    for (int n = 0; n < NameCount(); ++n) {
        const std::string& name = names_[static_cast<std::size_t>(n)];
        const std::string_view s = name;
        if (IsChinese) {
            const std::vector<NameUnit> units = unitsOf(s);
            for (const NameUnit& u : units)
                count(s.substr(static_cast<std::size_t>(u.pos - 1), static_cast<std::size_t>(u.len)), 1, n, u.pos);
            // From each unit, extend to the right as long as the run is a known phrase. The first
            // unknown run is still counted, which registers it for later positions, and then the
            // extension stops.
            for (std::size_t j = 0; j < units.size(); ++j) {
                const int p = units[j].pos;
                for (std::size_t k = j + 1; k < units.size(); ++k) {
                    const std::size_t end = static_cast<std::size_t>(units[k].pos - 1 + units[k].len);
                    const std::string_view q =
                        s.substr(static_cast<std::size_t>(p - 1), end - static_cast<std::size_t>(p - 1));
                    // Must be asked before count, which adds the phrase and would make it known.
                    const bool known = find(q) != nullptr;
                    count(q, static_cast<int>(k - j + 1), n, p);
                    if (!known)
                        break;
                }
            }
            continue;
        }
        std::size_t wordStart = 0;
        // Takes the 0-based offset just past the word. Neighbouring separators leave nothing
        // between them and count no word: "GDP (YoY)" gives GDP at position 1 and YoY at position
        // 6. Words hold only bytes below 128, so the byte length is also the unit count.
        auto endWord = [&](std::size_t at) {
            if (at > wordStart)
                count(s.substr(wordStart, at - wordStart), static_cast<int>(at - wordStart), n,
                      static_cast<int>(wordStart) + 1);
        };
        for (std::size_t i = 0; i < s.size();) {
            const auto b = static_cast<unsigned char>(s[i]);
            if (b >= 128) {
                endWord(i);
                const std::size_t len = i + 1 < s.size() ? 2 : 1;
                count(s.substr(i, len), 1, n, static_cast<int>(i) + 1);
                i += len;
                wordStart = i;
            } else if (isSeparator(b)) {
                endWord(i);
                count(s.substr(i, 1), 1, n, static_cast<int>(i) + 1);
                ++i;
                wordStart = i;
            } else {
                count(s.substr(i, 1), 1, n, static_cast<int>(i) + 1);
                ++i;
            }
        }
    }
}

void TKovraCompressHelper::select() {
    sorted_.clear();
    for (auto& p : phrases_)
        sorted_.push_back(p.get());
    // The two lists run in parallel: entry k of placed_ is the range of entry k of placedPhrases_,
    // and encode pairs them by index.
    placed_.assign(names_.size(), {});
    placedPhrases_.assign(names_.size(), {});
    // Dropping a phrase frees the ranges it held, so placement starts afresh until a round drops
    // nothing. The ranges left by that last round therefore belong only to kept phrases.
    for (bool removed = true; removed;) {
        sortByWeight(sorted_);
        for (auto& v : placed_)
            v.clear();
        for (auto& v : placedPhrases_)
            v.clear();
        // The list ascends by weight, so walking it backwards lets heavier phrases claim their
        // ranges first.
        for (auto it = sorted_.rbegin(); it != sorted_.rend(); ++it) {
            TKovraPhrase* p = *it;
            if (p->UnitCount < 2)
                continue;
            const int len = static_cast<int>(p->Text.size());
            for (const auto& [nameIndex, pos] : p->Occurrences) {
                auto& ranges = placed_[static_cast<std::size_t>(nameIndex)];
                const int at = pos;  // a lambda may not capture a structured binding before clang 16
                // Ranges that merely touch do not overlap. With 3 to 6 taken (start 3, length 4),
                // a phrase at 7 fits, while one at 5 of length 2 is refused.
                const bool overlaps = std::any_of(ranges.begin(), ranges.end(), [&](const std::pair<int, int>& r) {
                    return at < r.first + r.second && r.first < at + len;
                });
                if (overlaps) {
                    --p->Count;
                } else {
                    ranges.emplace_back(pos, len);
                    placedPhrases_[static_cast<std::size_t>(nameIndex)].push_back(p);
                }
            }
        }
        const std::size_t before = sorted_.size();
        std::erase_if(sorted_, [](const TKovraPhrase* p) { return p->UnitCount >= 2 && p->Count <= 1; });
        removed = sorted_.size() != before;
    }
    // Units inside a kept phrase are coded with it, so their own counts go down: if A was counted
    // 10 times and AB is kept with Count 3, A is left with 7. Each unit must be in the index, as
    // countAll counted it wherever the phrase occurs.
    for (TKovraPhrase* p : sorted_) {
        if (p->UnitCount < 2 || p->Count <= 1)
            continue;
        for (const NameUnit& u : unitsOf(p->Text)) {
            TKovraPhrase* unit = find(
                std::string_view(p->Text).substr(static_cast<std::size_t>(u.pos - 1), static_cast<std::size_t>(u.len)));
            if (!unit)
                assertionFailure();
            unit->Count -= p->Count;
        }
    }
    for (const TKovraPhrase* p : sorted_)
        if (p->Count < 0)
            assertionFailure();
    std::erase_if(sorted_, [](const TKovraPhrase* p) { return p->Count <= 0; });
    // Leaves in the index only phrases that get a code, so a lookup in encode cannot return a
    // dropped one. The objects themselves stay in phrases_.
    for (auto it = index_.begin(); it != index_.end();) {
        const TKovraPhrase* p = it->second;
        if ((p->UnitCount >= 2 && p->Count < 2) || (p->UnitCount < 2 && p->Count <= 0))
            it = index_.erase(it);
        else
            ++it;
    }
    // The subtraction above changed the weights of single units, so the order has to be restored
    // before codes are assigned.
    sortByWeight(sorted_);
}

namespace {

// Links are indexes into the node array; a parent of -1 marks a node not yet merged, and at the
// end the root.
struct HuffmanNode {
    std::uint64_t weight = 0;
    int parent = -1, left = -1, right = -1;
};

// Codes for leaves of the given weights: each leaf's root-to-leaf path after
// one leading bit (left over from earlier leaves), so every code has at
// least two bits and the set stays prefix-free.
std::vector<std::pair<std::uint16_t, std::uint32_t>> huffmanCodes(const std::vector<std::uint64_t>& weights) {
    const int n = static_cast<int>(weights.size());
    // Slot 0 is the sentinel, 1 to n are the leaves, n+1 to 2n-1 the merged nodes, with the root
    // last.
    std::vector<HuffmanNode> nodes(static_cast<std::size_t>(2 * n));
    nodes[0].weight = 0xFFFFFFFFull;  // sentinel
    for (int i = 1; i <= n; ++i)
        nodes[static_cast<std::size_t>(i)].weight = weights[static_cast<std::size_t>(i - 1)];
    // Joins the two lightest parentless nodes, the lighter on the left; on equal weights the lower
    // index wins. Weights 2, 3, 7 first give a node of 5, then a root with 5 on the left and 7 on
    // the right.
    for (int m = n + 1; m <= 2 * n - 1; ++m) {
        int s1 = 0, s2 = 0;
        for (int x = 1; x < m; ++x) {
            if (nodes[static_cast<std::size_t>(x)].parent >= 0)
                continue;
            const std::uint64_t w = nodes[static_cast<std::size_t>(x)].weight;
            if (w < nodes[static_cast<std::size_t>(s1)].weight) {
                s2 = s1;
                s1 = x;
            } else if (w < nodes[static_cast<std::size_t>(s2)].weight) {
                s2 = x;
            }
        }
        HuffmanNode& node = nodes[static_cast<std::size_t>(m)];
        node.left = s1;
        node.right = s2;
        node.weight = nodes[static_cast<std::size_t>(s1)].weight + nodes[static_cast<std::size_t>(s2)].weight;
        nodes[static_cast<std::size_t>(s1)].parent = m;
        nodes[static_cast<std::size_t>(s2)].parent = m;
    }
    // Deliberately kept between leaves, as the leading bit of a code is read from what earlier
    // leaves wrote. Weights 2, 3, 7 yield 000, 001 and 01.
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(n), 0);
    std::vector<std::pair<std::uint16_t, std::uint32_t>> codes;
    for (int i = 1; i <= n; ++i) {
        // The climb runs from leaf to root, so bits are stored from the back of the buffer to read
        // in root-to-leaf order.
        int pos = n - 1, depth = 0;
        for (int c = i; nodes[static_cast<std::size_t>(c)].parent >= 0; c = nodes[static_cast<std::size_t>(c)].parent) {
            const int parent = nodes[static_cast<std::size_t>(c)].parent;
            buffer[static_cast<std::size_t>(pos--)] = nodes[static_cast<std::size_t>(parent)].right == c ? 1 : 0;
            ++depth;
        }
        const int length = depth + 1;
        std::uint32_t value = 0;
        // Starts one place before the path to include the leading bit. A code over 32 bits does
        // not fit and gets the value 0, which is never used because buildCodes rebuilds any tree
        // deeper than kMaxCodeBits.
        for (int p = n - 1 - depth; p <= n - 1; ++p)
            value = length <= 32 ? (value << 1) | buffer[static_cast<std::size_t>(p)] : 0;
        codes.emplace_back(static_cast<std::uint16_t>(length), value);
    }
    return codes;
}

}  // namespace

void TKovraCompressHelper::buildCodes() {
    const std::size_t n = sorted_.size();
    if (n == 0)
        return;
    if (n == 1) {
        // A lone phrase still needs a code a reader can find.
        sorted_[0]->CodeLength = 2;
        sorted_[0]->Code = 0;
        return;
    }
    std::vector<std::uint64_t> weights;
    for (const TKovraPhrase* p : sorted_)
        weights.push_back(weightOf(*p));
    auto codes = huffmanCodes(weights);
    // A tree too deep for the file's 24-bit codes is rebuilt over flattened
    // weights until it fits; a group that fits keeps its exact codes.
    auto longest = [&] {
        std::uint16_t m = 0;
        for (const auto& c : codes)
            m = std::max(m, c.first);
        return m;
    };
    while (longest() > kMaxCodeBits) {
        // Halving evens out the weights while keeping each at least 1: 100 becomes 51, 26, 14, 8,
        // 5, 3, 2. Once all are 1 or 2 the tree is nearly balanced, so the loop ends.
        for (auto& w : weights)
            w = 1 + w / 2;
        codes = huffmanCodes(weights);
    }
    for (std::size_t i = 0; i < n; ++i) {
        sorted_[i]->CodeLength = codes[i].first;
        sorted_[i]->Code = codes[i].second;
    }
}

void TKovraCompressHelper::encode() {
    encoded_.assign(names_.size(), {});
    for (std::size_t n = 0; n < names_.size(); ++n) {
        const std::string& name = names_[n];
        // Placed phrases by start position. Ranges do not overlap, so no two share a start.
        std::map<int, const TKovraPhrase*> starts;
        if (n < placedPhrases_.size())
            for (std::size_t k = 0; k < placed_[n].size(); ++k)
                starts[placed_[n][k].first] = placedPhrases_[n][k];
        std::vector<const TKovraPhrase*> taken;
        for (std::size_t i = 0; i < name.size();) {
            const int pos = static_cast<int>(i) + 1;
            auto it = starts.find(pos);
            if (it != starts.end()) {
                taken.push_back(it->second);
                i += it->second->Text.size();
                continue;
            }
            const std::size_t len = static_cast<unsigned char>(name[i]) < 128 || i + 1 == name.size() ? 1 : 2;
            // Outside placed phrases the name is coded unit by unit, split by the same rule as
            // unitsOf so that the lookup matches what was counted.
            const TKovraPhrase* unit = find(std::string_view(name).substr(i, len));
            if (!unit)
                assertionFailure();
            taken.push_back(unit);
            i += len;
        }
        std::uint32_t bits = 0;
        for (const TKovraPhrase* p : taken) {
            // Length 0 is the value set by countAll and means that no code was assigned.
            if (p->CodeLength == 0)
                assertionFailure();
            bits += p->CodeLength;
        }
        // Summed in 32 bits so that a total too large for the 16-bit BitCount is caught before the
        // narrowing.
        if (bits > 0xFFFF)
            assertionFailure();
        TKovraEncodedName& e = encoded_[n];
        e.BitCount = static_cast<std::uint16_t>(bits);
        e.Bytes.assign(static_cast<std::size_t>(GetByteCountOfBits(static_cast<int>(bits))), '\0');
        std::size_t at = 0;
        // Codes follow each other without gaps, highest bit first: 01 then 001 make 01001, which
        // is BitCount 5 and the byte 0x48. Unused low bits of the last byte stay 0.
        for (const TKovraPhrase* p : taken)
            for (int b = p->CodeLength - 1; b >= 0; --b, ++at)
                if ((p->Code >> b) & 1u)
                    e.Bytes[at / 8] =
                        static_cast<char>(static_cast<unsigned char>(e.Bytes[at / 8]) | (0x80u >> (at % 8)));
    }
}

// Each pass reads what the one before it left, so the order is fixed. With no names all of them
// run through and leave empty results.
void TKovraCompressHelper::Build() {
    discover();
    countAll();
    select();
    buildCodes();
    encode();
}

}  // namespace kovra
