/*
 * Decodes the curve tree's byte stream into records and works out the tree they form.
 * ReadCurveTreeNodes pulls every field through Reader, whose failure flag stays down once a read
 * runs short, so one check per record is enough. CurveTreeParents then turns parent IDs into array
 * indexes and cuts cycles, and CurveTreeDepth measures the levels from those indexes. The indexes
 * follow the order of the node array, so reordering it makes them stale.
 */
#include "bond/yieldcurve/uZrYCCurveTree.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/text/Text.h"

namespace bond::yieldcurve {

namespace {

// The smallest record: five empty texts, two bytes, two integers.
constexpr std::size_t kMinRecord = 5 * 4 + 2 + 2 * 4;

// Consumes the view from the front without owning the bytes, so the stream must outlive it. After
// a failure the integer reads return 0 and text returns an empty string.
struct Reader {
    std::string_view bytes;
    bool ok = true;

    std::int32_t i32() {
        if (!ok || bytes.size() < 4) {
            ok = false;
            return 0;
        }
        std::int32_t v;
        // Copying the bytes avoids an unaligned read; the value is taken in the machine's own byte
        // order.
        std::memcpy(&v, bytes.data(), 4);
        bytes.remove_prefix(4);
        return v;
    }
    std::uint8_t u8() {
        if (!ok || bytes.empty()) {
            ok = false;
            return 0;
        }
        const auto v = static_cast<std::uint8_t>(bytes.front());
        bytes.remove_prefix(1);
        return v;
    }
    std::string text() {
        const std::int32_t n = i32();
        // A zero or negative length is an empty text, not an error.
        if (!ok || n <= 0)
            return {};
        // This must come before remove_prefix, which is undefined beyond the end of the view.
        if (static_cast<std::size_t>(n) > bytes.size()) {
            ok = false;
            return {};
        }
        std::string_view t = bytes.substr(0, static_cast<std::size_t>(n));
        // The whole field is skipped before the text is cut at a zero byte, so the next field
        // starts in the right place: a length of 5 holding "AB", a zero and "CD" yields "AB" but
        // consumes 5 bytes.
        bytes.remove_prefix(static_cast<std::size_t>(n));
        if (const std::size_t zero = t.find('\0'); zero != std::string_view::npos)
            t = t.substr(0, zero);
        return platform::text::cp936ToUtf8(t);
    }
};

}  // namespace

const char* ModelTypeID(TYCModelType AType) {
    switch (AType) {
        case TYCModelType::ymtNone:
            return "";
        case TYCModelType::ymtTermStructure:
            return "BCMTTermStructure";
        case TYCModelType::ymtReturnRate:
            return "BCMTReturnRate";
        case TYCModelType::ymtFutureRate:
            return "BCMTFutureRate";
        case TYCModelType::ymtOTR:
            return "BCMTOTR";
        case TYCModelType::ymtOTRKeyYear:
            return "BCMTOTRKeyYear";
    }
    return "";
}

bool ReadCurveTreeNodes(std::string_view AStream, ArrayOfBondCurveCfgNode& ANodes, std::string& AError) {
    ANodes.clear();
    Reader r{AStream};
    // The header is skipped; its value is not checked.
    r.i32();
    const std::int32_t n = r.i32();
    if (!r.ok) {
        AError = "Stream read error: no node count";
        return false;
    }
    if (n <= 0)
        return true;
    // A count the bytes left cannot hold is cut to what they can.
    const std::size_t fits = r.bytes.size() / kMinRecord;
    // A record takes at least 20 + 2 + 8 = 30 bytes. With 95 bytes left and 1000 announced, count
    // is 3, so a false count cannot force a huge reserve.
    const std::size_t count = std::min(static_cast<std::size_t>(n), fits);
    ANodes.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        BondCurveCfgNode node;
        node.NodeID = r.text();
        node.NodeName = r.text();
        const std::uint8_t type = r.u8();
        node.NodeType = type == 1 ? TYCNodeType::yntBondCurve : TYCNodeType::yntRiskGroup;
        const std::uint8_t model = r.u8();
        // The cast relies on the enumerators running from 0 to 5 in stream order; a new one needs
        // this bound raised. A byte of 6 becomes ymtNone.
        node.ModelType = model <= 5 ? static_cast<TYCModelType>(model) : TYCModelType::ymtNone;
        node.ParentID = r.text();
        node.RiskProperty = r.text();
        node.RelatCurveID = r.text();
        node.Order = r.i32();
        node.Status = r.i32();
        // One test covers all nine reads of the record, and the partial node is not added.
        if (!r.ok) {
            AError = "Stream read error: node " + std::to_string(i) + " of " + std::to_string(n) + " ends early";
            return false;
        }
        ANodes.push_back(std::move(node));
    }
    // Reached with every record that fits read; a cut count still fails, but the nodes remain in
    // ANodes.
    if (count < static_cast<std::size_t>(n)) {
        AError = "Stream read error: " + std::to_string(n) + " nodes announced, " + std::to_string(count) + " read";
        return false;
    }
    return true;
}

std::vector<int> CurveTreeParents(const ArrayOfBondCurveCfgNode& ANodes) {
    const int n = static_cast<int>(ANodes.size());
    // The IDs by their upper-case form; the first of an ID wins.
    std::unordered_map<std::string, int> byID;
    byID.reserve(ANodes.size());
    for (int i = 0; i < n; ++i)
        byID.emplace(platform::text::asciiUpper(ANodes[std::size_t(i)].NodeID), i);
    std::vector<int> parents(ANodes.size(), -1);
    for (int i = 0; i < n; ++i) {
        const auto it = byID.find(platform::text::asciiUpper(ANodes[std::size_t(i)].ParentID));
        // Comparing indexes rather than IDs matters for duplicates: if nodes 0 and 3 are both "A"
        // and node 3 names "A" as parent, it hangs under node 0.
        if (it != byID.end() && it->second != i)
            parents[std::size_t(i)] = it->second;
    }
    // Linked in the array's order, a cycle's last link would make a node
    // its own ancestor and is dropped: the cycle's last node stays at the top.
    enum : std::uint8_t { kNew, kOnPath, kDone };
    // kOnPath marks the current climb and kDone earlier ones, so meeting kOnPath again proves a
    // cycle. Each node joins a path once, which keeps the work linear.
    std::vector<std::uint8_t> state(ANodes.size(), kNew);
    std::vector<int> path;
    for (int start = 0; start < n; ++start) {
        path.clear();
        int at = start;
        while (at >= 0 && state[std::size_t(at)] == kNew) {
            state[std::size_t(at)] = kOnPath;
            path.push_back(at);
            at = parents[std::size_t(at)];
        }
        if (at >= 0 && state[std::size_t(at)] == kOnPath) {
            // The path may start with nodes that only lead into the cycle, so the search begins at
            // the node met twice. For parents {2, 0, 1} the cycle holds 0, 2 and 1; node 2 is cut
            // loose, giving {2, 0, -1}.
            const auto first = std::find(path.begin(), path.end(), at);
            parents[std::size_t(*std::max_element(first, path.end()))] = -1;
        }
        for (const int i : path)
            state[std::size_t(i)] = kDone;
    }
    return parents;
}

int CurveTreeDepth(const std::vector<int>& AParents) {
    // Each node's level, from its nearest ancestor whose level is known.
    std::vector<int> level(AParents.size(), 0);
    std::vector<int> chain;
    int deepest = 0;
    for (std::size_t i = 0; i < AParents.size(); ++i) {
        chain.clear();
        int at = static_cast<int>(i);
        // A cycle (no forest) ends the climb rather than looping.
        while (at >= 0 && level[std::size_t(at)] == 0 && chain.size() <= AParents.size()) {
            chain.push_back(at);
            at = AParents[std::size_t(at)];
        }
        int known = at >= 0 ? level[std::size_t(at)] : 0;
        // Levels are handed out from the top down, and 0 means not yet known. For {1, 2, -1} the
        // first climb collects 0, 1, 2 and gives node 2 level 1, node 1 level 2 and node 0 level
        // 3.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            level[std::size_t(*it)] = ++known;
        deepest = std::max(deepest, level[i]);
    }
    return deepest;
}

}  // namespace bond::yieldcurve
