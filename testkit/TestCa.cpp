/*
 * Builds a small certificate chain in memory with OpenSSL and writes it out as PEM files. Both
 * constructors settle the folder first and then run make(), which creates a self-signed CA and a
 * server certificate signed with the CA's key. Each certificate goes through the same order:
 * makeCert fills the common fields, addExtension adds what differs, and sign comes last. A failed
 * check throws std::runtime_error, and the unique_ptr owners release the OpenSSL objects on the
 * way out. The CA's private key is never written, so no further certificates can be issued once
 * make() returns.
 */
#include "testkit/TestCa.h"

#include <arpa/inet.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace testkit {
namespace {

// Turns an OpenSSL free function into a stateless unique_ptr deleter, so the owner stays the size
// of a plain pointer.
template <auto Free>
struct Deleter {
    template <typename T>
    void operator()(T* p) const {
        Free(p);
    }
};
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY_free>>;
using Cert = std::unique_ptr<X509, Deleter<X509_free>>;

void check(bool ok, const char* what) {
    if (!ok)
        throw std::runtime_error(std::string("TestCa: ") + what + " failed");
}

Key makeKey() {
    Key key(EVP_EC_gen("P-256"));
    check(key != nullptr, "key generation");
    return key;
}

void addExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX ctx;
    // The context tells OpenSSL where "hash" and "keyid" values come from: the subject's public
    // key and the issuer's key identifier.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_nconf_nid(nullptr, &ctx, nid, value.c_str());
    check(ext != nullptr, "certificate extension");
    int ok = X509_add_ext(cert, ext, -1);
    // X509_add_ext stores a copy, so ext is freed here in either case, before check can throw.
    X509_EXTENSION_free(ext);
    check(ok == 1, "adding an extension");
}

// A certificate for `key` named `cn`, issued by `issuer` (self-issued when null).
Cert makeCert(EVP_PKEY* key, const std::string& cn, X509* issuer) {
    Cert cert(X509_new());
    check(cert != nullptr, "X509_new");
    // The field counts from zero: 2 means X.509 v3, the version that allows extensions.
    check(X509_set_version(cert.get(), 2) == 1, "set version");

    std::unique_ptr<BIGNUM, Deleter<BN_free>> serial(BN_new());
    // At most 63 random bits keep the serial positive and within eight bytes.
    check(serial && BN_rand(serial.get(), 63, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) == 1, "serial number");
    check(BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(cert.get())) != nullptr, "serial number");

    // Valid from an hour ago, so small clock differences do not matter.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7L * 24 * 3600);
    check(X509_set_pubkey(cert.get(), key) == 1, "set public key");

    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Tarsk test"), -1, -1,
                               0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn.c_str()), -1, -1, 0);
    // Without an issuer the certificate names itself, so its subject must be filled in before this
    // point.
    X509* signer = issuer ? issuer : cert.get();
    check(X509_set_issuer_name(cert.get(), X509_get_subject_name(signer)) == 1, "set issuer");
    // The hash needs the public key set above. It also has to precede the authority identifier,
    // which for a self-issued certificate is copied from this very extension.
    addExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
    addExtension(cert.get(), signer, NID_authority_key_identifier, "keyid:always");
    return cert;
}

// The signature covers the whole certificate body, so sign only after the last extension is added.
// X509_sign returns the signature's length, hence the test for more than zero.
void sign(X509* cert, EVP_PKEY* key) { check(X509_sign(cert, key, EVP_sha256()) > 0, "signing"); }

// Either cert or key may be null and is then left out. The key is written unencrypted, so loading
// it needs no passphrase.
void writePem(const std::filesystem::path& path, X509* cert, EVP_PKEY* key) {
    std::unique_ptr<BIO, Deleter<BIO_free_all>> bio(BIO_new_file(path.c_str(), "w"));
    check(bio != nullptr, "opening a PEM file");
    if (cert)
        check(PEM_write_bio_X509(bio.get(), cert) == 1, "writing a certificate");
    if (key)
        check(PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1, "writing a key");
}

std::string altNames(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) {
        in_addr a{};
        if (!out.empty())
            out += ',';
        out += (inet_pton(AF_INET, n.c_str(), &a) == 1 ? "IP:" : "DNS:") + n;
    }
    return out;
}

}  // namespace

TestCa::TestCa(const std::vector<std::string>& serverNames) : dir_(std::in_place, "tarsk-ca") {
    folder_ = dir_->path();
    make(serverNames);
}

// dir_ stays empty here, so nothing deletes the folder when the object goes.
TestCa::TestCa(const std::vector<std::string>& serverNames, const std::filesystem::path& folder) : folder_(folder) {
    std::filesystem::create_directories(folder_);
    make(serverNames);
}

void TestCa::make(const std::vector<std::string>& serverNames) {
    // Checked first because front() below needs at least one name.
    check(!serverNames.empty(), "a server certificate without names");
    Key caKey = makeKey();
    Cert ca = makeCert(caKey.get(), "Tarsk throwaway test CA", nullptr);
    addExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE");
    addExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    sign(ca.get(), caKey.get());

    Key serverKey = makeKey();
    Cert server = makeCert(serverKey.get(), serverNames.front(), ca.get());
    addExtension(server.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE");
    addExtension(server.get(), ca.get(), NID_key_usage, "critical,digitalSignature,keyEncipherment");
    addExtension(server.get(), ca.get(), NID_ext_key_usage, "serverAuth");
    addExtension(server.get(), ca.get(), NID_subject_alt_name, altNames(serverNames));
    sign(server.get(), caKey.get());

    caFile_ = folder_ / "ca.pem";
    certFile_ = folder_ / "server-cert.pem";
    keyFile_ = folder_ / "server-key.pem";
    writePem(caFile_, ca.get(), nullptr);
    writePem(certFile_, server.get(), nullptr);
    writePem(keyFile_, nullptr, serverKey.get());
}

std::string TestCa::caPem() const {
    std::ifstream in(caFile_, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace testkit
