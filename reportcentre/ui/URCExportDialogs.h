#pragma once

#include <memory>

class IZrContext;
class QWidget;

namespace reportcentre {
class IURCExportDialogs;
}

namespace reportcentre::ui {

// The exports' questions (the export right, the file name, warnings) as
// dialogs over AParent. Main thread only.
std::unique_ptr<IURCExportDialogs> MakeQtExportDialogs(QWidget* AParent, IZrContext* AContext);

}  // namespace reportcentre::ui
