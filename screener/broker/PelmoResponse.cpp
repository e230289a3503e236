#include "screener/broker/PelmoResponse.h"

#include <cstring>

#include "core/http/UHttpCommIntf.h"
#include "platform/text/Text.h"

namespace screener::broker {

void UnZipFirstEntryToStream(std::string_view source, std::string& dest, std::size_t maxBytes) {
    core::UnzipFirstEntry(source, dest, maxBytes);
}

void TPelmoResponse::LoadReport(std::string_view stream, std::size_t pos) {
    if (!Report)
        Report = std::make_unique<TPelmoReport>();
    Report->LoadFromStream(stream, pos);
}

void TPelmoResponse::Deserialize(std::string_view stream) {
    constexpr std::size_t kHead = sizeof(TPelmoResponseHeader);
    if (stream.size() < kHead)
        throw Exception(kInvalidResponseFormat);
    std::memcpy(&ResponseHeader, stream.data(), kHead);
    const TPelmoResponseHeader& h = ResponseHeader;
    if (h.Version == 0 || h.Version > 2)
        throw Exception(kInvalidResponseFormat);
    const std::string_view rest = stream.substr(kHead);
    if (h.IsSuccess == 0 || h.IsPlain != 0) {
        // A count or text cut off by the end of the answer is refused rather
        // than read past it.
        std::int32_t n = 0;
        if (rest.size() < sizeof n)
            throw Exception(kInvalidResponseFormat);
        std::memcpy(&n, rest.data(), sizeof n);
        if (n < 0 || n > kPelmoMaxTextBytes)
            throw Exception(kInvalidStringFormat);
        if (static_cast<std::size_t>(n) > rest.size() - sizeof n)
            throw Exception(kInvalidResponseFormat);
        Information = platform::text::cp936ToUtf8(rest.substr(sizeof n, static_cast<std::size_t>(n)));
        return;
    }
    if (static_cast<std::int64_t>(stream.size()) !=
        static_cast<std::int64_t>(h.Size) + static_cast<std::int64_t>(kHead))
        throw Exception(kInvalidResponseFormat);
    if (h.Format == kPelmoFormatBytes) {
        FMS.assign(rest);
        return;
    }
    if (h.IsCompressed != 0) {
        // An empty body stands for the whole answer, which is no archive.
        const std::string_view zipped = rest.empty() ? stream : rest;
        std::string unzipped;
        try {
            UnZipFirstEntryToStream(zipped, unzipped, MaxReportBytes);
        } catch (const std::exception&) {
            throw Exception(kInvalidResponseFormat);
        }
        LoadReport(unzipped, 0);
        return;
    }
    LoadReport(stream, kHead);
}

}  // namespace screener::broker
