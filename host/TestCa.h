#pragma once

#include <string>

// PEM files for TLS tests, made with OpenSSL in the given folder: a test CA, a server certificate
// for "localhost" and 127.0.0.1 signed by it (with its key), a certificate for another host name
// signed by the same CA (same key), and an unrelated second CA.
struct TestCaFiles {
    std::string dir, caCert, serverCert, serverKey, otherCaCert;
    std::string wrongHostCert; // for "other.invalid" only; key: serverKey
};

// Throws std::runtime_error when OpenSSL fails.
TestCaFiles createTestCa(const std::string& dir);
