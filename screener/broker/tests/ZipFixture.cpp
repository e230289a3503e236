/*
 * Builds real archives for tests by letting minizip write a file in a temporary directory and
 * returning that file's bytes. A failure to open or write throws, so a test does not go on with a
 * partial archive.
 */
#include "screener/broker/tests/ZipFixture.h"

#include <minizip/zip.h>

#include <stdexcept>

#include "testkit/TempDir.h"

namespace screener::broker::tests {

std::string makeZip(const std::vector<std::pair<std::string, std::string>>& entries) {
    testkit::TempDir dir("zipfixture");
    const std::string path = (dir / "a.zip").string();
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip)
        throw std::runtime_error("zipOpen failed");
    for (const auto& [name, bytes] : entries) {
        // Zeroed, so the entry's time stamp does not depend on the clock.
        zip_fileinfo info{};
        if (zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                Z_DEFAULT_COMPRESSION) != ZIP_OK ||
            zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size())) != ZIP_OK ||
            zipCloseFileInZip(zip) != ZIP_OK)
            throw std::runtime_error("zip write failed");
    }
    // Closing writes the archive's central directory, so it must come before the file is read
    // back.
    zipClose(zip, nullptr);
    return dir.read("a.zip");
}

}  // namespace screener::broker::tests
