#pragma once

// The texts the convertible-bond frames move between their edits and
// commands (for their .cpp files only).

#include <QLineEdit>
#include <QString>
#include <string>

#include "bond/base/ui/uZrB1Grid.h"

namespace bond::analytics::ui {

inline QString q(const char* AText) { return QString::fromUtf8(AText); }
inline std::string textOf(const QLineEdit* AEdit) { return AEdit->text().toStdString(); }

// The first row shown (also while a decode is still under way, before the
// grid laid its rows out again); null when none.
inline base::ui::TZrF9DataGridNode* FirstShownRow(base::ui::TZrB1Grid& AGrid) {
    for (int i = 0; i < AGrid.Nodes().Count(); ++i)
        if (AGrid.Nodes().GetNode(i)->Visible())
            return AGrid.Nodes().GetNode(i);
    return nullptr;
}

}  // namespace bond::analytics::ui
