#include "im/include/Mirel.h"
