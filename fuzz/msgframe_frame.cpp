// Feeds bytes as a received messaging frame through every receive step of
// the message classes, and as published content and delimited/line text
// through the publish record and the string list. Aborts when a frame that
// verifies does not serialise back to the same bytes, or when delimited text
// does not read back to the same items.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "msgframe/MemoryStream.h"
#include "msgframe/tests/StandInCoders.h"
#include "msgframe/uAnsiStrings.h"
#include "msgframe/uBaseMessageProtocol.h"
#include "msgframe/uSubscribe.h"

using namespace msgframe;

namespace {

using msgframetest::markCompress;
using msgframetest::xorEncode;

bool receive(TBaseNimraMessage& m, std::string_view frame, bool& verified) {
    m.MessageBuffer().Assign(frame);
    verified = false;
    if (!m.DeserializeHeader())
        return false;
    verified = m.VerifyHeader();
    if (m.ExtHeaderTag() == kNimraExtHeaderTag) {
        if (!m.DeserializeNimraExtHeader())
            return false;
        verified = verified && m.VerifyNimraExtHeader();
    }
    return m.ReadBody();
}

void checkFrame(std::string_view bytes) {
    TBaseNimraMessage plain;
    bool verified = false;
    if (receive(plain, bytes, verified)) {
        // A verified plain frame with the extension header, no property bits
        // 6-7 and no coder ids serialises back to exactly its bytes.
        const bool plainIds = plain.CompressorId() == 0 && plain.EncoderId() == 0;
        const bool exact = verified && plainIds && plain.ExtHeaderTag() == kNimraExtHeaderTag &&
                           (static_cast<uint8_t>(bytes[2]) & 0xC0) == 0;
        TBaseNimraMessage copy;
        copy.Clone(plain);
        copy.SetEncodeInMB(plain.EncodeInMB());
        copy.SetCompressInMB(plain.CompressInMB());
        plain.Deserialize();
        if (exact) {
            if (!copy.Serialize())
                std::abort();
            if (copy.MessageBuffer().Bytes() != bytes.substr(0, plain.MessageLength()))
                std::abort();
        }
    }

    TBaseMessage base;
    base.MessageBuffer().Assign(bytes);
    if (base.DeserializeHeader()) {
        base.VerifyHeader();
        if (base.ReadBody())
            base.Deserialize();
    }

    TCommonResponseMessage response;
    if (receive(response, bytes, verified)) {
        response.SetEncoderKey(std::string(1, static_cast<char>(response.SerialNum())));
        response.SetCompressFunc(markCompress);
        response.SetEncodeFunc(xorEncode);
        response.ExtractRetCodeAndMsg();
        response.Deserialize();
        response.Serialize();
    }
}

void checkLists(std::string_view bytes) {
    TMemoryStream content(bytes);
    TPublish publish;
    publish.SetBuffer(&content);
    publish.Deserialize();
    for (int i = -1; i <= publish.Count(); ++i) {
        const TPublishIndicatorRecord r = publish.GetPublishIndicatorItem(i);
        if (r.IndicatorValueList)
            r.IndicatorValueList->DelimitedText();
    }

    TAnsiStringList list;
    list.SetDelimitedText(bytes);
    const std::string delimited = list.DelimitedText();
    TAnsiStringList again;
    again.SetDelimitedText(delimited);
    if (!again.Equals_(list))
        std::abort();

    list.SetTextStr(bytes);
    list.CommaText();
    list.SetSorted(true);
    list.IndexOfName("a");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    checkFrame(bytes);
    checkLists(bytes);
    return 0;
}
