#include "quotes/filedata/tests/FileServerKit.h"

#include <minizip/zip.h>

#include <stdexcept>

namespace quotes::filedata::test {

std::string zipOne(const std::string& name, const std::string& bytes) {
    testkit::TempDir tmp("filedatazip");
    const std::string path = (tmp / "a.zip").string();
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    zip_fileinfo info{};
    if (!zip ||
        zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6) != ZIP_OK ||
        zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size())) != ZIP_OK ||
        zipCloseFileInZip(zip) != ZIP_OK || zipClose(zip, nullptr) != ZIP_OK)
        throw std::runtime_error("zip write failed");
    return tmp.read("a.zip");
}

}  // namespace quotes::filedata::test
