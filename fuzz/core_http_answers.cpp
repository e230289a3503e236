// Fuzz target: the decoders of the web services' answers (gzip members,
// marked answers, name=value answers, scrambled zip files). Whatever the
// bytes, they report an error and never read or write out of bounds.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "core/functions/uZrFunctions.h"
#include "core/http/UHttpCommIntf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string out;
    core::DecompressZipStream(bytes, out);
    core::ExtractResponseText(bytes, out);
    core::FindAnswerMarker(bytes);
    try {
        core::ExtractZippedDESData(bytes, "FKOEXM34", out);
    } catch (const std::exception&) {}
    try {
        core::UnpackScrambledZip(bytes, out, std::string("\x5A\x72\x4B", 3));
    } catch (const std::exception&) {}
    std::string msg;
    core::TZrFunctions::ExtractDESData(bytes, "FKOEXM34", out, msg);
    return 0;
}
