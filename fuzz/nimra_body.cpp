// Feeds bytes as the bodies the messaging client parses after deciphering:
// the key-agreement and login answers and the publish record read through
// the client's publisher. Nothing may read past the input.
#include <cstdint>
#include <string>

#include "msgframe/MemoryStream.h"
#include "nimraclient/NimraProtocol.h"
#include "nimraclient/NimraSubscriber.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    msgframe::TMemoryStream a(bytes);
    nimra::TKeyAgreementAnswer ka;
    ka.Parse(a);
    msgframe::TMemoryStream b(bytes);
    nimra::TLoginAnswer login;
    login.Parse(b);
    msgframe::TMemoryStream c(bytes);
    auto* publisher = new nimra::TNimraPublisher();
    publisher->AddRef();
    publisher->LoadFromStream(c);
    for (int32_t i = -1; i <= publisher->GetCount(); ++i) {
        publisher->GetIndicatorId(i);
        const auto values = publisher->GetIndicatorValueList(i);
        for (int32_t j = -1; j <= static_cast<int32_t>(values.size()); ++j)
            publisher->GetIndicatorValue(i, j);
    }
    publisher->Free();
    return 0;
}
