#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// MD5 (RFC 1321). In a namespace of its own so that it never stands in for the TLS library's MD5.
namespace kv {

struct MD5_CTX {
    std::uint64_t length; // bytes fed so far
    std::uint32_t state[4];
    unsigned char buffer[64];
};

void MD5_Init(MD5_CTX* ctx);
void MD5_Update(MD5_CTX* ctx, const void* data, std::size_t length);
// Writes the 16-byte digest and clears the context.
void MD5_Final(unsigned char digest[16], MD5_CTX* ctx);
// The digest of the bytes as 32 lower-case hexadecimal digits.
std::string MD5_Hex(const void* data, std::size_t length);

} // namespace kv
