/*
 * Builds a PNG in memory without a compression library; every pixel is transparent black, so only
 * the size varies. makePng writes the signature, then three chunks in the order PNG requires.
 * chunk frames each one with its length and CRC, and zlibStored wraps the pixel rows for IDAT.
 */
#include "PngImage.h"

#include <algorithm>
#include <cstdint>

namespace host {

namespace {

std::uint32_t crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        // The subtraction gives all ones when the low bit is set and 0 otherwise, so the
        // polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void put32(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v >> 24);
    out += static_cast<char>(v >> 16);
    out += static_cast<char>(v >> 8);
    out += static_cast<char>(v);
}

void chunk(std::string& png, const char* type, const std::string& data) {
    put32(png, static_cast<std::uint32_t>(data.size()));
    // The CRC covers type and data but not the length, so these two are joined first.
    const std::string typed = std::string(type, 4) + data;
    png += typed;
    put32(png, crc32(typed));
}

// zlib stream of stored (uncompressed) deflate blocks.
std::string zlibStored(const std::string& raw) {
    std::string out = "\x78\x01";
    size_t pos = 0;
    // Runs once even for empty input, since the stream needs a final block; 65536 bytes give
    // blocks of 65535 and 1, only the second marked last.
    do {
        const size_t n = std::min<size_t>(65535, raw.size() - pos);
        const bool last = pos + n == raw.size();
        out += static_cast<char>(last ? 1 : 0);
        out += static_cast<char>(n & 0xFF);
        out += static_cast<char>(n >> 8);
        // The length's complement follows it, low byte first: n = 5 gives 05 00 FA FF.
        out += static_cast<char>(~n & 0xFF);
        out += static_cast<char>((~n >> 8) & 0xFF);
        out.append(raw, pos, n);
        pos += n;
    } while (pos < raw.size());
    // Adler-32 of the uncompressed bytes, stored high byte first, unlike the block lengths.
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    put32(out, (b << 16) | a);
    return out;
}

} // namespace

std::string makePng(int width, int height) {
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    put32(ihdr, static_cast<std::uint32_t>(width));
    put32(ihdr, static_cast<std::uint32_t>(height));
    // The explicit 5 keeps the zero bytes, which would otherwise end the string.
    ihdr += std::string("\x08\x06\x00\x00\x00", 5); // 8-bit RGBA, deflate, no filter choice, no interlace
    chunk(png, "IHDR", ihdr);
    // Each row: filter byte 0 then 4 zero bytes per pixel.
    const std::string raw(static_cast<size_t>(height) * (1 + static_cast<size_t>(width) * 4), '\0');
    chunk(png, "IDAT", zlibStored(raw));
    chunk(png, "IEND", "");
    return png;
}

} // namespace host
