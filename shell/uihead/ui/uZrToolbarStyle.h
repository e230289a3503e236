#pragma once

// The common look of the modules' tool bars: a light vertical gradient
// behind flat buttons.

class QToolBar;

void SetToolbarStyle(QToolBar* AToolbar);
