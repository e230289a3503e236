#include "export/writers/ExportFiles.h"

#include <system_error>

#include "core/contracts/ZrExceptions.h"
#include "platform/file/AtomicFile.h"

namespace exportwriters {

void WriteWholeFile(const std::filesystem::path& AFile, std::string_view ABytes) {
    try {
        platform::file::writeFileAtomic(AFile, {ABytes});
    } catch (const std::system_error& e) {
        // The message names the file and the reason.
        throw EWriteError(e.what());
    }
}

}  // namespace exportwriters
