// Upward: platform includes a core header.
#include "platform/demo/Demo.h"

#include "core/demo/Core.h"

int platformDemo() { return coreDemo(); }
