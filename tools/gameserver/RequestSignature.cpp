/*
 * Joins the text to be signed, hashes it to lower-case hex and compares the result with a received
 * hash; nothing is kept between calls.
 */
#include "RequestSignature.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace gamesrv {

std::string RequestSignature::signingText(std::string_view body, std::string_view key,
                                          std::string_view timeStamp) {
    std::string text;
    // The spare 24 covers the two labels, 11 characters each, so 22 in all.
    text.reserve(body.size() + key.size() + timeStamp.size() + 24);
    text.append(body).append("&SecretKey=").append(key).append("&TimeStamp=").append(timeStamp);
    return text;
}

std::string RequestSignature::digest(std::string_view text) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // A failed hash gives an empty string, which verify() refuses.
    if (EVP_Digest(text.data(), text.size(), md, &length, EVP_sha256(), nullptr) != 1)
        return {};
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: byte 0x3f becomes "3f".
        out.push_back(hex[md[i] >> 4]);
        out.push_back(hex[md[i] & 15]);
    }
    return out;
}

std::string RequestSignature::sign(std::string_view body, std::string_view key, std::string_view timeStamp) {
    return digest(signingText(body, key, timeStamp));
}

bool RequestSignature::verify(std::string_view hash, std::string_view body, std::string_view key,
                              std::string_view timeStamp) {
    std::string expected = sign(body, key, timeStamp);
    // CRYPTO_memcmp needs equal lengths. The empty check stops a failed digest from matching an
    // empty hash.
    if (expected.empty() || hash.size() != expected.size())
        return false;
    return CRYPTO_memcmp(hash.data(), expected.data(), expected.size()) == 0;
}

} // namespace gamesrv
