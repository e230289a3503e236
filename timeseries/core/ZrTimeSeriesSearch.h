#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kovra {
class TKovraTree;
struct TKovraTreeNode;
}  // namespace kovra

// Finding indicators in the page's local copy of the catalogue: by the
// words of a text, and by the pinyin initials of their names. Names are
// matched in UTF-8, whose bytes never start a match inside a character.
// Qt-free.
namespace timeseries {

// The local catalogue from a file's bytes: a zipped tree file, else a plain
// one; null when neither form reads (or the file is missing).
std::unique_ptr<kovra::TKovraTree> LoadLocalCatalogue(const std::filesystem::path& AFile);
std::unique_ptr<kovra::TKovraTree> LoadLocalCatalogueFromBytes(std::string_view ABytes);

// The words of a search text: split at blanks, empty words dropped.
std::vector<std::string> SplitSearchWords(std::string_view AText);

struct TTimeSeriesSearchOptions {
    bool CaseSensitive = false;
    bool WholeWords = false;
    bool Folders = true;  // folder nodes are searched
    bool Series = true;   // indicator nodes are searched
};

// Every word occurs in the name.
bool NameHoldsAllWords(std::string_view AName, const std::vector<std::string>& AWords,
                       const TTimeSeriesSearchOptions& AOptions);

struct TTimeSeriesSearchHit {
    std::int64_t Id = 0;
    std::string Name;  // UTF-8
};

// Walks the catalogue's nodes after the root in storage order, while
// AContinue (when given) says so, handing each hit to AOnHit; the number of
// hits. No words, no hits.
int SearchCatalogue(const kovra::TKovraTree& ATree, const std::vector<std::string>& AWords,
                    const TTimeSeriesSearchOptions& AOptions, const std::function<bool()>& AContinue,
                    const std::function<void(TTimeSeriesSearchHit&&)>& AOnHit);

// The parts of a hit's name to show in bold: byte offset and length, left
// to right, never overlapping (a match inside a part already shown is
// dropped, one reaching past it keeps only its rest).
struct TTimeSeriesMatchPart {
    std::size_t Start = 0;
    std::size_t Length = 0;
    bool operator==(const TTimeSeriesMatchPart&) const = default;
};
std::vector<TTimeSeriesMatchPart> MatchParts(std::string_view AName, const std::vector<std::string>& AWords,
                                             bool ACaseSensitive, bool AWholeWords);

// The catalogue's names with their pinyin initials, taken once, for the
// pinyin window's keys.
class TTimeSeriesPinyinIndex {
public:
    struct TEntry {
        std::int64_t Id = 0;
        std::string Name;      // UTF-8
        std::string Initials;  // lower case
    };
    TTimeSeriesPinyinIndex() = default;
    // Every node after the root; with AUseCache the process-wide pinyin
    // cache is asked first.
    explicit TTimeSeriesPinyinIndex(const kovra::TKovraTree& ATree, bool AUseCache = true);

    const std::vector<TEntry>& Entries() const { return FEntries; }
    // Whether entry AIndex's initials hold the typed text (any case).
    bool Matches(std::size_t AIndex, std::string_view ATyped) const;
    // The entries whose initials hold the typed text, in catalogue order;
    // none for a text of blanks only.
    std::vector<std::size_t> FullSearch(std::string_view ATyped) const;
    // Keeps the entries of AList that still match (a longer text narrows).
    void Narrow(std::vector<std::size_t>& AList, std::string_view ATyped) const;

private:
    std::vector<TEntry> FEntries;
};

}  // namespace timeseries
