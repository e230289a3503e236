// Fuzz target: the widget settings file (SerializeProp.xml). Whatever the
// bytes, reading never raises; what was read writes and reads back to the
// same file.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "QuoteFileWorkDir.h"
#include "widgets/frame/FrameGlobals.h"
#include "widgets/layout/GPSerialize.h"

namespace {

std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    widgets::FrameGlobals().MessageBox = [](const std::string&, const std::string&, int) { return 1; };
    const std::filesystem::path& dir = FuzzWorkDir("widgets_serialize");
    const std::filesystem::path in = dir / "in.xml", first = dir / "first.xml", second = dir / "second.xml";
    {
        std::ofstream out(in, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    widgets::TGPSerialize a;
    if (!a.LoadFromFile(in))
        return 0;
    a.UserFileName = first;
    if (!a.SaveConfig())
        return 0;
    widgets::TGPSerialize b;
    b.UserFileName = second;
    if (!b.LoadFromFile(first) || !b.SaveConfig() || readAll(first) != readAll(second))
        __builtin_trap();
    return 0;
}
