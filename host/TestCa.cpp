/*
 * Makes throwaway certificates with OpenSSL for TLS tests and writes them out as PEM files.
 * createTestCa generates a P-256 key before each CA and before the server certificate, and the CA
 * has to exist before the two certificates it issues, since they take its name, key identifier and
 * signature. Writing starts once every certificate is built, so an OpenSSL failure while building
 * leaves no new PEM file behind. Failures caught by check end the run with std::runtime_error.
 */
#include "TestCa.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <stdexcept>

namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Cert = std::unique_ptr<X509, decltype(&X509_free)>;

void check(bool ok, const char* what) {
    if (!ok)
        throw std::runtime_error(std::string("test CA: ") + what);
}

Key makeKey() {
    Key key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    check(key != nullptr, "key generation");
    return key;
}

// The context ties the value to real certificates: "hash" is computed from the subject's public
// key, and "keyid:always" copies the issuer's key identifier. So the key must be set first, and
// the issuer must already carry its identifier. X509_add_ext stores a copy, hence the free.
void addExt(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    check(ext != nullptr, "extension");
    check(X509_add_ext(cert, ext, -1) == 1, "add extension");
    X509_EXTENSION_free(ext);
}

// issuer null: self-signed CA.
Cert makeCert(EVP_PKEY* key, const char* cn, X509* issuer, EVP_PKEY* issuerKey, const char* san,
              long serial) {
    Cert cert(X509_new(), &X509_free);
    check(cert != nullptr, "certificate");
    X509* c = cert.get();
    // The field counts from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(c, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c), serial);
    X509_gmtime_adj(X509_getm_notBefore(c), -3600);
    X509_gmtime_adj(X509_getm_notAfter(c), 7L * 24 * 3600);
    X509_set_pubkey(c, key);
    X509_NAME* name = X509_get_subject_name(c);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn), -1, -1,
                               0);
    // A CA signs itself, so its issuer name is read back from its own subject, which must be
    // filled in by now.
    X509* signer = issuer ? issuer : c;
    X509_set_issuer_name(c, X509_get_subject_name(signer));
    addExt(c, signer, NID_subject_key_identifier, "hash");
    if (!issuer) {
        addExt(c, signer, NID_basic_constraints, "critical,CA:TRUE");
        addExt(c, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        addExt(c, signer, NID_authority_key_identifier, "keyid:always");
        addExt(c, signer, NID_basic_constraints, "critical,CA:FALSE");
        addExt(c, signer, NID_key_usage, "critical,digitalSignature");
        addExt(c, signer, NID_ext_key_usage, "serverAuth");
        addExt(c, signer, NID_subject_alt_name, san);
    }
    // Signing comes last because the signature covers all fields and extensions set above.
    check(X509_sign(c, issuer ? issuerKey : key, EVP_sha256()) > 0, "signing");
    return cert;
}

void writeCert(const std::string& path, X509* cert) {
    FILE* f = std::fopen(path.c_str(), "w");
    check(f != nullptr, "open certificate file");
    const bool ok = PEM_write_X509(f, cert) == 1;
    std::fclose(f);
    check(ok, "write certificate");
}

void writeKey(const std::string& path, EVP_PKEY* key) {
    FILE* f = std::fopen(path.c_str(), "w");
    check(f != nullptr, "open key file");
    // Without a cipher or passphrase the key is written unencrypted, so a server can load it
    // unattended.
    const bool ok = PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    std::fclose(f);
    check(ok, "write key");
}

} // namespace

TestCaFiles createTestCa(const std::string& dirIn) {
    TestCaFiles files;
    files.dir = dirIn.empty() || dirIn.back() == '/' ? dirIn : dirIn + "/";
    std::filesystem::create_directories(files.dir);
    files.caCert = files.dir + "ca.pem";
    files.serverCert = files.dir + "server.pem";
    files.serverKey = files.dir + "server-key.pem";
    files.otherCaCert = files.dir + "other-ca.pem";
    files.wrongHostCert = files.dir + "wrong-host.pem";

    Key caKey = makeKey();
    Cert ca = makeCert(caKey.get(), "Test CA", nullptr, nullptr, nullptr, 1);
    Key serverKey = makeKey();
    Cert server =
        makeCert(serverKey.get(), "localhost", ca.get(), caKey.get(), "DNS:localhost,IP:127.0.0.1", 2);
    // Reusing serverKey means a test can swap the certificate file alone; the chain still verifies
    // and just the host name fails.
    Cert wrong = makeCert(serverKey.get(), "other.invalid", ca.get(), caKey.get(), "DNS:other.invalid", 3);
    Key otherKey = makeKey();
    Cert other = makeCert(otherKey.get(), "Unrelated CA", nullptr, nullptr, nullptr, 1);

    writeCert(files.caCert, ca.get());
    writeCert(files.serverCert, server.get());
    writeKey(files.serverKey, serverKey.get());
    writeCert(files.wrongHostCert, wrong.get());
    writeCert(files.otherCaCert, other.get());
    return files;
}
