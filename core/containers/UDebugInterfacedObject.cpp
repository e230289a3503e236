/*
 * Traces an error when an object dies with a nonzero count.
 */
#include "core/containers/UDebugInterfacedObject.h"

#include "core/base/ZrTrace.h"

TDebugInterfacedObject::~TDebugInterfacedObject() {
    if (FRefCount.load() != 0)
        core::ZrTrace("Interface Error");
}
