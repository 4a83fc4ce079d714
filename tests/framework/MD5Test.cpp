/*
 * Compares the kv MD5 functions with the RFC 1321 digests and with OpenSSL's result for larger
 * random data. Inputs go through the one-call MD5_Hex and also through Init, Update and Final in
 * pieces, because carrying a partly filled block from one Update to the next is work the caller's
 * piece size must not influence.
 */
#include "framework/MD5.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Writes the high four bits first, in lower case: 0xd4 becomes "d4".
std::string hex(const unsigned char* d, size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += digits[d[i] >> 4];
        s += digits[d[i] & 15];
    }
    return s;
}

// Empty data skips the loop, so Final then follows Init directly.
std::string fedInPieces(const std::string& data, size_t piece) {
    kv::MD5_CTX ctx;
    kv::MD5_Init(&ctx);
    for (size_t at = 0; at < data.size(); at += piece) {
        kv::MD5_Update(&ctx, data.data() + at, std::min(piece, data.size() - at));
    }
    unsigned char digest[16];
    kv::MD5_Final(digest, &ctx);
    EXPECT_EQ(ctx.length, 0u); // finishing clears the context
    return hex(digest, 16);
}

std::string openssl(const std::string& data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(data.data(), data.size(), digest, &n, EVP_md5(), nullptr);
    return hex(digest, n);
}

} // namespace

TEST(MD5Test, Rfc1321Vectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [in, digest] : vectors) {
        EXPECT_EQ(kv::MD5_Hex(in, std::string(in).size()), digest) << in;
        EXPECT_EQ(fedInPieces(in, 1), digest) << in;
    }
}

TEST(MD5Test, LargeInputsMatchOpenSsl) {
    // The fixed seed makes a failure repeatable.
    std::mt19937 gen(5);
    // MD5 pads with one byte and an eight-byte length, so 55 bytes still fit one 64-byte block and
    // 56 need a second.
    for (size_t size : {55u, 56u, 63u, 64u, 65u, 511u, 512u, 513u, 100000u, 3u << 20}) {
        std::string data(size, '\0');
        for (auto& c : data) {
            c = static_cast<char>(gen());
        }
        const std::string expected = openssl(data);
        EXPECT_EQ(fedInPieces(data, 512), expected) << size; // as the updater feeds files
        // 7 does not divide 64, so pieces straddle block ends.
        EXPECT_EQ(fedInPieces(data, 7), expected) << size;
        EXPECT_EQ(kv::MD5_Hex(data.data(), data.size()), expected) << size;
    }
}
