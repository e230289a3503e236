/*
 * Defines a global pointer to the name of a settings file.
 */
#include "mod/Real.h"

const char* kSettings = "settings.ini";
