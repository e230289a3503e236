#pragma once

#include <memory>
#include <string>
#include <vector>

#include "reportcentre/grid/URCReportGrid.h"
#include "testkit/PelmoWire.h"

namespace reportcentre::tests {

namespace pelmo = testkit::pelmo;

// The report of an encoded answer, through the real decoders.
std::unique_ptr<TPelmoReport> Decode(const std::string& AReport);

// Grid columns of one band, one per caption (the first a sequence column
// when ASeq); ColumnName = caption.
void AddBand(TZrReportGrid& AGrid, const std::vector<std::string>& ACaptions, bool ASeq = false,
             const std::string& ABandCaption = {});

// Texts 10 pixels a byte, so widths read as lengths.
inline int TenPerByte(const gfx::Font&, std::string_view AText) { return static_cast<int>(AText.size()) * 10; }

// The cells of a data row.
std::vector<std::string> RowTexts(const TZrReportGrid& AGrid, int ARow);

}  // namespace reportcentre::tests
