#pragma once

// A calculator grid (the result comparison's) to an Excel workbook: every
// band's columns, one record per visible row, a value the user has no
// rights to left empty, the serial-number column counting rows. The file
// name is checked and an existing file's replacement asked for before
// anything is written; the workbook is then opened with the desktop's
// application for it. Main thread.

#include "export/writers/ExportDataSet.h"

class QWidget;

namespace bond::calc::ui {

class TZrBCGrid;

// The records of the grid: field "caption_band_column" per band column,
// each value its own column's cell (display text; row number for the
// serial number; nothing without rights). A cell that fails is logged and
// left empty.
exportwriters::TExportDataSet CreateDataSetByGrid(TZrBCGrid& AGrid);

// Nothing for no grid, no bands or no visible rows; false when nothing was
// written (the user stopped, the name was refused, the writer failed: told
// in a box).
bool ExportBCGridToExcel(TZrBCGrid* AGrid, QWidget* AOwner);

}  // namespace bond::calc::ui
