#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kovra/calc/uZrKovraSeriesCalc.h"

// The work-file stream that work files (the attachment of a ".qet" graph
// file) and data templates carry: layout byte 7, an unsigned 16-bit count,
// then per series its 32-bit level (its depth in the work file, -1 for a
// series kept only for others that depend on it) and its record.
namespace kovra {

using TKovraOwnedSeriesList = std::vector<std::unique_ptr<TZrKovraWorkfileSeries>>;

// Writes the series in their order with their Level; more than 65535 series
// throw core's Exception (the count would not hold them).
std::string SaveKovraWorkFileStream(const TZrKovraSeriesList& ASeries);
// Reads a whole stream: layouts 1 to 6 as such, any other as 7; derived
// series find their reference by GUID. A damaged stream throws EReadError
// and returns nothing.
TKovraOwnedSeriesList LoadKovraWorkFileStream(std::string_view AStream);
// Derived series' RefSeries by RefGUID (the first series with that GUID;
// none when nothing matches).
void BindKovraSeriesReferences(const TZrKovraSeriesList& ASeries);

// Where a template downloaded from the server's address AAddress is kept:
// the address's last name (after its last '/' or '\') in the user's folder;
// none for an empty name, "." or "..", or one holding a control character
// or a drive colon.
std::optional<std::filesystem::path> KovraTemplateLocalFile(const std::filesystem::path& AUserFolder,
                                                            std::string_view AAddress);

}  // namespace kovra
