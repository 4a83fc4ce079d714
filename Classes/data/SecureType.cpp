#include "data/SecureType.h"

#include "data/GameRandom.h"

#include <cctype>
#include <cstdint>
#include <string>

int SecureTypeKeyFromDraw(long draw) {
    // Radix-64 text as l64a writes it (least significant six bits first), written out here because
    // l64a's buffer is shared and its width of long differs between platforms.
    static const char digits[] = "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    auto bits = static_cast<std::uint32_t>(draw);
    std::string text;
    while (bits != 0 && text.size() < 6) {
        text += digits[bits & 0x3f];
        bits >>= 6;
    }
    std::uint32_t hash = 0;
    for (char c : text) {
        hash *= 16777619u;
        hash ^= static_cast<std::uint32_t>(std::toupper(static_cast<unsigned char>(c)));
    }
    return static_cast<int>(hash);
}

int SecureTypeNewKey() {
    return SecureTypeKeyFromDraw(GameRandom::next());
}

int makeSecureKey(int& slot) {
    slot = SecureTypeNewKey();
    return slot;
}
