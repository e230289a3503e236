#pragma once

// The IM core's deliveries (replies, pushes, notices) run on the
// application's main thread: its main target is drained by the Qt loop.
namespace im::ui {

// Main thread, once the application object exists.
void AttachIMMainTargetToQtLoop();

}  // namespace im::ui
