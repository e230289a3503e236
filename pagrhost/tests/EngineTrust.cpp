/*
 * Builds a certificate database below the given home folder, imports one PEM authority into it as
 * a trusted issuer, and then points HOME at that folder. The import runs in a forked child, whose
 * exit code tells the parent which step failed, with 0 for success. HOME changes only after the
 * child has succeeded, so a failure leaves the environment as it was.
 */
#include "pagrhost/tests/EngineTrust.h"

#include <cert.h>
#include <certdb.h>
#include <nss.h>
#include <pk11pub.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace pagrhost::testing {

namespace {

// Runs in a child process, so that this process's own use of the library
// (the engine's) starts fresh.
int importAuthority(const std::string& db, const std::string& pem) {
    if (NSS_Initialize(("sql:" + db).c_str(), "", "", "secmod.db", NSS_INIT_NOROOTINIT) != SECSuccess)
        return 2;
    PK11SlotInfo* slot = PK11_GetInternalKeySlot();
    if (!slot)
        return 3;
    if (PK11_NeedUserInit(slot))
        PK11_InitPin(slot, "", "");
    std::string text = pem;
    CERTCertificate* cert = CERT_DecodeCertFromPackage(text.data(), static_cast<int>(text.size()));
    if (!cert)
        return 4;
    int rc = 0;
    // The trust string has three comma-separated fields, for TLS, email and code signing. Only the
    // first is filled, so the authority is trusted as an issuer of server certificates and for
    // nothing else.
    CERTCertTrust trust{};
    if (PK11_ImportCert(slot, cert, CK_INVALID_HANDLE, "tarsk-test-ca", PR_FALSE) != SECSuccess)
        rc = 5;
    else if (CERT_DecodeTrustString(&trust, "C,,") != SECSuccess ||
             CERT_ChangeCertTrust(CERT_GetDefaultCertDB(), cert, &trust) != SECSuccess)
        rc = 6;
    CERT_DestroyCertificate(cert);
    PK11_FreeSlot(slot);
    NSS_Shutdown();
    return rc;
}

}  // namespace

bool TrustAuthorityForEngine(const std::filesystem::path& home, const std::filesystem::path& caPemFile,
                             std::string& why) {
    std::ifstream in(caPemFile);
    std::stringstream pem;
    pem << in.rdbuf();
    if (pem.str().empty()) {
        why = "no authority in " + caPemFile.string();
        return false;
    }
    const std::filesystem::path db = home / ".pki" / "nssdb";
    std::error_code ec;
    std::filesystem::create_directories(db, ec);
    if (ec) {
        why = "cannot make " + db.string();
        return false;
    }
    const pid_t child = fork();
    if (child < 0) {
        why = "cannot start the store's child";
        return false;
    }
    // _exit ends the child without running the exit handlers or flushing the stdio buffers it
    // inherited from the parent.
    if (child == 0)
        _exit(importAuthority(db.string(), pem.str()));
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        why = "the store did not take the authority (" + std::to_string(WEXITSTATUS(status)) + ")";
        return false;
    }
    setenv("HOME", home.c_str(), 1);
    return true;
}

}  // namespace pagrhost::testing
