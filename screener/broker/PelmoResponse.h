#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "screener/broker/PelmoReport.h"

// The one decoder of the data broker's answers: a 10-byte header, then a
// text, raw bytes or a report (zipped or not). Qt-free.
namespace screener::broker {

inline constexpr const char* kInvalidResponseFormat = "Invalid response format!";
// The most bytes the first entry of a zipped report may inflate to.
inline constexpr std::size_t kDefaultMaxReportBytes = 256u * 1024u * 1024u;

#pragma pack(push, 1)
struct TPelmoResponseHeader {
    std::uint16_t Version = 0;
    std::uint8_t Format = 0;
    std::uint8_t IsCompressed = 0;
    std::uint8_t IsSuccess = 0;
    std::uint8_t IsPlain = 0;
    std::int32_t Size = 0;
};
#pragma pack(pop)
static_assert(sizeof(TPelmoResponseHeader) == 10);

// The format of a raw-bytes body.
inline constexpr std::uint8_t kPelmoFormatBytes = 3;

class TPelmoResponse {
public:
    TPelmoResponse() = default;
    TPelmoResponse(const TPelmoResponse&) = delete;
    TPelmoResponse& operator=(const TPelmoResponse&) = delete;

    // Decodes one whole answer. Throws Exception "Invalid response format!"
    // or "Invalid string format!", or the report reader's exceptions; the
    // header read so far stays in ResponseHeader.
    void Deserialize(std::string_view AStream);

    bool IsSuccess = false;   // the caller's own flag; decoding never sets it
    std::string Information;  // UTF-8
    std::unique_ptr<TPelmoReport> Report;
    const std::string& ByteStream() const { return FMS; }
    TPelmoResponseHeader ResponseHeader;
    // The most bytes a zipped report may inflate to.
    std::size_t MaxReportBytes = kDefaultMaxReportBytes;

private:
    void LoadReport(std::string_view AStream, std::size_t APos);
    std::string FMS;
};

// Writes the first entry of the zip archive in ASource into ADest; a damaged
// archive, or an entry of more than AMaxBytes, throws EReadError.
void UnZipFirstEntryToStream(std::string_view ASource, std::string& ADest,
                             std::size_t AMaxBytes = kDefaultMaxReportBytes);

}  // namespace screener::broker
