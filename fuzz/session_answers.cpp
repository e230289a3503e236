// Fuzz target: the login service's answer, the user-sector rows (the
// service's answer and the local file) and the code file. Whatever the bytes, they give a
// failure or an EReadError and never read or write out of bounds.

#include <cstddef>
#include <cstdint>
#include <string>

#include "session/WebFormat.h"
#include "session/ZrLoginClient.h"
#include "session/ZrSector.h"
#include "session/ZrSecurities.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    session::ReadLoginAnswer(bytes);
    session::ReadLoginAnswer(session::MakeMarkedAnswer(bytes));
    try {
        session::TZrUserSectorStore store("u", {}, "", "");
        store.Deserialize(bytes);
        store.Serialize(true);
    } catch (const EReadError&) {}
    for (const std::string& answer : {bytes, session::MakeMarkedAnswer(bytes)}) {
        try {
            session::ParseCodeFile(answer);
        } catch (const EReadError&) {}
    }
    return 0;
}
