#pragma once

// BQGrid.xml, the user's column layouts of the bond-quote grids: a root
// Grids, one Grid per grid (n = the grid's name), its band elements (n
// Chinese caption, en English, f the band's field key) holding col elements
// (n, en, f the report field, v "1" when shown). Here the file is read into
// plain elements in document order; the forms lay their grids out from
// them. Any thread.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bond::quotes {

// One element under a Grid: its upper-cased name says what it is.
struct TBQLayoutElement {
    std::string Name;  // upper-cased: "BAND", "COL" or another
    std::string N, EN, F, V;
    std::vector<TBQLayoutElement> Children;
};

// The Grid element of that name (compared exactly) with its children;
// nullopt when the text has none. Raises EReadError when the text is no XML
// document.
std::optional<std::vector<TBQLayoutElement>> ReadBQGridLayout(std::string_view AXml, std::string_view AGridName);
// The same from a file; a missing file raises too.
std::optional<std::vector<TBQLayoutElement>> LoadBQGridLayout(const std::filesystem::path& AFile,
                                                              std::string_view AGridName);

}  // namespace bond::quotes
