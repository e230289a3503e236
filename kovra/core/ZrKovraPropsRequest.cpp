/*
 * Takes an answer from the worker to the main thread: HandleResponseStream unzips the bytes and
 * has the derived class decode each item, then queues ApplyProps through Synchronize. The decoded
 * items wait in the request between the two steps.
 */
#include "kovra/core/ZrKovraPropsRequest.h"

#include <exception>

#include "core/format/ZrFormat.h"
#include "kovra/core/ZrKovraByteReader.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraLog.h"

namespace kovra {

void TZrKovraPropsRequestThread::log(const std::string& AText) const {
    (Log != nullptr ? *Log : static_cast<core::log::TZrBaseLog&>(TZrKovraLog::CreateLog())).AddOneLog(AText);
}

bool TZrKovraPropsRequestThread::HandleResponseStream(std::string_view AStream) {
    if (AStream.empty()) {
        log("Return zero AStream Size");
        return false;
    }
    try {
        const std::string entry = UnZipStreamFirstEntry(AStream);
        TKovraLeReader reader(entry);
        const std::int32_t count = reader.I32();
        // Zero is accepted: nothing is decoded, but the apply step still runs.
        if (count < 0)
            throw EReadError("Stream read error: negative count");
        for (std::int32_t i = 0; i < count; ++i)
            DecodeProps(reader);
    } catch (const std::exception& e) {
        log(core::format::Format("HandleResponseStream failure, Exception : %s", {std::string(e.what())}));
        return false;
    }
    if (IsExitting || !Synchronize)
        return true;
    // The captured pointer keeps the request alive until the step has run; shared_from_this throws
    // unless a shared_ptr already owns the request.
    Synchronize([self = shared_from_this()] {
        // Tested again because the owner may set the flag while the step waits in the queue.
        if (self->IsExitting)
            return;
        try {
            self->ApplyProps();
        } catch (const std::exception& e) {
            self->log(core::format::Format("Update UI failure, Exception : %s", {std::string(e.what())}));
        }
    });
    return true;
}

}  // namespace kovra
