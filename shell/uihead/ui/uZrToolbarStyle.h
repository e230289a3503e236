#pragma once

// The common look of the modules' tool bars: a light vertical gradient
// behind flat buttons. GUI thread only.

class QToolBar;

void SetToolbarStyle(QToolBar* AToolbar);
