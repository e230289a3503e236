#pragma once

#include <cstdint>

#include "core/nimra/uIBaseNimraClient.h"
#include "platform/Export.h"

// The one export of libNimraClient.so; the interfaces it hands out are
// declared with the core library, which every host shares.

// Creates a new, unconnected client with one reference for the caller.
// ACount: processing threads, 1..256 (anything else: 8). AUnused is ignored.
// Where this library's thread checks report: the host's report, handed
// over at load (platform/thread/AffinityHandOver.h).
TARSK_EXPORT void NimraClientSetAffinityReport(void (*report)(const char* what));
TARSK_EXPORT void CreateBaseNimraClient(std::int32_t ACount, std::int32_t AUnused, IBaseNimraClient** AClient);
