#pragma once

// A platform header: anything may include it.
int platformDemo();
