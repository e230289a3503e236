#include "nimraclient/NimraClientImpl.h"
#include "nimraclient/include/NimraClient.h"
#include "platform/thread/ThreadAffinity.h"

// Out of a C function no exception may pass: a client that cannot be made
// is handed out as null.
TARSK_EXPORT void NimraClientSetAffinityReport(void (*report)(const char* what)) {
    platform::setAffinityReport(report);
}

TARSK_EXPORT void CreateBaseNimraClient(std::int32_t ACount, std::int32_t AUnused, IBaseNimraClient** AClient) {
    (void)AUnused;
    if (!AClient)
        return;
    *AClient = nullptr;
    try {
        auto* client = new nimra::TNimraClient(ACount);
        client->AddRef();
        *AClient = client;
    } catch (...) {
        // No exception crosses the export: a null client reports the failure.
    }
}
