// Tests may include anything: not reported.
#include "core/demo/Core.h"
#include "shell/Shell.h"
