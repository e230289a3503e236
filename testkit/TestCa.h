#pragma once

#include "testkit/TempDir.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testkit {

// A throwaway certificate authority made at test time (OpenSSL libcrypto,
// P-256 keys, SHA-256 signatures), with one server certificate it signed.
// The PEM files live in a TempDir that goes with the object, or in a folder
// given to it. A client's
// CA-file setting points at caFile(); a loopback HTTPS server loads
// serverCertFile() and serverKeyFile(). A second TestCa is an unrelated
// authority, for "wrong CA" tests.
class TestCa {
public:
    // The server certificate is valid for these names (subjectAltName):
    // entries that parse as IPv4 addresses become IP entries, others DNS.
    explicit TestCa(const std::vector<std::string>& serverNames = {"127.0.0.1", "localhost"});
    // The same, its files written into `folder` (created when missing) and
    // left there: for a program that may write only into a folder of its own.
    TestCa(const std::vector<std::string>& serverNames, const std::filesystem::path& folder);
    TestCa(const TestCa&) = delete;
    TestCa& operator=(const TestCa&) = delete;

    const std::filesystem::path& caFile() const { return caFile_; }
    const std::filesystem::path& serverCertFile() const { return certFile_; }
    const std::filesystem::path& serverKeyFile() const { return keyFile_; }
    const std::filesystem::path& folder() const { return folder_; }
    // The CA certificate as PEM text.
    std::string caPem() const;

private:
    void make(const std::vector<std::string>& serverNames);

    std::optional<TempDir> dir_;
    std::filesystem::path folder_;
    std::filesystem::path caFile_;
    std::filesystem::path certFile_;
    std::filesystem::path keyFile_;
};

}  // namespace testkit
