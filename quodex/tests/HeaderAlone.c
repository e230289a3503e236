/* The public header by itself, as a C host includes it. */
#include "quodex/include/Quodex.h"

int quodexHeaderAlone(void) { return (int)sizeof(ClockRecord); }
