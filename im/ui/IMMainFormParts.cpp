#include "im/ui/IMMainFormParts.h"

namespace im::ui {

TIMMainFormPartsFactory DefaultMainFormPartsFactory() { return nullptr; }

}  // namespace im::ui
