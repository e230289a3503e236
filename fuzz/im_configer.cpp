// Feeds bytes as the skin document configer.xml and asks it for pictures
// and cursors.
#include <cstdint>
#include <string_view>

#include "im/common/uIMConfiger.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const im::TConfigerData skin(std::string_view(reinterpret_cast<const char*>(data), size));
    for (pugi::xml_node window : skin.FirstNode().children())
        for (pugi::xml_node picture : window.children())
            skin.GetConfigImage(window.name(), picture.name());
    skin.GetCursorFile("crScreenCut");
    return 0;
}
