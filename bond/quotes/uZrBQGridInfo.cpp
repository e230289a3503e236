/*
 * Fetches the grid layouts from the server and turns the binary answer into an XML file on disk.
 * DownLoad posts the command, unzips the reply and passes it to DecodeResponseStream, which lets
 * ReadBQGridInfoAnswer judge the bytes and writes the file for a Layouts result alone. Damage is
 * reported by exceptions that DownLoad turns into a log line and false, whereas a refusal or an
 * empty answer is an ordinary result.
 */
#include "bond/quotes/uZrBQGridInfo.h"

#include <cstring>
#include <exception>
#include <sstream>

#include "bond/quotes/uZrBQGlobal.h"
#include "core/contracts/ZrExceptions.h"
#include "core/xml/XmlHelpers.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"

namespace bond::quotes {

namespace {

// Byte 0 is the success flag and bytes 2 to 5 hold the echoed handle. The fragment's length
// follows the header at byte 8, and its text starts at byte 12.
constexpr std::size_t kHeaderSize = 8;

// Copies the bytes because a field may sit at an unaligned offset such as 2. The value is taken in
// the machine's own byte order, and the caller must have checked that four bytes exist at APos.
std::int32_t readInt32(std::string_view AStream, std::size_t APos) {
    std::int32_t v;
    std::memcpy(&v, AStream.data() + APos, sizeof v);
    return v;
}

}  // namespace

TZrBQGridInfo::TZrBQGridInfo(base::TZrB1Transport ATransport, std::string AURL, std::filesystem::path AGridXMLFile,
                             std::shared_ptr<base::TZrB1Log> ALog)
    : FClient(std::move(ATransport)),
      FURL(std::move(AURL)),
      FGridXMLFile(std::move(AGridXMLFile)),
      FLog(std::move(ALog)) {
    // The callback captures its own shared pointer to the log and not this object, so it stays
    // valid however long the client keeps it.
    FClient.OnSendMessage = [log = FLog](const std::string& AMessage) { SendBQDebugMessage(log, AMessage); };
}

bool TZrBQGridInfo::DownLoad() {
    try {
        FClient.Post(FURL, kBQModule.DataModuleName, kBQGridInfoCommand, 0, 0, base::kB1DataSourceGrid);
        std::string stream, error;
        if (!base::UnzipB1Answer(FClient.ResponseStream(), stream, error, FClient.Limits))
            throw EReadError(error);
        DecodeResponseStream(stream);
        return true;
    } catch (const std::exception& e) {
        if (FLog)
            FLog->AddOneLog(std::string("DownLoad Best Quote Grid Columns Config Error : ") + e.what());
        return false;
    }
}

TBQGridInfoAnswer ReadBQGridInfoAnswer(std::string_view AStream, std::string& AXml) {
    if (AStream.size() < kHeaderSize)
        throw EReadError("the answer is shorter than its header");
    // The flag and the echo are tested before the length is required, so a bare 8-byte header is
    // enough to report a failure or a foreign echo.
    if (AStream[0] == 0)
        return TBQGridInfoAnswer::Failed;
    if (readInt32(AStream, 2) != 0)
        return TBQGridInfoAnswer::OtherEcho;
    if (AStream.size() < kHeaderSize + 4)
        throw EReadError("the answer has no length");
    const std::int32_t n = readInt32(AStream, kHeaderSize);
    if (n == 0)
        return TBQGridInfoAnswer::Empty;
    // The sign is tested first, as a negative length would become a huge size_t. The subtraction
    // can't wrap, because at least 12 bytes are known to be there: a 20-byte answer leaves room
    // for a length of up to 8.
    if (n < 0 || static_cast<std::size_t>(n) > AStream.size() - kHeaderSize - 4)
        throw EReadError("the layouts run past the answer");
    // The fragment comes in code page 936; the document is written as UTF-8.
    const std::string fragment = platform::text::cp936ToUtf8(AStream.substr(kHeaderSize + 4, std::size_t(n)));
    pugi::xml_document doc;
    std::string error;
    // A fragment may hold several Grid elements side by side, and XML allows a single root, so
    // they are wrapped in Grids. That is also the root ReadBQGridLayout looks for.
    if (!core::loadXmlText(doc, "<?xml version=\"1.0\" encoding=\"utf-8\"?><Grids>" + fragment + "</Grids>", &error))
        throw EReadError(error);
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    AXml = out.str();
    return TBQGridInfoAnswer::Layouts;
}

void TZrBQGridInfo::DecodeResponseStream(std::string_view AStream) {
    std::string xml;
    switch (ReadBQGridInfoAnswer(AStream, xml)) {
        case TBQGridInfoAnswer::Failed:
            SendBQDebugMessage(FLog, "uZrBQGridInfo.DecodeResponseStream error!PHeader^.Successed = 0!");
            return;
        case TBQGridInfoAnswer::OtherEcho:
            SendBQDebugMessage(FLog, "uZrBQGridInfo.DecodeResponseStream error!Handle <> 0!");
            return;
        case TBQGridInfoAnswer::Empty:
            return;
        case TBQGridInfoAnswer::Layouts:
            // Reached after the document has been parsed and written out again, so a malformed
            // fragment raises earlier and the old file is not touched.
            platform::file::writeFileAtomic(FGridXMLFile, {xml});
            return;
    }
}

}  // namespace bond::quotes
