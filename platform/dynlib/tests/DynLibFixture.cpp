// A tiny library that the DynLib tests load at run time.
#include "platform/Export.h"

TARSK_EXPORT int PlatformFixtureAdd(int a, int b) { return a + b; }
