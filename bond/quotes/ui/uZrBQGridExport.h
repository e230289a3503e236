#pragma once

// A bond-quote grid to an Excel workbook: every band column under its band,
// one record per shown row. The name is checked before anything happens to
// a file of that name, and the workbook writer replaces an existing file
// only once the new one is complete. Main thread only.

class QWidget;

namespace bond::quotes::ui {

class TZrBQGrid;

// Asks for the file (the bond add-in's UI hooks) and writes the workbook;
// false when nothing was written.
bool ExportBQGridToExcel(TZrBQGrid* AGrid, QWidget* AOwner);

}  // namespace bond::quotes::ui
