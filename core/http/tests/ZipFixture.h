#pragma once

#include <minizip/zip.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "testkit/TempDir.h"

// Builds a one-entry zip archive with the system's zip library, as the tool
// that writes the installation's zipped files does.
namespace httptest {

inline std::string zipOneEntry(const std::string& name, const std::string& content) {
    testkit::TempDir dir("zipfixture");
    const std::string path = (dir / "a.zip").string();
    zipFile z = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    if (!z)
        throw std::runtime_error("zipOpen");
    zip_fileinfo info{};
    zipOpenNewFileInZip(z, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION);
    zipWriteInFileInZip(z, content.data(), static_cast<unsigned>(content.size()));
    zipCloseFileInZip(z);
    zipClose(z, nullptr);
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::string scramble(std::string bytes, const std::string& key) {
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(bytes[i] ^ key[i % key.size()]);
    return bytes;
}

}  // namespace httptest
