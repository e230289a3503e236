// Feeds bytes as a received chat text: the filter, then the picture decoder
// over its output, then the encoder over the same bytes as an input's HTML.
#include <cstdint>
#include <string>
#include <string_view>

#include "im/common/uIMChatMsgEncrypt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string view = im::FilterChatHtml(text);
    im::TIMChatDecoder decoder(view);
    decoder.DecodeImage();
    decoder.RefreshTempImage("a");
    decoder.CheckAllImage();
    im::TIMChatEncoder encoder{std::string(text)};
    std::string reason;
    encoder.IsTextEmpty(reason);
    encoder.GetDisplayText();
    return 0;
}
