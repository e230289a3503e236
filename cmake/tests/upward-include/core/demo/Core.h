#pragma once

// Downward and same-layer includes: not reported.
#include <string>

#include "msgframe/Frame.h"
#include "platform/demo/Demo.h"

int coreDemo();
