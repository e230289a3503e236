// Upward through a relative path.
#include "../../core/demo/Core.h"

int relativeDemo() { return coreDemo(); }
