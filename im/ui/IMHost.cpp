#include "im/ui/IMHost.h"

#include "core/ui/QtLoop.h"
#include "im/common/IMGlobals.h"
#include "platform/msgwin/MsgTarget.h"

namespace im::ui {

void AttachIMMainTargetToQtLoop() { IMMainTarget().setHostExecutor(core::QtLoopHostPost, nullptr); }

}  // namespace im::ui
