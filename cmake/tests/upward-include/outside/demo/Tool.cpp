// Upward: the cache stand-in lies above the rest of outside.
#include <outside/cache/ZrCache.h>

#include "outside/tools/Tools.h"
