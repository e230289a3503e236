#pragma once

// The common look of the modules' tool bars: a light vertical gradient
// behind flat buttons. Main thread only.

class QToolBar;

void SetToolbarStyle(QToolBar* AToolbar);
