/*
 * Finds catalogue nodes by words or by pinyin initials, from a tree read out of a local file. A
 * search text is split into words, each node after the root is tested against all of them, and the
 * bold parts of a hit's name are worked out separately by MatchParts. The pinyin index copies
 * names and initials out of the tree once, so its look-ups work on positions in its own list and
 * not on tree nodes.
 */
#include "timeseries/core/ZrTimeSeriesSearch.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "core/pinyin/ZrToolsChinese.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraTree.h"
#include "platform/text/Text.h"
#include "timeseries/core/ZrTimeSeriesLog.h"

namespace timeseries {

// A failure of the zipped form stays silent, because a plain file is expected to fail there; a log
// line means that both forms failed. Empty input gives null without a log line.
std::unique_ptr<kovra::TKovraTree> LoadLocalCatalogueFromBytes(std::string_view ABytes) {
    if (ABytes.empty())
        return nullptr;
    try {
        return kovra::LoadKovraTreeFromZipStream(ABytes, 0);
    } catch (const std::exception&) {
        // Not a zipped tree: the plain form below.
    }
    try {
        return kovra::LoadKovraTreeFromStream(ABytes, 0);
    } catch (const std::exception& e) {
        TimeSeriesLog(std::string("The local catalogue reads in neither form: ") + e.what());
    }
    return nullptr;
}

std::unique_ptr<kovra::TKovraTree> LoadLocalCatalogue(const std::filesystem::path& AFile) {
    std::ifstream in(AFile, std::ios::binary);
    if (!in)
        return nullptr;
    // Braces are needed here: with parentheses this line would declare a function.
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return LoadLocalCatalogueFromBytes(bytes);
}

std::vector<std::string> SplitSearchWords(std::string_view AText) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < AText.size()) {
        const std::size_t blank = AText.find(' ', at);
        const std::size_t end = blank == std::string_view::npos ? AText.size() : blank;
        if (end > at)
            words.emplace_back(AText.substr(at, end - at));
        // Steps over the blank itself. For "a  b", at goes 0, 2, 3, 5: the pass at 2 finds a blank
        // at once and adds nothing. Only the space character separates, so a tab stays inside its
        // word.
        at = end + 1;
    }
    return words;
}

bool NameHoldsAllWords(std::string_view AName, const std::vector<std::string>& AWords,
                       const TTimeSeriesSearchOptions& AOptions) {
    if (AWords.empty())
        return false;
    // Filled by FindTextMatch and not used here. Each word is looked for from the start of the
    // name, so the order of the words doesn't matter and their matches may overlap.
    int pos = 0;
    for (const std::string& w : AWords)
        if (!kovra::FindTextMatch(AName, w, AOptions.CaseSensitive, pos, AOptions.WholeWords))
            return false;
    return true;
}

int SearchCatalogue(const kovra::TKovraTree& ATree, const std::vector<std::string>& AWords,
                    const TTimeSeriesSearchOptions& AOptions, const std::function<bool()>& AContinue,
                    const std::function<void(TTimeSeriesSearchHit&&)>& AOnHit) {
    if (AWords.empty())
        return 0;
    int hits = 0;
    // The first node is the catalogue's root.
    for (std::size_t i = 1; i < ATree.Nodes.size(); ++i) {
        // Asked before each node, including those the options filter out, so a long run without
        // hits can still be stopped. The hits counted so far are returned.
        if (AContinue && !AContinue())
            break;
        const kovra::TKovraTreeNode* node = ATree.Nodes[i].get();
        const bool folder = kovra::DecodeNodeFlags(node->PFlags).IsFolder;
        if (folder ? !AOptions.Folders : !AOptions.Series)
            continue;
        std::string name = kovra::TKovraUtil::GetNodeName(ATree, node);
        if (!NameHoldsAllWords(name, AWords, AOptions))
            continue;
        ++hits;
        if (AOnHit)
            AOnHit({node->Id, std::move(name)});
    }
    return hits;
}

std::vector<TTimeSeriesMatchPart> MatchParts(std::string_view AName, const std::vector<std::string>& AWords,
                                             bool ACaseSensitive, bool AWholeWords) {
    std::vector<TTimeSeriesMatchPart> found;
    for (const std::string& w : AWords) {
        std::size_t from = 0;
        int pos = 0;
        while (!w.empty() && from < AName.size() &&
               kovra::FindTextMatch(AName.substr(from), w, ACaseSensitive, pos, AWholeWords)) {
            // pos counts from 1 within the remaining text: with from = 4 and pos = 1 the match
            // starts at byte 4.
            const std::size_t start = from + static_cast<std::size_t>(pos - 1);
            found.push_back({start, w.size()});
            from = start + w.size();
        }
    }
    // At equal starts the longer match comes first, so the shorter one ends inside it and is
    // dropped below.
    std::sort(found.begin(), found.end(), [](const TTimeSeriesMatchPart& a, const TTimeSeriesMatchPart& b) {
        return a.Start != b.Start ? a.Start < b.Start : a.Length > b.Length;
    });
    std::vector<TTimeSeriesMatchPart> parts;
    std::size_t shown = 0;
    for (const TTimeSeriesMatchPart& m : found) {
        const std::size_t end = m.Start + m.Length;
        if (end <= shown)
            continue;
        // In "abcdef" the words "abcd" and "cdef" give {0,4} and {2,4}. The second is cut to start
        // at 4, touches the first part and extends it, leaving the single part {0,6}.
        const std::size_t start = std::max(m.Start, shown);
        if (!parts.empty() && parts.back().Start + parts.back().Length == start)
            parts.back().Length += end - start;
        else
            parts.push_back({start, end - start});
        shown = end;
    }
    return parts;
}

TTimeSeriesPinyinIndex::TTimeSeriesPinyinIndex(const kovra::TKovraTree& ATree, bool AUseCache) {
    FEntries.reserve(ATree.Nodes.size());
    for (std::size_t i = 1; i < ATree.Nodes.size(); ++i) {
        const kovra::TKovraTreeNode* node = ATree.Nodes[i].get();
        TEntry e;
        e.Id = node->Id;
        e.Name = kovra::TKovraUtil::GetNodeName(ATree, node);
        // Lower case is what the searches turn the typed text into; both sides must agree, since
        // find compares bytes.
        e.Initials = platform::text::asciiLower(TextToPinYinInitials(platform::text::asciiUpper(e.Name), AUseCache));
        // One entry per node after the root, so entry i belongs to node i + 1.
        FEntries.push_back(std::move(e));
    }
}

bool TTimeSeriesPinyinIndex::Matches(std::size_t AIndex, std::string_view ATyped) const {
    if (AIndex >= FEntries.size())
        return false;
    return FEntries[AIndex].Initials.find(platform::text::asciiLower(ATyped)) != std::string::npos;
}

std::vector<std::size_t> TTimeSeriesPinyinIndex::FullSearch(std::string_view ATyped) const {
    std::vector<std::size_t> out;
    const std::string typed = platform::text::asciiLower(ATyped);
    if (typed.find_first_not_of(' ') == std::string::npos)
        return out;
    for (std::size_t i = 0; i < FEntries.size(); ++i)
        if (FEntries[i].Initials.find(typed) != std::string::npos)
            out.push_back(i);
    return out;
}

void TTimeSeriesPinyinIndex::Narrow(std::vector<std::size_t>& AList, std::string_view ATyped) const {
    const std::string typed = platform::text::asciiLower(ATyped);
    // Indices are used unchecked, so AList must come from this same index. Entries are only
    // removed: going from "zg" to "zgy" works, but a shortened text needs a new FullSearch.
    std::erase_if(AList, [&](std::size_t i) { return FEntries[i].Initials.find(typed) == std::string::npos; });
}

}  // namespace timeseries
