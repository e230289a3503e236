#pragma once

#include "platform/Export.h"

// The exports of libMirel.so, the instant-messaging add-in (marked
// TARSK_EXPORT, extern "C", result codes across the boundary). The add-in's
// entry points (GetAddIn, AddinFinalization and the Mirel functions the
// host calls) are declared here as they are built; the library holds the
// IM core (im_core) and its windows (im_ui), one copy of each.
